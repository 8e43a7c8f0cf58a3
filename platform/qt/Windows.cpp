// Windows over Qt widgets: creation and destruction, messages and timers, geometry,
// painting, capture and focus.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QToolTip>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/qt/internal/QtWindowBackend.h"
#include "platform/qt/internal/QtInternal.h"
#include "platform/win32/Cursors.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Menus.h"

namespace {

// ---- posted messages ----

const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::User + 0x3A1);

// Wraps a copy of one MSG so that Qt's event queue can carry it. PostMessage allocates it,
// postEvent takes ownership, and Qt deletes it once MessageQueue::event has returned.
class PostedMessage : public QEvent {
 public:
  explicit PostedMessage(const MSG& msg) : QEvent(kPostedMessageEvent), msg_(msg) {}
  MSG msg_;
};

class MessageQueue : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() != kPostedMessageEvent) return QObject::event(event);
    // Copied out of the event because Deliver passes a modifiable MSG to the preTranslate hook.
    MSG msg = static_cast<PostedMessage*>(event)->msg_;
    Deliver(msg);
    return true;
  }
  // Plays the part of a message loop's translate and dispatch steps. The hook sees the message
  // first and can consume it by returning true. A message without a window reaches the hook and
  // goes no further.
  static void Deliver(MSG& msg) {
    // The window may have been destroyed between posting and delivery, in which case the message
    // is dropped before its time is noted or the hook runs.
    if (msg.hwnd && !IsWindow(msg.hwnd)) return;
    NoteMessageTime(msg.time, msg.pt);
    const FrameworkHooks& hooks = GetFrameworkHooks();
    if (hooks.preTranslate && hooks.preTranslate(&msg)) return;
    if (msg.hwnd) SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  }
};

MessageQueue* Queue() {
  EnsureGuiApplication();
  // Created on first use and never deleted. A QObject belongs to the thread that creates it, so
  // the first caller fixes the thread on which posted messages are delivered. It is also the
  // parent of the QTimers made in SetTimer.
  static MessageQueue* queue = new MessageQueue;
  return queue;
}

// ---- timers ----

struct TimerKey {
  HWND window;
  UINT_PTR id;
  // Orders by window, then by id, so two windows can use the same timer id without clashing.
  // Timers without a window are kept under a null handle.
  bool operator<(const TimerKey& o) const { return window != o.window ? window < o.window : id < o.id; }
};
std::map<TimerKey, QTimer*>& Timers() {
  static std::map<TimerKey, QTimer*> timers;
  return timers;
}
// Next id for a timer that has neither a window nor an id of its own. The first such timer gets 1,
// the next 2.
UINT_PTR g_nextThreadTimer = 1;

// Called from SendNcDestroy so that no timer outlives its window. The objects go through
// deleteLater because the window may be closing from inside one of these timers' own timeout.
void KillTimersOf(HWND window) {
  auto& timers = Timers();
  for (auto it = timers.begin(); it != timers.end();) {
    if (it->first.window == window) {
      it->second->stop();
      it->second->deleteLater();
      // Erasing invalidates the current iterator, so the loop goes on from the one erase returns
      // and advances by itself only when nothing was removed.
      it = timers.erase(it);
    } else {
      ++it;
    }
  }
}

// Window that holds the mouse capture, or null. SetCapture and ReleaseCapture change it together
// with Qt's mouse grab, and SendNcDestroy clears it for a window that dies while holding it.
HWND g_capture = nullptr;

