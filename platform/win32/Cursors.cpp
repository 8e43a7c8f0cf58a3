#include "platform/win32/Cursors.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "platform/win32/XpmImage.h"
#include "platform/win32/internal/GdiInternal.h"
#include "platform/win32/internal/WindowBackend.h"
#include "platform/win32/Windows.h"

// A cursor handle is a shape (a system cursor or an image with its hot spot); the windowing
// backend shows it.

namespace {

// Cursor handles are shared and never freed (as Windows' shared cursors are): the table
// lives as long as the process, so nothing is torn down under a late caller.
std::set<CursorShape*>& Cursors() {
  static auto* cursors = new std::set<CursorShape*>;
  return *cursors;
}

HCURSOR Register(CursorShape* object) {
  Cursors().insert(object);
  return reinterpret_cast<HCURSOR>(object);
}

CursorShape* Lookup(HCURSOR cursor) {
  auto* object = reinterpret_cast<CursorShape*>(cursor);
  return Cursors().count(object) ? object : nullptr;
}

// One handle for each system cursor.
HCURSOR SystemCursor(UINT id) {
  static std::map<UINT, HCURSOR> cache;
  auto it = cache.find(id);
  if (it != cache.end()) return it->second;
  auto* shape = new CursorShape;
  shape->systemId = id;
  HCURSOR handle = Register(shape);
  cache[id] = handle;
  return handle;
}

HCURSOR g_current = nullptr;
int g_waitDepth = 0;
int g_showCount = 0;

std::map<std::pair<HINSTANCE, UINT>, HCURSOR>& ResourceCursors() {
  static std::map<std::pair<HINSTANCE, UINT>, HCURSOR> cursors;
  return cursors;
}

std::map<std::pair<HINSTANCE, std::string>, HICON>& ResourceIcons() {
  static std::map<std::pair<HINSTANCE, std::string>, HICON> icons;
  return icons;
}

// Resource names as keys: a number as "#id", a string as it is.
std::string NameKey(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
  return name;
}

}  // namespace

const CursorShape* FindCursorShape(HCURSOR cursor) {
  return Lookup(cursor);
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
  if (!instance) {
    switch (id) {
      case 32512:  // IDC_ARROW
      case 32513:  // IDC_IBEAM
      case 32514:  // IDC_WAIT
      case 32515:  // IDC_CROSS
      case 32516:  // IDC_UPARROW
      case 32642:  // IDC_SIZENWSE
      case 32643:  // IDC_SIZENESW
      case 32644:  // IDC_SIZEWE
      case 32645:  // IDC_SIZENS
      case 32646:  // IDC_SIZEALL
      case 32648:  // IDC_NO
      case 32649:  // IDC_HAND
      case 32650:  // IDC_APPSTARTING
      case 32651:  // IDC_HELP
        return SystemCursor(id);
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
  GetWindowBackend().EnsureApplication();
  int width = 0;
  int height = 0;
  if (!GetWindowBackend().ImageFileSize(data, size, &width, &height)) return nullptr;
  auto* shape = new CursorShape;
  const BYTE* bytes = static_cast<const BYTE*>(data);
  shape->image.assign(bytes, bytes + size);
  shape->hotX = std::clamp(hotX, 0, width - 1);
  shape->hotY = std::clamp(hotY, 0, height - 1);
  return Register(shape);
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = g_current;
  g_current = cursor;
  GetWindowBackend().ShowCursorShape(cursor);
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

// Icons, like cursors, are shared: loading one again answers the same handle.
HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  if (!instance) return reinterpret_cast<HICON>(LoadCursor(nullptr, IDC_ARROW));
  if (name == nullptr) return nullptr;
  const auto key = std::make_pair(instance, NameKey(name));
  const auto cached = ResourceIcons().find(key);
  if (cached != ResourceIcons().end()) return cached->second;
  HRSRC resource = FindResource(instance, name, RT_ICON);
  if (!resource) resource = FindResource(instance, name, RT_GROUP_ICON);
  if (!resource) return nullptr;
  DWORD size = SizeofResource(instance, resource);
  auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
  if (!bytes || size == 0) return nullptr;
  HICON icon = nullptr;
  XpmImage image;
  if (ReadXpmImage(bytes, size, &image)) {
    // Read here, so that the icon exists (and draws) without a windowing system too.
    auto* shape = new CursorShape;
    shape->image.assign(bytes, bytes + size);
    icon = reinterpret_cast<HICON>(Register(shape));
  } else {
    icon = reinterpret_cast<HICON>(CreateCursorFromImage(bytes, size, 0, 0));
  }
  if (icon) ResourceIcons()[key] = icon;
  return icon;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  const CursorShape* shape = Lookup(reinterpret_cast<HCURSOR>(icon));
  if (!shape || shape->image.empty()) return FALSE;
  XpmImage image;
  if (!ReadXpmImage(shape->image.data(), shape->image.size(), &image)) return FALSE;
  auto dc = gdi::LookupDc(hdc);
  gdi::Target t;
  if (!dc || !gdi::MakeTarget(*dc, &t)) return FALSE;
  for (int row = 0; row < image.height; ++row) {
    for (int column = 0; column < image.width; ++column) {
      const DWORD colour = image.pixels[static_cast<size_t>(row) * image.width + column];
      if (colour == kXpmTransparent) continue;
      const int dx = x + column + t.offset.x;
      const int dy = y + row + t.offset.y;
      if (!t.Inside(dx, dy)) continue;
      const DWORD pixel = t.converter.FromColorRef(colour);
      t.Write(dx, dy, (pixel & t.defined) | (t.Read(dx, dy) & ~t.defined));
    }
  }
  return TRUE;
}

BOOL DestroyIcon(HICON) {
  return TRUE;
}

void BeginWaitCursorShape() {
  ++g_waitDepth;
  GetWindowBackend().SetWaitCursor(true);
}

void EndWaitCursorShape() {
  if (g_waitDepth == 0) return;
  --g_waitDepth;
  GetWindowBackend().SetWaitCursor(false);
}
