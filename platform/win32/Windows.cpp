/*
 * Forwards Win32-style window calls to one installed backend object and keeps the state that no
 * windowing system has to supply. Most functions fetch the backend through GetWindowBackend, which
 * always yields an object, so none of them has to test for null. Registered classes, the quit
 * request, the noted message time and position, key states and live drop handles sit in file-level
 * data without locks, so the calls belong on one thread. The text and dialog-item helpers are
 * built from GetDlgItem and SendMessage, so a window's own procedure can still answer them.
 */
#include "platform/win32/Windows.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <set>

#include "platform/win32/Gdi.h"
#include "platform/win32/internal/WindowBackend.h"

// The window calls go to the installed windowing backend; what needs no windowing system
// (window classes, the quit request, message times, dropped files, key states, the text
// and dialog-item helpers over messages) is kept here for every backend.

namespace {

// Not owned here. Null means that GetWindowBackend hands out its stand-by object instead.
WindowBackend* g_backend = nullptr;

// ---- classes ----

struct ClassInfo {
  UINT style = 0;
  // Null only in a fresh ClassInfo: RegisterClass fills in DefWindowProc before storing, so
  // FindClassProc can return a stored entry's procedure untested.
  WNDPROC proc = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  HICON icon = nullptr;
};

// Keyed by the lower-case class name, so every lookup has to pass through LowerClassName. The map
// is built on first use, which lets classes be registered while other static objects are still
// being constructed.
std::map<std::string, ClassInfo>& Classes() {
  static std::map<std::string, ClassInfo> classes;
  return classes;
}

FrameworkHooks g_hooks;
// A single slot, not a queue: a second attach before the first is taken replaces it.
void* g_nextFramework = nullptr;

// The quit request is a flag beside the message queue, so several requests before one is taken
// merge into one, with the last exit code.
bool g_quitPosted = false;
int g_quitCode = 0;

// Zero stands for "none noted yet" and makes GetMessageTime read the clock.
DWORD g_messageTime = 0;
POINT g_messagePos{0, 0};

int g_modalDepth = 0;

// Indexed by virtual-key code. Codes outside 1 to 255 are turned away before either array is
// touched, so entry 0 stays unused.
bool g_keyDown[256];
bool g_keyToggled[256];

}  // namespace

// ---- the backend ----

void SetWindowBackend(WindowBackend* backend) {
  g_backend = backend;
}

WindowBackend& GetWindowBackend() {
  // A plain WindowBackend whose own method bodies serve as the answers while nothing is installed.
  static WindowBackend noDisplay;
  return g_backend ? *g_backend : noDisplay;
}

// The way to tell whether a real backend is present, since GetWindowBackend returns a usable
// object in both cases.
bool HaveWindowBackend() {
  return g_backend != nullptr;
}

// ---- framework attachment ----

void SetFrameworkHooks(const FrameworkHooks& hooks) {
  g_hooks = hooks;
}

const FrameworkHooks& GetFrameworkHooks() {
  return g_hooks;
}

void AttachFrameworkToNextWindow(void* framework) {
  g_nextFramework = framework;
}

// Hands the framework pointer over once and empties the slot, so a window created later does not
// pick up an object meant for an earlier one. Returns null when nothing is waiting.
void* TakePendingFramework() {
  void* framework = g_nextFramework;
  g_nextFramework = nullptr;
  return framework;
}

// ---- message times ----

