// Drags of the program's own data over Qt: the formats travel as MIME types of our own, with
// a mark of the process that started the drag; a drag from anywhere else offers nothing.
#include <unistd.h>

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>
#include <QWidget>
#include <set>

#include "platform/qt/internal/QtInternal.h"
#include "platform/qt/internal/QtWindowBackend.h"
#include "platform/win32/Cursors.h"
#include "platform/win32/DragDrop.h"

namespace {

// Carries the program's own data through a Qt drag and hands it to the drop handler of the window
// under the mouse. RunDrag packs the formats and the origin mark into MIME data and blocks until
// the drag ends. Meanwhile HandleOwnDragEvent unpacks the data for a target window and turns the
// handler's answer into a Qt action. A window takes part only if AcceptOwnDrags has listed it and
// it has a drop handler. Effects and actions are converted both ways, so the target's final choice
// becomes RunDrag's return value.
const QString kOriginType = QStringLiteral("application/x-layvane-drag-origin");
const QString kFormatPrefix = QStringLiteral("application/x-layvane-drag-format.");

// Unguessable from outside, the same for every drag of this run.
const QByteArray& OriginMark() {
  // Made on first use and then kept: process id, a colon, and a random number in hex. It is never
  // empty, which Decode relies on.
  static const QByteArray mark = QByteArray::number(qint64(::getpid())) + ':' +
                                 QByteArray::number(QRandomGenerator::system()->generate64(), 16);
  return mark;
}

std::set<HWND>& Accepting() {
  static std::set<HWND> windows;
  return windows;
}

// The format travels by name, not by number, and the name is written in hex so that its characters
// cannot upset the MIME type. A format named "AB" ends in "4142".
QString TypeOf(UINT format) {
  return kFormatPrefix + QString::fromLatin1(QByteArray::fromStdString(GetClipboardFormatNameString(format)).toHex());
}

// The data of a drag when it is one of ours; empty otherwise.
DragData Decode(const QMimeData* mime) {
  DragData data;
  // A missing type reads as empty bytes, which cannot equal the mark, so unmarked data is refused
  // here too.
  if (mime == nullptr || mime->data(kOriginType) != OriginMark()) return data;
  for (const QString& type : mime->formats()) {
    if (!type.startsWith(kFormatPrefix)) continue;
    const QByteArray name = QByteArray::fromHex(type.mid(kFormatPrefix.size()).toLatin1());
    // Registering a name that is already known gives back its existing number, so the handler sees
    // the format the source used.
    const UINT format = RegisterClipboardFormat(name.constData());
    const QByteArray bytes = mime->data(type);
    data.Set(format, std::vector<BYTE>(bytes.begin(), bytes.end()));
  }
  return data;
}

DWORD EffectOf(Qt::DropAction action) {
  switch (action) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction: return DROPEFFECT_MOVE;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
  }
}

// Takes one action when several bits are set, copy before move before link: copy and move together
// give CopyAction.
Qt::DropAction ActionOf(DWORD effect) {
  if (effect & DROPEFFECT_COPY) return Qt::CopyAction;
  if (effect & DROPEFFECT_MOVE) return Qt::MoveAction;
  if (effect & DROPEFFECT_LINK) return Qt::LinkAction;
  return Qt::IgnoreAction;
}

DWORD KeyStateOf(const QDropEvent* e) {
  DWORD keys = 0;
  if (e->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
  if (e->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
  if (e->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (e->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

}  // namespace

void QtWindowBackend::AcceptOwnDrags(HWND window, BOOL accept) {
  WindowObject* object = LookupWindow(window);
  if (accept) {
    Accepting().insert(window);
  } else {
    Accepting().erase(window);
  }
  // Qt's flag is only ever switched on here. After a withdrawal, the set alone makes
  // HandleOwnDragEvent decline the window's drags.
  if (object && object->widget && accept) object->widget->setAcceptDrops(true);
}

// Returns true when the event was dealt with, even if the drop was refused, and false when it is
// not for this code.
bool HandleOwnDragEvent(WindowObject* object, QEvent* event) {
  HWND window = object->Handle();
  if (Accepting().count(window) == 0) return false;
  DropTargetHandler* handler = FindDropTarget(window);
  if (handler == nullptr) return false;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      const DragData data = Decode(drag->mimeData());
      if (data.formats.empty()) return false;
      const QPoint at = drag->position().toPoint();
      const POINT point{at.x(), at.y()};
      // On entry the handler hears OnDragEnter and then OnDragOver, because the enter event
      // already needs an answer.
      if (event->type() == QEvent::DragEnter) handler->OnDragEnter(window, data, KeyStateOf(drag), point);
      const Qt::DropAction action = ActionOf(handler->OnDragOver(window, data, KeyStateOf(drag), point));
      // The handler's wish counts only if the source allows that action too.
      if (action != Qt::IgnoreAction && (drag->possibleActions() & action)) {
        drag->setDropAction(action);
        drag->accept();
      } else {
        drag->ignore();
      }
      return true;
    }
    case QEvent::DragLeave:
      // A leave event carries no data, so there is nothing to decode.
      handler->OnDragLeave(window);
      return true;
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const DragData data = Decode(drop->mimeData());
      if (data.formats.empty()) return false;
      const QPoint at = drop->position().toPoint();
      const DWORD effect = EffectOf(drop->dropAction());
      if (handler->OnDrop(window, data, effect, POINT{at.x(), at.y()})) {
        // Reports the action back to the source, where exec returns it.
        drop->setDropAction(ActionOf(effect));
        drop->accept();
      } else {
        drop->ignore();
      }
      return true;
    }
    default:
      return false;
  }
}

DWORD QtWindowBackend::RunDrag(HWND source, const DragData& data, DWORD allowed, const std::function<void(DWORD)>& feedback) {
  WindowObject* object = LookupWindow(source);
  // Without a real screen there is no mouse to carry a drag: it ends at once.
  if (!object || !object->widget || QGuiApplication::platformName() == QStringLiteral("offscreen")) return DROPEFFECT_NONE;
  // The drag takes over the MIME data, and Qt disposes of the drag after exec, so neither is
  // deleted here.
  auto* mime = new QMimeData;
  mime->setData(kOriginType, OriginMark());
  for (const auto& entry : data.formats)
    mime->setData(TypeOf(entry.first), QByteArray(reinterpret_cast<const char*>(entry.second.data()), qsizetype(entry.second.size())));
  auto* drag = new QDrag(object->widget);
  drag->setMimeData(mime);
  if (feedback) {
    // The source chooses the cursor of the copy effect; it is taken once, before the drag.
    feedback(DROPEFFECT_COPY);
    if (HCURSOR cursor = ::GetCursor()) {
      const QCursor shape = CursorOf(cursor);
      // Standard shapes have no pixmap; for those Qt keeps its own drag cursor.
      if (!shape.pixmap().isNull()) drag->setDragCursor(shape.pixmap(), Qt::CopyAction);
    }
  }
  Qt::DropActions actions;
  if (allowed & DROPEFFECT_COPY) actions |= Qt::CopyAction;
  if (allowed & DROPEFFECT_MOVE) actions |= Qt::MoveAction;
  if (allowed & DROPEFFECT_LINK) actions |= Qt::LinkAction;
  // With copy not allowed, IgnoreAction names no preference and Qt picks the default among the
  // allowed actions.
  const Qt::DropAction result = drag->exec(actions, (allowed & DROPEFFECT_COPY) ? Qt::CopyAction : Qt::IgnoreAction);
  return EffectOf(result);
}
