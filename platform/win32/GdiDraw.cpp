// Pixels, lines, shapes and text on device contexts.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/Gdi.h"
#include "platform/win32/internal/GdiInternal.h"

using namespace gdi;

namespace {

// Patterns of the styled pens in pixels: on, off, on, off...
const std::vector<int>& PenPattern(int style) {
  // Function statics, so the returned references stay valid. Solid, inside-frame and unknown
  // styles share the empty list, which Line takes as unbroken. Every other list has an even
  // length, so on and off keep alternating when the pattern repeats.
  static const std::vector<int> solid;
  static const std::vector<int> dash{18, 6};
  static const std::vector<int> dot{3, 3};
  static const std::vector<int> dashDot{9, 6, 3, 6};
  static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH:
      return dash;
    case PS_DOT:
      return dot;
    case PS_DASHDOT:
      return dashDot;
    case PS_DASHDOTDOT:
      return dashDotDot;
    default:
      return solid;
  }
}

// Draws with the pen, brush and modes of one context onto one target. It keeps references to both,
// so it must not outlive them. Line, FillPolygon and FillRectLogical take logical coordinates and
// add the target's offset; Plot and Span expect device coordinates, so adding the offset before
// calling the first group would shift the result twice.
class Painter {
 public:
  Painter(Dc& dc, const Target& t) : dc_(dc), t_(t) {}

  void Plot(int x, int y, DWORD pixel, int rop2) const {
    // This test guards the Read and Write below, so callers may pass points off the target.
    if (!t_.Inside(x, y)) return;
    // A plain copy needs no old pixel, so the read is spared. The other modes combine pen and
    // destination, with t_.defined passed along as the mask of meaningful bits.
    if (rop2 == R2_COPYPEN) {
      t_.Write(x, y, pixel);
    } else {
      t_.Write(x, y, ApplyRop2(rop2, pixel, t_.Read(x, y), t_.defined));
    }
  }

  // Device coordinates, x1 exclusive.
  void Span(int x0, int x1, int y, DWORD pixel, int rop2) const {
    if (y < t_.clip.top || y >= t_.clip.bottom) return;
    // Clipping before the loop keeps very wide spans cheap. If nothing remains, x0 is not below x1
    // and the loop does not run.
    x0 = std::max<int>(x0, t_.clip.left);
    x1 = std::min<int>(x1, t_.clip.right);
    for (int x = x0; x < x1; ++x) Plot(x, y, pixel, rop2);
  }

  // Must hold before PenPixel is called, as that one dereferences the pen unchecked. HasBrush and
  // BrushPixel pair up in the same way.
  bool HasPen() const { return dc_.pen && dc_.pen->style != PS_NULL; }
  bool HasBrush() const { return dc_.brush && !dc_.brush->hollow; }
  DWORD PenPixel() const { return t_.converter.FromColorRef(dc_.pen->color); }
  DWORD BrushPixel() const { return t_.converter.FromColorRef(dc_.brush->color); }

