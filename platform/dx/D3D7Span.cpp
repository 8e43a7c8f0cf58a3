// The rasteriser: scanline triangles with attributes interpolated from plane equations,
// and the per-pixel stage (depth test, texture, combiner, alpha test, fog, blending).
#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/dx/internal/D3D7RasterInternal.h"

namespace d3d7raster {

namespace {

// a * b / 255, rounded, for 0..255 operands.
inline int Mul255(int a, int b) {
  // The bias of 128 rounds to nearest, and adding the high byte back turns the shift by 256 into a
  // division by 255. 255 * 255 gives t = 65153, then (65153 + 254) >> 8 = 255, so full times full
  // stays full.
  int t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

inline int Clamp255(int v) {
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// An interpolated float to 0..255 (or 0..limit); out-of-range and invalid values clamp
// before the conversion, which they would otherwise overflow.
inline int ToInt(float f, float limit) {
  // The negated test also catches NaN, which fails every comparison. Writing it as f <= 0.0f would
  // let NaN reach the cast.
  if (!(f > 0.0f)) return 0;
  if (f >= limit) return static_cast<int>(limit);
  return static_cast<int>(f);
}

// Ceiling of a float known to lie well within int range; std::ceil is a library call
// without SSE4.1.
inline int CeilToInt(float f) {
  // The cast truncates toward zero, so one is added only when something was cut off a positive
  // value: 2.3 becomes 2 and then 3, while -2.3 becomes -2, which is already its ceiling.
  int i = static_cast<int>(f);
  return i + (f > static_cast<float>(i));
}

inline bool Compare(DWORD func, int value, int reference) {
  switch (func) {
    case D3DCMP_NEVER: return false;
    case D3DCMP_LESS: return value < reference;
    case D3DCMP_EQUAL: return value == reference;
    case D3DCMP_LESSEQUAL: return value <= reference;
    case D3DCMP_GREATER: return value > reference;
    case D3DCMP_NOTEQUAL: return value != reference;
    case D3DCMP_GREATEREQUAL: return value >= reference;
    // D3DCMP_ALWAYS and any value outside the enumeration pass here.
    default: return true;
  }
}

// Channels are plain ints, so sums and differences may leave 0..255 until Clamp255 brings them
// back. Pack does not mask its channels and needs them in range.
struct Rgba {
  int r, g, b, a;
};

inline Rgba FromArgb(uint32_t c) {
  return Rgba{static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF),
              static_cast<int>(c >> 24)};
}

// Floor of a texture coordinate in texels; huge or invalid coordinates land on 0 rather
// than overflowing the conversion.
inline int FloorToInt(float f) {
  if (!(std::fabs(f) < 1.0e9f)) return 0;
  int i = static_cast<int>(f);
  // Truncation rounds negative fractions up, so one is taken off again: -0.25 becomes 0 and then
  // -1.
  return i - (f < static_cast<float>(i));
}

// Maps any texel index into 0..size-1, which is what keeps the samplers' array reads in bounds.
// The size must be positive; MakeSampler turns away levels where it is not.
inline int Address(int i, int size, DWORD mode) {
  switch (mode) {
    case D3DTADDRESS_CLAMP:
    case D3DTADDRESS_BORDER:
      // Border mode repeats the edge texel just as clamping does.
      return i < 0 ? 0 : (i >= size ? size - 1 : i);
    case D3DTADDRESS_MIRROR: {
      int period = 2 * size;
      int m = i % period;
      if (m < 0) m += period;
      // The second half of each period runs backwards. With size 4 the period is 8, so index 5
      // reads texel 2, and index -1 becomes 7 and reads texel 0.
      return m < size ? m : period - 1 - m;
    }
    default: {
      // Masking a negative index still wraps properly in two's complement: -1 & 7 is 7. Other
      // sizes need the remainder corrected, because % keeps the sign of the dividend.
      if ((size & (size - 1)) == 0) return i & (size - 1);
      int m = i % size;
      return m < 0 ? m + size : m;
    }
  }
}

// Bilinear mix of four texels with 0..256 weights, two channels at a time.
inline uint32_t Lerp2(uint32_t a, uint32_t b, uint32_t w) {
  // Each channel has eight clear bits above it, and the weights add up to 256, so a sum reaches at
  // most 255 * 256 = 65280 and never carries into its neighbour.
  uint32_t rb = ((a & 0x00FF00FFu) * (256 - w) + (b & 0x00FF00FFu) * w) >> 8;
  uint32_t ag = (((a >> 8) & 0x00FF00FFu) * (256 - w) + ((b >> 8) & 0x00FF00FFu) * w) >> 8;
  return (rb & 0x00FF00FFu) | ((ag & 0x00FF00FFu) << 8);
}

// Both rows mixed along u, then the two mixes along v: Lerp2(Lerp2(a, b, wu), Lerp2(c, d, wu), wv).
// Each channel's weighted sum stays below 65536, so 16-bit lanes give the same values.
inline uint32_t Bilinear(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t wu, uint32_t wv) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  // Four channels a lane each: the top row's texel in the low half, the bottom row's in the high.
  const __m128i left = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)),
                                                            _mm_cvtsi32_si128(static_cast<int>(c))),
                                         zero);
  const __m128i right = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(b)),
                                                             _mm_cvtsi32_si128(static_cast<int>(d))),
                                          zero);
  // The sums can exceed 32767, so the shift has to be the logical one; an arithmetic shift would
  // treat bright channels as negative.
  const __m128i rows = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, _mm_set1_epi16(static_cast<short>(256 - wu))),
                                                    _mm_mullo_epi16(right, _mm_set1_epi16(static_cast<short>(wu)))),
                                      8);
  const __m128i bottom = _mm_unpackhi_epi64(rows, rows);
  const __m128i mixed = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(rows, _mm_set1_epi16(static_cast<short>(256 - wv))),
                                                     _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(wv)))),
                                       8);
  // The lanes hold at most 255 by now, so the saturating pack only narrows them, and the low four
  // bytes are the finished texel.
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, mixed)));
#else
  return Lerp2(Lerp2(a, b, wu), Lerp2(c, d, wu), wv);