// Translates window styles to Qt flags for a top-level widget. A child gets empty flags, since
// Qt::Window would turn it into a separate window.
Qt::WindowFlags FlagsFor(DWORD style, DWORD exStyle, bool topLevel) {
  Qt::WindowFlags flags;
  if (!topLevel) return flags;
  flags |= Qt::Window;
  // WS_CAPTION is made of two bits, one of them WS_BORDER, so the whole mask has to match. A popup
  // with just WS_BORDER has 0x00800000 of 0x00C00000 set, counts as having no caption and becomes
  // frameless.
  if ((style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION) flags |= Qt::FramelessWindowHint;
  if (exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  if (exStyle & WS_EX_TOOLWINDOW) flags |= Qt::Tool;
  return flags;
}


}  // namespace

// ---- framework attachment ----

void* QtWindowBackend::FrameworkOfWindow(HWND window) {
  WindowObject* object = LookupWindow(window);
  return object ? object->framework : nullptr;
}

// Decides where later messages go: with a framework object set, SendMessage uses the dispatch
// hook, and with null it falls back to the window procedure.
void QtWindowBackend::SetFrameworkOfWindow(HWND window, void* framework) {
  if (WindowObject* object = LookupWindow(window)) object->framework = framework;
}

// ---- classes ----

// ---- creation and destruction ----

HWND QtWindowBackend::CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                                     LPVOID param) {
  EnsureGuiApplication();
  void* framework = TakePendingFramework();
  bool child = (style & WS_CHILD) != 0;
  WindowObject* parentObject = LookupWindow(parent);
  // A child needs a live parent. A top-level window may have none, and its parent argument is
  // recorded further down as its owner instead.
  if (child && !parentObject) return nullptr;
  std::string cls = LowerClassName(className);
  QWidget* parentWidget = parentObject ? parentObject->ClientWidget() : nullptr;
  QWidget* widget = nullptr;
  if (IsControlClass(cls)) {
    // The built-in control classes exist as children only, so asking for one without WS_CHILD
    // fails.
    if (!child) return nullptr;
    widget = CreateControlWidget(cls, style, windowName, parentWidget);
  } else if (QWidget* special = CreateFrameworkWidget(cls, style, exStyle, parentWidget, !child)) {
    widget = special;
    widget->setWindowTitle(FromAnsi(windowName));
  } else {
    widget = new WndWidget(parentWidget, FlagsFor(style, exStyle, !child));
    widget->setWindowTitle(FromAnsi(windowName));
  }
  // CW_USEDEFAULT in x overrides y as well: a top-level window lands at 100,100 and a child at
  // 0,0. Likewise CW_USEDEFAULT as the width replaces both dimensions with 640 by 480, whatever
  // height was passed.
  if (x == CW_USEDEFAULT) x = y = child ? 0 : 100;
  if (width == CW_USEDEFAULT) {
    width = 640;
    height = 480;
  }
  // A combo box's height in a template includes its drop-down list.
  if (cls == "combobox") height = std::min(height, widget->sizeHint().height());
  widget->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
  // One argument serves two purposes: for a child it holds the control id, for a top-level window
  // the menu handle, which is stored below and destroyed with the window.
  UINT id = child ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(menuOrId)) : 0;
  WindowObject* object =
      RegisterWindow(widget, cls.c_str(), style, exStyle, id, child ? parentObject : nullptr, child ? nullptr : parent);
  if (!child) object->menu = menuOrId;
  // Must be set before the first SendMessage below, because SendMessage looks at this field to
  // choose the dispatch hook. Otherwise WM_NCCREATE and WM_CREATE would go to the plain window
  // procedure.
  object->framework = framework;
  if (cls == "msctls_updown32") AttachAutoBuddy(object);
  AttachFrameworkWidget(object);
  if (auto* plain = dynamic_cast<WndWidget*>(widget)) plain->AttachImage(object->Handle());
  HWND hwnd = object->Handle();

  // CREATESTRUCT lists height before width and y before x. The values are the resolved ones, after
  // the defaults and the combo box limit, not the raw arguments.
  CREATESTRUCT cs{param, instance, menuOrId, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                  className, exStyle};
  // Zero from WM_NCCREATE cancels the creation. DefWindowProc answers TRUE, so a handler that
  // passes the message on lets it continue.
  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // The handler may have destroyed its own window, so the handle is checked again before the next
  // message. The same check follows WM_CREATE, where the result that refuses the window is -1 and
  // not zero.
  if (!IsWindow(hwnd)) return nullptr;
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;
  if (style & WS_DISABLED) widget->setEnabled(false);
  if (exStyle & WS_EX_ACCEPTFILES) widget->setAcceptDrops(true);
  // Size and position are announced before the window is shown, so handlers can lay out their
  // contents first. The low word holds the width and the high word the height: 640 by 480 is sent
  // as 0x01E00280.
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(widget->width(), widget->height()));
  SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(widget->x(), widget->y()));
  // Those handlers too may have closed the window, so it is shown, and its handle returned, only
  // if it still exists.
  if (IsWindow(hwnd) && (style & WS_VISIBLE)) {
    if (style & WS_MAXIMIZE)
      widget->showMaximized();
    else
      widget->show();
  }
  return IsWindow(hwnd) ? hwnd : nullptr;
}

