// Text of device contexts: the logical font is matched to an installed font through
// fontconfig and rasterised by FreeType without smoothing, as plain GDI text is, so that
// every text pixel has exactly the text colour.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "platform/win32/internal/GdiInternal.h"

namespace gdi {
namespace {

// Identifies one opened and sized face. The height keeps its sign, because -13 and 13 ask for
// different sizes: Open reads one as the em height and the other as the cell height.
struct FaceKey {
  std::string family;
  int weight;
  bool italic;
  int height;
  bool operator<(const FaceKey& o) const {
    return std::tie(family, weight, italic, height) < std::tie(o.family, o.weight, o.italic, o.height);
  }
};

// Owns the FreeType library and a cache of sized faces. The lock is taken by the callers, not by
// FaceFor, and must be held for as long as the returned face is used: each glyph load overwrites
// the face's single glyph slot.
class FontLibrary {
 public:
  FontLibrary() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~FontLibrary() {
    // Faces go before the library that owns them; FT_Done_FreeType would destroy them itself and
    // leave the cached pointers dangling.
    for (auto& entry : faces_)
      if (entry.second) FT_Done_Face(entry.second);
    if (library_) FT_Done_FreeType(library_);
  }

  std::mutex& Mutex() { return mutex_; }

  // The face for a logical font, sized; null when no font can be found.
  FT_Face FaceFor(const LOGFONTA& lf) {
    FaceKey key{FamilyOf(lf), lf.lfWeight, lf.lfItalic != 0, lf.lfHeight};
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;
    FT_Face face = Open(key);
    // A null result is cached too, so a font that could not be opened is not searched for again on
    // each call.
    faces_[key] = face;
    return face;
  }

 private:
  static std::string FamilyOf(const LOGFONTA& lf) {
    // A name that fills the whole array has no terminator, hence the bounded length. Without a
    // name, the pitch and family bits choose a generic fontconfig family; an all-zero LOGFONTA
    // ends up as "sans-serif".
    std::string name(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    if (!name.empty()) return name;
    int family = lf.lfPitchAndFamily & 0xF0;
    if ((lf.lfPitchAndFamily & 3) == FIXED_PITCH || family == FF_MODERN) return "monospace";
    if (family == FF_ROMAN) return "serif";
    return "sans-serif";
  }

  FT_Face Open(const FaceKey& key) {
    if (!library_) return nullptr;
    std::string file;
    int index = 0;
    if (!Match(key, &file, &index)) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library_, file.c_str(), index, &face) != 0) return nullptr;
    // Used for height 0, and for a positive height when the face's own metrics cannot convert it.
    int pixels = 13;
    if (key.height < 0) {
      pixels = -key.height;
    } else if (key.height > 0 && face->units_per_EM > 0 && face->ascender - face->descender > 0) {
      // A positive height is the cell height (ascent plus descent).
      pixels = std::max(1, static_cast<int>(static_cast<long long>(key.height) * face->units_per_EM /
                                            (face->ascender - face->descender)));
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::min(pixels, 512)));
    return face;
  }

  // Asks fontconfig for the nearest installed font, so an unknown family normally still yields a
  // file. Weights below FW_BOLD, 600 included, ask for the regular face.
  static bool Match(const FaceKey& key, std::string* file, int* index) {
    if (!FcInit()) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(key.family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, key.weight >= FW_BOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, key.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must come before FcFontMatch: they apply the configured aliases and fill
    // in the properties the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool found = false;
    if (match) {
      FcChar8* path = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
        *file = reinterpret_cast<const char*>(path);
        // Selects the face within a collection file; it stays 0 when the match carries no index.
        int i = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &i);
        *index = i;
        found = true;
      }
      // The path string belongs to the match, so it has to be copied out before this.
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
  }

  std::mutex mutex_;
  FT_Library library_ = nullptr;
  std::map<FaceKey, FT_Face> faces_;
};

FontLibrary& Fonts() {
  static FontLibrary fonts;
  return fonts;
}

LOGFONTA FontOf(const Dc& dc) {
  return dc.font ? dc.font->logFont : LOGFONTA{};
}

struct Metrics {
  int ascent;
  int descent;
};

// Ascent and descent in whole pixels. FreeType gives them in 1/64 pixel with the descender
// negative; both are rounded up so no row is cut off, e.g. 784 (12.25 pixels) becomes 13.
Metrics MetricsOf(FT_Face face, const LOGFONTA& lf) {
  if (!face) {
    int h = lf.lfHeight < 0 ? -lf.lfHeight : (lf.lfHeight > 0 ? lf.lfHeight : 16);
    // The descent is the remainder, so the two always add up to h: 16 splits into 12 and 4.
    return Metrics{h * 4 / 5, h - h * 4 / 5};
  }
  return Metrics{static_cast<int>((face->size->metrics.ascender + 63) >> 6),
                 static_cast<int>((-face->size->metrics.descender + 63) >> 6)};
}

