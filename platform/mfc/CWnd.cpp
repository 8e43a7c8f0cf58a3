/*
 * Binds C++ window objects to window handles and turns messages into calls on those objects. A
 * permanent map holds objects that created or attached a window, and a temporary map holds
 * wrappers that FromHandle makes on demand. A message enters through the dispatch hook, is pushed
 * on a stack and passes through WindowProc to the message map, or failing that to the window's own
 * procedure. Default replays the top of that stack, and the plain handlers at the end rely on it.
 * WM_NCDESTROY ends the binding and lets the object free itself.
 */
#include "platform/mfc/CWnd.h"

#include <map>
#include <utility>
#include <vector>

#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CRectTracker.h"
#include "platform/mfc/Controls.h"
#include "platform/win32/internal/WindowBackend.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace {

// The message being handled, innermost last, for Default().
struct CurrentMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// A handler that sends another message adds a level, so the last entry belongs to the innermost
// call now running.
std::vector<CurrentMessage>& MessageStack() {
  static std::vector<CurrentMessage> stack;
  return stack;
}

// The objects in this map belong to their creators; erasing an entry frees nothing.
std::map<HWND, CWnd*>& PermanentMap() {
  static std::map<HWND, CWnd*> map;
  return map;
}
// This map owns its wrappers. They are deleted when the window dies or when Attach puts a real
// object in their place.
std::map<HWND, CWnd*>& TemporaryMap() {
  static std::map<HWND, CWnd*> map;
  return map;
}

LRESULT DispatchToFramework(void* framework, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* wnd = static_cast<CWnd*>(framework);
  MessageStack().push_back({hwnd, message, wParam, lParam});
  // Popping in a destructor keeps the stack balanced even if a handler throws. It touches only the
  // stack, not wnd, which may have deleted itself during WM_NCDESTROY.
  struct Pop {
    ~Pop() { MessageStack().pop_back(); }
  } pop;
  return wnd->WindowProc(message, wParam, lParam);
}

BOOL PreTranslateHook(MSG* msg) {
  // A running rubber band takes the input first.
  if (CRectTracker* tracker = CRectTracker::Active()) {
    // A message the tracker does not want goes on through the normal route.
    if (tracker->HandleMessage(msg)) return TRUE;
  }
  if (CWinThread* thread = AfxGetThread()) return thread->PreTranslateMessage(msg);
  // Without a thread object the windows themselves are still asked.
  return CWnd::WalkPreTranslateTree(nullptr, msg);
}

void WindowDestroyed(HWND hwnd) {
  auto& permanent = PermanentMap();
  auto it = permanent.find(hwnd);
  if (it != permanent.end()) {
    // The object did not detach itself (its WM_NCDESTROY did not reach CWnd).
    it->second->m_hWnd = nullptr;
    permanent.erase(it);
  }
  auto& temporary = TemporaryMap();
  auto t = temporary.find(hwnd);
  if (t != temporary.end()) {
    CWnd* wnd = t->second;
    // Erased before the delete, so no lookup can find a wrapper that is being destroyed.
    temporary.erase(t);
    wnd->m_hWnd = nullptr;
    delete wnd;
  }
}

}  // namespace

void AfxInstallWindowHooks() {
  static bool installed = false;
  // The constructors of CWnd and CWinThread both call this, so every call after the first must do
  // nothing.
  if (installed) return;
  installed = true;
  FrameworkHooks hooks;
  hooks.dispatch = DispatchToFramework;
  hooks.preTranslate = PreTranslateHook;
  hooks.destroyed = WindowDestroyed;
  SetFrameworkHooks(hooks);
}

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CWnd::CWnd() {
  AfxInstallWindowHooks();
}