DWORD MessageClock() {
  static const auto start = std::chrono::steady_clock::now();
  return static_cast<DWORD>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

void NoteMessageTime(DWORD time, POINT screenPos) {
  g_messageTime = time;
  g_messagePos = screenPos;
}

// Gives the time last passed to NoteMessageTime. Before any has been noted, or if the noted time
// is 0, it gives the current clock value.
DWORD GetMessageTime() {
  return g_messageTime ? g_messageTime : MessageClock();
}

// Packs x into the low word and y into the high word: (300, 200) gives 200 * 65536 + 300 =
// 13107500. Each coordinate keeps 16 bits, so read them back as signed shorts to get negative
// positions right.
DWORD GetMessagePos() {
  return static_cast<DWORD>(MAKELONG(g_messagePos.x, g_messagePos.y));
}

// ---- modal loops ----

void EnterModalLoop() {
  ++g_modalDepth;
}
void LeaveModalLoop() {
  // An unmatched leave stops at 0, so the depth never goes negative and the next enter still
  // counts as 1.
  if (g_modalDepth > 0) --g_modalDepth;
}
int ModalLoopDepth() {
  return g_modalDepth;
}

// ---- classes ----

std::string LowerClassName(const char* text) {
  std::string out = text ? text : "";
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
  // plain char above 127 can be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Returns 0 for a missing or empty name and for a name the backend uses for a control. Registering
// a name again replaces its entry, and names that differ only in case count as the same.
ATOM RegisterClass(const WNDCLASS* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !*windowClass->lpszClassName) return 0;
  std::string key = LowerClassName(windowClass->lpszClassName);
  // Keeps control names out of the map. FindClassProc looks in the map first, so an entry here
  // would hide the control's own procedure.
  if (GetWindowBackend().IsControlClass(key)) return 0;
  ClassInfo info;
  info.style = windowClass->style;
  info.proc = windowClass->lpfnWndProc ? windowClass->lpfnWndProc : DefWindowProc;
  info.cursor = windowClass->hCursor;
  info.background = windowClass->hbrBackground;
  info.icon = windowClass->hIcon;
  Classes()[key] = info;
  // Computed after the insertion, so the first class gets 0xC001.
  return static_cast<ATOM>(0xC000 + Classes().size());
}

// Finds only classes added through RegisterClass. Fields that ClassInfo does not keep, such as the
// extra byte counts and the menu name, come back as zero.
BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out) {
  auto it = Classes().find(LowerClassName(className));
  if (it == Classes().end() || !out) return FALSE;
  std::memset(out, 0, sizeof(*out));
  out->style = it->second.style;
  out->lpfnWndProc = it->second.proc;
  out->hCursor = it->second.cursor;
  out->hbrBackground = it->second.background;
  out->hIcon = it->second.icon;
  // This is the caller's own pointer, not a copy, so it is good only as long as the caller's
  // string.
  out->lpszClassName = className;
  return TRUE;
}

// Builds a class name from the four values, so equal arguments share one class and get the same
// pointer back, and only the first such call registers it.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  // The returned pointers refer to strings held in this map. Map nodes do not move when others are
  // added and none is erased, so the names stay valid while the program runs.
  static std::map<std::string, std::string> names;
  // With 64-bit pointers printed as 0x and 16 digits, the longest name is 4 + 8 + 3 * 19 = 69
  // characters, which fits.
  char name[96];
  std::snprintf(name, sizeof(name), "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                static_cast<void*>(background), static_cast<void*>(icon));
  auto [it, added] = names.emplace(name, name);
  if (added) {
    WNDCLASS wc{};
    wc.style = classStyle;
    wc.lpfnWndProc = DefWindowProc;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = it->second.c_str();
    RegisterClass(&wc);
  }
  return it->second.c_str();
}

// Resolves a class in three steps: the registered map, then the backend's controls, then
// DefWindowProc, so the result is never null. Both output pointers must be valid, as they are
// written on every path.
WNDPROC FindClassProc(const char* className, UINT* classStyle, HCURSOR* cursor) {
  auto it = Classes().find(LowerClassName(className));
  if (it != Classes().end()) {
    *classStyle = it->second.style;
    *cursor = it->second.cursor;
    return it->second.proc;
  }
  *classStyle = CS_DBLCLKS;
  *cursor = nullptr;
  // Controls and unknown names alike get CS_DBLCLKS and no cursor; only the procedure differs.
  WNDPROC control = GetWindowBackend().ControlClassProc(LowerClassName(className));
  return control ? control : DefWindowProc;
}

