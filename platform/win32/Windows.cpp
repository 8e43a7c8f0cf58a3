#include "platform/win32/Windows.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/qt/QtInternal.h"
#include "platform/win32/Cursors.h"
#include "platform/win32/Gdi.h"

namespace {

// ---- classes ----

struct ClassInfo {
  UINT style = 0;
  WNDPROC proc = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  HICON icon = nullptr;
};

std::string Lower(const char* text) {
  std::string out = text ? text : "";
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::map<std::string, ClassInfo>& Classes() {
  static std::map<std::string, ClassInfo> classes;
  return classes;
}

// ---- posted messages ----

const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::User + 0x3A1);

class PostedMessage : public QEvent {
 public:
  explicit PostedMessage(const MSG& msg) : QEvent(kPostedMessageEvent), msg_(msg) {}
  MSG msg_;
};

class MessageQueue : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() != kPostedMessageEvent) return QObject::event(event);
    MSG msg = static_cast<PostedMessage*>(event)->msg_;
    Deliver(msg);
    return true;
  }
  static void Deliver(MSG& msg) {
    if (msg.hwnd && !IsWindow(msg.hwnd)) return;
    NoteMessageTime(msg.time, ToQPoint(msg.pt));
    const FrameworkHooks& hooks = GetFrameworkHooks();
    if (hooks.preTranslate && hooks.preTranslate(&msg)) return;
    if (msg.hwnd) SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  }
};

MessageQueue* Queue() {
  EnsureGuiApplication();
  static MessageQueue* queue = new MessageQueue;
  return queue;
}

bool g_quitPosted = false;
int g_quitCode = 0;

DWORD g_messageTime = 0;
QPoint g_messagePos;

QElapsedTimer& Clock() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock;
}

// ---- timers ----

struct TimerKey {
  HWND window;
  UINT_PTR id;
  bool operator<(const TimerKey& o) const { return window != o.window ? window < o.window : id < o.id; }
};
std::map<TimerKey, QTimer*>& Timers() {
  static std::map<TimerKey, QTimer*> timers;
  return timers;
}
UINT_PTR g_nextThreadTimer = 1;

void KillTimersOf(HWND window) {
  auto& timers = Timers();
  for (auto it = timers.begin(); it != timers.end();) {
    if (it->first.window == window) {
      it->second->stop();
      it->second->deleteLater();
      it = timers.erase(it);
    } else {
      ++it;
    }
  }
}

HWND g_capture = nullptr;
void* g_nextFramework = nullptr;

Qt::WindowFlags FlagsFor(DWORD style, DWORD exStyle, bool topLevel) {
  Qt::WindowFlags flags;
  if (!topLevel) return flags;
  flags |= Qt::Window;
  if ((style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION) flags |= Qt::FramelessWindowHint;
  if (exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  if (exStyle & WS_EX_TOOLWINDOW) flags |= Qt::Tool;
  return flags;
}


}  // namespace

// ---- framework attachment ----

void AttachFrameworkToNextWindow(void* framework) {
  g_nextFramework = framework;
}

void* FrameworkOfWindow(HWND window) {
  WindowObject* object = LookupWindow(window);
  return object ? object->framework : nullptr;
}

void SetFrameworkOfWindow(HWND window, void* framework) {
  if (WindowObject* object = LookupWindow(window)) object->framework = framework;
}

void* TakePendingFramework() {
  void* framework = g_nextFramework;
  g_nextFramework = nullptr;
  return framework;
}

void NoteMessageTime(DWORD time, QPoint globalPos) {
  g_messageTime = time;
  g_messagePos = globalPos;
}

DWORD GetMessageTime() {
  return g_messageTime ? g_messageTime : static_cast<DWORD>(Clock().elapsed());
}

DWORD GetMessagePos() {
  return static_cast<DWORD>(MAKELONG(g_messagePos.x(), g_messagePos.y()));
}

// ---- classes ----

ATOM RegisterClass(const WNDCLASS* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !*windowClass->lpszClassName) return 0;
  std::string key = Lower(windowClass->lpszClassName);
  if (IsControlClass(key)) return 0;
  ClassInfo info;
  info.style = windowClass->style;
  info.proc = windowClass->lpfnWndProc ? windowClass->lpfnWndProc : DefWindowProc;
  info.cursor = windowClass->hCursor;
  info.background = windowClass->hbrBackground;
  info.icon = windowClass->hIcon;
  Classes()[key] = info;
  return static_cast<ATOM>(0xC000 + Classes().size());
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out) {
  auto it = Classes().find(Lower(className));
  if (it == Classes().end() || !out) return FALSE;
  std::memset(out, 0, sizeof(*out));
  out->style = it->second.style;
  out->lpfnWndProc = it->second.proc;
  out->hCursor = it->second.cursor;
  out->hbrBackground = it->second.background;
  out->hIcon = it->second.icon;
  out->lpszClassName = className;
  return TRUE;
}

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  static std::map<std::string, std::string> names;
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

