// The windowing system behind the Windows and framework window calls: the windows
// themselves, their event loop, painting, input, cursors, menus, dialogs, frames and bars.
// Plain C++ and Windows types only. platform/qt/ implements it and installs it at start-up
// (InstallQtBackend); until one is installed every call answers as it would on a machine
// without a display: no window is made, a handle is no window, nothing is shown. Private to
// the platform.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/ResourceTemplates.h"
#include "platform/win32/Windows.h"

struct DragData;

// ---- what the platform core keeps for every backend (win32/) ----

// The framework's entry point: attached objects get every message sent to their window,
// and take the pre-translation of input messages (accelerators, dialog keys).
struct FrameworkHooks {
  LRESULT (*dispatch)(void* framework, HWND window, UINT message, WPARAM wParam, LPARAM lParam) = nullptr;
  BOOL (*preTranslate)(MSG* message) = nullptr;
  void (*destroyed)(HWND window) = nullptr;  // after WM_NCDESTROY, the handle about to go stale
};
void SetFrameworkHooks(const FrameworkHooks& hooks);
const FrameworkHooks& GetFrameworkHooks();

// The framework object that the next CreateWindowEx attaches before its first message.
void AttachFrameworkToNextWindow(void* framework);
void* TakePendingFramework();

// The quit request of PostQuitMessage, taken by the application's loop.
bool TakeQuitMessage(int* exitCode);
bool QuitMessagePending();

// The timestamp and position of the message being handled (GetMessageTime/Pos), and the
// clock of posted messages and timers (milliseconds since its first use).
void NoteMessageTime(DWORD time, POINT screenPos);
DWORD MessageClock();

// Window classes: names compare in lower case; the procedure, styles and cursor of a
// registered class, else of a built-in control class, else DefWindowProc.
std::string LowerClassName(const char* className);
WNDPROC FindClassProc(const char* className, UINT* classStyle, HCURSOR* cursor);

// Key states fed by the backend's input, read by GetKeyState.
void NoteKeyState(int virtualKey, bool down);

// A drop handle for WM_DROPFILES, freed by DragFinish.
HDROP MakeDropHandle(const std::vector<std::string>& files, POINT point);

// Nesting of modal loops (dialogs, menus, trackers).
void EnterModalLoop();
void LeaveModalLoop();
int ModalLoopDepth();

// What a cursor handle stands for: a system cursor (its IDC_ number) or an image file's
// bytes with its hot spot. Null for a handle that is no cursor.
struct CursorShape {
  UINT systemId = 0;
  std::vector<BYTE> image;
  int hotX = 0;
  int hotY = 0;
};
const CursorShape* FindCursorShape(HCURSOR cursor);

// The items of a menu as they are now; false for a handle that is no menu.
struct MenuEntry {
  UINT flags = 0;  // MF_ state and type bits
  UINT id = 0;
  std::string text;
  HMENU popup = nullptr;
};
bool ReadMenu(HMENU menu, std::vector<MenuEntry>* entries);

// ---- what a backend provides ----

// A nested event loop that runs until Quit (rubber-band trackers).
class LocalEventLoop {
 public:
  virtual ~LocalEventLoop() = default;
  virtual void Run() = 0;
  virtual void Quit() = 0;
};

// What the file dialog shows; paths are POSIX paths, text is ANSI.
struct FileDialogSpec {
  bool open = true;
  std::vector<std::string> filters;  // "Description (*.a *.A)"
  int filterIndex = 0;
  std::string defaultExtension;
  std::optional<std::string> initialFolder;
  std::optional<std::string> title;
  std::string fileName;  // empty: none
};

// Sides of a frame where tool bars dock.
enum BarSide : UINT { kBarTop = 1, kBarBottom = 2, kBarLeft = 4, kBarRight = 8 };

// A tool bar's buttons and the picture strip they take their images from.
struct ToolBarButtonInfo {
  UINT id = 0;
  UINT style = 0;  // TBBS_ bits
  int image = -1;  // index into the strip
  std::string prompt;
  std::string tip;
};
struct ToolBarContent {
  const BYTE* strip = nullptr;  // an image file's bytes, the images side by side
  size_t stripSize = 0;
  int imageWidth = 16;
  int imageHeight = 15;
  std::vector<ToolBarButtonInfo> buttons;
};

