// The course plan view ("Work Window", pane 1): the pane that looks straight down on the
// course and in which the 2D editing happens.
//
// It adds to the edit camera the remaining tools (rotate, measure, zoom, hand scroll), the
// per-tool mouse dispatch, and the generic edit operations that run every kind it edits in a
// fixed order. The kinds (sounds, paths, hazards, perimeter, the camera icon) plug in
// through their slots, which answer false until their editing fills them.
#pragma once

#include <memory>

#include "base/geometry/CFloatRect.h"
#include "editor/cameras/EditCamera.h"
#include "editor/cameras/SoundEditing.h"
#include "editor/cameras/PerimeterEditing.h"
#include "editor/cameras/PathEditing.h"
#include "editor/cameras/PlanViewLandTools.h"
#include "model/services/ObjectServices.h"

class CHoleInfoTool;
class CPerspectiveViewCamera;

class CCourseViewCamera : public CEditCamera, public CLandShapeSelection {
 public:
  CCourseViewCamera(CDisplay& display, unsigned short type, DWORD styles, CCameraManager* manager,
                    CViewDocument* document, float viewRoll);
  ~CCourseViewCamera() override;

  // A course was opened or made: the layers that have something to show come on.
  void OnInitialUpdate() override;

  // ---- the mouse and keys ----
  bool PreProcessMouseMessage(tagMOUSEMESSAGE message, UINT flags, const CPoint& point) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  void OnChar(UINT ch, UINT repeat, UINT flags) override;
  void OnKeyUp(UINT ch, UINT repeat, UINT flags) override;
  bool UpdateCursor() override;

  // ---- the generic edit operations over every kind ----
  bool SelectInRect(const CRect& rect) override;
  bool SelectAt(const CPoint& point) override;
  bool DeselectAll() override;
  bool IsHandScrolling() override { return m_bHandScrolling != 0; }
  bool TrackSelectionRect(const CPoint& point) override;
  bool UpdateHover(const CPoint& point) override;
  void FinishShape() override;
  // The edit camera's drops, then tournament objects, sounds and shape templates.
  BOOL DropCatalogItem(int x, int y, CLibraryItem* item) override;
  // A sound from the catalog (the sound editing fills it).
  virtual bool DropCatalogSound(int x, int y, CLibraryItem* item);
  bool ShowContextMenu(const CPoint& point) override;
  bool OnItemDoubleClick(const CPoint& point) override;
  void AddDragUndo(const CPoint& point, COwningObArray* record) override;
  bool FinishDrag(const CPoint& point) override;
  bool DragSelectionTo(const CPoint& point) override;
  virtual bool SelectInLasso(const CScreenPointArray& points);
  virtual bool BeginRotate(const CPoint& point);
  virtual bool RotateTo(const CPoint& point);
  virtual bool EndRotate(const CPoint& point);
  // A drag, rotation, measurement or hand scroll under way ends where the mouse is.
  void EndGesture() override;
  virtual bool DeleteSelectedItems();
  virtual bool DuplicateSelectedItems();

  // ---- tools ----
  virtual void ResetToolState();
  virtual void EndObjectPlacement();
  virtual void BeginObjectPlacement();
  virtual void PanByScreenDelta(int x1, int y1, int x2, int y2);
  virtual void ZoomAtPoint(int code, int x, int y);
  virtual void ZoomToRect(const CRect& rect);
  virtual void FinishPath();
  virtual void FinishHazard();
  virtual void FinishPerimeter();
  virtual void FinishLasso();
  virtual void BeginMeasure(const CPoint& point);
  virtual void EndMeasure(const CPoint& point);
  virtual void MeasureTo(const CPoint& point);
  virtual void BeginHandScroll(const CPoint& point);
  virtual void EndHandScroll(const CPoint& point);
  virtual void HandScrollTo(const CPoint& point);
  // The rubber band of the Select Zoom tool: the dragged rectangle, pane-relative, or false.
  virtual bool TrackZoomRect(const CPoint& point, CRect& rect);
  // The hole tool sees presses, releases and moves first; true when it took one.
  virtual bool HoleToolLButtonDown(const CPoint& point);
  virtual bool HoleToolLButtonUp(const CPoint& point);
  virtual void HoleToolMouseMove(const CPoint& point);
  virtual bool HoleToolCaptionPress(const CPoint& point);
  virtual void HoleToolDelete();
  virtual bool SelectSameSoundsAt(const CPoint& point);