namespace {

// First pass of destruction, from the top down: a window hears WM_DESTROY while its children still
// exist.
void SendDestroy(WindowObject* object) {
  SendMessage(object->Handle(), WM_DESTROY, 0, 0);
  // Works on a copy, since a handler may destroy or detach children and change the original list.
  // IsLiveWindow then filters out entries that have gone in the meantime.
  std::vector<WindowObject*> children = object->children;
  for (WindowObject* child : children)
    if (IsLiveWindow(child) && !child->destroying) {
      // Marked before its message is sent, so a DestroyWindow call on this child from a handler
      // returns at once and does not start a second teardown.
      child->destroying = true;
      SendDestroy(child);
    }
}

// Second pass, from the bottom up: children finish before their parent. The window is still
// registered here, so WM_NCDESTROY can be delivered through SendMessage.
void SendNcDestroy(WindowObject* object) {
  std::vector<WindowObject*> children = object->children;
  for (WindowObject* child : children)
    if (IsLiveWindow(child)) SendNcDestroy(child);
  HWND hwnd = object->Handle();
  KillTimersOf(hwnd);
  if (g_capture == hwnd) g_capture = nullptr;
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  // Detached after WM_NCDESTROY, so the framework object still receives that last message. The
  // destroyed hook runs afterwards, when the window no longer points to the object.
  object->framework = nullptr;
  if (GetFrameworkHooks().destroyed) GetFrameworkHooks().destroyed(hwnd);
  if (auto* plain = dynamic_cast<WndWidget*>(object->widget.data())) plain->DetachImage();
  if (object->onDestroyed) object->onDestroyed();
  object->onDestroyed = nullptr;
}

// Last pass, again children first. It runs when the messages of the whole tree have been sent,
// because SendMessage can no longer find a window once it is unregistered.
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

// Runs in a fixed order: owned windows, capture, hiding, WM_DESTROY down the tree, WM_NCDESTROY up
// the tree, unregistering, and finally the menu. An unknown handle gives FALSE.
BOOL QtWindowBackend::DestroyWindow(HWND window) {
  WindowObject* object = LookupWindow(window);
  if (!object) return FALSE;
  // A handler that destroys the window again while it is being torn down ends up here and gets
  // TRUE without repeating any step.
  if (object->destroying) return TRUE;
  object->destroying = true;
  // Owned windows go first, as Windows destroys them with their owner.
  for (WindowObject* other : AllWindows())
    if (IsLiveWindow(other) && other->owner == window && !other->destroying) DestroyWindow(other->Handle());
  // Released while the window is still registered, so it gets WM_CAPTURECHANGED. A descendant that
  // holds the capture has it cleared in SendNcDestroy without that message.
  if (g_capture == window) ReleaseCapture();
  if (object->widget) object->widget->hide();
  SendDestroy(object);
  SendNcDestroy(object);
  // As on Windows, a window's menu goes with it; one taken off before (SetMenu) stays.
  HMENU menu = object->menu;
  // The menu is read after the destroy messages, so a handler could still take it off. It is
  // destroyed once the window is unregistered and no longer refers to it.
  object->menu = nullptr;
  Unregister(object);
  if (menu && ::IsMenu(menu)) ::DestroyMenu(menu);
  return TRUE;
}

// Copies at most bufferMax - 1 bytes and always ends the text with a zero. With a buffer of 5,
// "combobox" becomes "comb" and the result is 4. A size of zero or less is refused first, as
// subtracting 1 would wrap around.
int QtWindowBackend::GetClassName(HWND window, LPSTR buffer, int bufferMax) {
  WindowObject* object = LookupWindow(window);
  if (!object || !buffer || bufferMax <= 0) return 0;
  size_t n = std::min(object->className.size(), static_cast<size_t>(bufferMax) - 1);
  std::memcpy(buffer, object->className.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

BOOL QtWindowBackend::IsWindow(HWND window) {
  WindowObject* object = LookupWindow(window);
  return object != nullptr;
}

// ---- messages ----

LRESULT QtWindowBackend::DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
      // wParam is the buffer size including the terminator. Zero has to leave here, because the
      // unsigned subtraction below would otherwise give a huge length.
      if (!object->widget || wParam == 0 || !lParam) return 0;
      std::string text = ToAnsi(object->widget->windowTitle());
      size_t n = std::min(text.size(), static_cast<size_t>(wParam) - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), text.data(), n);
      reinterpret_cast<char*>(lParam)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      // Counts the bytes of the converted text, which is what WM_GETTEXT copies. The number of
      // characters in the QString can differ.
      return object->widget ? static_cast<LRESULT>(ToAnsi(object->widget->windowTitle()).size()) : 0;
    case WM_SETCURSOR: {
      // A child asks its parent first; a window that does not decide shows its class cursor.
      if (object->parent) {
        // The parent's default handling asks its own parent in turn, so the outermost window
        // decides first. A nonzero answer ends the search on the way back down.
        if (SendMessage(object->parent->Handle(), WM_SETCURSOR, wParam, lParam)) return TRUE;
        // The parent's handler may have destroyed this window, and object must not be used after
        // that.
        if (!IsLiveWindow(object)) return TRUE;
      }
      if (LOWORD(lParam) == HTCLIENT)
        SetCursor(object->classCursor ? object->classCursor : LoadCursor(nullptr, IDC_ARROW));
      return FALSE;
    }
    case WM_MOUSEWHEEL:
      // An unhandled wheel message climbs from parent to parent until a handler takes it or the
      // top-level window is reached, where it is marked as having fallen through.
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
      // Records on the window that a message reached the default handling without a case of its
      // own. The cases above that return directly leave the flag alone.
      object->defaultReached = true;
      return 0;
  }
}

