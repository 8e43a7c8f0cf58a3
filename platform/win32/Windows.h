// Windows: creation and destruction, messages sent and posted, timers, geometry, visibility,
// capture, focus, keyboard state and the metrics of the screen. Windows are made by the
// windowing backend installed at start-up (Qt widgets, platform/qt/); without one no window
// is made. A window handle stays valid until DestroyWindow, and a stale one is refused.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/Messages.h"
#include "platform/win32/WinBase.h"
#include "platform/win32/WinTypes.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

struct CREATESTRUCT {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};

#pragma pack(push, 1)
// Stored by the program as a 44-byte registry value.
struct WINDOWPLACEMENT {
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};
#pragma pack(pop)
static_assert(sizeof(WINDOWPLACEMENT) == 44);
#define WPF_SETMINPOSITION 0x0001
#define WPF_RESTORETOMAXIMIZED 0x0002

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

// ---- ShowWindow / SetWindowPos ----
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u
#define SWP_NOZORDER 0x0004u
#define SWP_NOREDRAW 0x0008u
#define SWP_NOACTIVATE 0x0010u
#define SWP_FRAMECHANGED 0x0020u
#define SWP_SHOWWINDOW 0x0040u
#define SWP_HIDEWINDOW 0x0080u
#define SWP_NOOWNERZORDER 0x0200u

#define HWND_TOP (reinterpret_cast<HWND>(0))
#define HWND_BOTTOM (reinterpret_cast<HWND>(1))
#define HWND_TOPMOST (reinterpret_cast<HWND>(-1))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(-2))

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_ID (-12)
#define GWLP_USERDATA (-21)
#define GWLP_WNDPROC (-4)

#define RDW_INVALIDATE 0x0001u
#define RDW_INTERNALPAINT 0x0002u
#define RDW_ERASE 0x0004u
#define RDW_VALIDATE 0x0008u
#define RDW_NOERASE 0x0020u
#define RDW_ALLCHILDREN 0x0080u
#define RDW_UPDATENOW 0x0100u
#define RDW_ERASENOW 0x0200u
#define RDW_FRAME 0x0400u

#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u

// ---- GetSystemMetrics ----
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CXMAXIMIZED 61
#define SM_CYMAXIMIZED 62

// ---- system colours ----
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT

// ---- window classes ----
// The built-in classes ("BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR",
// "msctls_trackbar32", "msctls_updown32", "msctls_progress32", "SysTabControl32") are
// known; RegisterClass adds plain windows with their own procedure, cursor and styles.
ATOM RegisterClass(const WNDCLASS* windowClass);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* out);
// A plain window's class name made from its styles, as the framework does.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                           HICON icon = nullptr);

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
inline HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                         HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance, param);
}
#define CW_USEDEFAULT (static_cast<int>(0x80000000))
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// The window's class name as created (built-in classes in lower case).
int GetClassName(HWND window, LPSTR buffer, int bufferMax);

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The default procedure of dialog windows: closing is Cancel.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queued: delivered by the event loop in the order posted, dropped when the window is gone.
// A null window posts to the thread (the application's PreTranslateMessage sees it).
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// One pass over the queue: handles what is waiting and answers whether anything was.
BOOL PumpWaitingMessages();
// One pass for a long operation that keeps the thread: windows repaint and timers run, but
// the user's keys and mouse go nowhere. TRUE when Escape was pressed among them.
BOOL PumpPaintsWatchingEscape();
DWORD GetMessageTime();
DWORD GetMessagePos();

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

HWND GetParent(HWND window);
HWND SetParent(HWND child, HWND newParent);
HWND GetWindow(HWND window, UINT relation);
HWND GetTopWindow(HWND window);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
BOOL IsChild(HWND parent, HWND window);
HWND GetDesktopWindow();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND window);
HWND WindowFromPoint(POINT screenPoint);

