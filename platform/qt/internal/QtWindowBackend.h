// The window backend over Qt 6 Widgets. Its members live in the files of their area
// (Windows.cpp, Dialogs.cpp, Menus.cpp, Bars.cpp, ...); InstallQtBackend installs it.
#pragma once

#include "platform/win32/internal/WindowBackend.h"

// Carries out the calls of WindowBackend with Qt widgets. The class declares no data, so what must
// last between calls sits elsewhere, chiefly in the WindowObject record behind each HWND, which
// holds the widget, procedure, styles, relations and timers. A window call turns its handle into
// that record and works on the widget; Qt events travel the other way, becoming messages for the
// record's procedure. Records are retired first and freed once no event is being handled, because
// handlers further up the stack may still be using them.
class QtWindowBackend final : public WindowBackend {
 public:
  // ---- the application and its event loop (QtApplication.cpp) ----
  void EnsureApplication() override;
  void InstallScreenMessageBoxes() override;  // MessageBoxes.cpp
  bool ProcessWaitingEvents() override;
  void WaitForEvents() override;
  void WakeUp() override;  // Windows.cpp
  // Tied to the depth of event delivery: a record freed while one of its own events is still on
  // the stack would leave that handler with a dangling pointer.
  void FreeRetiredWindows() override;
  std::unique_ptr<LocalEventLoop> CreateLocalLoop() override;
  BOOL PumpWaitingMessages() override;  // Windows.cpp
  BOOL PumpPaintsWatchingEscape() override;  // Windows.cpp
  void PumpMessagesFor(int milliseconds) override;  // InputSimulation.cpp

