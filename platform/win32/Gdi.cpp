/*
 * Draws in software into plain pixel memory behind the GDI calls, with pens, brushes, fonts,
 * bitmaps and device contexts kept in one handle table. A call looks its handles up as shared
 * pointers, MakeTarget turns the context into a pixel view with clip and offset, and the blit
 * loops convert colours and apply the raster operation pixel by pixel. Device-independent pictures
 * first pass through ReadDibLayout, which checks the header, and then DibBits, which expands
 * run-length data and relies on the layout already being filled in. The table mutex covers the
 * handle table, not the contents of the objects in it.
 */
#include "platform/win32/Gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/win32/internal/GdiInternal.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/WinError.h"

namespace gdi {
namespace {

std::mutex& TableMutex() {
  static std::mutex m;
  return m;
}
std::unordered_map<std::uintptr_t, std::shared_ptr<Object>>& Table() {
  static std::unordered_map<std::uintptr_t, std::shared_ptr<Object>> t;
  return t;
}
// Raised under the table mutex, so the first handle is 0x00C10010. The count never steps back, so
// a deleted handle does not soon come to mean another object.
std::uintptr_t g_nextHandle = 0x00C10000;

}  // namespace

HGDIOBJ Register(std::shared_ptr<Object> object) {
  std::lock_guard<std::mutex> lock(TableMutex());
  std::uintptr_t h = (g_nextHandle += 0x10);
  Table()[h] = std::move(object);
  return reinterpret_cast<HGDIOBJ>(h);
}

// The returned pointer keeps the object alive after the lock is released, even if another thread
// deletes the handle meanwhile. Null and unknown handles give nullptr.
std::shared_ptr<Object> Lookup(HGDIOBJ handle) {
  std::lock_guard<std::mutex> lock(TableMutex());
  auto it = Table().find(reinterpret_cast<std::uintptr_t>(handle));
  return it == Table().end() ? nullptr : it->second;
}

// The kind must be checked before the cast, since static_pointer_cast does no check of its own.
std::shared_ptr<Dc> LookupDc(HDC dc) {
  auto o = Lookup(reinterpret_cast<HGDIOBJ>(dc));
  if (!o || o->kind != Kind::Dc) return nullptr;
  return std::static_pointer_cast<Dc>(o);
}

std::shared_ptr<Bitmap> LookupBitmap(HGDIOBJ handle) {
  auto o = Lookup(handle);
  if (!o || o->kind != Kind::Bitmap) return nullptr;
  return std::static_pointer_cast<Bitmap>(o);
}

namespace {

// Both callers still hold a shared pointer to the object, so it is not destroyed while the mutex
// is locked.
void Unregister(HGDIOBJ handle) {
  std::lock_guard<std::mutex> lock(TableMutex());
  Table().erase(reinterpret_cast<std::uintptr_t>(handle));
}

template <class T>
std::shared_ptr<T> LookupAs(HGDIOBJ handle, Kind kind) {
  auto o = Lookup(handle);
  if (!o || o->kind != kind) return nullptr;
  return std::static_pointer_cast<T>(o);
}

}  // namespace

// Fails for a context without pixels. The clip is in view pixels, while callers add the offset to
// their own coordinates before comparing. A 100 by 80 view with a clip of (10,10)-(200,50) gives
// (10,10)-(100,50); an empty result leaves left >= right or top >= bottom, and the loops then draw
// nothing.
bool MakeTarget(const Dc& dc, Target* target) {
  if (!dc.hasPixels || !dc.view.bits) return false;
  target->view = dc.view;
  target->converter = PixelConverter(dc.view.masks);
  target->bytes = target->converter.BytesPerPixel();
  target->defined = target->converter.DefinedBits();
  target->clip = RECT{0, 0, dc.view.width, dc.view.height};
  if (dc.hasClip) {
    target->clip.left = std::max(target->clip.left, dc.clip.left);
    target->clip.top = std::max(target->clip.top, dc.clip.top);
    target->clip.right = std::min(target->clip.right, dc.clip.right);
    target->clip.bottom = std::min(target->clip.bottom, dc.clip.bottom);
  }
  target->offset = POINT{dc.origin.x + dc.viewportOrg.x, dc.origin.y + dc.viewportOrg.y};
  return true;
}

// Works on raw pixels in the destination's format. R2_XORPEN is 7, so t is 6 (binary 0110) and the
// result is the pen-only and dest-only terms, which is pen XOR dest.
DWORD ApplyRop2(int rop2, DWORD pen, DWORD dest, DWORD defined) {
  // The code less one is the truth table over (pen, dest): bit 3 both set, bit 2 pen only,
  // bit 1 dest only, bit 0 neither.
  unsigned t = static_cast<unsigned>(rop2 - 1) & 15u;
  DWORD r = 0;
  if (t & 8) r |= pen & dest;
  if (t & 4) r |= pen & ~dest;
  if (t & 2) r |= ~pen & dest;
  if (t & 1) r |= ~pen & ~dest;
  // Bits that carry no colour in this format keep their old value.
  return (r & defined) | (dest & ~defined);
}

}  // namespace gdi

using namespace gdi;