CWnd::~CWnd() {
  // A temporary wrapper only borrows its window, so its end must not destroy it.
  if (m_hWnd && !m_bTemporary) {
    HWND hwnd = m_hWnd;
    // The window is destroyed only if the map still names this object as its holder.
    if (FromHandlePermanent(hwnd) == this) {
      // An object that dies with its window still open takes the window with it.
      ::DestroyWindow(hwnd);
      // WM_NCDESTROY normally detaches during the call above. Derived parts are already gone here,
      // so the PostNcDestroy it reaches is the empty one of CWnd and not an override that deletes
      // the object again.
      if (m_hWnd) Detach();
    }
  }
}

// A pure lookup: unlike FromHandle it never makes a wrapper, so null means that no object is
// attached.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  auto it = PermanentMap().find(hWnd);
  return it == PermanentMap().end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
  // A dead handle must not get a wrapper, because no destroy notice would come later to remove it.
  if (!hWnd || !::IsWindow(hWnd)) return nullptr;
  // A permanent object always wins over a temporary one.
  if (CWnd* wnd = FromHandlePermanent(hWnd)) return wnd;
  auto& temporary = TemporaryMap();
  auto it = temporary.find(hWnd);
  if (it != temporary.end()) return it->second;
  // The temporary object is of the control's class, so the framework's casts of
  // GetDlgItem's answer to the control classes hold.
  char cls[64];
  ::GetClassName(hWnd, cls, sizeof(cls));
  std::string name = cls;
  CWnd* wnd;
  if (name == "button")
    wnd = new CButton;
  else if (name == "edit")
    wnd = new CEdit;
  else if (name == "static")
    wnd = new CStatic;
  else if (name == "listbox")
    wnd = new CListBox;
  else if (name == "combobox")
    wnd = new CComboBox;
  else if (name == "scrollbar")
    wnd = new CScrollBar;
  else if (name == "msctls_trackbar32")
    wnd = new CSliderCtrl;
  else if (name == "msctls_updown32")
    wnd = new CSpinButtonCtrl;
  else if (name == "msctls_progress32")
    wnd = new CProgressCtrl;
  else if (name == "systabcontrol32")
    wnd = new CTabCtrl;
  else
    wnd = new CWnd;
  wnd->m_hWnd = hWnd;
  // Without this mark the wrapper's destructor would go on to its check for a window to destroy.
  wnd->m_bTemporary = TRUE;
  // Later calls answer this same wrapper until the window dies or a real object attaches, so
  // callers must neither delete it nor keep it past that point.
  temporary[hWnd] = wnd;
  return wnd;
}

