// Qt input, focus, size, move and close events of every window, as window messages.
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/dx/WindowImage.h"

#include "platform/qt/internal/QtInternal.h"
#include "platform/qt/internal/QtWindowBackend.h"
#include "platform/win32/Cursors.h"

namespace {

// One shared object filters the events of each widget given to InstallMessageFilter. A true result
// ends Qt's handling of the event; false lets the widget's own handlers run afterwards, so the
// window message comes first and Qt's work second.
class MessageFilter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

MessageFilter* Filter() {
  // Made on first use and not deleted, so widgets that go late in the process still have a filter,
  // and MessageFilterObject can hand out the same pointer that was installed.
  static MessageFilter* filter = new MessageFilter;
  return filter;
}

// Set by eventFilter before any handler runs and read by IsKeyHeld; the value stays until the next
// input event replaces it.
Qt::KeyboardModifiers g_eventModifiers;

// Packs x into the low word and y into the high word. The casts keep the sign within 16 bits: (10,
// -5) becomes 0xFFFB000A, which a handler reads back as signed shorts.
LPARAM PointParam(const QPoint& p) {
  return MAKELPARAM(static_cast<SHORT>(p.x()), static_cast<SHORT>(p.y()));
}

// Relies on the Win32 numbering, where each button's down, up and double-click messages follow one
// another: WM_LBUTTONDOWN 0x0201, then 0x0202 and 0x0203. Other buttons and event types give 0,
// which HandleMouse takes as no message and leaves to Qt.
UINT MouseMessage(QEvent::Type type, Qt::MouseButton button) {
  int base;
  switch (button) {
    case Qt::LeftButton:
      base = WM_LBUTTONDOWN;
      break;
    case Qt::RightButton:
      base = WM_RBUTTONDOWN;
      break;
    case Qt::MiddleButton:
      base = WM_MBUTTONDOWN;
      break;
    default:
      return 0;
  }
  switch (type) {
    case QEvent::MouseButtonPress:
      return base;
    case QEvent::MouseButtonRelease:
      return base + 1;
    case QEvent::MouseButtonDblClick:
      return base + 2;
    default:
      return 0;
  }
}

int VirtualKeyOfButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return VK_LBUTTON;
    case Qt::RightButton:
      return VK_RBUTTON;
    case Qt::MiddleButton:
      return VK_MBUTTON;
    default:
      return 0;
  }
}

// Plain windows take every input message themselves; controls leave what their default
// procedure reached to Qt, which then does the control's own work.
bool PassesToQt(WindowObject* object) {
  // The cast fails for a widget that is not a WndWidget, and also when the widget is already gone,
  // as dynamic_cast of null gives null.
  return dynamic_cast<WndWidget*>(object->widget.data()) == nullptr;
}

// The menu bar under a global point, if any.
QMenuBar* MenuBarAt(const QPoint& global) {
  // widgetAt gives the innermost widget, which may be a child placed inside the bar, so the search
  // climbs through the parents.
  for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget())
    if (auto* bar = qobject_cast<QMenuBar*>(w)) return bar;
  return nullptr;
}

// A pane holding the capture would take the press meant for the menu bar (Qt's grab routes
// every button to it). The bar wins, as the menu loop takes the mouse: the capture ends with
// WM_CAPTURECHANGED and the press goes to the bar, never to the pane.
bool PassPressToMenuBar(WindowObject* object, QMouseEvent* event) {
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
  // Matters just for the window that owns the capture; without it Qt finds the widget under the
  // pointer itself.
  if (GetCapture() != object->Handle()) return false;
  const QPoint global = event->globalPosition().toPoint();
  QMenuBar* bar = MenuBarAt(global);
  if (!bar) return false;
  // The capture has to end before the press is sent, or the grab would still hold the mouse while
  // the bar opens its menu.
  ReleaseCapture();
  QPointer<QMenuBar> target(bar);
  const QPointF local = bar->mapFromGlobal(event->globalPosition());
  // The event is rebuilt because its position must be relative to the bar, not to the capturing
  // pane. A double click also arrives as a plain press.
  QMouseEvent press(QEvent::MouseButtonPress, local, local, event->globalPosition(), event->button(),
                    event->buttons(), event->modifiers());
  if (target) QApplication::sendEvent(target, &press);
  event->accept();
  return true;
}

