// User input for tests, delivered through Qt's event dispatch like real input.
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QWheelEvent>

#include "platform/qt/internal/QtInternal.h"
#include "platform/qt/internal/QtWindowBackend.h"

namespace {

// Turns simulated mouse, wheel, key and close input into Qt events and sends them to the widget
// behind a window handle. Delivery is synchronous: the handlers have run by the time a Simulate
// call returns, though messages they post still need PumpMessagesFor. Held mouse buttons are
// remembered between calls, so a press, some moves and a release form a drag. A handle without a
// widget makes the Simulate calls do nothing.
QWidget* WidgetOf(HWND window) {
  WindowObject* object = LookupWindow(window);
  return object ? object->widget.data() : nullptr;
}

Qt::KeyboardModifiers ModifiersOf(UINT modifiers) {
  Qt::KeyboardModifiers mods;
  if (modifiers & MK_SHIFT) mods |= Qt::ShiftModifier;
  if (modifiers & MK_CONTROL) mods |= Qt::ControlModifier;
  if (modifiers & SIMULATED_ALT) mods |= Qt::AltModifier;
  return mods;
}

Qt::MouseButton ButtonOf(UINT button) {
  switch (button) {
    case MK_LBUTTON:
      return Qt::LeftButton;
    case MK_RBUTTON:
      return Qt::RightButton;
    case MK_MBUTTON:
      return Qt::MiddleButton;
    default:
      return Qt::NoButton;
  }
}

// Buttons now down, shared by all windows. A press without its release leaves the button set for
// later moves and wheel turns.
Qt::MouseButtons g_held;

// Maps a virtual key to a Qt key and adds KeypadModifier to mods for number-pad keys: VK_NUMPAD7
// gives Key_7 plus that modifier. Returns 0 for a key it does not know.
int QtKeyOf(UINT vk, Qt::KeyboardModifiers* mods) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + static_cast<int>(vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + static_cast<int>(vk - '0');
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
    *mods |= Qt::KeypadModifier;
    return Qt::Key_0 + static_cast<int>(vk - VK_NUMPAD0);
  }
  if (vk >= VK_F1 && vk <= VK_F24) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
  // Searches VirtualKeyFromQt backwards instead of keeping a second table, so both directions
  // agree. A key missing from this list cannot be found, even if that function knows it.
  for (int key : {Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Insert, Qt::Key_Delete,
                  Qt::Key_Pause, Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down,
                  Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Space,
                  Qt::Key_Comma, Qt::Key_Minus, Qt::Key_Period, Qt::Key_Slash, Qt::Key_Equal, Qt::Key_Semicolon,
                  Qt::Key_BracketLeft, Qt::Key_BracketRight, Qt::Key_Backslash, Qt::Key_Apostrophe,
                  Qt::Key_QuoteLeft, Qt::Key_CapsLock, Qt::Key_NumLock, Qt::Key_ScrollLock}) {
    if (VirtualKeyFromQt(key, Qt::NoModifier) == static_cast<int>(vk)) return key;
  }
  switch (vk) {
    case VK_MULTIPLY:
      *mods |= Qt::KeypadModifier;
      return Qt::Key_Asterisk;
    case VK_ADD:
      *mods |= Qt::KeypadModifier;
      return Qt::Key_Plus;
    case VK_SUBTRACT:
      *mods |= Qt::KeypadModifier;
      return Qt::Key_Minus;
    case VK_DECIMAL:
      *mods |= Qt::KeypadModifier;
      return Qt::Key_Period;
    case VK_DIVIDE:
      *mods |= Qt::KeypadModifier;
      return Qt::Key_Slash;
    default:
      return 0;
  }
}

}  // namespace