  // ---- drawing ----
  void DrawOnImage(CDC* dc) override;
  void DrawOverlays(CDC* dc) override;
  void DrawOffset(int dx, int dy) override;
  virtual void DrawGrid(CDC* dc);
  virtual CString FormatMeasure();
  virtual void DrawMeasureText(CDC* dc, const CString& text);
  // The kinds' overlays (complete holes, perimeter, course bounds, hazards, paths, sounds,
  // holes, camera icon) in that order, and the paths' outlines shifted by a hand-scroll drag.
  virtual void DrawKindOverlays(CDC* dc);
  virtual void DrawKindOffsets(CDC* dc, int dx, int dy);
  // The drawing of the kinds not placed elsewhere, reached from the two above while their
  // layer is shown.
  virtual void DrawHoleTool(CDC* dc);
  // The terrain's triangles into the kept picture; the tees, shot paths, pins and
  // out-of-bounds lines of the holes and the practice range; the number of each complete
  // hole; the course rectangle.
  virtual void DrawMesh(CDC* dc);
  virtual void DrawHoles(CDC* dc);
  virtual void DrawCompleteHoles(CDC* dc);
  virtual void DrawCourseBounds(CDC* dc);
  void DrawPolygonOutline(CDC* dc, const CPoly& outline, COLORREF colour);
  // The grid's dot spacing in inches; 0 (no grid) for a spacing below 1.
  static int GridSpacingInches(int spacing, int measurement, bool metric);
  // The outline the document wants shown in red, or null; not owned.
  void SetHighlightOutline(const CPoly* outline) { m_pHighlight = outline; }

