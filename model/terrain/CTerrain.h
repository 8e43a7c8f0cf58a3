// One terrain object of a course: a triangulated network over its vertices, bounded by closed
// breaklines (breakline 0 is its own outline, every further one the outline of a child
// terrain), with a cell grid that finds the triangle under a ground point, the outline
// polygon, a library texture, the shapes it was made from, the objects standing on it and
// its child terrains.
#pragma once

#include <array>
#include <vector>

#include "platform/dx/D3DTypes.h"
#include "base/geometry/TerrainVertex.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/Collections.h"
#include "model/services/TerrainSurface.h"
#include "model/shapes/CAreaShape.h"
#include "model/shapes/CPathShape.h"
#include "model/shapes/CPoly.h"
#include "platform/win32/WinTypes.h"

class CArchive;
class CCourseDocumentServices;
class CDxfWriter;
class CFile;
class CLibObject;
class GenRender;
class CStatusProgress;
class CTerrainCollector;
class CTerrainPatch;
struct CTerrainStatistics;
class CTinBuilder;

// A closed loop of vertex indices; the last entry repeats the first.
struct TerrainBreakline {
  std::vector<WORD> indices;

  WORD GetPointCount() const { return static_cast<WORD>(indices.size()); }
  // Appends the vertices it runs through, without the closing repeat. An index beyond the
  // vertex list is passed over and the answer is false.
  bool AppendPoints(const std::vector<TerrainVertex>& vertices, std::vector<TerrainVertex>& points) const;
};

struct TerrainTriangle {
  WORD v[3];
};

// Square cells over the terrain's integer outline rectangle, row after row; each lists the
// triangles whose bounding box meets it, in ascending order.
struct TerrainTriangleGrid {
  DWORD columns = 0;
  DWORD rows = 0;
  WORD cellSize = 0;
  std::vector<std::vector<DWORD>> cells;

  void Clear() {
    columns = 0;
    rows = 0;
    cellSize = 0;
    cells.clear();
  }
};

using TerrainVertexList = std::vector<TerrainVertex>;
using TerrainBreaklineList = std::vector<TerrainBreakline>;
using TerrainTriangleList = std::vector<TerrainTriangle>;
// A terrain object of the older product's courses, whose indices are 32-bit.
using OldBreaklineList = std::vector<std::vector<DWORD>>;
using OldTriangleList = std::vector<std::array<DWORD, 3>>;

// The next terrain identity; never 0.
DWORD NewTerrainIdentity();

class CTerrain : public CObject, public CTerrainSurface {
  DECLARE_SERIAL(CTerrain)

 public:
  // The most vertices a terrain holds: indices are 16-bit.
  static constexpr DWORD kMaxVertices = 65535;

  CTerrain();
  explicit CTerrain(CTerrain* pParent);
  // The document's root terrain; stores the document in the process-wide slot.
  explicit CTerrain(CCourseDocumentServices* pDocument);
  ~CTerrain() override;
  CTerrain(const CTerrain&) = delete;
  CTerrain& operator=(const CTerrain&) = delete;

  void FreeMesh();
  void Serialize(CArchive& ar) override;
  // Reads a terrain object of the older product's courses and its children (see
  // CTerrainOldFormat.cpp); refusals throw CLayvaneException, damage the archive exception.
  void SerializeOldFormat(CArchive& ar);
  // The object list's part of the stored form: a count, then each object with its class.
  void ReadObjects(CArchive& ar);
  void AssertValid() const override {}
  void Dump(CDumpContext&) const override {}

