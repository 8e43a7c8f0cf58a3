/*
 * Keeps the table of live windows and ties each Qt widget to its window record. A window handle is
 * the address of its record, so it is checked against the table before use. RegisterWindow enters
 * a record in both tables and then installs the message filter; UnregisterWindow undoes this and
 * retires the record instead of freeing it. Code that sends a message can thus keep its pointer
 * and ask IsLiveWindow afterwards whether the window survived.
 */
#include "platform/qt/internal/WindowObject.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/qt/internal/QtInternal.h"

namespace {

std::set<WindowObject*> g_windows;
QHash<const QWidget*, WindowObject*> g_byWidget;

}  // namespace

QString FromAnsi(const char* text) {
  return text ? QString::fromLatin1(text) : QString();
}
QString FromAnsi(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
std::string ToAnsi(const QString& text) {
  QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QPoint ToQPoint(POINT p) {
  return QPoint(p.x, p.y);
}
POINT ToPoint(const QPoint& p) {
  return POINT{p.x(), p.y()};
}

WindowObject* LookupWindow(HWND window) {
  auto* object = reinterpret_cast<WindowObject*>(window);
  // The address is compared before anything is read through it, so a stale or made-up handle gives
  // null.
  if (!object || g_windows.count(object) == 0) return nullptr;
  return object;
}

// Climbs to the nearest registered ancestor, so an inner widget of a control answers with the
// control's window. Callers that need an exact match compare the widget themselves.
WindowObject* WindowForWidget(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    auto it = g_byWidget.constFind(w);
    if (it != g_byWidget.constEnd()) return it.value();
  }
  return nullptr;
}

HWND HandleForWidget(const QWidget* widget) {
  WindowObject* object = WindowForWidget(widget);
  return object ? object->Handle() : nullptr;
}

QRect ClientRectOf(WindowObject* object) {
  if (!object || !object->ClientWidget()) return QRect();
  return QRect(QPoint(0, 0), object->ClientWidget()->size());
}

WindowObject* RegisterWindow(QWidget* widget, const char* className, DWORD style, DWORD exStyle, UINT id,
                             WindowObject* parent, HWND owner) {
  auto* object = new WindowObject;
  object->widget = widget;
  object->className = className ? className : "";
  object->proc = FindClassProc(object->className.c_str(), &object->classStyle, &object->classCursor);
  object->classProc = object->proc;
  object->style = style;
  object->exStyle = exStyle;
  object->id = id;
  object->parent = parent;
  object->owner = owner;
  if (parent) parent->children.push_back(object);
  g_windows.insert(object);
  g_byWidget.insert(widget, object);
  // Installed last, so the first filtered event already finds the record.
  InstallMessageFilter(widget);
  return object;
}

// Removes the window from the tables; the widget is deleted now when no Qt event is being
// handled, else by the event loop.
void UnregisterWindow(WindowObject* object) {
  if (object->parent) {
    auto& siblings = object->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
  }
  // Children are not destroyed here; they lose their parent link so that none points to a retired
  // record.
  for (WindowObject* child : object->children) child->parent = nullptr;
  object->children.clear();
  g_windows.erase(object);
  if (object->widget) {
    QWidget* widget = object->widget;
    g_byWidget.remove(widget);
    // The filter goes before hide, so the events that hiding causes for this widget send no
    // messages to a window already removed.
    widget->removeEventFilter(MessageFilterObject());
    widget->hide();
    if (NotifyDepth() > 0)
      widget->deleteLater();
    else
      delete widget;
  }
  RetireWindowObject(object);
}

std::vector<WindowObject*> AllWindows() {
  return std::vector<WindowObject*>(g_windows.begin(), g_windows.end());
}

bool IsLiveWindow(const WindowObject* object) {
  // Compares the address alone, so it also works for a record already removed.
  return g_windows.count(const_cast<WindowObject*>(object)) != 0;
}
