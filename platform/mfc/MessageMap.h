// The message-map macros. A map is a table of entries, each with a small function that
// unpacks the message's parameters and calls the named member of the class whose map it is;
// the handler names of the ON_WM_ entries are fixed, as in the framework.
#pragma once

#define afx_msg

// The static function names this class's own map, while the virtual one finds the map of the
// object's real class. Members written after the macro are protected until another access
// specifier.
#define DECLARE_MESSAGE_MAP()                          \
 protected:                                            \
  static const AFX_MSGMAP* GetThisMessageMap();        \
  const AFX_MSGMAP* GetMessageMap() const override;    \
                                                       \
 protected:

// Leaves the function and its table open, so END_MESSAGE_MAP must follow the entries. The two
// aliases serve the entry macros and the link to the base. As the entries stand inside a member
// function, their lambdas may call protected and private handlers.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                         \
  const AFX_MSGMAP* theClass::GetMessageMap() const {                  \
    return GetThisMessageMap();                                        \
  }                                                                    \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                    \
    using ThisClass = theClass;                                        \
    using TheBaseClass = baseClass;                                    \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// The zero entry with a null function marks the end, since the map stores no length. The base is
// linked by the address of its function, so its map need not exist yet when this one is built.
#define END_MESSAGE_MAP()                                                                  \
  {0, 0, 0, 0, nullptr}};                                                                  \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                      \
  }

// An unchecked downcast: an entry may be run only on an object of the class whose map holds it.
#define AFX_THIS(t) (static_cast<ThisClass*>(t))
// Builds one table row: message, code, first id, last id and function. The lambda captures
// nothing, so it converts to a plain function pointer. The body is variadic because it may contain
// commas, and it must return a value itself. The casts to UINT let negative constants through
// brace initialisation, and the closing comma is part of the macro, so map lines need none.
#define AFX_ENTRY(msg, code, id, last, ...) \
  {static_cast<UINT>(msg), static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(last), \
   [](CCmdTarget* _t, AFX_MSG_CALL& _c) -> LRESULT { (void)_t; (void)_c; __VA_ARGS__ }},

// The signed macros matter for points left of or above the origin: a low word of 0xFFFB is -5,
// where LOWORD would give 65531.
#define AFX_PT(lp) CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))

// ---- commands ----
#define ON_COMMAND(id, memberFxn) AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, id, AFX_THIS(_t)->memberFxn(); return 0;)
// The handler receives the id and its result goes into _c.handled, so it can decline the command;
// plain ON_COMMAND does not touch that field.
#define ON_COMMAND_EX(id, memberFxn) \
  AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, id, _c.handled = AFX_THIS(_t)->memberFxn(_c.nID); return 0;)
// Single-id entries pass their id as both ends, so idLast belongs to the range. The handler is
// told which id came.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, AFX_THIS(_t)->memberFxn(_c.nID); return 0;)
// Combines the two above: one handler for a run of ids, free to decline each.
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
  AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, _c.handled = AFX_THIS(_t)->memberFxn(_c.nID); return 0;)
// Shares WM_COMMAND and the id with the command entry; the code tells them apart. pExtra must
// point to a CCmdUI, as the cast is unchecked.
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
  AFX_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, AFX_THIS(_t)->memberFxn(static_cast<CCmdUI*>(_c.pExtra)); return 0;)
// No id is passed separately, so the handler must learn from the CCmdUI which item it is updating.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
  AFX_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, AFX_THIS(_t)->memberFxn(static_cast<CCmdUI*>(_c.pExtra)); return 0;)

// ---- control notifications ----
#define ON_CONTROL(code, id, memberFxn) AFX_ENTRY(WM_COMMAND, code, id, id, AFX_THIS(_t)->memberFxn(); return 0;)
// The code must match as well as the id; the handler gets the id to tell the controls apart.
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
  AFX_ENTRY(WM_COMMAND, code, id, idLast, AFX_THIS(_t)->memberFxn(_c.nID); return 0;)