// Calls the handler synchronously and returns its result, or 0 for an unknown window. A window
// with a framework object goes through the dispatch hook, and object->proc is called from here
// only when the object or the hook is absent.
LRESULT QtWindowBackend::SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowObject* object = LookupWindow(window);
  if (!object) return 0;
  const FrameworkHooks& hooks = GetFrameworkHooks();
  if (object->framework && hooks.dispatch) return hooks.dispatch(object->framework, window, message, wParam, lParam);
  return CallWindowProc(object->proc, window, message, wParam, lParam);
}

BOOL QtWindowBackend::PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !IsWindow(window)) return FALSE;
  // Time and cursor position are taken at posting, not at delivery. Deliver passes them to
  // NoteMessageTime, so a handler that runs late still works with the moment of the post.
  MSG msg{window, message, wParam, lParam, MessageClock(), {0, 0}};
  msg.pt = GetCursorPos();
  QCoreApplication::postEvent(Queue(), new PostedMessage(msg));
  return TRUE;
}

void QtWindowBackend::WakeUp() {
  // Other threads wake the loop of the application's thread, not their own.
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application object the argument is null, and Qt then returns the dispatcher of the
  // calling thread.
  if (auto* dispatcher = QAbstractEventDispatcher::instance(app ? app->thread() : nullptr)) dispatcher->wakeUp();
}

namespace {

// Holds back the user's input while a long operation lets the windows repaint: what is typed
// or clicked then would run commands in the middle of it. Escape is noted on its way.
class InputSwallower : public QObject {
 public:
  bool escapePressed = false;

 protected:
  // Returning true consumes the event for good: the input is discarded and not replayed later.
  // Other events pass, so paints, timers and posted messages still run during the operation.
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) escapePressed = true;
        return true;
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

BOOL QtWindowBackend::PumpPaintsWatchingEscape() {
  if (!HaveGuiApplication()) return FALSE;
  InputSwallower swallower;
  // A filter on the application object sees events before their receivers do. The swallower lives
  // on the stack, so it is removed again before the function returns.
  QCoreApplication::instance()->installEventFilter(&swallower);
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    dispatcher->processEvents(QEventLoop::AllEvents);
  // Widget updates requested during the round above may still be queued as UpdateRequest events.
  // Sending them now brings the repaint forward to this call.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  QCoreApplication::instance()->removeEventFilter(&swallower);
  return swallower.escapePressed ? TRUE : FALSE;
}

BOOL QtWindowBackend::PumpWaitingMessages() {
  EnsureGuiApplication();
  // Makes sure the queue object exists before events are processed. If nothing has used it yet, it
  // is created here and belongs to this thread.
  Queue();
  bool any = false;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  // Repeats because handling one event can post others. The limit lets the call return even when
  // handlers keep producing new work.
  for (int pass = 0; pass < 1000; ++pass) {
    bool did = dispatcher ? dispatcher->processEvents(QEventLoop::AllEvents) : false;
    QCoreApplication::sendPostedEvents(nullptr, 0);
    // Deferred deletions are requested by type because the general flush can leave them queued.
    // Widgets and timers passed to deleteLater are released here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!did) break;
    any = true;
  }
  FreeRetiredWindowObjects();
  return any ? TRUE : FALSE;
}

// ---- timers ----

UINT_PTR QtWindowBackend::SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  if (window && !IsWindow(window)) return 0;
  Queue();
  // A windowless timer with id 0 draws a fresh number from the counter, while a nonzero id is used
  // as given.
  if (!window) id = id ? id : g_nextThreadTimer++;
  TimerKey key{window, id};
  auto& timers = Timers();
  QTimer* timer;
  auto it = timers.find(key);
  if (it != timers.end()) {
    timer = it->second;
    // Setting an existing timer again reuses its QTimer with the new interval and procedure.
    // Without the disconnect the old handler would stay connected and both would run on each
    // timeout.
    timer->disconnect();
  } else {
    timer = new QTimer(Queue());
    timers[key] = timer;
  }
  // An interval of 0 is raised to 1 ms, since a QTimer at zero fires every time the event loop has
  // nothing else to do.
  timer->setInterval(static_cast<int>(std::max<UINT>(elapseMs, 1)));
  // The timer repeats until it is killed. WM_TIMER is sent straight to the window and does not
  // pass through Deliver, so the preTranslate hook does not see it. With neither a window nor a
  // procedure, a timeout does nothing.
  QObject::connect(timer, &QTimer::timeout, [window, id, proc] {
    DWORD now = MessageClock();
    if (window && !::IsWindow(window)) return;
    if (proc)
      proc(window, WM_TIMER, id, now);
    else if (window)
      ::SendMessage(window, WM_TIMER, id, 0);
  });
  timer->start();
  return id ? id : 1;
}