#endif
}

// A view of one mip level, filled by MakeSampler. It borrows the level's arrays, so the texture
// must stay alive and unchanged while spans are drawn. Rows follow each other without padding,
// 'width' entries apart.
struct Sampler {
  const uint32_t* texels = nullptr;
  // One byte per texel, indexed like 'texels'; null when there is no colour key to look up.
  const uint8_t* keyed = nullptr;
  int width = 1;
  int height = 1;
  float fw = 1, fh = 1;
  DWORD addressU = D3DTADDRESS_WRAP, addressV = D3DTADDRESS_WRAP;
  // Wrapping power-of-two sizes address by mask (the terrain's case); -1 otherwise.
  int maskU = -1, maskV = -1;

  inline int AddressU(int i) const { return maskU >= 0 ? (i & maskU) : Address(i, width, addressU); }
  inline int AddressV(int i) const { return maskV >= 0 ? (i & maskV) : Address(i, height, addressV); }

  // Nearest texel; 'isKeyed' tells whether it matches the colour key.
  __attribute__((always_inline)) inline uint32_t Point(float u, float v, bool* isKeyed) const {
    // Coordinates are fractions of the texture size. With width 64, u = 1.25 scales to 80, and
    // wrapping brings it to texel 16.
    int x = AddressU(FloorToInt(u * fw));
    int y = AddressV(FloorToInt(v * fh));
    size_t i = static_cast<size_t>(y) * width + x;
    // Without key data the flag is left as it was, so the caller has to set it to false
    // beforehand.
    if (keyed) *isKeyed = keyed[i] != 0;
    return texels[i];
  }

  __attribute__((always_inline)) inline uint32_t Linear(float u, float v, bool* isKeyed) const {
    // Texel centres lie at half positions, so shifting by half a texel makes the whole part name
    // the left neighbour and the fraction its distance. With width 4, u = 0.5 gives 1.5: texels 1
    // and 2 mixed with weight 128.
    float fu = u * fw - 0.5f, fv = v * fh - 0.5f;
    // FloorToInt guards itself, but the weight is taken from the coordinate too. A huge value
    // minus a floor of 0 would overflow the conversion to an integer weight, so the coordinate
    // itself is reset first.
    if (!(std::fabs(fu) < 1.0e9f)) fu = 0.0f;
    if (!(std::fabs(fv) < 1.0e9f)) fv = 0.0f;
    int x0 = FloorToInt(fu), y0 = FloorToInt(fv);
    // A tiny negative coordinate can round to a fraction of exactly 1.0 and so to weight 256. The
    // mix copes with that, as the other weight is then 0.
    auto wu = static_cast<uint32_t>((fu - static_cast<float>(x0)) * 256.0f);
    auto wv = static_cast<uint32_t>((fv - static_cast<float>(y0)) * 256.0f);
    // Both neighbours go through the address mode separately, so the texel right of the last
    // column is column 0 when wrapping and the last column again when clamping.
    int xa = AddressU(x0), xb = AddressU(x0 + 1);
    int ya = AddressV(y0), yb = AddressV(y0 + 1);
    const uint32_t* rowA = texels + static_cast<size_t>(ya) * width;
    const uint32_t* rowB = texels + static_cast<size_t>(yb) * width;
    if (keyed) {
      // The key is a property of the texel the sample falls in, not of a mix.
      int kx = wu >= 128 ? xb : xa, ky = wv >= 128 ? yb : ya;
      *isKeyed = keyed[static_cast<size_t>(ky) * width + kx] != 0;
    }
    return Bilinear(rowA[xa], rowA[xb], rowB[xa], rowB[xb], wu, wv);
  }
};

Rgba Argument(DWORD arg, const Rgba& diffuse, const Rgba& current, const Rgba& texel, const Rgba& specular,
              const Rgba& factor) {
  Rgba v;
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE: v = diffuse; break;
    case D3DTA_CURRENT: v = current; break;
    case D3DTA_TEXTURE: v = texel; break;
    case D3DTA_TFACTOR: v = factor; break;
    case D3DTA_SPECULAR: v = specular; break;
    default: v = current; break;
  }
  // The complement comes before the alpha replication, so an argument with both flags yields 255 -
  // alpha in every channel.
  if (arg & D3DTA_COMPLEMENT) v = Rgba{255 - v.r, 255 - v.g, 255 - v.b, 255 - v.a};
  if (arg & D3DTA_ALPHAREPLICATE) v = Rgba{v.a, v.a, v.a, v.a};
  return v;
}

