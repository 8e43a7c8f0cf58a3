// The polygon's archived layout, and the reading of the older layouts.
#include <algorithm>
#include <cmath>

#include "platform/mfc/CArchive.h"
#include "model/services/FileVersion.h"
#include "model/shapes/CPoly.h"

namespace {

// Writes a polygon to an archive and reads it back, with one field order that StoreTo and LoadFrom
// must share: flags, area and tolerance, points, grid, bounds, edge lists. Serialize picks the
// direction and empties the polygon when loading throws. LoadFrom chooses the layout by the global
// g_fCourseFileVersion, which must be set beforehand, and either takes over the stored grid or has
// it rebuilt from the points. The edge strips are not stored, so they are made anew after loading.
DWORD FlagWord(BOOL b) { return b ? 1u : 0u; }

// Just the value 1 reads as TRUE; 0, 2 or another word gives FALSE.
BOOL ReadFlag(CArchive& ar) {
  DWORD value = 0;
  ar >> value;
  return value == 1 ? TRUE : FALSE;
}

}  // namespace

void CPoly::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    StoreTo(ar);
  } else {
    try {
      LoadFrom(ar);
    } catch (...) {
      // A damaged polygon is not left half-read.
      RemoveAll();
      throw;
    }
  }
}

void CPoly::StoreTo(CArchive& ar) const {
  ar << FlagWord(m_bOwnsRecords) << FlagWord(m_bThinned) << FlagWord(m_bCrossingAllowed)
     << FlagWord(m_bClosed) << FlagWord(m_bBoundaryInside) << FlagWord(m_bRemoveCollinear);
  ar << m_fArea << m_fTolerance;
  // An outline still being built is stored with its build-list points (and no edge factors).
  const bool fromTable = !m_pointTable.empty() || m_buildList.GetSize() == 0;
  const int n = fromTable ? static_cast<int>(m_pointTable.size()) : m_buildList.GetSize();
  ar << static_cast<LONG>(n);
  for (int k = 0; k < n; ++k) {
    const TerrainVertex* p = fromTable ? m_pointTable[static_cast<size_t>(k)] : BuildPoint(k);
    // The loader expects four floats for each point, so a point without a factor is written with
    // 0.
    const float factor = fromTable && static_cast<size_t>(k) < m_edgeFactors.size() ? m_edgeFactors[static_cast<size_t>(k)] : 0.0f;
    ar << p->x << p->y << p->z << factor;
  }
  ar << m_fCellSize << static_cast<LONG>(m_nRows) << static_cast<LONG>(m_nColumns);
  if (HasGrid()) {
    for (const WORD cell : m_cells) ar << cell;
  }
  ar << m_rcBounds.GetMinX() << m_rcBounds.GetMaxX() << m_rcBounds.GetZMax() << m_rcBounds.GetZMin();
  ar << static_cast<LONG>(m_edgeLists.size());
  for (const auto& list : m_edgeLists) {
    ar.WriteCount(list.size());
    for (const WORD edge : list) ar << edge;
  }
}