namespace {

// Read and written under DesktopMutex; callers elsewhere get a copy through GetDesktopDisplayMode.
DesktopDisplayMode& DesktopMode() {
  static DesktopDisplayMode mode;
  return mode;
}
std::mutex& DesktopMutex() {
  static std::mutex m;
  return m;
}

// Width 0 becomes 1, so a pen has at least one pixel, and the top byte of the colour is dropped.
std::shared_ptr<Pen> MakePen(int style, int width, COLORREF color) {
  auto p = std::make_shared<Pen>();
  p->style = style;
  p->width = std::max(1, width);
  p->color = color & 0x00FFFFFF;
  return p;
}
std::shared_ptr<Brush> MakeBrush(bool hollow, COLORREF color) {
  auto b = std::make_shared<Brush>();
  b->hollow = hollow;
  b->color = color & 0x00FFFFFF;
  return b;
}

// Indexed by the stock object constants. An index that is not filled below stays null, and
// GetStockObject returns it that way.
struct StockObjects {
  HGDIOBJ handles[18] = {};
  StockObjects() {
    auto add = [&](int index, std::shared_ptr<Object> o) {
      // The mark is set before the object gets its handle; DeleteObject relies on it to leave
      // stock objects in the table.
      o->stock = true;
      handles[index] = Register(std::move(o));
    };
    add(WHITE_BRUSH, MakeBrush(false, 0xFFFFFF));
    add(LTGRAY_BRUSH, MakeBrush(false, 0xC0C0C0));
    add(GRAY_BRUSH, MakeBrush(false, 0x808080));
    add(DKGRAY_BRUSH, MakeBrush(false, 0x404040));
    add(BLACK_BRUSH, MakeBrush(false, 0x000000));
    add(NULL_BRUSH, MakeBrush(true, 0));
    add(WHITE_PEN, MakePen(PS_SOLID, 1, 0xFFFFFF));
    add(BLACK_PEN, MakePen(PS_SOLID, 1, 0x000000));
    add(NULL_PEN, MakePen(PS_NULL, 1, 0));
    for (int f : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                  SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT}) {
      auto font = std::make_shared<Font>();
      // By the LOGFONT convention a negative height is the character height and a positive one the
      // cell height.
      font->logFont.lfHeight = (f == DEFAULT_GUI_FONT || f == ANSI_VAR_FONT) ? -11 : 16;
      font->logFont.lfWeight = (f == SYSTEM_FONT) ? FW_BOLD : FW_NORMAL;
      bool fixed = f == OEM_FIXED_FONT || f == ANSI_FIXED_FONT || f == SYSTEM_FIXED_FONT;
      font->logFont.lfPitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
      add(f, font);
    }
  }
};

// Built on first use, and the language makes that initialisation happen once even with several
// threads.
StockObjects& Stock() {
  static StockObjects s;
  return s;
}

// A fresh context with the default objects selected.
std::shared_ptr<Dc> NewDc() {
  // For each selected object the context keeps the handle, which SelectObject later returns, and a
  // shared pointer, which keeps the object usable after its handle is deleted.
  auto dc = std::make_shared<Dc>();
  StockObjects& s = Stock();
  dc->penHandle = s.handles[BLACK_PEN];
  dc->pen = LookupAs<Pen>(dc->penHandle, Kind::Pen);
  dc->brushHandle = s.handles[WHITE_BRUSH];
  dc->brush = LookupAs<Brush>(dc->brushHandle, Kind::Brush);
  dc->fontHandle = s.handles[SYSTEM_FONT];
  dc->font = LookupAs<Font>(dc->fontHandle, Kind::Font);
  return dc;
}

std::function<HDC(HWND)>& WindowDcProvider() {
  static std::function<HDC(HWND)> provider;
  return provider;
}

// Rows are padded to 4 bytes. Ten pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8 words, so 32
// bytes. The 64-bit product keeps large widths from overflowing.
LONG PaddedRowBytes(int width, int bpp) {
  return static_cast<LONG>(((static_cast<long long>(width) * bpp + 31) / 32) * 4);
}

// Gives a zero-filled, top-down bitmap, or null for a size outside 1 to 32768. The view points
// into storage, so storage must not be resized afterwards.
std::shared_ptr<Bitmap> MakeBitmap(int width, int height, const PixelMasks& masks) {
  if (width <= 0 || height <= 0 || width > 32768 || height > 32768) return nullptr;
  auto b = std::make_shared<Bitmap>();
  LONG pitch = PaddedRowBytes(width, static_cast<int>(masks.bitsPerPixel));
  b->storage.assign(static_cast<size_t>(pitch) * height, 0);
  b->view = PixelView{b->storage.data(), width, height, pitch, masks};
  return b;
}

// A context without pixels, such as the screen context from GetDC, counts as having the desktop's
// format.
PixelMasks MasksOf(const Dc& dc) {
  if (dc.hasPixels) return dc.view.masks;
  return DesktopPixelMasks();
}

// The view is copied into the context and points into the bitmap's storage, so dc.bitmap has to be
// held as long as the view is used. The bitmap must not be null.
void SelectBitmapInto(Dc& dc, HGDIOBJ handle, std::shared_ptr<Bitmap> bitmap) {
  dc.bitmap = std::move(bitmap);
  dc.bitmapHandle = handle;
  dc.view = dc.bitmap->view;
  dc.hasPixels = true;
}

// ---- DIB reading and writing ----------------------------------------------------------

struct DibLayout {
  int width = 0;
  int height = 0;
  bool bottomUp = true;
  int bpp = 0;
  LONG stride = 0;
  // Points into the caller's BITMAPINFO, so a layout is good for the duration of the call and no
  // longer.
  const RGBQUAD* palette = nullptr;
  int paletteCount = 0;
  PixelConverter converter;
  // Run-length pictures (BI_RLE8, BI_RLE4): their coded bytes, expanded by DibBits.
  DWORD compression = BI_RGB;
  DWORD codedBytes = 0;
  // DibBits returns a pointer into this buffer, so the layout must outlive the rows read from it.
  std::vector<BYTE> expanded;
};

// Far beyond any picture a run-length file of this program holds; a lying header asks no more.
constexpr size_t kMaxExpandedBytes = size_t(1) << 28;

// Expands run-length coded rows (bottom-up, as stored) into plain rows of the same depth.
// Pixels the codes skip stay index 0; codes past the picture or the data end it.
void ExpandRunLength(DibLayout* d, const BYTE* code) {
  const bool four = d->compression == BI_RLE4;
  const size_t n = d->codedBytes;
  int x = 0;
  // Counts rows as stored, so row 0 is the bottom of the picture.
  int y = 0;
  // Pixels past the right edge are dropped; x stays at the edge then.
  auto put = [&](int index) {
    if (x >= d->width) return;
    // The main loop tests y before each code, and no code both moves y and writes pixels, so the
    // row lies inside the picture.
    BYTE* row = d->expanded.data() + static_cast<size_t>(y) * d->stride;
    if (four) {
      const int shift = (x & 1) ? 0 : 4;
      // The left pixel of a pair sits in the high half of the byte, and the other half is kept.
      row[x >> 1] = static_cast<BYTE>((row[x >> 1] & ~(15 << shift)) | ((index & 15) << shift));
    } else {
      row[x] = static_cast<BYTE>(index);
    }
    ++x;
  };
  // A code takes two bytes, so a single byte left at the end is ignored.
  for (size_t p = 0; p + 1 < n && y < d->height;) {
    const int count = code[p];
    const int value = code[p + 1];
    p += 2;
    if (count > 0) {  // a run of one index (two alternating ones at 4 bits)
      // At 4 bits, count 5 with value 0xA3 writes the indices A, 3, A, 3, A.
      for (int i = 0; i < count; ++i) put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      return;
    } else if (value == 2) {  // move right and up
      if (p + 1 >= n) return;
      x = std::min(x + code[p], d->width);
      // May move past the last row; the loop condition then ends the expansion.
      y += code[p + 1];
      p += 2;
    } else {  // that many indices as they are, padded to a whole word
      const size_t bytes = four ? (static_cast<size_t>(value) + 1) / 2 : static_cast<size_t>(value);
      // At this point p is at most n, so the difference cannot wrap. Literal pixels that are cut
      // short are dropped as a whole.
      if (bytes > n - p) return;
      for (int i = 0; i < value; ++i) {
        const BYTE b = code[p + (four ? static_cast<size_t>(i) / 2 : static_cast<size_t>(i))];
        put(four ? ((i & 1) ? b & 15 : b >> 4) : b);
      }
      // Five literal pixels at 4 bits take 3 bytes, and the step rounds that up to 4. Without the
      // padding the next code would be read from the wrong byte.
      p += (bytes + 1) & ~static_cast<size_t>(1);
    }
  }
}