// Turns a button or move event into WM_SETCURSOR followed by the mouse message. True means Qt is
// done with the event. That is also the answer once a handler has destroyed the window, since its
// widget may be waiting for deletion and must not get the event.
bool HandleMouse(WindowObject* object, QMouseEvent* event) {
  if (PassPressToMenuBar(object, event)) return true;
  QPoint pos = event->position().toPoint();
  QPoint global = event->globalPosition().toPoint();
  // Recorded before anything is sent, so GetMessageTime gives this event's time inside the
  // handlers and in the MSG that SendInputMessage builds.
  NoteMessageTime(static_cast<DWORD>(event->timestamp()), ToPoint(global));
  WPARAM flags = CurrentMouseKeyFlags(event->buttons(), event->modifiers());
  LRESULT result = 0;
  if (event->type() == QEvent::MouseMove) {
    // Every move asks the window for its cursor first, as Windows does.
    SetCursorTarget(object->widget);
    // The handle is taken before sending and the cursor target is cleared before the liveness
    // test, so no target is left behind when the handler destroys the window.
    HWND hwnd = object->Handle();
    SendMessage(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    SetCursorTarget(nullptr);
    if (!IsLiveWindow(object)) return true;
    bool toQt = SendInputMessage(object, WM_MOUSEMOVE, flags, PointParam(pos), &result);
    // Qt sees the move just when the default procedure was reached and the widget is a control; a
    // plain window consumes it either way.
    return !(toQt && PassesToQt(object));
  }
  UINT message = MouseMessage(event->type(), event->button());
  if (message == 0) return false;
  int vk = VirtualKeyOfButton(event->button());
  // The key state changes before the message goes out, so a handler for the press that calls
  // GetKeyState already finds the button down, and one for the release finds it up.
  if (vk) NoteKeyState(vk, event->type() != QEvent::MouseButtonRelease);
  // A press or double click asks for the cursor again, this time naming the button message in the
  // high word. A release skips this.
  if (event->type() != QEvent::MouseButtonRelease) {
    HWND hwnd = object->Handle();
    SetCursorTarget(object->widget);
    SendMessage(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, message));
    SetCursorTarget(nullptr);
    if (!IsLiveWindow(object)) return true;
  }
  bool toQt = SendInputMessage(object, message, flags, PointParam(pos), &result);
  if (!IsLiveWindow(object)) return true;
  // Returning false here lets a control do its own work, such as a button drawing itself pressed,
  // after the window procedure has passed the message on.
  if (toQt && PassesToQt(object)) return false;
  event->accept();
  return true;
}

bool HandleWheel(WindowObject* object, QWheelEvent* event) {
  int delta = event->angleDelta().y();
  // A wheel event with no vertical movement is consumed without a message.
  if (delta == 0) return true;
  QPoint global = event->globalPosition().toPoint();
  NoteMessageTime(static_cast<DWORD>(event->timestamp()), ToPoint(global));
  WPARAM flags = CurrentMouseKeyFlags(event->buttons(), event->modifiers());
  LRESULT result = 0;
  // Qt counts 120 per notch of a common wheel, the same as WHEEL_DELTA, so the delta needs no
  // scaling: one notch towards the user gives -120 in the high word. Unlike the other mouse
  // messages, WM_MOUSEWHEEL carries screen coordinates, hence the global point.
  bool toQt = SendInputMessage(object, WM_MOUSEWHEEL, MAKEWPARAM(flags, static_cast<SHORT>(delta)),
                               PointParam(global), &result);
  if (!IsLiveWindow(object)) return true;
  return !(toQt && PassesToQt(object));
}