  // ---- the kinds' slots ----
  // Camera icon.
  virtual bool HitTestCameraIcon(const CPoint& point);
  virtual bool IsOverCameraIcon(const CPoint& point);
  virtual bool DragCameraIcon(const CPoint& point);
  virtual bool EndCameraIconDrag(const CPoint& point);
  virtual bool ShowCameraMenu(const CPoint& point);
  virtual bool CameraIconDoubleClick(const CPoint&) { return false; }
  virtual void DrawCameraIcon(CDC* dc);
  virtual bool HitTestCameraBody(const CPoint& point);
  virtual bool HitTestCameraLens(const CPoint& point);
  // Sounds.
  virtual bool SelectSoundAt(const CPoint& point);
  virtual bool SelectSoundsInRect(const CRect& rect);
  virtual bool SelectSoundsInLasso(const CScreenPointArray& points);
  virtual bool DeselectSounds();
  virtual bool HasSelectedSounds();
  virtual bool IsSelectedSoundAt(const CPoint& point);
  virtual bool IsOverSoundRadius(const CPoint& point);
  virtual bool IsOverSound(const CPoint& point);
  virtual bool BeginSoundDrag();
  virtual bool AddSoundsUndo(COwningObArray* record);
  virtual bool DragSoundsTo(const CPoint& point);
  virtual bool ShowSoundMenu(const CPoint& point);
  virtual bool PlaySoundAt(const CPoint& point);
  virtual bool RotateSoundsTo(float angle);
  virtual bool DeleteSelectedSounds(COwningObArray* record);
  virtual bool DuplicateSelectedSounds();
  virtual void DrawSounds(CDC* dc);
  virtual bool RemoveSound(CSoundSource* source);
  virtual int GetSoundCount();
  // A library sound placed at the pane point (x, y), and one taken into the open Sound
  // Properties window; the catalog's drop and pick hand theirs on to these.
  virtual bool DropLibrarySound(int x, int y, LibraryC* library, DWORD index);
  virtual bool UseLibrarySound(LibraryC* library, DWORD index);
  // The document's sound sources; null when it keeps none.
  CSoundSourceArray* SoundSources();
  CMultipleSoundDlg* GetSoundDialog() const { return m_soundEditing.host.m_pDialog; }
  // Paths.
  virtual bool SelectPathAt(const CPoint& point);
  virtual bool SelectPathsInRect(const CRect& rect);
  virtual bool SelectPathsInLasso(const CScreenPointArray& points);
  virtual bool DeselectPaths();
  virtual bool IsOverPathHandle(const CPoint& point);
  virtual bool IsOverPath(const CPoint& point);
  virtual bool BeginPathDrag();
  virtual bool AddPathsUndo(COwningObArray* record);
  virtual bool DragPathsTo(const CPoint& point);
  virtual bool ShowPathMenu(const CPoint& point);
  virtual bool DropPathAt(const CPoint& point);
  virtual bool RotatePathsTo(float angle);
  virtual bool DeleteSelectedPathPoints(COwningObArray* record, bool& asked, bool& answeredOk);
  virtual bool DuplicateSelectedPaths();
  virtual void DrawPaths(CDC* dc);
  virtual void DrawPathsOffset(CDC* dc, int dx, int dy);
  // The document's paths, or null when it keeps none.
  CPathShapeArray* Paths();
  // The path of the path context record when the record is of that kind and still names a
  // path (and point); else the record is cleared and the answer is null.
  CPathShape* ContextPath(int kind);
  // A context command changed the paths: the record goes, the document is modified and the
  // overlay redrawn.
  void AfterPathCommand();
  // Drops the path into the terrain with its undo step; false, with a message when its band
  // crosses itself, when it cannot.
  bool DropPathWithUndo(CPathShape& path);
  CPathContext m_PathContext;
  // Hazards.
  virtual bool SelectHazardAt(const CPoint&);
  virtual bool SelectHazardsInRect(const CRect&);
  virtual bool SelectHazardsInLasso(const CScreenPointArray&);
  virtual bool DeselectHazards();
  virtual bool HasSelectedHazardPoints();
  virtual bool IsOverHazardHandle(const CPoint&);
  virtual bool IsOverHazard(const CPoint&);
  virtual bool BeginHazardDrag();
  virtual bool AddHazardsUndo(COwningObArray*);
  virtual bool DragHazardsTo(const CPoint&);
  virtual bool ShowHazardMenu(const CPoint&);
  virtual bool RotateHazardsTo(float);
  virtual bool DeleteSelectedHazardPoints(COwningObArray*, bool&, bool&);
  virtual bool DuplicateSelectedHazards();
  virtual void DrawHazards(CDC* dc);
  virtual void DrawHazardsOffset(CDC* dc, int dx, int dy);
  CHazardEditState m_hazardEdit;
  // The hazard a pop-up menu was opened on; null when it is gone.
  CAreaShape* ContextHazard();
  // How far a duplicate lies from its source: the ground of 10 pixels left and up.
  D3DVECTOR DuplicateOffset();
  // Perimeter.
  virtual bool SelectPerimeterAt(const CPoint&);
  virtual bool SelectPerimeterInRect(const CRect&);
  virtual bool SelectPerimeterInLasso(const CScreenPointArray&);
  virtual bool DeselectPerimeter();
  virtual bool HasSelectedPerimeterPoints();
  virtual bool IsOverPerimeterHandle(const CPoint&);
  virtual bool IsOverPerimeter(const CPoint&);
  virtual bool BeginPerimeterDrag();
  virtual bool AddPerimeterUndo(COwningObArray*);
  virtual bool DragPerimeterTo(const CPoint&);
  virtual bool ShowPerimeterMenu(const CPoint&);
  virtual bool RotatePerimeterTo(float);
  virtual bool DeleteSelectedPerimeterPoints(COwningObArray*, bool&, bool&);
  virtual bool DuplicateSelectedPerimeterPoints();
  virtual void DrawPerimeter(CDC* dc);
  virtual void DrawPerimeterOffset(CDC* dc, int dx, int dy);
  CPerimeterEditState m_perimeterEdit;
  // The perimeter goes, with its layer and the course bounds.
  void ClearPerimeter();
  // The ground point under the rotation centre, about which the shape kinds turn.
  D3DVECTOR RotationCentreOnGround();
  // The ground offset of a drag from the last point to this one.
  D3DVECTOR DragOffsetTo(const CPoint& point);
  // Land shapes (beyond the edit camera's).
  virtual bool BeginLandShapeRotate(const CPoint& point, const CPoint& centre);
  virtual bool RotateLandShapesTo(float angle);
  virtual bool EndLandShapeRotate(const CPoint& point, const CPoint& centre);
  virtual bool DeleteSelectedLandShapePoints(COwningObArray* record, bool& asked, bool& answeredOk);
  virtual bool DuplicateSelectedLandShapes();
  // Turns a terrain object made from a land shape back into a floating, selected land shape
  // (with bRemove clear the object stays and only a copy of its shape floats).
  virtual bool PickUpLandTerrain(CTerrain* terrain, bool bRemove, bool bRefresh);
  virtual bool PickUpLandTerrainWithChildren(CTerrain* terrain);
  // The kinds' rotation start and end; each kind answers whether it has something to turn.
  virtual bool BeginKindRotate(int kind, const CPoint& point, const CPoint& centre);
  virtual void EndKindRotate(int /*kind*/, const CPoint&, const CPoint&) {}
  // The edit camera's menus (objects, land shapes, terrain objects).
  virtual bool ShowEditMenus(const CPoint& point) { return CEditCamera::ShowContextMenu(point); }
  // Freehand shapes of the kinds.
  virtual bool CreatePath(const CScreenPointArray& points);
  virtual bool CreateHazard(const CScreenPointArray&);
  virtual bool CreatePerimeter(const CScreenPointArray&);

