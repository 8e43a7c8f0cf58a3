/*
 * Carries drag and drop between the platform's drag calls and the framework's overridable
 * handlers. A source passes its cached data to the platform with a callback that reports each
 * effect to the drop source, if there is one. A target registers its inner adapter for a window,
 * and the adapter forwards each platform call to the owning target. The data object built for such
 * a call lives on the stack, so a handler must not keep its pointer.
 */
#include "platform/mfc/OleDragDrop.h"

SCODE COleDropSource::GiveFeedback(DROPEFFECT) { return DRAGDROP_S_USEDEFAULTCURSORS; }

DROPEFFECT COleDataSource::DoDragDrop(CWnd* source, DWORD allowedEffects, LPCRECT, COleDropSource* dropSource) {
  auto feedback = [dropSource](DWORD effect) {
    if (dropSource) dropSource->GiveFeedback(effect);
  };
  return ::DoDragDrop(source ? source->GetSafeHwnd() : nullptr, m_data, allowedEffects, feedback);
}

// The platform was given a pointer to m_adapter, so the registration has to end before that member
// goes.
COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* window) {
  if (!window || !window->GetSafeHwnd()) return FALSE;
  // A target remembers one window, so an earlier registration is dropped first, even if the new
  // one then fails.
  Revoke();
  if (!::RegisterDragDrop(window->GetSafeHwnd(), &m_adapter)) return FALSE;
  m_hWnd = window->GetSafeHwnd();
  return TRUE;
}

void COleDropTarget::Revoke() {
  // Another target may have taken over the window since; only this target's own registration is
  // removed.
  if (m_hWnd && ::FindDropTarget(m_hWnd) == &m_adapter) ::RevokeDragDrop(m_hWnd);
  m_hWnd = nullptr;
}

// A target that overrides nothing refuses the drag and the drop.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

DWORD COleDropTarget::Adapter::OnDragEnter(HWND window, const DragData& data, DWORD keyState, POINT point) {
  COleDataObject object(&data);
  return m_owner.OnDragEnter(CWnd::FromHandle(window), &object, keyState, CPoint(point.x, point.y));
}

DWORD COleDropTarget::Adapter::OnDragOver(HWND window, const DragData& data, DWORD keyState, POINT point) {
  COleDataObject object(&data);
  return m_owner.OnDragOver(CWnd::FromHandle(window), &object, keyState, CPoint(point.x, point.y));
}

void COleDropTarget::Adapter::OnDragLeave(HWND window) { m_owner.OnDragLeave(CWnd::FromHandle(window)); }

BOOL COleDropTarget::Adapter::OnDrop(HWND window, const DragData& data, DWORD effect, POINT point) {
  COleDataObject object(&data);
  return m_owner.OnDrop(CWnd::FromHandle(window), &object, effect, CPoint(point.x, point.y));
}
