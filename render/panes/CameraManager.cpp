/*
 * Keeps an ordered list of heap-allocated panes and turns window input into focus changes, drags
 * or messages to a pane. The list order drives both drawing and hit testing: drawing subtracts
 * later panes from earlier ones, and hit tests walk from the last pane back. A left press on a
 * caption, edge or splitter starts a drag, mouse moves then adjust the drag rectangle and its XOR
 * frame, and the release applies the result to the pane. Pane code can change the list while it
 * runs, so several handlers look a pointer up again before using it, and removal clears the
 * capture and drag pointers.
 */
#include "render/panes/CameraManager.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/mfc/CWnd.h"
#include "base/utils/CRectInverse.h"
#include "platform/win32/Cursors.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Windows.h"

CCameraManager::CCameraManager(CDisplay& display) : m_pDisplay(&display), m_hCursor(LoadCursor(nullptr, IDC_ARROW)) {}

CCameraManager::~CCameraManager() { RemoveAll(); }

// The argument's type picks the overload: short is a list position, unsigned short a type id. A
// plain int such as Count() - 1 would be ambiguous, hence the casts at the calls. On an empty list
// that position is -1 and the result is null.
CCamera* CCameraManager::Get(short index) const {
  if (index < 0 || index >= m_Cameras.GetSize()) return nullptr;
  return static_cast<CCamera*>(m_Cameras[index]);
}

CCamera* CCameraManager::Get(unsigned short type) const {
  int index = GetIdx(type);
  return index < 0 ? nullptr : static_cast<CCamera*>(m_Cameras[index]);
}

int CCameraManager::GetIdx(unsigned short type) const {
  for (int i = 0; i < m_Cameras.GetSize(); ++i)
    if (static_cast<CCamera*>(m_Cameras[i])->Type() == type) return i;
  return -1;
}

int CCameraManager::IndexOf(const CCamera* camera) const {
  for (int i = 0; i < m_Cameras.GetSize(); ++i)
    if (m_Cameras[i] == camera) return i;
  return -1;
}

// CRect's hit test excludes the right and bottom edges, so two panes that share an edge never both
// claim a point on it.
CCamera* CCameraManager::CameraAtPoint(const CPoint& point) const {
  for (int i = static_cast<int>(m_Cameras.GetSize()) - 1; i >= 0; --i) {
    auto* camera = static_cast<CCamera*>(m_Cameras[i]);
    if (camera->Rect().PtInRect(point)) return camera;
  }
  return nullptr;
}

unsigned short CCameraManager::CameraTypeAtPoint(const CPoint& point) const {
  CCamera* camera = CameraAtPoint(point);
  return camera ? camera->Type() : 0;
}

CCamera* CCameraManager::Target(const CPoint& point) const { return m_pCapture ? m_pCapture : CameraAtPoint(point); }

// An override must return a pane made with new, because the manager deletes it, or null on
// failure, which Create passes on.
CCamera* CCameraManager::AllocateCamera(unsigned short type, DWORD styles) {
  return new (std::nothrow) CCamera(*m_pDisplay, type, styles, nullptr);
}

// A type has at most one pane through this path: if one exists, rect and styles are ignored and it
// is brought to the front with the focus, or returned untouched if it is CAMERA_NOFOCUS.
CCamera* CCameraManager::Create(unsigned short type, const CRect& rect, DWORD styles) {
  if (CCamera* existing = Get(type)) {
    if (existing->Styles() & CAMERA_NOFOCUS) return existing;
    if (CCamera* front = Get(static_cast<short>(Count() - 1))) front->Focus(false);
    MoveCameraPtrToEnd(existing);
    existing->Focus(true);
    return existing;
  }
  // The test compares the whole value. 31 is 1 + 2 + 4 + 8 + 16, so a full-window pane also
  // carries CAMERA_ATBACK and is inserted below at index 0 without the focus.
  CRect place = styles == CAMERA_FULLWINDOW ? CRect(0, 0, m_pDisplay->Width(), m_pDisplay->Height()) : rect;
  CCamera* camera = AllocateCamera(type, styles);
  if (!camera) return nullptr;
  // The pane is placed and OnCreate has run before it joins the list, so a lookup by type from
  // inside OnCreate does not find it yet.
  camera->MoveWindow(place, false);
  camera->OnCreate();
  if (styles & CAMERA_ATBACK) {
    m_Cameras.InsertAt(0, camera);
  } else {
    if (CCamera* front = Get(static_cast<short>(Count() - 1))) front->Focus(false);
    m_Cameras.Add(camera);
    camera->Focus(true);
  }
  return camera;
}

