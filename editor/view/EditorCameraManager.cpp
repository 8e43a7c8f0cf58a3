/*
 * Creates, places, swaps and deletes the panes of the main view, and keeps their places in
 * per-user settings through small read and write helpers. The base class's list of panes is the
 * record of what is open: the toggles look a pane up by its type and either delete it or create
 * it. While the wizard runs, its pane sits in the list under the plan view's type and the real
 * plan view is parked outside the list; ending the wizard swaps the two back. A parked pane
 * belongs to this class, a listed one to the list, and the pointers are cleared at each handover
 * so that no pane has two owners.
 */
#include "editor/view/EditorCameraManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "base/registry/CRegistry.h"
#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/NavigationViewCamera.h"
#include "editor/cameras/PerspectiveViewCamera.h"
#include "editor/cameras/WizardViewCamera.h"
#include "editor/frame/MainFrm.h"
#include "editor/view/ViewDocument.h"
#include "language/Language.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kNoGround = 12000.0f;
// Looks along +z and 10 degrees below level, since 0.229226 / 1.3 is the tangent of 10 degrees. It
// is not a unit vector: its length is about 1.32.
const float kDefaultDirection[3] = {0.0f, -0.229226f, 1.3f};

enum : UINT {
  IDS_TOOL_SELECT = 59049,
  IDS_TOOL_MOVE = 59050,
  IDS_TOOL_ROTATE = 59051,
  IDS_TOOL_FREEHAND = 59052,
  IDS_TOOL_MEASURE = 59053,
  IDS_TOOL_SELECT_ZOOM = 59054,
  IDS_TOOL_UNKNOWN = 59055,
  IDS_TOOL_ZOOM = 59156,
  IDS_TOOL_HAND_SCROLL = 59162,
};

// The editor's per-user key with one sub-key open (created when missing).
struct PaneKey {
  explicit PaneKey(const char* key) : registry(HKEY_CURRENT_USER, "Layvane") {
    // OpenKey is asked to create the sub-key, so even a read can leave an empty one behind.
    open = registry.Valid() && registry.OpenKey(key, TRUE);
  }
  CRegistry registry;
  bool open;
};

}  // namespace

namespace paneplace {

// Reads into a buffer first, so out keeps its contents on failure. The toggles depend on this:
// they put their defaults in the variable and then read over it.
bool ReadBinary(const char* key, const char* value, void* out, DWORD size) {
  PaneKey k(key);
  if (!k.open) return false;
  std::vector<BYTE> buffer(size);
  DWORD read = size;
  // A value that comes back with any other size counts as missing, so a partial rectangle or
  // vector is not used.
  if (!k.registry.GetBinary(value, buffer.data(), read) || read != size) return false;
  std::memcpy(out, buffer.data(), size);
  return true;
}

void WriteBinary(const char* key, const char* value, const void* in, DWORD size) {
  PaneKey k(key);
  // A key that can't be opened drops the write without telling the caller.
  if (k.open) k.registry.SetBinary(value, in, size);
}

bool ReadRect(const char* key, const char* value, CRect& rect) {
  // Fixed 32-bit fields in the order left, top, right, bottom keep the stored value at 16 bytes,
  // whatever the width of CRect's own members.
  int32_t r[4];
  if (!ReadBinary(key, value, r, sizeof r)) return false;
  rect = CRect(r[0], r[1], r[2], r[3]);
  return true;
}

void WriteRect(const char* key, const char* value, const CRect& rect) {
  const int32_t r[4] = {int32_t(rect.left), int32_t(rect.top), int32_t(rect.right), int32_t(rect.bottom)};
  WriteBinary(key, value, r, sizeof r);
}

bool ReadVector(const char* key, const char* value, float out[3]) {
  return ReadBinary(key, value, out, 3 * sizeof(float));
}

void WriteVector(const char* key, const char* value, const float in[3]) {
  WriteBinary(key, value, in, 3 * sizeof(float));
}

bool ReadLong(const char* key, const char* value, DWORD& out) {
  PaneKey k(key);
  // When the key can't be opened, out is not touched and the caller's preset stands.
  return k.open && k.registry.GetLong(value, out);
}

void WriteLong(const char* key, const char* value, DWORD in) {
  PaneKey k(key);
  if (k.open) k.registry.SetLong(value, in);
}

}  // namespace paneplace