WNDPROC FindClassProc(const char* className, UINT* classStyle, HCURSOR* cursor) {
  auto it = Classes().find(Lower(className));
  if (it != Classes().end()) {
    *classStyle = it->second.style;
    *cursor = it->second.cursor;
    return it->second.proc;
  }
  *classStyle = CS_DBLCLKS;
  *cursor = nullptr;
  WNDPROC control = ControlClassProc(Lower(className));
  return control ? control : DefWindowProc;
}

// ---- creation and destruction ----

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  EnsureGuiApplication();
  void* framework = TakePendingFramework();
  bool child = (style & WS_CHILD) != 0;
  WindowObject* parentObject = LookupWindow(parent);
  if (child && !parentObject) return nullptr;
  std::string cls = Lower(className);
  QWidget* parentWidget = parentObject ? parentObject->ClientWidget() : nullptr;
  QWidget* widget = nullptr;
  if (IsControlClass(cls)) {
    if (!child) return nullptr;
    widget = CreateControlWidget(cls, style, windowName, parentWidget);
  } else if (QWidget* special = CreateFrameworkWidget(cls, style, exStyle, parentWidget, !child)) {
    widget = special;
    widget->setWindowTitle(FromAnsi(windowName));
  } else {
    widget = new WndWidget(parentWidget, FlagsFor(style, exStyle, !child));
    widget->setWindowTitle(FromAnsi(windowName));
  }
  if (x == CW_USEDEFAULT) x = y = child ? 0 : 100;
  if (width == CW_USEDEFAULT) {
    width = 640;
    height = 480;
  }
  // A combo box's height in a template includes its drop-down list.
  if (cls == "combobox") height = std::min(height, widget->sizeHint().height());
  widget->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
  UINT id = child ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(menuOrId)) : 0;
  WindowObject* object =
      RegisterWindow(widget, cls.c_str(), style, exStyle, id, child ? parentObject : nullptr, child ? nullptr : parent);
  if (!child) object->menu = menuOrId;
  object->framework = framework;
  if (cls == "msctls_updown32") AttachAutoBuddy(object);
  AttachFrameworkWidget(object);
  if (auto* plain = dynamic_cast<WndWidget*>(widget)) plain->AttachImage(object->Handle());
  HWND hwnd = object->Handle();

  CREATESTRUCT cs{param, instance, menuOrId, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                  className, exStyle};
  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;
  if (style & WS_DISABLED) widget->setEnabled(false);
  if (exStyle & WS_EX_ACCEPTFILES) widget->setAcceptDrops(true);
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(widget->width(), widget->height()));
  SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(widget->x(), widget->y()));
  if (IsWindow(hwnd) && (style & WS_VISIBLE)) {
    if (style & WS_MAXIMIZE)
      widget->showMaximized();
    else
      widget->show();
  }
  return IsWindow(hwnd) ? hwnd : nullptr;
}