void CPoly::LoadFrom(CArchive& ar) {
  RemoveAll();
  const float v = g_fCourseFileVersion;
  // For a version such as 1.02 nothing is taken from the archive and the polygon stays empty. The
  // slack of 0.01 still lets 1.035 through.
  if (v < 1.04f && std::fabs(v - 1.04f) > 0.01f) return;

  m_bOwnsRecords = ReadFlag(ar);
  m_bThinned = ReadFlag(ar);
  m_bCrossingAllowed = ReadFlag(ar);
  m_bClosed = ReadFlag(ar);
  m_bBoundaryInside = ReadFlag(ar);
  m_bRemoveCollinear = ReadFlag(ar);
  ar >> m_fArea >> m_fTolerance;
  LONG nPoints = 0;
  ar >> nPoints;
  if (nPoints < 0) AfxThrowArchiveException(CArchiveException::badIndex);
  // The count comes from the file: storage grows only with the points actually read, so a
  // damaged count ends at the end of the data instead of in a huge allocation.
  constexpr size_t kReserveLimit = 4096;
  m_pointTable.reserve(std::min(static_cast<size_t>(nPoints), kReserveLimit));
  m_edgeFactors.reserve(std::min(static_cast<size_t>(nPoints), kReserveLimit));
  for (LONG k = 0; k < nPoints; ++k) {
    TerrainVertex record{};
    float factor = 0.0f;
    ar >> record.x >> record.y >> record.z >> factor;
    m_pointTable.push_back(NewRecord(record));
    m_edgeFactors.push_back(factor);
  }

  float cellSize = 0.0f;
  LONG rows = 0;
  LONG columns = 0;
  ar >> cellSize >> rows >> columns;
  if (rows < 0 || columns < 0 || rows > kMaxGridCount || columns > kMaxGridCount) {
    AfxThrowArchiveException(CArchiveException::badIndex);
  }
  const size_t cellCount = static_cast<size_t>(rows) * static_cast<size_t>(columns);
  // From 1.06 on a cell is a word, before that a byte. The slack absorbs rounding, since 1.06 has
  // no exact float form.
  const bool cellsAsWords = v >= 1.06f || std::fabs(v - 1.06f) < 0.001f;
  std::vector<WORD> cells;
  if (cellsAsWords) {
    cells.resize(cellCount);
    for (WORD& cell : cells) ar >> cell;
  } else {
    // The bytes are read only to move on to the bounds behind them; BuildCellGrid makes the cells
    // for these versions.
    for (size_t c = 0; c < cellCount; ++c) {
      BYTE dropped = 0;
      ar >> dropped;
    }
  }

  float xMin = 0.0f;
  float xMax = 0.0f;
  float zMax = 0.0f;
  float zMin = 0.0f;
  ar >> xMin >> xMax >> zMax >> zMin;
  m_rcBounds = CFloatRect(xMin, zMax, xMax, zMin);

  std::vector<std::vector<WORD>> lists;
  // Version 1.04 has no lists. For 1.05 they are read to keep the archive position right, then
  // dropped when the grid is rebuilt.
  if (v > 1.04f && std::fabs(v - 1.04f) > 0.001f) {
    LONG nLists = 0;
    ar >> nLists;
    // Every list belongs to a cell, and a cell value indexes at most this many.
    if (nLists < 0 || static_cast<size_t>(nLists) > static_cast<size_t>(kMaxGridCount) * kMaxGridCount) {
      AfxThrowArchiveException(CArchiveException::badIndex);
    }
    lists.resize(static_cast<size_t>(nLists));
    for (auto& list : lists) {
      const DWORD_PTR count = ar.ReadCount();
      list.reserve(std::min(static_cast<size_t>(count), kReserveLimit));
      for (DWORD_PTR e = 0; e < count; ++e) {
        WORD edge = 0;
        ar >> edge;
        list.push_back(edge);
      }
    }
  }

  if (v < 1.06f && std::fabs(v - 1.06f) > 0.001f) {
    // The rebuild works from the points, closed flag, tolerance and bounds, so it must come after
    // all of them are set.
    BuildCellGrid();
    return;
  }
  // Written as a negation so that NaN is refused too; CellOfPoint and FindCrossing divide by this
  // size.
  if (cellCount > 0 && !(cellSize > 0.0f && std::isfinite(cellSize))) {
    AfxThrowArchiveException(CArchiveException::badIndex);
  }
  m_fCellSize = cellSize;
  m_nRows = static_cast<int>(rows);
  m_nColumns = static_cast<int>(columns);
  m_cells = std::move(cells);
  m_edgeLists = std::move(lists);
  // Needs the points, tolerance and bounds set above. Without strips the inside test scans every
  // edge.
  if (m_bGridEnabled) BuildEdgeStrips();
}