const CRect CEditorCameraManager::kDefaultPaneRect(10, 10, 210, 210);

CEditorCameraManager::CEditorCameraManager(CDisplay& display, CViewDocument* document)
    : CCameraManager(display), m_pDocument(document) {}

// A parked pane is in no list, so nothing else would delete it. Deleting a null pointer does
// nothing, so no tests are needed.
CEditorCameraManager::~CEditorCameraManager() {
  delete m_pParkedPlanView;
  delete m_pParkedWizardView;
  m_pParkedPlanView = m_pParkedWizardView = nullptr;
}

// Gives null for a type it doesn't know and when memory for the camera runs out.
CCamera* CEditorCameraManager::AllocateCamera(unsigned short type, DWORD styles) {
  CDisplay& display = *GetDisplay();
  switch (type) {
    case CAMERA_PLAN:
      return new (std::nothrow) CCourseViewCamera(display, type, styles, this, m_pDocument, kPi / 2);
    case CAMERA_WIZARD_PLAN:
      return new (std::nothrow) CWizardViewCamera(display, type, styles, this, m_pDocument, kPi / 2);
    case CAMERA_PERSPECTIVE:
      return new (std::nothrow) CPerspectiveViewCamera(display, type, styles, this, m_pDocument, 0.0f);
    case CAMERA_NAVIGATION:
      return new (std::nothrow) CNavigationViewCamera(display, type, styles, this, m_pDocument);
    default:
      return nullptr;
  }
}

// Fits the size first, then the place. On an 800 by 600 display a stored 200 by 200 pane at (900,
// 700) lands at (600, 400), provided the minimum size is no larger than the pane.
CRect CEditorCameraManager::ClampToDisplay(const CRect& stored) const {
  const int width = GetDisplay()->Width(), height = GetDisplay()->Height();
  CRect rect = stored;
  rect.NormalizeRect();
  // With no display size yet, clamping would shrink the pane to nothing, so the stored rectangle
  // goes back with just its edges put in order.
  if (width <= 0 || height <= 0) return rect;
  // A pane keeps at least the size a drag leaves it, and at most the display's.
  const int w = std::clamp(int(rect.Width()), std::min(CAMERA_MIN_WIDTH, width), width);
  // The inner min keeps the lower bound from exceeding the upper on a display smaller than the
  // minimum pane; std::clamp is undefined with crossed bounds.
  const int h = std::clamp(int(rect.Height()), std::min(CAMERA_MIN_HEIGHT, height), height);
  // The upper bound can't be negative, because w was held to the display's width above.
  const int left = std::clamp(int(rect.left), 0, width - w);
  const int top = std::clamp(int(rect.top), 0, height - h);
  return CRect(left, top, left + w, top + h);
}

void CEditorCameraManager::CreateFirstCamera() {
  CRect rect = kDefaultPaneRect;
  paneplace::ReadRect("CourseView", "Position", rect);
  // Without a stored setting the plan view starts filling the window. The clamped rectangle is
  // passed in either case.
  DWORD fullScreen = 1;
  paneplace::ReadLong("CourseView", "FullScreen", fullScreen);
  Create(CAMERA_PLAN, ClampToDisplay(rect), fullScreen ? CAMERA_FULLWINDOW : 0);
}

void CEditorCameraManager::OnInitialUpdate() {
  for (short i = 0; i < Count(); ++i) Get(i)->OnInitialUpdate();
}

void CEditorCameraManager::EndGestures() {
  for (short k = 0; k < Count(); ++k)
    if (auto* pane = dynamic_cast<CEditCamera*>(Get(k))) pane->EndGesture();
}

// Null when no pane has the plan type and also when the one that has it is of another class, as a
// wizard's pane may be.
CCourseViewCamera* CEditorCameraManager::GetCourseViewCamera() const {
  return dynamic_cast<CCourseViewCamera*>(Get(CAMERA_PLAN));
}