  // The ground the pane shows (inches), for the camera's height over the lowest ground.
  virtual CFloatRect GetVisibleArea();
  // A new size changes the pan and zoom steps, which follow the pane: they are worked out
  // again and the plan drawn afresh.
  bool MoveWindow(const CRect& rect, bool draw) override;
  virtual void BeginViewChange() { ComputeSteps(); }
  virtual void EndViewChange() { ComputeSteps(); }
  // Pans and zooms by command (0 up, 1 down, 2 +x, 3 -x, 11 zoom to fit).
  virtual void Navigate(int code);
  // The pan and zoom steps, all in proportion to the camera's height over the ground.
  virtual void ComputeSteps();
  virtual void GetZoomToFitPosition(D3DVECTOR& out);
  virtual float GetMaxHeight();
  float GetSmallPanStep() const { return m_fSmallStepX; }
  float GetFinePanStep() const { return m_fFineStepX; }
  float GetZoomStep() const { return m_fZoomInStep; }
  // The Rotate tool's centre: the middle of the selected objects and of the land shapes, hazards
  // and paths with selected points, else the pane's centre; kept with its place on the screen.
  virtual void SetRotationCentre();
  virtual int CountSelectedLandShapes();
  virtual int GetLandShapeCount();
  // The land shape at that index of the document's array; null outside it.
  virtual CAreaShape* GetLandShape(int index);
  // Empties the array, then lists every land shape that has a selected point.
  virtual void GetSelectedLandShapeIndices(CWordArray& indices);
  // The terrain object under the point becomes the document's chosen one; false when there is none.
  virtual bool SelectTerrainAt(const CPoint& point);
  // The ground seen by the pane: from its bottom-left pixel's ground point to its top-right one's.
  void GetVisibleRect(CFloatRect& rect);
  // The forest tool fills the one wholly selected land shape.
  int GetSelectedLandShapeCount() override { return CountSelectedLandShapes(); }
  BOOL GetSelectedLandShapeOutline(CPoly& outline) override;
  virtual void ChangeElevation(UINT command);
  virtual void SmoothLand();
  virtual void FlattenLand();
  // Fractal roughness inside the one wholly selected land shape; no command reaches it yet.
  virtual void RoughenLand();
  // Hands the land editor the wholly selected land shapes; false unless there are one or two.
  virtual bool PrepareLandTool();
  // Opens the hole information tool, or closes it when it is open.
  virtual void ToggleHoleTool();
  virtual bool HasHoleTool() { return m_pHoleTool != nullptr; }
  // The tool leaves its mode: it is deleted and the edit state before it comes back.
  void CloseHoleTool();
  CHoleInfoTool* GetHoleTool() const { return m_pHoleTool.get(); }
  virtual bool HasSelection(bool withObjects);
  virtual void DeleteSelection();
  virtual void DuplicateSelection();
  virtual void SelectAllLandShapes(bool bRefresh);
  virtual void SelectAllHazards();
  virtual void SelectAllPaths();
  virtual void SelectAllSounds();
  virtual bool HasSelectedPaths();
  virtual bool DropSelectedShapes();
  // Drops one floating path into the terrain object under its first point.
  virtual bool DropPathIntoTerrain(CPathShape* path);
  virtual bool DeleteContextTerrain();
  virtual bool DeleteContextPathTerrain();
  virtual bool DeleteContextTerrainWithChildren();
  virtual bool DeleteContextPathTerrainWithChildren();
  virtual void DuplicateContextTerrain();
  virtual void PickUpContextTerrain();
  virtual void PickUpContextTerrainWithChildren();
  virtual bool PickUpPathTerrain(CTerrain* terrain, bool remove);
  virtual bool PickUpPathTerrainWithChildren(CTerrain* terrain);
  // The terrain menu's Delete, with or without the object's children; false when the object
  // was not made from a land shape (or, with fromPath, from a path).
  bool DeleteContextTerrainObject(bool withChildren, bool fromPath);
  virtual void DeleteContextPath();
  virtual void DuplicateContextPath();
  virtual void DropContextPath();
  virtual void EditPathProperties();
  virtual void DeletePathPoint();
  virtual void DuplicatePathPoint();
  virtual void DeleteContextHazard();
  virtual void DuplicateContextHazard();
  virtual void DeleteHazardPoint();
  virtual void DuplicateHazardPoint();
  virtual void DeleteSoundsCommand();
  virtual void DuplicateContextSound();
  virtual void PlayContextSound();
  virtual void StopContextSound();
  virtual void EditSoundProperties();
  virtual void CreateNewCoursePerimeter();
  virtual void DeletePerimeter();
  virtual void DeletePerimeterPoint();
  virtual void DuplicatePerimeterPoint();
  virtual void EditGridSettings();
  virtual void ShowPointCountObjects(int count);
  const CObArray& GetPointCountObjects() const { return m_landTools.pointCountObjects; }
  // The outlines of the point-count objects, in red.
  void DrawPointCountObjects(CDC* dc);
  virtual void UseLibrarySoundInProperties(CLibraryItem* item);

