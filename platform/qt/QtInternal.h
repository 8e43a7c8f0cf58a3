// Pieces of the Qt backing shared between its files.
#pragma once

#include <QCursor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "platform/qt/WindowObject.h"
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
// Key states fed by the filter, read by GetKeyState.
void NoteKeyState(int virtualKey, bool down);

// The widget that SetCursor acts on during WM_SETCURSOR.
void SetCursorTarget(QWidget* widget);
QWidget* CursorTarget();
QCursor CursorOf(HCURSOR cursor);
HCURSOR ArrowCursor();

// The timestamp and position of the message being handled (GetMessageTime/Pos).
void NoteMessageTime(DWORD time, QPoint globalPos);

// Sends a message to a window from a Qt event: input passes the framework's
// pre-translation first. Answers whether the default procedure was reached (so Qt should
// handle the event itself) and the result.
bool SendInputMessage(WindowObject* object, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Procedure of a built-in control class (lower-case name), null for other classes.
WNDPROC ControlClassProc(const std::string& className);
// Dialog base units of the dialog font, in pixels (x per 4 units, y per 8 units).
int DialogBaseUnitX();
int DialogBaseUnitY();

// The framework object that the next CreateWindowEx attaches before its first message.
void AttachFrameworkToNextWindow(void* framework);
void* FrameworkOfWindow(HWND window);
void SetFrameworkOfWindow(HWND window, void* framework);

// The quit request of PostQuitMessage, taken by the application's loop.
bool TakeQuitMessage(int* exitCode);
bool QuitMessagePending();

// Up-down controls: the buddy given by UDS_AUTOBUDDY, and a click on an arrow (tests).
void AttachAutoBuddy(WindowObject* updown);
void SimulateUpDownClick(HWND updown, bool up);

// Dialogs (Dialogs.cpp).
HWND CreateDialogWindow(const DialogTemplateInfo& info, HWND owner, void* framework, HINSTANCE instance);
void RunDialogInit(HWND dialog, const void* data, size_t size);
int DialogUnitsToPixelsX(HWND dialog, int units);
int DialogUnitsToPixelsY(HWND dialog, int units);
int RunModalDialog(HWND dialog, const std::function<void()>& whenShown);
void EndModalDialog(HWND dialog, int result);
bool IsModalDialogRunning(HWND dialog);

// Frames, tool bars and status bars (Bars.cpp): widgets of the framework's own window
// classes ("afxframe", "afxtoolbar", "afxstatusbar"), null for other classes; and their
// place in the frame once registered.
QWidget* CreateFrameworkWidget(const std::string& className, DWORD style, DWORD exStyle, QWidget* parent, bool topLevel);
void AttachFrameworkWidget(WindowObject* object);

// Shows message boxes with QMessageBox when there is a screen (MessageBoxes.cpp).
void InstallScreenMessageBoxes();

// A GDI bitmap from resource bytes: a DIB (with or without the "BM" file header) or an
// image file Qt reads (PNG); null when the bytes are neither (Images.cpp).
HBITMAP BitmapFromImageData(const BYTE* data, size_t size);

// A drop handle for WM_DROPFILES, freed by DragFinish.
HDROP MakeDropHandle(const std::vector<std::string>& files, POINT point);