CPerspectiveViewCamera* CEditorCameraManager::GetPerspectiveCamera() const {
  return dynamic_cast<CPerspectiveViewCamera*>(Get(CAMERA_PERSPECTIVE));
}

CNavigationViewCamera* CEditorCameraManager::GetNavigationCamera() const {
  return dynamic_cast<CNavigationViewCamera*>(Get(CAMERA_NAVIGATION));
}

// Closes the pane if it is listed, otherwise opens it at its stored place. Both ways record the
// Open setting, which the view reads at its next start to bring the pane back.
void CEditorCameraManager::TogglePerspectiveView() {
  CCourseViewCamera* plan = GetCourseViewCamera();
  if (Get(CAMERA_PERSPECTIVE)) {
    if (plan) plan->m_bShowCameraIcon = 0;
    // Cleared before the delete, or GetContextCamera would hand out a pointer to a deleted pane.
    if (m_pContextCamera == Get(CAMERA_PERSPECTIVE)) m_pContextCamera = nullptr;
    Delete(CAMERA_PERSPECTIVE);
    GetDisplay()->Invalidate(nullptr);
    paneplace::WriteLong("PerspectiveView", "Open", 0);
    return;
  }
  CRect rect = kDefaultPaneRect;
  paneplace::ReadRect("PerspectiveView", "Position", rect);
  float direction[3] = {kDefaultDirection[0], kDefaultDirection[1], kDefaultDirection[2]};
  paneplace::ReadVector("PerspectiveView", "CameraDirection", direction);
  float position[3] = {0, 0, 0};
  bool havePosition = paneplace::ReadVector("PerspectiveView", "CameraPosition", position);
  // With no stored position the camera starts above the middle of what the plan view shows. With
  // no plan view either, havePosition stays false and the camera keeps its own position.
  if (!havePosition && plan) {
    CFloatRect area = plan->GetVisibleArea();
    float x = 0, z = 0;
    area.GetCenter(&x, &z);
    position[0] = x;
    position[1] = kNoGround;
    position[2] = z;
    havePosition = true;
  }
  auto* camera = dynamic_cast<CPerspectiveViewCamera*>(Create(CAMERA_PERSPECTIVE, ClampToDisplay(rect), 0));
  if (camera) {
    if (plan) {
      plan->m_bShowCameraIcon = 1;
      plan->Invalidate(nullptr);
    }
    // Direction and position come before the seating, which works from the place the camera
    // stands, and the image is drawn last so that it shows the seated camera.
    camera->SetCameraDirection(direction[0], direction[1], direction[2]);
    if (havePosition) camera->SetCameraPosition(position[0], position[1], position[2]);
    SeatPerspectiveCamera();
    camera->UpdateImage(CRect(0, 0, 0, 0), false);
  }
  paneplace::WriteLong("PerspectiveView", "Open", 1);
}

void CEditorCameraManager::ToggleNavigationView() {
  if (Get(CAMERA_NAVIGATION)) {
    Delete(CAMERA_NAVIGATION);
    GetDisplay()->Invalidate(nullptr);
    paneplace::WriteLong("NavigationView", "Open", 0);
    return;
  }
  const int courseWidth = m_pDocument ? m_pDocument->GetCourseWidth() : 0;
  const int courseLength = m_pDocument ? m_pDocument->GetCourseLength() : 0;
  const int width = int(float(courseWidth) * kNavigationPixelsPerInch);
  const int height = int(float(courseLength) * kNavigationPixelsPerInch);
  int32_t corner[2] = {10, 10};
  paneplace::ReadBinary("NavigationView", "Position", corner, sizeof corner);
  // Only the place is stored; the size is the course's, kept whatever the display.
  const int displayWidth = GetDisplay()->Width(), displayHeight = GetDisplay()->Height();
  // On an 800-pixel display a 225-pixel pane stored at 700 moves to 575. When the pane is wider
  // than the display the min goes negative and the outer max puts it at 0, so its left part stays
  // visible.
  const int x = std::max(0, std::min(int(corner[0]), displayWidth - width));
  const int y = std::max(0, std::min(int(corner[1]), displayHeight - height));
  if (auto* camera = dynamic_cast<CRenderCamera*>(
          Create(CAMERA_NAVIGATION, CRect(x, y, x + width, y + height), CAMERA_FIXED)))
    camera->UpdateImage(CRect(0, 0, 0, 0), false);
  paneplace::WriteLong("NavigationView", "Open", 1);
}