  // ---- members ----
  TerrainVertexList& GetVertices() { return m_vertices; }
  const TerrainVertexList& GetVertices() const { return m_vertices; }
  WORD GetVertexCount() const { return static_cast<WORD>(m_vertices.size()); }
  TerrainBreaklineList& GetBreaklines() { return m_breaklines; }
  const TerrainBreaklineList& GetBreaklines() const { return m_breaklines; }
  WORD GetBreaklineCount() const { return static_cast<WORD>(m_breaklines.size()); }
  TerrainTriangleList& GetTriangles() { return m_triangles; }
  const TerrainTriangleList& GetTriangles() const { return m_triangles; }
  DWORD GetTriangleCount() const { return static_cast<DWORD>(m_triangles.size()); }
  TerrainTriangleGrid& GetGrid() { return m_grid; }
  const TerrainTriangleGrid& GetGrid() const { return m_grid; }
  // Number of vertices that lie on breaklines; the free points follow them.
  WORD GetBreaklinePointCount() const;

  CPoly& GetOutline() { return m_outline; }
  const CPoly& GetOutline() const { return m_outline; }
  CTerrain* GetParent() const { return m_pParent; }
  void SetParent(CTerrain* pParent) { m_pParent = pParent; }
  CTerrainCollector* GetCollector() const { return m_pChildren; }
  // Child k, or null.
  CTerrain* GetChild(int k) const;
  int GetChildCount() const;

  const GUID& GetTextureLibrary() const { return m_textureLibrary; }
  WORD GetTextureIndex() const { return m_nTextureIndex; }
  void SetTexture(const GUID& library, WORD index) {
    m_textureLibrary = library;
    m_nTextureIndex = index;
  }
  // The land and path shapes the terrain was made from; it keeps and stores them.
  CAreaShape& GetLandShape() { return m_landShape; }
  const CAreaShape& GetLandShape() const { return m_landShape; }
  CPathShape& GetPathShape() { return m_pathShape; }
  const CPathShape& GetPathShape() const { return m_pathShape; }
  CObArray& GetObjects() { return m_objects; }
  BYTE IsModified() const { return m_byModified; }
  void SetModified() { m_byModified = 1; }
  void ClearModified() { m_byModified = 0; }
  // Unique among the terrains of the process run: what an undo record finds a terrain by.
  DWORD GetIdentity() const { return m_nIdentity; }
  // This terrain or the descendant of that identity; null when none.
  CTerrain* FindByIdentity(DWORD nIdentity);

  // ---- tree walks ----
  void CollectTerrains(CObArray& terrains);
  WORD CountTerrains() const;
  DWORD GetTotalPointCount() const;
  void CollectByPointCount(WORD nMinimum, CObArray& terrains);
  CTerrain* FindByHole(int nHole);
  void ReplaceTexture(const GUID& oldLibrary, WORD nOldIndex, const GUID& newLibrary, WORD nNewIndex,
                      CObArray& changed);
  void CollectTextureLibraries(std::vector<GUID>& libraries) const;
  void NormalizeShapeWinding();
  void MoveObjectsInto(CTerrain* pChild) { MoveObjectsToChild(pChild); }

  // ---- placed objects (the list owns them; see CTerrainObjects.cpp) ----
  void AddObject(CLibObject* pObject);
  // False when the object is not on this terrain's list; its terrain pointer stays as it is.
  BOOL RemoveObject(CLibObject* pObject);
  // Destroys the objects that stand outside the outline.
  void DeleteObjectsOutside();
  // Moves every object (with bWithChildren also the descendants') to the array, in order.
  void TakeAllObjects(CObArray& objects, BOOL bWithChildren);
  // The objects standing on the child's triangles move to its list.
  void MoveObjectsToChild(CTerrain* pChild);
  // Seats the trees on the ground again: with a polygon those within its bounds, here and in
  // every descendant; without one all trees of this terrain alone.
  void ReattachObjects(const CPoly* pPolygon);
  // Kind 2: all objects; otherwise those whose item is of that kind. Not recursive.
  int CountObjects(int nKind) const;
  // The first object whose footprint holds the point, here first, then in the children.
  CLibObject* FindObjectAt(const D3DVECTOR& point);
  // Kind filter 2 all, 0 trees, 1 structures; the arrays are appended to, never cleared.
  void CollectObjectsInRect(const CRect& rect, CObArray& objects, int nKind);
  void CollectObjectsInPolygon(const CPoly& polygon, CObArray& objects, int nKind);
  void CollectObjectsOfItem(int nInfoIndex, CObArray& objects);

