// The framework's menu object over a menu handle.
#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/CmdTarget.h"
#include "platform/win32/Menus.h"

// Wraps a native menu handle in a framework object. The handle is kept in one public member and
// the object converts implicitly to it, so a CMenu can stand wherever an HMENU is expected. A
// default-constructed object holds null until a menu is created, loaded or attached.
class CWnd;

class CMenu : public CObject {
  DECLARE_DYNCREATE(CMenu)
 public:
  CMenu() = default;
  ~CMenu() override;

  HMENU m_hMenu = nullptr;
  operator HMENU() const { return m_hMenu; }  // NOLINT(google-explicit-constructor)
  HMENU GetSafeHmenu() const { return m_hMenu; }

  // A wrapper that lives until the menu is destroyed; the same object each time.
  static CMenu* FromHandle(HMENU hMenu);
  BOOL Attach(HMENU hMenu);
  HMENU Detach();

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL LoadMenu(UINT nIDResource);
  BOOL LoadMenu(LPCSTR lpszResourceName);
  BOOL DestroyMenu();

  // The defaults let a separator be added with the flags alone, since it has neither an identifier
  // nor text.
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
  // By Win32 convention, nPosition is a command identifier unless nFlags contains MF_BYPOSITION,
  // which makes it a zero-based index.
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
  BOOL RemoveMenu(UINT nPosition, UINT nFlags);
  BOOL DeleteMenu(UINT nPosition, UINT nFlags);
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
  BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
  UINT GetMenuState(UINT nID, UINT nFlags) const;
  int GetMenuItemCount() const;
  UINT GetMenuItemID(int nPos) const;
  CMenu* GetSubMenu(int nPos) const;
  int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
  int GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const;
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
};