// One channel of a texture operation. 'blendAlpha' is the alpha the blend operations use.
inline int Operate(DWORD op, int a1, int a2, int current, int blendAlpha) {
  switch (op) {
    case D3DTOP_SELECTARG1: return a1;
    case D3DTOP_SELECTARG2: return a2;
    case D3DTOP_MODULATE: return Mul255(a1, a2);
    case D3DTOP_MODULATE2X: return Clamp255(2 * Mul255(a1, a2));
    case D3DTOP_MODULATE4X: return Clamp255(4 * Mul255(a1, a2));
    case D3DTOP_ADD: return Clamp255(a1 + a2);
    // 128 stands for zero here: an argument of 128 leaves the other unchanged, smaller ones darken
    // and larger ones brighten.
    case D3DTOP_ADDSIGNED: return Clamp255(a1 + a2 - 128);
    case D3DTOP_ADDSIGNED2X: return Clamp255(2 * (a1 + a2 - 128));
    case D3DTOP_SUBTRACT: return Clamp255(a1 - a2);
    case D3DTOP_ADDSMOOTH: return Clamp255(a1 + a2 - Mul255(a1, a2));
    case D3DTOP_BLENDDIFFUSEALPHA:
    case D3DTOP_BLENDTEXTUREALPHA:
    case D3DTOP_BLENDFACTORALPHA:
    case D3DTOP_BLENDCURRENTALPHA:
      // No clamp is needed: the two weights add up to 255, so even two full operands give exactly
      // 255.
      return Mul255(a1, blendAlpha) + Mul255(a2, 255 - blendAlpha);
    // The first argument is taken as already multiplied by its alpha and is added unscaled, so
    // this sum can pass 255 and is clamped.
    case D3DTOP_BLENDTEXTUREALPHAPM: return Clamp255(a1 + Mul255(a2, 255 - blendAlpha));
    default: return current;
  }
}

int BlendAlphaFor(DWORD op, const Rgba& diffuse, const Rgba& current, const Rgba& texel, const Rgba& factor) {
  switch (op) {
    case D3DTOP_BLENDDIFFUSEALPHA: return diffuse.a;
    case D3DTOP_BLENDTEXTUREALPHA:
    case D3DTOP_BLENDTEXTUREALPHAPM: return texel.a;
    case D3DTOP_BLENDFACTORALPHA: return factor.a;
    // Serves D3DTOP_BLENDCURRENTALPHA; operations that do not blend also end up here, but Operate
    // ignores the value for them.
    default: return current.a;
  }
}

// The first texture stage for any operation and arguments.
Rgba Combine(const PixelSetup& s, const Rgba& diffuse, const Rgba& texel, const Rgba& specular) {
  // No stage runs before this one, so the "current" colour is the interpolated diffuse colour.
  const Rgba& current = diffuse;
  Rgba factor = FromArgb(s.textureFactor);
  Rgba out = current;
  // A disabled colour operation ends the stage altogether: the alpha operation is not looked at
  // either, and diffuse passes through with its own alpha.
  if (s.colorOp != D3DTOP_DISABLE) {
    Rgba a1 = Argument(s.colorArg1, diffuse, current, texel, specular, factor);
    Rgba a2 = Argument(s.colorArg2, diffuse, current, texel, specular, factor);
    int ba = BlendAlphaFor(s.colorOp, diffuse, current, texel, factor);
    out.r = Operate(s.colorOp, a1.r, a2.r, current.r, ba);
    out.g = Operate(s.colorOp, a1.g, a2.g, current.g, ba);
    out.b = Operate(s.colorOp, a1.b, a2.b, current.b, ba);
    if (s.alphaOp != D3DTOP_DISABLE) {
      Rgba b1 = Argument(s.alphaArg1, diffuse, current, texel, specular, factor);
      Rgba b2 = Argument(s.alphaArg2, diffuse, current, texel, specular, factor);
      int bb = BlendAlphaFor(s.alphaOp, diffuse, current, texel, factor);
      out.a = Operate(s.alphaOp, b1.a, b2.a, current.a, bb);
    }
  }
  return out;
}

// Gives the factor for one channel as 0..255. Blend passes the channel's own values, so a colour
// factor applied to the alpha channel uses alpha. 'handled' is false for unknown factors, whose
// replacement differs between source and destination and is left to Blend.
inline int BlendFactor(DWORD factor, int channelSrc, int channelDst, int srcA, int dstA, bool* handled) {
  *handled = true;
  switch (factor) {
    case D3DBLEND_ZERO: return 0;
    case D3DBLEND_ONE: return 255;
    case D3DBLEND_SRCCOLOR: return channelSrc;
    case D3DBLEND_INVSRCCOLOR: return 255 - channelSrc;
    case D3DBLEND_SRCALPHA: return srcA;
    case D3DBLEND_INVSRCALPHA: return 255 - srcA;
    case D3DBLEND_DESTALPHA: return dstA;
    case D3DBLEND_INVDESTALPHA: return 255 - dstA;
    case D3DBLEND_DESTCOLOR: return channelDst;
    case D3DBLEND_INVDESTCOLOR: return 255 - channelDst;
    case D3DBLEND_SRCALPHASAT: return std::min(srcA, 255 - dstA);
    default: *handled = false; return 0;
  }
}

// src * srcAlpha + dest * (1 - srcAlpha), the blend of nearly every transparent draw, all four
// channels at once. Mul255 of 0..255 operands stays below 65536 at every step, so 16-bit lanes
// give its values; the sum of two is at most 510, which the saturating pack clamps as Clamp255.
inline Rgba BlendSourceAlpha(const Rgba& src, const Rgba& dst) {
#if defined(__SSE2__)
  // The low four lanes hold the source and the high four the destination, red first; the factors
  // below are laid out to match, so one multiplication covers both products.
  const __m128i values = _mm_setr_epi16(static_cast<short>(src.r), static_cast<short>(src.g), static_cast<short>(src.b),
                                        static_cast<short>(src.a), static_cast<short>(dst.r), static_cast<short>(dst.g),
                                        static_cast<short>(dst.b), static_cast<short>(dst.a));
  const __m128i factors = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(src.a)),
                                             _mm_set1_epi16(static_cast<short>(255 - src.a)));
  // The same steps as Mul255, lane by lane. Source 200 at alpha 128 over destination 100 gives 100
  // + 50 = 150.
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(values, factors), _mm_set1_epi16(128));
  const __m128i products = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  // Folds the destination products onto the source products; only the low four lanes matter from
  // here on.
  const __m128i sum = _mm_add_epi16(products, _mm_unpackhi_epi64(products, products));
  const uint32_t packed = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
  return Rgba{static_cast<int>(packed & 0xFF), static_cast<int>((packed >> 8) & 0xFF),
              static_cast<int>((packed >> 16) & 0xFF), static_cast<int>(packed >> 24)};
