// The editing layer of the panes in which the course is edited (the plan view and the
// perspective view).
//
// For now this holds what the main view, its commands and the Layers bar need of it: the
// layer flags and selection gates, the overlay layer, the tool-mode switches and the camera
// accessors, with the slots they reach. Selection, dragging, shape creation, context menus,
// drops and cursors come with the plan view's editing, which fills the slots declared here.
#pragma once

#include "editor/cameras/RenderCamera.h"

class CLibraryItem;

class CEditCamera : public CRenderCamera {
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

  // ---- slots the editing fills ----
  virtual bool SelectInRect(const CRect&) { return false; }
  virtual bool SelectAt(const CPoint&) { return false; }
  virtual bool DeselectAll() { return false; }
  virtual bool IsHandScrolling() { return false; }
  virtual BOOL DropCatalogItem(int, int, CLibraryItem*) { return FALSE; }
  virtual bool ShowContextMenu(const CPoint&) { return false; }
  virtual bool HasSelectedLandShapes() { return false; }
  virtual void DeleteLandShape() {}
  virtual void DuplicateLandShape() {}
  virtual void DropLandShape() {}
  virtual void EditLandShapeProperties() {}
  virtual void DeleteLandShapePoint() {}
  virtual void DuplicateLandShapePoint() {}
  virtual void UseContextTerrainAsShape() {}
  virtual void EditContextTerrainProperties() {}
  virtual void OptimizeContextTerrain() {}
  virtual bool IsChildTerrainAtPoint() { return false; }
  virtual void FocusCameraOnSelection() {}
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
  // Draws the overlay layer on the pane's picture and shows it.
  void DrawOverlayLayer();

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
};