// Finds the character for WM_CHAR, or 0 when the key makes none. Characters are one byte wide
// here, so text above code 255 also gives 0.
int CharacterOf(QKeyEvent* event) {
  QString text = event->text();
  int key = event->key();
  if (event->modifiers() & Qt::ControlModifier) {
    // Ctrl with a letter gives the control code whatever text Qt supplies: Ctrl+A is 1, Ctrl+C is
    // 3 and Ctrl+Z is 26.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key - Qt::Key_A + 1;
  }
  if (!text.isEmpty()) {
    char16_t c = text.at(0).unicode();
    return c < 256 ? c : 0;
  }
  switch (key) {
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
      return 9;
    default:
      return 0;
  }
}

// Sends the key message and then, for a press, the character message, as TranslateMessage would
// have produced it. The window can die in either one, so liveness is tested after each before the
// record is used again.
bool HandleKey(WindowObject* object, QKeyEvent* event) {
  int vk = VirtualKeyFromQt(event->key(), event->modifiers());
  bool alt = (event->modifiers() & Qt::AltModifier) != 0;
  bool press = event->type() == QEvent::KeyPress;
  NoteMessageTime(static_cast<DWORD>(event->timestamp()), ToPoint(QCursor::pos()));
  // Builds the Win32 key data: repeat count 1 in the low word, scan code in bits 16 to 23, Alt in
  // bit 29, previously down in bit 30 and release in bit 31. Scan code 0x1E gives 0x001E0001 when
  // pressed and 0xC01E0001 in the low 32 bits when released.
  LPARAM lParam = 1 | ((event->nativeScanCode() & 0xFF) << 16);
  if (press && event->isAutoRepeat()) lParam |= (1L << 30);
  if (!press) lParam |= (1L << 30) | (1L << 31);
  if (alt) lParam |= (1L << 29);
  LRESULT result = 0;
  // Stays true for a key without a virtual-key code, so that its character message, if any,
  // decides alone whether Qt gets the event.
  bool toQt = true;
  if (vk) {
    NoteKeyState(vk, press);
    UINT message = press ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    // The framework sees the key before the window does. If it takes the key, neither the key
    // message nor a character message is sent.
    MSG probe{object->Handle(), message, static_cast<WPARAM>(vk), lParam, 0, {0, 0}};
    const FrameworkHooks& hooks = GetFrameworkHooks();
    if (hooks.preTranslate && hooks.preTranslate(&probe)) return true;  // an accelerator took it
    if (!IsLiveWindow(object)) return true;
    // Cleared just before sending, because the flag lives in the window's record and would
    // otherwise still show the result of an earlier message.
    object->defaultReached = false;
    SendMessage(object->Handle(), message, static_cast<WPARAM>(vk), lParam);
    if (!IsLiveWindow(object)) return true;
    toQt = object->defaultReached;
  }
  if (press) {
    int ch = CharacterOf(event);
    if (ch) {
      bool charToQt = SendInputMessage(object, alt ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(ch), lParam, &result);
      if (!IsLiveWindow(object)) return true;
      // Both messages must reach the default procedure before a control's own key handling runs.
      // If WM_CHAR is swallowed, an edit control does not insert the character, even though
      // WM_KEYDOWN went through.
      toQt = toQt && charToQt;
    }
  }
  return !(toQt && PassesToQt(object));
}

