/*
 * Splits the frame into cells numbered row * columns + column and sorts incoming triangles into
 * them. Init must succeed before anything is added, since cell numbers and origins are computed
 * from the frame and edge it stores. AddTerrain works out every triangle's cell, counts the points
 * each cell would gain, and only then changes the stored cells, so a refusal leaves them
 * untouched.
 */
#include "compiler/internal/PatchGrid.h"

#include <algorithm>
#include <cmath>

#include "compiler/CourseCompiler.h"

bool PatchGrid::Init(float xMin, float zMin, float xMax, float zMax, int edge) {
  m_cells.clear();
  // The negated comparisons also refuse NaN bounds, which a plain xMax <= xMin test would let
  // through.
  if (!(xMax > xMin) || !(zMax > zMin) || edge < 100 || edge > 0xFFFF) {
    return false;
  }
  const double columns = std::ceil((double(xMax) - xMin) / edge);
  const double rows = std::ceil((double(zMax) - zMin) / edge);
  if (columns * rows > double(course_layout::kMaxPatchPoints)) {
    return false;  // the patch table counts its records in 16 bits
  }
  m_xMin = xMin;
  m_zMin = zMin;
  m_edge = edge;
  m_columns = std::max(1, int(columns));
  m_rows = std::max(1, int(rows));
  return true;
}

int PatchGrid::CellOf(float x, float z) const {
  // The clamp works on doubles, before the cast, so a far-off point cannot overflow int. With a
  // frame from 0 to 8000 and an edge of 4000, x = 8000 gives column 2, which is clamped to 1.
  const int column = int(std::clamp(std::floor((double(x) - m_xMin) / m_edge), 0.0, double(m_columns - 1)));
  const int row = int(std::clamp(std::floor((double(z) - m_zMin) / m_edge), 0.0, double(m_rows - 1)));
  return row * m_columns + column;
}

LONG PatchGrid::OriginX(int cell) const { return LONG(std::floor(m_xMin)) + LONG(ColumnOf(cell)) * m_edge; }
LONG PatchGrid::OriginZ(int cell) const { return LONG(std::floor(m_zMin)) + LONG(RowOf(cell)) * m_edge; }

const PatchGrid::Cell* PatchGrid::Find(int cell) const {
  auto it = m_cells.find(cell);
  return it == m_cells.end() ? nullptr : &it->second;
}

int PatchGrid::AddTerrain(int texture, const TerrainVertex* vertices, WORD vertexCount, const WORD* corners,
                          DWORD triangles) {
  // Triangles by patch, in the order given within each.
  std::vector<int> cellOf(triangles);
  for (DWORD t = 0; t < triangles; ++t) {
    const TerrainVertex& a = vertices[corners[3 * t]];
    const TerrainVertex& b = vertices[corners[3 * t + 1]];
    const TerrainVertex& c = vertices[corners[3 * t + 2]];
    cellOf[t] = CellOf((a.x + b.x + c.x) / 3.0f, (a.z + b.z + c.z) / 3.0f);
  }
  std::vector<DWORD> order(triangles);
  for (DWORD t = 0; t < triangles; ++t) order[t] = t;
  std::stable_sort(order.begin(), order.end(), [&](DWORD l, DWORD r) { return cellOf[l] < cellOf[r]; });

  // Each patch's share of the points, once in the check and once in the adding; the map of a
  // terrain's vertex to its patch-local point is reset after each patch.
  std::vector<int> local(vertexCount, -1);
  std::vector<WORD> touched;
  auto forEachPatch = [&](auto&& visit) {
    for (size_t from = 0; from < order.size();) {
      size_t to = from;
      while (to < order.size() && cellOf[order[to]] == cellOf[order[from]]) ++to;
      if (!visit(cellOf[order[from]], from, to)) return false;
      // Only the entries this patch set are cleared; refilling all of local would cost vertexCount
      // for each patch.
      for (WORD v : touched) local[v] = -1;
      touched.clear();
      from = to;
    }
    return true;
  };
  // Counts a vertex once however many of the patch's triangles share it; a vertex used on both
  // sides of a border counts in each patch.
  auto countPoints = [&](size_t from, size_t to) {
    DWORD n = 0;
    for (size_t i = from; i < to; ++i) {
      for (int k = 0; k < 3; ++k) {
        const WORD v = corners[3 * order[i] + k];
        if (local[v] < 0) {
          local[v] = int(n++);
          touched.push_back(v);
        }
      }
    }
    return n;
  };
  const bool fits = forEachPatch([&](int cell, size_t from, size_t to) {
    const Cell* existing = Find(cell);
    return (existing != nullptr ? existing->points : 0) + countPoints(from, to) <= course_layout::kMaxPatchPoints;
  });
  if (!fits) {
    return kCompileTooMuchDetail;
  }
  forEachPatch([&](int cell, size_t from, size_t to) {
    Cell& target = m_cells[cell];
    auto group = std::find_if(target.groups.begin(), target.groups.end(),
                              [texture](const Group& g) { return g.texture == texture; });
    if (group == target.groups.end()) {
      target.groups.push_back(Group{texture, {}, {}});
      group = target.groups.end() - 1;
    }
    // Numbering continues after the group's earlier points; equal points from separate calls are
    // not merged.
    const size_t base = group->points.size();
    DWORD added = 0;
    for (size_t i = from; i < to; ++i) {
      for (int k = 0; k < 3; ++k) {
        const WORD v = corners[3 * order[i] + k];
        if (local[v] < 0) {
          local[v] = int(base + added++);
          touched.push_back(v);
          group->points.push_back(FileVertex::From(vertices[v]));
        }
        // The check above keeps the patch at 65535 points or fewer, so the index fits in a WORD.
        group->corners.push_back(WORD(local[v]));
      }
    }
    target.points += added;
    return true;
  });
  return kCompileOk;
}
