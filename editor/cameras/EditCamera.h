// The editing layer of the panes in which the course is edited (the plan view and the
// perspective view).
//
// It holds the mouse protocol of the select, move and freehand tools, the selection of
// placed objects and floating land shapes, the drag of that selection with its undo record,
// the freehand land shape, the overlay layer and the cursors; a derived pane adds its own
// kinds through the slots below.
#pragma once

#include <functional>
#include <vector>

#include "editor/cameras/RenderCamera.h"
#include "model/services/ObjectServices.h"
#include "model/services/TerrainShapeBuilder.h"

class CAreaShape;
class CCatalogItem;
class CFloatRect;
class CLandShapeArray;
class CLibObject;
class CLibraryItem;
class CTerrain;
class CUndoAction;
struct CatalogShapeRecord;
class CObjectManager;
class COwningObArray;

class CEditCamera : public CRenderCamera, public CGroundPane, public CTerrainShapeBuilder {
 public:
  CEditCamera(CDisplay& display, unsigned short type, DWORD styles, CCameraManager* manager, CViewDocument* document,
              float viewRoll);
  ~CEditCamera() override = default;

  // ---- slots of the render camera ----
  bool OnDraw() override;
  BOOL OnSetCursor(CWnd*, UINT, UINT) override { return UpdateCursor() ? TRUE : FALSE; }
  // The overlay layers of the plan view and the perspective view.
  void RefreshOverlay() override;
  // A restored perimeter is seen: its layer and the course bounds go on.
  void ShowPerimeterLayer() override {
    m_bShowPerimeter = 1;
    m_bShowCourseBounds = 1;
  }

  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  bool UpdateCursor() override;

  // ---- the placed objects' view of the pane ----
  BOOL ScreenToGround(const CPoint& point, D3DVECTOR* ground) override;
  CPoint GroundToScreen(const D3DVECTOR& ground) override;
  void ClientToScreen(CPoint* point) override;
  using CRenderCamera::ClientToScreen;
  CPen* GetSelectionPen(int n) override;

