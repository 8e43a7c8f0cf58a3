/*
 * Writes a terrain and its descendants in three forms: triangles through a DXF writer, outlines as
 * text, and a regular grid of heights as text. Each export checks vertex indices before using them
 * and returns FALSE when one is out of range. The two text exports collect lines in a TextSink,
 * which has to be flushed at the end. A failed export may already have written part of its output.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "platform/mfc/CFile.h"
#include "platform/mfc/Exceptions.h"
#include "model/terrain/CDxfWriter.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/CTerrainCollector.h"

namespace {

// A sample grid larger than this (a quarter of a gigabyte of samples) only comes from
// damaged coordinates.
constexpr double kMaxHeightSamples = double(1u << 26);

// An empty triangle list fits any vertex count.
bool TrianglesFit(const TerrainTriangleList& triangles, size_t nVertices) {
  return std::all_of(triangles.begin(), triangles.end(), [nVertices](const TerrainTriangle& t) {
    return t.v[0] < nVertices && t.v[1] < nVertices && t.v[2] < nVertices;
  });
}

// The outline's points: breakline 0 without its closing repeat; false when an index is
// outside the vertex array.
bool OutlinePoints(const CTerrain& terrain, TerrainVertexList& points) {
  points.clear();
  const TerrainBreaklineList& breaklines = terrain.GetBreaklines();
  // A terrain without breaklines is no error: it yields true and an empty list.
  return breaklines.empty() || breaklines[0].AppendPoints(terrain.GetVertices(), points);
}

// Collects text and hands it to the file in large pieces.
class TextSink {
 public:
  explicit TextSink(CFile& file) : m_file(file) {}
  void Append(const char* pText, int nLength) {
    m_buffer.append(pText, static_cast<size_t>(nLength));
    // Passes the text on once 65536 bytes have gathered. What remains below that is lost unless
    // the caller ends with Flush, as there is no flush on destruction.
    if (m_buffer.size() >= 1u << 16) {
      Flush();
    }
  }
  void Flush() {
    if (!m_buffer.empty()) {
      m_file.Write(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
      m_buffer.clear();
    }
  }

 private:
  CFile& m_file;
  std::string m_buffer;
};

// Writes the number of points on one line, then a line with x and z for each point, then the
// children in the same way, depth first. Coordinates are divided by 12, so x 600 and z -90 become
// 50.000000 and -7.500000.
bool WriteOutlines(const CTerrain& terrain, TextSink& sink) {
  TerrainVertexList points;
  if (!OutlinePoints(terrain, points)) {
    return false;
  }
  char line[128];
  int n = std::snprintf(line, sizeof(line), "%d\n", static_cast<int>(points.size()));
  sink.Append(line, n);
  for (const TerrainVertex& p : points) {
    n = std::snprintf(line, sizeof(line), "%f %f\n", static_cast<double>(p.x / 12.0f),
                      static_cast<double>(p.z / 12.0f));
    // A negative length or a cut-off line ends the export before it reaches the sink.
    if (n < 0 || static_cast<size_t>(n) >= sizeof(line)) {
      return false;
    }
    sink.Append(line, n);
  }
  for (int k = 0; k < terrain.GetChildCount(); ++k) {
    if (!WriteOutlines(*terrain.GetChild(k), sink)) {
      return false;
    }
  }
  return true;
}

// Height samples in row order: column c of row r is at r * columns + c. x0 and z0 are the cell
// numbers of the first sample, one cell being 36 terrain units.
struct HeightGrid {
  int x0 = 0;
  int z0 = 0;
  int columns = 0;
  int rows = 0;
  std::vector<float> samples;
};

// Whole cells from v, clamped to [-1, nCount] before the conversion so that far-off corners
// cannot overflow it.
int CellOf(double v, int nCount) { return static_cast<int>(std::clamp(v, -1.0, static_cast<double>(nCount))); }

// Samples each triangle at the grid points it covers. The children come after their parent, so
// where both cover a sample the child's height replaces the parent's.
bool FillHeightGrid(const CTerrain& terrain, HeightGrid& grid) {
  const TerrainVertexList& vertices = terrain.GetVertices();
  if (!TrianglesFit(terrain.GetTriangles(), vertices.size())) {
    return false;
  }
  for (const TerrainTriangle& t : terrain.GetTriangles()) {
    const TerrainVertex& a = vertices[t.v[0]];
    const TerrainVertex& b = vertices[t.v[1]];
    const TerrainVertex& c = vertices[t.v[2]];
    const float ax = a.x / 36.0f, az = a.z / 36.0f;
    const float bx = b.x / 36.0f, bz = b.z / 36.0f;
    const float cx = c.x / 36.0f, cz = c.z / 36.0f;
    // Twice the signed area of the triangle. It divides the weights below, so triangles with no
    // area or with unusable coordinates are skipped.
    const double d = (double(bz) - cz) * (double(ax) - cx) + (double(cx) - bx) * (double(az) - cz);
    if (d == 0.0 || !std::isfinite(d)) {
      continue;
    }
    // The range of cells to test. With x0 at 10 and corners from 12.3 to 14.7, c0 becomes 2 and c1
    // becomes 5, as the extra 0.5 widens the upper end. Cells in the range but outside the
    // triangle are rejected by the weights.
    int c0 = CellOf(std::min({ax, bx, cx}) - double(grid.x0), grid.columns);
    int c1 = CellOf(std::max({ax, bx, cx}) - double(grid.x0) + 0.5, grid.columns);
    int r0 = CellOf(std::min({az, bz, cz}) - double(grid.z0), grid.rows);
    int r1 = CellOf(std::max({az, bz, cz}) - double(grid.z0) + 0.5, grid.rows);
    // A triangle wholly beside the grid ends up with a start above its end, so the loops do not
    // run.
    c0 = std::max(c0, 0);
    r0 = std::max(r0, 0);
    c1 = std::min(c1, grid.columns - 1);
    r1 = std::min(r1, grid.rows - 1);
    for (int r = r0; r <= r1; ++r) {
      // The sample is taken slightly beyond the whole cell number, so it does not fall exactly on
      // an edge that runs along a grid line.
      const float pz = static_cast<float>(grid.z0 + r) + 0.001f;
      for (int col = c0; col <= c1; ++col) {
        const float px = static_cast<float>(grid.x0 + col) + 0.001f;
        // The weights of corners a, b and c sum to 1, and a negative one means the point is
        // outside. Weights 0.5, 0.25 and 0.25 with heights 24, 48 and 48 give 36, stored as 3
        // after the division by 12.
        const double wa = ((double(bz) - cz) * (double(px) - cx) + (double(cx) - bx) * (double(pz) - cz)) / d;
        const double wb = ((double(cz) - az) * (double(px) - cx) + (double(ax) - cx) * (double(pz) - cz)) / d;
        const double wc = 1.0 - wa - wb;
        if (wa < 0.0 || wb < 0.0 || wc < 0.0) {
          continue;
        }
        grid.samples[static_cast<size_t>(r) * static_cast<size_t>(grid.columns) + static_cast<size_t>(col)] =
            static_cast<float>((wa * a.y + wb * b.y + wc * c.y) / 12.0);
      }
    }
  }
  for (int k = 0; k < terrain.GetChildCount(); ++k) {
    if (!FillHeightGrid(*terrain.GetChild(k), grid)) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Coordinates go out unscaled, unlike in the text exports. Write errors are not checked per
// triangle but once per terrain, through HasFailed.
BOOL CTerrain::ExportDxf(CDxfWriter& writer) {
  if (!TrianglesFit(m_triangles, m_vertices.size())) {
    return FALSE;
  }
  for (const TerrainTriangle& t : m_triangles) {
    const TerrainVertex& a = m_vertices[t.v[0]];
    const TerrainVertex& b = m_vertices[t.v[1]];
    const TerrainVertex& c = m_vertices[t.v[2]];
    writer.WriteTriangle(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z);
  }
  for (int k = 0; k < GetChildCount(); ++k) {
    if (!GetChild(k)->ExportDxf(writer)) {
      return FALSE;
    }
  }
  return writer.HasFailed() ? FALSE : TRUE;
}

BOOL CTerrain::ExportOutline(CFile& file) {
  try {
    TextSink sink(file);
    if (!WriteOutlines(*this, sink)) {
      return FALSE;
    }
    sink.Flush();
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

BOOL CTerrain::ExportHeightGrid(CFile& file) {
  TerrainVertexList outline;
  if (!OutlinePoints(*this, outline)) {
    return FALSE;
  }
  // No outline means no area to sample, which counts as success with nothing written.
  if (outline.empty()) {
    return TRUE;
  }
  float fMinX = FLT_MAX, fMinZ = FLT_MAX;
  // From the lowest float, so that an outline wholly below zero still finds its maxima.
  float fMaxX = -FLT_MAX, fMaxZ = -FLT_MAX;
  for (const TerrainVertex& p : outline) {
    fMinX = std::min(fMinX, p.x);
    fMaxX = std::max(fMaxX, p.x);
    fMinZ = std::min(fMinZ, p.z);
    fMaxZ = std::max(fMaxZ, p.z);
  }
  // Rounding outwards makes the grid cover the whole outline: x from -50 to 100 gives cells -2 to
  // 3, which is 6 columns.
  const double x0 = std::floor(fMinX / 36.0f), z0 = std::floor(fMinZ / 36.0f);
  const double x1 = std::ceil(fMaxX / 36.0f), z1 = std::ceil(fMaxZ / 36.0f);
  const double fColumns = x1 - x0 + 1.0, fRows = z1 - z0 + 1.0;
  // Tested as doubles, before the conversions to int below, which could not hold larger values.
  if (!std::isfinite(fColumns) || !std::isfinite(fRows) || std::fabs(x0) > 1e9 || std::fabs(z0) > 1e9 ||
      fColumns * fRows > kMaxHeightSamples) {
    return FALSE;
  }
  HeightGrid grid;
  grid.x0 = static_cast<int>(x0);
  grid.z0 = static_cast<int>(z0);
  grid.columns = static_cast<int>(fColumns);
  grid.rows = static_cast<int>(fRows);
  try {
    // -1 marks a sample that no triangle has covered; such samples get no line in the output.
    grid.samples.assign(static_cast<size_t>(grid.columns) * static_cast<size_t>(grid.rows), -1.0f);
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  if (!FillHeightGrid(*this, grid)) {
    return FALSE;
  }

  try {
    TextSink sink(file);
    char line[192];
    for (int r = 0; r < grid.rows; ++r) {
      for (int c = 0; c < grid.columns; ++c) {
        const float fSample = grid.samples[static_cast<size_t>(r) * static_cast<size_t>(grid.columns) + size_t(c)];
        if (fSample == -1.0f) {
          continue;
        }
        // A cell is 36 units wide, so 3 times its number equals the coordinate divided by 12, the
        // scale used for the outlines: cell 2 is x 72 and is written as 6.
        const int n = std::snprintf(line, sizeof(line), ",%f,%f,%f\n", double(float(3.0 * (grid.x0 + c))),
                                    double(float(3.0 * (grid.z0 + r))), double(fSample));
        if (n < 0 || static_cast<size_t>(n) >= sizeof(line)) {
          return FALSE;
        }
        sink.Append(line, n);
      }
    }
    sink.Flush();
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}