namespace {

void SendDestroy(WindowObject* object) {
  SendMessage(object->Handle(), WM_DESTROY, 0, 0);
  std::vector<WindowObject*> children = object->children;
  for (WindowObject* child : children)
    if (IsLiveWindow(child) && !child->destroying) {
      child->destroying = true;
      SendDestroy(child);
    }
}

void SendNcDestroy(WindowObject* object) {
  std::vector<WindowObject*> children = object->children;
  for (WindowObject* child : children)
    if (IsLiveWindow(child)) SendNcDestroy(child);
  HWND hwnd = object->Handle();
  KillTimersOf(hwnd);
  if (g_capture == hwnd) g_capture = nullptr;
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  object->framework = nullptr;
  if (GetFrameworkHooks().destroyed) GetFrameworkHooks().destroyed(hwnd);
  if (auto* plain = dynamic_cast<WndWidget*>(object->widget.data())) plain->DetachImage();
  if (object->onDestroyed) object->onDestroyed();
  object->onDestroyed = nullptr;
}

void Unregister(WindowObject* object) {
  std::vector<WindowObject*> children = object->children;
  for (WindowObject* child : children) {
    if (!IsLiveWindow(child)) continue;
    Unregister(child);
  }
  // The parent's widget deletes the child widgets; forget them first.
  UnregisterWindow(object);
}

}  // namespace

BOOL DestroyWindow(HWND window) {
  WindowObject* object = LookupWindow(window);
  if (!object) return FALSE;
  if (object->destroying) return TRUE;
  object->destroying = true;
  // Owned windows go first, as Windows destroys them with their owner.
  for (WindowObject* other : AllWindows())
    if (IsLiveWindow(other) && other->owner == window && !other->destroying) DestroyWindow(other->Handle());
  if (g_capture == window) ReleaseCapture();
  if (object->widget) object->widget->hide();
  SendDestroy(object);
  SendNcDestroy(object);
  Unregister(object);
  return TRUE;
}

int GetClassName(HWND window, LPSTR buffer, int bufferMax) {
  WindowObject* object = LookupWindow(window);
  if (!object || !buffer || bufferMax <= 0) return 0;
  size_t n = std::min(object->className.size(), static_cast<size_t>(bufferMax) - 1);
  std::memcpy(buffer, object->className.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

BOOL IsWindow(HWND window) {
  WindowObject* object = LookupWindow(window);
  return object != nullptr;
}

// ---- messages ----

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowObject* object = LookupWindow(window);
  if (!object) return 0;
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SETTEXT:
      if (object->widget) object->widget->setWindowTitle(FromAnsi(reinterpret_cast<LPCSTR>(lParam)));
      return TRUE;
    case WM_GETTEXT: {
      if (!object->widget || wParam == 0 || !lParam) return 0;
      std::string text = ToAnsi(object->widget->windowTitle());
      size_t n = std::min(text.size(), static_cast<size_t>(wParam) - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), text.data(), n);
      reinterpret_cast<char*>(lParam)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return object->widget ? static_cast<LRESULT>(ToAnsi(object->widget->windowTitle()).size()) : 0;
    case WM_SETCURSOR: {
      // A child asks its parent first; a window that does not decide shows its class cursor.
      if (object->parent) {
        if (SendMessage(object->parent->Handle(), WM_SETCURSOR, wParam, lParam)) return TRUE;
        if (!IsLiveWindow(object)) return TRUE;
      }
      if (LOWORD(lParam) == HTCLIENT) SetCursor(object->classCursor ? object->classCursor : ArrowCursor());
      return FALSE;
    }
    case WM_MOUSEWHEEL:
      if (object->parent) return SendMessage(object->parent->Handle(), message, wParam, lParam);
      object->defaultReached = true;
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      return 0;
    case WM_MOUSEACTIVATE:
      return 1;
    case WM_GETDLGCODE:
      return 0;
    default:
      object->defaultReached = true;
      return 0;
  }
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : DefWindowProc(window, message, wParam, lParam);
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowObject* object = LookupWindow(window);
  if (!object) return 0;
  const FrameworkHooks& hooks = GetFrameworkHooks();
  if (object->framework && hooks.dispatch) return hooks.dispatch(object->framework, window, message, wParam, lParam);
  return CallWindowProc(object->proc, window, message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !IsWindow(window)) return FALSE;
  MSG msg{window, message, wParam, lParam, static_cast<DWORD>(Clock().elapsed()), {0, 0}};
  GetCursorPos(&msg.pt);
  QCoreApplication::postEvent(Queue(), new PostedMessage(msg));
  return TRUE;
}