  // Display switches of the plan view's own drawing.
  BYTE m_bShowMesh = 0;
  BYTE m_bShowCompleteHoles = 0;
  BYTE m_bShowPerimeterOutline = 0;

  // Tool state of the plan view's own tools.
  D3DVECTOR m_vRotationCentre{0.0f, 12000.0f, 0.0f};
  float m_fRotationCentreX = 0.0f, m_fRotationCentreY = 0.0f;
  BYTE m_bMeasuring = 0;
  BYTE m_bHandScrolling = 0;
  int m_nCameraIconPart = 0;
  int m_nSavedEditState = 0;
  float m_fLastRotation = 0.0f;
  BYTE m_bCtrlHeld = 0;
  int m_nGridSpacing = 100;
  short m_nGridMeasurement = 1;
  const CPoly* m_pHighlight = nullptr;
  float m_fSmallStepX = 0.0f, m_fSmallStepZ = 0.0f, m_fFineStepX = 0.0f, m_fFineStepZ = 0.0f;
  float m_fZoomInStep = 0.0f, m_fZoomOutStep = 0.0f;
  SoundEditingState m_soundEditing{*this};
  PlanViewLandToolsState m_landTools;
  // Set while the Insert key's release duplicates the selection.
  bool m_bInsertKeyUp = false;
  // The open hole information tool; null while it is closed.
  std::unique_ptr<CHoleInfoTool> m_pHoleTool;

 protected:
  // The tool grabs the mouse for the pane while it drags.
  friend class CHoleInfoTool;
  // The camera went to a new place: the steps follow, the pane redraws and the navigation
  // view moves its rectangle.
  void AfterMove();
  float GroundUnderCamera() const { return GroundAt(m_vPosition.x, m_vPosition.z); }

 protected:
  // The perspective view whose camera the icon shows, or null when it is closed.
  CPerspectiveViewCamera* PerspectiveForIcon() const;
  // The icon's screen origin and angle; false when there is no perspective view.
  bool CameraIconPlace(CPoint& origin, float& angle);
  bool HitTestCameraPart(const CPoint& point, const RECT& part);

  // Whether the destructor stores the pane's placement ("CourseView"); the wizard's view,
  // which stands in for the plan view for a while, does not.
  bool m_bStorePlacement = true;
};