void QtWindowBackend::SimulateMouse(HWND window, SimulatedMouse kind, UINT button, int x, int y, UINT modifiers) {
  QWidget* widget = WidgetOf(window);
  if (!widget) return;
  // An open pop-up menu takes the input first, as Qt routes it; then the capturing window.
  if (QWidget* popup = QApplication::activePopupWidget(); popup && popup != widget) {
    // Goes through screen coordinates to keep the same spot. With the widget at (100, 100) and the
    // pop-up at (150, 120), point (60, 30) is (160, 130) on the screen and (10, 10) in the pop-up.
    QPoint global = widget->mapToGlobal(QPoint(x, y));
    QPoint local = popup->mapFromGlobal(global);
    widget = popup;
    x = local.x();
    y = local.y();
  } else if (HWND capture = GetCapture()) {
    // Captured input may fall outside the capturing widget, so the converted coordinates can be
    // negative or beyond its size.
    if (QWidget* grab = WidgetOf(capture); grab && grab != widget) {
      QPoint global = widget->mapToGlobal(QPoint(x, y));
      QPoint local = grab->mapFromGlobal(global);
      widget = grab;
      x = local.x();
      y = local.y();
    }
  }
  QPointF local(x, y);
  QPointF global = widget->mapToGlobal(local);
  Qt::MouseButton qtButton = ButtonOf(button);
  QEvent::Type type = QEvent::MouseMove;
  switch (kind) {
    case kMousePress:
      type = QEvent::MouseButtonPress;
      g_held |= qtButton;
      break;
    case kMouseRelease:
      type = QEvent::MouseButtonRelease;
      // Cleared before the event is built, since a Qt release event no longer lists the released
      // button among those held. A press, in contrast, lists its own.
      g_held &= ~Qt::MouseButtons(qtButton);
      break;
    case kMouseDoubleClick:
      type = QEvent::MouseButtonDblClick;
      g_held |= qtButton;
      break;
    case kMouseMove:
      // A move has no button of its own; a drag shows only in the held buttons.
      qtButton = Qt::NoButton;
      break;
  }
  // Moves the pointer first, so a handler that asks for the cursor position finds the one in the
  // event.
  QCursor::setPos(global.toPoint());
  QMouseEvent event(type, local, local, global, qtButton, g_held, ModifiersOf(modifiers));
  QApplication::sendEvent(widget, &event);
}

void QtWindowBackend::SimulateWheel(HWND window, int x, int y, int delta, UINT modifiers) {
  QWidget* widget = WidgetOf(window);
  if (!widget) return;
  QPointF local(x, y);
  QPointF global = widget->mapToGlobal(local);
  // The angle delta counts eighths of a degree, so 120 is one notch of a usual wheel. Unlike mouse
  // input, this is not redirected to a pop-up or the capturing window.
  QWheelEvent event(local, global, QPoint(), QPoint(0, delta), g_held, ModifiersOf(modifiers), Qt::NoScrollPhase,
                    false);
  QApplication::sendEvent(widget, &event);
}

void QtWindowBackend::SimulateKeyPress(HWND window, UINT virtualKey, UINT modifiers, const char* text) {
  QWidget* widget = WidgetOf(window);
  if (!widget) return;
  Qt::KeyboardModifiers mods = ModifiersOf(modifiers);
  // May add the keypad bit to mods, so it has to run before the event is built.
  int key = QtKeyOf(virtualKey, &mods);
  // The text is given apart from the key, so a character can be sent even when the key maps to 0.
  // A null text becomes an empty string.
  QKeyEvent event(QEvent::KeyPress, key, mods, text ? QString::fromLatin1(text) : QString());
  QApplication::sendEvent(widget, &event);
}

void QtWindowBackend::SimulateKeyRelease(HWND window, UINT virtualKey, UINT modifiers) {
  QWidget* widget = WidgetOf(window);
  if (!widget) return;
  Qt::KeyboardModifiers mods = ModifiersOf(modifiers);
  int key = QtKeyOf(virtualKey, &mods);
  QKeyEvent event(QEvent::KeyRelease, key, mods);
  QApplication::sendEvent(widget, &event);
}

void QtWindowBackend::SimulateCloseRequest(HWND window) {
  QWidget* widget = WidgetOf(window);
  if (!widget) return;
  QCloseEvent event;
  // Only delivers the request. QWidget::close would also hide an accepting widget; here the
  // outcome is up to the close handler.
  QApplication::sendEvent(widget, &event);
}

void QtWindowBackend::PumpMessagesFor(int milliseconds) {
  EnsureGuiApplication();
  QElapsedTimer timer;
  timer.start();
  do {
    PumpWaitingMessages();
    // Tested after pumping, so 0 milliseconds still handles the waiting messages once. A slow
    // handler can make the call last longer than asked.
    if (timer.elapsed() >= milliseconds) break;
    QThread::msleep(2);
  } while (true);
}