// Leaves the glyph in the face's slot, replacing the previous one. Bytes from 0x80 up all map to
// the replacement character. Measuring and drawing load with the same monochrome target, so their
// advances agree.
bool LoadGlyph(FT_Face face, unsigned char c, bool render) {
  FT_UInt glyph = FT_Get_Char_Index(face, c >= 0x80 ? 0xFFFD : c);
  FT_Int32 flags = FT_LOAD_TARGET_MONO | (render ? FT_LOAD_RENDER : 0);
  return FT_Load_Glyph(face, glyph, flags) == 0;
}

}  // namespace

SIZE MeasureText(const Dc& dc, const std::string& text) {
  FontLibrary& fonts = Fonts();
  std::lock_guard<std::mutex> lock(fonts.Mutex());
  LOGFONTA lf = FontOf(dc);
  FT_Face face = fonts.FaceFor(lf);
  Metrics m = MetricsOf(face, lf);
  LONG width = 0;
  for (unsigned char c : text) {
    if (face) {
      // The advance is rounded to the nearest pixel, 480/64 (7.5) to 8, exactly as DrawTextLine
      // moves its pen. A glyph that fails to load adds nothing in either place.
      if (LoadGlyph(face, c, false)) width += static_cast<LONG>((face->glyph->advance.x + 32) >> 6);
    } else {
      width += (m.ascent + m.descent) / 2;
    }
  }
  return SIZE{width, m.ascent + m.descent};
}

// The height does not depend on the text, so an empty string will do. MeasureText takes the font
// lock, so this must not be called with it held.
int LineHeight(const Dc& dc) {
  return MeasureText(dc, std::string()).cy;
}

void FillTextMetrics(const Dc& dc, TEXTMETRICA* tm) {
  FontLibrary& fonts = Fonts();
  std::lock_guard<std::mutex> lock(fonts.Mutex());
  LOGFONTA lf = FontOf(dc);
  FT_Face face = fonts.FaceFor(lf);
  Metrics m = MetricsOf(face, lf);
  *tm = TEXTMETRICA{};
  tm->tmHeight = m.ascent + m.descent;
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  // An estimate: half the widest advance, or half the height when there is no face.
  tm->tmAveCharWidth = face ? static_cast<LONG>((face->size->metrics.max_advance >> 6) / 2) : tm->tmHeight / 2;
  tm->tmMaxCharWidth = face ? static_cast<LONG>(face->size->metrics.max_advance >> 6) : tm->tmHeight;
  tm->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = '?';
  tm->tmBreakChar = ' ';
  tm->tmItalic = lf.lfItalic;
  tm->tmPitchAndFamily = lf.lfPitchAndFamily;
  tm->tmCharSet = lf.lfCharSet;
}

// Draws with (x, y) as the top left of the text cell, setting only the glyph pixels and leaving
// the background alone. Without a face nothing is drawn, although MeasureText still reports a
// width.
void DrawTextLine(const Dc& dc, const Target& t, int x, int y, const std::string& text) {
  FontLibrary& fonts = Fonts();
  std::lock_guard<std::mutex> lock(fonts.Mutex());
  LOGFONTA lf = FontOf(dc);
  FT_Face face = fonts.FaceFor(lf);
  if (!face) return;
  Metrics m = MetricsOf(face, lf);
  DWORD pixel = t.converter.FromColorRef(dc.textColor);
  int penX = x + t.offset.x;
  int baseline = y + t.offset.y + m.ascent;
  for (unsigned char c : text) {
    if (!LoadGlyph(face, c, true)) continue;
    FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
      for (unsigned row = 0; row < bm.rows; ++row) {
        // The signed cast matters because a FreeType pitch may be negative; an unsigned row would
        // turn the product into a huge offset.
        const unsigned char* line = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
        int py = baseline - g->bitmap_top + static_cast<int>(row);
        for (unsigned col = 0; col < bm.width; ++col) {
          // One bit per pixel, leftmost in the high bit: column 10 is byte 1, mask 0x20.
          if (!(line[col >> 3] & (0x80 >> (col & 7)))) continue;
          int px = penX + g->bitmap_left + static_cast<int>(col);
          // Clips pixel by pixel, and keeps the bits of the destination that carry neither colour
          // nor alpha.
          if (t.Inside(px, py)) t.Write(px, py, (pixel & t.defined) | (t.Read(px, py) & ~t.defined));
        }
      }
    }
    penX += static_cast<int>((g->advance.x + 32) >> 6);
  }
}

}  // namespace gdi