BOOL QtWindowBackend::KillTimer(HWND window, UINT_PTR id) {
  auto& timers = Timers();
  auto it = timers.find(TimerKey{window, id});
  if (it == timers.end()) return FALSE;
  it->second->stop();
  // KillTimer is often called from the timer's own handler, so the object is stopped now and
  // deleted later, after its signal has returned.
  it->second->deleteLater();
  timers.erase(it);
  return TRUE;
}

// ---- relations ----

HWND QtWindowBackend::GetParent(HWND window) {
  WindowObject* object = LookupWindow(window);
  if (!object) return nullptr;
  if (object->parent) return object->parent->Handle();
  // The owner is stored as a handle, not as a pointer, so it is checked before it is returned. A
  // window with neither parent nor owner gives null.
  return IsWindow(object->owner) ? object->owner : nullptr;
}

// Returns the former parent or owner. Null can mean failure or that there was none before. The new
// parent has to be an existing window, so null cannot be used to detach a child.
HWND QtWindowBackend::SetParent(HWND child, HWND newParent) {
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
  // QWidget::setParent hides the widget, so its visibility is read beforehand and restored
  // afterwards.
  bool visible = object->widget->isVisible();
  object->widget->setParent(parent->widget, Qt::WindowFlags());
  if (visible) object->widget->show();
  return old;
}