// This and the macros down to ON_STN_DBLCLK differ in the notification code alone. Their handlers
// take no arguments and any result is dropped.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
// Windows buttons send the focus codes just when they have the BS_NOTIFY style.
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
// Sent before the edit control redraws its changed text, whereas EN_CHANGE comes after.
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
// At this moment the edit part may still show the old text, so read the new choice from the list
// selection.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
// List boxes need the LBS_NOTIFY style to send these codes.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
// Static controls need SS_NOTIFY, or no click arrives.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
// The handler reports its result by writing through the LRESULT pointer taken from pExtra; the 0
// returned by the entry is not that result.
#define ON_NOTIFY(code, id, memberFxn)                                                            \
  AFX_ENTRY(WM_NOTIFY, code, id, id,                                                              \
            AFX_THIS(_t)->memberFxn(reinterpret_cast<NMHDR*>(_c.lParam), static_cast<LRESULT*>(_c.pExtra)); \
            return 0;)
// Same as ON_NOTIFY with the control id passed first.
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                                      \
  AFX_ENTRY(WM_NOTIFY, code, id, idLast,                                                                  \
            AFX_THIS(_t)->memberFxn(_c.nID, reinterpret_cast<NMHDR*>(_c.lParam), static_cast<LRESULT*>(_c.pExtra)); \
            return 0;)

// ---- any message ----
#define ON_MESSAGE(message, memberFxn) \
  AFX_ENTRY(message, 0, 0, 0, return AFX_THIS(_t)->memberFxn(_c.wParam, _c.lParam);)

// ---- window messages, with the framework's handler names ----
#define ON_WM_CREATE() \
  AFX_ENTRY(WM_CREATE, 0, 0, 0, return AFX_THIS(_t)->OnCreate(reinterpret_cast<LPCREATESTRUCT>(_c.lParam));)
// Handlers without a result make the entry return 0. ON_WM_CREATE above returns its handler's
// value instead, because -1 from it stops the creation of the window.
#define ON_WM_DESTROY() AFX_ENTRY(WM_DESTROY, 0, 0, 0, AFX_THIS(_t)->OnDestroy(); return 0;)
// The last message a window receives, after WM_DESTROY and the destruction of its children.
#define ON_WM_NCDESTROY() AFX_ENTRY(WM_NCDESTROY, 0, 0, 0, AFX_THIS(_t)->OnNcDestroy(); return 0;)
// Handling the message replaces the default, which destroys the window; a handler that wants the
// window closed has to see to it.
#define ON_WM_CLOSE() AFX_ENTRY(WM_CLOSE, 0, 0, 0, AFX_THIS(_t)->OnClose(); return 0;)
// The handler must validate the area, normally through BeginPaint, or WM_PAINT keeps coming.
#define ON_WM_PAINT() AFX_ENTRY(WM_PAINT, 0, 0, 0, AFX_THIS(_t)->OnPaint(); return 0;)
#define ON_WM_SIZE() \
  AFX_ENTRY(WM_SIZE, 0, 0, 0, AFX_THIS(_t)->OnSize(static_cast<UINT>(_c.wParam), GET_X_LPARAM(_c.lParam), GET_Y_LPARAM(_c.lParam)); return 0;)
// Signed unpacking is needed here, as a window can lie left of or above the screen origin.
#define ON_WM_MOVE() \
  AFX_ENTRY(WM_MOVE, 0, 0, 0, AFX_THIS(_t)->OnMove(GET_X_LPARAM(_c.lParam), GET_Y_LPARAM(_c.lParam)); return 0;)
// The cast to UINT_PTR keeps the full width of the timer id.
#define ON_WM_TIMER() AFX_ENTRY(WM_TIMER, 0, 0, 0, AFX_THIS(_t)->OnTimer(static_cast<UINT_PTR>(_c.wParam)); return 0;)
// Common form of the client-area mouse entries: wParam holds the key and button flags, lParam the
// point in client coordinates.
#define AFX_MOUSE_ENTRY(msg, fn) \
  AFX_ENTRY(msg, 0, 0, 0, AFX_THIS(_t)->fn(static_cast<UINT>(_c.wParam), AFX_PT(_c.lParam)); return 0;)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
