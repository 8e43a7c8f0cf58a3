// What stands behind a window handle: the Qt widget, the window procedure, styles, the
// parent and children, timers and the framework object attached to it. Private to
// platform/qt/; nothing outside it sees Qt.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/Windows.h"
#include "platform/win32/internal/WindowBackend.h"

class QTimer;

struct WindowObject {
  QPointer<QWidget> widget;
  QPointer<QWidget> client;  // where child windows go and what the client area is (frames)
  QWidget* ClientWidget() const { return client ? client.data() : widget.data(); }
  WNDPROC proc = nullptr;       // the procedure messages go to (a subclass may replace it)
  WNDPROC classProc = nullptr;  // the class's own procedure, for DefWindowProc of a subclass
  std::string className;
  UINT classStyle = 0;
  HCURSOR classCursor = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT id = 0;
  WindowObject* parent = nullptr;  // child windows only
  HWND owner = nullptr;            // top-level windows with an owner
  std::vector<WindowObject*> children;  // creation order, which is also the tab order
  LONG_PTR userData = 0;
  HMENU menu = nullptr;
  void* framework = nullptr;  // the framework window object attached, if any
  std::map<UINT_PTR, QTimer*> timers;
  int eventDepth = 0;        // Qt events of this widget being handled right now
  bool destroying = false;
  bool defaultReached = false;  // the message reached the default procedure: let Qt act
  bool inPaint = false;
  QRect paintRect;
  std::function<void()> onDestroyed;  // control helpers clean up their Qt objects here

  HWND Handle() { return reinterpret_cast<HWND>(this); }
};

// Makes sure a QApplication exists (created once with the program's name); safe to call
// from every entry point that needs widgets.
void EnsureGuiApplication();
bool HaveGuiApplication();

WindowObject* LookupWindow(HWND window);  // null for a stale or foreign handle
WindowObject* WindowForWidget(const QWidget* widget);  // the nearest registered ancestor
HWND HandleForWidget(const QWidget* widget);

// Registers a widget made elsewhere (a dialog's control, a frame's bar) as a window of
// the given class and styles; takes ownership of the widget. Sends no creation messages.
WindowObject* RegisterWindow(QWidget* widget, const char* className, DWORD style, DWORD exStyle, UINT id,
                             WindowObject* parent, HWND owner);
// Translates the widget's Qt input events into messages (installed on every window).
void InstallMessageFilter(QWidget* widget);

// Control helpers (Controls.cpp): the Qt widget for a built-in control class, and the
// messages of that class.
QWidget* CreateControlWidget(const std::string& className, DWORD style, const char* text, QWidget* parent);
bool IsControlClass(const std::string& className);

// Sends a notification to the parent as WM_COMMAND (id, code) from the control.
void NotifyParent(WindowObject* control, UINT code);

// Client-area rectangle of a window's widget, in the widget's coordinates.
QRect ClientRectOf(WindowObject* object);

// Screen coordinates of the program's windows: Qt's global coordinates.
QPoint ToQPoint(POINT p);
POINT ToPoint(const QPoint& p);

// Text conversion of the ANSI API: Latin-1, as the resources are.
QString FromAnsi(const char* text);
QString FromAnsi(const std::string& text);
std::string ToAnsi(const QString& text);
