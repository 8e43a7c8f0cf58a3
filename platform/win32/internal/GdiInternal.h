// The GDI object table and device-context state, shared by the GDI sources only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/Gdi.h"

namespace gdi {

enum class Kind { Pen, Brush, Font, Bitmap, Dc };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  bool stock = false;
};

struct Pen : Object {
  Pen() : Object(Kind::Pen) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct Brush : Object {
  Brush() : Object(Kind::Brush) {}
  bool hollow = false;
  COLORREF color = 0;
};

struct Font : Object {
  Font() : Object(Kind::Font) {}
  LOGFONTA logFont{};
};

struct Bitmap : Object {
  Bitmap() : Object(Kind::Bitmap) {}
  PixelView view;
  std::vector<BYTE> storage;
  // DIB sections hand their bits out and keep them bottom-up as the caller expects.
  bool dibSection = false;
};

struct Dc : Object {
  Dc() : Object(Kind::Dc) {}
  bool screen = false;
  bool memory = false;
  HWND window = nullptr;
  bool hasPixels = false;
  PixelView view;
  POINT origin{0, 0};
  POINT viewportOrg{0, 0};
  bool hasClip = false;
  RECT clip{0, 0, 0, 0};  // device coordinates
  std::shared_ptr<Bitmap> bitmap;
  HGDIOBJ bitmapHandle = nullptr;
  std::shared_ptr<Pen> pen;
  HGDIOBJ penHandle = nullptr;
  std::shared_ptr<Brush> brush;
  HGDIOBJ brushHandle = nullptr;
  std::shared_ptr<Font> font;
  HGDIOBJ fontHandle = nullptr;
  COLORREF textColor = 0x000000;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int polyFillMode = ALTERNATE;
  UINT textAlign = 0;
  POINT current{0, 0};
  std::function<void()> onRelease;
};

HGDIOBJ Register(std::shared_ptr<Object> object);
std::shared_ptr<Object> Lookup(HGDIOBJ handle);
std::shared_ptr<Dc> LookupDc(HDC dc);
std::shared_ptr<Bitmap> LookupBitmap(HGDIOBJ handle);

// The drawing target of a context, in device coordinates.
struct Target {
  PixelView view;
  PixelConverter converter;
  RECT clip{0, 0, 0, 0};
  POINT offset{0, 0};  // device = logical + offset
  int bytes = 0;
  DWORD defined = 0;

  bool Inside(int x, int y) const { return x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom; }
  DWORD Read(int x, int y) const { return ReadPixelBytes(view.At(x, y), bytes); }
  void Write(int x, int y, DWORD v) const { WritePixelBytes(view.At(x, y), bytes, v); }
};
bool MakeTarget(const Dc& dc, Target* target);

// Mix of a pen or brush pixel with the destination under a binary raster operation.
DWORD ApplyRop2(int rop2, DWORD pen, DWORD dest, DWORD defined);

// Text: draws with the context's font and colours; measures strings.
SIZE MeasureText(const Dc& dc, const std::string& text);
int LineHeight(const Dc& dc);
void DrawTextLine(const Dc& dc, const Target& target, int x, int y, const std::string& text);
void FillTextMetrics(const Dc& dc, TEXTMETRICA* metrics);

}  // namespace gdi