// ---- creation and destruction ----

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  return GetWindowBackend().CreateWindowEx(exStyle, className, windowName, style, x, y, width, height, parent,
                                           menuOrId, instance, param);
}

BOOL DestroyWindow(HWND window) {
  return GetWindowBackend().DestroyWindow(window);
}

int GetClassName(HWND window, LPSTR buffer, int bufferMax) {
  return GetWindowBackend().GetClassName(window, buffer, bufferMax);
}

BOOL IsWindow(HWND window) {
  return GetWindowBackend().IsWindow(window);
}

// ---- messages ----

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return GetWindowBackend().DefWindowProc(window, message, wParam, lParam);
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return GetWindowBackend().DefDlgProc(dialog, message, wParam, lParam);
}

// A null procedure falls back to the default one, so a subclass can pass on a previous procedure
// without testing it.
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : DefWindowProc(window, message, wParam, lParam);
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return GetWindowBackend().SendMessage(window, message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return GetWindowBackend().PostMessage(window, message, wParam, lParam);
}

// The thread id is ignored: the message is posted with a null window to the one queue there is.
BOOL PostThreadMessage(DWORD, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessage(nullptr, message, wParam, lParam);
}

// The flag and code are set before the wake-up, so a loop roused by it already finds the request.
void PostQuitMessage(int exitCode) {
  g_quitPosted = true;
  g_quitCode = exitCode;
  GetWindowBackend().WakeUp();
}

// Consumes the request: the next call returns false until PostQuitMessage runs again. The exit
// code is left untouched when nothing is pending. QuitMessagePending looks without consuming.
bool TakeQuitMessage(int* exitCode) {
  if (!g_quitPosted) return false;
  g_quitPosted = false;
  if (exitCode) *exitCode = g_quitCode;
  return true;
}

bool QuitMessagePending() {
  return g_quitPosted;
}

BOOL PumpWaitingMessages() {
  return GetWindowBackend().PumpWaitingMessages();
}

BOOL PumpPaintsWatchingEscape() {
  return GetWindowBackend().PumpPaintsWatchingEscape();
}

// ---- timers ----

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  return GetWindowBackend().SetTimer(window, id, elapseMs, proc);
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  return GetWindowBackend().KillTimer(window, id);
}

// ---- relations ----

HWND GetParent(HWND window) {
  return GetWindowBackend().GetParent(window);
}

HWND SetParent(HWND child, HWND newParent) {
  return GetWindowBackend().SetParent(child, newParent);
}

HWND GetWindow(HWND window, UINT relation) {
  return GetWindowBackend().GetWindow(window, relation);
}

HWND GetTopWindow(HWND window) {
  return GetWindow(window, GW_CHILD);
}

HWND GetDlgItem(HWND dialog, int id) {
  return GetWindowBackend().GetDlgItem(dialog, id);
}

int GetDlgCtrlID(HWND window) {
  return GetWindowBackend().GetDlgCtrlID(window);
}

BOOL IsChild(HWND parent, HWND window) {
  return GetWindowBackend().IsChild(parent, window);
}

// Null stands for the desktop, which fits MapWindowPoints, where a null window means screen
// coordinates.
HWND GetDesktopWindow() {
  return nullptr;
}

HWND GetActiveWindow() {
  return GetWindowBackend().GetActiveWindow();
}

HWND SetActiveWindow(HWND window) {
  return GetWindowBackend().SetActiveWindow(window);
}

// Foreground and active are treated as the same window.
HWND GetForegroundWindow() {
  return GetActiveWindow();
}

BOOL SetForegroundWindow(HWND window) {
  if (!IsWindow(window)) return FALSE;
  // The result of SetActiveWindow is the previously active window by Win32 convention, which may
  // be null, so it is not used as a sign of failure.
  SetActiveWindow(window);
  return TRUE;
}

HWND WindowFromPoint(POINT screenPoint) {
  return GetWindowBackend().WindowFromPoint(screenPoint);
}