  // ---- point location and heights ----
  DWORD FindTriangle(float x, float z) override;
  float GetElevation(float x, float y, float z, BOOL bWithChildren, CTerrain** ppAnswering) override;
  CTerrain* FindTerrainAt(float x, float y, float z);
  BOOL GetTriangleCorners(const D3DVECTOR& point, TerrainVertex* pA, TerrainVertex* pB,
                          TerrainVertex* pC) override;
  void GetFirstTriangleCentre(D3DVECTOR* pPoint);
  BOOL GetTriangleVertices(const D3DVECTOR& point, TerrainVertex* pA, TerrainVertex* pB, TerrainVertex* pC) {
    return GetTriangleCorners(point, pA, pB, pC);
  }
  void GetKeyPoint(D3DVECTOR* pPoint) { GetFirstTriangleCentre(pPoint); }

  // ---- building ----
  BOOL Triangulate(CTerrainPatch* pPatch, CStatusProgress* pProgress);
  // Takes over the vertex list and the breakline.
  BOOL CreateFromOutline(const GUID& library, WORD nTextureIndex, TerrainVertexList& vertices,
                         TerrainBreakline& outline, const CPoly* pOutline, CStatusProgress* pProgress);
  CTerrain* InsertTerrain(CTerrain* pSource, BOOL bProgress);
  CTerrain* InsertOutline(const GUID& library, WORD nTextureIndex, const TerrainVertexList& vertices,
                          BOOL bProgress);
  BOOL InsertChild(CTerrain* pChild);
  // Drops each terrain object of the array in turn; false when one could not be dropped.
  BOOL InsertTerrains(CObArray& terrains, CStatusProgress* pProgress);
  // Takes a child terrain out: its outline points stay as free points of this terrain, and
  // with bReturnPoints its inner points come back too. With bAlone only the child leaves and
  // its own children stay, now children of this terrain. The child is left without parent.
  BOOL RemoveTerrain(CTerrain* pChild, BOOL bAlone, BOOL bReturnPoints, CStatusProgress* pProgress);
  BOOL AddVertices(const TerrainVertexList& vertices, CTerrainPatch* pPatch, CStatusProgress* pProgress,
                   BOOL bTriangulate);
  // Triangulates again with the terrain's own breaklines.
  BOOL InsertBreakline(CTerrainPatch* pPatch, CStatusProgress* pProgress) { return Triangulate(pPatch, pProgress); }
  BOOL AddPoints(const TerrainVertexList& vertices, CTerrainPatch* pPatch, CStatusProgress* pProgress,
                 BOOL bTriangulate) {
    return AddVertices(vertices, pPatch, pProgress, bTriangulate);
  }
  // Rebuilds this terrain from its outline points (x, y and z of each are used).
  BOOL SetFromPoints(const TerrainVertexList& points);
  // Index of the first breakline whose first point equals the point; -1 when none.
  int FindBreakline(const D3DVECTOR& point) const;
  // Whether the terrain stays within its point limit when breakline k gets nNewCount points
  // (closing repeat included); otherwise shows the refusal and answers false.
  BOOL CheckBreaklinePointLimit(int k, int nNewCount);
  // Breakline k's points (without the closing repeat) become the given ones; the vertices
  // are rebuilt in breakline order and, with bTriangulate, triangulated again.
  BOOL SetBreaklinePoints(int k, const TerrainVertex* pPoints, int nCount, BOOL bTriangulate);
  // The points that go back to the parent when this terrain is taken out: its free points,
  // and with bWithChildren every point of its descendants that is off its own outline.
  DWORD CountReturnPoints(BOOL bWithChildren) const;
  void CollectReturnPoints(TerrainVertexList& points, BOOL bWithChildren) const;
  void MarkModified(BOOL bWithChildren);
  // 1 plus the descendants whose outline bounds meet the polygon's; 0 when this one's do not.
  WORD CountTerrainsInPolygon(const CPoly& polygon) const;
  // Appends a patch for this terrain and each descendant whose outline bounds meet the outer
  // polygon's, its vertices flagged 2 inside the inner polygon, 1 inside the outer one.
  void CollectPatches(CPoly* pInner, CPoly& outer, CTypedPtrArray<CPtrArray, CTerrainPatch*>& patches,
                      CStatusProgress* pProgress);
  // Takes from the list the points that fall to this terrain or its children.
  void DistributePoints(TerrainVertexList& points);
  void AddCrossingPoints(TerrainVertexList& points);
  static void ThinPoints(TerrainVertexList& points, float fAmount);