// The rows to read pixels from: the caller's, or the expansion of run-length coded ones
// (null when they cannot be expanded).
const BYTE* DibBits(DibLayout* d, const void* bits) {
  if (d->compression == BI_RGB || d->compression == BI_BITFIELDS) return static_cast<const BYTE*>(bits);
  const size_t bytes = static_cast<size_t>(d->stride) * static_cast<size_t>(d->height);
  // The size comes from the header alone, so it is capped at 256 MiB before any memory is asked
  // for.
  if (bytes > kMaxExpandedBytes) return nullptr;
  // Rows are cleared first because the codes may skip pixels or stop early.
  d->expanded.assign(bytes, 0);
  ExpandRunLength(d, static_cast<const BYTE*>(bits));
  return d->expanded.data();
}

// Reads the header of a DIB described by 'info'; false for what this layer cannot draw
// (palette-index colours, odd bit counts, run-length pictures stored top-down or of no size).
bool ReadDibLayout(const BITMAPINFO* info, UINT usage, DibLayout* out) {
  if (!info || usage != DIB_RGB_COLORS) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return false;
  // Widening the height before taking its absolute value keeps the smallest 32-bit number from
  // overflowing.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > 65536 || std::llabs(h.biHeight) > 65536) return false;
  out->width = h.biWidth;
  out->height = static_cast<int>(std::llabs(h.biHeight));
  out->bottomUp = h.biHeight > 0;
  out->bpp = h.biBitCount;
  out->stride = PaddedRowBytes(out->width, out->bpp);
  // The palette, or the colour masks of a 40-byte header, follow the header, whose length is given
  // by biSize.
  const BYTE* afterHeader = reinterpret_cast<const BYTE*>(info) + h.biSize;
  switch (h.biBitCount) {
    case 1:
    case 4:
    case 8: {
      const bool runLength = (h.biBitCount == 8 && h.biCompression == BI_RLE8) ||
                             (h.biBitCount == 4 && h.biCompression == BI_RLE4);
      if (runLength) {
        if (!out->bottomUp || h.biSizeImage == 0) return false;
        out->compression = h.biCompression;
        out->codedBytes = h.biSizeImage;
      } else if (h.biCompression != BI_RGB) {
        return false;
      }
      int maxColors = 1 << h.biBitCount;
      // Zero means a full palette. At 8 bits, biClrUsed 0 gives 256, 16 gives 16, and 1000 is cut
      // to 256.
      out->paletteCount = h.biClrUsed ? static_cast<int>(std::min<DWORD>(h.biClrUsed, maxColors)) : maxColors;
      out->palette = reinterpret_cast<const RGBQUAD*>(afterHeader);
      return true;
    }
    case 16:
    case 32: {
      if (h.biCompression == BI_BITFIELDS) {
        DWORD masks[3];
        // Headers of 52 bytes and more carry the masks themselves.
        const BYTE* m = h.biSize >= 52 ? reinterpret_cast<const BYTE*>(info) + 40 : afterHeader;
        std::memcpy(masks, m, sizeof(masks));
        if (!masks[0] || !masks[1] || !masks[2]) return false;
        out->converter = PixelConverter(PixelMasks{h.biBitCount, masks[0], masks[1], masks[2], 0});
      } else if (h.biCompression == BI_RGB) {
        // Without masks a 16-bit picture has 5 bits for each colour, unlike the 5-6-5 layout
        // CreateBitmap uses for that depth.
        out->converter = PixelConverter(h.biBitCount == 16 ? PixelMasks{16, 0x7C00, 0x03E0, 0x001F, 0}
                                                           : PixelMasks::Xrgb8888());
      } else {
        return false;
      }
      return true;
    }
    case 24:
      if (h.biCompression != BI_RGB) return false;
      out->converter = PixelConverter(PixelMasks::Rgb888());
      return true;
    default:
      return false;
  }
}