// Closing and opening runs the size calculation again for the current course. A pane that is
// closed stays closed.
void CEditorCameraManager::ReopenNavigationView() {
  if (!GetNavigationCamera()) return;
  ToggleNavigationView();
  ToggleNavigationView();
}

void CEditorCameraManager::Detach(CCamera* camera) {
  // A camera that is not on the list is left alone. After a successful detach the caller must hold
  // the pointer, since the list no longer does.
  const int index = IndexOf(camera);
  if (index < 0) return;
  m_Cameras.RemoveAt(index);
  Forget(camera);
}

// Puts the wizard's pane in the plan view's place, making it the first time and reusing the parked
// one later. The perspective and navigation views are closed and are not reopened when the wizard
// ends.
void CEditorCameraManager::StartWizardView(bool redraw) {
  CCamera* plan = Get(CAMERA_PLAN);
  // Stored before the plan view leaves the list, so that there is still an owner for it. It also
  // makes IsWizardViewShown true.
  m_pParkedPlanView = plan;
  CWizardViewCamera* wizard = nullptr;
  if (!m_pParkedWizardView) {
    Detach(plan);
    // Leaves the right-hand strip for the wizard's window: a 1024-pixel display gives a pane 749
    // pixels wide.
    const CRect rect(0, 0, GetDisplay()->Width() - kWizardPanelWidth, GetDisplay()->Height());
    wizard = dynamic_cast<CWizardViewCamera*>(Create(CAMERA_WIZARD_PLAN, rect, CAMERA_NOFOCUS));
  } else {
    wizard = dynamic_cast<CWizardViewCamera*>(m_pParkedWizardView);
    const int index = IndexOf(plan);
    if (index >= 0) {
      // Replacing in place keeps the pane's position in the list.
      m_Cameras.SetAt(index, m_pParkedWizardView);
      Forget(plan);
    } else {
      m_Cameras.Add(m_pParkedWizardView);
    }
  }
  if (!wizard) {
    // Without a wizard's view the plan view stays where it was.
    if (plan && IndexOf(plan) < 0) m_Cameras.InsertAt(0, plan);
    // The plan view is back in the list, so it must no longer count as parked: the destructor
    // would delete it a second time.
    m_pParkedPlanView = nullptr;
    return;
  }
  // Lookups by CAMERA_PLAN now find the wizard's pane, including the one EndWizardView makes.
  wizard->SetType(CAMERA_PLAN);
  if (redraw) {
    GetDisplay()->Invalidate(nullptr);
    wizard->UpdateImage(CRect(0, 0, 0, 0), false);
  }
  if (m_pContextCamera == Get(CAMERA_PERSPECTIVE)) m_pContextCamera = nullptr;
  Delete(CAMERA_PERSPECTIVE);
  Delete(CAMERA_NAVIGATION);
  wizard->ResetToFirstStep();
  // The list owns the pane from here on; a pointer left in place would make the destructor delete
  // it too.
  m_pParkedWizardView = nullptr;
  if (CMainFrame* frame = GetMainFrame()) frame->SetWizardMode(true);
}

void CEditorCameraManager::EndWizardView() {
  // Without a parked plan view no wizard is running, so a second call does nothing.
  if (!m_pParkedPlanView) return;
  CCamera* wizard = Get(CAMERA_PLAN);
  const int index = IndexOf(wizard);
  if (index >= 0) {
    m_Cameras.SetAt(index, m_pParkedPlanView);
    Forget(wizard);
  } else {
    m_Cameras.InsertAt(0, m_pParkedPlanView);
  }
  if (m_pContextCamera == wizard) m_pContextCamera = nullptr;
  // Kept for the next StartWizardView. It keeps the CAMERA_PLAN type, but being off the list it
  // can't be found by it.
  m_pParkedWizardView = wizard;
  GetDisplay()->Invalidate(nullptr);
  if (auto* plan = dynamic_cast<CRenderCamera*>(m_pParkedPlanView)) plan->UpdateImage(CRect(0, 0, 0, 0), false);
  m_pParkedPlanView = nullptr;
  if (CMainFrame* frame = GetMainFrame()) frame->SetWizardMode(false);
}

