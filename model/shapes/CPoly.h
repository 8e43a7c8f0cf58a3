// The closed polygon of the ground plane: the outline of shapes, terrain objects, hole areas
// and lassos. Built point by point, then closed; a closed polygon carries a cell grid that
// answers most inside tests from one cell, and the per-cell edge lists that the crossing walk
// follows.
#pragma once

#include <memory>
#include <vector>

#include "platform/dx/D3DTypes.h"
#include "base/geometry/CFloatRect.h"
#include "base/geometry/TerrainVertex.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CObject.h"
#include "platform/win32/WinTypes.h"

class CTerrainPatch;

// The point of segment a-b nearest to (px, pz).
void ClosestPointOnSegment(float px, float pz, float ax, float az, float bx, float bz, float* pOutX,
                           float* pOutZ);

class CPoly : public CObject {
  DECLARE_SERIAL(CPoly)

 public:
  // Cell states, in the two high bits of a cell.
  enum : WORD {
    kCellBoundary = 0x0000,
    kCellInside = 0x4000,
    kCellOutside = 0x8000,
    kCellUndecided = 0xC000,
    kCellStateMask = 0xC000,
    kCellListMask = 0x3FFF,
  };
  // The most rows and columns the sizing rule can give.
  static constexpr int kMaxGridCount = 53;

  // Flags as the archive creates a polygon: refers to its records, no crossing, boundary
  // points inside, no collinear removal, grid on.
  CPoly();
  CPoly(BOOL bOwnsRecords, BOOL bCrossingAllowed, BOOL bBoundaryInside, BOOL bRemoveCollinear,
        BOOL bGridEnabled);
  CPoly(const CPoly& other);
  CPoly& operator=(const CPoly& other);
  ~CPoly() override;

  // Building.
  BOOL AddPoint(const TerrainVertex& point);
  BOOL AddPoint(float x, float y, float z, DWORD diffuse, float tu1, float tv1, float tu2, float tv2);
  BOOL AddPoint(const D3DVECTOR& point);
  BOOL AddPointRef(TerrainVertex* pPoint);
  BOOL WouldSelfCross(const TerrainVertex* pCandidate) const;
  BOOL Close(BOOL bThinPoints);
  void RemoveAll();

  float GetArea();
  int GetMemorySize() const;
  void Serialize(CArchive& ar) override;
  void AssertValid() const override {}
  void Dump(CDumpContext&) const override {}

  // Cell grid and inside tests.
  void BuildCellGrid();
  void AddEdgeToCell(WORD* pCells, int nRow, int nColumn, int nEdge);
  BOOL IsInside(const D3DVECTOR& point, BOOL* pOnOutline = nullptr) const;
  BOOL IsInside(float x, float y, float z, BOOL* pOnOutline = nullptr) const;
  BOOL IsOnOutline(const D3DVECTOR& point) const;

  // Crossing, containment and distance queries. FindCrossing answers whether it found a
  // crossing; without one the result's x, y and z are -1.0.
  BOOL FindCrossing(TerrainVertex* pResult, const TerrainVertex& a, const TerrainVertex& b,
                    BOOL bSegment, const D3DVECTOR* pDirection = nullptr);
  BOOL IsPolyContained(CPoly& other);
  BOOL IsDisjoint(CPoly& other);
  BOOL BoundsIntersect(const CPoly& other) const;
  BOOL IsApartTransformed(const CPoly& other, const D3DMATRIX& matrix, float y) const;
  float DistanceToOutline(const D3DVECTOR& point, D3DVECTOR* pNearest = nullptr) const;
  float MinDistanceTo(const CPoly& other) const;
  BOOL FindCentrePoint(D3DVECTOR* pOut);
  BOOL FindInnerPoint(TerrainVertex* pInner, TerrainVertex* pOutlinePoint);
  void AddPointsToPatches(const CTypedPtrArray<CPtrArray, CTerrainPatch*>& patches, float fWeight,
                          const D3DVECTOR& lightDirection, BYTE byFlag);