// The colour of a DIB pixel as a COLORREF; 'row' counts in memory order.
COLORREF DibPixel(const DibLayout& d, const BYTE* bits, int x, int row) {
  // Expects rows in plain form, so run-length data must have gone through DibBits first.
  const BYTE* line = bits + static_cast<std::ptrdiff_t>(row) * d.stride;
  int index;
  switch (d.bpp) {
    case 1:
      // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
      index = (line[x >> 3] >> (7 - (x & 7))) & 1;
      break;
    case 4:
      index = (line[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
      break;
    case 8:
      index = line[x];
      break;
    default:
      return d.converter.ToColorRef(ReadPixelBytes(line + x * (d.bpp / 8), d.bpp / 8));
  }
  // An index past a shortened palette gives black instead of reading beyond the table.
  if (index >= d.paletteCount) return 0;
  const RGBQUAD& q = d.palette[index];
  return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// Memory row of a DIB for a row counted from the top of the image.
int DibRowFromTop(const DibLayout& d, int yFromTop) {
  // In a bottom-up picture of 100 rows, the top row 0 is memory row 99.
  return d.bottomUp ? d.height - 1 - yFromTop : yFromTop;
}

// Copies DIB pixels into a view (top-down), converting colours.
void WriteDibIntoView(const DibLayout& d, const BYTE* bits, const PixelView& view) {
  PixelConverter conv(view.masks);
  int bytes = conv.BytesPerPixel();
  // Nothing is scaled: the overlap at the top left is copied and the rest of the view keeps its
  // contents.
  int w = std::min(d.width, view.width);
  int h = std::min(d.height, view.height);
  for (int y = 0; y < h; ++y) {
    int row = DibRowFromTop(d, y);
    BYTE* out = view.Row(y);
    for (int x = 0; x < w; ++x) WritePixelBytes(out + x * bytes, bytes, conv.FromColorRef(DibPixel(d, bits, x, row)));
  }
}

// Ternary raster operation on raw pixels: the operation's code byte is the truth table
// over (pattern, source, destination).
DWORD ApplyRop3(DWORD rop, DWORD pat, DWORD src, DWORD dest, DWORD defined) {
  // The two plain copies skip the table and return the value whole, including bits that carry no
  // colour.
  switch (rop) {
    case SRCCOPY:
      return src;
    case PATCOPY:
      return pat;
    default:
      break;
  }
  // SRCINVERT has code 0x66, with bits 1, 2, 5 and 6 set. Those are the combinations where exactly
  // one of source and destination is set, so the result is their XOR whatever the pattern.
  unsigned code = (rop >> 16) & 0xFF;
  DWORD r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(code & (1u << i))) continue;
    DWORD term = ((i & 4) ? pat : ~pat) & ((i & 2) ? src : ~src) & ((i & 1) ? dest : ~dest);
    r |= term;
  }
  return (r & defined) | (dest & ~defined);
}

// Compares the table entries with the source bit set against the same entries with it clear; if
// they agree, the source has no effect. SRCCOPY (0xCC) gives 0x33 against 0x00, so it is used;
// PATCOPY (0xF0) gives 0x30 on both sides, so it is not.
bool RopUsesSource(DWORD rop) {
  unsigned code = (rop >> 16) & 0xFF;
  return ((code >> 2) & 0x33) != (code & 0x33);
}

}  // namespace

// The context holds the view but does not own the pixels, so they must stay valid until it is
// deleted. DeleteDC runs onRelease.
HDC CreatePixelDeviceContext(const PixelView& view, POINT origin, std::function<void()> onRelease) {
  auto dc = NewDc();
  dc->hasPixels = true;
  dc->view = view;
  dc->origin = origin;
  dc->onRelease = std::move(onRelease);
  return reinterpret_cast<HDC>(Register(dc));
}

// The origin already includes the viewport origin; the clip is not reported. Either output may be
// null.
bool GetDeviceContextPixels(HDC hdc, PixelView* view, POINT* origin) {
  auto dc = LookupDc(hdc);
  if (!dc || !dc->hasPixels) return false;
  if (view) *view = dc->view;
  if (origin) *origin = POINT{dc->origin.x + dc->viewportOrg.x, dc->origin.y + dc->viewportOrg.y};
  return true;
}

void SetWindowDeviceContextProvider(std::function<HDC(HWND)> provider) {
  WindowDcProvider() = std::move(provider);
}

DesktopDisplayMode GetDesktopDisplayMode() {
  std::lock_guard<std::mutex> lock(DesktopMutex());
  return DesktopMode();
}

void SetDesktopDisplayMode(const DesktopDisplayMode& mode) {
  std::lock_guard<std::mutex> lock(DesktopMutex());
  DesktopMode() = mode;
}

// Takes the desktop mutex through GetDesktopDisplayMode, so it must not be called with that mutex
// held.
PixelMasks DesktopPixelMasks() {
  return GetDesktopDisplayMode().bitsPerPixel == 16 ? PixelMasks::Rgb565() : PixelMasks::Xrgb8888();
}

// ---- Contexts -------------------------------------------------------------------------

HDC GetDC(HWND window) {
  if (window) {
    // Without a registered provider a window has no context, and the call returns null.
    if (WindowDcProvider()) return WindowDcProvider()(window);
    return nullptr;
  }
  auto dc = NewDc();
  // Marks the context as the screen, so GetDeviceCaps reports the desktop's size for it.
  dc->screen = true;
  return reinterpret_cast<HDC>(Register(dc));
}

int ReleaseDC(HWND, HDC dc) {
  // GetDC builds a new context for the screen on each call, so giving one back means deleting it.
  return DeleteDC(dc);
}

HDC CreateCompatibleDC(HDC source) {
  PixelMasks masks = DesktopPixelMasks();
  if (source) {
    auto s = LookupDc(source);
    if (!s) return nullptr;
    masks = MasksOf(*s);
  }
  auto dc = NewDc();
  dc->memory = true;
  // A memory context starts with a one-pixel bitmap of its own.
  auto bitmap = MakeBitmap(1, 1, masks);
  // The null handle marks the starting bitmap as not yet registered; SelectObject tests for it.
  SelectBitmapInto(*dc, nullptr, bitmap);
  return reinterpret_cast<HDC>(Register(dc));
}

BOOL DeleteDC(HDC hdc) {
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  // The handle goes first, so a callback that reaches this function with the same handle finds
  // nothing and stops.
  Unregister(reinterpret_cast<HGDIOBJ>(hdc));
  if (dc->onRelease) {
    // Moved out before the call, which is made without the table mutex, so the callback may use
    // other GDI functions.
    auto release = std::move(dc->onRelease);
    release();
  }
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  auto dc = LookupDc(hdc);
  if (!dc) return 0;
  DesktopDisplayMode mode = GetDesktopDisplayMode();
  int bpp = dc->hasPixels ? static_cast<int>(dc->view.masks.bitsPerPixel) : mode.bitsPerPixel;
  int width = dc->screen ? mode.width : dc->view.width;
  int height = dc->screen ? mode.height : dc->view.height;
  switch (index) {
    case BITSPIXEL:
      return bpp;
    case PLANES:
      return 1;
    case HORZRES:
      return width;
    case VERTRES:
      return height;
    case HORZSIZE:
      // At 96 dots per inch a pixel is 25.4 / 96 mm, written in whole numbers: a width of 1920
      // gives 508 mm.
      return width * 254 / 960;
    case VERTSIZE:
      return height * 254 / 960;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    case NUMCOLORS:
      return -1;
    case SIZEPALETTE:
      return 0;
    case RASTERCAPS:
      return RC_BITBLT | RC_STRETCHBLT | RC_STRETCHDIB | RC_DI_BITMAP;
    default:
      return 0;
  }
}