  // ---- drawing ----
  // Draws this terrain and its descendants with the pane's renderer. The update rectangle is
  // in ground inches (empty: the whole pane); the view polygon is what the pane sees, in
  // ground coordinates for a top view and in the viewer's space otherwise.
  void Render(const D3DVECTOR& position, const D3DVECTOR& direction, GenRender* pRenderer, float roll,
              const CRect& update, CPoly& view);
  // Whether the terrain may be seen in the view polygon.
  bool IsVisible(GenRender* pRenderer, CPoly& view);
  // Draws the objects standing on this terrain and its descendants (from above while a
  // top-down pane draws); a terrain with objects that is out of view or outside a non-empty
  // update rectangle hides its descendants' objects as well.
  void RenderObjects(const CRect& update, GenRender* pRenderer, CPoly& view);
  // Whether an object of the kind stands here (or, with bWithChildren, on a descendant);
  // kind 2 is any object (CTerrainObject::Kind).
  bool HasObjectsOfKind(bool bWithChildren, int nKind);

  // ---- course extent (CTerrainResize.cpp; neither can be undone) ----
  // The root terrain takes the course rectangle of the new size (inches) as its outline,
  // keeping its ground and its child terrains; the document takes the size afterwards. May
  // ask to save first; refuses, with a message, a size out of range or one that would cut a
  // child terrain. A root whose outline is a drawn perimeter keeps it when it fits.
  BOOL ResizeCourse(int nWidth, int nLength);
  // The root terrain takes the points as its outline (their heights come from the ground
  // under them); the course keeps its size. Refuses, with a message, an outline that crosses
  // itself or one that would cut a child terrain.
  BOOL CreateNewPerimeter(const TerrainVertexList& outline);

  // ---- statistics ----
  // Adds this terrain's counts and memory to the figures; the caller walks the tree.
  void GatherStatistics(CTerrainStatistics& statistics) const;

  // ---- point check ----
  void RepairInvalidPoints(DWORD& nRemoved, CObArray& failed);

  // ---- shading, exports and detail (their own units) ----
  void ComputeLighting();
  // Shades this terrain and every descendant whose outline bounds meet the rectangle.
  void ComputeLightingInRect(const CFloatRect& rect);
  static void AccumulateFaceNormal(const TerrainTriangle& triangle, D3DVECTOR* pNormals,
                                   const TerrainVertex* pVertices);
  // AccumulateFaceNormal for each triangle in order, skipping those with a corner at or past
  // nVertices; the sums are bit for bit those of the one-at-a-time calls.
  static void AccumulateFaceNormals(const TerrainTriangle* pTriangles, size_t nTriangles, D3DVECTOR* pNormals,
                                    const TerrainVertex* pVertices, size_t nVertices);
  // The exports answer FALSE when a write fails or the terrain's indices are damaged.
  BOOL ExportDxf(CDxfWriter& writer);
  BOOL ExportOutline(CFile& file);
  BOOL ExportHeightGrid(CFile& file);
  BOOL OptimizeDetail();
  void EstimateOptimizeSavings(DWORD* pPointCount, int* pPercent);
  BOOL OptimizeBreaklines(float fAmount, BOOL bIncludeChildren);
  BOOL OptimizeMesh(TerrainVertexList& vertices, TerrainBreaklineList& breaklines, TerrainTriangleList& triangles,
                    int nDetailLevel, float fBreaklineAmount, BOOL bIncludeChildren, CStatusProgress* pProgress,
                    BOOL bTriangulate);
  BOOL ReduceDetail(TerrainVertexList& vertices, TerrainBreaklineList& breaklines, TerrainTriangleList& triangles,
                    BOOL bIncludeChildren, int nClassLimit, float fBreaklineValue, CStatusProgress* pProgress,
                    BOOL bTriangulate);
  void GetSimplifiedOutline(const TerrainVertexList& vertices, const TerrainBreaklineList& breaklines,
                            float fAmount, TerrainVertexList& points) const;