bool MessageFilter::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;
  // The modifiers of the input being handled are the keyboard's state for its handlers.
  if (auto* input = dynamic_cast<QInputEvent*>(event)) g_eventModifiers = input->modifiers();
  WindowObject* object = WindowForWidget(widget);
  // WindowForWidget also finds a registered ancestor. An event for an inner widget must not be
  // reported as its parent's, with coordinates that belong to another widget.
  if (!object || object->widget != widget || object->destroying) return false;
  // Marks the record as having a handler on the stack; the matching decrement is at the end, so
  // the cases leave with break and not with return.
  ++object->eventDepth;
  bool consumed = false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      consumed = HandleMouse(object, static_cast<QMouseEvent*>(event));
      break;
    case QEvent::Wheel:
      consumed = HandleWheel(object, static_cast<QWheelEvent*>(event));
      break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      consumed = HandleKey(object, static_cast<QKeyEvent*>(event));
      break;
    case QEvent::FocusIn:
      // Focus, size and move messages leave consumed false, so the widget's own handlers still run
      // after the window procedure.
      SendMessage(object->Handle(), WM_SETFOCUS, 0, 0);
      break;
    case QEvent::FocusOut:
      SendMessage(object->Handle(), WM_KILLFOCUS, 0, 0);
      break;
    case QEvent::Resize: {
      QSize size = static_cast<QResizeEvent*>(event)->size();
      // Maximized is tested first, then minimized; anything else counts as restored.
      WPARAM kind = widget->isMaximized() ? SIZE_MAXIMIZED : (widget->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED);
      SendMessage(object->Handle(), WM_SIZE, kind, MAKELPARAM(size.width(), size.height()));
      break;
    }
    case QEvent::Move: {
      QPoint pos = static_cast<QMoveEvent*>(event)->pos();
      SendMessage(object->Handle(), WM_MOVE, 0, PointParam(pos));
      break;
    }
    case QEvent::DragLeave:
      if (HandleOwnDragEvent(object, event)) consumed = true;
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // The window's own drag handling gets the first chance; file dropping is tried when it
      // declines.
      if (HandleOwnDragEvent(object, event)) {
        consumed = true;
        break;
      }
      auto* drag = static_cast<QDropEvent*>(event);
      // The style bit is the one that DragAcceptFiles sets and clears. The drag must be accepted
      // here, since Qt sends the drop to a widget that accepted it.
      if ((object->exStyle & WS_EX_ACCEPTFILES) && drag->mimeData()->hasUrls()) {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        consumed = true;
      }
      break;
    }
    case QEvent::Drop: {
      if (HandleOwnDragEvent(object, event)) {
        consumed = true;
        break;
      }
      auto* drop = static_cast<QDropEvent*>(event);
      if ((object->exStyle & WS_EX_ACCEPTFILES) && drop->mimeData()->hasUrls()) {
        std::vector<std::string> files;
        // URLs that are not local files are left out. With none left, no WM_DROPFILES is sent, but
        // the drop is still accepted and consumed.
        for (const QUrl& url : drop->mimeData()->urls())
          if (url.isLocalFile()) files.push_back(ToAnsi(url.toLocalFile()));
        if (!files.empty()) {
          HDROP handle = MakeDropHandle(files, ToPoint(drop->position().toPoint()));
          SendMessage(object->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(handle), 0);
        }
        drop->acceptProposedAction();
        consumed = true;
      }
      break;
    }
    case QEvent::Close:
      // The window decides: its WM_CLOSE handler (or the default, which destroys it).
      event->ignore();
      // Since the event is ignored and consumed, Qt does not close the widget by itself, and a
      // handler that refuses WM_CLOSE keeps its window open.
      SendMessage(object->Handle(), WM_CLOSE, 0, 0);
      consumed = true;
      break;
    default:
      break;
  }
  // The window may have been destroyed by its own handler; the address is looked up among the live
  // windows before the record is touched.
  if (IsLiveWindow(object)) --object->eventDepth;
  return consumed;
}

}  // namespace

QObject* MessageFilterObject() {
  return Filter();
}

void InstallMessageFilter(QWidget* widget) {
  widget->installEventFilter(Filter());
  // Without tracking, Qt reports moves just while a button is held, and WM_SETCURSOR and
  // WM_MOUSEMOVE would be missing for a hovering pointer.
  widget->setMouseTracking(true);
}

// Returns false when pre-translation took the message, when the window died, or when a handler
// dealt with it without reaching the default procedure. In the first two cases the result may be
// left unset, so callers give it a starting value.
bool SendInputMessage(WindowObject* object, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  MSG msg{object->Handle(), message, wParam, lParam, GetMessageTime(), {0, 0}};
  GetCursorPos(&msg.pt);
  const FrameworkHooks& hooks = GetFrameworkHooks();
  if (hooks.preTranslate && hooks.preTranslate(&msg)) return false;
  if (!IsLiveWindow(object)) return false;
  object->defaultReached = false;
  *result = SendMessage(object->Handle(), message, wParam, lParam);
  if (!IsLiveWindow(object)) return false;
  return object->defaultReached;
}

// Combines the held buttons with Shift and Ctrl: the left button with Shift gives MK_LBUTTON |
// MK_SHIFT, which is 1 | 4 = 5. Alt has no MK_ flag and is left out.
WPARAM CurrentMouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM flags = 0;
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