void CCameraManager::Forget(CCamera* camera) {
  // A pane that leaves the list must not stay reachable through the capture or a drag.
  if (m_pCapture == camera) ReleaseCapture();
  if (m_pDragged == camera) {
    ::ReleaseCapture();
    m_pDragged = nullptr;
    m_eDrag = EVENT_NONE;
    m_rcDrag.SetRectEmpty();
  }
}

bool CCameraManager::Delete(unsigned short type) {
  int index = GetIdx(type);
  if (index < 0) return false;
  auto* camera = static_cast<CCamera*>(m_Cameras[index]);
  camera->OnDestroy();
  // OnDestroy ran while the pane was still listed and may have changed the list, so the old index
  // cannot be relied on.
  index = IndexOf(camera);
  if (index >= 0) m_Cameras.RemoveAt(index);
  Forget(camera);
  delete camera;
  return true;
}

// Works from the front to the back and, unlike Delete, does not call OnDestroy. Each pane leaves
// the list before it is deleted, so the list holds no dangling pointer while a destructor runs.
void CCameraManager::RemoveAll() {
  while (m_Cameras.GetSize() > 0) {
    auto* camera = static_cast<CCamera*>(m_Cameras[m_Cameras.GetSize() - 1]);
    m_Cameras.RemoveAt(m_Cameras.GetSize() - 1);
    Forget(camera);
    delete camera;
  }
}

void CCameraManager::RenderCameras(CRect& dirty, CPoint*) {
  for (int i = 0; i < m_Cameras.GetSize(); ++i) {
    auto* camera = static_cast<CCamera*>(m_Cameras[i]);
    CRect part;
    if (!part.IntersectRect(&camera->Rect(), &dirty)) continue;
    CRect screen = CameraClientToScreen(*m_pDisplay, part);
    // Every pane in front of this one counts as a cover. What CRectInverse leaves of the dirty
    // part is what this pane may draw without painting over its neighbours.
    CRectPtrArray covers;
    for (int j = i + 1; j < m_Cameras.GetSize(); ++j)
      covers.Add(new CRect(CameraClientToScreen(*m_pDisplay, static_cast<CCamera*>(m_Cameras[j])->Rect())));
    {
      CRectInverse visible(screen, covers);
      CCameraRectArray parts;
      // The array only borrows the rectangles from visible, so Render must not keep them. The
      // inner block ends visible and parts before the cover rectangles are deleted.
      for (POSITION pos = visible.GetHeadPosition(); pos;) parts.Add(static_cast<CRect*>(visible.GetNext(pos)));
      camera->Render(parts, nullptr);
    }
    for (int j = 0; j < covers.GetSize(); ++j) delete covers[j];
  }
}

// Collects, in client coordinates, where panes in front overlap this one. The rectangles are
// allocated here and the array does not free them, so the caller must. They may overlap one
// another.
void CCameraManager::GetCamerasIntersections(const CCamera& camera, CCameraRectArray& out) {
  int index = IndexOf(&camera);
  if (index < 0) return;
  for (int j = index + 1; j < m_Cameras.GetSize(); ++j) {
    CRect part;
    if (part.IntersectRect(&camera.Rect(), &static_cast<CCamera*>(m_Cameras[j])->Rect())) out.Add(new CRect(part));
  }
}

void CCameraManager::InvalidateCameras() {
  for (int i = 0; i < m_Cameras.GetSize(); ++i) static_cast<CCamera*>(m_Cameras[i])->Invalidate(nullptr);
}

// Panes with CAMERA_NOFOCUS are skipped, not treated as a hit, so a click on one can raise a
// focusable pane lying under it. Once a target is found the list is not empty, so front is not
// null.
void CCameraManager::ChangeFocus(const CPoint& point) {
  CCamera* target = nullptr;
  for (int i = static_cast<int>(m_Cameras.GetSize()) - 1; i >= 0 && !target; --i) {
    auto* camera = static_cast<CCamera*>(m_Cameras[i]);
    if (!(camera->Styles() & CAMERA_NOFOCUS) && camera->Rect().PtInRect(point)) target = camera;
  }
  CCamera* front = Get(static_cast<short>(Count() - 1));
  if (!target || target == front) return;
  front->Focus(false);
  target->Focus(true);
  MoveCameraPtrToEnd(target);
}