  // ---- slots the editing fills ----
  virtual bool SelectInRect(const CRect& rect);
  virtual bool SelectAt(const CPoint& point);
  virtual bool DeselectAll();
  virtual bool IsHandScrolling() { return false; }
  virtual bool TrackSelectionRect(const CPoint&) { return false; }
  virtual bool UpdateHover(const CPoint& point);
  virtual void FinishShape();
  virtual bool OnItemDoubleClick(const CPoint& point);
  virtual bool SelectLandShapesInLasso(const CScreenPointArray& points);
  virtual bool SelectLandShapePointsInRect(const CRect& rect);
  virtual bool SelectLandShapeAt(const CPoint& point);
  virtual bool DeselectLandShapes();
  virtual CAreaShape* FindLandShapeAt(const CPoint& point);
  virtual bool DropLandShapeAt(const CPoint& point);
  virtual bool BeginDrag(const CPoint& point);
  virtual void AddDragUndo(const CPoint& point, COwningObArray* record);
  virtual bool EndDrag(const CPoint& point);
  virtual bool FinishDrag(const CPoint& point);
  virtual bool DragTo(const CPoint& point);
  virtual bool DragSelectionTo(const CPoint& point);
  virtual bool CreateLandShape(const CScreenPointArray& points);
  // A press-and-drag under way ends where the mouse is, as its release would end it, before
  // another tool takes over.
  virtual void EndGesture();
  // The same in every edit pane of the manager (the tool mode is theirs together).
  void EndGestures();
  virtual bool RemoveLandShape(CAreaShape* shape);
  virtual bool BeginLandShapeDrag() { return HasSelectedLandShapes(); }
  virtual bool EndLandShapeDrag(const CPoint& point);
  virtual bool DragLandShapesTo(const CPoint& point);
  virtual void DrawLandShapesOffset(CDC* dc, int dx, int dy);
  virtual void DrawLandShapes(CDC* dc);
  virtual bool IsOverLandShape(const CPoint& point);
  virtual bool IsOverLandShapeHandle(const CPoint& point);
  virtual bool AddLandShapesUndo(COwningObArray* record);
  virtual void FinishLandShape();
  virtual void ClearPolyline();
  virtual bool GetFirstSelectedPoint(D3DVECTOR& out);
  virtual void ScreenDeltaToWorld(D3DVECTOR& out, int x1, int y1, int x2, int y2);
  virtual void PointDifference(CPoint& out, const CPoint& a, const CPoint& b) { out = CPoint(a.x - b.x, a.y - b.y); }
  // The drop point is in display coordinates.
  virtual BOOL DropCatalogItem(int x, int y, CLibraryItem* item);
  virtual bool ShowContextMenu(const CPoint& point);
  virtual bool HasSelectedLandShapes();
  // ---- dropping land shapes into the terrain ----
  virtual bool DropShapeIntoTerrain(CAreaShape* shape);
  BOOL BuildTerrainFromShape(CAreaShape& shape, CTerrain& terrain) override;
  BOOL BuildTerrainFromPath(CPathShape& shape, CTerrain& terrain) override;
  BOOL FindPointInsideShape(CAreaShape& shape, TerrainVertex& point) override;
  BOOL GetPathDropPoint(CPathShape& shape, TerrainVertex& point) override;
  virtual void DeleteLandShape();
  virtual void DuplicateLandShape();
  virtual void DropLandShape();
  virtual void EditLandShapeProperties();
  virtual void DeleteLandShapePoint();
  virtual void DuplicateLandShapePoint();
  virtual void UseContextTerrainAsShape();
  virtual void EditContextTerrainProperties();
  virtual void OptimizeContextTerrain();
  virtual bool IsChildTerrainAtPoint();
  virtual void FocusCameraOnSelection();
  virtual void FocusCameraOnRect(const CFloatRect& rect);
  virtual bool ShowLandShapeMenu(const CPoint& point);
  virtual bool ShowTerrainMenu(const CPoint& point);
  // A terrain object's source shape becomes a floating land shape (or path) again.
  virtual bool UseTerrainAsShape(CTerrain* terrain);
  virtual bool AddPlacedObject(CLibObject* object);
  virtual bool ApplyTextureToTerrain(const CPoint& point, const CCatalogItem& item);
  // A shape template from the shape catalog, its lower-left corner at the drop point.
  virtual bool DropCatalogShape(int x, int y, CLibraryItem* item);
  virtual bool ReadCatalogShape(const CatalogShapeRecord& record, CAreaShape& shape);
  virtual void MoveShapeTo(CAreaShape& shape, const D3DVECTOR& ground);
  virtual void GetContextPoint(CPoint& out) { out = m_ptContextTerrain; }
  // The shape catalog in the data folder; empty when no data folder is installed.
  static CString ShapeCatalogPath();
  // The pane's own overlays, drawn last in its overlay layer.
  virtual void DrawOverlays(CDC*) {}
  virtual void DrawOffset(int, int) {}
  virtual void GetCameraPosition(D3DVECTOR& out) { out = m_vPosition; }
  virtual void SetCameraPosition(float x, float y, float z) { m_vPosition = D3DVECTOR(x, y, z); }
  virtual void GetCameraDirection(D3DVECTOR& out) { out = m_vDirection; }
  virtual void SetCameraDirection(float x, float y, float z) { m_vDirection = D3DVECTOR(x, y, z); }

  // ---- tool state, kept by the camera manager ----
  void SetToolMode(int mode);
  void SetSelectMode() { SetToolMode(0); }
  void BeginShape(int kind);
  void CancelTool();
  // The clicks of a shape not yet finished are given up, with its rubber line and the mouse.
  void DropShapeInProgress();
  // Empties the polyline without a refresh.
  void ResetPolyline() { ForgetClicks(false); }
  // The document's land shapes, or null when it keeps none.
  CLandShapeArray* LandShapes();
  // The placed objects' manager; a test pane may give its own.
  virtual CObjectManager* Objects();
  // The ground height the editor uses at (x, z): 12000 where no triangle is under it.
  float GroundAt(float x, float z) const { return GroundHeight(x, z); }
  // Draws the overlay layer on the pane's picture and shows it.
  void DrawOverlayLayer();
  // The main frame's status bar shows the course position under the point and the point
  // count of the terrain object there.
  void ShowCursorPosition(const CPoint& point);
  // The main view's window, on which the panes lie.
  CWnd* GetMainViewWindow() const;
  // The rubber bands' drawing: a dotted rectangle kept inside the pane whose address is the
  // context, shown with its overlay; the rectangle drawn is kept as the rubber-band rectangle
  // (display coordinates).
  static BOOL DrawRubberBand(void* context, LPCRECT rect);

  // The submenus of the pop-up menu resource.
  enum PopupIndex : int { kTerrainPopup = 0, kLayoutPopup = 1, kLayoutHandlePopup = 2, kCameraPopup = 8 };
  // The terrain context record: the click that opened the terrain menu and the terrain
  // object under it, until the command that uses it.
  CPoint m_ptContextTerrain{0, 0};
  CTerrain* m_pContextTerrain = nullptr;
  void ClearTerrainContext();
  // The land shape (kind 1) or control point (kind 2) of the last land-shape menu.
  enum : int { kShapeContextShape = 1, kShapeContextPoint = 2 };
  struct ShapeContext {
    int kind = 0;
    int shape = -1;
    int point = -1;
  } m_ShapeContext;
  // Undo steps that could not be recorded since the pane opened (each one is reported).
  int m_nUndoFailures = 0;