// Answers from the children lists. SetParent appends to them, and raising or lowering a widget
// does not reorder them, so next and previous follow list order and not stacking. Without a
// parent, a window has no siblings here.
HWND QtWindowBackend::GetWindow(HWND window, UINT relation) {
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

// Looks at direct children only and returns the first match in list order. A child being destroyed
// is skipped, so a replacement with the same id can already be found.
HWND QtWindowBackend::GetDlgItem(HWND dialog, int id) {
  WindowObject* object = LookupWindow(dialog);
  if (!object) return nullptr;
  for (WindowObject* child : object->children)
    if (static_cast<int>(child->id) == id && !child->destroying) return child->Handle();
  return nullptr;
}

int QtWindowBackend::GetDlgCtrlID(HWND window) {
  WindowObject* object = LookupWindow(window);
  return object ? static_cast<int>(object->id) : 0;
}

// Climbs from the window's parent upwards, so a window is not its own child. Owners are not
// followed: an owned popup is not a child of its owner.
BOOL QtWindowBackend::IsChild(HWND parent, HWND window) {
  WindowObject* object = LookupWindow(window);
  for (WindowObject* p = object ? object->parent : nullptr; p; p = p->parent)
    if (p->Handle() == parent) return TRUE;
  return FALSE;
}

HWND QtWindowBackend::GetActiveWindow() {
  if (!HaveGuiApplication()) return nullptr;
  return HandleForWidget(QApplication::activeWindow());
}

HWND QtWindowBackend::SetActiveWindow(HWND window) {
  HWND previous = GetActiveWindow();
  if (WindowObject* object = LookupWindow(window)) {
    object->widget->window()->activateWindow();
    object->widget->window()->raise();
  }
  return previous;
}

HWND QtWindowBackend::WindowFromPoint(POINT screenPoint) {
  if (!HaveGuiApplication()) return nullptr;
  return HandleForWidget(QApplication::widgetAt(ToQPoint(screenPoint)));
}

LONG_PTR QtWindowBackend::GetWindowLongPtr(HWND window, int index) {
  WindowObject* object = LookupWindow(window);
  if (!object) return 0;
  switch (index) {
    case GWL_STYLE: {
      // The visible and disabled bits come from the widget, not from the stored style, so they
      // stay right after ShowWindow and EnableWindow, which leave object->style unchanged.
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

// Changes the stored value and nothing on the widget. Writing WS_VISIBLE, for instance, neither
// shows the window nor alters what GetWindowLongPtr reports. An unknown index changes nothing and
// returns 0.
LONG_PTR QtWindowBackend::SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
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

BOOL QtWindowBackend::CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  WindowObject* object = LookupWindow(dialog);
  if (!object) return FALSE;
  for (WindowObject* child : object->children) {
    int id = static_cast<int>(child->id);
    // Both ends of the range belong to the group. With 10 to 12 and checkId 11, buttons 10 and 12
    // are cleared and 11 is set, while other children are left alone.
    if (id >= firstId && id <= lastId)
      SendMessage(child->Handle(), BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

// ---- visibility and geometry ----

BOOL QtWindowBackend::ShowWindow(HWND window, int command) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return FALSE;
  QWidget* widget = object->widget;
  // Read before the command takes effect, because the result tells whether the window was visible
  // earlier, not whether the call succeeded.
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

// Qt counts a widget as visible only while its ancestors are shown too, so a child of a hidden
// window reports FALSE.
BOOL QtWindowBackend::IsWindowVisible(HWND window) {
  WindowObject* object = LookupWindow(window);
  return object && object->widget && object->widget->isVisible() ? TRUE : FALSE;
}

// The result is the earlier state: TRUE if the window was disabled before the call. WM_ENABLE is
// sent even when the state stays the same.
BOOL QtWindowBackend::EnableWindow(HWND window, BOOL enable) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return FALSE;
  BOOL wasDisabled = object->widget->isEnabled() ? FALSE : TRUE;
  object->widget->setEnabled(enable != FALSE);
  SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

// Disabling a widget in Qt also disables its children, so a control inside a disabled dialog
// reports FALSE.
BOOL QtWindowBackend::IsWindowEnabled(HWND window) {
  WindowObject* object = LookupWindow(window);
  return object && object->widget && object->widget->isEnabled() ? TRUE : FALSE;
}

BOOL QtWindowBackend::IsIconic(HWND window) {
  WindowObject* object = LookupWindow(window);
  return object && object->widget && object->widget->isMinimized() ? TRUE : FALSE;
}

BOOL QtWindowBackend::IsZoomed(HWND window) {
  WindowObject* object = LookupWindow(window);
  return object && object->widget && object->widget->isMaximized() ? TRUE : FALSE;
}

namespace {

// A dialog's frame keeps the user from resizing it, not the program: its fixed size follows.
void ResizeWindowWidget(QWidget* widget, int width, int height) {
  const QSize size(std::max(width, 0), std::max(height, 0));
  // Equal minimum and maximum sizes mark a fixed-size window, and a plain resize would be clamped
  // to them. Taking such a dialog from 300 by 200 to 400 by 250 moves both limits first.
  if (widget->isWindow() && widget->minimumSize() == widget->maximumSize()) widget->setFixedSize(size);
  widget->resize(size);
}

}  // namespace

BOOL QtWindowBackend::MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return FALSE;
  // Has to come before setGeometry, which is bound by the same size limits and would leave a
  // fixed-size dialog at its old size.
  ResizeWindowWidget(object->widget, width, height);
  object->widget->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
  if (repaint) object->widget->update();
  return TRUE;
}

BOOL QtWindowBackend::SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return FALSE;
  QWidget* widget = object->widget;
  if (!(flags & SWP_NOMOVE)) widget->move(x, y);
  if (!(flags & SWP_NOSIZE)) ResizeWindowWidget(widget, cx, cy);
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
  // Showing comes after moving and resizing, so the window appears at its final place and size.
  if (flags & SWP_SHOWWINDOW) widget->show();
  if (flags & SWP_HIDEWINDOW) widget->hide();
  return TRUE;
}

BOOL QtWindowBackend::GetWindowRect(HWND window, LPRECT rect) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget || !rect) return FALSE;
  QWidget* widget = object->widget;
  // A top-level window is measured with its frame, a child by its own area in screen coordinates.
  // The right edge is computed as left plus width because QRect::right() is one less: from 10 with
  // width 100 it gives 109, while RECT needs 110.
  QRect r = widget->isWindow() ? widget->frameGeometry() : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
  *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return TRUE;
}

BOOL QtWindowBackend::GetClientRect(HWND window, LPRECT rect) {
  WindowObject* object = LookupWindow(window);
  if (!object || !rect) return FALSE;
  QRect r = ClientRectOf(object);
  *rect = RECT{0, 0, r.width(), r.height()};
  return TRUE;
}

// Starts from the client widget, which need not be the window's outer widget. ScreenToClient uses
// the same one, so the two conversions undo each other.
BOOL QtWindowBackend::ClientToScreen(HWND window, LPPOINT point) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget || !point) return FALSE;
  *point = ToPoint(object->ClientWidget()->mapToGlobal(ToQPoint(*point)));
  return TRUE;
}