BOOL CWnd::Attach(HWND hWndNew) {
  // One object holds one window at a time; it must be detached before it can take another.
  if (!hWndNew || !::IsWindow(hWndNew) || m_hWnd) return FALSE;
  // The reverse also holds: a window with a permanent object refuses a second one.
  if (FromHandlePermanent(hWndNew)) return FALSE;
  // A temporary wrapper of the same window gives way.
  auto& temporary = TemporaryMap();
  auto it = temporary.find(hWndNew);
  if (it != temporary.end()) {
    it->second->m_hWnd = nullptr;
    delete it->second;
    temporary.erase(it);
  }
  m_hWnd = hWndNew;
  PermanentMap()[hWndNew] = this;
  // The map serves lookups by handle; this registration makes the window's messages arrive at this
  // object.
  GetWindowBackend().SetFrameworkOfWindow(hWndNew, this);
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (hwnd) {
    PermanentMap().erase(hwnd);
    WindowBackend& backend = GetWindowBackend();
    // Cleared only if the window still names this object, so that another object's registration
    // survives.
    if (backend.FrameworkOfWindow(hwnd) == this) backend.SetFrameworkOfWindow(hwnd, nullptr);
  }
  m_hWnd = nullptr;
  return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  // Attaching is enough, because the window keeps its own procedure and DefWindowProc calls it for
  // messages the object leaves alone.
  return Attach(hWnd);
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  if (!pParent) return FALSE;
  HWND item = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
  // FALSE if the parent has no such control or the control already has an object.
  return item ? SubclassWindow(item) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
  // WS_CHILD is always added. The rectangle becomes a position and a size: (10, 20, 110, 70) is
  // passed as x 10, y 20, width 100, height 50.
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  if (m_hWnd) return FALSE;
  // The structure's order is height before width and y before x, the reverse of this method's
  // parameters.
  CREATESTRUCT cs{lpParam, AfxGetInstanceHandle(), nIDorHMenu, hWndParent, nHeight, nWidth, y, x,
                  static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
  if (!PreCreateWindow(cs)) {
    // No window will ever send WM_NCDESTROY here, so this call is what frees a self-deleting
    // object. The caller must not touch such an object after FALSE.
    PostNcDestroy();
    return FALSE;
  }
  // The object is attached before the window's first message, so WM_CREATE reaches it.
  AttachFrameworkToNextWindow(static_cast<void*>(this));
  HWND hwnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                               cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  // Clears a request that creation may not have used up, or the next unrelated window would be
  // bound to this object.
  AttachFrameworkToNextWindow(nullptr);
  if (!hwnd) {
    // Creation can fail after the first message has already bound the object; this undoes the
    // binding.
    if (m_hWnd) Detach();
    return FALSE;
  }
  // The handles differ if the object was detached while the window was being created.
  return m_hWnd == hwnd ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  HWND hwnd = m_hWnd;
  // An override of PostNcDestroy may delete this object during the call, so no member is touched
  // after it.
  BOOL result = ::DestroyWindow(hwnd);
  return result;
}

// ---- messages ----

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The first message of a new window completes the attachment.
  if (!m_hWnd && !MessageStack().empty()) {
    // WindowProc gets no handle of its own, so it takes the one that DispatchToFramework has just
    // pushed.
    HWND hwnd = MessageStack().back().hwnd;
    m_hWnd = hwnd;
    PermanentMap()[hwnd] = this;
  }
  LRESULT result = 0;
  // A FALSE from OnWndMsg means nobody handled the message, and the window's own procedure decides
  // the result.
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT result = 0;
  // Commands and notifications are routed by control id and code through OnCmdMsg, not by message
  // number alone.
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *pResult = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    if (!OnNotify(wParam, lParam, &result)) return FALSE;
    *pResult = result;
    return TRUE;
  }
  // An entry in the window's own message map takes precedence over the owner-draw forwarding
  // below.
  const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, 0, 0);
  if (!entry && message == WM_DRAWITEM && lParam) {
    // Without a handler of its own, the parent passes the drawing to the control's object.
    auto* item = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
    // Only a permanent object can hold a program's drawing code, so no wrapper is made. A null
    // result fails both casts and the message stays unhandled.
    CWnd* control = FromHandlePermanent(item->hwndItem);
    if (auto* button = dynamic_cast<CButton*>(control)) {
      button->DrawItem(item);
      *pResult = TRUE;
      return TRUE;
    }
    if (auto* combo = dynamic_cast<CComboBox*>(control)) {
      combo->DrawItem(item);
      *pResult = TRUE;
      return TRUE;
    }
  }
  if (!entry && message == WM_MEASUREITEM && lParam) {
    // The measured item names its control only by id, among this window's children.
    auto* item = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
    // Combo boxes can ask for their item size while they are being created, so neither the window
    // nor the child is taken for granted.
    HWND child = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(item->CtlID)) : nullptr;
    if (auto* combo = dynamic_cast<CComboBox*>(child ? FromHandlePermanent(child) : nullptr)) {
      combo->MeasureItem(item);
      *pResult = TRUE;
      return TRUE;
    }
  }
  if (!entry) return FALSE;
  AFX_MSG_CALL call{message, wParam, lParam, 0, 0, nullptr, TRUE};
  *pResult = entry->pfn(this, call);
  return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_hWnd) return 0;
  // Read from the window on each call, so a procedure set later is the one used.
  auto proc = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC));
  return ::CallWindowProc(proc, m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  if (MessageStack().empty() || !m_hWnd) return 0;
  // Copied rather than referenced, because messages sent during the call below can make the stack
  // grow and move its entries.
  CurrentMessage current = MessageStack().back();
  return DefWindowProc(current.message, current.wParam, current.lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The low word is the id and the high word the code: 0x030003E9 gives id 1001 and code 0x0300.
  UINT nID = LOWORD(wParam);
  HWND control = reinterpret_cast<HWND>(lParam);
  int nCode = HIWORD(wParam);
  if (!control) {
    nCode = CN_COMMAND;  // menus and accelerators
  } else if (CWnd* child = FromHandlePermanent(control)) {
    // Controls get their own notifications first (reflection).
    if (child != this && child->OnCmdMsg(0, static_cast<int>(MAKELONG(nCode, WM_COMMAND | 0xBC00)), nullptr, nullptr))
      return TRUE;
  }
  // Id 0 names no command. The control itself was asked above, so reflection works even for a
  // control without an id.
  if (nID == 0) return FALSE;
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header) return FALSE;
  // The pair carries both the header and the place for the result through the single pExtra
  // pointer. It lives on this stack frame, so a handler must not keep it.
  std::pair<NMHDR*, LRESULT*> extra{header, pResult};
  // The high word WM_NOTIFY keeps notification codes apart from command codes; the low word holds
  // the low 16 bits of the code.
  return OnCmdMsg(static_cast<UINT>(header->idFrom), static_cast<int>(MAKELONG(header->code, WM_NOTIFY)), &extra,
                  nullptr);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
  return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND hwnd = pMsg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
    // Windows without a permanent object are passed over, but the walk goes on to their parents.
    CWnd* wnd = FromHandlePermanent(hwnd);
    if (wnd && wnd->PreTranslateMessage(pMsg)) return TRUE;
    // Tested after the call, so the stop window itself is still asked.
    if (hwnd == hWndStop) break;
    // Top-level windows end the walk: an owner never sees its owned windows' keys.
    if (!(::GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD)) break;
    // A handler may have destroyed the window and yet answered FALSE; there is then no parent to
    // go on to.
    if (!::IsWindow(hwnd)) break;
  }
  return FALSE;
}