BOOL PostThreadMessage(DWORD, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessage(nullptr, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  g_quitPosted = true;
  g_quitCode = exitCode;
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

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
  EnsureGuiApplication();
  Queue();
  bool any = false;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  for (int pass = 0; pass < 1000; ++pass) {
    bool did = dispatcher ? dispatcher->processEvents(QEventLoop::AllEvents) : false;
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!did) break;
    any = true;
  }
  FreeRetiredWindowObjects();
  return any ? TRUE : FALSE;
}

// ---- timers ----

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  if (window && !IsWindow(window)) return 0;
  Queue();
  if (!window) id = id ? id : g_nextThreadTimer++;
  TimerKey key{window, id};
  auto& timers = Timers();
  QTimer* timer;
  auto it = timers.find(key);
  if (it != timers.end()) {
    timer = it->second;
    timer->disconnect();
  } else {
    timer = new QTimer(Queue());
    timers[key] = timer;
  }
  timer->setInterval(static_cast<int>(std::max<UINT>(elapseMs, 1)));
  QObject::connect(timer, &QTimer::timeout, [window, id, proc] {
    DWORD now = static_cast<DWORD>(Clock().elapsed());
    if (window && !IsWindow(window)) return;
    if (proc)
      proc(window, WM_TIMER, id, now);
    else if (window)
      SendMessage(window, WM_TIMER, id, 0);
  });
  timer->start();
  return id ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  auto& timers = Timers();
  auto it = timers.find(TimerKey{window, id});
  if (it == timers.end()) return FALSE;
  it->second->stop();
  it->second->deleteLater();
  timers.erase(it);
  return TRUE;
}

// ---- relations ----

HWND GetParent(HWND window) {
  WindowObject* object = LookupWindow(window);
  if (!object) return nullptr;
  if (object->parent) return object->parent->Handle();
  return IsWindow(object->owner) ? object->owner : nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
  WindowObject* object = LookupWindow(child);
  WindowObject* parent = LookupWindow(newParent);
  if (!object || !parent) return nullptr;
  HWND old = GetParent(child);
  if (object->parent) {
    auto& siblings = object->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
  }
  object->parent = parent;
  parent->children.push_back(object);
  object->style = (object->style & ~WS_POPUP) | WS_CHILD;
  bool visible = object->widget->isVisible();
  object->widget->setParent(parent->widget, Qt::WindowFlags());
  if (visible) object->widget->show();
  return old;
}

HWND GetWindow(HWND window, UINT relation) {
  WindowObject* object = LookupWindow(window);
  if (!object) return nullptr;
  if (relation == GW_CHILD) return object->children.empty() ? nullptr : object->children.front()->Handle();
  if (relation == GW_OWNER) return IsWindow(object->owner) ? object->owner : nullptr;
  if (!object->parent) return nullptr;
  auto& siblings = object->parent->children;
  auto it = std::find(siblings.begin(), siblings.end(), object);
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings.front()->Handle();
    case GW_HWNDLAST:
      return siblings.back()->Handle();
    case GW_HWNDNEXT:
      return (it != siblings.end() && it + 1 != siblings.end()) ? (*(it + 1))->Handle() : nullptr;
    case GW_HWNDPREV:
      return (it != siblings.begin() && it != siblings.end()) ? (*(it - 1))->Handle() : nullptr;
    default:
      return nullptr;
  }
}

HWND GetTopWindow(HWND window) {
  return GetWindow(window, GW_CHILD);
}

HWND GetDlgItem(HWND dialog, int id) {
  WindowObject* object = LookupWindow(dialog);
  if (!object) return nullptr;
  for (WindowObject* child : object->children)
    if (static_cast<int>(child->id) == id && !child->destroying) return child->Handle();
  return nullptr;
}

int GetDlgCtrlID(HWND window) {
  WindowObject* object = LookupWindow(window);
  return object ? static_cast<int>(object->id) : 0;
}

BOOL IsChild(HWND parent, HWND window) {
  WindowObject* object = LookupWindow(window);
  for (WindowObject* p = object ? object->parent : nullptr; p; p = p->parent)
    if (p->Handle() == parent) return TRUE;
  return FALSE;
}

HWND GetDesktopWindow() {
  return nullptr;
}