#else
  auto channel = [&](int cs, int cd) { return Clamp255(Mul255(cs, src.a) + Mul255(cd, 255 - src.a)); };
  return Rgba{channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b), channel(src.a, dst.a)};
#endif
}

// src * srcFactor + dest * destFactor, channel by channel.
Rgba Blend(const PixelSetup& s, const Rgba& src, const Rgba& dst) {
  DWORD sf = s.srcBlend, df = s.destBlend;
  // The two "both" modes set the destination factor from the source alpha as well.
  if (sf == D3DBLEND_BOTHSRCALPHA) {
    sf = D3DBLEND_SRCALPHA;
    df = D3DBLEND_INVSRCALPHA;
  } else if (sf == D3DBLEND_BOTHINVSRCALPHA) {
    sf = D3DBLEND_INVSRCALPHA;
    df = D3DBLEND_SRCALPHA;
  }
  // Tested after the "both" modes are resolved, so D3DBLEND_BOTHSRCALPHA takes the quick path too.
  if (sf == D3DBLEND_SRCALPHA && df == D3DBLEND_INVSRCALPHA) return BlendSourceAlpha(src, dst);
  bool ok;
  auto channel = [&](int cs, int cd, int as, int ad) {
    int fs = BlendFactor(sf, cs, cd, as, ad, &ok);
    // An unknown source factor counts as one and an unknown destination factor as zero, so two
    // unknown factors simply replace the pixel.
    if (!ok) fs = 255;
    int fd = BlendFactor(df, cs, cd, as, ad, &ok);
    if (!ok) fd = 0;
    return Clamp255(Mul255(cs, fs) + Mul255(cd, fd));
  };
  Rgba out;
  out.r = channel(src.r, dst.r, src.a, dst.a);
  out.g = channel(src.g, dst.g, src.a, dst.a);
  out.b = channel(src.b, dst.b, src.a, dst.a);
  out.a = channel(src.a, dst.a, src.a, dst.a);
  return out;
}

template <ColorFormat F>
inline uint32_t Pack(const Rgba& c) {
  if constexpr (F == ColorFormat::Rgb565) {
    // The low bits are dropped without dithering: 255, 128, 0 becomes 31, 32, 0, packed as 0xFC00.
    return static_cast<uint32_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
  } else if constexpr (F == ColorFormat::Xrgb8888) {
    // The unused byte is always written as 0xFF, whatever alpha the pixel ended up with.
    return 0xFF000000u | (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) |
           static_cast<uint32_t>(c.b);
  } else {
    return (static_cast<uint32_t>(c.a) << 24) | (static_cast<uint32_t>(c.r) << 16) |
           (static_cast<uint32_t>(c.g) << 8) | static_cast<uint32_t>(c.b);
  }
}

// 'row' is the start of the scanline and x counts pixels, not bytes. The result has the channel
// layout Blend expects, whatever the target format.
template <ColorFormat F>
inline Rgba ReadPixel(const uint8_t* row, int x) {
  if constexpr (F == ColorFormat::Rgb565) {
    return FromArgb(UnpackColor(F, reinterpret_cast<const uint16_t*>(row)[x]));
  } else {
    return FromArgb(UnpackColor(F, reinterpret_cast<const uint32_t*>(row)[x]));
  }
}

template <ColorFormat F>
inline void WritePixel(uint8_t* row, int x, uint32_t p) {
  if constexpr (F == ColorFormat::Rgb565) {
    reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(p);
  } else {
    reinterpret_cast<uint32_t*>(row)[x] = p;
  }
}

// None means there is no usable texture, and the pixel starts from the diffuse colour alone.
enum class Filter { None, Point, Linear };