// A pane that is not in the list is added, and from then on the manager deletes it;
// MoveCameraPtrToEnd ignores such a pane instead.
void CCameraManager::MoveCameraPtrToStart(CCamera* camera) {
  if (!camera) return;
  int index = IndexOf(camera);
  if (index >= 0) m_Cameras.RemoveAt(index);
  m_Cameras.InsertAt(0, camera);
}

void CCameraManager::MoveCameraPtrToEnd(CCamera* camera) {
  int index = IndexOf(camera);
  if (index < 0) return;
  m_Cameras.RemoveAt(index);
  m_Cameras.Add(camera);
}

CCamera* CCameraManager::SetCapture(CCamera* camera) {
  CCamera* previous = m_pCapture;
  // A pane outside the list, or null, leaves the current capture unchanged, so passing null does
  // not release it.
  if (IndexOf(camera) < 0) return previous;
  m_pCapture = camera;
  ::SetCapture(m_pDisplay->GetWindow());
  return previous;
}

CCamera* CCameraManager::ReleaseCapture() {
  CCamera* previous = m_pCapture;
  m_pCapture = nullptr;
  ::ReleaseCapture();
  return previous;
}

tagMOUSEEVENT CCameraManager::Event(const CPoint& point, const CCamera& camera) {
  const CRect& rect = camera.Rect();
  // The band covers rows top + 2 to top + 14, since the bottom is excluded. It is tested before
  // the edges, so within these rows the side edges also read as caption, and with
  // CAMERA_CAPTION_NOMOVE they read as nothing.
  CRect caption(rect.left, rect.top + 2, rect.right, rect.top + 15);
  if (caption.PtInRect(point)) return (camera.Styles() & CAMERA_CAPTION_NOMOVE) ? EVENT_NONE : EVENT_CAPTION;
  if (camera.Styles() & CAMERA_FIXED) return EVENT_NONE;

  int horizontal = 0;
  if (std::abs(point.x - rect.left) <= CAMERA_GRAB_DISTANCE)
    horizontal = EVENT_LEFT;
  else if (std::abs(point.x - rect.right) <= CAMERA_GRAB_DISTANCE)
    horizontal = EVENT_RIGHT;
  int vertical = 0;
  if (std::abs(point.y - rect.top) <= CAMERA_GRAB_DISTANCE)
    vertical = EVENT_TOP;
  else if (std::abs(point.y - rect.bottom) <= CAMERA_GRAB_DISTANCE)
    vertical = EVENT_BOTTOM;

  if (camera.IsSplit()) {
    CRect inner = rect;
    inner.DeflateRect(CAMERA_GRAB_DISTANCE, CAMERA_GRAB_DISTANCE);
    // The line is grabbed up to 2 pixels to either side. The deflated rectangle keeps the splitter
    // from taking points that belong to the outer edges.
    if (inner.PtInRect(point) && std::abs(point.x - (rect.left + camera.SplitterPos())) < CAMERA_GRAB_DISTANCE)
      return EVENT_SPLITTER;
  }

  if (horizontal == EVENT_LEFT && vertical == EVENT_TOP) return EVENT_TOPLEFT;
  if (horizontal == EVENT_LEFT && vertical == EVENT_BOTTOM) return EVENT_BOTTOMLEFT;
  if (horizontal == EVENT_RIGHT && vertical == EVENT_TOP) return EVENT_TOPRIGHT;
  if (horizontal == EVENT_RIGHT && vertical == EVENT_BOTTOM) return EVENT_BOTTOMRIGHT;
  if (horizontal) return static_cast<tagMOUSEEVENT>(horizontal);
  if (vertical) return static_cast<tagMOUSEEVENT>(vertical);
  return EVENT_NONE;
}