// Arrives in place of the second button-down, and just for window classes with CS_DBLCLKS.
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_MBUTTONDBLCLK, OnMButtonDblClk)
// Not built on AFX_MOUSE_ENTRY's meaning: wParam is a hit-test code here and the point is in
// screen coordinates.
#define ON_WM_NCLBUTTONDOWN() \
  AFX_ENTRY(WM_NCLBUTTONDOWN, 0, 0, 0, AFX_THIS(_t)->OnNcLButtonDown(static_cast<UINT>(_c.wParam), AFX_PT(_c.lParam)); return 0;)
#define ON_WM_NCLBUTTONDBLCLK() \
  AFX_ENTRY(WM_NCLBUTTONDBLCLK, 0, 0, 0, AFX_THIS(_t)->OnNcLButtonDblClk(static_cast<UINT>(_c.wParam), AFX_PT(_c.lParam)); return 0;)
// The low word holds key flags, the high word the signed turn: 0xFF88 becomes -120, one notch
// toward the user. The point is in screen coordinates, and the handler's result is returned.
#define ON_WM_MOUSEWHEEL()                                                                            \
  AFX_ENTRY(WM_MOUSEWHEEL, 0, 0, 0,                                                                   \
            return AFX_THIS(_t)->OnMouseWheel(LOWORD(_c.wParam), static_cast<short>(HIWORD(_c.wParam)), \
                                              AFX_PT(_c.lParam));)
// Splits lParam into repeat count and flags: 0xC01E0001 gives a count of 1 and flags 0xC01E, whose
// top bit marks a release.
#define AFX_KEY_ENTRY(msg, fn)                                                                        \
  AFX_ENTRY(msg, 0, 0, 0,                                                                             \
            AFX_THIS(_t)->fn(static_cast<UINT>(_c.wParam), LOWORD(_c.lParam), HIWORD(_c.lParam)); return 0;)
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
// The first argument is a character code here, not a virtual key as for WM_KEYDOWN.
#define ON_WM_CHAR() AFX_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_KEY_ENTRY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() AFX_KEY_ENTRY(WM_SYSCHAR, OnSysChar)
// Returns the handler's answer, since TRUE ends further cursor handling. The words of lParam are
// the hit-test code and the mouse message.
#define ON_WM_SETCURSOR()                                                                              \
  AFX_ENTRY(WM_SETCURSOR, 0, 0, 0,                                                                     \
            return AFX_THIS(_t)->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(_c.wParam)),      \
                                             LOWORD(_c.lParam), HIWORD(_c.lParam));)
// The position has 16 bits, so 70000 would arrive as 4464; longer ranges must be read from the
// scroll bar. lParam is null when the window's own bar sends the message. The reinterpret_cast
// compiles even where CScrollBar is merely declared.
#define ON_WM_HSCROLL()                                                                                \
  AFX_ENTRY(WM_HSCROLL, 0, 0, 0,                                                                       \
            AFX_THIS(_t)->OnHScroll(LOWORD(_c.wParam), HIWORD(_c.wParam),                              \
                                    reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(_c.lParam)))); \
            return 0;)
#define ON_WM_VSCROLL()                                                                                \
  AFX_ENTRY(WM_VSCROLL, 0, 0, 0,                                                                       \
            AFX_THIS(_t)->OnVScroll(LOWORD(_c.wParam), HIWORD(_c.wParam),                              \
                                    reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(_c.lParam)))); \
            return 0;)
// wParam is the window losing the focus; in ON_WM_KILLFOCUS it is the one gaining it.
#define ON_WM_SETFOCUS() \
  AFX_ENTRY(WM_SETFOCUS, 0, 0, 0, AFX_THIS(_t)->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(_c.wParam))); return 0;)
#define ON_WM_KILLFOCUS() \
  AFX_ENTRY(WM_KILLFOCUS, 0, 0, 0, AFX_THIS(_t)->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(_c.wParam))); return 0;)