void CWnd::PostNcDestroy() {}

void CWnd::DoDataExchange(CDataExchange*) {}

void CWnd::OnNcDestroy() {
  // The order matters: Default needs the handle, Detach clears it, and PostNcDestroy comes last
  // because an override may delete this object.
  Default();
  Detach();
  PostNcDestroy();
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) const {
  // The handles are gathered first, because a handler may create, destroy or reorder children and
  // upset a walk along the live chain.
  std::vector<HWND> children;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  for (HWND child : children) {
    // An earlier sibling's handler may have destroyed this one.
    if (!::IsWindow(child)) continue;
    // With bOnlyPerm, a child without a permanent object is skipped, but its own children are
    // still visited below.
    if (!bOnlyPerm || FromHandlePermanent(child)) ::SendMessage(child, message, wParam, lParam);
    if (bDeep && ::IsWindow(child)) {
      // A stack object lends the child this method without entering either map. The temporary mark
      // and the cleared handle keep its destructor from destroying the child.
      CWnd temp;
      temp.m_hWnd = child;
      temp.m_bTemporary = TRUE;
      temp.SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
      temp.m_hWnd = nullptr;
    }
  }
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  CCmdUI state;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
    // Ids 0 and -1 are the usual marks of controls that carry no command, such as labels.
    if (id == 0 || id == static_cast<UINT>(-1)) continue;
    // This may make a temporary wrapper, so the update handler gets an object for every control
    // with an id.
    CWnd* wnd = FromHandle(child);
    state.m_pOther = wnd;
    state.m_nID = id;
    // Push buttons without a handler are greyed; other controls keep their state.
    bool pushButton = (::SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) != 0;
    state.DoUpdate(pTarget, bDisableIfNoHndler && pushButton);
  }
}

// ---- relations ----

