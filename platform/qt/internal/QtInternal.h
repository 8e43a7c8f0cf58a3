// Pieces of the Qt backing shared between its files. Private to platform/qt/.
#pragma once

#include <QCursor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "platform/qt/internal/WindowObject.h"
#include "platform/win32/ResourceTemplates.h"

class QObject;
class QPainter;

// The filter object that InstallMessageFilter installs.
QObject* MessageFilterObject();
// Depth of Qt event deliveries on the stack (QApplication::notify).
int NotifyDepth();
// Frees window records that are no longer registered once no event is being handled.
void RetireWindowObject(WindowObject* object);
void FreeRetiredWindowObjects();
void UnregisterWindow(WindowObject* object);
std::vector<WindowObject*> AllWindows();
bool IsLiveWindow(const WindowObject* object);

class WindowImage;

// A plain window: paints through WM_PAINT and shows what was drawn into its image.
class WndWidget : public QWidget {
 public:
  explicit WndWidget(QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
  void AttachImage(HWND hwnd);
  void DetachImage();
  bool painting = false;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void Place();
  void FillBackground();
  std::shared_ptr<WindowImage> image_;
  HWND hwnd_ = nullptr;
};

// Runs WM_PAINT for the window over the given area (the widget's paint event calls it).
void PaintWindow(WindowObject* object, const QRect& area, QPainter* painter);

// The Qt key, with its modifiers, as a virtual-key code; 0 when it has none.
int VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers);
// Current modifier and mouse-button state as MK_ flags.
WPARAM CurrentMouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// The widget that SetCursor acts on during WM_SETCURSOR.
void SetCursorTarget(QWidget* widget);
QWidget* CursorTarget();
QCursor CursorOf(HCURSOR cursor);

// Sends a message to a window from a Qt event: input passes the framework's
// pre-translation first. Answers whether the default procedure was reached (so Qt should
// handle the event itself) and the result.
bool SendInputMessage(WindowObject* object, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Procedure of a built-in control class (lower-case name), null for other classes.
WNDPROC ControlClassProc(const std::string& className);
// Dialog base units of the dialog font, in pixels (x per 4 units, y per 8 units).
int DialogBaseUnitX();
int DialogBaseUnitY();

// Up-down controls: the buddy given by UDS_AUTOBUDDY.
void AttachAutoBuddy(WindowObject* updown);

// Dialog units of a dialog (Dialogs.cpp).
int DialogUnitsToPixelsX(HWND dialog, int units);
int DialogUnitsToPixelsY(HWND dialog, int units);

// Frames, tool bars and status bars (Bars.cpp): widgets of the framework's own window
// classes ("afxframe", "afxtoolbar", "afxstatusbar"), null for other classes; and their
// place in the frame once registered.
QWidget* CreateFrameworkWidget(const std::string& className, DWORD style, DWORD exStyle, QWidget* parent, bool topLevel);
void AttachFrameworkWidget(WindowObject* object);

// Drags of the program's own data (DragDrop.cpp): true when the event was one for a window
// that takes them, and it was handled.
bool HandleOwnDragEvent(WindowObject* object, QEvent* event);