LONG_PTR GetWindowLongPtr(HWND window, int index) {
  return GetWindowBackend().GetWindowLongPtr(window, index);
}

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  return GetWindowBackend().SetWindowLongPtr(window, index, value);
}

// ---- text ----

BOOL SetWindowText(HWND window, LPCSTR text) {
  if (!IsWindow(window)) return FALSE;
  // Null text is sent as an empty string, so the handler of WM_SETTEXT always gets a readable
  // pointer.
  return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND window, LPSTR buffer, int bufferMax) {
  if (!buffer || bufferMax <= 0) return 0;
  // Leaves a valid empty string even if no procedure answers the message. The size sent with
  // WM_GETTEXT includes the terminator.
  buffer[0] = 0;
  return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(bufferMax), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
  return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

// Asks for the length first, then reads into a string of that size. For "Hello" the length is 5,
// the buffer holds 6 with the terminator, and the result is cut back to 5.
std::string GetWindowTextString(HWND window) {
  int length = GetWindowTextLength(window);
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int got = GetWindowText(window, text.data(), length + 1);
  // The count actually copied decides the size, since it may be less than the length announced; a
  // negative answer gives an empty string.
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return text;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  return SetWindowText(GetDlgItem(dialog, id), text);
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int bufferMax) {
  return static_cast<UINT>(GetWindowText(GetDlgItem(dialog, id), buffer, bufferMax));
}

// The same bits print differently by sign: 0xFFFFFFFF becomes "-1" when signed and "4294967295"
// when not.
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[32];
  if (isSigned)
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(value));
  else
    std::snprintf(text, sizeof(text), "%u", value);
  return SetDlgItemText(dialog, id, text);
}

// Reads the whole text as one decimal number, with blanks allowed around it. Any failure returns
// 0, so only the translated flag tells a bad text from a real 0.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Set to FALSE first so that every early return below reports failure; TRUE is written only once
  // all checks have passed.
  if (translated) *translated = FALSE;
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  std::string text = GetWindowTextString(item);
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  // A sign is accepted only in signed mode. In unsigned mode "-5" stops at the digit test below.
  if (isSigned && (*p == '-' || *p == '+')) negative = (*p++ == '-');
  if (*p < '0' || *p > '9') return 0;
  unsigned long long value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + static_cast<unsigned>(*p++ - '0');
    // Checked after each digit, so the value never passes 42949672959 and cannot wrap its 64 bits
    // however long the text is.
    if (value > 0xFFFFFFFFull) return 0;
  }
  while (*p == ' ' || *p == '\t') ++p;
  // Anything left after the digits and blanks, as in "12abc", rejects the whole text.
  if (*p) return 0;
  // The negative side reaches one further than the positive: "-2147483648" passes while
  // "2147483648" fails.
  if (isSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  if (translated) *translated = TRUE;
  // Negated in 64 bits because 0x80000000 has no positive 32-bit signed form. "-5" comes back as
  // 0xFFFFFFFB, which the caller casts to int.
  return negative ? static_cast<UINT>(-static_cast<long long>(value)) : static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessage(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendMessage(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  return GetWindowBackend().CheckRadioButton(dialog, firstId, lastId, checkId);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

// ---- visibility and geometry ----

BOOL ShowWindow(HWND window, int command) {
  return GetWindowBackend().ShowWindow(window, command);
}

BOOL IsWindowVisible(HWND window) {
  return GetWindowBackend().IsWindowVisible(window);
}

BOOL EnableWindow(HWND window, BOOL enable) {
  return GetWindowBackend().EnableWindow(window, enable);
}

BOOL IsWindowEnabled(HWND window) {
  return GetWindowBackend().IsWindowEnabled(window);
}

BOOL IsIconic(HWND window) {
  return GetWindowBackend().IsIconic(window);
}

BOOL IsZoomed(HWND window) {
  return GetWindowBackend().IsZoomed(window);
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return GetWindowBackend().MoveWindow(window, x, y, width, height, repaint);
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return GetWindowBackend().SetWindowPos(window, insertAfter, x, y, cx, cy, flags);
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
  return GetWindowBackend().GetWindowRect(window, rect);
}

BOOL GetClientRect(HWND window, LPRECT rect) {
  return GetWindowBackend().GetClientRect(window, rect);
}

BOOL ClientToScreen(HWND window, LPPOINT point) {
  return GetWindowBackend().ClientToScreen(window, point);
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
  return GetWindowBackend().ScreenToClient(window, point);
}

// Client points go to screen coordinates and back through the two windows' origins; a null window
// counts as the screen at (0, 0). With origins (100, 50) and (30, 20) the shift is (70, 30), so
// (5, 5) becomes (75, 35).
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT origin{0, 0};
  if (from) ClientToScreen(from, &origin);
  POINT target{0, 0};
  if (to) ClientToScreen(to, &target);
  int dx = origin.x - target.x;
  int dy = origin.y - target.y;
  // A null array is skipped, and the call still returns the shift.
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(dx, dy);
}

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
  return GetWindowBackend().GetWindowPlacement(window, placement);
}

BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) {
  return GetWindowBackend().SetWindowPlacement(window, placement);
}

