/*
 * Wraps Win32 menu handles in CMenu objects and finds the object again from a handle. Attach
 * records an owning object in one table; FromHandle looks there first, and otherwise makes or
 * reuses a non-owning object kept in a second table. Creating and loading go through Attach and
 * destroying goes through Detach, so the first table follows ownership. The remaining methods
 * mostly hand m_hMenu and their arguments to the Win32 call of the same name.
 */
#include "platform/mfc/CMenu.h"

#include <map>
#include <string>

#include "platform/mfc/CWnd.h"
#include "platform/win32/Resources.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {
// Both tables live as long as the process: wrappers are looked up, and temporaries kept,
// until the very end.
std::map<HMENU, CMenu*>& Wrappers() {
  static auto* wrappers = new std::map<HMENU, CMenu*>;
  return *wrappers;
}
std::map<HMENU, CMenu*>& Temporaries() {
  static auto* temporaries = new std::map<HMENU, CMenu*>;
  return *temporaries;
}
}  // namespace

// As the framework's: a menu still attached goes with its object (Detach keeps it). The
// temporaries of FromHandle are never deleted, so they never destroy what they wrap.
CMenu::~CMenu() {
  if (m_hMenu) DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
  if (!hMenu || !::IsMenu(hMenu)) return nullptr;
  auto it = Wrappers().find(hMenu);
  if (it != Wrappers().end()) return it->second;
  auto t = Temporaries().find(hMenu);
  if (t != Temporaries().end()) return t->second;
  // Kept for the life of the process: menus are few and their handles are not reused
  // while a wrapper may still be held.
  auto* menu = new CMenu;
  menu->m_hMenu = hMenu;
  Temporaries()[hMenu] = menu;
  return menu;
}

BOOL CMenu::Attach(HMENU hMenu) {
  // An object holds one menu at a time and must be detached before it takes another. A null handle
  // also gives FALSE, which is how a failed ::CreateMenu is reported by CreateMenu.
  if (m_hMenu || !hMenu) return FALSE;
  m_hMenu = hMenu;
  Wrappers()[hMenu] = this;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  if (menu) {
    auto it = Wrappers().find(menu);
    // A temporary can hold the same handle, and detaching it must not drop the owning object's
    // entry.
    if (it != Wrappers().end() && it->second == this) Wrappers().erase(it);
  }
  m_hMenu = nullptr;
  return menu;
}

BOOL CMenu::CreateMenu() {
  return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu() {
  return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(UINT nIDResource) {
  // The id travels inside the pointer value, so the string overload serves both kinds of name.
  return LoadMenu(MAKEINTRESOURCE(nIDResource));
}

BOOL CMenu::LoadMenu(LPCSTR lpszResourceName) {
  HMENU menu = ::LoadMenu(AfxFindResourceHandle(lpszResourceName, RT_MENU), lpszResourceName);
  return menu ? Attach(menu) : FALSE;
}

BOOL CMenu::DestroyMenu() {
  // Detached first, so the table of owners keeps no entry for a destroyed handle; a second call
  // finds null and returns FALSE.
  HMENU menu = Detach();
  return menu ? ::DestroyMenu(menu) : FALSE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) {
  return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) {
  return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
  return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable);
}
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
  return static_cast<UINT>(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
}
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
  return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
  return ::GetMenuState(m_hMenu, nID, nFlags);
}
int CMenu::GetMenuItemCount() const {
  return ::GetMenuItemCount(m_hMenu);
}
UINT CMenu::GetMenuItemID(int nPos) const {
  return ::GetMenuItemID(m_hMenu, nPos);
}
CMenu* CMenu::GetSubMenu(int nPos) const {
  // The parent menu owns its submenus, so the result is a non-owning temporary unless an object is
  // attached to that handle. It is null when the item opens no submenu.
  return FromHandle(::GetSubMenu(m_hMenu, nPos));
}
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  // Without a buffer the call returns the text length. For "Open" that is 4, so 5 bytes are
  // reserved to fit the terminator, and the text is then cut back to the 4 copied.
  int length = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int got = ::GetMenuString(m_hMenu, nIDItem, text.data(), length + 1, nFlags);
  text.resize(static_cast<size_t>(got));
  rString = text.c_str();
  return got;
}
int CMenu::GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const {
  return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  // With TPM_RETURNCMD in nFlags, the result is the chosen command id and not just a truth value.
  return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
}