HWND GetActiveWindow() {
  if (!HaveGuiApplication()) return nullptr;
  return HandleForWidget(QApplication::activeWindow());
}

HWND SetActiveWindow(HWND window) {
  HWND previous = GetActiveWindow();
  if (WindowObject* object = LookupWindow(window)) {
    object->widget->window()->activateWindow();
    object->widget->window()->raise();
  }
  return previous;
}

HWND GetForegroundWindow() {
  return GetActiveWindow();
}

BOOL SetForegroundWindow(HWND window) {
  if (!IsWindow(window)) return FALSE;
  SetActiveWindow(window);
  return TRUE;
}

HWND WindowFromPoint(POINT screenPoint) {
  if (!HaveGuiApplication()) return nullptr;
  return HandleForWidget(QApplication::widgetAt(ToQPoint(screenPoint)));
}

LONG_PTR GetWindowLongPtr(HWND window, int index) {
  WindowObject* object = LookupWindow(window);
  if (!object) return 0;
  switch (index) {
    case GWL_STYLE: {
      DWORD style = object->style & ~(WS_VISIBLE | WS_DISABLED);
      if (object->widget && object->widget->isVisible()) style |= WS_VISIBLE;
      if (object->widget && !object->widget->isEnabled()) style |= WS_DISABLED;
      return static_cast<LONG_PTR>(style);
    }
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(object->exStyle);
    case GWL_ID:
      return static_cast<LONG_PTR>(object->id);
    case GWLP_USERDATA:
      return object->userData;
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(object->proc);
    default:
      return 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  WindowObject* object = LookupWindow(window);
  if (!object) return 0;
  LONG_PTR old = GetWindowLongPtr(window, index);
  switch (index) {
    case GWL_STYLE:
      object->style = static_cast<DWORD>(value);
      break;
    case GWL_EXSTYLE:
      object->exStyle = static_cast<DWORD>(value);
      break;
    case GWL_ID:
      object->id = static_cast<UINT>(value);
      break;
    case GWLP_USERDATA:
      object->userData = value;
      break;
    case GWLP_WNDPROC:
      object->proc = reinterpret_cast<WNDPROC>(value);
      break;
    default:
      break;
  }
  return old;
}

// ---- text ----

BOOL SetWindowText(HWND window, LPCSTR text) {
  if (!IsWindow(window)) return FALSE;
  return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND window, LPSTR buffer, int bufferMax) {
  if (!buffer || bufferMax <= 0) return 0;
  buffer[0] = 0;
  return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(bufferMax), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
  return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

std::string GetWindowTextString(HWND window) {
  int length = GetWindowTextLength(window);
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int got = GetWindowText(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return text;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  return SetWindowText(GetDlgItem(dialog, id), text);
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int bufferMax) {
  return static_cast<UINT>(GetWindowText(GetDlgItem(dialog, id), buffer, bufferMax));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[32];
  if (isSigned)
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(value));
  else
    std::snprintf(text, sizeof(text), "%u", value);
  return SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  std::string text = GetWindowTextString(item);
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (isSigned && (*p == '-' || *p == '+')) negative = (*p++ == '-');
  if (*p < '0' || *p > '9') return 0;
  unsigned long long value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + static_cast<unsigned>(*p++ - '0');
    if (value > 0xFFFFFFFFull) return 0;
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p) return 0;
  if (isSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  if (translated) *translated = TRUE;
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
  WindowObject* object = LookupWindow(dialog);
  if (!object) return FALSE;
  for (WindowObject* child : object->children) {
    int id = static_cast<int>(child->id);
    if (id >= firstId && id <= lastId)
      SendMessage(child->Handle(), BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

// ---- visibility and geometry ----

BOOL ShowWindow(HWND window, int command) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return FALSE;
  QWidget* widget = object->widget;
  BOOL wasVisible = widget->isVisible() ? TRUE : FALSE;
  switch (command) {
    case SW_HIDE:
      widget->hide();
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      widget->showMinimized();
      break;
    case SW_SHOWMAXIMIZED:
      widget->showMaximized();
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      if (widget->isWindow())
        widget->showNormal();
      else
        widget->show();
      break;
    default:
      widget->show();
      break;
  }
  return wasVisible;
}

BOOL IsWindowVisible(HWND window) {
  WindowObject* object = LookupWindow(window);
  return object && object->widget && object->widget->isVisible() ? TRUE : FALSE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return FALSE;
  BOOL wasDisabled = object->widget->isEnabled() ? FALSE : TRUE;
  object->widget->setEnabled(enable != FALSE);
  SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
  WindowObject* object = LookupWindow(window);
  return object && object->widget && object->widget->isEnabled() ? TRUE : FALSE;
}

BOOL IsIconic(HWND window) {
  WindowObject* object = LookupWindow(window);
  return object && object->widget && object->widget->isMinimized() ? TRUE : FALSE;
}

BOOL IsZoomed(HWND window) {
  WindowObject* object = LookupWindow(window);
  return object && object->widget && object->widget->isMaximized() ? TRUE : FALSE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return FALSE;
  object->widget->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
  if (repaint) object->widget->update();
  return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return FALSE;
  QWidget* widget = object->widget;
  if (!(flags & SWP_NOMOVE)) widget->move(x, y);
  if (!(flags & SWP_NOSIZE)) widget->resize(std::max(cx, 0), std::max(cy, 0));
  if (!(flags & SWP_NOZORDER)) {
    if (insertAfter == HWND_TOPMOST && widget->isWindow()) {
      widget->setWindowFlag(Qt::WindowStaysOnTopHint, true);
      object->exStyle |= WS_EX_TOPMOST;
    } else if (insertAfter == HWND_NOTOPMOST && widget->isWindow()) {
      widget->setWindowFlag(Qt::WindowStaysOnTopHint, false);
      object->exStyle &= ~WS_EX_TOPMOST;
    }
    if (insertAfter == HWND_BOTTOM)
      widget->lower();
    else
      widget->raise();
  }
  if (flags & SWP_SHOWWINDOW) widget->show();
  if (flags & SWP_HIDEWINDOW) widget->hide();
  return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget || !rect) return FALSE;
  QWidget* widget = object->widget;
  QRect r = widget->isWindow() ? widget->frameGeometry() : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
  *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
  WindowObject* object = LookupWindow(window);
  if (!object || !rect) return FALSE;
  QRect r = ClientRectOf(object);
  *rect = RECT{0, 0, r.width(), r.height()};
  return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget || !point) return FALSE;
  *point = ToPoint(object->ClientWidget()->mapToGlobal(ToQPoint(*point)));
  return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget || !point) return FALSE;
  *point = ToPoint(object->ClientWidget()->mapFromGlobal(ToQPoint(*point)));
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT origin{0, 0};
  if (from) ClientToScreen(from, &origin);
  POINT target{0, 0};
  if (to) ClientToScreen(to, &target);
  int dx = origin.x - target.x;
  int dy = origin.y - target.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(dx, dy);
}

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget || !placement) return FALSE;
  QWidget* widget = object->widget;
  std::memset(placement, 0, sizeof(*placement));
  placement->length = sizeof(WINDOWPLACEMENT);
  placement->showCmd = widget->isMaximized() ? SW_SHOWMAXIMIZED : (widget->isMinimized() ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
  QRect r = widget->isWindow() ? widget->normalGeometry() : widget->geometry();
  if (!r.isValid()) r = widget->geometry();
  placement->rcNormalPosition = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  placement->ptMinPosition = POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  return TRUE;
}

BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget || !placement) return FALSE;
  const RECT& r = placement->rcNormalPosition;
  QWidget* widget = object->widget;
  if (r.right > r.left && r.bottom > r.top) widget->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  ShowWindow(window, static_cast<int>(placement->showCmd));
  return TRUE;
}

BOOL BringWindowToTop(HWND window) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return FALSE;
  object->widget->raise();
  return TRUE;
}

// ---- painting ----

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return FALSE;
  if (rect)
    object->widget->update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
  else
    object->widget->update();
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT*) {
  return IsWindow(window);
}

// The window paints now, as Windows sends WM_PAINT at once; the screen follows.
BOOL UpdateWindow(HWND window) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return FALSE;
  if (dynamic_cast<WndWidget*>(object->widget.data()) && object->widget->isVisible()) {
    PaintWindow(object, ClientRectOf(object), nullptr);
    if (!IsLiveWindow(object) || !object->widget) return TRUE;
    object->widget->update();
  } else {
    object->widget->repaint();
  }
  return TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN, UINT flags) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return FALSE;
  if (flags & (RDW_INVALIDATE | RDW_INTERNALPAINT)) InvalidateRect(window, rect, FALSE);
  if (flags & RDW_UPDATENOW) UpdateWindow(window);
  return TRUE;
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->inPaint) {
    if (rect) *rect = RECT{0, 0, 0, 0};
    return FALSE;
  }
  const QRect& r = object->paintRect;
  if (rect) *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return TRUE;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  WindowObject* object = LookupWindow(window);
  if (!object || !paint) return nullptr;
  std::memset(paint, 0, sizeof(*paint));
  QRect r = object->inPaint ? object->paintRect : ClientRectOf(object);
  paint->rcPaint = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  paint->fErase = FALSE;
  paint->hdc = GetDC(window);
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint && paint->hdc) ReleaseDC(window, paint->hdc);
  return TRUE;
}