BOOL BringWindowToTop(HWND window) {
  return GetWindowBackend().BringWindowToTop(window);
}

// ---- painting ----

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL) {
  return GetWindowBackend().InvalidateRect(window, rect);
}

BOOL ValidateRect(HWND window, const RECT*) {
  return IsWindow(window);
}

// The window paints now, as Windows sends WM_PAINT at once; the screen follows.
BOOL UpdateWindow(HWND window) {
  return GetWindowBackend().UpdateWindow(window);
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN, UINT flags) {
  return GetWindowBackend().RedrawWindow(window, rect, flags);
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL) {
  return GetWindowBackend().GetUpdateRect(window, rect);
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  return GetWindowBackend().BeginPaint(window, paint);
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  // Gives back the context that BeginPaint put into the structure, so pass the same structure to
  // both.
  if (paint && paint->hdc) ReleaseDC(window, paint->hdc);
  return TRUE;
}

// ---- capture, focus, keyboard, cursor position ----

HWND SetCapture(HWND window) {
  return GetWindowBackend().SetCapture(window);
}

BOOL ReleaseCapture() {
  return GetWindowBackend().ReleaseCapture();
}

HWND GetCapture() {
  return GetWindowBackend().GetCapture();
}

HWND SetFocus(HWND window) {
  return GetWindowBackend().SetFocus(window);
}

HWND GetFocus() {
  return GetWindowBackend().GetFocus();
}

// Records a press or release reported from outside. Codes beyond the arrays are ignored.
void NoteKeyState(int virtualKey, bool down) {
  if (virtualKey <= 0 || virtualKey > 255) return;
  // Only a change from up to down flips the toggle. Auto-repeat sends more downs while the key is
  // held, and counting them would leave Caps Lock in a random state. This test must run before the
  // new state is stored.
  if (down && !g_keyDown[virtualKey]) g_keyToggled[virtualKey] = !g_keyToggled[virtualKey];
  g_keyDown[virtualKey] = down;
}

SHORT GetKeyState(int virtualKey) {
  if (virtualKey <= 0 || virtualKey > 255) return 0;
  // A key counts as down if either the recorded state or the backend says so.
  bool down = g_keyDown[virtualKey] || GetWindowBackend().IsKeyHeld(virtualKey);
  // 0x8000 is the sign bit of a SHORT, so callers may test for a negative value. A held key with
  // its toggle on gives 0x8001.
  SHORT state = down ? static_cast<SHORT>(0x8000) : 0;
  if (g_keyToggled[virtualKey]) state |= 1;
  return state;
}

// The same state as GetKeyState with the toggle bit masked off, so the result is nonzero only
// while the key is down.
SHORT GetAsyncKeyState(int virtualKey) {
  return static_cast<SHORT>(GetKeyState(virtualKey) & static_cast<SHORT>(0x8000));
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = GetWindowBackend().GetCursorPos();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  return GetWindowBackend().SetCursorPos(x, y);
}