  // A pen line in logical coordinates, the last point left out (as GDI draws it).
  void Line(int x0, int y0, int x1, int y1) {
    if (!HasPen()) return;
    x0 += t_.offset.x;
    x1 += t_.offset.x;
    y0 += t_.offset.y;
    y1 += t_.offset.y;
    const std::vector<int>& pattern = PenPattern(dc_.pen->style);
    // Only solid and inside-frame pens use their width; broken styles fall back to one pixel.
    int width = dc_.pen->style == PS_SOLID || dc_.pen->style == PS_INSIDEFRAME ? dc_.pen->width : 1;
    DWORD on = PenPixel();
    DWORD off = t_.converter.FromColorRef(dc_.bkColor);
    // Bresenham's algorithm in its all-directions form: dy is kept negative, and err tells which
    // axis to step next. One round may step both axes, which gives a diagonal move.
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    // Stops on reaching the end point, before drawing it. A line from (0,0) to (3,0) sets x = 0, 1
    // and 2, and a line whose ends coincide draws nothing.
    while (x != x1 || y != y1) {
      bool draw = true;
      DWORD pixel = on;
      if (!pattern.empty()) {
        int cycle = 0;
        for (int p : pattern) cycle += p;
        // The remainder is below the sum of all segments, so the search for the segment ends
        // inside the list. For PS_DASH at position 20 the cycle is 24; 20 - 18 leaves 2 in segment
        // 1, which is a gap.
        int pos = patternPos_ % cycle;
        int seg = 0;
        while (pos >= pattern[seg]) pos -= pattern[seg++];
        // Odd segments are gaps. They take the background colour in OPAQUE mode and are skipped
        // otherwise, but the position advances either way.
        if (seg % 2 == 1) {
          draw = dc_.bkMode == OPAQUE;
          pixel = off;
        }
        ++patternPos_;
      }
      if (draw) Dot(x, y, pixel, width);
      // Both tests must use this one copy, because the first branch changes err.
      int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
  }

  // Fills a polygon given in logical coordinates (centres of pixels inside are filled).
  void FillPolygon(const POINT* pts, int n, bool winding) {
    // Two points enclose no area; Polygon still draws their outline.
    if (!HasBrush() || n < 3) return;
    DWORD pixel = BrushPixel();
    long minY = pts[0].y, maxY = pts[0].y;
    for (int i = 1; i < n; ++i) {
      minY = std::min<long>(minY, pts[i].y);
      maxY = std::max<long>(maxY, pts[i].y);
    }
    // The clip is in device coordinates and the points are logical, so the offset is taken off
    // here. Rows outside the clip are then never scanned.
    minY = std::max<long>(minY, t_.clip.top - t_.offset.y);
    maxY = std::min<long>(maxY, t_.clip.bottom - t_.offset.y);
    std::vector<std::pair<double, int>> xs;
    for (long y = minY; y < maxY; ++y) {
      // Rows are sampled at their centre. Corners have whole coordinates, so a sample never passes
      // exactly through one and no crossing is counted twice.
      double cy = y + 0.5;
      xs.clear();
      for (int i = 0; i < n; ++i) {
        const POINT& a = pts[i];
        const POINT& b = pts[(i + 1) % n];
        // A level edge crosses no row centre, and skipping it also avoids dividing by zero below.
        if (a.y == b.y) continue;
        bool up = a.y < b.y;
        double ya = a.y, yb = b.y;
        if ((cy >= ya && cy < yb) || (cy >= yb && cy < ya)) {
          double x = a.x + (cy - ya) * (b.x - a.x) / (yb - ya);
          // The sign records whether the edge runs down or up the image, which the winding rule
          // sums.
          xs.emplace_back(x, up ? 1 : -1);
        }
      }
      std::sort(xs.begin(), xs.end());
      int wind = 0;
      for (size_t k = 0; k < xs.size(); ++k) {
        bool inside;
        if (winding) {
          wind += xs[k].second;
          inside = wind != 0;
        } else {
          inside = (k % 2) == 0;
        }
        // The last crossing has no right-hand partner and so opens no span.
        if (!inside || k + 1 >= xs.size()) continue;
        // Yields the first pixel whose centre is at or right of the crossing. Crossings at 2.0 and
        // 5.0 give 2 and 5, so pixels 2 to 4 are filled. Using the same rounding at both ends lets
        // neighbouring shapes meet without gap or overlap.
        int x0 = static_cast<int>(std::ceil(xs[k].first - 0.5));
        int x1 = static_cast<int>(std::ceil(xs[k + 1].first - 0.5));
        Span(x0 + t_.offset.x, x1 + t_.offset.x, static_cast<int>(y) + t_.offset.y, pixel, dc_.rop2);
      }
    }
  }

  // Right and bottom are exclusive, so an empty or reversed rectangle paints nothing. The caller
  // chooses pixel and mode, which lets FillRect and InvertRect bypass the context's own.
  void FillRectLogical(int l, int t, int r, int b, DWORD pixel, int rop2) const {
    for (int y = t; y < b; ++y) Span(l + t_.offset.x, r + t_.offset.x, y + t_.offset.y, pixel, rop2);
  }

  const Target& target() const { return t_; }

 private:
  void Dot(int x, int y, DWORD pixel, int width) const {
    if (width <= 1) {
      Plot(x, y, pixel, dc_.rop2);
      return;
    }
    // Covers exactly width pixels each way, with the extra one of an even width to the left and
    // above: width 3 spans -1 to 1, width 4 spans -2 to 1.
    int half = width / 2;
    for (int j = -half; j < width - half; ++j)
      for (int i = -half; i < width - half; ++i) Plot(x + i, y + j, pixel, dc_.rop2);
  }

  Dc& dc_;
  const Target& t_;
  // Counts steps over the life of the painter, so dashes run on round the corners of a Polyline or
  // Polygon. LineTo builds a new painter each time and starts the pattern afresh.
  int patternPos_ = 0;
};

// Common frame of most drawing calls: finds the context, builds its target and runs f with a
// painter. On FALSE f has not run, so results preset by the caller stand. TRUE means that drawing
// was possible, not that a pixel changed.
template <class F>
BOOL Draw(HDC hdc, F f) {
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  Target t;
  if (!MakeTarget(*dc, &t)) return FALSE;
  Painter p(*dc, t);
  f(*dc, p);
  return TRUE;
}

// Orders the corners so that callers may give them in either direction.
RECT Normalised(int l, int t, int r, int b) {
  return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

}  // namespace

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  // Stays in place when the context or target is not available, or when the point lies outside.
  COLORREF result = CLR_INVALID;
  Draw(hdc, [&](Dc&, Painter& p) {
    const Target& t = p.target();
    int dx = x + t.offset.x, dy = y + t.offset.y;
    if (!t.Inside(dx, dy)) return;
    DWORD pixel = t.converter.FromColorRef(color & 0xFFFFFF);
    // Replaces only the bits that carry colour and keeps the others as they were. With defined
    // bits 0x00FFFFFF the top byte of a 32-bit pixel survives.
    t.Write(dx, dy, (pixel & t.defined) | (t.Read(dx, dy) & ~t.defined));
    result = t.converter.ToColorRef(pixel);
  });
  return result;
}

