// The engine behind every tool that changes terrain heights: hill, bunker and slope, flatten,
// smooth, roughen and the random relief of a new course. Each takes the chosen land shape(s),
// selects the terrain vertices inside them patch by patch, adds the detail the new surface
// needs, records the old heights for undo and changes them. It reaches the document through
// the course services and its host; the host also runs the tools' dialogs, so that a test
// can answer them.
#pragma once

#include <vector>

#include "base/geometry/TerrainVertex.h"
#include "model/land/CLand.h"
#include "model/services/CTerrainPatch.h"
#include "model/shapes/CPoly.h"
#include "platform/dx/D3DTypes.h"
#include "platform/mfc/CObject.h"
#include "platform/win32/WinTypes.h"

class CAreaShape;
class CDC;
class CLandEditor;
class CPaneCamera;
class CTerrain;

// What the land editor needs of its document and user interface.
class CLandEditorHost {
 public:
  virtual ~CLandEditorHost() = default;
  virtual CTerrain* GetRootTerrain() = 0;
  // The perspective pane that shows the preview; null when it is closed.
  virtual CPaneCamera* GetPerspectiveCamera() { return nullptr; }
  // The document's Undo command.
  virtual void Undo() {}
  // The Change Elevation dialog: IDOK or IDCANCEL. While it runs it sets the editor's
  // preview height; the editor reads the height from there.
  virtual INT_PTR RunChangeElevation(CLandEditor& editor, CPaneCamera* pPreview, UINT nStatusId) = 0;
  // The Flatten Land dialog: IDOK with the method (0 along contour, 1 maximum, 2 average,
  // 3 minimum), or IDCANCEL.
  virtual INT_PTR RunFlattenLand(int* pMethod) = 0;
  // The Smooth dialog: each Apply calls SmoothArea; IDOK (Done) or IDCANCEL.
  virtual INT_PTR RunSmooth(CLandEditor& editor) = 0;
};

class CLandEditor : public CObject {
 public:
  enum : UINT { kMakeHill = 32890, kMakeBunker = 32891, kMakeSlope = 32892 };
  static constexpr int kPreviewSide = 51;
  // The largest smoothing grid and interior-detail grid one operation builds, per axis: a
  // shape of any size is worked at a coarser spacing rather than without bound.
  static constexpr int kMaxGridSide = 400;

  explicit CLandEditor(CLandEditorHost* pHost);
  ~CLandEditor() override;
  CLandEditor(const CLandEditor&) = delete;
  CLandEditor& operator=(const CLandEditor&) = delete;

  void SetShape(CAreaShape* pShape, BOOL bFirst);
  CAreaShape* GetFirstShape() const { return m_pFirstShape; }
  CAreaShape* GetSecondShape() const { return m_pSecondShape; }

  void ChangeElevation(CPaneCamera* pCamera, UINT nCommand);
  void SetPreviewHeight(float fHeight) {
    if (m_bPreview) m_fPreviewHeight = fHeight;
  }
  float GetPreviewHeight() const { return m_fPreviewHeight; }
  BOOL IsPreviewOn() const { return m_bPreview; }
  void DrawPreview(CDC* pDC, CPaneCamera* pCamera);
  void Flatten(CPaneCamera* pCamera);
  void Smooth(CPaneCamera* pCamera);
  void SmoothArea(int nAmount);
  void RoughenArea(CPaneCamera* pCamera);
  void RandomizeTerrain(float fSeverity, float fChangeArea);
  void InsertShapeOutlines(const D3DVECTOR& sun, BOOL bBunker);

  BOOL FillPolygon(CPoly& polygon, CAreaShape* pShape, BOOL bHighResolution, CStatusProgress* pProgress);
  BOOL IsOffCourse(CPoly& polygon, BOOL bShowMessage);
  void BuildPreviewGrid();
  void AddInteriorDetail(CTerrainPatchArray& patches, int nSpacing);
  void DeletePatches();

  // The smoothing grid of an area at an amount: its spacing, low corner and counts.
  struct SmoothGrid {
    float spacing;
    float xLow;
    float zLow;
    int nx;
    int nz;
  };
  static SmoothGrid SmoothingGrid(const CFloatRect& rect, int nAmount);
  // The uniform B-spline basis values at t = k / resolution, rounded to seven decimals: rows of
  // four cubic values (order 3, 100 rows) or six quintic ones (order 5, 1000 rows).
  static const std::vector<float>& SmoothingWeights(int nOrder);

  CLand& GetLand() { return m_land; }
  CPoly& GetInnerPolygon() { return m_inner; }
  CPoly& GetOuterPolygon() { return m_outer; }
  CTerrainPatchArray& GetPatches() { return m_patches; }
  const std::vector<TerrainVertex>& GetPreviewGrid() const { return m_previewGrid; }
  const std::vector<float>& GetPreviewWeights() const { return m_previewWeights; }
  const std::vector<DWORD>& GetPreviewFlags() const { return m_previewFlags; }
  const std::vector<DWORD>& GetPreviewLines() const { return m_previewLines; }
  BOOL IsEdgeBlending() const { return m_bEdgeBlending; }

  // The seed of the random relief and roughness; 0 seeds from the clock.
  unsigned m_nRandomSeed = 0;
  // The extreme terrain heights of the course, widened by every change.
  float m_fHighest = 12000.0f;
  float m_fLowest = 12000.0f;

 private:
  void WidenHeightRange();
  // Heights, lighting and redraw after the heights of the patches changed.
  void FinishHeightChange(CPoly& area);
  // The height of the ground at a point, children included; 12000.0 where there is none.
  float GroundHeight(float x, float z);
  // Outlines the first shape into the outer polygon and checks that it lies on the course;
  // FALSE, the user told why, when not.
  BOOL OutlineFirstShape(CStatusProgress& progress);
  // New patches of the terrains under the outer polygon.
  void CollectArea(CTerrain& root, CPoly* pInner, int nStep, CStatusProgress& progress);
  // After the patches are collected: the shape's outline and interior detail go into the
  // terrains and the heights are recorded for undo (pushed, or handed back).
  BOOL PrepareArea(CStatusProgress& progress, int nSpacing, BOOL bMark, BOOL bPushUndo, CHeightUndo** ppUndo);

  CLand m_land;
  CLandEditorHost* m_pHost;
  CPaneCamera* m_pCamera = nullptr;
  BOOL m_bPreview = FALSE;
  std::vector<TerrainVertex> m_previewGrid;
  std::vector<float> m_previewWeights;
  std::vector<DWORD> m_previewFlags;
  std::vector<DWORD> m_previewLines;
  float m_fPreviewHeight = 0.0f;
  CPoly m_inner{TRUE, FALSE, TRUE, FALSE, TRUE};
  CPoly m_outer{TRUE, FALSE, TRUE, FALSE, TRUE};
  CAreaShape* m_pFirstShape = nullptr;
  CAreaShape* m_pSecondShape = nullptr;
  BOOL m_bEdgeBlending = FALSE;
  CTerrainPatchArray m_patches;
};
