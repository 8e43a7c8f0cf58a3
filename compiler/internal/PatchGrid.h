// The square patches a course's ground is split into: each triangle goes to the patch under
// its centroid (whole, so no point moves), each object to the patch under its foot. A patch
// keeps one group of points and triangles per course texture, in the order of first use.
#pragma once

#include <map>
#include <vector>

#include "base/geometry/TerrainVertex.h"
#include "turfdex/format/ContainerRecords.h"
#include "turfdex/format/CourseLayout.h"

class PatchGrid {
 public:
  struct Group {
    int texture = 0;
    std::vector<FileVertex> points;
    std::vector<WORD> corners;  // three per triangle, into points
  };
  struct Cell {
    std::vector<Group> groups;
    DWORD points = 0;
    std::vector<course_layout::TreeRecord> trees;
    std::vector<course_layout::StructureRecord> structures;
  };

  // False when the frame or the edge cannot make a grid of at most 65535 patches.
  bool Init(float xMin, float zMin, float xMax, float zMax, int edge);
  int Edge() const { return m_edge; }
  int Columns() const { return m_columns; }
  int Rows() const { return m_rows; }
  // The patch under a ground point; points off the frame go to the nearest patch.
  int CellOf(float x, float z) const;
  int ColumnOf(int cell) const { return cell % m_columns; }
  int RowOf(int cell) const { return cell / m_columns; }
  LONG OriginX(int cell) const;
  LONG OriginZ(int cell) const;

  // Adds a terrain's triangles with the given course texture; kCompileTooMuchDetail (and
  // nothing added) when a patch would then hold more than 65535 points.
  int AddTerrain(int texture, const TerrainVertex* vertices, WORD vertexCount, const WORD* corners, DWORD triangles);

  Cell& At(int cell) { return m_cells[cell]; }
  const Cell* Find(int cell) const;
  // The patches that hold something, by cell number (row after row).
  const std::map<int, Cell>& Cells() const { return m_cells; }

 private:
  float m_xMin = 0, m_zMin = 0;
  int m_edge = 0, m_columns = 0, m_rows = 0;
  std::map<int, Cell> m_cells;
};
