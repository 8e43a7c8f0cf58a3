// Command targets, message maps and command-UI updates. Every window, document, view and
// the application is a command target; a command travels view, document, frame,
// application until one of them has an entry for it.
#pragma once

#include "platform/mfc/CObject.h"
#include "platform/win32/Messages.h"
#include "platform/win32/WinTypes.h"

class CCmdTarget;
class CCmdUI;
class CMenu;
class CWnd;

// Notification codes of OnCmdMsg.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (static_cast<UINT>(-1))
#define CN_EVENT (static_cast<UINT>(-2))

// The arguments a message-map thunk unpacks.
struct AFX_MSG_CALL {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  UINT nID;
  UINT nCode;
  void* pExtra;
  BOOL handled;  // a thunk of an _EX entry clears it to let routing go on
};

using AFX_THUNK = LRESULT (*)(CCmdTarget* target, AFX_MSG_CALL& call);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // window message, or WM_COMMAND / WM_NOTIFY for commands and notifications
  UINT nCode;     // control notification or CN_ code
  UINT nID;       // first command or control id
  UINT nLastID;   // last id of a range
  AFX_THUNK pfn;  // null ends the table
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  const AFX_MSGMAP_ENTRY* pEntry;
};

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget() = default;
  ~CCmdTarget() override = default;

  // Looks the command up in this object's message maps; with pHandlerInfo only reports
  // whether there is a handler.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  // The wait cursor for long work; nested, each begin needs its end.
  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

  // The first entry of the maps (this class's, then its bases') for the message.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const;

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

// What a command's update handler changes: the menu item, tool bar button or control.
class CCmdUI {
 public:
  CCmdUI();
  virtual ~CCmdUI() = default;

  UINT m_nID;
  UINT m_nIndex;       // index of the item in its menu or bar
  CMenu* m_pMenu;      // the menu being updated, or null
  CMenu* m_pSubMenu;   // the pop-up of the item, or null
  CWnd* m_pOther;      // a window (control, bar) being updated, or null
  BOOL m_bEnableChanged;
  BOOL m_bContinueRouting;
  UINT m_nIndexMax;
  CMenu* m_pParentMenu;

  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);  // 0 clear, 1 checked, 2 indeterminate
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCSTR lpszText);
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Asks the target for the item's state; without an update handler, and with
  // bDisableIfNoHndler, an item that no command handler would take is disabled.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// A wait cursor for the lifetime of the object.
class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  void Restore();
};

#include "platform/mfc/MessageMap.h"