UINT GetDoubleClickTime() {
  return GetWindowBackend().GetDoubleClickTime();
}

// ---- metrics ----

int GetSystemMetrics(int index) {
  RECT full, avail;
  GetWindowBackend().GetScreenRects(&full, &avail);
  switch (index) {
    case SM_CXSCREEN:
      return full.right - full.left;
    case SM_CYSCREEN:
      return full.bottom - full.top;
    case SM_CXFULLSCREEN:
    // Full-screen and maximized sizes share the available rectangle: one from (0, 0) to (1920,
    // 1040) gives 1920 and 1040.
    case SM_CXMAXIMIZED:
      return avail.right - avail.left;
    case SM_CYFULLSCREEN:
    case SM_CYMAXIMIZED:
      return avail.bottom - avail.top;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return 16;
    case SM_CYCAPTION:
      return 20;
    case SM_CYMENU:
      return 20;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    default:
      return 0;
  }
}

// A fixed palette, independent of the user's desktop colours. COLOR_3DFACE and similar aliases
// need no case of their own, as they expand to values already listed.
DWORD GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW:
    case COLOR_BTNHIGHLIGHT:
    case COLOR_HIGHLIGHTTEXT:
      return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    case COLOR_MENUTEXT:
    case COLOR_CAPTIONTEXT:
    case COLOR_INFOTEXT:
    case COLOR_3DDKSHADOW:
    case COLOR_WINDOWFRAME:
      return RGB(0, 0, 0);
    case COLOR_BTNFACE:
    case COLOR_MENU:
    case COLOR_SCROLLBAR:
      return RGB(212, 208, 200);
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT:
      return RGB(128, 128, 128);
    case COLOR_3DLIGHT:
      return RGB(223, 223, 223);
    case COLOR_HIGHLIGHT:
    case COLOR_ACTIVECAPTION:
      return RGB(10, 36, 106);
    case COLOR_INACTIVECAPTION:
      return RGB(128, 128, 128);
    case COLOR_INFOBK:
      return RGB(255, 255, 225);
    case COLOR_BACKGROUND:
      return RGB(58, 110, 165);
    // Unlisted indexes get the button-face colour instead of black, which is what 0 would mean.
    default:
      return RGB(212, 208, 200);
  }
}

void ShowToolTipText(HWND window, POINT screenPoint, LPCSTR text) {
  // Null text reaches the backend as an empty string.
  GetWindowBackend().ShowToolTipText(window, screenPoint, text ? text : "");
}

void HideToolTipText() { GetWindowBackend().HideToolTipText(); }

BOOL MessageBeep(UINT) {
  GetWindowBackend().MessageBeep();
  return TRUE;
}

BOOL FlashWindow(HWND window, BOOL) {
  return GetWindowBackend().FlashWindow(window);
}

LONG GetDialogBaseUnits() {
  return GetWindowBackend().GetDialogBaseUnits();
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  return GetWindowBackend().MapDialogRect(dialog, rect);
}

// ---- input for tests ----

void SimulateMouse(HWND window, SimulatedMouse kind, UINT button, int x, int y, UINT modifiers) {
  GetWindowBackend().SimulateMouse(window, kind, button, x, y, modifiers);
}

void SimulateClick(HWND window, int x, int y, UINT modifiers) {
  SimulateMouse(window, kMousePress, MK_LBUTTON, x, y, modifiers);
  SimulateMouse(window, kMouseRelease, MK_LBUTTON, x, y, modifiers);
}

// The full sequence a user's double click produces: the first click arrives complete, then the
// second press comes as a double click with its own release.
void SimulateDoubleClick(HWND window, int x, int y, UINT modifiers) {
  SimulateClick(window, x, y, modifiers);
  SimulateMouse(window, kMouseDoubleClick, MK_LBUTTON, x, y, modifiers);
  SimulateMouse(window, kMouseRelease, MK_LBUTTON, x, y, modifiers);
}