// ---- Objects --------------------------------------------------------------------------

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= 18) return nullptr;
  return Stock().handles[index];
}

// Returns the handle that was selected before, so the caller can put it back later. The object's
// kind decides which slot is replaced; an unknown handle changes nothing.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
  auto dc = LookupDc(hdc);
  auto o = Lookup(handle);
  if (!dc || !o) return nullptr;
  switch (o->kind) {
    case Kind::Pen: {
      HGDIOBJ old = dc->penHandle;
      dc->pen = std::static_pointer_cast<Pen>(o);
      dc->penHandle = handle;
      return old;
    }
    case Kind::Brush: {
      HGDIOBJ old = dc->brushHandle;
      dc->brush = std::static_pointer_cast<Brush>(o);
      dc->brushHandle = handle;
      return old;
    }
    case Kind::Font: {
      HGDIOBJ old = dc->fontHandle;
      dc->font = std::static_pointer_cast<Font>(o);
      dc->fontHandle = handle;
      return old;
    }
    case Kind::Bitmap: {
      // Other contexts draw on pixels they were given, so a bitmap can be selected into memory
      // contexts alone.
      if (!dc->memory) return nullptr;
      HGDIOBJ old = dc->bitmapHandle;
      if (!old) {
        // The context's own first bitmap gets a handle when it is handed out.
        old = Register(dc->bitmap);
      }
      // Comes after the old bitmap is registered, because this call replaces dc->bitmap and would
      // otherwise drop the last reference to it.
      SelectBitmapInto(*dc, handle, std::static_pointer_cast<Bitmap>(o));
      return old;
    }
    case Kind::Dc:
      return nullptr;
  }
  return nullptr;
}

BOOL DeleteObject(HGDIOBJ handle) {
  auto o = Lookup(handle);
  // Contexts are refused here and have to go through DeleteDC, which also runs their release
  // callback.
  if (!o || o->kind == Kind::Dc) return FALSE;
  // Reported as success, but the object stays in the table for everybody who uses it.
  if (o->stock) return TRUE;
  // A context that still has the object selected keeps it alive until it lets go.
  Unregister(handle);
  return TRUE;
}

// A null buffer asks for the size needed. Apart from fonts, a buffer that is too small gives 0 and
// stays untouched.
int GetObjectA(HGDIOBJ handle, int size, LPVOID out) {
  auto o = Lookup(handle);
  if (!o) return 0;
  switch (o->kind) {
    case Kind::Bitmap: {
      auto b = std::static_pointer_cast<Bitmap>(o);
      if (!out) return sizeof(BITMAP);
      if (size < static_cast<int>(sizeof(BITMAP))) return 0;
      BITMAP bm{};
      bm.bmWidth = b->view.width;
      bm.bmHeight = b->view.height;
      // A bottom-up DIB section has a negative pitch, while callers expect a plain row length.
      bm.bmWidthBytes = std::abs(b->view.pitch);
      bm.bmPlanes = 1;
      bm.bmBitsPixel = static_cast<WORD>(b->view.masks.bitsPerPixel);
      // The lowest address of the pixels, which in a bottom-up section is the bottom row and not
      // view.Row(0).
      bm.bmBits = b->dibSection ? b->storage.data() : nullptr;
      std::memcpy(out, &bm, sizeof(bm));
      return sizeof(BITMAP);
    }
    case Kind::Pen: {
      auto p = std::static_pointer_cast<Pen>(o);
      if (!out) return sizeof(LOGPEN);
      if (size < static_cast<int>(sizeof(LOGPEN))) return 0;
      LOGPEN lp{static_cast<UINT>(p->style), POINT{p->width, 0}, p->color};
      std::memcpy(out, &lp, sizeof(lp));
      return sizeof(LOGPEN);
    }
    case Kind::Brush: {
      auto b = std::static_pointer_cast<Brush>(o);
      if (!out) return sizeof(LOGBRUSH);
      if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
      LOGBRUSH lb{static_cast<UINT>(b->hollow ? BS_NULL : BS_SOLID), b->color, 0};
      std::memcpy(out, &lb, sizeof(lb));
      return sizeof(LOGBRUSH);
    }
    case Kind::Font: {
      auto f = std::static_pointer_cast<Font>(o);
      if (!out) return sizeof(LOGFONTA);
      // Fonts may be copied in part, so a caller with a shorter structure gets its leading fields.
      int n = std::min<int>(size, sizeof(LOGFONTA));
      std::memcpy(out, &f->logFont, n);
      return n;
    }
    case Kind::Dc:
      return 0;
  }
  return 0;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  auto dc = LookupDc(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN:
      return dc->penHandle;
    case OBJ_BRUSH:
      return dc->brushHandle;
    case OBJ_FONT:
      return dc->fontHandle;
    case OBJ_BITMAP:
      return dc->bitmapHandle;
    default:
      return nullptr;
  }
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) style = PS_SOLID;
  return reinterpret_cast<HPEN>(Register(MakePen(style, width, color)));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen) return nullptr;
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return reinterpret_cast<HBRUSH>(Register(MakeBrush(false, color)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  // Any style other than BS_NULL becomes a solid brush of lbColor.
  return reinterpret_cast<HBRUSH>(Register(MakeBrush(brush->lbStyle == BS_NULL, brush->lbColor)));
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
  if (!font) return nullptr;
  auto f = std::make_shared<Font>();
  f->logFont = *font;
  // The caller's name may fill the whole array, so the last byte is forced to end it.
  f->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
  return reinterpret_cast<HFONT>(Register(f));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (faceName) {
    // strncpy may leave out the terminator, but the last byte is still zero from the
    // initialisation of lf.
    std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  }
  return CreateFontIndirectA(&lf);
}

// ---- Bitmaps --------------------------------------------------------------------------

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  auto dc = LookupDc(hdc);
  if (!dc) return nullptr;
  auto b = MakeBitmap(width, height, MasksOf(*dc));
  if (!b) return nullptr;
  return reinterpret_cast<HBITMAP>(Register(b));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1) return nullptr;
  PixelMasks masks;
  switch (bitsPerPixel) {
    case 16:
      masks = PixelMasks::Rgb565();
      break;
    case 24:
      masks = PixelMasks::Rgb888();
      break;
    case 32:
      masks = PixelMasks::Xrgb8888();
      break;
    default:
      return nullptr;
  }
  auto b = MakeBitmap(width, height, masks);
  if (!b) return nullptr;
  if (bits) {
    // Device bitmaps take rows padded to 2 bytes.
    size_t row = ((static_cast<size_t>(width) * bitsPerPixel + 15) / 16) * 2;
    // Copied row by row because the paddings differ: three 24-bit pixels take 10 bytes in the
    // input and 12 in the bitmap.
    for (int y = 0; y < height; ++y)
      std::memcpy(b->view.Row(y), static_cast<const BYTE*>(bits) + row * y, row);
  }
  return reinterpret_cast<HBITMAP>(Register(b));
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
  if (!header) return nullptr;
  PixelMasks masks = DesktopPixelMasks();
  if (hdc) {
    auto dc = LookupDc(hdc);
    if (!dc) return nullptr;
    masks = MasksOf(*dc);
  }
  // The size comes from header, while the format of the pixels comes from info; without CBM_INIT
  // the bitmap stays zero-filled.
  auto b = MakeBitmap(header->biWidth, static_cast<int>(std::llabs(header->biHeight)), masks);
  if (!b) return nullptr;
  if (init & CBM_INIT) {
    DibLayout d;
    if (!bits || !ReadDibLayout(info, usage, &d)) return nullptr;
    const BYTE* rows = DibBits(&d, bits);
    if (!rows) return nullptr;
    WriteDibIntoView(d, rows, b->view);
  }
  return reinterpret_cast<HBITMAP>(Register(b));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  // Cleared before any check, so the caller sees null after a failure.
  if (bits) *bits = nullptr;
  DibLayout d;
  // Neither pixels inside a file mapping nor depths with a palette are supported.
  if (section || !ReadDibLayout(info, usage, &d) || d.bpp < 16) return nullptr;
  auto b = std::make_shared<Bitmap>();
  b->dibSection = true;
  b->storage.assign(static_cast<size_t>(d.stride) * d.height, 0);
  // The view always starts at the top row. For four bottom-up rows of 32 bytes it starts at byte
  // 96 with pitch -32, so Row(3) lands on byte 0.
  LONG pitch = d.bottomUp ? -d.stride : d.stride;
  BYTE* top = d.bottomUp ? b->storage.data() + static_cast<size_t>(d.stride) * (d.height - 1) : b->storage.data();
  b->view = PixelView{top, d.width, d.height, pitch, d.converter.Masks()};
  // The caller writes straight into the bitmap's own memory, so the pointer lasts as long as the
  // bitmap object.
  if (bits) *bits = b->storage.data();
  return reinterpret_cast<HBITMAP>(Register(b));
}