// Shades pixels [x0, x1) of row y; 'a' holds the attributes at the first pixel's centre
// and 'd' their change per pixel.
template <ColorFormat F, Filter T>
void ShadeSpan(const PixelSetup& setup, const Sampler& samplerIn, int y, int x0, int x1, float* a, const float* d) {
  // Local copies: the pixel stores could otherwise alias the fields, which the compiler
  // would then read again for every pixel.
  const PixelSetup s = setup;
  const Sampler sampler = samplerIn;
  // The row offset is computed in pointer width, so a large y times the pitch does not overflow
  // int.
  uint8_t* colorRow = s.colorBits + static_cast<ptrdiff_t>(y) * s.colorPitch;
  uint16_t* depthRow =
      s.depthBits ? reinterpret_cast<uint16_t*>(s.depthBits + static_cast<ptrdiff_t>(y) * s.depthPitch) : nullptr;
  // Without a depth buffer both flags go off, so every pixel passes and nothing is stored.
  const bool zTest = s.zTest && depthRow;
  const bool zWrite = s.zWrite && depthRow;
  const bool keyTest = T != Filter::None && s.colorKey && sampler.keyed;
  // The attributes are stepped in locals and never written back to 'a', so the caller has to work
  // out fresh start values for each span.
  float z = a[kZ], rhw = a[kRhw], u = a[kU], v = a[kV];
  float r = a[kR], g = a[kG], b = a[kB], al = a[kA];
  float sr = a[kSR], sg = a[kSG], sb = a[kSB], fog = a[kFog];
  const float dz = d[kZ], drhw = d[kRhw], du = d[kU], dv = d[kV];
  const float dr = d[kR], dg = d[kG], db = d[kB], da = d[kA];
  const float dsr = d[kSR], dsg = d[kSG], dsb = d[kSB], dfog = d[kFog];

  // All attributes advance in the loop header, so a pixel rejected by continue still moves them
  // on. Stepping them in the body would shift the rest of the span after every rejected pixel.
  for (int x = x0; x < x1; ++x, z += dz, rhw += drhw, u += du, v += dv, r += dr, g += dg, b += db, al += da,
           sr += dsr, sg += dsg, sb += dsb, fog += dfog) {
    // Depth is interpolated in units of the 16-bit buffer. The same rounded value is tested and
    // stored, so drawing identical geometry again compares as equal.
    int zi = ToInt(z + 0.5f, 65535.0f);
    // Testing depth first spares hidden pixels the texture and blending work.
    if (zTest && !Compare(s.zFunc, zi, depthRow[x])) continue;

    Rgba diffuse{ToInt(r, 255.0f), ToInt(g, 255.0f), ToInt(b, 255.0f), ToInt(al, 255.0f)};
    Rgba c;
    if constexpr (T == Filter::None) {
      c = diffuse;
    } else {
      // u and v arrive multiplied by rhw, because only those products change linearly across the
      // screen. Halfway between u = 0 at rhw 1 and u = 1 at rhw 0.25, the sums are 0.125 and
      // 0.625, so the true u is 0.2.
      float w = 1.0f / rhw;
      bool keyed = false;
      uint32_t texel = T == Filter::Linear ? sampler.Linear(u * w, v * w, &keyed) : sampler.Point(u * w, v * w, &keyed);
      // A keyed texel leaves both colour and depth untouched, so whatever is drawn behind it later
      // can still show through.
      if (keyTest && keyed) continue;
      // Shortcut for texture times diffuse with alpha from the texture alone. It must give the
      // same result as Combine for the states MakePixelSetup accepts for it.
      if (s.modulateTextureAlpha) {
        c.r = Mul255(static_cast<int>((texel >> 16) & 0xFF), diffuse.r);
        c.g = Mul255(static_cast<int>((texel >> 8) & 0xFF), diffuse.g);
        c.b = Mul255(static_cast<int>(texel & 0xFF), diffuse.b);
        c.a = static_cast<int>(texel >> 24);
      } else {
        Rgba spec{ToInt(sr, 255.0f), ToInt(sg, 255.0f), ToInt(sb, 255.0f), 0};
        c = Combine(s, diffuse, FromArgb(texel), spec);
      }
    }
    if (s.specular) {
      // Specular is added after texturing, so the texture does not darken highlights. Alpha is
      // left alone, so the alpha test and blending do not see it.
      c.r = Clamp255(c.r + ToInt(sr, 255.0f));
      c.g = Clamp255(c.g + ToInt(sg, 255.0f));
      c.b = Clamp255(c.b + ToInt(sb, 255.0f));
    }
    if (s.alphaTest && !Compare(s.alphaFunc, c.a, s.alphaRef)) continue;
    if (s.fog) {
      // A fog value of 1 keeps the pixel colour and 0 gives pure fog colour: 0.25 becomes 64,
      // about a quarter of the pixel. Alpha is not fogged.
      int f = ToInt(fog * 255.0f + 0.5f, 255.0f);
      c.r = Mul255(c.r, f) + Mul255(s.fogR, 255 - f);
      c.g = Mul255(c.g, f) + Mul255(s.fogG, 255 - f);
      c.b = Mul255(c.b, f) + Mul255(s.fogB, 255 - f);
    }
    // At alpha 255 source-alpha blending returns the source exactly, so the read of the target can
    // be skipped.
    if (s.blend && !(s.blendKeepsOpaque && c.a == 255)) c = Blend(s, c, ReadPixel<F>(colorRow, x));
    WritePixel<F>(colorRow, x, Pack<F>(c));
    // Depth is stored last, so a pixel dropped by the colour key or the alpha test does not hide
    // later ones.
    if (zWrite) depthRow[x] = static_cast<uint16_t>(zi);
  }
}

using SpanFunction = void (*)(const PixelSetup&, const Sampler&, int, int, int, float*, const float*);

template <ColorFormat F>
SpanFunction PickSpan(Filter t) {
  switch (t) {
    case Filter::None: return &ShadeSpan<F, Filter::None>;
    case Filter::Point: return &ShadeSpan<F, Filter::Point>;
    default: return &ShadeSpan<F, Filter::Linear>;
  }
}

// Format and filter are settled once per primitive by choosing one of nine compiled loops, which
// keeps those decisions out of the pixel loop.
SpanFunction PickSpan(const PixelSetup& s, Filter t) {
  switch (s.format) {
    case ColorFormat::Rgb565: return PickSpan<ColorFormat::Rgb565>(t);
    case ColorFormat::Xrgb8888: return PickSpan<ColorFormat::Xrgb8888>(t);
    default: return PickSpan<ColorFormat::Argb8888>(t);
  }
}

Sampler MakeSampler(const PixelSetup& s, int level, Filter* filter) {
  Sampler sampler;
  *filter = Filter::None;
  // Every early return leaves the filter at None, so the primitive is drawn untextured and the
  // null texel pointer is never read.
  if (!s.texture || s.texture->levels.empty()) return sampler;
  level = std::clamp(level, 0, static_cast<int>(s.texture->levels.size()) - 1);
  const Texture::Level& l = s.texture->levels[static_cast<size_t>(level)];
  // A level with fewer texels than its size claims is refused; the samplers rely on this, as they
  // only keep indices within width and height.
  if (l.width <= 0 || l.height <= 0 || l.texels.size() < static_cast<size_t>(l.width) * l.height) return sampler;
  sampler.texels = l.texels.data();
  sampler.keyed = s.texture->hasColorKey && !l.keyed.empty() ? l.keyed.data() : nullptr;
  sampler.width = l.width;
  sampler.height = l.height;
  sampler.fw = static_cast<float>(l.width);
  sampler.fh = static_cast<float>(l.height);
  sampler.addressU = s.addressU;
  sampler.addressV = s.addressV;
  // This is also true for 0, which the size check above has already ruled out.
  auto pow2 = [](int n) { return (n & (n - 1)) == 0; };
  if (s.addressU == D3DTADDRESS_WRAP && pow2(l.width)) sampler.maskU = l.width - 1;
  if (s.addressV == D3DTADDRESS_WRAP && pow2(l.height)) sampler.maskV = l.height - 1;
  *filter = s.bilinear ? Filter::Linear : Filter::Point;
  return sampler;
}

}  // namespace