// A status bar pane: its SBPS_ style and width (0: as wide as its text).
struct StatusBarPaneInfo {
  UINT style = 0;
  int width = 0;
  std::string text;
};

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  // ---- the application and its event loop ----
  virtual void EnsureApplication() {}
  // Message boxes on the screen, where there is one to show them on.
  virtual void InstallScreenMessageBoxes() {}
  // One pass over what is waiting (and deferred deletions); answers whether anything was.
  virtual bool ProcessWaitingEvents() { return false; }
  // Blocks until something happens.
  virtual void WaitForEvents() {}
  virtual void WakeUp() {}
  // Frees window records once no handler can still hold one.
  virtual void FreeRetiredWindows() {}
  virtual std::unique_ptr<LocalEventLoop> CreateLocalLoop() { return nullptr; }
  virtual BOOL PumpWaitingMessages() { return FALSE; }
  virtual BOOL PumpPaintsWatchingEscape() { return FALSE; }
  virtual void PumpMessagesFor(int) {}

  // ---- windows and messages ----
  virtual bool IsControlClass(const std::string&) { return false; }
  virtual WNDPROC ControlClassProc(const std::string&) { return nullptr; }
  virtual HWND CreateWindowEx(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID) {
    return nullptr;
  }
  virtual BOOL DestroyWindow(HWND) { return FALSE; }
  virtual BOOL IsWindow(HWND) { return FALSE; }
  virtual int GetClassName(HWND, LPSTR, int) { return 0; }
  virtual LRESULT DefWindowProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
  virtual LRESULT DefDlgProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
  virtual LRESULT SendMessage(HWND, UINT, WPARAM, LPARAM) { return 0; }
  virtual BOOL PostMessage(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
  virtual UINT_PTR SetTimer(HWND, UINT_PTR, UINT, TIMERPROC) { return 0; }
  virtual BOOL KillTimer(HWND, UINT_PTR) { return FALSE; }
  virtual void* FrameworkOfWindow(HWND) { return nullptr; }
  virtual void SetFrameworkOfWindow(HWND, void*) {}

  // ---- relations, styles and data ----
  virtual HWND GetParent(HWND) { return nullptr; }
  virtual HWND SetParent(HWND, HWND) { return nullptr; }
  virtual HWND GetWindow(HWND, UINT) { return nullptr; }
  virtual HWND GetDlgItem(HWND, int) { return nullptr; }
  virtual int GetDlgCtrlID(HWND) { return 0; }
  virtual BOOL IsChild(HWND, HWND) { return FALSE; }
  virtual BOOL CheckRadioButton(HWND, int, int, int) { return FALSE; }
  virtual HWND GetActiveWindow() { return nullptr; }
  virtual HWND SetActiveWindow(HWND) { return nullptr; }
  virtual HWND WindowFromPoint(POINT) { return nullptr; }
  virtual LONG_PTR GetWindowLongPtr(HWND, int) { return 0; }
  virtual LONG_PTR SetWindowLongPtr(HWND, int, LONG_PTR) { return 0; }

  // ---- visibility and geometry ----
  virtual BOOL ShowWindow(HWND, int) { return FALSE; }
  virtual BOOL IsWindowVisible(HWND) { return FALSE; }
  virtual BOOL EnableWindow(HWND, BOOL) { return FALSE; }
  virtual BOOL IsWindowEnabled(HWND) { return FALSE; }
  virtual BOOL IsIconic(HWND) { return FALSE; }
  virtual BOOL IsZoomed(HWND) { return FALSE; }
  virtual BOOL MoveWindow(HWND, int, int, int, int, BOOL) { return FALSE; }
  virtual BOOL SetWindowPos(HWND, HWND, int, int, int, int, UINT) { return FALSE; }
  virtual BOOL GetWindowRect(HWND, LPRECT) { return FALSE; }
  virtual BOOL GetClientRect(HWND, LPRECT) { return FALSE; }
  virtual BOOL ClientToScreen(HWND, LPPOINT) { return FALSE; }
  virtual BOOL ScreenToClient(HWND, LPPOINT) { return FALSE; }
  virtual BOOL GetWindowPlacement(HWND, WINDOWPLACEMENT*) { return FALSE; }
  virtual BOOL SetWindowPlacement(HWND, const WINDOWPLACEMENT*) { return FALSE; }
  virtual BOOL BringWindowToTop(HWND) { return FALSE; }
  virtual BOOL FlashWindow(HWND) { return FALSE; }
  // The screen and the part of it that windows may take; no screen: 1920 x 1080.
  virtual void GetScreenRects(RECT* full, RECT* available) {
    *full = RECT{0, 0, 1920, 1080};
    *available = *full;
  }
  virtual LONG GetDialogBaseUnits() { return 0; }
  virtual BOOL MapDialogRect(HWND, LPRECT) { return FALSE; }

  // ---- painting ----
  virtual BOOL InvalidateRect(HWND, const RECT*) { return FALSE; }
  virtual BOOL UpdateWindow(HWND) { return FALSE; }
  virtual BOOL RedrawWindow(HWND, const RECT*, UINT) { return FALSE; }
  virtual BOOL GetUpdateRect(HWND, LPRECT rect) {
    if (rect) *rect = RECT{0, 0, 0, 0};
    return FALSE;
  }
  virtual HDC BeginPaint(HWND, LPPAINTSTRUCT) { return nullptr; }
  virtual bool SaveWindowImage(HWND, const std::string&) { return false; }

  // ---- capture, focus, keyboard and mouse ----
  virtual HWND SetCapture(HWND) { return nullptr; }
  virtual BOOL ReleaseCapture() { return TRUE; }
  virtual HWND GetCapture() { return nullptr; }
  virtual HWND SetFocus(HWND) { return nullptr; }
  virtual HWND GetFocus() { return nullptr; }
  // Whether the windowing system reports the key (or mouse button) held now.
  virtual bool IsKeyHeld(int) { return false; }
  virtual POINT GetCursorPos() { return POINT{0, 0}; }
  virtual BOOL SetCursorPos(int, int) { return FALSE; }
  virtual UINT GetDoubleClickTime() { return 500u; }
  virtual void MessageBeep() {}
  virtual void ShowToolTipText(HWND, POINT, const std::string&) {}
  virtual void HideToolTipText() {}
  virtual void DragAcceptFiles(HWND, BOOL) {}
  // Drops of the program's own drags reach the window's registered target (DragDrop.h).
  virtual void AcceptOwnDrags(HWND, BOOL) {}
  // Runs a drag of the data; NONE when the windowing system cannot run one.
  virtual DWORD RunDrag(HWND, const struct DragData&, DWORD, const std::function<void(DWORD)>&) { return 0; }

  // ---- input for tests ----
  virtual void SimulateMouse(HWND, SimulatedMouse, UINT, int, int, UINT) {}
  virtual void SimulateWheel(HWND, int, int, int, UINT) {}
  virtual void SimulateKeyPress(HWND, UINT, UINT, const char*) {}
  virtual void SimulateKeyRelease(HWND, UINT, UINT) {}
  virtual void SimulateCloseRequest(HWND) {}
  virtual void SimulateUpDownClick(HWND, bool) {}
  virtual void SimulateFileDrop(HWND, const std::vector<std::string>&, int, int) {}

  // ---- cursors and images ----
  // The cursor that the window under the mouse (or the capture) shows; null hides it.
  virtual void ShowCursorShape(HCURSOR) {}
  virtual void SetWaitCursor(bool) {}
  // The size of the picture in an image file's bytes; false when the bytes are no image.
  virtual bool ImageFileSize(const void*, size_t, int*, int*) { return false; }
  // A GDI bitmap from an image file the backend reads (PNG ...); null when it reads none.
  virtual HBITMAP CreateBitmapFromImageFile(const BYTE*, size_t) { return nullptr; }

  // ---- menus ----
  virtual BOOL SetMenu(HWND, HMENU) { return FALSE; }
  virtual HMENU GetMenu(HWND) { return nullptr; }
  virtual BOOL DrawMenuBar(HWND) { return FALSE; }
  // Shows the pop-up at a screen point until the user chooses; the command or 0.
  virtual UINT TrackPopupMenu(HMENU, HWND, int, int) { return 0; }

  // ---- dialogs ----
  virtual HWND CreateDialogWindow(const DialogTemplateInfo&, HWND, void*, HINSTANCE) { return nullptr; }
  // Runs the dialog's own loop until EndModalDialog; answers its result. whenShown runs
  // once the dialog is on the screen and its loop is running.
  virtual int RunModalDialog(HWND, const std::function<void()>&) { return -1; }
  virtual void EndModalDialog(HWND, int) {}
  virtual bool IsModalDialogRunning(HWND) { return false; }
  // The chosen path (empty when cancelled) and the filter chosen (-1 when none).
  virtual std::string RunFileDialog(const FileDialogSpec&, int*) { return std::string(); }

  // ---- frames, tool bars and status bars (the framework's "afxframe", "afxtoolbar"
  // and "afxstatusbar" windows) ----
  virtual void EnableFrameDocking(HWND) {}
  virtual void DockToolBar(HWND, HWND, BarSide, bool) {}
  // Names the bars for the frame's saved state; false when the window is no frame.
  virtual bool NameBarsForState(HWND, const std::vector<HWND>&) { return false; }
  virtual std::vector<BYTE> SaveFrameState(HWND) { return {}; }
  virtual void RestoreFrameState(HWND, const BYTE*, size_t) {}
  virtual void SetMenuBarCorner(HWND, HWND) {}
  virtual bool IsToolBar(HWND) { return false; }
  virtual void SetToolBarDocking(HWND, UINT) {}  // BarSide bits; none: it stays where it is
  virtual void SetToolBarButtons(HWND, HWND, const ToolBarContent&) {}
  virtual void EnableToolBarButton(HWND, int, bool) {}
  virtual void CheckToolBarButton(HWND, int, bool) {}
  virtual void PressToolBarButton(HWND, int) {}
  virtual RECT ToolBarItemRect(HWND, int) { return RECT{0, 0, 0, 0}; }
  // Makes the panes anew; fills in the width of those as wide as their text. False when
  // the window is no status bar.
  virtual bool SetStatusBarPanes(HWND, std::vector<StatusBarPaneInfo>*) { return false; }
  virtual void SetStatusBarPaneText(HWND, int, const std::string&) {}
  virtual void SetStatusBarPaneWidth(HWND, int, int) {}
  virtual RECT StatusBarPaneRect(HWND, int) { return RECT{0, 0, 0, 0}; }
};

// The backend that the window calls go to; null takes it away again.
void SetWindowBackend(WindowBackend* backend);
// The installed backend, or the one of a machine without a display.
WindowBackend& GetWindowBackend();
bool HaveWindowBackend();