void CEditorCameraManager::RefreshOverlays() {
  // Cast to the shared edit class, so this doesn't depend on the plan slot holding the course
  // view.
  if (auto* plan = dynamic_cast<CEditCamera*>(Get(CAMERA_PLAN))) plan->DrawOverlayLayer();
  if (CPerspectiveViewCamera* perspective = GetPerspectiveCamera()) perspective->DrawOverlayLayer();
}

void CEditorCameraManager::ClearRenderedFlags() {
  for (unsigned short type : {CAMERA_PLAN, CAMERA_PERSPECTIVE, CAMERA_NAVIGATION})
    if (auto* camera = dynamic_cast<CRenderCamera*>(Get(type))) camera->ClearImageRendered();
}

void CEditorCameraManager::SeatPerspectiveCamera() {
  if (CPerspectiveViewCamera* perspective = GetPerspectiveCamera()) perspective->SeatOnTerrain();
}

BOOL CEditorCameraManager::DropAtPoint(const CPoint& point, CLibraryItem* item) {
  const unsigned short type = CameraTypeAtPoint(point);
  CEditCamera* camera = nullptr;
  if (type == CAMERA_PLAN) camera = GetCourseViewCamera();
  else if (type == CAMERA_PERSPECTIVE) camera = GetPerspectiveCamera();
  // FALSE when the point is over no pane, over the navigation view, or over a plan slot that holds
  // something other than the course view.
  return camera ? camera->DropCatalogItem(point.x, point.y, item) : FALSE;
}

void CEditorCameraManager::RedrawCameras(const CRect* ground, UINT flags, bool keepProjection) {
  // Zero means every pane, so it is expanded before the single flags are tested.
  if (flags == 0) flags = CCourseDocumentServices::kPlanView | CCourseDocumentServices::kPerspectiveView |
                          CCourseDocumentServices::kNavigationView;
  CWaitCursor wait;
  // A null ground becomes the empty rectangle, which asks each pane for its whole area.
  const CRect rect = ground ? *ground : CRect(0, 0, 0, 0);
  if (flags & CCourseDocumentServices::kPlanView)
    if (auto* camera = dynamic_cast<CRenderCamera*>(Get(CAMERA_PLAN))) camera->UpdateImage(rect, keepProjection);
  if (flags & CCourseDocumentServices::kPerspectiveView)
    if (CPerspectiveViewCamera* camera = GetPerspectiveCamera()) {
      // The ground under the camera may have changed height, so it is seated before its image is
      // made.
      camera->SeatOnTerrain();
      camera->UpdateImage(rect, keepProjection);
    }
  if (flags & CCourseDocumentServices::kNavigationView)
    if (CNavigationViewCamera* camera = GetNavigationCamera()) camera->UpdateImage(rect, keepProjection);
}

void CEditorCameraManager::GetToolModeName(CString& name) const {
  // A mode outside the enum keeps this text. Zoom in and zoom out share one.
  UINT id = IDS_TOOL_UNKNOWN;
  switch (m_nToolMode) {
    case kToolSelect: id = IDS_TOOL_SELECT; break;
    case kToolMove: id = IDS_TOOL_MOVE; break;
    case kToolRotate: id = IDS_TOOL_ROTATE; break;
    case kToolFreehand: id = IDS_TOOL_FREEHAND; break;
    case kToolMeasure: id = IDS_TOOL_MEASURE; break;
    case kToolSelectZoom: id = IDS_TOOL_SELECT_ZOOM; break;
    case kToolZoomIn:
    case kToolZoomOut: id = IDS_TOOL_ZOOM; break;
    case kToolHandScroll: id = IDS_TOOL_HAND_SCROLL; break;
    default: break;
  }
  GetString(id, name);
}
