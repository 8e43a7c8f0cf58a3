// Cursor handles shown as Qt cursors.
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPixmap>

#include <map>

#include "platform/qt/internal/QtInternal.h"
#include "platform/qt/internal/QtWindowBackend.h"
#include "platform/win32/Cursors.h"

namespace {

// Not owned: it must be set back to null before the widget is destroyed, because ShowCursorShape
// calls through it.
QWidget* g_cursorTarget = nullptr;

Qt::CursorShape SystemShape(UINT id) {
  switch (id) {
    case 32513:
      return Qt::IBeamCursor;
    case 32514:
      return Qt::WaitCursor;
    case 32515:
      return Qt::CrossCursor;
    case 32516:
      return Qt::UpArrowCursor;
    case 32642:
      return Qt::SizeFDiagCursor;
    case 32643:
      return Qt::SizeBDiagCursor;
    case 32644:
      return Qt::SizeHorCursor;
    case 32645:
      return Qt::SizeVerCursor;
    case 32646:
      return Qt::SizeAllCursor;
    case 32648:
      return Qt::ForbiddenCursor;
    case 32649:
      return Qt::PointingHandCursor;
    case 32650:
      return Qt::BusyCursor;
    case 32651:
      return Qt::WhatsThisCursor;
    // Ids without a case, such as 32512, end up as the plain arrow.
    default:
      return Qt::ArrowCursor;
  }
}

// Each handle's Qt cursor, made once (handles live as long as the process).
std::map<HCURSOR, QCursor>& Made() {
  static std::map<HCURSOR, QCursor> made;
  return made;
}

}  // namespace

void SetCursorTarget(QWidget* widget) {
  g_cursorTarget = widget;
}

QWidget* CursorTarget() {
  return g_cursorTarget;
}

QCursor CursorOf(HCURSOR cursor) {
  const CursorShape* shape = FindCursorShape(cursor);
  // An unknown handle gives a blank cursor that isn't stored, so the handle still resolves if its
  // shape can be found later.
  if (!shape) return QCursor(Qt::BlankCursor);
  auto it = Made().find(cursor);
  if (it != Made().end()) return it->second;
  QCursor made(Qt::BlankCursor);
  // A nonzero system id wins: the image bytes and hot spot are then ignored.
  if (shape->systemId) {
    made = QCursor(SystemShape(shape->systemId));
  } else {
    QImage image;
    // If decoding fails, the blank cursor stays and is stored below, so later calls don't decode
    // again.
    if (image.loadFromData(shape->image.data(), static_cast<int>(shape->image.size())))
      made = QCursor(QPixmap::fromImage(image), shape->hotX, shape->hotY);
  }
  Made().emplace(cursor, made);
  return made;
}

void QtWindowBackend::ShowCursorShape(HCURSOR cursor) {
  if (!HaveGuiApplication()) return;
  // The explicit target comes first, then the widget of the window holding the capture, then
  // whatever lies under the pointer.
  QWidget* target = g_cursorTarget;
  if (!target) {
    if (HWND capture = GetCapture()) {
      if (WindowObject* object = LookupWindow(capture)) target = object->widget;
    }
  }
  if (!target) target = QApplication::widgetAt(QCursor::pos());
  // A null handle hides the pointer over the widget; it doesn't restore an inherited cursor.
  if (target) target->setCursor(cursor ? CursorOf(cursor) : QCursor(Qt::BlankCursor));
}

void QtWindowBackend::SetWaitCursor(bool on) {
  if (on) {
    EnsureGuiApplication();
    // Qt stacks override cursors, so each call with true needs one with false; until then this
    // outranks shapes set on widgets.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  } else {
    QApplication::restoreOverrideCursor();
  }
}