#define ON_WM_ERASEBKGND() AFX_ENTRY(WM_ERASEBKGND, 0, 0, 0, return AFX_THIS(_t)->OnEraseBkgnd(nullptr);)
#define ON_WM_CANCELMODE() AFX_ENTRY(WM_CANCELMODE, 0, 0, 0, AFX_THIS(_t)->OnCancelMode(); return 0;)
// The handler changes the limits in place through the pointer.
#define ON_WM_GETMINMAXINFO() \
  AFX_ENTRY(WM_GETMINMAXINFO, 0, 0, 0, AFX_THIS(_t)->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(_c.lParam)); return 0;)
// The second argument is 0 when the message comes from a ShowWindow call.
#define ON_WM_SHOWWINDOW() \
  AFX_ENTRY(WM_SHOWWINDOW, 0, 0, 0, AFX_THIS(_t)->OnShowWindow(static_cast<BOOL>(_c.wParam), static_cast<UINT>(_c.lParam)); return 0;)
#define ON_WM_ENABLE() AFX_ENTRY(WM_ENABLE, 0, 0, 0, AFX_THIS(_t)->OnEnable(static_cast<BOOL>(_c.wParam)); return 0;)
// The window gaining the capture is in lParam, not in wParam as for the focus messages.
#define ON_WM_CAPTURECHANGED() \
  AFX_ENTRY(WM_CAPTURECHANGED, 0, 0, 0, AFX_THIS(_t)->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(_c.lParam))); return 0;)
// The low word says how the window is activated or that it is deactivated; the high word is
// nonzero when it is minimized.
#define ON_WM_ACTIVATE()                                                                         \
  AFX_ENTRY(WM_ACTIVATE, 0, 0, 0,                                                                \
            AFX_THIS(_t)->OnActivate(LOWORD(_c.wParam), CWnd::FromHandle(reinterpret_cast<HWND>(_c.lParam)), \
                                     static_cast<BOOL>(HIWORD(_c.wParam)));                      \
            return 0;)
// The point is in screen coordinates. From the keyboard lParam is -1, which the signed unpacking
// turns into (-1,-1), so a handler can choose a position itself.
#define ON_WM_CONTEXTMENU()                                                                      \
  AFX_ENTRY(WM_CONTEXTMENU, 0, 0, 0,                                                             \
            AFX_THIS(_t)->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(_c.wParam)), AFX_PT(_c.lParam)); \
            return 0;)
// The low word is the popup's position in its parent menu, and the high word is nonzero for the
// window menu.
#define ON_WM_INITMENUPOPUP()                                                                    \
  AFX_ENTRY(WM_INITMENUPOPUP, 0, 0, 0,                                                           \
            AFX_THIS(_t)->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(_c.wParam)), \
                                          LOWORD(_c.lParam), static_cast<BOOL>(HIWORD(_c.lParam))); \
            return 0;)
// The handler takes over the drop handle and must release it with DragFinish.
#define ON_WM_DROPFILES() \
  AFX_ENTRY(WM_DROPFILES, 0, 0, 0, AFX_THIS(_t)->OnDropFiles(reinterpret_cast<HDROP>(_c.wParam)); return 0;)
// TRUE tells Windows the item was drawn, whatever the handler did. The first argument is the
// control id, 0 for a menu.
#define ON_WM_DRAWITEM()                                                                            \
  AFX_ENTRY(WM_DRAWITEM, 0, 0, 0,                                                                   \
            AFX_THIS(_t)->OnDrawItem(static_cast<int>(_c.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(_c.lParam)); \
            return TRUE;)
// The handler writes the item's size into the structure, which the sender reads after the return.
#define ON_WM_MEASUREITEM()                                                                         \
  AFX_ENTRY(WM_MEASUREITEM, 0, 0, 0,                                                                \
            AFX_THIS(_t)->OnMeasureItem(static_cast<int>(_c.wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(_c.lParam)); \
            return TRUE;)