  // ---- windows and messages (Windows.cpp; control classes in Controls.cpp) ----
  bool IsControlClass(const std::string& className) override;
  // Takes the lower-case class name and gives null for other classes. A free function of the same
  // name and parameters exists, and inside this class the unqualified name finds the member, so a
  // body that wants the free one must write ::ControlClassProc or it calls itself without end.
  WNDPROC ControlClassProc(const std::string& className) override;
  // As in Win32, menuOrId holds the control id when style has WS_CHILD (0x40000000) and a menu
  // otherwise. The same bit decides whether the given window becomes the record's parent or just
  // its owner.
  HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                      int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) override;
  BOOL DestroyWindow(HWND window) override;
  // A handle is the address of a WindowObject, so it has to be compared with the registered
  // records before anything is read through it; a stale one may point at freed memory.
  BOOL IsWindow(HWND window) override;
  // By the Win32 contract bufferMax counts the closing null: "afxframe" has 8 characters and needs
  // a buffer of 9.
  int GetClassName(HWND window, LPSTR buffer, int bufferMax) override;
  // Reaching the default procedure is also a signal: the record's defaultReached flag tells the Qt
  // event code that the program did not consume the message and Qt should act on it.
  LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;  // Dialogs.cpp
  LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // Returns before the message is handled, so anything that lParam points to must outlive the
  // call, unlike with SendMessage.
  BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // Timers are kept in a map by id within each window, so two windows can use the same id without
  // disturbing each other.
  UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc) override;
  BOOL KillTimer(HWND window, UINT_PTR id) override;
  void* FrameworkOfWindow(HWND window) override;
  void SetFrameworkOfWindow(HWND window, void* framework) override;

  // ---- relations, styles and data (Windows.cpp) ----
  HWND GetParent(HWND window) override;
  // The link is stored on both sides, as the child's parent and in the parent's children list, and
  // the two must change together. The order of that list is also the tab order.
  HWND SetParent(HWND child, HWND newParent) override;
  HWND GetWindow(HWND window, UINT relation) override;
  HWND GetDlgItem(HWND dialog, int id) override;
  int GetDlgCtrlID(HWND window) override;
  BOOL IsChild(HWND parent, HWND window) override;
  BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) override;
  HWND GetActiveWindow() override;
  HWND SetActiveWindow(HWND window) override;
  HWND WindowFromPoint(POINT screenPoint) override;
  LONG_PTR GetWindowLongPtr(HWND window, int index) override;
  LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) override;

  // ---- visibility and geometry (Windows.cpp) ----
  BOOL ShowWindow(HWND window, int command) override;
  BOOL IsWindowVisible(HWND window) override;
  BOOL EnableWindow(HWND window, BOOL enable) override;
  BOOL IsWindowEnabled(HWND window) override;
  BOOL IsIconic(HWND window) override;
  BOOL IsZoomed(HWND window) override;
  BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) override;
  BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) override;
  // RECT's right and bottom lie just past the area, while QRect::right() is the last pixel inside.
  // A window at x 10 and 100 wide has right 110, where QRect::right() gives 109.
  BOOL GetWindowRect(HWND window, LPRECT rect) override;
  BOOL GetClientRect(HWND window, LPRECT rect) override;
  // Converts in place and starts from the client widget, which in a frame can differ from the
  // outer widget.
  BOOL ClientToScreen(HWND window, LPPOINT point) override;
  BOOL ScreenToClient(HWND window, LPPOINT point) override;
  BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) override;
  BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) override;
  BOOL BringWindowToTop(HWND window) override;
  BOOL FlashWindow(HWND window) override;
  void GetScreenRects(RECT* full, RECT* available) override;
  LONG GetDialogBaseUnits() override;
  // Converts dialog units to pixels in place, 4 units to a horizontal base unit and 8 to a
  // vertical one. With a horizontal base of 6 pixels, 40 units become 40 * 6 / 4 = 60.
  BOOL MapDialogRect(HWND dialog, LPRECT rect) override;

  // ---- painting (Windows.cpp; window images in Dialogs.cpp) ----
  BOOL InvalidateRect(HWND window, const RECT* rect) override;
  BOOL UpdateWindow(HWND window) override;
  BOOL RedrawWindow(HWND window, const RECT* rect, UINT flags) override;
  BOOL GetUpdateRect(HWND window, LPRECT rect) override;
  HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) override;
  bool SaveWindowImage(HWND window, const std::string& path) override;

  // ---- capture, focus, keyboard and mouse (Windows.cpp; keys and drops in MessageFilter.cpp) ----
  HWND SetCapture(HWND window) override;
  BOOL ReleaseCapture() override;
  HWND GetCapture() override;
  HWND SetFocus(HWND window) override;
  HWND GetFocus() override;
  bool IsKeyHeld(int virtualKey) override;
  POINT GetCursorPos() override;
  BOOL SetCursorPos(int x, int y) override;
  UINT GetDoubleClickTime() override;
  void MessageBeep() override;
  void ShowToolTipText(HWND window, POINT screenPoint, const std::string& text) override;
  void HideToolTipText() override;
  void DragAcceptFiles(HWND window, BOOL accept) override;
  void AcceptOwnDrags(HWND window, BOOL accept) override;  // DragDrop.cpp
  DWORD RunDrag(HWND source, const DragData& data, DWORD allowed, const std::function<void(DWORD)>& feedback) override;

  // ---- input for tests (InputSimulation.cpp; up-down arrows in Controls.cpp) ----
  void SimulateMouse(HWND window, SimulatedMouse kind, UINT button, int x, int y, UINT modifiers) override;
  void SimulateWheel(HWND window, int x, int y, int delta, UINT modifiers) override;
  void SimulateKeyPress(HWND window, UINT virtualKey, UINT modifiers, const char* text) override;
  void SimulateKeyRelease(HWND window, UINT virtualKey, UINT modifiers) override;
  void SimulateCloseRequest(HWND window) override;
  void SimulateUpDownClick(HWND updown, bool up) override;
  void SimulateFileDrop(HWND window, const std::vector<std::string>& paths, int x, int y) override;

  // ---- cursors (Cursors.cpp) and images (Images.cpp) ----
  void ShowCursorShape(HCURSOR cursor) override;
  void SetWaitCursor(bool on) override;
  bool ImageFileSize(const void* data, size_t size, int* width, int* height) override;
  HBITMAP CreateBitmapFromImageFile(const BYTE* data, size_t size) override;

  // ---- menus (Menus.cpp) ----
  BOOL SetMenu(HWND window, HMENU menu) override;
  HMENU GetMenu(HWND window) override;
  BOOL DrawMenuBar(HWND window) override;
  UINT TrackPopupMenu(HMENU menu, HWND owner, int x, int y) override;

  // ---- dialogs (Dialogs.cpp) ----
  HWND CreateDialogWindow(const DialogTemplateInfo& info, HWND owner, void* framework, HINSTANCE instance) override;
  int RunModalDialog(HWND dialog, const std::function<void()>& whenShown) override;
  void EndModalDialog(HWND dialog, int result) override;
  bool IsModalDialogRunning(HWND dialog) override;
  std::string RunFileDialog(const FileDialogSpec& spec, int* filterIndex) override;

  // ---- frames, tool bars and status bars (Bars.cpp) ----
  void EnableFrameDocking(HWND frame) override;
  void DockToolBar(HWND frame, HWND bar, BarSide side, bool placed) override;
  // Qt matches tool bars in a saved main-window state by object name, so bars need their names
  // before a state is saved or restored.
  bool NameBarsForState(HWND frame, const std::vector<HWND>& bars) override;
  std::vector<BYTE> SaveFrameState(HWND frame) override;
  void RestoreFrameState(HWND frame, const BYTE* data, size_t size) override;
  void SetMenuBarCorner(HWND frame, HWND window) override;
  bool IsToolBar(HWND bar) override;
  void SetToolBarDocking(HWND bar, UINT sides) override;
  void SetToolBarButtons(HWND bar, HWND owner, const ToolBarContent& content) override;
  void EnableToolBarButton(HWND bar, int index, bool enable) override;
  void CheckToolBarButton(HWND bar, int index, bool check) override;
  void PressToolBarButton(HWND bar, int index) override;
  RECT ToolBarItemRect(HWND bar, int index) override;
  // The panes come by non-const pointer, so the call can write back into the caller's entries.
  bool SetStatusBarPanes(HWND bar, std::vector<StatusBarPaneInfo>* panes) override;
  void SetStatusBarPaneText(HWND bar, int index, const std::string& text) override;
  void SetStatusBarPaneWidth(HWND bar, int index, int width) override;
  RECT StatusBarPaneRect(HWND bar, int index) override;
};