BOOL QtWindowBackend::ScreenToClient(HWND window, LPPOINT point) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget || !point) return FALSE;
  *point = ToPoint(object->ClientWidget()->mapFromGlobal(ToQPoint(*point)));
  return TRUE;
}

BOOL QtWindowBackend::GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget || !placement) return FALSE;
  QWidget* widget = object->widget;
  std::memset(placement, 0, sizeof(*placement));
  placement->length = sizeof(WINDOWPLACEMENT);
  placement->showCmd = widget->isMaximized() ? SW_SHOWMAXIMIZED : (widget->isMinimized() ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
  // For a top-level window this is the geometry it returns to after being maximized or minimized.
  // Children have no such state, so their current geometry serves, as it does when Qt has no valid
  // normal geometry.
  QRect r = widget->isWindow() ? widget->normalGeometry() : widget->geometry();
  if (!r.isValid()) r = widget->geometry();
  placement->rcNormalPosition = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  placement->ptMinPosition = POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  return TRUE;
}

BOOL QtWindowBackend::SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget || !placement) return FALSE;
  const RECT& r = placement->rcNormalPosition;
  QWidget* widget = object->widget;
  // An empty or inverted rectangle leaves the geometry as it is, but the show command still
  // applies. The geometry is set first, so that a window shown maximized has it to return to.
  if (r.right > r.left && r.bottom > r.top) widget->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  ShowWindow(window, static_cast<int>(placement->showCmd));
  return TRUE;
}

BOOL QtWindowBackend::BringWindowToTop(HWND window) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return FALSE;
  object->widget->raise();
  return TRUE;
}

// ---- painting ----

BOOL QtWindowBackend::InvalidateRect(HWND window, const RECT* rect) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return FALSE;
  // Only schedules a repaint; Qt merges several requests and paints when events are next
  // processed. A null rectangle means the whole widget.
  if (rect)
    object->widget->update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
  else
    object->widget->update();
  return TRUE;
}

// The window paints now, as Windows sends WM_PAINT at once; the screen follows.
BOOL QtWindowBackend::UpdateWindow(HWND window) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return FALSE;
  if (dynamic_cast<WndWidget*>(object->widget.data()) && object->widget->isVisible()) {
    PaintWindow(object, ClientRectOf(object), nullptr);
    // The paint handler may have destroyed the window, so both the object and its widget are
    // checked before the screen update is scheduled.
    if (!IsLiveWindow(object) || !object->widget) return TRUE;
    object->widget->update();
  } else {
    object->widget->repaint();
  }
  return TRUE;
}

BOOL QtWindowBackend::RedrawWindow(HWND window, const RECT* rect, UINT flags) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return FALSE;
  if (flags & (RDW_INVALIDATE | RDW_INTERNALPAINT)) InvalidateRect(window, rect);
  // Follows the invalidation so that the immediate paint covers it. For a visible plain window
  // UpdateWindow paints the whole client area, whether or not anything was invalidated.
  if (flags & RDW_UPDATENOW) UpdateWindow(window);
  return TRUE;
}

BOOL QtWindowBackend::GetUpdateRect(HWND window, LPRECT rect) {
  WindowObject* object = LookupWindow(window);
  // There is an update area only while the window is being painted. At other times the rectangle
  // is zeroed and the result is FALSE. A null rect is allowed for callers that just want the
  // answer.
  if (!object || !object->inPaint) {
    if (rect) *rect = RECT{0, 0, 0, 0};
    return FALSE;
  }
  const QRect& r = object->paintRect;
  if (rect) *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return TRUE;
}

HDC QtWindowBackend::BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  WindowObject* object = LookupWindow(window);
  if (!object || !paint) return nullptr;
  std::memset(paint, 0, sizeof(*paint));
  // Inside a paint the area is the one being painted. A call from elsewhere gets the whole client
  // area.
  QRect r = object->inPaint ? object->paintRect : ClientRectOf(object);
  paint->rcPaint = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  paint->fErase = FALSE;
  paint->hdc = GetDC(window);
  return paint->hdc;
}

// ---- capture, focus, cursor position ----

HWND QtWindowBackend::SetCapture(HWND window) {
  HWND previous = g_capture;
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return previous;
  if (previous && previous != window) {
    if (WindowObject* old = LookupWindow(previous))
      if (old->widget) old->widget->releaseMouse();
    // Cleared before the old holder is told, so GetCapture returns null in its WM_CAPTURECHANGED
    // handler. The message carries the new window in lParam.
    g_capture = nullptr;
    SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  }
  g_capture = window;
  object->widget->grabMouse();
  return previous;
}

