#include "platform/win32/Cursors.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "platform/qt/QtInternal.h"

namespace {

struct CursorObject {
  QCursor cursor;
};

std::set<CursorObject*>& Cursors() {
  static std::set<CursorObject*> cursors;
  return cursors;
}

HCURSOR Register(CursorObject* object) {
  Cursors().insert(object);
  return reinterpret_cast<HCURSOR>(object);
}

CursorObject* Lookup(HCURSOR cursor) {
  auto* object = reinterpret_cast<CursorObject*>(cursor);
  return Cursors().count(object) ? object : nullptr;
}

HCURSOR SystemCursor(Qt::CursorShape shape) {
  static std::map<int, HCURSOR> cache;
  auto it = cache.find(shape);
  if (it != cache.end()) return it->second;
  HCURSOR handle = Register(new CursorObject{QCursor(shape)});
  cache[shape] = handle;
  return handle;
}

QWidget* g_cursorTarget = nullptr;
HCURSOR g_current = nullptr;
int g_waitDepth = 0;
int g_showCount = 0;

std::map<std::pair<HINSTANCE, UINT>, HCURSOR>& ResourceCursors() {
  static std::map<std::pair<HINSTANCE, UINT>, HCURSOR> cursors;
  return cursors;
}

}  // namespace

void SetCursorTarget(QWidget* widget) {
  g_cursorTarget = widget;
}

QWidget* CursorTarget() {
  return g_cursorTarget;
}

QCursor CursorOf(HCURSOR cursor) {
  CursorObject* object = Lookup(cursor);
  return object ? object->cursor : QCursor(Qt::BlankCursor);
}

HCURSOR ArrowCursor() {
  return SystemCursor(Qt::ArrowCursor);
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
  if (!instance) {
    switch (id) {
      case 32512:
        return SystemCursor(Qt::ArrowCursor);
      case 32513:
        return SystemCursor(Qt::IBeamCursor);
      case 32514:
        return SystemCursor(Qt::WaitCursor);
      case 32515:
        return SystemCursor(Qt::CrossCursor);
      case 32516:
        return SystemCursor(Qt::UpArrowCursor);
      case 32642:
        return SystemCursor(Qt::SizeFDiagCursor);
      case 32643:
        return SystemCursor(Qt::SizeBDiagCursor);
      case 32644:
        return SystemCursor(Qt::SizeHorCursor);
      case 32645:
        return SystemCursor(Qt::SizeVerCursor);
      case 32646:
        return SystemCursor(Qt::SizeAllCursor);
      case 32648:
        return SystemCursor(Qt::ForbiddenCursor);
      case 32649:
        return SystemCursor(Qt::PointingHandCursor);
      case 32650:
        return SystemCursor(Qt::BusyCursor);
      case 32651:
        return SystemCursor(Qt::WhatsThisCursor);
      default:
        return nullptr;
    }
  }
  auto key = std::make_pair(instance, id);
  auto cached = ResourceCursors().find(key);
  if (cached != ResourceCursors().end()) return cached->second;
  HRSRC resource = FindResource(instance, name, RT_CURSOR);
  if (!resource) resource = FindResource(instance, name, RT_GROUP_CURSOR);
  if (!resource) return nullptr;
  DWORD size = SizeofResource(instance, resource);
  auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
  if (!bytes || size <= CURSOR_RESOURCE_HEADER_SIZE) return nullptr;
  int hotX = bytes[0] | (bytes[1] << 8);
  int hotY = bytes[2] | (bytes[3] << 8);
  HCURSOR cursor =
      CreateCursorFromImage(bytes + CURSOR_RESOURCE_HEADER_SIZE, size - CURSOR_RESOURCE_HEADER_SIZE, hotX, hotY);
  if (cursor) ResourceCursors()[key] = cursor;
  return cursor;
}

HCURSOR CreateCursorFromImage(const void* data, size_t size, int hotX, int hotY) {
  if (!data || size == 0 || size > (16u << 20)) return nullptr;
  EnsureGuiApplication();
  QImage image;
  if (!image.loadFromData(static_cast<const uchar*>(data), static_cast<int>(size))) return nullptr;
  hotX = std::clamp(hotX, 0, image.width() - 1);
  hotY = std::clamp(hotY, 0, image.height() - 1);
  return Register(new CursorObject{QCursor(QPixmap::fromImage(image), hotX, hotY)});
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = g_current;
  g_current = cursor;
  if (!HaveGuiApplication()) return previous;
  QWidget* target = g_cursorTarget;
  if (!target) {
    if (HWND capture = GetCapture()) {
      if (WindowObject* object = LookupWindow(capture)) target = object->widget;
    }
  }
  if (!target) target = QApplication::widgetAt(QCursor::pos());
  if (target) target->setCursor(cursor ? CursorOf(cursor) : QCursor(Qt::BlankCursor));
  return previous;
}

HCURSOR GetCursor() {
  return g_current;
}

int ShowCursor(BOOL show) {
  g_showCount += show ? 1 : -1;
  return g_showCount;
}

// Loaded cursors are shared and live as long as the process, as on Windows.
BOOL DestroyCursor(HCURSOR cursor) {
  return Lookup(cursor) ? TRUE : FALSE;
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  if (!instance) return reinterpret_cast<HICON>(ArrowCursor());
  HRSRC resource = FindResource(instance, name, RT_ICON);
  if (!resource) resource = FindResource(instance, name, RT_GROUP_ICON);
  if (!resource) return nullptr;
  DWORD size = SizeofResource(instance, resource);
  auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
  HCURSOR icon = CreateCursorFromImage(bytes, size, 0, 0);
  return reinterpret_cast<HICON>(icon);
}

BOOL DestroyIcon(HICON) {
  return TRUE;
}

QCursor IconImageCursor(HICON icon) {
  return CursorOf(reinterpret_cast<HCURSOR>(icon));
}

void BeginWaitCursorShape() {
  EnsureGuiApplication();
  ++g_waitDepth;
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void EndWaitCursorShape() {
  if (g_waitDepth == 0) return;
  --g_waitDepth;
  QApplication::restoreOverrideCursor();
}