 protected:
  // Rebuilds the outline polygon from breakline 0's points and closes it.
  void RebuildOutlineFromBreakline();
  // Renumbers every breakline to consecutive indices from the running start.
  void RenumberBreaklines();
  void ShowRefusal(const CPoly* pOutline, UINT nMessageId, bool bClearAfter);
  void WriteFailureDump(size_t nFailing);
  // Makes the closed, counterclockwise points the outline of this root terrain over a course
  // of the given extent; see CTerrainResize.cpp.
  BOOL ReplaceOutline(const TerrainVertexList& outline, float fWidth, float fLength);
  // The rest of a load once the objects and shapes are read: the progress moves on and the
  // children are read, one for each breakline after the outline.
  void LoadChildren(CArchive& ar, size_t nBreaklines);
  // An older terrain object of more points than the editor's form holds loses detail until
  // it fits, and is triangulated again; refusals throw CLayvaneException.
  void ReduceOldDetail(TerrainVertexList& vertices, OldBreaklineList& breaklines, OldTriangleList& triangles);
  // Puts the vertices and breaklines into the network for Triangulate; FALSE on failure (the
  // refused breakline already reported).
  BOOL InsertIntoNetwork(CTinBuilder& tin, CTerrainPatch* pPatch, CStatusProgress* pProgress);

  TerrainVertexList m_vertices;
  TerrainBreaklineList m_breaklines;
  TerrainTriangleGrid m_grid;
  TerrainTriangleList m_triangles;
  CTerrainCollector* m_pChildren = nullptr;
  CPoly m_outline;
  CTerrain* m_pParent = nullptr;
  GUID m_textureLibrary{};
  WORD m_nTextureIndex = 0;
  CAreaShape m_landShape;
  CPathShape m_pathShape;
  CObArray m_objects;
  BYTE m_byModified = 1;
  DWORD m_nIdentity = NewTerrainIdentity();
};

// While one lives, triangulation spans this extent too, beyond the document's: a resize
// triangulates before the document takes its new size.
class CTriangulationExtent {
 public:
  CTriangulationExtent(float fWidth, float fLength);
  ~CTriangulationExtent();
  CTriangulationExtent(const CTriangulationExtent&) = delete;
  CTriangulationExtent& operator=(const CTriangulationExtent&) = delete;
  static float Width();
  static float Length();

 private:
  float m_fOldWidth;
  float m_fOldLength;
};

// The edge of a course of that size (inches) as a new one has it: 0.1 inside the rectangle,
// a point every 720 inches, counterclockwise from the south-west corner; heights 0.
TerrainVertexList MakeCourseEdge(float fWidth, float fLength);

// Empties the polygon and closes it, without thinning, through the points (those it refuses
// are left out); false when it cannot be closed.
bool BuildPolygon(const TerrainVertexList& points, CPoly& poly);

// Breakline numbers from which triangulation dropped a duplicate point; read and emptied by
// the point repair.
extern std::vector<WORD> g_repairedBreaklines;