// ---- capture, focus, cursor position ----

HWND SetCapture(HWND window) {
  HWND previous = g_capture;
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return previous;
  if (previous && previous != window) {
    if (WindowObject* old = LookupWindow(previous))
      if (old->widget) old->widget->releaseMouse();
    g_capture = nullptr;
    SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  }
  g_capture = window;
  object->widget->grabMouse();
  return previous;
}

BOOL ReleaseCapture() {
  HWND previous = g_capture;
  if (!previous) return TRUE;
  g_capture = nullptr;
  if (WindowObject* object = LookupWindow(previous)) {
    if (object->widget) object->widget->releaseMouse();
    SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}

HWND GetCapture() {
  return IsWindow(g_capture) ? g_capture : nullptr;
}

HWND SetFocus(HWND window) {
  HWND previous = GetFocus();
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return previous;
  QWidget* widget = object->widget;
  if (widget->focusPolicy() == Qt::NoFocus) widget->setFocusPolicy(Qt::ClickFocus);
  QWidget* top = widget->window();
  if (top->isVisible() && QApplication::activeWindow() != top) top->activateWindow();
  widget->setFocus(Qt::OtherFocusReason);
  return previous;
}

HWND GetFocus() {
  if (!HaveGuiApplication()) return nullptr;
  QWidget* focus = QApplication::focusWidget();
  return focus ? HandleForWidget(focus) : nullptr;
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = HaveGuiApplication() ? ToPoint(QCursor::pos()) : POINT{0, 0};
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  if (!HaveGuiApplication()) return FALSE;
  QCursor::setPos(x, y);
  return TRUE;
}

UINT GetDoubleClickTime() {
  return HaveGuiApplication() ? static_cast<UINT>(QApplication::doubleClickInterval()) : 500u;
}

// ---- metrics ----

int GetSystemMetrics(int index) {
  EnsureGuiApplication();
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect full = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
  QRect avail = screen ? screen->availableGeometry() : full;
  switch (index) {
    case SM_CXSCREEN:
      return full.width();
    case SM_CYSCREEN:
      return full.height();
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED:
      return avail.width();
    case SM_CYFULLSCREEN:
    case SM_CYMAXIMIZED:
      return avail.height();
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
    default:
      return RGB(212, 208, 200);
  }
}

BOOL MessageBeep(UINT) {
  if (HaveGuiApplication()) QApplication::beep();
  return TRUE;
}

BOOL FlashWindow(HWND window, BOOL) {
  WindowObject* object = LookupWindow(window);
  if (object && object->widget) QApplication::alert(object->widget->window());
  return IsWindow(window);
}

LONG GetDialogBaseUnits() {
  return MAKELONG(DialogBaseUnitX(), DialogBaseUnitY());
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  if (!rect) return FALSE;
  rect->left = DialogUnitsToPixelsX(dialog, rect->left);
  rect->right = DialogUnitsToPixelsX(dialog, rect->right);
  rect->top = DialogUnitsToPixelsY(dialog, rect->top);
  rect->bottom = DialogUnitsToPixelsY(dialog, rect->bottom);
  return TRUE;
}