CWnd* CWnd::GetParent() const {
  return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
  return FromHandle(::SetParent(m_hWnd, pWndNewParent ? pWndNewParent->m_hWnd : nullptr));
}

CWnd* CWnd::GetOwner() const {
  // The system's GetParent answers the owner for a top-level popup and the parent for a child
  // window.
  return FromHandle(::GetParent(m_hWnd));
}

void CWnd::SetOwner(CWnd*) {}

CWnd* CWnd::GetTopLevelParent() const {
  // Climbs only while the window is a child, so a top-level window answers itself.
  HWND hwnd = m_hWnd;
  while (hwnd && (::GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = ::GetParent(hwnd);
  return FromHandle(hwnd);
}

CWnd* CWnd::GetDlgItem(int nID) const {
  return FromHandle(::GetDlgItem(m_hWnd, nID));
}

void CWnd::GetDlgItem(int nID, HWND* phWnd) const {
  if (phWnd) *phWnd = ::GetDlgItem(m_hWnd, nID);
}

int CWnd::GetDlgCtrlID() const {
  return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int nID) {
  // Answers the former id.
  return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWL_ID, nID));
}

CWnd* CWnd::GetWindow(UINT nCmd) const {
  return FromHandle(::GetWindow(m_hWnd, nCmd));
}

CWnd* CWnd::GetNextWindow(UINT nFlag) const {
  return FromHandle(::GetWindow(m_hWnd, nFlag));
}

CWnd* CWnd::GetTopWindow() const {
  return FromHandle(::GetTopWindow(m_hWnd));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const {
  return pWnd ? ::IsChild(m_hWnd, pWnd->m_hWnd) : FALSE;
}

CWnd* CWnd::GetActiveWindow() {
  return FromHandle(::GetActiveWindow());
}

CWnd* CWnd::SetActiveWindow() {
  return FromHandle(::SetActiveWindow(m_hWnd));
}

CWnd* CWnd::GetForegroundWindow() {
  return FromHandle(::GetForegroundWindow());
}

BOOL CWnd::SetForegroundWindow() {
  return ::SetForegroundWindow(m_hWnd);
}

CWnd* CWnd::GetDesktopWindow() {
  // Callers must expect null here. MapWindowPoints takes a null window to mean screen coordinates.
  return nullptr;
}

CWnd* CWnd::WindowFromPoint(POINT point) {
  return FromHandle(::WindowFromPoint(point));
}

// ---- styles ----

DWORD CWnd::GetStyle() const {
  return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const {
  return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE));
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD style = GetStyle();
  // Bits are removed before others are added, so a bit named in both ends up set: 5 without 4 plus
  // 2 gives 3.
  DWORD updated = (style & ~dwRemove) | dwAdd;
  // FALSE means that nothing changed, not that the call failed; nFlags then has no effect either.
  if (style == updated) return FALSE;
  ::SetWindowLongPtr(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(updated));
  // Writing the style bit alone does not show or hide a window, so the matching call follows. The
  // exclusive-or skips it when WS_VISIBLE is named in both masks.
  if ((dwRemove ^ dwAdd) & WS_VISIBLE) ::ShowWindow(m_hWnd, (updated & WS_VISIBLE) ? SW_SHOW : SW_HIDE);
  if ((dwRemove | dwAdd) & WS_DISABLED) ::EnableWindow(m_hWnd, (updated & WS_DISABLED) ? FALSE : TRUE);
  // Callers use this for flags such as SWP_FRAMECHANGED; size, position and stacking order stay as
  // they are.
  if (nFlags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | nFlags);
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD style = GetExStyle();
  DWORD updated = (style & ~dwRemove) | dwAdd;
  if (style == updated) return FALSE;
  ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(updated));
  // The topmost state is a matter of stacking order, which only SetWindowPos changes.
  if ((dwRemove | dwAdd) & WS_EX_TOPMOST)
    ::SetWindowPos(m_hWnd, (updated & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | nFlags);
  return TRUE;
}

// ---- text ----