int GetDIBits(HDC hdc, HBITMAP hbitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
  auto b = LookupBitmap(reinterpret_cast<HGDIOBJ>(hbitmap));
  if (!b || !info || !LookupDc(hdc) || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  const PixelView& v = b->view;
  DWORD* maskOut = reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(info) + h.biSize);
  // The first of two query forms: depth 0 and no buffer asks for the bitmap's own format. For a
  // format that needs masks, the caller must leave room for three DWORDs after the header.
  if (!bits && h.biBitCount == 0) {
    // Describe the bitmap in its own format.
    h.biWidth = v.width;
    h.biHeight = v.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(v.masks.bitsPerPixel);
    // These two layouts are what BI_RGB means at 24 and 32 bits, so no masks are needed; a 5-6-5
    // bitmap is reported as BI_BITFIELDS.
    bool own = v.masks.bitsPerPixel == 24 || v.masks == PixelMasks::Xrgb8888();
    h.biCompression = own ? BI_RGB : BI_BITFIELDS;
    if (h.biCompression == BI_BITFIELDS) {
      maskOut[0] = v.masks.red;
      maskOut[1] = v.masks.green;
      maskOut[2] = v.masks.blue;
    }
    h.biSizeImage = static_cast<DWORD>(PaddedRowBytes(v.width, h.biBitCount) * v.height);
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    return 1;
  }
  if (h.biBitCount != 16 && h.biBitCount != 24 && h.biBitCount != 32) return 0;
  // Masks left at zero are filled in before ReadDibLayout, which refuses them. The bitmap's own
  // masks are preferred at equal depth, since rows can then be copied unconverted.
  if (h.biCompression == BI_BITFIELDS && h.biBitCount != 24 && !maskOut[0] && !maskOut[1] && !maskOut[2]) {
    PixelMasks m = h.biBitCount == 16 ? PixelMasks::Rgb565() : PixelMasks::Xrgb8888();
    if (v.masks.bitsPerPixel == h.biBitCount) m = v.masks;
    maskOut[0] = m.red;
    maskOut[1] = m.green;
    maskOut[2] = m.blue;
  }
  DibLayout d;
  if (!ReadDibLayout(info, usage, &d)) return 0;
  if (h.biWidth != v.width) return 0;
  // The second query form: a depth is given but no buffer, so the size in bytes and the number of
  // rows are reported.
  if (!bits) {
    h.biSizeImage = static_cast<DWORD>(d.stride * v.height);
    return v.height;
  }
  PixelConverter from(v.masks);
  int fromBytes = from.BytesPerPixel();
  int bytes = d.bpp / 8;
  int copied = 0;
  for (UINT line = start; line < start + lines && static_cast<int>(line) < v.height; ++line) {
    // DIB line 'line' in memory order.
    int y = d.bottomUp ? v.height - 1 - static_cast<int>(line) : static_cast<int>(line);
    // Output starts at the caller's buffer for line 'start', not at that line's place in a whole
    // picture.
    BYTE* out = static_cast<BYTE*>(bits) + static_cast<size_t>(line - start) * d.stride;
    const BYTE* in = v.Row(y);
    // With equal masks the bytes are copied as they are; otherwise each pixel goes through a
    // COLORREF. Padding at the end of the row is not written.
    if (v.masks == d.converter.Masks()) {
      std::memcpy(out, in, static_cast<size_t>(v.width) * bytes);
    } else {
      for (int x = 0; x < v.width; ++x)
        WritePixelBytes(out + x * bytes, bytes,
                        d.converter.FromColorRef(from.ToColorRef(ReadPixelBytes(in + x * fromBytes, fromBytes))));
    }
    ++copied;
  }
  return copied;
}