// Fails for a clipped point as well as for a bad context, since SetPixel reports both alike.
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) {
  return SetPixel(hdc, x, y, color) != CLR_INVALID;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  COLORREF result = CLR_INVALID;
  // The result is set only inside the callback, so a point outside the target also reads as
  // CLR_INVALID.
  Draw(hdc, [&](Dc&, Painter& p) {
    const Target& t = p.target();
    int dx = x + t.offset.x, dy = y + t.offset.y;
    if (t.Inside(dx, dy)) result = t.converter.ToColorRef(t.Read(dx, dy));
  });
  return result;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  // Saved before the position is overwritten; callers that do not need it pass null.
  if (previous) *previous = dc->current;
  dc->current = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  Target t;
  // The position moves even if there is no target to draw on, so it still follows the caller's
  // path. That is why this does not go through Draw, which would return early.
  if (MakeTarget(*dc, &t)) Painter(*dc, t).Line(dc->current.x, dc->current.y, x, y);
  dc->current = POINT{x, y};
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  return Draw(hdc, [&](Dc&, Painter& p) {
    // Each segment leaves out its end, which the next one draws as its start, so only the very
    // last point stays unset. The context's current position is neither used nor moved.
    for (int i = 0; i + 1 < count; ++i) p.Line(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
  });
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  return Draw(hdc, [&](Dc& dc, Painter& p) {
    // Filling comes first so that the outline lies on top of it.
    p.FillPolygon(points, count, dc.polyFillMode == WINDING);
    for (int i = 0; i < count; ++i) {
      const POINT& a = points[i];
      // The modulo joins the last point back to the first, so the caller need not repeat it.
      const POINT& b = points[(i + 1) % count];
      p.Line(a.x, a.y, b.x, b.y);
    }
  });
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  RECT r = Normalised(left, top, right, bottom);
  return Draw(hdc, [&](Dc& dc, Painter& p) {
    if (p.HasPen()) {
      // With a pen the interior excludes the frame: for a rectangle from 0 to 10 the one-pixel
      // frame runs on 0 and 9 and the fill covers 1 to 8.
      if (p.HasBrush()) p.FillRectLogical(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, p.BrushPixel(), dc.rop2);
      // The frame lies on the rectangle's inside edge.
      POINT frame[5] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1},
                        {r.left, r.top}};
      // Going round in one direction, each side leaves out the corner that the next side starts
      // with. This matters for modes such as R2_XORPEN, where a corner drawn twice would vanish.
      for (int i = 0; i < 4; ++i) p.Line(frame[i].x, frame[i].y, frame[i + 1].x, frame[i + 1].y);
    } else if (p.HasBrush()) {
      // Without a pen the filled area is one pixel smaller to the right and below.
      p.FillRectLogical(r.left, r.top, r.right - 1, r.bottom - 1, p.BrushPixel(), dc.rop2);
    }
  });
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  RECT r = Normalised(left, top, right, bottom);
  // Too small to form a shape; this counts as success, and the context is not looked up.
  if (r.right - r.left < 2 || r.bottom - r.top < 2) return TRUE;
  std::vector<POINT> pts;
  // Right and bottom are exclusive, hence the - 1. A box from 0 to 10 has centre 4.5 and radius
  // 4.5, so the curve runs from pixel 0 to pixel 9.
  double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
  double rx = (r.right - r.left - 1) / 2.0, ry = (r.bottom - r.top - 1) / 2.0;
  // Larger ellipses get more corners to look smooth, with 16 as the minimum. Radii of 4.5 give 18.
  // Neighbouring points may round to the same pixel, which is harmless because such an edge draws
  // and fills nothing.
  int steps = std::max(16, static_cast<int>((rx + ry) * 2));
  for (int i = 0; i < steps; ++i) {
    double a = 2 * M_PI * i / steps;
    pts.push_back(POINT{static_cast<LONG>(std::lround(cx + rx * std::cos(a))),
                        static_cast<LONG>(std::lround(cy + ry * std::sin(a)))});
  }
  // The context's pen, brush and fill mode therefore apply just as for any polygon.
  return Polygon(hdc, pts.data(), static_cast<int>(pts.size()));
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH hbrush) {
  if (!rect) return 0;
  auto o = Lookup(reinterpret_cast<HGDIOBJ>(hbrush));
  // The kind must be checked first, because the cast below is unchecked and would treat a pen or
  // font as a brush.
  if (!o || o->kind != Kind::Brush) return 0;
  auto brush = std::static_pointer_cast<Brush>(o);
  return Draw(hdc, [&](Dc&, Painter& p) {
    // A hollow brush paints nothing, yet the call succeeds.
    if (brush->hollow) return;
    DWORD pixel = p.target().converter.FromColorRef(brush->color);
    p.FillRectLogical(rect->left, rect->top, rect->right, rect->bottom, pixel, R2_COPYPEN);
  });
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH hbrush) {
  if (!rect) return 0;
  auto o = Lookup(reinterpret_cast<HGDIOBJ>(hbrush));
  if (!o || o->kind != Kind::Brush) return 0;
  auto brush = std::static_pointer_cast<Brush>(o);
  return Draw(hdc, [&](Dc&, Painter& p) {
    if (brush->hollow || rect->right <= rect->left || rect->bottom <= rect->top) return;
    DWORD pixel = p.target().converter.FromColorRef(brush->color);
    const RECT& r = *rect;
    p.FillRectLogical(r.left, r.top, r.right, r.top + 1, pixel, R2_COPYPEN);
    p.FillRectLogical(r.left, r.bottom - 1, r.right, r.bottom, pixel, R2_COPYPEN);
    // The side strips leave out the top and bottom rows, which are already painted.
    p.FillRectLogical(r.left, r.top + 1, r.left + 1, r.bottom - 1, pixel, R2_COPYPEN);
    p.FillRectLogical(r.right - 1, r.top + 1, r.right, r.bottom - 1, pixel, R2_COPYPEN);
  });
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  if (!rect) return FALSE;
  return Draw(hdc, [&](Dc&, Painter& p) {
    // R2_NOT looks only at the destination, so the pixel value 0 has no influence.
    p.FillRectLogical(rect->left, rect->top, rect->right, rect->bottom, 0, R2_NOT);
  });
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  if (!rect) return FALSE;
  return Draw(hdc, [&](Dc&, Painter& p) {
    const RECT& r = *rect;
    if (r.right <= r.left || r.bottom <= r.top) return;
    const Target& t = p.target();
    // Every other pixel of the frame, in a checkerboard fixed to the device, is inverted;
    // each pixel of the frame is visited once so a second call restores the image.
    auto flip = [&](int x, int y) {
      int dx = x + t.offset.x, dy = y + t.offset.y;
      // The parity is taken from device coordinates, so the dots stay in step with the target and
      // not with the rectangle's corner.
      if (((dx + dy) & 1) == 0) p.Plot(dx, dy, 0, R2_NOT);
    };
    for (int x = r.left; x < r.right; ++x) {
      flip(x, r.top);
      // In a frame one pixel high both rows are the same, and flipping it twice would undo the
      // dots. The test on r.right below does this for a width of one.
      if (r.bottom - 1 > r.top) flip(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
      flip(r.left, y);
      if (r.right - 1 > r.left) flip(r.right - 1, y);
    }
  });
}

// ---- Text -----------------------------------------------------------------------------

namespace {

std::string TextOf(LPCSTR text, int length) {
  if (!text) return {};
  // A negative length means that the text ends at its zero byte. Otherwise exactly length bytes
  // are taken, so the buffer must hold that many.
  if (length < 0) return std::string(text);
  return std::string(text, static_cast<size_t>(length));
}

// Splits text into lines at newlines and, with word breaks, where a word would pass the
// width.
std::vector<std::string> LayoutLines(const Dc& dc, const std::string& text, UINT format, int width) {
  std::vector<std::string> lines;
  // Wins over DT_WORDBREAK. Line ends are dropped, not turned into blanks, so the text on both
  // sides joins up.
  if (format & DT_SINGLELINE) {
    std::string one;
    for (char c : text)
      if (c != '\n' && c != '\r') one += c;
    lines.push_back(one);
    return lines;
  }
  std::string current;
  size_t i = 0;
  auto flush = [&]() {
    lines.push_back(current);
    current.clear();
  };
  while (i <= text.size()) {
    // The loop runs one step past the last character to flush what is left. Empty text thus gives
    // one empty line, and text ending in a newline gives an empty last line.
    if (i == text.size()) {
      flush();
      break;
    }
    char c = text[i];
    if (c == '\r') {
      ++i;
      continue;
    }
    if (c == '\n') {
      flush();
      ++i;
      continue;
    }
    if (format & DT_WORDBREAK) {
      size_t end = i;
      while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '\r') ++end;
      std::string word = text.substr(i, end - i);
      std::string candidate = current + word;
      // A word goes to a new line only if something already stands on this one. A word wider than
      // the rectangle therefore gets its own line unsplit, and the loop keeps moving forward.
      if (!current.empty() && MeasureText(dc, candidate).cx > width) {
        // Trailing blanks do not start the next line.
        while (!current.empty() && current.back() == ' ') current.pop_back();
        flush();
        candidate = word;
      }
      current = candidate;
      i = end;
      // Blanks stay with the word before them, so they count when the next word is measured.
      while (i < text.size() && text[i] == ' ') {
        current += ' ';
        ++i;
      }
      continue;
    }
    current += c;
    ++i;
  }
  return lines;
}

// Removes the markers of access keys: "&File" becomes "File", "A && B" becomes "A & B", and a
// single & at the end disappears.
std::string StripPrefix(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += s[i];
  }
  return out;
}

}  // namespace

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
  if (!text) return FALSE;
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  std::string s = TextOf(text, length);
  SIZE size = MeasureText(*dc, s);
  POINT at{x, y};
  // In this mode the x and y arguments are ignored and the current position is the anchor.
  if (dc->textAlign & TA_UPDATECP) at = dc->current;
  // The horizontal field takes several bits, so it is masked and compared as a whole. For text 40
  // wide at x = 100, centring starts at 80 and right alignment at 60.
  UINT h = dc->textAlign & TA_CENTER;
  if (h == TA_CENTER) at.x -= size.cx / 2;
  else if (h == TA_RIGHT) at.x -= size.cx;
  UINT v = dc->textAlign & TA_BASELINE;
  TEXTMETRICA tm{};
  FillTextMetrics(*dc, &tm);
  if (v == TA_BASELINE) at.y -= tm.tmAscent;
  else if (v == TA_BOTTOM) at.y -= size.cy;
  Target t;
  if (MakeTarget(*dc, &t)) {
    // The cell must be painted before the glyphs, or it would cover them.
    if (dc->bkMode == OPAQUE) {
      Painter p(*dc, t);
      p.FillRectLogical(at.x, at.y, at.x + size.cx, at.y + size.cy, t.converter.FromColorRef(dc->bkColor), R2_COPYPEN);
    }
    DrawTextLine(*dc, t, at.x, at.y, s);
  }
  if (dc->textAlign & TA_UPDATECP) dc->current.x = at.x + size.cx;
  return TRUE;
}

int DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format) {
  if (!text || !rect) return 0;
  auto dc = LookupDc(hdc);
  if (!dc) return 0;
  std::string s = TextOf(text, length);
  // Done before layout so that widths are measured on the characters that will be drawn.
  if (!(format & DT_NOPREFIX)) s = StripPrefix(s);
  int width = rect->right - rect->left;
  std::vector<std::string> lines = LayoutLines(*dc, s, format, width);
  int lineHeight = LineHeight(*dc);
  int total = lineHeight * static_cast<int>(lines.size());
  // Returns before a target is needed, so measuring works on a context that cannot be drawn on.
  // Left and top stay, while right and bottom are moved to fit the widest line and all lines.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const std::string& line : lines) widest = std::max<int>(widest, MeasureText(*dc, line).cx);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }
  int y = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
  }
  Target t;
  if (!MakeTarget(*dc, &t)) return total;
  if (!(format & DT_NOCLIP)) {
    // Clip to the rectangle as well as the context.
    t.clip.left = std::max<LONG>(t.clip.left, rect->left + t.offset.x);
    // Only this call's target is narrowed; the clip kept in the context stays as it was. The
    // rectangle is logical, so the offset is added first.
    t.clip.top = std::max<LONG>(t.clip.top, rect->top + t.offset.y);
    t.clip.right = std::min<LONG>(t.clip.right, rect->right + t.offset.x);
    t.clip.bottom = std::min<LONG>(t.clip.bottom, rect->bottom + t.offset.y);
  }
  Painter p(*dc, t);
  for (const std::string& line : lines) {
    SIZE size = MeasureText(*dc, line);
    int x = rect->left;
    // Each line is placed by its own width, so centred lines of unequal length start at different
    // x.
    if (format & DT_CENTER) x = rect->left + (width - size.cx) / 2;
    else if (format & DT_RIGHT) x = rect->right - size.cx;
    if (dc->bkMode == OPAQUE)
      p.FillRectLogical(x, y, x + size.cx, y + lineHeight, t.converter.FromColorRef(dc->bkColor), R2_COPYPEN);
    DrawTextLine(*dc, t, x, y, line);
    y += lineHeight;
  }
  return total;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size) {
  auto dc = LookupDc(hdc);
  // Null text is accepted unless length is positive, and is then measured as an empty string.
  if (!dc || !size || (!text && length > 0)) return FALSE;
  *size = MeasureText(*dc, TextOf(text, length));
  return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics) {
  auto dc = LookupDc(hdc);
  if (!dc || !metrics) return FALSE;
  FillTextMetrics(*dc, metrics);
  return TRUE;
}