// Condenses the device state into the values the pixel loops need, so they never look at render
// states. The result holds plain pointers to the target, the depth buffer and the texture, all of
// which must outlive it.
PixelSetup MakePixelSetup(const PipelineState& state, const ColorBuffer& target, const DepthBuffer* depth) {
  const DWORD* rs = state.renderStates;
  const DWORD* ts = state.stageStates[0];
  PixelSetup s;
  s.colorBits = target.bits;
  s.colorPitch = target.pitch;
  s.format = target.format;
  // The clip rectangle is bounded by the colour target only, so a smaller depth buffer would be
  // accessed past its end; it is ignored and drawing goes on without depth.
  if (depth && depth->bits && depth->width >= target.width && depth->height >= target.height) {
    s.depthBits = depth->bits;
    s.depthPitch = depth->pitch;
  }
  const D3DVIEWPORT7& vp = state.viewport;
  // The minimum is taken while the value is still unsigned; a huge viewport origin cast first
  // could become a negative edge.
  s.clipLeft = static_cast<int>(std::min<DWORD>(vp.dwX, static_cast<DWORD>(target.width)));
  s.clipTop = static_cast<int>(std::min<DWORD>(vp.dwY, static_cast<DWORD>(target.height)));
  // The sum is formed in 64 bits because origin plus size can wrap in 32 bits, which would give a
  // right edge left of the origin.
  s.clipRight = static_cast<int>(std::min<uint64_t>(uint64_t{vp.dwX} + vp.dwWidth, static_cast<uint64_t>(target.width)));
  s.clipBottom =
      static_cast<int>(std::min<uint64_t>(uint64_t{vp.dwY} + vp.dwHeight, static_cast<uint64_t>(target.height)));

  s.zTest = rs[D3DRENDERSTATE_ZENABLE] != D3DZB_FALSE;
  // Depth writes depend on depth testing being enabled. To write without rejecting anything, the
  // state needs testing on with D3DCMP_ALWAYS.
  s.zWrite = s.zTest && rs[D3DRENDERSTATE_ZWRITEENABLE] != 0;
  s.zFunc = rs[D3DRENDERSTATE_ZFUNC];
  s.alphaTest = rs[D3DRENDERSTATE_ALPHATESTENABLE] != 0;
  s.alphaFunc = rs[D3DRENDERSTATE_ALPHAFUNC];
  s.alphaRef = static_cast<int>(rs[D3DRENDERSTATE_ALPHAREF] & 0xFF);
  s.blend = rs[D3DRENDERSTATE_ALPHABLENDENABLE] != 0;
  s.srcBlend = rs[D3DRENDERSTATE_SRCBLEND];
  s.destBlend = rs[D3DRENDERSTATE_DESTBLEND];
  // One times source plus zero times destination is a plain store, so the blend is dropped along
  // with its read of the target.
  if (s.blend && s.srcBlend == D3DBLEND_ONE && s.destBlend == D3DBLEND_ZERO) s.blend = false;
  s.blendKeepsOpaque = s.blend && ((s.srcBlend == D3DBLEND_SRCALPHA && s.destBlend == D3DBLEND_INVSRCALPHA) ||
                                   s.srcBlend == D3DBLEND_BOTHSRCALPHA);
  s.fog = rs[D3DRENDERSTATE_FOGENABLE] != 0;
  D3DCOLOR fogColor = rs[D3DRENDERSTATE_FOGCOLOR];
  s.fogR = static_cast<int>((fogColor >> 16) & 0xFF);
  s.fogG = static_cast<int>((fogColor >> 8) & 0xFF);
  s.fogB = static_cast<int>(fogColor & 0xFF);
  s.specular = rs[D3DRENDERSTATE_SPECULARENABLE] != 0;
  s.flat = rs[D3DRENDERSTATE_SHADEMODE] == D3DSHADE_FLAT;

  const Texture* texture = state.textures[0].get();
  if (texture && !texture->levels.empty() && ts[D3DTSS_COLOROP] != D3DTOP_DISABLE) s.texture = texture;
  s.colorKey = rs[D3DRENDERSTATE_COLORKEYENABLE] != 0 && s.texture && s.texture->hasColorKey;
  DWORD mag = ts[D3DTSS_MAGFILTER], min = ts[D3DTSS_MINFILTER];
  // Bilinear sampling is used for the whole draw as soon as either filter asks for more than point
  // sampling; there is no choice per pixel.
  s.bilinear = mag != D3DTFG_POINT || min != D3DTFN_POINT;
  s.useMips = ts[D3DTSS_MIPFILTER] != D3DTFP_NONE && ts[D3DTSS_MIPFILTER] != 0;
  // Capped while still unsigned so that a huge value cannot turn negative as an int; the real
  // number of levels is applied later.
  s.maxMipLevel = static_cast<int>(std::min<DWORD>(ts[D3DTSS_MAXMIPLEVEL], 64));
  s.addressU = ts[D3DTSS_ADDRESSU];
  s.addressV = ts[D3DTSS_ADDRESSV];
  s.colorOp = ts[D3DTSS_COLOROP];
  s.colorArg1 = ts[D3DTSS_COLORARG1];
  s.colorArg2 = ts[D3DTSS_COLORARG2];
  s.alphaOp = ts[D3DTSS_ALPHAOP];
  s.alphaArg1 = ts[D3DTSS_ALPHAARG1];
  s.alphaArg2 = ts[D3DTSS_ALPHAARG2];
  s.textureFactor = rs[D3DRENDERSTATE_TEXTUREFACTOR];
  if (!s.texture) {
    // A stage without a texture passes the diffuse colour on.
    s.colorOp = D3DTOP_DISABLE;
  }
  // Compares the whole argument, so one carrying a complement or replicate flag does not count as
  // plain diffuse and goes through Combine.
  auto isDiffuse = [](DWORD arg) { return arg == D3DTA_DIFFUSE || arg == D3DTA_CURRENT; };
  auto readsSpecular = [](DWORD arg) { return (arg & D3DTA_SELECTMASK) == D3DTA_SPECULAR; };
  bool specularArg = s.colorOp != D3DTOP_DISABLE &&
                     (readsSpecular(s.colorArg1) || readsSpecular(s.colorArg2) || readsSpecular(s.alphaArg1) ||
                      readsSpecular(s.alphaArg2));
  // Only the first attrCount attributes get plane equations, and the rest stay zero, so the order
  // of the indices matters. A new use of an attribute in ShadeSpan has to be reflected here.
  s.attrCount = (s.specular || specularArg) ? kAttrCount : (s.fog ? kFog + 1 : kBaseAttrCount);
  s.modulateTextureAlpha = s.colorOp == D3DTOP_MODULATE &&
                           ((s.colorArg1 == D3DTA_TEXTURE && isDiffuse(s.colorArg2)) ||
                            (s.colorArg2 == D3DTA_TEXTURE && isDiffuse(s.colorArg1))) &&
                           s.alphaOp == D3DTOP_SELECTARG1 && s.alphaArg1 == D3DTA_TEXTURE;
  return s;
}