void SimulateWheel(HWND window, int x, int y, int delta, UINT modifiers) {
  GetWindowBackend().SimulateWheel(window, x, y, delta, modifiers);
}

void SimulateKeyPress(HWND window, UINT virtualKey, UINT modifiers, const char* text) {
  GetWindowBackend().SimulateKeyPress(window, virtualKey, modifiers, text);
}

void SimulateKeyRelease(HWND window, UINT virtualKey, UINT modifiers) {
  GetWindowBackend().SimulateKeyRelease(window, virtualKey, modifiers);
}

void SimulateKey(HWND window, UINT virtualKey, UINT modifiers, const char* text) {
  SimulateKeyPress(window, virtualKey, modifiers, text);
  // The press may have destroyed the window, as Escape can do to a dialog, so the release is sent
  // only if the handle is still valid.
  if (IsWindow(window)) SimulateKeyRelease(window, virtualKey, modifiers);
}

void SimulateCloseRequest(HWND window) {
  GetWindowBackend().SimulateCloseRequest(window);
}

void PumpMessagesFor(int milliseconds) {
  GetWindowBackend().PumpMessagesFor(milliseconds);
}

bool SaveWindowImage(HWND window, const std::string& path) {
  return GetWindowBackend().SaveWindowImage(window, path);
}

void SimulateUpDownClick(HWND updown, bool up) {
  GetWindowBackend().SimulateUpDownClick(updown, up);
}

// ---- dropped files ----

namespace {

// What a drop handle points to: the paths and the position of the drop.
struct DropObject {
  std::vector<std::string> files;
  POINT point;
};

// The live handles. An object is in this set from MakeDropHandle until DragFinish.
std::set<DropObject*>& Drops() {
  static std::set<DropObject*> drops;
  return drops;
}

// Compares the pointer with the live set and never reads through it, so a finished or foreign
// handle yields null.
DropObject* LookupDrop(HDROP drop) {
  auto* object = static_cast<DropObject*>(drop);
  return Drops().count(object) ? object : nullptr;
}

}  // namespace

// The new object belongs to whoever holds the handle and is freed only by DragFinish.
HDROP MakeDropHandle(const std::vector<std::string>& files, POINT point) {
  auto* object = new DropObject{files, point};
  Drops().insert(object);
  return object;
}

void DragAcceptFiles(HWND window, BOOL accept) {
  GetWindowBackend().DragAcceptFiles(window, accept);
}

UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT bufferMax) {
  DropObject* object = LookupDrop(drop);
  if (!object) return 0;
  // This must come before the range check, which would otherwise answer 0 for the count request.
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(object->files.size());
  if (index >= object->files.size()) return 0;
  const std::string& path = object->files[index];
  // The length excludes the terminator, so a caller needs a buffer one larger. Handling a size of
  // 0 here also keeps the subtraction below from wrapping.
  if (!buffer || bufferMax == 0) return static_cast<UINT>(path.size());
  // Longer paths are cut to leave room for the terminator: 12 characters into a buffer of 8 copies
  // 7 and returns 7.
  size_t n = std::min(path.size(), static_cast<size_t>(bufferMax) - 1);
  std::memcpy(buffer, path.data(), n);
  buffer[n] = 0;
  return static_cast<UINT>(n);
}

BOOL DragQueryPoint(HDROP drop, LPPOINT point) {
  DropObject* object = LookupDrop(drop);
  if (!object || !point) return FALSE;
  *point = object->point;
  return TRUE;
}

// Frees the object and ends the handle. A second call finds nothing in the set and does nothing.
void DragFinish(HDROP drop) {
  DropObject* object = LookupDrop(drop);
  if (!object) return;
  // Removed from the set before the memory is freed, so the set holds only live objects.
  Drops().erase(object);
  delete object;
}

void SimulateFileDrop(HWND window, const std::vector<std::string>& paths, int x, int y) {
  GetWindowBackend().SimulateFileDrop(window, paths, x, y);
}