LONG_PTR GetWindowLongPtr(HWND window, int index);
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
inline LONG GetWindowLong(HWND window, int index) {
  return static_cast<LONG>(GetWindowLongPtr(window, index));
}
inline LONG SetWindowLong(HWND window, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtr(window, index, value));
}

BOOL SetWindowText(HWND window, LPCSTR text);
int GetWindowText(HWND window, LPSTR buffer, int bufferMax);
int GetWindowTextLength(HWND window);
std::string GetWindowTextString(HWND window);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int bufferMax);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);
// Window rectangles are in screen coordinates; a child's position in MoveWindow and
// SetWindowPos is in its parent's client coordinates.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement);
BOOL BringWindowToTop(HWND window);

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL UpdateWindow(HWND window);
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
// Within WM_PAINT: the context drawing into the window and the area to repaint.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
HWND SetFocus(HWND window);
HWND GetFocus();

// High bit set while the key is down, low bit toggled by each press (Caps Lock and
// friends). Mouse buttons count as keys (VK_LBUTTON ...).
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
UINT GetDoubleClickTime();

int GetSystemMetrics(int index);
// A tooltip with the text near the screen point, for the window; one shows at a time.
void ShowToolTipText(HWND window, POINT screenPoint, LPCSTR text);
void HideToolTipText();
DWORD GetSysColor(int index);
BOOL MessageBeep(UINT type);
BOOL FlashWindow(HWND window, BOOL invert);

// Dialog base units: the average character size of the dialog font (4 x 8 dialog units).
LONG GetDialogBaseUnits();
BOOL MapDialogRect(HWND dialog, LPRECT rect);

// ---- test support: user input delivered as the windowing system would ----
// Modifier bits: MK_SHIFT, MK_CONTROL, and this one for Alt.
#define SIMULATED_ALT 0x0100u
enum SimulatedMouse { kMousePress, kMouseRelease, kMouseDoubleClick, kMouseMove };
// button: MK_LBUTTON, MK_RBUTTON or MK_MBUTTON (0 for a move without buttons).
void SimulateMouse(HWND window, SimulatedMouse kind, UINT button, int x, int y, UINT modifiers = 0);
// Press and release; a double click is press, release, double click, release.
void SimulateClick(HWND window, int x, int y, UINT modifiers = 0);
void SimulateDoubleClick(HWND window, int x, int y, UINT modifiers = 0);
void SimulateWheel(HWND window, int x, int y, int delta, UINT modifiers = 0);
// A key by virtual-key code with the text it types (null for none); press then release.
void SimulateKey(HWND window, UINT virtualKey, UINT modifiers = 0, const char* text = nullptr);
void SimulateKeyPress(HWND window, UINT virtualKey, UINT modifiers = 0, const char* text = nullptr);
void SimulateKeyRelease(HWND window, UINT virtualKey, UINT modifiers = 0);
// The user closing the window from its title bar.
void SimulateCloseRequest(HWND window);
// Lets queued messages, timers and repaints run for about the given time (at least once).
void PumpMessagesFor(int milliseconds);
// Writes a PNG image of the window as it shows now (for reviewing layouts).
bool SaveWindowImage(HWND window, const std::string& path);
// A click on the up (or down) arrow of an up-down control.
void SimulateUpDownClick(HWND updown, bool up);

// ---- files dropped on a window (WM_DROPFILES) ----
using HDROP = HANDLE;
// Windows that accept files get WM_DROPFILES with a drop handle when files are dropped.
void DragAcceptFiles(HWND window, BOOL accept);
// With index 0xFFFFFFFF the number of files; else the file's path (its length without a buffer).
UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT bufferMax);
BOOL DragQueryPoint(HDROP drop, LPPOINT point);
void DragFinish(HDROP drop);
// Local files dropped on the window at a client position, as a file manager would.
void SimulateFileDrop(HWND window, const std::vector<std::string>& paths, int x, int y);