int SetDIBits(HDC, HBITMAP hbitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  auto b = LookupBitmap(reinterpret_cast<HGDIOBJ>(hbitmap));
  DibLayout d;
  if (!b || !bits || !ReadDibLayout(info, usage, &d)) return 0;
  const BYTE* rows = DibBits(&d, bits);
  if (!rows) return 0;
  PixelConverter conv(b->view.masks);
  int bytes = conv.BytesPerPixel();
  int w = std::min(d.width, b->view.width);
  int copied = 0;
  for (UINT line = start; line < start + lines && static_cast<int>(line) < d.height; ++line) {
    int y = d.bottomUp ? d.height - 1 - static_cast<int>(line) : static_cast<int>(line);
    if (y >= b->view.height) continue;
    BYTE* out = b->view.Row(y);
    for (int x = 0; x < w; ++x)
      WritePixelBytes(out + x * bytes, bytes,
                      conv.FromColorRef(DibPixel(d, rows, x, static_cast<int>(line - start))));
    ++copied;
  }
  return copied;
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  auto dc = LookupDc(hdc);
  DibLayout d;
  Target t;
  if (!dc || !bits || !ReadDibLayout(info, usage, &d) || !MakeTarget(*dc, &t)) return 0;
  if (srcWidth <= 0 || srcHeight <= 0 || destWidth == 0 || destHeight == 0) return 0;
  const BYTE* src = DibBits(&d, bits);
  if (!src) return 0;
  bool mirrorX = destWidth < 0;
  bool mirrorY = destHeight < 0;
  if (mirrorX) {
    // A negative width runs left from xDest: xDest 20 with width -10 becomes 11 with width 10,
    // covering 11 to 20. The source is then read in reverse through ii.
    xDest += destWidth + 1;
    destWidth = -destWidth;
  }
  if (mirrorY) {
    yDest += destHeight + 1;
    destHeight = -destHeight;
  }
  DWORD pattern = t.converter.FromColorRef(dc->brush ? dc->brush->color : 0);
  for (int j = 0; j < destHeight; ++j) {
    int dy = yDest + j + t.offset.y;
    if (dy < t.clip.top || dy >= t.clip.bottom) continue;
    // The source row is picked at the middle of the destination row. Stretching 2 rows to 4 picks
    // 0, 0, 1, 1.
    int jj = mirrorY ? destHeight - 1 - j : j;
    // Row within the source rectangle, counted from its top.
    int sr = static_cast<int>((2LL * jj + 1) * srcHeight / (2LL * destHeight));
    // Bottom-up sources count the rectangle's origin from the bottom row.
    int row = d.bottomUp ? ySrc + (srcHeight - 1 - sr) : ySrc + sr;
    // Destination pixels whose source lies outside the picture are left as they were.
    if (row < 0 || row >= d.height) continue;
    for (int i = 0; i < destWidth; ++i) {
      int dx = xDest + i + t.offset.x;
      if (dx < t.clip.left || dx >= t.clip.right) continue;
      int ii = mirrorX ? destWidth - 1 - i : i;
      // The same rule as for rows: shrinking 4 columns to 2 picks 1 and 3. The 64-bit product
      // keeps large sizes from overflowing.
      int sx = xSrc + static_cast<int>((2LL * ii + 1) * srcWidth / (2LL * destWidth));
      if (sx < 0 || sx >= d.width) continue;
      DWORD s = t.converter.FromColorRef(DibPixel(d, src, sx, row));
      // The plain copy writes without reading the destination first.
      if (rop == SRCCOPY) {
        t.Write(dx, dy, s);
      } else {
        t.Write(dx, dy, ApplyRop3(rop, pattern, s, t.Read(dx, dy), t.defined));
      }
    }
  }
  // Returned even when clipping left nothing to draw; 0 stands for a call that was refused.
  return srcHeight;
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  DibLayout d;
  // The picture has to arrive whole in one call; bands of scan lines are refused.
  if (!ReadDibLayout(info, usage, &d) || startScan != 0 || static_cast<int>(lines) < d.height) return 0;
  int drawn = StretchDIBits(hdc, xDest, yDest, static_cast<int>(width), static_cast<int>(height), xSrc, ySrc,
                            static_cast<int>(width), static_cast<int>(height), bits, info, usage, SRCCOPY);
  return drawn ? static_cast<int>(lines) : 0;
}