int ChooseMipLevel(const PixelSetup& s, const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2) {
  if (!s.texture || !s.useMips || s.texture->levels.size() < 2) return std::min(s.maxMipLevel, 0);
  // Texel area against pixel area of the triangle, with the coordinates undivided.
  auto uv = [](const ScreenVertex& v, int i) { return v.a[i] / v.a[kRhw]; };
  float du1 = uv(v1, kU) - uv(v0, kU), dv1 = uv(v1, kV) - uv(v0, kV);
  float du2 = uv(v2, kU) - uv(v0, kU), dv2 = uv(v2, kV) - uv(v0, kV);
  const Texture::Level& top = s.texture->levels[0];
  // Both areas are twice the triangle's, and the factor cancels in the ratio.
  float texArea = std::fabs(du1 * dv2 - du2 * dv1) * static_cast<float>(top.width) * static_cast<float>(top.height);
  float screenArea = std::fabs((v1.x - v0.x) * (v2.y - v0.y) - (v2.x - v0.x) * (v1.y - v0.y));
  int last = static_cast<int>(s.texture->levels.size()) - 1;
  int level = 0;
  if (screenArea > 0.0f && texArea > screenArea) {
    // Each level halves both sides and so quarters the area, hence half the logarithm. A 256 by
    // 256 texture shown on 64 by 64 pixels has a ratio of 16 and gives level 2.
    float lod = 0.5f * std::log2(texArea / screenArea);
    // The comparison comes before the cast so that an infinite ratio picks the last level instead
    // of overflowing; otherwise the nearest level is taken.
    level = lod >= static_cast<float>(last) ? last : static_cast<int>(lod + 0.5f);
  }
  // maxMipLevel is the most detailed level allowed, so it acts as a lower bound on the index.
  return std::clamp(std::max(level, s.maxMipLevel), 0, last);
}