BOOL QtWindowBackend::ReleaseCapture() {
  HWND previous = g_capture;
  if (!previous) return TRUE;
  // Reset before the message goes out: a handler that calls ReleaseCapture again finds nothing to
  // release and returns, so there is no recursion.
  g_capture = nullptr;
  if (WindowObject* object = LookupWindow(previous)) {
    if (object->widget) object->widget->releaseMouse();
    SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}

HWND QtWindowBackend::GetCapture() {
  return IsWindow(g_capture) ? g_capture : nullptr;
}

HWND QtWindowBackend::SetFocus(HWND window) {
  HWND previous = GetFocus();
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return previous;
  QWidget* widget = object->widget;
  // A widget that refused focus accepts it by click from now on, but is still left out of Tab
  // navigation.
  if (widget->focusPolicy() == Qt::NoFocus) widget->setFocusPolicy(Qt::ClickFocus);
  QWidget* top = widget->window();
  // Keyboard focus takes effect in the active window, so the enclosing top-level window is
  // activated first if it is visible and not active yet.
  if (top->isVisible() && QApplication::activeWindow() != top) top->activateWindow();
  widget->setFocus(Qt::OtherFocusReason);
  return previous;
}

HWND QtWindowBackend::GetFocus() {
  if (!HaveGuiApplication()) return nullptr;
  QWidget* focus = QApplication::focusWidget();
  return focus ? HandleForWidget(focus) : nullptr;
}

POINT QtWindowBackend::GetCursorPos() {
  return HaveGuiApplication() ? ToPoint(QCursor::pos()) : POINT{0, 0};
}

BOOL QtWindowBackend::SetCursorPos(int x, int y) {
  if (!HaveGuiApplication()) return FALSE;
  QCursor::setPos(x, y);
  return TRUE;
}

UINT QtWindowBackend::GetDoubleClickTime() {
  return HaveGuiApplication() ? static_cast<UINT>(QApplication::doubleClickInterval()) : 500u;
}

// ---- metrics ----

void QtWindowBackend::GetScreenRects(RECT* full, RECT* available) {
  EnsureGuiApplication();
  QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen both rectangles become 1920 by 1080 from the origin. Neither pointer
  // is checked, so callers have to pass two valid ones.
  QRect all = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
  QRect avail = screen ? screen->availableGeometry() : all;
  *full = RECT{all.left(), all.top(), all.left() + all.width(), all.top() + all.height()};
  *available = RECT{avail.left(), avail.top(), avail.left() + avail.width(), avail.top() + avail.height()};
}

void QtWindowBackend::MessageBeep() {
  if (HaveGuiApplication()) QApplication::beep();
}

void QtWindowBackend::ShowToolTipText(HWND window, POINT screenPoint, const std::string& text) {
  // The text is escaped before the markup is put in front of it, so a name such as "a<b" is
  // displayed literally and not read as a tag.
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget || !HaveGuiApplication()) return;
  // As wide as the text wants: one line, however long the name.
  QToolTip::showText(QPoint(screenPoint.x, screenPoint.y), FromAnsi(text.c_str()).toHtmlEscaped().prepend("<p style='white-space:pre'>"), object->widget);
}

void QtWindowBackend::HideToolTipText() {
  if (HaveGuiApplication()) QToolTip::hideText();
}

BOOL QtWindowBackend::FlashWindow(HWND window) {
  WindowObject* object = LookupWindow(window);
  if (object && object->widget) QApplication::alert(object->widget->window());
  return IsWindow(window);
}

LONG QtWindowBackend::GetDialogBaseUnits() {
  // The horizontal unit goes into the low word and the vertical one into the high word. Units of 8
  // and 16 would give 0x00100008.
  return MAKELONG(DialogBaseUnitX(), DialogBaseUnitY());
}

// Converts the rectangle in place. All four values are treated as coordinates, so right and bottom
// are scaled as edges and not as a width and a height.
BOOL QtWindowBackend::MapDialogRect(HWND dialog, LPRECT rect) {
  if (!rect) return FALSE;
  rect->left = DialogUnitsToPixelsX(dialog, rect->left);
  rect->right = DialogUnitsToPixelsX(dialog, rect->right);
  rect->top = DialogUnitsToPixelsY(dialog, rect->top);
  rect->bottom = DialogUnitsToPixelsY(dialog, rect->bottom);
  return TRUE;
}