// Keys and buttons that Qt reports held, with the modifiers of the input being handled.
bool QtWindowBackend::IsKeyHeld(int virtualKey) {
  if (!HaveGuiApplication()) return false;
  // The two sources are joined because an event sent by code can carry modifiers that the real
  // keyboard does not show. Qt's flags do not tell left from right, so both variants of a modifier
  // key answer alike.
  Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers() | g_eventModifiers;
  Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  switch (virtualKey) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
      return (mods & Qt::ShiftModifier) != 0;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
      return (mods & Qt::ControlModifier) != 0;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
      return (mods & Qt::AltModifier) != 0;
    case VK_LBUTTON:
      return (buttons & Qt::LeftButton) != 0;
    case VK_RBUTTON:
      return (buttons & Qt::RightButton) != 0;
    default:
      return false;
  }
}

int VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers) {
  bool keypad = (modifiers & Qt::KeypadModifier) != 0;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  // Digits depend on the keypad flag: 7 on the main row is '7' (0x37), on the keypad VK_NUMPAD7
  // (0x67).
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? VK_NUMPAD0 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Pause:
      return VK_PAUSE;
    case Qt::Key_Print:
      return VK_SNAPSHOT;
    case Qt::Key_Clear:
      return VK_CLEAR;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    case Qt::Key_CapsLock:
      return VK_CAPITAL;
    case Qt::Key_NumLock:
      return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
      return VK_SCROLL;
    case Qt::Key_Meta:
      return VK_LWIN;
    case Qt::Key_Menu:
      return VK_APPS;
    case Qt::Key_Help:
      return VK_HELP;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_Asterisk:
      // Qt names the character, while a virtual key names the physical key. Off the keypad the
      // symbols below follow the US layout, where the asterisk is on the 8 key and a colon shares
      // its key with the semicolon.
      return keypad ? VK_MULTIPLY : '8';
    case Qt::Key_Plus:
      return keypad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus:
      return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Period:
      return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Slash:
      return keypad ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Comma:
      return VK_OEM_COMMA;
    case Qt::Key_Equal:
      return VK_OEM_PLUS;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return VK_OEM_1;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
      return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return VK_OEM_7;
    default:
      return 0;
  }
}

// ---- plain windows ----

WndWidget::WndWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  // Tells Qt that paintEvent covers the area itself, so Qt does not erase it first, which would
  // flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
}

RECT ClientOnScreen(QWidget* widget) {
  QPoint origin = widget->mapToGlobal(QPoint(0, 0));
  // Width and height are at least 1, so a widget without size still gets a rectangle that is not
  // empty.
  return RECT{origin.x(), origin.y(), origin.x() + std::max(widget->width(), 1), origin.y() + std::max(widget->height(), 1)};
}

// The window's pixels live in its window image, where its device contexts and blits to
// the primary surface draw; a new size starts as the window's background.
void WndWidget::AttachImage(HWND hwnd) {
  hwnd_ = hwnd;
  image_ = CreateWindowImage(hwnd, ClientOnScreen(this));
  QPointer<WndWidget> self(this);
  image_->SetRepaintHandler([self](const RECT& r) {
    // What the window draws while it paints is shown by that same paint.
    if (self && self->painting) return;
    // The update is queued to the application object, so it runs later from the event loop and not
    // inside the drawing call. The guarded pointer is tested again there, as the widget may be
    // gone by then.
    QMetaObject::invokeMethod(
        qApp, [self, r] { if (self) self->update(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top)); },
        Qt::QueuedConnection);
  });
  FillBackground();
}

// May be called twice: the first call clears both members, and the second finds nothing to do.
void WndWidget::DetachImage() {
  if (hwnd_) DestroyWindowImage(hwnd_);
  image_.reset();
  hwnd_ = nullptr;
}