namespace {

// Shared by BitBlt, StretchBlt and PatBlt. sourceDc is looked up only if the operation depends on
// the source, so it may be null for pattern fills.
BOOL BlitBetween(HDC destDc, int x, int y, int width, int height, HDC sourceDc, int xSrc, int ySrc, int srcWidth,
                 int srcHeight, DWORD rop) {
  auto dc = LookupDc(destDc);
  Target t;
  if (!dc || !MakeTarget(*dc, &t)) return FALSE;
  // An empty rectangle succeeds without drawing; a negative size with no zero beside it fails, as
  // mirroring is not offered here.
  if (width <= 0 || height <= 0) return width == 0 || height == 0 ? TRUE : FALSE;
  // A hollow brush or no brush counts as black.
  DWORD pattern = t.converter.FromColorRef(dc->brush && !dc->brush->hollow ? dc->brush->color : 0);
  Target s;
  bool useSource = RopUsesSource(rop);
  if (useSource) {
    auto sdc = LookupDc(sourceDc);
    if (!sdc || !MakeTarget(*sdc, &s) || srcWidth <= 0 || srcHeight <= 0) return FALSE;
  }
  // Equal masks let raw pixel values pass without conversion.
  bool same = useSource && s.view.masks == t.view.masks;
  bool direct = same && rop == SRCCOPY && srcWidth == width && srcHeight == height;
  for (int j = 0; j < height; ++j) {
    int dy = y + j + t.offset.y;
    if (dy < t.clip.top || dy >= t.clip.bottom) continue;
    int sy = 0;
    if (useSource) {
      sy = ySrc + static_cast<int>((2LL * j + 1) * srcHeight / (2LL * height)) + s.offset.y;
      // Rows that fall outside the source's clip leave the destination untouched.
      if (sy < s.clip.top || sy >= s.clip.bottom) continue;
    }
    if (direct) {
      // Rows of one format: copy the overlap in one go.
      int x0 = std::max({x + t.offset.x, t.clip.left, t.clip.left + (s.clip.left - (xSrc + s.offset.x))});
      int x1 = std::min({x + t.offset.x + width, t.clip.right, x + t.offset.x + (s.clip.right - (xSrc + s.offset.x))});
      if (x1 > x0) {
        int sx0 = x0 - (x + t.offset.x) + xSrc + s.offset.x;
        std::memmove(t.view.At(x0, dy), s.view.At(sx0, sy), static_cast<size_t>(x1 - x0) * t.bytes);
      }
      continue;
    }
    for (int i = 0; i < width; ++i) {
      int dx = x + i + t.offset.x;
      if (dx < t.clip.left || dx >= t.clip.right) continue;
      // Stays 0 when the operation ignores the source; the truth table then gives the same result
      // for any value.
      DWORD sp = 0;
      if (useSource) {
        int sx = xSrc + static_cast<int>((2LL * i + 1) * srcWidth / (2LL * width)) + s.offset.x;
        if (sx < s.clip.left || sx >= s.clip.right) continue;
        sp = s.Read(sx, sy);
        if (!same) sp = t.converter.FromColorRef(s.converter.ToColorRef(sp));
      }
      t.Write(dx, dy, ApplyRop3(rop, pattern, sp, t.Read(dx, dy), t.defined));
    }
  }
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, DWORD rop) {
  return BlitBetween(dest, x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop) {
  return BlitBetween(dest, x, y, width, height, source, xSrc, ySrc, srcWidth, srcHeight, rop);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  // No source is passed on below, so an operation that needs one is refused here.
  if (RopUsesSource(rop)) return FALSE;
  return BlitBetween(dc, x, y, width, height, nullptr, 0, 0, width, height, rop);
}

int SetStretchBltMode(HDC dc, int) {
  // The mode is ignored because scaling here always picks single pixels, which is what
  // COLORONCOLOR stands for.
  return LookupDc(dc) ? COLORONCOLOR : 0;
}

// ---- Context attributes ---------------------------------------------------------------

namespace {
// Runs f on the context, or returns 'fail' for an unknown handle. The return type is taken from
// 'fail', so f's result is converted to it.
template <class T, class F>
T WithDc(HDC hdc, T fail, F f) {
  auto dc = LookupDc(hdc);
  return dc ? f(*dc) : fail;
}
}  // namespace

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  // std::exchange stores the new value and returns the old one, which is what the setters report.
  return WithDc(hdc, CLR_INVALID, [&](Dc& dc) { return std::exchange(dc.textColor, color & 0xFFFFFF); });
}
COLORREF GetTextColor(HDC hdc) {
  return WithDc(hdc, CLR_INVALID, [](Dc& dc) { return dc.textColor; });
}
COLORREF SetBkColor(HDC hdc, COLORREF color) {
  return WithDc(hdc, CLR_INVALID, [&](Dc& dc) { return std::exchange(dc.bkColor, color & 0xFFFFFF); });
}
COLORREF GetBkColor(HDC hdc) {
  return WithDc(hdc, CLR_INVALID, [](Dc& dc) { return dc.bkColor; });
}
int SetBkMode(HDC hdc, int mode) {
  // A mode that is not known returns 0 before the context is looked up, so the current one stays.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return WithDc(hdc, 0, [&](Dc& dc) { return std::exchange(dc.bkMode, mode); });
}
int GetBkMode(HDC hdc) {
  return WithDc(hdc, 0, [](Dc& dc) { return dc.bkMode; });
}
int SetROP2(HDC hdc, int mode) {
  // Keeps the stored code within 1 to 16, so that the code less one is a 4-bit table for
  // ApplyRop2.
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return WithDc(hdc, 0, [&](Dc& dc) { return std::exchange(dc.rop2, mode); });
}
int GetROP2(HDC hdc) {
  return WithDc(hdc, 0, [](Dc& dc) { return dc.rop2; });
}
int SetPolyFillMode(HDC hdc, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return WithDc(hdc, 0, [&](Dc& dc) { return std::exchange(dc.polyFillMode, mode); });
}
UINT SetTextAlign(HDC hdc, UINT align) {
  return WithDc(hdc, GDI_ERROR, [&](Dc& dc) { return std::exchange(dc.textAlign, align); });
}
UINT GetTextAlign(HDC hdc) {
  return WithDc(hdc, GDI_ERROR, [](Dc& dc) { return dc.textAlign; });
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
  return WithDc(hdc, FALSE, [&](Dc& dc) {
    // The old origin is written out before it is replaced, so the caller can restore it.
    if (previous) *previous = dc.viewportOrg;
    dc.viewportOrg = POINT{x, y};
    return TRUE;
  });
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) {
  return WithDc(hdc, FALSE, [&](Dc& dc) {
    if (origin) *origin = dc.viewportOrg;
    return TRUE;
  });
}
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return WithDc(hdc, 0, [&](Dc& dc) {
    // The rectangle is turned into view pixels now, so moving the viewport later does not move the
    // clip. With viewport origin (5,5) and context origin (0,0), (0,0)-(10,10) is stored as
    // (5,5)-(15,15).
    POINT o{dc.origin.x + dc.viewportOrg.x, dc.origin.y + dc.viewportOrg.y};
    RECT r{left + o.x, top + o.y, right + o.x, bottom + o.y};
    // The clip can only shrink from call to call, until SelectClipRgn removes it.
    if (dc.hasClip) {
      r.left = std::max(r.left, dc.clip.left);
      r.top = std::max(r.top, dc.clip.top);
      r.right = std::min(r.right, dc.clip.right);
      r.bottom = std::min(r.bottom, dc.clip.bottom);
    }
    dc.clip = r;
    dc.hasClip = true;
    // An empty result is still stored as the clip, so nothing is drawn until it is reset.
    return (r.right > r.left && r.bottom > r.top) ? SIMPLEREGION : NULLREGION;
  });
}
int SelectClipRgn(HDC hdc, HRGN region) {
  // Only the reset (no region) is offered; rectangles go through IntersectClipRect.
  if (region) return 0;
  return WithDc(hdc, 0, [](Dc& dc) {
    // The old rectangle stays in dc.clip but is not read again until IntersectClipRect has
    // replaced it.
    dc.hasClip = false;
    return SIMPLEREGION;
  });
}