LPCSTR CCameraManager::CursorFor(tagMOUSEEVENT code) {
  switch (code) {
    case EVENT_LEFT:
    case EVENT_RIGHT:
    case EVENT_SPLITTER:
      return IDC_SIZEWE;
    case EVENT_TOP:
    case EVENT_BOTTOM:
      return IDC_SIZENS;
    case EVENT_TOPLEFT:
    case EVENT_BOTTOMRIGHT:
      return IDC_SIZENWSE;
    case EVENT_TOPRIGHT:
    case EVENT_BOTTOMLEFT:
      return IDC_SIZENESW;
    default:
      return IDC_ARROW;
  }
}

bool CCameraManager::OnLButtonDown(UINT flags, const CPoint& point) {
  CCamera* camera = CameraAtPoint(point);
  if (!camera) return false;
  // The capture holder gets the first look at the press, but the border test below uses the pane
  // under the point. A border grab therefore wins over the holder's normal message.
  CCamera* first = m_pCapture ? m_pCapture : camera;
  if (first->PreProcessMouseMessage(MOUSE_LBUTTONDOWN, flags, point)) {
    ChangeFocus(point);
    return false;
  }
  // The filter may have removed the pane. IndexOf compares addresses only, so it can be asked
  // about a pointer that is no longer valid.
  if (IndexOf(camera) < 0) return false;
  tagMOUSEEVENT code = Event(point, *camera);
  if (code != EVENT_NONE) {
    ::SetCapture(m_pDisplay->GetWindow());
    ::SetCursor(m_hCursor);
    m_pDragged = camera;
    m_eDrag = code;
    m_ptLast = point;
    m_rcDrag = camera->Rect();
    m_bFeedbackShown = false;
    // The splitter drag uses the rectangle as a vertical line in client x, so a release without
    // any move still has a position to apply.
    if (code == EVENT_SPLITTER) m_rcDrag.left = m_rcDrag.right = point.x;
    return true;
  }
  // The capture is read again because the filter may have changed it.
  CCamera* target = m_pCapture ? m_pCapture : camera;
  target->MouseMessage(MOUSE_LBUTTONDOWN, flags, point, 0);
  return false;
}

void CCameraManager::OnMouseMove(UINT flags, const CPoint& point) {
  if (m_eDrag != EVENT_NONE) {
    CameraMoveOrSize(point);
    return;
  }
  CCamera* target = Target(point);
  if (!target) return;
  if (!target->PreProcessMouseMessage(MOUSE_MOVE, flags, point) && IndexOf(target) >= 0)
    target->MouseMessage(MOUSE_MOVE, flags, point, 0);
}

// DrawFocusRect draws in XOR, so a second call with the same rectangle and the same twice value
// erases the frame. The primary surface spans the screen, hence the conversion from client
// coordinates.
void CCameraManager::DrawFocusFrame(const CRect& client, bool twice) {
  CDirectDrawLock lock(m_pDisplay);
  CPrimaryDirectDrawSurface* primary = m_pDisplay->PrimarySurface();
  if (!primary || primary->IsEmpty()) return;
  HDC dc = primary->GetDC();
  if (!dc) return;
  CRect frame = CameraClientToScreen(*m_pDisplay, client);
  DrawFocusRect(dc, &frame);
  if (twice) {
    frame.DeflateRect(1, 1);
    DrawFocusRect(dc, &frame);
  }
  primary->ReleaseDC(dc);
}