void CWnd::SetWindowText(LPCSTR lpszString) {
  ::SetWindowText(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
  return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const {
  rString = ::GetWindowTextString(m_hWnd).c_str();
}

int CWnd::GetWindowTextLength() const {
  return ::GetWindowTextLength(m_hWnd);
}

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString) {
  ::SetDlgItemText(m_hWnd, nID, lpszString);
}

int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const {
  return static_cast<int>(::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount));
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
  // Fetching the text as a string avoids the cut that a fixed buffer would impose. The answer is
  // its length in bytes.
  std::string text = ::GetWindowTextString(::GetDlgItem(m_hWnd, nID));
  rString = text.c_str();
  return static_cast<int>(text.size());
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
  ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
  return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
  ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
  return ::IsDlgButtonChecked(m_hWnd, nIDButton);
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const {
  // Both ends are included, and the first checked button wins; 0 means none is checked.
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
    if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
  return 0;
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
  // Without a caption the default applies, which InitApplication sets to the application name.
  std::string caption = lpszCaption ? lpszCaption : MessageBoxDefaultCaption();
  return ::MessageBox(m_hWnd, lpszText, caption.c_str(), nType);
}

// ---- geometry and state ----

void CWnd::GetWindowRect(LPRECT lpRect) const {
  ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::GetClientRect(LPRECT lpRect) const {
  ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const {
  ::ClientToScreen(m_hWnd, lpPoint);
}

// A RECT is laid out as two points, left-top and right-bottom, so each corner is converted in
// place.
void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const {
  ::ScreenToClient(m_hWnd, lpPoint);
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

// The count of 2 treats the rectangle as its two corner points.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
  ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
  ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, lpPoint, nCount);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
               bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  HWND after = pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr;
  // The framework's special positions are passed as small pointer values.
  auto value = reinterpret_cast<intptr_t>(pWndInsertAfter);
  if (value == -1 || value == -2 || value == 1) after = reinterpret_cast<HWND>(value);
  return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, nFlags);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  RECT window;
  GetWindowRect(&window);
  RECT area;
  // Without an alternate owner the parent or owner is used, which may be null for a top-level
  // window.
  HWND center = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetParent(m_hWnd);
  bool child = (GetStyle() & WS_CHILD) != 0;
  // All the arithmetic below is in screen coordinates, so a child's area, the client area of
  // center, is mapped to the screen first.
  if (child) {
    ::GetClientRect(center, &area);
    ::MapWindowPoints(center, nullptr, reinterpret_cast<LPPOINT>(&area), 2);
  } else if (center && ::IsWindowVisible(center) && !::IsIconic(center)) {
    ::GetWindowRect(center, &area);
  } else {
    // A hidden or minimized owner gives no useful place, so the screen is used instead.
    area = RECT{0, 0, ::GetSystemMetrics(SM_CXFULLSCREEN), ::GetSystemMetrics(SM_CYFULLSCREEN)};
  }
  int width = window.right - window.left;
  int height = window.bottom - window.top;
  // Adding both edges and taking off the width centres the window: an area from 100 to 500 and a
  // width of 200 give (600 - 200) / 2 = 200, so it spans 200 to 400.
  int x = (area.left + area.right - width) / 2;
  int y = (area.top + area.bottom - height) / 2;
  // Stay on the screen.
  int screenW = ::GetSystemMetrics(SM_CXFULLSCREEN);
  int screenH = ::GetSystemMetrics(SM_CYFULLSCREEN);
  if (!child) {
    if (x + width > screenW) x = screenW - width;
    if (y + height > screenH) y = screenH - height;
    // Checked after the right and bottom edges, so a window larger than the screen keeps its
    // top-left corner visible.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
  } else {
    // A child is positioned relative to its parent's client area, so the screen position is
    // converted back.
    POINT p{x, y};
    ::ScreenToClient(::GetParent(m_hWnd), &p);
    x = p.x;
    y = p.y;
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const {
  return ::GetWindowPlacement(m_hWnd, lpwndpl);
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) {
  return ::SetWindowPlacement(m_hWnd, lpwndpl);
}

BOOL CWnd::ShowWindow(int nCmdShow) {
  return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const {
  return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
  return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const {
  return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::IsIconic() const {
  return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsZoomed() const {
  return ::IsZoomed(m_hWnd);
}

void CWnd::BringWindowToTop() {
  ::BringWindowToTop(m_hWnd);
}

// The null rectangle stands for the whole client area.
void CWnd::Invalidate(BOOL bErase) {
  ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
  ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::ValidateRect(LPCRECT lpRect) {
  ::ValidateRect(m_hWnd, lpRect);
}

void CWnd::UpdateWindow() {
  ::UpdateWindow(m_hWnd);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, void*, UINT flags) {
  return ::RedrawWindow(m_hWnd, lpRectUpdate, nullptr, flags);
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase) {
  return ::GetUpdateRect(m_hWnd, lpRect, bErase);
}

void CWnd::DragAcceptFiles(BOOL bAccept) {
  ::DragAcceptFiles(m_hWnd, bAccept);
}

// ---- input ----

CWnd* CWnd::SetFocus() {
  // Answers the window that had the focus before, or null if there was none.
  return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetFocus() {
  return FromHandle(::GetFocus());
}

CWnd* CWnd::SetCapture() {
  // Answers the window that held the capture before, not this one.
  return FromHandle(::SetCapture(m_hWnd));
}

CWnd* CWnd::GetCapture() {
  return FromHandle(::GetCapture());
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
  return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
  return ::KillTimer(m_hWnd, nIDEvent);
}

// ---- default handlers ----

int CWnd::OnCreate(LPCREATESTRUCT) {
  // This and the handlers below replay the message on top of the stack and ignore their own
  // arguments. An override that calls its base with changed values therefore still gets the
  // default treatment of the original message.
  return static_cast<int>(Default());
}
// CWnd's own message map lists only WM_NCDESTROY, so these handlers run when a derived class maps
// the message or calls its base.
void CWnd::OnDestroy() {
  Default();
}
void CWnd::OnClose() {
  Default();
}
void CWnd::OnPaint() {
  Default();
}
void CWnd::OnSize(UINT, int, int) {
  Default();
}
void CWnd::OnMove(int, int) {
  Default();
}
void CWnd::OnTimer(UINT_PTR) {
  Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
  Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
  Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
  Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
  Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
  Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
  Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint) {
  Default();
}
void CWnd::OnMButtonDown(UINT, CPoint) {
  Default();
}
void CWnd::OnMButtonUp(UINT, CPoint) {
  Default();
}
void CWnd::OnMButtonDblClk(UINT, CPoint) {
  Default();
}
void CWnd::OnNcLButtonDown(UINT, CPoint) {
  Default();
}
void CWnd::OnNcLButtonDblClk(UINT, CPoint) {
  Default();
}
// The result tells the sender whether the wheel was handled, so it is passed back rather than
// dropped.
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) {
  return static_cast<BOOL>(Default());
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnSysChar(UINT, UINT, UINT) {
  Default();
}
// A nonzero result stops further cursor handling, so the window procedure's answer must be kept.
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
  return static_cast<BOOL>(Default());
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {
  Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {
  Default();
}
void CWnd::OnSetFocus(CWnd*) {
  Default();
}
void CWnd::OnKillFocus(CWnd*) {
  Default();
}
// The result says whether the background was erased, and painting relies on it.
BOOL CWnd::OnEraseBkgnd(CDC*) {
  return static_cast<BOOL>(Default());
}
void CWnd::OnCancelMode() {
  Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) {
  Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
  Default();
}
void CWnd::OnEnable(BOOL) {
  Default();
}
void CWnd::OnCaptureChanged(CWnd*) {
  Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
  Default();
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
  Default();
}
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) {
  Default();
}
void CWnd::OnDropFiles(HDROP) {
  Default();
}