  // Read access for the rest of the model. The count and points are those of the closed (or
  // loaded) outline; during building, of the build list.
  int GetPointCount() const {
    return m_pointTable.empty() ? m_buildList.GetSize() : static_cast<int>(m_pointTable.size());
  }
  TerrainVertex* GetPoint(int k) const;
  float GetEdgeFactor(int k) const { return m_edgeFactors[static_cast<size_t>(k)]; }
  const CFloatRect& GetBoundingRect() const { return m_rcBounds; }
  float GetTolerance() const { return m_fTolerance; }
  BOOL IsClosed() const { return m_bClosed; }
  BOOL IsThinned() const { return m_bThinned; }
  BOOL OwnsRecords() const { return m_bOwnsRecords; }
  BOOL IsCrossingAllowed() const { return m_bCrossingAllowed; }
  BOOL IsBoundaryInside() const { return m_bBoundaryInside; }
  void SetBoundaryInside(BOOL bInside) { m_bBoundaryInside = bInside ? TRUE : FALSE; }
  BOOL RemovesCollinear() const { return m_bRemoveCollinear; }
  BOOL IsGridEnabled() const { return m_bGridEnabled; }

  BOOL HasGrid() const { return m_nRows > 0 && m_nColumns > 0 && !m_cells.empty(); }
  float GetCellSize() const { return m_fCellSize; }
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nColumns; }
  WORD GetCell(int nRow, int nColumn) const {
    return m_cells[static_cast<size_t>(nRow) * static_cast<size_t>(m_nColumns) + static_cast<size_t>(nColumn)];
  }
  float GetGridOriginX() const;
  float GetGridOriginZ() const;
  int GetEdgeListCount() const { return static_cast<int>(m_edgeLists.size()); }
  const std::vector<WORD>& GetEdgeList(int n) const { return m_edgeLists[static_cast<size_t>(n)]; }

 private:
  enum class Crossing { kNone, kCrosses, kOnOutline };

  TerrainVertex* NewRecord(const TerrainVertex& source);
  void FreeRecord(TerrainVertex* pRecord);
  BOOL AppendToBuildList(TerrainVertex* pRecord);
  void Reopen();
  TerrainVertex* BuildPoint(int k) const { return static_cast<TerrainVertex*>(m_buildList.GetAt(k)); }
  void RemoveBuildPoint(int k);
  BOOL ThinPoints(float fTolerance);
  BOOL PrepareEdges();
  void FreeGrid();
  // The edge list of a boundary cell value, or null when the value names none.
  const std::vector<WORD>* EdgeListOfCell(WORD wCell) const;
  BOOL CellOfPoint(float x, float z, int* pRow, int* pColumn) const;
  BOOL IsInsideByEdges(const D3DVECTOR& p, BOOL* pOnOutline) const;
  void BuildEdgeStrips();
  void StoreTo(CArchive& ar) const;
  void LoadFrom(CArchive& ar);

  CPtrArray m_buildList;
  std::vector<TerrainVertex*> m_pointTable;
  std::vector<float> m_edgeFactors;
  // Records that loading or copying made while the polygon does not own its records; the
  // polygon still frees them.
  std::vector<std::unique_ptr<TerrainVertex>> m_madeRecords;
  BOOL m_bThinned = FALSE;
  BOOL m_bOwnsRecords = FALSE;
  BOOL m_bCrossingAllowed = FALSE;
  BOOL m_bClosed = FALSE;
  BOOL m_bBoundaryInside = TRUE;
  BOOL m_bRemoveCollinear = FALSE;
  BOOL m_bGridEnabled = TRUE;
  CFloatRect m_rcBounds;
  float m_fArea = -1.0f;
  float m_fTolerance = 1.0f;
  std::vector<WORD> m_cells;  // row after row; rows run along x
  float m_fCellSize = 0.0f;
  int m_nRows = 0;
  int m_nColumns = 0;
  std::vector<std::vector<WORD>> m_edgeLists;
  // Search aid of the self-crossing test while building: the box of each complete run of
  // kBoxRun edges of the build list, so that runs far from the new segment are passed over.
  // Dropped whenever the build list loses points.
  struct EdgeRunBox {
    float minX, maxX, minZ, maxZ;
  };
  static constexpr int kBoxRun = 32;
  mutable std::vector<EdgeRunBox> m_buildRunBoxes;
  // Search aid of the edge-by-edge inside test, derived from the points (never stored): per
  // band of z, the edges whose z range, widened by the tolerance, meets the band. Edges
  // outside a point's band cannot change its answer, so the test only needs that band's.
  float m_fStripOriginZ = 0.0f;
  float m_fStripSize = 0.0f;
  std::vector<int> m_stripOffsets;  // band b holds m_stripEdges[m_stripOffsets[b] .. [b + 1])
  std::vector<int> m_stripEdges;    // k: the edge from the point before k to point k
};