// Draws only rows in [rowBegin, rowEnd). Every row is computed from the vertices and not from the
// row before, so a triangle split into bands gives the same pixels as one drawn whole.
void RasterTriangle(const PixelSetup& s, const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2,
                    int mipLevel, int rowBegin, int rowEnd) {
  float area = (v1.x - v0.x) * (v2.y - v0.y) - (v2.x - v0.x) * (v1.y - v0.y);
  // Rejects degenerate triangles and NaN positions before the division. Either winding is drawn,
  // because the sign of the area carries through 'inv' into the gradients.
  if (!(std::fabs(area) > 1e-12f)) return;
  // Plane gradients of every attribute.
  float inv = 1.0f / area;
  float ex1 = v1.x - v0.x, ey1 = v1.y - v0.y, ex2 = v2.x - v0.x, ey2 = v2.y - v0.y;
  const int n = s.attrCount;
  float dx[kAttrCount] = {}, dy[kAttrCount] = {}, base[kAttrCount] = {};
  for (int i = 0; i < n; ++i) {
    float d1 = v1.a[i] - v0.a[i], d2 = v2.a[i] - v0.a[i];
    // Solves for the change per pixel from the two edges leaving v0. With v0 (0,0), v1 (10,0), v2
    // (0,10) and values 0, 100, 0, the area term is 100, dx is 10 and dy is 0.
    dx[i] = (d1 * ey2 - d2 * ey1) * inv;
    dy[i] = (d2 * ex1 - d1 * ex2) * inv;
    base[i] = v0.a[i];
  }
  if (s.flat) {
    // With no gradient the colours stay at the base value, so v0 colours the whole triangle. Fog
    // is not in the list and still varies.
    for (int i : {kR, kG, kB, kA, kSR, kSG, kSB}) dx[i] = dy[i] = 0.0f;
  }

  const ScreenVertex* a = &v0;
  const ScreenVertex* b = &v1;
  const ScreenVertex* c = &v2;
  // Sorts pointers by height and leaves v0 itself alone, since the base values and flat colour
  // refer to it and not to the topmost vertex.
  if (b->y < a->y) std::swap(a, b);
  if (c->y < a->y) std::swap(a, c);
  if (c->y < b->y) std::swap(b, c);

  // A row is covered when its centre, y + 0.5, lies at or below the top vertex and above the
  // bottom one. A top of 2.3 starts at row 2; a bottom of 5.5 leaves row 5 to the triangle
  // underneath, so shared edges are not drawn twice.
  int top = std::max({CeilToInt(a->y - 0.5f), s.clipTop, rowBegin});
  int bottom = std::min({CeilToInt(c->y - 0.5f), s.clipBottom, rowEnd});
  if (top >= bottom) return;

  Filter filter;
  Sampler sampler = MakeSampler(s, mipLevel, &filter);
  SpanFunction span = PickSpan(s, filter);

  // The height cannot be zero here: a non-empty row range means c lies strictly below a. The two
  // shorter edges may be horizontal and need their own checks.
  float longSlope = (c->x - a->x) / (c->y - a->y);
  float upperSlope = b->y > a->y ? (b->x - a->x) / (b->y - a->y) : 0.0f;
  float lowerSlope = c->y > b->y ? (c->x - b->x) / (c->y - b->y) : 0.0f;
  float attr[kAttrCount] = {};
  for (int y = top; y < bottom; ++y) {
    float yc = static_cast<float>(y) + 0.5f;
    float xl = a->x + (yc - a->y) * longSlope;
    // The long edge bounds one side on every row, while the other side changes edge at the middle
    // vertex.
    float xs = yc < b->y ? a->x + (yc - a->y) * upperSlope : b->x + (yc - b->y) * lowerSlope;
    if (xs < xl) std::swap(xs, xl);
    // The edges stay within the guard band, far inside int range.
    int x0 = std::max(CeilToInt(std::max(xl, -1.0e8f) - 0.5f), s.clipLeft);
    // Columns follow the same centre rule as rows, with x1 exclusive, so neighbours sharing an
    // edge neither overlap nor leave a gap.
    int x1 = std::min(CeilToInt(std::min(xs, 1.0e8f) - 0.5f), s.clipRight);
    if (x0 >= x1) continue;
    // The offset runs from v0 to the centre of the first visible pixel, so clipping on the left
    // needs no separate correction of the attributes.
    float px = static_cast<float>(x0) + 0.5f - v0.x, py = yc - v0.y;
    for (int i = 0; i < n; ++i) attr[i] = base[i] + dx[i] * px + dy[i] * py;
    span(s, sampler, y, x0, x1, attr, dx);
  }
}

void RasterPoint(const PixelSetup& s, const ScreenVertex& v) {
  // Keeps NaN and huge coordinates away from the integer conversions, which would overflow.
  if (!(std::fabs(v.x) < 1e7f && std::fabs(v.y) < 1e7f)) return;
  int x = static_cast<int>(std::floor(v.x)), y = static_cast<int>(std::floor(v.y));
  if (x < s.clipLeft || x >= s.clipRight || y < s.clipTop || y >= s.clipBottom) return;
  Filter filter;
  Sampler sampler = MakeSampler(s, 0, &filter);
  float attr[kAttrCount], zero[kAttrCount] = {};
  std::copy(std::begin(v.a), std::end(v.a), attr);
  // A point is a one-pixel span with zero steps, so it goes through the same tests and blending as
  // a triangle.
  PickSpan(s, filter)(s, sampler, y, x, x + 1, attr, zero);
}

void RasterLine(const PixelSetup& s, const ScreenVertex& v0, const ScreenVertex& v1, bool lastPixel) {
  float dxl = v1.x - v0.x, dyl = v1.y - v0.y;
  if (!(std::fabs(v0.x) < 1e7f && std::fabs(v0.y) < 1e7f && std::fabs(v1.x) < 1e7f && std::fabs(v1.y) < 1e7f)) return;
  // One step per pixel along the longer axis: from (0,0) to (10,4) there are 10 steps, and so 11
  // pixels when the last one is included.
  int steps = static_cast<int>(std::ceil(std::max(std::fabs(dxl), std::fabs(dyl))));
  Filter filter;
  Sampler sampler = MakeSampler(s, 0, &filter);
  SpanFunction span = PickSpan(s, filter);
  float zero[kAttrCount] = {};
  float attr[kAttrCount];
  // Leaving out the end pixel lets connected segments meet without drawing the joint twice, which
  // would show when blending.
  int count = lastPixel ? steps + 1 : steps;
  // A line without length still draws one pixel, even if the last pixel is not wanted.
  if (steps == 0) count = 1;
  for (int i = 0; i < count; ++i) {
    float t = steps ? static_cast<float>(i) / static_cast<float>(steps) : 0.0f;
    int x = static_cast<int>(std::floor(v0.x + dxl * t));
    int y = static_cast<int>(std::floor(v0.y + dyl * t));
    // Clipping is per pixel, so the position and attributes along the line do not depend on the
    // clip rectangle.
    if (x < s.clipLeft || x >= s.clipRight || y < s.clipTop || y >= s.clipBottom) continue;
    // Flat shading holds the colours at v0 by using t = 0 for them. The test relies on every index
    // from kR upwards being a colour, apart from kFog.
    for (int k = 0; k < kAttrCount; ++k) attr[k] = v0.a[k] + (v1.a[k] - v0.a[k]) * (s.flat && k >= kR && k != kFog ? 0.0f : t);
    span(s, sampler, y, x, x + 1, attr, zero);
  }
}

}  // namespace d3d7raster