  CPoint m_ptPress{0, 0};
  CPoint m_ptCurrent{0, 0};
  BYTE m_bRotating = 0;
  BYTE m_bOverItem = 0;
  BYTE m_bOverHandle = 0;
  CRect m_rcRubberBand{0, 0, 0, 0};
  // While a rubber band runs, the overlay shows it.
  BYTE m_bRubberBandShown = 0;
  BYTE m_bDragging = 0;
  // The clicks of the shape being created (mode 3).
  CScreenPointArray m_Polyline;
  // Each click of the shape being created as the ground point under it, and the view they
  // were seen in: when the view scrolls or zooms between clicks, the clicks follow their ground.
  std::vector<D3DVECTOR> m_PolylineGround;
  D3DVECTOR m_vPolylinePosition{0.0f};
  CRect m_rcPolylinePane{0, 0, 0, 0};
  void AddClick(const CPoint& point);
  void ForgetClicks(bool freeStorage);
  void FollowClicks();

  // Layer flags: 1 = the kind is shown and editable in this pane.
  BYTE m_bShowCameraIcon = 0;
  BYTE m_bShowPaths = 1;
  BYTE m_bShowLandShapes = 1;
  BYTE m_bShowHazards = 0;
  BYTE m_bShowSounds = 0;
  BYTE m_bShowTerrainObjects = 1;
  BYTE m_bShowPerimeter = 0;
  BYTE m_bShowHoles = 0;
  BYTE m_bShowCourseBounds = 0;
  BYTE m_bShowGrid = 0;
  // Selection gates: a kind takes part in a selection when its flag and its gate are set.
  BYTE m_bGateObjects = 1;
  BYTE m_bGatePaths = 1;
  BYTE m_bGateLandShapes = 1;
  BYTE m_bGateHazards = 1;
  BYTE m_bGateSounds = 1;
  BYTE m_bGatePerimeter = 1;
  // The terrain object of the terrain context record while it is still part of the course.
  CTerrain* ContextTerrain();
  // The land shape of the land-shape menu's record (kind 1), when it still names one; the
  // record is used up.
  CAreaShape* TakeContextLandShape();

 protected:
  int ToolMode() const;
  int EditState() const;
  int ShapeKind() const;
  void SetMode(int mode);
  void SetKind(int kind);
  // Takes the mouse for this pane unless it holds it; and gives it back.
  void TakeCapture();
  void GiveCapture();
  // The freehand shape is finished (closing, right or double click): the selection goes, the
  // shape is made, the tool returns to select mode.
  void CloseShape();
  // Pushes the compound record when it holds an action, else deletes it; whether it was
  // pushed.
  bool PushCompound(COwningObArray* record);
  void MarkModified();
  // Runs the change on every land shape when land shapes take part in a selection; whether
  // any answered true.
  bool ForEachSelectableLandShape(const std::function<BOOL(CAreaShape&)>& change);
  // Runs a rubber band from the pane point until the release (true, the band in display
  // coordinates, normalized) or Esc (false); the pane gives up the mouse for it.
  bool TrackRubberBand(const CPoint& press, CRect& band);
  // Shows the pop-up's submenu at the pane point, owned by the main window; false when the
  // menu cannot be loaded.
  bool ShowPopupMenu(int index, const CPoint& point);
  CLibObject* ObjectAt(const CPoint& point);
  // The shape of the land-shape menu's record when it still names one, else null.
  CAreaShape* ContextLandShape(int kind);
  // Pushes the action; when the stack cannot keep it the edit goes on, and the status bar
  // says it cannot be undone.
  bool PushUndoReported(CUndoAction* action);
  // Runs the push; when it throws, the failure is reported and false answered.
  bool PushReported(const std::function<void()>& push);
  void ReportUndoFailure();
  bool DropObject(const CPoint& point, const CCatalogItem& item);
  void ReportCatalogError(const CString& path, int reason);
  // Sets the program's cursor resource; false when it cannot be loaded.
  static bool SetResourceCursor(UINT resource);

  CPen m_SelectionPens[2];
  // The press of the drag under way and whether its start pushed a record.
  CPoint m_ptDragStart{0, 0};
  bool m_bDragPushed = false;
};