void CCameraManager::CameraMoveOrSize(const CPoint& point) {
  if (m_eDrag == EVENT_NONE || !m_pDragged) return;
  const LONG W = m_pDisplay->Width();
  const LONG H = m_pDisplay->Height();
  const CRect& pane = m_pDragged->Rect();
  // A copy, because r changes m_rcDrag in place and the frame last drawn must be erased at its
  // exact old position.
  const CRect old = m_rcDrag;
  CRect& r = m_rcDrag;

  if (m_eDrag == EVENT_SPLITTER) {
    // Both halves keep the minimum width: in a pane from 100 to 500 the line stays between 180 and
    // 420. In a pane under 160 wide the left limit wins.
    LONG x = std::max<LONG>(pane.left + CAMERA_MIN_WIDTH, std::min<LONG>(point.x, pane.right - CAMERA_MIN_WIDTH));
    r.left = r.right = x;
    // A line is a focus rectangle two pixels wide ending at the line.
    if (m_bFeedbackShown) DrawFocusFrame(CRect(old.left - 1, pane.top + 13, old.left + 1, pane.bottom), false);
    DrawFocusFrame(CRect(x - 1, pane.top + 13, x + 1, pane.bottom), false);
    m_bFeedbackShown = true;
    return;
  }

  if (m_eDrag == EVENT_CAPTION) {
    // Movement is relative to the previous point, which is updated even when the rectangle is held
    // at a border, so moving back shifts it at once. The chain below corrects one side per call;
    // past the left and top together, the left is fixed here and the top by the later checks.
    r.OffsetRect(point.x - m_ptLast.x, point.y - m_ptLast.y);
    m_ptLast = point;
    if (r.left < 0)
      r.OffsetRect(-r.left, 0);
    else if (r.right > W - 1)
      r.OffsetRect(W - 1 - r.right, 0);
    else if (r.top < 0)
      r.OffsetRect(0, -r.top);
    else if (r.bottom > H - 1)
      r.OffsetRect(0, H - 1 - r.bottom);
  } else {
    const bool left = m_eDrag == EVENT_LEFT || m_eDrag == EVENT_TOPLEFT || m_eDrag == EVENT_BOTTOMLEFT;
    const bool right = m_eDrag == EVENT_RIGHT || m_eDrag == EVENT_TOPRIGHT || m_eDrag == EVENT_BOTTOMRIGHT;
    const bool top = m_eDrag == EVENT_TOP || m_eDrag == EVENT_TOPLEFT || m_eDrag == EVENT_TOPRIGHT;
    const bool bottom = m_eDrag == EVENT_BOTTOM || m_eDrag == EVENT_BOTTOMLEFT || m_eDrag == EVENT_BOTTOMRIGHT;
    // The dragged edge stops 80 or 60 pixels short of the opposite one, which stays put: with
    // right at 300, a pointer at 250 gives left 220.
    if (left) r.left = std::max<LONG>(0, std::min<LONG>(point.x, r.right - CAMERA_MIN_WIDTH));
    if (right) r.right = std::min<LONG>(W - 1, std::max<LONG>(point.x, r.left + CAMERA_MIN_WIDTH));
    if (top) r.top = std::max<LONG>(0, std::min<LONG>(point.y, r.bottom - CAMERA_MIN_HEIGHT));
    if (bottom) r.bottom = std::min<LONG>(H - 1, std::max<LONG>(point.y, r.top + CAMERA_MIN_HEIGHT));
    if (m_pDragged->IsSplit()) {
      const LONG splitter = m_pDragged->SplitterPos();
      // The splitter is an offset from the left edge, so the width must stay at least splitter +
      // 80. For a pane from 100 to 500 with offset 150, left may reach 270, leaving a width of
      // 230.
      if (left) r.left = std::min<LONG>(r.left, pane.right - splitter - CAMERA_MIN_WIDTH);
      if (right) {
        const LONG at = pane.left + splitter;
        r.left = std::min<LONG>(r.left, at - CAMERA_MIN_WIDTH);
        r.right = std::max<LONG>(r.right, at + CAMERA_MIN_WIDTH);
      }
    }
  }

  if (r.left < 0) r.OffsetRect(-r.left, 0);
  if (r.top < 0) r.OffsetRect(0, -r.top);
  if (r.right > W) r.OffsetRect(W - 1 - r.right, 0);
  if (r.bottom > H) r.OffsetRect(0, H - 1 - r.bottom);
  if (m_bFeedbackShown) DrawFocusFrame(old, true);
  DrawFocusFrame(r, true);
  m_bFeedbackShown = true;
}

void CCameraManager::OnLButtonUp(UINT flags, const CPoint& point) {
  if (m_eDrag == EVENT_SPLITTER && m_pDragged) {
    ::ReleaseCapture();
    // The drag line is in client x, while the pane stores an offset: a line at 250 in a pane
    // starting at 100 gives 150.
    m_pDragged->SplitterPos(static_cast<short>(m_rcDrag.left - m_pDragged->Rect().left));
    // The last drag line is still on the primary surface, over the old image.
    m_pDragged->Invalidate(nullptr);
  } else if (m_eDrag == EVENT_NONE || !m_pDragged) {
    if (CCamera* target = Target(point)) {
      if (!target->PreProcessMouseMessage(MOUSE_LBUTTONUP, flags, point) && IndexOf(target) >= 0)
        target->MouseMessage(MOUSE_LBUTTONUP, flags, point, 0);
    }
  } else {
    ::ReleaseCapture();
    // MoveWindow takes a reference, so it gets a copy that stays intact if m_rcDrag is cleared
    // during the call.
    CRect rect = m_rcDrag;
    m_pDragged->MoveWindow(rect, true);
  }
  m_rcDrag.SetRectEmpty();
  m_eDrag = EVENT_NONE;
  m_pDragged = nullptr;
  m_bFeedbackShown = false;
}

