// The vertex stage: transforms, lighting, fog factors, primitive assembly, clipping
// against the near and far planes and a guard band, culling, and hand-over to the
// rasteriser.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <numeric>
#include <vector>

#include "platform/dx/D3D7Raster.h"
#include "platform/dx/internal/D3D7RasterInternal.h"
#include "platform/dx/D3D7Threads.h"
#include "platform/dx/D3DXMath.h"

namespace d3d7raster {

namespace {

inline float AsFloat(DWORD bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

D3DMATRIX Multiply(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  D3DXMATRIX r;
  return *D3DXMatrixMultiply(&r, &a, &b);
}

// A vertex in clip space with the attributes the clipper carries.
struct ClipVertex {
  float x, y, z, w;
  float u, v;
  float r, g, b, a;
  float sr, sg, sb;
  float fog;
};
constexpr int kClipFloats = sizeof(ClipVertex) / sizeof(float);

ClipVertex Lerp(const ClipVertex& p, const ClipVertex& q, float t) {
  ClipVertex o;
  const float* a = &p.x;
  const float* b = &q.x;
  float* c = &o.x;
  for (int i = 0; i < kClipFloats; ++i) c[i] = a[i] + (b[i] - a[i]) * t;
  return o;
}

enum : unsigned {
  kOutNear = 1,
  kOutFar = 2,
  kOutLeft = 4,
  kOutRight = 8,
  kOutBottom = 16,
  kOutTop = 32,
};
constexpr int kPlaneCount = 6;

struct ClipSpace {
  float guardX = 1;  // the guard band in units of the viewport's half size
  float guardY = 1;

  float Distance(const ClipVertex& v, int plane) const {
    switch (plane) {
      case 0: return v.z;
      case 1: return v.w - v.z;
      case 2: return v.x + guardX * v.w;
      case 3: return guardX * v.w - v.x;
      case 4: return v.y + guardY * v.w;
      default: return guardY * v.w - v.y;
    }
  }
  unsigned Outcode(const ClipVertex& v) const {
    unsigned code = 0;
    for (int p = 0; p < kPlaneCount; ++p) {
      if (!(Distance(v, p) >= 0.0f)) code |= 1u << p;
    }
    return code;
  }
};

// A transformed vertex: clip-space position and attributes, or (for vertices that came
// transformed) a finished screen vertex.
struct ProcessedVertex {
  ClipVertex clip;
  unsigned outcode = 0;
};

struct Context {
  const PipelineState* state = nullptr;
  PixelSetup pixels;
  VertexLayout layout;
  ClipSpace clip;
  D3DMATRIX worldViewProjection;
  D3DMATRIX worldView;
  float vpX = 0, vpY = 0, vpHalfW = 0, vpHalfH = 0, minZ = 0, depthRange = 1;
  DWORD cull = D3DCULL_CCW;
  bool lastPixel = true;
};

inline D3DCOLOR ReadColor(const uint8_t* v, int offset, D3DCOLOR fallback) {
  if (offset < 0) return fallback;
  D3DCOLOR c;
  std::memcpy(&c, v + offset, 4);
  return c;
}

inline void ReadFloats(const uint8_t* v, int offset, float* out, int count) {
  std::memcpy(out, v + offset, static_cast<size_t>(count) * 4);
}

D3DCOLORVALUE ColorValue(D3DCOLOR c) {
  return D3DCOLORVALUE{static_cast<float>((c >> 16) & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                       static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>(c >> 24) / 255.0f};
}

D3DVECTOR Normalized(D3DVECTOR v) {
  float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return len > 0.0f ? v / len : v;
}

inline float Dot(const D3DVECTOR& a, const D3DVECTOR& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Fixed-function lighting in world space; returns the diffuse colour 0xAARRGGBB.
D3DCOLOR Light(const Context& ctx, const D3DVECTOR& worldPos, const D3DVECTOR& worldNormal, D3DCOLOR vertexDiffuse,
               D3DCOLOR vertexSpecular) {
  const PipelineState& st = *ctx.state;
  const DWORD* rs = st.renderStates;
  bool colorVertex = rs[D3DRENDERSTATE_COLORVERTEX] != 0;
  auto source = [&](DWORD state, const D3DCOLORVALUE& material) {
    if (colorVertex && state == D3DMCS_COLOR1 && ctx.layout.diffuse >= 0) return ColorValue(vertexDiffuse);
    if (colorVertex && state == D3DMCS_COLOR2 && ctx.layout.specular >= 0) return ColorValue(vertexSpecular);
    return material;
  };
  D3DCOLORVALUE md = source(rs[D3DRENDERSTATE_DIFFUSEMATERIALSOURCE], st.material.dcvDiffuse);
  D3DCOLORVALUE ma = source(rs[D3DRENDERSTATE_AMBIENTMATERIALSOURCE], st.material.dcvAmbient);
  D3DCOLORVALUE me = source(rs[D3DRENDERSTATE_EMISSIVEMATERIALSOURCE], st.material.dcvEmissive);
  D3DCOLORVALUE ambient = ColorValue(rs[D3DRENDERSTATE_AMBIENT]);
  float r = me.r + ambient.r * ma.r, g = me.g + ambient.g * ma.g, b = me.b + ambient.b * ma.b;
  D3DVECTOR n = Normalized(worldNormal);
  for (const PipelineState::Light& entry : st.lights) {
    if (!entry.enabled) continue;
    const D3DLIGHT7& l = entry.light;
    D3DVECTOR toLight;
    float attenuation = 1.0f;
    if (l.dltType == D3DLIGHT_DIRECTIONAL) {
      toLight = Normalized(-l.dvDirection);
    } else {
      D3DVECTOR delta = l.dvPosition - worldPos;
      float dist = std::sqrt(Dot(delta, delta));
      if (dist > l.dvRange) continue;
      toLight = dist > 0.0f ? delta / dist : D3DVECTOR(0, 0, 0);
      float att = l.dvAttenuation0 + l.dvAttenuation1 * dist + l.dvAttenuation2 * dist * dist;
      attenuation = att > 0.0f ? 1.0f / att : 1.0f;
      if (l.dltType == D3DLIGHT_SPOT) {
        float rho = Dot(-toLight, Normalized(l.dvDirection));
        float inner = std::cos(l.dvTheta * 0.5f), outer = std::cos(l.dvPhi * 0.5f);
        if (rho <= outer) {
          attenuation = 0.0f;
        } else if (rho < inner && inner > outer) {
          float t = (rho - outer) / (inner - outer);
          attenuation *= l.dvFalloff == 1.0f ? t : std::pow(t, l.dvFalloff);
        }
      }
    }
    float lambert = std::max(0.0f, Dot(n, toLight)) * attenuation;
    r += (l.dcvAmbient.r * ma.r + lambert * l.dcvDiffuse.r * md.r);
    g += (l.dcvAmbient.g * ma.g + lambert * l.dcvDiffuse.g * md.g);
    b += (l.dcvAmbient.b * ma.b + lambert * l.dcvDiffuse.b * md.b);
  }
  auto to8 = [](float f) { return static_cast<DWORD>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return (to8(md.a) << 24) | (to8(r) << 16) | (to8(g) << 8) | to8(b);
}

float FogFactor(DWORD mode, float distance, float start, float end, float density) {
  switch (mode) {
    case D3DFOG_LINEAR:
      if (end == start) return distance < start ? 1.0f : 0.0f;
      return std::clamp((end - distance) / (end - start), 0.0f, 1.0f);
    case D3DFOG_EXP:
      return std::clamp(std::exp(-density * distance), 0.0f, 1.0f);
    case D3DFOG_EXP2:
      return std::clamp(std::exp(-(density * distance) * (density * distance)), 0.0f, 1.0f);
    default:
      return 1.0f;
  }
}

void SetColors(ClipVertex* cv, D3DCOLOR diffuse, D3DCOLOR specular) {
  cv->r = static_cast<float>((diffuse >> 16) & 0xFF);
  cv->g = static_cast<float>((diffuse >> 8) & 0xFF);
  cv->b = static_cast<float>(diffuse & 0xFF);
  cv->a = static_cast<float>(diffuse >> 24);
  cv->sr = static_cast<float>((specular >> 16) & 0xFF);
  cv->sg = static_cast<float>((specular >> 8) & 0xFF);
  cv->sb = static_cast<float>(specular & 0xFF);
}

// Transforms vertices [first, last) into out[first..last).
void ProcessVertices(const Context& ctx, const DrawCall& call, DWORD first, DWORD last, ProcessedVertex* out) {
  const PipelineState& st = *ctx.state;
  const DWORD* rs = st.renderStates;
  const VertexLayout& l = ctx.layout;
  const auto* base = static_cast<const uint8_t*>(call.vertices);
  const bool lighting = !l.transformed && rs[D3DRENDERSTATE_LIGHTING] != 0 && l.normal >= 0 &&
                        (call.flags & D3DDP_DONOTLIGHT) == 0;
  const bool fogOn = rs[D3DRENDERSTATE_FOGENABLE] != 0;
  DWORD fogMode = rs[D3DRENDERSTATE_FOGTABLEMODE] != D3DFOG_NONE ? rs[D3DRENDERSTATE_FOGTABLEMODE]
                                                                   : rs[D3DRENDERSTATE_FOGVERTEXMODE];
  const bool computedFog = fogOn && fogMode != D3DFOG_NONE && !l.transformed;
  const bool rangeFog = rs[D3DRENDERSTATE_RANGEFOGENABLE] != 0 && rs[D3DRENDERSTATE_FOGTABLEMODE] == D3DFOG_NONE;
  float fogStart = AsFloat(rs[D3DRENDERSTATE_FOGSTART]), fogEnd = AsFloat(rs[D3DRENDERSTATE_FOGEND]);
  float fogDensity = AsFloat(rs[D3DRENDERSTATE_FOGDENSITY]);
  const D3DMATRIX& m = ctx.worldViewProjection;
  const D3DMATRIX& wv = ctx.worldView;
  const D3DMATRIX& w = st.world;

  for (DWORD i = first; i < last; ++i) {
    const uint8_t* v = base + static_cast<size_t>(i) * l.size;
    float p[4];
    ReadFloats(v, 0, p, l.transformed ? 4 : 3);
    ProcessedVertex& pv = out[i];
    ClipVertex& cv = pv.clip;
    D3DCOLOR diffuse = ReadColor(v, l.diffuse, 0xFFFFFFFFu);
    D3DCOLOR specular = ReadColor(v, l.specular, 0u);
    float tex[4] = {0, 0, 0, 0};
    if (l.texCoord >= 0) ReadFloats(v, l.texCoord, tex, std::min(l.texCoordFloats, 4));
    cv.u = tex[0];
    cv.v = l.texCoordFloats >= 2 ? tex[1] : 0.0f;
    if (l.transformed) {
      // Already on the screen: keep x, y, z and 1/w as given; the projector knows.
      cv.x = p[0];
      cv.y = p[1];
      cv.z = p[2];
      cv.w = p[3];
      SetColors(&cv, diffuse, specular);
      cv.fog = fogOn && l.specular >= 0 ? static_cast<float>(specular >> 24) / 255.0f : 1.0f;
      pv.outcode = 0;
      continue;
    }
    cv.x = p[0] * m._11 + p[1] * m._21 + p[2] * m._31 + m._41;
    cv.y = p[0] * m._12 + p[1] * m._22 + p[2] * m._32 + m._42;
    cv.z = p[0] * m._13 + p[1] * m._23 + p[2] * m._33 + m._43;
    cv.w = p[0] * m._14 + p[1] * m._24 + p[2] * m._34 + m._44;
    if (lighting) {
      float n[3];
      ReadFloats(v, l.normal, n, 3);
      D3DVECTOR worldPos(p[0] * w._11 + p[1] * w._21 + p[2] * w._31 + w._41,
                         p[0] * w._12 + p[1] * w._22 + p[2] * w._32 + w._42,
                         p[0] * w._13 + p[1] * w._23 + p[2] * w._33 + w._43);
      D3DVECTOR worldNormal(n[0] * w._11 + n[1] * w._21 + n[2] * w._31, n[0] * w._12 + n[1] * w._22 + n[2] * w._32,
                            n[0] * w._13 + n[1] * w._23 + n[2] * w._33);
      diffuse = Light(ctx, worldPos, worldNormal, diffuse, specular);
    }
    SetColors(&cv, diffuse, specular);
    if (computedFog) {
      float ex = p[0] * wv._11 + p[1] * wv._21 + p[2] * wv._31 + wv._41;
      float ey = p[0] * wv._12 + p[1] * wv._22 + p[2] * wv._32 + wv._42;
      float ez = p[0] * wv._13 + p[1] * wv._23 + p[2] * wv._33 + wv._43;
      float distance = rangeFog ? std::sqrt(ex * ex + ey * ey + ez * ez) : std::fabs(ez);
      cv.fog = FogFactor(fogMode, distance, fogStart, fogEnd, fogDensity);
    } else {
      cv.fog = fogOn && l.specular >= 0 ? static_cast<float>(specular >> 24) / 255.0f : 1.0f;
    }
    pv.outcode = ctx.clip.Outcode(cv);
  }
}

// Screen position and interpolants of a clip-space vertex.
inline ScreenVertex Project(const Context& ctx, const ClipVertex& c) {
  ScreenVertex s;
  float rhw;
  float z;
  if (ctx.layout.transformed) {
    s.x = c.x;
    s.y = c.y;
    z = c.z;
    rhw = c.w > 0.0f ? c.w : 1.0f;
  } else {
    rhw = 1.0f / c.w;
    s.x = ctx.vpX + (1.0f + c.x * rhw) * ctx.vpHalfW;
    s.y = ctx.vpY + (1.0f - c.y * rhw) * ctx.vpHalfH;
    z = ctx.minZ + c.z * rhw * ctx.depthRange;
  }
  s.a[kZ] = z * 65535.0f;
  s.a[kRhw] = rhw;
  s.a[kU] = c.u * rhw;
  s.a[kV] = c.v * rhw;
  s.a[kR] = c.r;
  s.a[kG] = c.g;
  s.a[kB] = c.b;
  s.a[kA] = c.a;
  s.a[kSR] = c.sr;
  s.a[kSG] = c.sg;
  s.a[kSB] = c.sb;
  s.a[kFog] = c.fog;
  return s;
}

// A triangle ready for the rasteriser.
struct SetupTriangle {
  ScreenVertex v[3];
  int mipLevel;
  float top, bottom;
  float pixels;  // an estimate of the pixels it covers within the clip rectangle
};

bool Finite(const ScreenVertex& v) {
  return std::fabs(v.x) < 1e7f && std::fabs(v.y) < 1e7f && std::isfinite(v.a[kZ]) && std::isfinite(v.a[kRhw]);
}

void EmitTriangle(const Context& ctx, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                  std::vector<SetupTriangle>* out) {
  if (!Finite(a) || !Finite(b) || !Finite(c)) return;
  float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  if (area == 0.0f) return;
  // Positive area is clockwise on the screen (y grows downwards).
  if (ctx.cull == D3DCULL_CCW && area < 0.0f) return;
  if (ctx.cull == D3DCULL_CW && area > 0.0f) return;
  SetupTriangle t{{a, b, c}, 0, std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y}), 0.0f};
  if (t.bottom < static_cast<float>(ctx.pixels.clipTop) || t.top > static_cast<float>(ctx.pixels.clipBottom)) return;
  // Half the area, but no more than the part of its bounding box inside the clip rectangle,
  // so that guard-band triangles count only what they can draw.
  float left = std::max(std::min({a.x, b.x, c.x}), static_cast<float>(ctx.pixels.clipLeft));
  float right = std::min(std::max({a.x, b.x, c.x}), static_cast<float>(ctx.pixels.clipRight));
  float top = std::max(t.top, static_cast<float>(ctx.pixels.clipTop));
  float bottom = std::min(t.bottom, static_cast<float>(ctx.pixels.clipBottom));
  float box = std::max(right - left, 0.0f) * std::max(bottom - top, 0.0f);
  t.pixels = std::min(std::fabs(area) * 0.5f, box);
  t.mipLevel = ChooseMipLevel(ctx.pixels, a, b, c);
  out->push_back(t);
}

// Clips a triangle against the planes it crosses and emits the resulting fan.
void ClipAndEmit(const Context& ctx, const ProcessedVertex& p0, const ProcessedVertex& p1, const ProcessedVertex& p2,
                 std::vector<SetupTriangle>* out) {
  unsigned any = p0.outcode | p1.outcode | p2.outcode;
  if (p0.outcode & p1.outcode & p2.outcode) return;
  if (any == 0) {
    EmitTriangle(ctx, Project(ctx, p0.clip), Project(ctx, p1.clip), Project(ctx, p2.clip), out);
    return;
  }
  // Sutherland-Hodgman; every plane can add at most one vertex.
  ClipVertex bufA[3 + kPlaneCount], bufB[3 + kPlaneCount];
  ClipVertex* in = bufA;
  ClipVertex* outPoly = bufB;
  int n = 3;
  in[0] = p0.clip;
  in[1] = p1.clip;
  in[2] = p2.clip;
  for (int plane = 0; plane < kPlaneCount && n >= 3; ++plane) {
    if (!(any & (1u << plane))) continue;
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const ClipVertex& cur = in[i];
      const ClipVertex& next = in[(i + 1) % n];
      float dc = ctx.clip.Distance(cur, plane), dn = ctx.clip.Distance(next, plane);
      if (dc >= 0.0f) outPoly[m++] = cur;
      if ((dc >= 0.0f) != (dn >= 0.0f)) outPoly[m++] = Lerp(cur, next, dc / (dc - dn));
    }
    std::swap(in, outPoly);
    n = m;
  }
  if (n < 3) return;
  ScreenVertex first = Project(ctx, in[0]);
  ScreenVertex prev = Project(ctx, in[1]);
  for (int i = 2; i < n; ++i) {
    ScreenVertex cur = Project(ctx, in[i]);
    EmitTriangle(ctx, first, prev, cur, out);
    prev = cur;
  }
}

// Clips a line segment in clip space; false when nothing is left.
bool ClipLine(const Context& ctx, ClipVertex* a, ClipVertex* b) {
  float t0 = 0.0f, t1 = 1.0f;
  for (int plane = 0; plane < kPlaneCount; ++plane) {
    float da = ctx.clip.Distance(*a, plane), db = ctx.clip.Distance(*b, plane);
    if (da < 0.0f && db < 0.0f) return false;
    if (da < 0.0f) t0 = std::max(t0, da / (da - db));
    if (db < 0.0f) t1 = std::min(t1, da / (da - db));
  }
  if (t0 > t1) return false;
  ClipVertex na = Lerp(*a, *b, t0), nb = Lerp(*a, *b, t1);
  *a = na;
  *b = nb;
  return true;
}

// What sharing a draw out costs and saves, in pixels drawn on one thread: waking the
// workers and waiting for them costs about kHandOffPixels; each triangle costs its set-up,
// kTrianglePixels, once on the calling thread but once in every band it crosses when
// shared. A draw is shared out only when the band that takes longest (or the fair share of
// one thread, if longer) finishes sooner than the whole draw on the calling thread by more
// than the hand-off. Clustered draws such as one tree gain little from bands and stay put.
// Measured at 1024x768 with 15 threads: a hand-off takes 55-60 us, and one thread draws
// 3-4 ns a pixel, textured or not; the set-up a triangle pays in each band is about 0.1 us.
constexpr float kHandOffPixels = 16000.0f;
constexpr float kTrianglePixels = 32.0f;

// Whether drawing the triangles forEach visits in bands repays the hand-off.
template <class ForEach>
bool WorthSharing(const ForEach& forEach, int top, int bottom, int bandRows, int bands) {
  if (bands < 2) return false;
  thread_local std::vector<float> bandWork;
  bandWork.assign(static_cast<size_t>(bands), 0.0f);
  float alone = 0.0f;
  forEach([&](const SetupTriangle& t) {
    alone += t.pixels + kTrianglePixels;
    int first = std::max(static_cast<int>(std::ceil(t.top - 0.5f)), top);
    int last = std::min(static_cast<int>(std::ceil(t.bottom - 0.5f)), bottom) - 1;
    if (first > last) return;
    int firstBand = (first - top) / bandRows, lastBand = (last - top) / bandRows;
    float perBand = t.pixels / static_cast<float>(lastBand - firstBand + 1) + kTrianglePixels;
    for (int b = firstBand; b <= lastBand; ++b) bandWork[static_cast<size_t>(b)] += perBand;
  });
  if (alone <= kHandOffPixels) return false;
  float longest = *std::max_element(bandWork.begin(), bandWork.end());
  float spread = std::accumulate(bandWork.begin(), bandWork.end(), 0.0f) / static_cast<float>(RasterThreadCount());
  return alone - std::max(longest, spread) > kHandOffPixels;
}

bool ShareOut(const std::vector<std::vector<SetupTriangle>>& chunks, int top, int bottom, int bandRows,
              int bands) {
  if (bands < 2 || RasterThreadCount() == 1) return false;
  Sharing sharing = CurrentSharing();
  if (sharing != Sharing::BySize) return sharing == Sharing::Always;
  auto forEach = [&](const auto& visit) {
    for (const auto& chunk : chunks) {
      for (const SetupTriangle& t : chunk) visit(t);
    }
  };
  return WorthSharing(forEach, top, bottom, bandRows, bands);
}

constexpr int kBandRows = 16;

// Rows are dealt out in bands; each band draws its triangles in order, so the result is
// the same as drawing them one after another.
void ShareTriangles(const PixelSetup& pixels, const std::vector<std::vector<SetupTriangle>>& chunks) {
  const int top = pixels.clipTop, bottom = pixels.clipBottom;
  const int bands = (bottom - top + kBandRows - 1) / kBandRows;
  thread_local std::vector<std::vector<const SetupTriangle*>> bins;
  if (bins.size() < static_cast<size_t>(bands)) bins.resize(static_cast<size_t>(bands));
  for (int i = 0; i < bands; ++i) bins[static_cast<size_t>(i)].clear();
  for (const auto& chunk : chunks) {
    for (const SetupTriangle& t : chunk) {
      // Rows whose centres the triangle can cover.
      int first = std::max(static_cast<int>(std::ceil(t.top - 0.5f)), top);
      int last = std::min(static_cast<int>(std::ceil(t.bottom - 0.5f)), bottom) - 1;
      for (int b = (first - top) / kBandRows; first <= last && b <= (last - top) / kBandRows; ++b) {
        bins[static_cast<size_t>(b)].push_back(&t);
      }
    }
  }
  auto& shared = bins;
  ParallelFor(bands, [&](int b) {
    int rowBegin = top + b * kBandRows, rowEnd = std::min(rowBegin + kBandRows, bottom);
    for (const SetupTriangle* t : shared[static_cast<size_t>(b)]) {
      RasterTriangle(pixels, t->v[0], t->v[1], t->v[2], t->mipLevel, rowBegin, rowEnd);
    }
  });
}

// Draws too small to repay a hand-off of their own wait here, each with its pixel state
// copied, so that a frame of many of them is drawn in bands on all threads. Each band
// draws the queue in order, so every pixel sees the draws in the order they came. The
// decoded texture is held, so rebinding or re-decoding it needs no flush; the colour and
// depth memory belong to surfaces, which flush before anything else reads or writes it.
struct QueuedDraw {
  PixelSetup pixels;
  std::shared_ptr<const Texture> texture;
  size_t end = 0;  // one past its last triangle
};

struct DrawQueue {
  std::mutex mutex;
  std::vector<QueuedDraw> draws;
  std::vector<SetupTriangle> triangles;
  float work = 0.0f;  // pixels the queue costs one thread, triangle set-up included
  int top = 0, bottom = 0;
};

// The queue is drawn once it holds this much work, which bounds its memory and keeps the
// hand-off a small part of what is shared.
constexpr float kQueuePixels = 8.0f * kHandOffPixels;

// Never destroyed: surfaces released during exit still flush through it.
DrawQueue& Queue() {
  static DrawQueue* queue = new DrawQueue;
  return *queue;
}

std::atomic<bool> g_queued{false};

void DrawQueueLocked(DrawQueue& q) {
  if (q.draws.empty()) return;
  const int top = q.top, bottom = q.bottom;
  const int bands = (bottom - top + kBandRows - 1) / kBandRows;
  auto forEach = [&](const auto& visit) {
    for (const SetupTriangle& t : q.triangles) visit(t);
  };
  if (!WorthSharing(forEach, top, bottom, kBandRows, bands)) {
    size_t i = 0;
    for (const QueuedDraw& d : q.draws) {
      for (; i < d.end; ++i) {
        const SetupTriangle& t = q.triangles[i];
        RasterTriangle(d.pixels, t.v[0], t.v[1], t.v[2], t.mipLevel, d.pixels.clipTop, d.pixels.clipBottom);
      }
    }
  } else {
    struct Entry {
      const SetupTriangle* triangle;
      const PixelSetup* pixels;
    };
    thread_local std::vector<std::vector<Entry>> bins;
    if (bins.size() < static_cast<size_t>(bands)) bins.resize(static_cast<size_t>(bands));
    for (int i = 0; i < bands; ++i) bins[static_cast<size_t>(i)].clear();
    size_t i = 0;
    for (const QueuedDraw& d : q.draws) {
      const int drawTop = std::max(d.pixels.clipTop, top), drawBottom = std::min(d.pixels.clipBottom, bottom);
      for (; i < d.end; ++i) {
        const SetupTriangle& t = q.triangles[i];
        int first = std::max(static_cast<int>(std::ceil(t.top - 0.5f)), drawTop);
        int last = std::min(static_cast<int>(std::ceil(t.bottom - 0.5f)), drawBottom) - 1;
        for (int b = (first - top) / kBandRows; first <= last && b <= (last - top) / kBandRows; ++b) {
          bins[static_cast<size_t>(b)].push_back(Entry{&t, &d.pixels});
        }
      }
    }
    auto& shared = bins;
    ParallelFor(bands, [&](int b) {
      int rowBegin = top + b * kBandRows, rowEnd = std::min(rowBegin + kBandRows, bottom);
      for (const Entry& e : shared[static_cast<size_t>(b)]) {
        const SetupTriangle& t = *e.triangle;
        RasterTriangle(*e.pixels, t.v[0], t.v[1], t.v[2], t.mipLevel, rowBegin, rowEnd);
      }
    });
  }
  q.draws.clear();
  q.triangles.clear();
  q.work = 0.0f;
  g_queued.store(false, std::memory_order_release);
}

void Enqueue(const PipelineState& state, const PixelSetup& pixels,
             const std::vector<std::vector<SetupTriangle>>& chunks) {
  DrawQueue& q = Queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  QueuedDraw d;
  d.pixels = pixels;
  for (const auto& texture : state.textures) {
    if (texture && texture.get() == pixels.texture) d.texture = texture;
  }
  for (const auto& chunk : chunks) {
    for (const SetupTriangle& t : chunk) {
      q.triangles.push_back(t);
      q.work += t.pixels + kTrianglePixels;
    }
  }
  d.end = q.triangles.size();
  if (q.draws.empty()) {
    q.top = pixels.clipTop;
    q.bottom = pixels.clipBottom;
  } else {
    q.top = std::min(q.top, pixels.clipTop);
    q.bottom = std::max(q.bottom, pixels.clipBottom);
  }
  q.draws.push_back(std::move(d));
  g_queued.store(true, std::memory_order_release);
  if (q.work >= kQueuePixels) DrawQueueLocked(q);
}

bool IndexAt(const DrawCall& call, DWORD i, DWORD* out) {
  DWORD index = call.indices ? call.indices[i] : i;
  if (index >= call.vertexCount) return false;
  *out = index;
  return true;
}

bool DrawCommon(const PipelineState& state, const ColorBuffer& target, const DepthBuffer* depth,
                const DrawCall& call, bool mayQueue);

}  // namespace

void FlushQueuedDraws() {
  if (!g_queued.load(std::memory_order_acquire)) return;
  DrawQueue& q = Queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  DrawQueueLocked(q);
}

bool Draw(const PipelineState& state, const ColorBuffer& target, const DepthBuffer* depth, const DrawCall& call) {
  return DrawCommon(state, target, depth, call, false);
}

bool QueueDraw(const PipelineState& state, const ColorBuffer& target, const DepthBuffer* depth,
               const DrawCall& call) {
  return DrawCommon(state, target, depth, call, true);
}

namespace {

bool DrawCommon(const PipelineState& state, const ColorBuffer& target, const DepthBuffer* depth,
                const DrawCall& call, bool mayQueue) {
  if (!mayQueue) FlushQueuedDraws();
  if (!target.bits || call.vertexCount == 0 || !call.vertices) return call.vertexCount == 0;
  if (call.indices && reinterpret_cast<uintptr_t>(call.indices) % alignof(WORD) != 0) {
    // Index arrays inside mapped library files may sit at odd addresses; read them aligned.
    std::vector<WORD> aligned(call.indexCount);
    std::memcpy(aligned.data(), call.indices, aligned.size() * sizeof(WORD));
    DrawCall copy = call;
    copy.indices = aligned.data();
    return DrawCommon(state, target, depth, copy, mayQueue);
  }
  if (call.type < D3DPT_POINTLIST || call.type > D3DPT_TRIANGLEFAN) return false;
  Context ctx;
  ctx.state = &state;
  if (!ParseVertexLayout(call.fvf, state.stageStates[0][D3DTSS_TEXCOORDINDEX] & 0xFFFF, &ctx.layout)) return false;
  DWORD count = call.indices ? call.indexCount : call.vertexCount;
  if (call.indices) {
    for (DWORD i = 0; i < count; ++i) {
      if (call.indices[i] >= call.vertexCount) return false;
    }
  }
  ctx.pixels = MakePixelSetup(state, target, depth);
  if (ctx.pixels.clipLeft >= ctx.pixels.clipRight || ctx.pixels.clipTop >= ctx.pixels.clipBottom) return true;
  const D3DVIEWPORT7& vp = state.viewport;
  ctx.vpX = static_cast<float>(vp.dwX);
  ctx.vpY = static_cast<float>(vp.dwY);
  ctx.vpHalfW = static_cast<float>(vp.dwWidth) * 0.5f;
  ctx.vpHalfH = static_cast<float>(vp.dwHeight) * 0.5f;
  ctx.minZ = vp.dvMinZ;
  ctx.depthRange = vp.dvMaxZ - vp.dvMinZ;
  // Geometry may reach 2048 pixels beyond each side before x and y are clipped.
  ctx.clip.guardX = 1.0f + 2048.0f / std::max(ctx.vpHalfW, 1.0f);
  ctx.clip.guardY = 1.0f + 2048.0f / std::max(ctx.vpHalfH, 1.0f);
  ctx.worldView = Multiply(state.world, state.view);
  ctx.worldViewProjection = Multiply(ctx.worldView, state.projection);
  ctx.cull = state.renderStates[D3DRENDERSTATE_CULLMODE];
  ctx.lastPixel = state.renderStates[D3DRENDERSTATE_LASTPIXEL] != 0;

  // Only the vertices the call uses are transformed; the renderer draws a large vertex
  // array in pieces of indices.
  DWORD lo = 0, hi = call.vertexCount;
  if (call.indices) {
    lo = call.vertexCount;
    hi = 0;
    for (DWORD i = 0; i < count; ++i) {
      lo = std::min<DWORD>(lo, call.indices[i]);
      hi = std::max<DWORD>(hi, call.indices[i] + 1u);
    }
    if (lo >= hi) return true;
  }
  thread_local std::vector<ProcessedVertex> vertexStore;
  if (vertexStore.size() < call.vertexCount) vertexStore.resize(call.vertexCount);
  ProcessedVertex* vertices = vertexStore.data();
  constexpr DWORD kVertexChunk = 2048;
  const DWORD vertexChunks = (hi - lo + kVertexChunk - 1) / kVertexChunk;
  auto processChunk = [&](int c) {
    DWORD first = lo + static_cast<DWORD>(c) * kVertexChunk;
    ProcessVertices(ctx, call, first, std::min(hi, first + kVertexChunk), vertices);
  };
  if (vertexChunks > 1) {
    ParallelFor(static_cast<int>(vertexChunks), processChunk);
  } else if (vertexChunks == 1) {
    processChunk(0);
  }

  DWORD fill = state.renderStates[D3DRENDERSTATE_FILLMODE];
  // Points and lines are not queued: what is queued goes first.
  if (mayQueue && (call.type < D3DPT_TRIANGLELIST || fill == D3DFILL_WIREFRAME || fill == D3DFILL_POINT)) {
    FlushQueuedDraws();
  }
  DWORD a = 0, b = 0;
  switch (call.type) {
    case D3DPT_POINTLIST:
      for (DWORD i = 0; i < count; ++i) {
        IndexAt(call, i, &a);
        if (vertices[a].outcode == 0) RasterPoint(ctx.pixels, Project(ctx, vertices[a].clip));
      }
      return true;
    case D3DPT_LINELIST:
    case D3DPT_LINESTRIP: {
      bool list = call.type == D3DPT_LINELIST;
      for (DWORD i = 0; i + 1 < count; i += list ? 2 : 1) {
        IndexAt(call, i, &a);
        IndexAt(call, i + 1, &b);
        ClipVertex p = vertices[a].clip, q = vertices[b].clip;
        if (!ctx.layout.transformed && !ClipLine(ctx, &p, &q)) continue;
        RasterLine(ctx.pixels, Project(ctx, p), Project(ctx, q), ctx.lastPixel);
      }
      return true;
    }
    default:
      break;
  }

  // Triangles are set up in chunks side by side; the chunks keep the call's order.
  const DWORD triangleCount = call.type == D3DPT_TRIANGLELIST ? count / 3 : (count >= 3 ? count - 2 : 0);
  constexpr DWORD kTriangleChunk = 1024;
  const DWORD triangleChunks = (triangleCount + kTriangleChunk - 1) / kTriangleChunk;
  thread_local std::vector<std::vector<SetupTriangle>> chunkStore;
  // Workers must reach the calling thread's store, not their own.
  std::vector<std::vector<SetupTriangle>>& chunks = chunkStore;
  if (chunks.size() < triangleChunks) chunks.resize(triangleChunks);
  auto setupChunk = [&](int c) {
    // Filled through a vector of the worker's own: the stores to neighbouring vectors'
    // ends would otherwise share cache lines between workers.
    std::vector<SetupTriangle> out;
    out.swap(chunks[static_cast<size_t>(c)]);
    out.clear();
    DWORD begin = static_cast<DWORD>(c) * kTriangleChunk, end = std::min(triangleCount, begin + kTriangleChunk);
    DWORD ia = 0, ib = 0, ic = 0;
    for (DWORD t = begin; t < end; ++t) {
      DWORD i0, i1, i2;
      if (call.type == D3DPT_TRIANGLELIST) {
        i0 = 3 * t, i1 = 3 * t + 1, i2 = 3 * t + 2;
      } else if (call.type == D3DPT_TRIANGLESTRIP) {
        // Every other triangle of a strip is wound the other way; swapping two keeps them
        // all facing the way the first does.
        i0 = (t & 1) ? t + 1 : t, i1 = (t & 1) ? t : t + 1, i2 = t + 2;
      } else {
        i0 = 0, i1 = t + 1, i2 = t + 2;
      }
      IndexAt(call, i0, &ia);
      IndexAt(call, i1, &ib);
      IndexAt(call, i2, &ic);
      ClipAndEmit(ctx, vertices[ia], vertices[ib], vertices[ic], &out);
    }
    out.swap(chunks[static_cast<size_t>(c)]);
  };
  if (triangleChunks > 1) {
    ParallelFor(static_cast<int>(triangleChunks), setupChunk);
  } else if (triangleChunks == 1) {
    setupChunk(0);
  }
  std::vector<std::vector<SetupTriangle>> used;
  // The chunk vectors keep their capacity from call to call; 'used' only borrows them.
  used.reserve(triangleChunks);
  for (DWORD c = 0; c < triangleChunks; ++c) used.push_back(std::move(chunks[c]));

  if (fill == D3DFILL_WIREFRAME || fill == D3DFILL_POINT) {
    for (const auto& chunk : used) {
      for (const SetupTriangle& t : chunk) {
        for (int e = 0; e < 3; ++e) {
          if (fill == D3DFILL_POINT) {
            RasterPoint(ctx.pixels, t.v[e]);
          } else {
            RasterLine(ctx.pixels, t.v[e], t.v[(e + 1) % 3], false);
          }
        }
      }
    }
  } else {
    const int top = ctx.pixels.clipTop, bottom = ctx.pixels.clipBottom;
    const int bands = (bottom - top + kBandRows - 1) / kBandRows;
    if (ShareOut(used, top, bottom, kBandRows, bands)) {
      if (mayQueue) FlushQueuedDraws();
      ShareTriangles(ctx.pixels, used);
    } else if (mayQueue && RasterThreadCount() > 1 && CurrentSharing() == Sharing::BySize) {
      Enqueue(state, ctx.pixels, used);
    } else {
      if (mayQueue) FlushQueuedDraws();
      for (const auto& chunk : used) {
        for (const SetupTriangle& t : chunk) {
          RasterTriangle(ctx.pixels, t.v[0], t.v[1], t.v[2], t.mipLevel, top, bottom);
        }
      }
    }
  }
  for (DWORD c = 0; c < triangleChunks; ++c) chunks[c] = std::move(used[c]);
  return true;
}

}  // namespace

}  // namespace d3d7raster