void WndWidget::FillBackground() {
  if (!image_) return;
  std::lock_guard<std::mutex> lock(image_->Mutex());
  PixelView view = image_->View();
  if (!view.bits) return;
  QColor color = palette().color(QPalette::Window);
  PixelConverter converter(view.masks);
  DWORD pixel = converter.FromColorRef(RGB(color.red(), color.green(), color.blue()));
  // Rounds bits up to whole bytes: 15 or 16 bits take 2, 24 take 3 and 32 take 4.
  int bytes = static_cast<int>((view.masks.bitsPerPixel + 7) / 8);
  for (int y = 0; y < view.height; ++y)
    for (int x = 0; x < view.width; ++x) WritePixelBytes(view.At(x, y), bytes, pixel);
}

void WndWidget::Place() {
  if (!image_) return;
  RECT placed = ClientOnScreen(this);
  RECT old = image_->ClientRectOnScreen();
  bool resized = (old.right - old.left) != (placed.right - placed.left) || (old.bottom - old.top) != (placed.bottom - placed.top);
  image_->SetClientRect(placed);
  // A move alone keeps the pixels; a change of width or height starts again from the background.
  if (resized) FillBackground();
}

void WndWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Place();
}

void WndWidget::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  Place();
}

void WndWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  WindowObject* object = WindowForWidget(this);
  // The window draws before the image is locked. The mutex is not recursive, and a handler that
  // resizes the window can get to FillBackground, which takes the same lock.
  if (object && object->widget == this && !object->destroying) PaintWindow(object, event->rect(), &painter);
  // Tested after WM_PAINT, since its handler can have detached the image.
  if (!image_) return;
  std::lock_guard<std::mutex> lock(image_->Mutex());
  PixelView view = image_->View();
  if (!view.bits) return;
  QImage::Format format = view.masks.bitsPerPixel == 16 ? QImage::Format_RGB16
                          : view.masks.bitsPerPixel == 24 ? QImage::Format_BGR888
                                                           : QImage::Format_RGB32;
  // The QImage wraps the window's pixels without copying them, so the lock must be held until
  // drawImage returns. Source and target are the same rectangle, so nothing is scaled.
  QImage shown(view.bits, view.width, view.height, view.pitch, format);
  painter.drawImage(event->rect(), shown, event->rect());
}

void PaintWindow(WindowObject* object, const QRect& area, QPainter* /*painter*/) {
  // A paint started from within the window's own WM_PAINT is dropped, or the handler would be
  // entered again.
  if (object->inPaint) return;
  object->inPaint = true;
  object->paintRect = area;
  ++object->eventDepth;
  // The widget is held by a guarded pointer, separately from the record, because its painting flag
  // must be reset even when the handler has destroyed the window.
  QPointer<WndWidget> plain = dynamic_cast<WndWidget*>(object->widget.data());
  if (plain) plain->painting = true;
  SendMessage(object->Handle(), WM_PAINT, 0, 0);
  if (plain) plain->painting = false;
  if (IsLiveWindow(object)) {
    --object->eventDepth;
    object->inPaint = false;
  }
}

// ---- dropped files ----

void QtWindowBackend::DragAcceptFiles(HWND window, BOOL accept) {
  WindowObject* object = LookupWindow(window);
  if (!object) return;
  if (accept)
    object->exStyle |= WS_EX_ACCEPTFILES;
  else
    object->exStyle &= ~WS_EX_ACCEPTFILES;
  // Qt offers drags just to widgets that accept drops, so the widget follows the style bit that
  // the filter tests.
  if (object->widget) object->widget->setAcceptDrops(accept != FALSE);
}

void QtWindowBackend::SimulateFileDrop(HWND window, const std::vector<std::string>& paths, int x, int y) {
  WindowObject* object = LookupWindow(window);
  if (!object || !object->widget) return;
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string& path : paths) urls << QUrl::fromLocalFile(FromAnsi(path));
  data.setUrls(urls);
  // Qt delivers a drop to the widget that took the drag when it entered.
  QDragEnterEvent enter(QPoint(x, y), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(object->widget, &enter);
  // A window that refused the drag gets no drop, as with a real one. Its handler may also have
  // destroyed it.
  if (!enter.isAccepted() || !IsLiveWindow(object)) return;
  QDropEvent event(QPointF(x, y), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(object->widget, &event);
}
