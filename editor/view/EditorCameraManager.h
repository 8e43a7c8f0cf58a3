// The editor's pane manager: it knows the editor's four kinds of pane, makes the plan view
// when the main view starts, opens and closes the perspective and navigation views at the
// places the settings keep for them, swaps the plan view for the New Course Wizard's view
// and back, and holds the plan view's tool state.
#pragma once

#include "platform/mfc/CString.h"
#include "render/panes/CameraManager.h"

class CCourseViewCamera;
class CEditCamera;
class CLibraryItem;
class CNavigationViewCamera;
class CPerspectiveViewCamera;
class CRenderCamera;
class CViewDocument;

class CEditorCameraManager : public CCameraManager {
 public:
  enum ToolMode : int {
    kToolSelect = 0,
    kToolMove = 1,
    kToolRotate = 2,
    kToolFreehand = 3,
    kToolMeasure = 4,
    kToolSelectZoom = 5,
    kToolZoomIn = 6,
    kToolZoomOut = 7,
    kToolHandScroll = 8,
  };
  enum ShapeKind : int {
    kShapeNone = 0,
    kShapeLand = 1,
    kShapePath = 2,
    kShapeHazard = 3,
    kShapePerimeter = 4,
    kShapeLasso = 5,
  };
  enum EditState : int { kEditNone = 0, kEditPlacement = 1, kEditHoleTool = 3, kEditBusy = 5 };

  // Default placements, in display pixels.
  static const CRect kDefaultPaneRect;
  static constexpr int kWizardPanelWidth = 275;
  // The navigation view shows 150 pixels for every 36000 inches (1000 yards) of course.
  static constexpr float kNavigationPixelsPerInch = 0.000027777778f * 150.0f;

  CEditorCameraManager(CDisplay& display, CViewDocument* document);
  ~CEditorCameraManager();

  // ---- slots ----
  void CreateFirstCamera() override;
  void OnInitialUpdate() override;
  virtual void TogglePerspectiveView();
  virtual void ToggleNavigationView();
  // An open navigation pane closes and opens again, so that it takes the course's size.
  void ReopenNavigationView();

  // ---- panes ----
  CCourseViewCamera* GetCourseViewCamera() const;
  CPerspectiveViewCamera* GetPerspectiveCamera() const;
  CNavigationViewCamera* GetNavigationCamera() const;
  // The overlay layers of the plan view, then of the perspective view.
  void RefreshOverlays();
  void ClearRenderedFlags();
  void SeatPerspectiveCamera();
  BOOL DropAtPoint(const CPoint& point, CLibraryItem* item);
  void StartWizardView(bool redraw);
  void EndWizardView();
  bool IsWizardViewShown() const { return m_pParkedPlanView != nullptr; }
  // Redraws the panes named by the flags (1 plan, 2 perspective, 4 navigation; 0 all), each
  // with the ground rectangle (null: all of it) and the quick-redraw wish; the perspective
  // view is first put back on the ground at its height above it.
  void RedrawCameras(const CRect* ground, UINT flags, bool keepProjection);

  // ---- tool state ----
  int GetToolMode() const { return m_nToolMode; }
  void SetToolMode(int mode) { m_nToolMode = mode; }
  int GetShapeKind() const { return m_nShapeKind; }
  void SetShapeKind(int kind) { m_nShapeKind = kind; }
  int GetEditState() const { return m_nEditState; }
  void SetEditState(int state) { m_nEditState = state; }
  void GetToolModeName(CString& name) const;
  // The edit camera that opened the last context menu, or null.
  CEditCamera* GetContextCamera() const { return m_pContextCamera; }
  // The tool mode is shared by every edit pane: a drag or other gesture under way in any of
  // them ends where its mouse is before the mode changes or a command runs.
  void EndGestures();
  void SetContextCamera(CEditCamera* camera) { m_pContextCamera = camera; }
  // The camera point of the last context menu's click.
  CPoint GetContextClick() const { return m_ptContextClick; }
  void SetContextClick(const CPoint& point) { m_ptContextClick = point; }
  CViewDocument* GetDocument() const { return m_pDocument; }

  // A stored pane rectangle held inside the display: no larger than it, and moved in when it
  // lies partly or wholly outside (a rectangle saved on a larger screen).
  CRect ClampToDisplay(const CRect& rect) const;

 protected:
  CCamera* AllocateCamera(unsigned short type, DWORD styles) override;
  // Takes the pane out of the list without deleting it.
  void Detach(CCamera* camera);

  int m_nToolMode = kToolSelect;
  int m_nShapeKind = kShapeNone;
  int m_nEditState = kEditNone;
  CViewDocument* m_pDocument;
  CCamera* m_pParkedPlanView = nullptr;
  CCamera* m_pParkedWizardView = nullptr;
  CEditCamera* m_pContextCamera = nullptr;
  CPoint m_ptContextClick{0, 0};
};

// Reads and writes of the panes' settings under the editor's per-user key.
namespace paneplace {
// A 16-byte rectangle; false (the rectangle untouched) when missing or short.
bool ReadRect(const char* key, const char* value, CRect& rect);
void WriteRect(const char* key, const char* value, const CRect& rect);
// Three floats; false when missing or short.
bool ReadVector(const char* key, const char* value, float out[3]);
void WriteVector(const char* key, const char* value, const float in[3]);
bool ReadLong(const char* key, const char* value, DWORD& out);
void WriteLong(const char* key, const char* value, DWORD in);
bool ReadBinary(const char* key, const char* value, void* out, DWORD size);
void WriteBinary(const char* key, const char* value, const void* in, DWORD size);
}  // namespace paneplace