// Right-button and double-click messages go straight to the target, without the
// PreProcessMouseMessage step used for left presses and releases, moves and the wheel.
bool CCameraManager::OnRButtonDown(UINT flags, const CPoint& point) {
  if (CCamera* target = Target(point)) target->MouseMessage(MOUSE_RBUTTONDOWN, flags, point, 0);
  return false;
}

void CCameraManager::OnRButtonUp(UINT flags, const CPoint& point) {
  if (CCamera* target = Target(point)) target->MouseMessage(MOUSE_RBUTTONUP, flags, point, 0);
}

bool CCameraManager::OnLButtonDblClk(UINT flags, const CPoint& point) {
  if (CCamera* target = Target(point)) target->MouseMessage(MOUSE_LBUTTONDBLCLK, flags, point, 0);
  return false;
}

bool CCameraManager::OnRButtonDblClk(UINT flags, const CPoint& point) {
  if (CCamera* target = Target(point)) target->MouseMessage(MOUSE_RBUTTONDBLCLK, flags, point, 0);
  return false;
}

// The point must be in client coordinates like the pane rectangles, although Windows reports wheel
// positions in screen coordinates. The filter does not see delta; only MouseMessage receives it.
bool CCameraManager::OnMouseWheel(UINT flags, short delta, const CPoint& point) {
  CCamera* target = Target(point);
  if (!target) return false;
  if (!target->PreProcessMouseMessage(MOUSE_WHEEL, flags, point) && IndexOf(target) >= 0)
    target->MouseMessage(MOUSE_WHEEL, flags, point, delta);
  return false;
}

// Key handlers may delete panes; the walk re-reads the list at every step.
void CCameraManager::OnChar(UINT ch, UINT repeat, UINT flags) {
  // Keys go to the panes from back to front whatever their focus, so a pane that should react only
  // when focused has to check that itself.
  for (int i = 0; i < m_Cameras.GetSize(); ++i) static_cast<CCamera*>(m_Cameras[i])->OnChar(ch, repeat, flags);
}

void CCameraManager::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  for (int i = 0; i < m_Cameras.GetSize(); ++i) static_cast<CCamera*>(m_Cameras[i])->OnKeyDown(ch, repeat, flags);
}

void CCameraManager::OnKeyUp(UINT ch, UINT repeat, UINT flags) {
  for (int i = 0; i < m_Cameras.GetSize(); ++i) static_cast<CCamera*>(m_Cameras[i])->OnKeyUp(ch, repeat, flags);
}

BOOL CCameraManager::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  POINT cursor{0, 0};
  if (!GetCursorPos(&cursor)) return FALSE;
  HWND hwnd = window ? window->GetSafeHwnd() : m_pDisplay->GetWindow();
  if (!hwnd || !ScreenToClient(hwnd, &cursor)) return FALSE;
  CPoint point(cursor.x, cursor.y);
  CCamera* camera = Target(point);
  if (!camera) return FALSE;
  tagMOUSEEVENT code = Event(point, *camera);
  if (code != EVENT_NONE) {
    // The handle is kept because OnLButtonDown sets this same cursor again when a drag starts.
    m_hCursor = LoadCursor(nullptr, CursorFor(code));
    ::SetCursor(m_hCursor);
    return TRUE;
  }
  return camera->OnSetCursor(window, hitTest, message) != 0 ? TRUE : FALSE;
}

// Returns false only over a pane's interior, where the pane may choose the cursor; a point outside
// the panes returns true with the cursor unchanged. Unlike OnSetCursor, it ignores the capture.
bool CCameraManager::CheckForCursorChange(const CPoint& point) {
  CCamera* camera = CameraAtPoint(point);
  if (!camera) return true;
  tagMOUSEEVENT code = Event(point, *camera);
  if (code == EVENT_NONE) return false;
  m_hCursor = LoadCursor(nullptr, CursorFor(code));
  ::SetCursor(m_hCursor);
  return true;
}
