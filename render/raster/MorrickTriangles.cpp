/*
 * Draws indexed triangle lists in software. Source vertices are first transformed to rounded
 * screen coordinates in a scratch array the caller supplies; each triangle is then assembled with
 * its texture and layer coordinates, clipped, culled, measured, scanned edge by edge and passed to
 * the filler for the current pixel depth. Matrices, clip rectangle, plane distances and texture
 * come from MorrickSharedBlock, which must therefore be set up before a call, and the dirty
 * rectangle is written back there. The working polygon and the triangle record are file-level
 * statics, so two render calls must not overlap.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "render/raster/MorrickConvert.h"
#include "render/raster/MorrickRaster.h"
#include "render/raster/MorrickSharedBlock.h"

namespace {

// Overwritten by each triangle that passes clipping and culling. MorrickLastTriangle hands out a
// reference to it, so what a caller sees through that reference changes with the next draw.
MorrickTriangleInfo g_triangle{};
unsigned g_filledTriangles = 0;
MorrickPolygon g_polygons[2];

// std::lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
std::int32_t Round(double v) { return static_cast<std::int32_t>(std::lround(v)); }

// Saturates instead of wrapping, so an interpolated 40000 becomes 32767 and not a negative
// coordinate.
std::int16_t RoundToInt16(double v) {
  return static_cast<std::int16_t>(std::clamp<long>(std::lround(v), INT16_MIN, INT16_MAX));
}

// A texture with a zero side counts as none, because the triangle loop takes remainders by width
// and height and would divide by zero.
const MorrickTextureHeader* CurrentTexture() {
  const auto* texture = static_cast<const MorrickTextureHeader*>(MorrickSharedBlock.currentTexture);
  if (texture == nullptr || texture->width == 0 || texture->height == 0) {
    return nullptr;
  }
  return texture;
}

// The clip rectangle, kept inside what the scanline table and its 16-bit columns can hold.
struct ClipBounds {
  int left, top, right, bottom;  // right and bottom exclusive
};

ClipBounds EffectiveClip() {
  const MorrickSharedBlockT& b = MorrickSharedBlock;
  return {std::max(b.clipLeft, 0), std::max(b.clipTop, 0), std::min(b.clipRight, static_cast<int>(INT16_MAX)),
          std::min(b.clipBottom, kMorrickMaxRows)};
}

// Attributes other than position, a + (b - a) t; layer ids from a.
void LerpAttributes(const MorrickScreenVertex& a, const MorrickScreenVertex& b, double t, MorrickScreenVertex& out) {
  // The widening to double comes before the subtraction, so two far-apart 32-bit coordinates
  // cannot overflow in the difference.
  out.U = Round(a.U + (static_cast<double>(b.U) - a.U) * t);
  out.V = Round(a.V + (static_cast<double>(b.V) - a.V) * t);
  out.shade = static_cast<std::uint8_t>(std::clamp<long>(std::lround(a.shade + (b.shade - a.shade) * t), 0, 255));
  for (int i = 0; i < 3; ++i) {
    out.layers[i].id = a.layers[i].id;
    out.layers[i].u = RoundToInt16(a.layers[i].u + (b.layers[i].u - a.layers[i].u) * t);
    out.layers[i].v = RoundToInt16(a.layers[i].v + (b.layers[i].v - a.layers[i].v) * t);
  }
}

float CameraDepth(const MorrickScreenVertex& v) {
  return MorrickProjectDepth(static_cast<float>(v.X), static_cast<float>(v.Y), static_cast<float>(v.Z),
                             MorrickSharedBlock.cameraToScreenInverse);
}

// The first corner must lie strictly above depth 0 while the others may sit on it. The upper limit
// is exclusive: 65535 is the largest depth value kept, which matches the clamp in
// MorrickClipEdgeZ.
bool InsideDepth(const MorrickScreenVertex& v, int index) { return (index == 0 ? v.Z > 0 : v.Z >= 0) && v.Z < 65536; }

// An outside corner lies beyond the far plane when its depth value is past the range and it is
// in front of the viewer; otherwise (nearer than the near plane, or behind) it is cut at the near plane.
bool BeyondFar(const MorrickScreenVertex& v) { return v.Z >= 65536 && CameraDepth(v) > 0.0f; }

float DepthPlane(const MorrickScreenVertex& outside) {
  return BeyondFar(outside) ? MorrickSharedBlock.farPlane : static_cast<float>(MorrickSharedBlock.nearPlaneRounded);
}

// A full polygon is reported rather than written past its array; the clip stage turns that false
// into a rejection of the whole triangle.
bool Push(MorrickPolygon& out, const MorrickScreenVertex& v) {
  if (out.count >= kMorrickMaxCorners) {
    return false;
  }
  out.corners[out.count++] = v;
  return true;
}

// One Sutherland-Hodgman stage from `in` into `out`. Returns 0 rejected, 1 unchanged, 2 cut.
template <class Inside, class Cut>
int ClipStage(const MorrickPolygon& in, MorrickPolygon& out, Inside inside, Cut cut) {
  bool flags[kMorrickMaxCorners];
  int insideCount = 0;
  for (int i = 0; i < in.count; ++i) {
    flags[i] = inside(in.corners[i], i);
    insideCount += flags[i] ? 1 : 0;
  }
  // On result 1 nothing has been written to `out`, so the caller must go on reading `in`.
  if (insideCount == in.count) {
    return 1;
  }
  if (insideCount == 0) {
    return 0;
  }
  out.count = 0;
  for (int i = 0; i < in.count; ++i) {
    const int j = (i + 1) % in.count;
    const MorrickScreenVertex& a = in.corners[i];
    const MorrickScreenVertex& b = in.corners[j];
    // The inside corner goes out before the cut points of the edge that leaves it, which keeps the
    // winding. With corners 0 and 1 inside and 2 outside, the output is 0, 1, the cut on edge 1-2
    // and the cut on edge 2-0: four corners.
    if (flags[i] && !Push(out, a)) {
      return 0;
    }
    if (!cut(a, b, flags[i], flags[j], out)) {
      return 0;
    }
  }
  return out.count >= 3 ? 2 : 0;
}

bool CutOnce(const MorrickScreenVertex& a, const MorrickScreenVertex& b, bool inA, bool inB, MorrickPolygon& out,
             void (*edge)(const MorrickScreenVertex&, const MorrickScreenVertex&, int, MorrickScreenVertex&), int c) {
  // Against a single line, two ends on the same side never cross it. Depth is different, since its
  // two planes let an edge with both ends outside pass through the range; CutDepth handles that.
  if (inA == inB) {
    return true;
  }
  MorrickScreenVertex v;
  edge(a, b, c, v);
  return Push(out, v);
}

bool CutDepth(const MorrickScreenVertex& a, const MorrickScreenVertex& b, bool inA, bool inB, MorrickPolygon& out) {
  MorrickScreenVertex v;
  if (inA != inB) {
    MorrickClipEdgeZ(a, b, DepthPlane(inA ? b : a), v);
    return Push(out, v);
  }
  if (!inA && BeyondFar(a) != BeyondFar(b)) {
    // The edge runs from one side of the depth range to the other: keep the part inside.
    MorrickClipEdgeZ(a, b, DepthPlane(a), v);
    if (!Push(out, v)) {
      return false;
    }
    // The cut nearer to b follows the one nearer to a, so the new corners keep the direction of
    // the edge.
    MorrickClipEdgeZ(a, b, DepthPlane(b), v);
    return Push(out, v);
  }
  return true;
}

template <class Index>
void RenderTrianglesImpl(unsigned triangleCount, const Index* indices, const MorrickSourceVertex* source,
                         const MorrickTransformedVertex* scratch, const MorrickTransformedVertexUV* scratchUV,
                         const std::uint8_t* layerList, unsigned vertexCount) {
  const MorrickTextureHeader* texture = CurrentTexture();
  if (texture == nullptr) {
    return;
  }
  const std::int32_t mode = MorrickStates().drawingMode;
  const std::uint8_t* layers = layerList;
  MorrickSharedBlockT& block = MorrickSharedBlock;

  for (unsigned t = 0; t < triangleCount; ++t) {
    MorrickPolygon& polygon = g_polygons[0];
    polygon.count = 3;
    // Matters only for vertices with their own texture coordinates, which carry no shade. In mode
    // 1 with a layer list, the first byte of the entry replaces it for the whole triangle.
    std::uint8_t entryShade = 128;
    const std::uint8_t* entry = layers;
    if (layers != nullptr && mode == 1) {
      entryShade = *entry++;
    }
    // Layer records of this entry: an id and a (u, v) pair per corner; 0xFF ends the entry.
    const std::uint8_t* records[3] = {nullptr, nullptr, nullptr};
    if (entry != nullptr) {
      // Each record takes 13 bytes: the id and three pairs of 16-bit values. The end mark is
      // present only when fewer than three records are, so a mode 1 entry with one record is 1 +
      // 13 + 1 = 15 bytes long, and one with three records is 1 + 39 = 40.
      for (int r = 0; r < 3; ++r) {
        if (*entry == kMorrickNoLayer) {
          ++entry;
          break;
        }
        records[r] = entry;
        entry += 13;
      }
      // The list has no index, so it advances here, before the triangle can be skipped for a bad
      // index, clipping or culling. Moving this below those checks would give later triangles the
      // wrong layers.
      layers = entry;
    }

    bool valid = true;
    for (int k = 0; k < 3; ++k) {
      const unsigned index = indices[t * 3 + k];
      // An index past the vertex array drops just this triangle; the rest of the list is still
      // drawn.
      if (index >= vertexCount) {
        valid = false;
        break;
      }
      MorrickScreenVertex& c = polygon.corners[k];
      if (scratchUV != nullptr) {
        const MorrickTransformedVertexUV& tv = scratchUV[index];
        c.X = tv.X;
        c.Y = tv.Y;
        c.Z = tv.Z;
        c.U = tv.U;
        c.V = tv.V;
        c.shade = entryShade;
      } else {
        const MorrickTransformedVertex& tv = scratch[index];
        c.X = tv.X;
        c.Y = tv.Y;
        c.Z = tv.Z;
        // Four texels per world unit, from the ground position.
        c.U = Round(static_cast<double>(source[index].x) * 4.0);
        c.V = Round(static_cast<double>(source[index].z) * 4.0);
        c.shade = source[index].shade;
      }
      bool ended = false;
      for (int r = 0; r < 3; ++r) {
        MorrickLayerCoord& layer = c.layers[r];
        if (ended || records[r] == nullptr) {
          ended = true;
          layer = {kMorrickNoLayer, 0, 0};
          continue;
        }
        std::int16_t uv[2];
        // Copied bytewise because the one-byte id leaves the pairs at odd offsets within the
        // record: corner 2 starts at 1 + 2 * 4 = 9.
        std::memcpy(uv, records[r] + 1 + k * 4, sizeof uv);
        layer = {records[r][0], uv[0], uv[1]};
      }
    }
    // Clipping rewrites the polygon in place and may add corners, so the cull test and everything
    // below work on the clipped shape, with polygon.count corners instead of three.
    if (!valid || !MorrickClipPolygon(polygon) || !MorrickCullPolygon(polygon)) {
      continue;
    }

    MorrickTriangleInfo& info = g_triangle;
    info.minX = info.minY = INT_MAX;
    info.maxX = info.maxY = INT_MIN;
    std::uint32_t minU = UINT32_MAX;
    std::uint32_t minV = UINT32_MAX;
    for (int i = 0; i < polygon.count; ++i) {
      const MorrickScreenVertex& c = polygon.corners[i];
      info.minX = std::min(info.minX, c.X);
      info.maxX = std::max(info.maxX, c.X);
      info.minY = std::min(info.minY, c.Y);
      info.maxY = std::max(info.maxY, c.Y);
      minU = std::min(minU, static_cast<std::uint32_t>(c.U));
      minV = std::min(minV, static_cast<std::uint32_t>(c.V));
    }
    // The dirty rectangle only grows here, and its edges are the outermost corner coordinates
    // themselves. Starting a fresh one is up to the caller, through MorrickResetDirtyRect.
    block.dirtyLeft = std::min(block.dirtyLeft, info.minX);
    block.dirtyRight = std::max(block.dirtyRight, info.maxX);
    block.dirtyTop = std::min(block.dirtyTop, info.minY);
    block.dirtyBottom = std::max(block.dirtyBottom, info.maxY);

    // Moves the corners by whole texture repeats so that the smallest coordinate lands in the
    // first one. With width 256 and U values 600, 700 and 650, u0 is 600 - 88 = 512 and they
    // become 88, 188 and 138. One offset serves all corners, so the differences between them, and
    // with them the mapping, stay the same.
    const std::uint32_t u0 = minU - minU % texture->width;
    const std::uint32_t v0 = minV - minV % texture->height;
    for (int i = 0; i < polygon.count; ++i) {
      MorrickScreenVertex& c = polygon.corners[i];
      c.U = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.U) - u0);
      c.V = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.V) - v0);
    }

    // Has to precede the MorrickScanEdge calls below, which work on the same rows.
    MorrickMarkRowsEmpty(info.minY, info.maxY);
    for (int i = 0; i < 3; ++i) {
      // Corner 0 can speak for the polygon: all three source corners got the same ids, and
      // LerpAttributes copies them unchanged to cut corners.
      info.layerIds[i] = polygon.corners[0].layers[i].id;
    }
    const std::int32_t nearestZ = std::min({polygon.corners[0].Z, polygon.corners[1].Z, polygon.corners[2].Z});
    info.distance = Round(MorrickDepthFromZ(static_cast<float>(nearestZ)));
    // A shadowDistance of zero or less switches this limit off, and the first layer is then kept
    // at any distance.
    if (block.shadowDistance > 0 && info.distance > block.shadowDistance) {
      info.layerIds[0] = kMorrickNoLayer;
    }
    info.bandFlags = MorrickBandFlags(info.distance);

    for (int i = 0; i < polygon.count; ++i) {
      // Clamping works on copies, so the polygon keeps its own shades. Each corner is clamped the
      // same way in both edges that meet there, and the modulo closes the outline from the last
      // corner to the first.
      MorrickScreenVertex a = polygon.corners[i];
      MorrickScreenVertex b = polygon.corners[(i + 1) % polygon.count];
      a.shade = std::clamp<std::uint8_t>(a.shade, 110, 205);
      b.shade = std::clamp<std::uint8_t>(b.shade, 110, 205);
      MorrickScanEdge(a, b);
    }
    switch (MorrickStates().pixelDepth) {
      case 16:
        MorrickFill16(info);
        break;
      case 15:
        MorrickFill15(info);
        break;
      case 24:
        MorrickFill24(info);
        break;
      case 32:
        MorrickFill32(info);
        break;
      default:
        break;
    }
    // Counts triangles that survived clipping and culling; a pixel depth without a filler gets
    // here as well.
    ++g_filledTriangles;
  }
}

}  // namespace

const MorrickTriangleInfo& MorrickLastTriangle() { return g_triangle; }
unsigned MorrickFilledTriangleCount() { return g_filledTriangles; }
void MorrickResetFilledTriangleCount() { g_filledTriangles = 0; }

// Transforms all `count` vertices, whether or not an index refers to them, so `scratch` needs room
// for as many records as `source`.
void MorrickTransformVertices(const MorrickSourceVertex* source, MorrickTransformedVertex* scratch, std::size_t count) {
  const D3DMATRIX& m = MorrickSharedBlock.objectToScreen;
  for (std::size_t i = 0; i < count; ++i) {
    float x, y, z;
    MorrickTransformPoint(source[i].x, source[i].y, source[i].z, m, x, y, z);
    scratch[i] = {Round(x), Round(y), Round(z)};
  }
}

void MorrickTransformVertices(const MorrickSourceVertexUV* source, MorrickTransformedVertexUV* scratch,
                              std::size_t count) {
  const D3DMATRIX& m = MorrickSharedBlock.objectToScreen;
  // Scales the 0 to 1 coordinates to texels of the current texture: u = 0.5 at width 256 becomes
  // 128. Without a usable texture they all become 0, which does no harm since the triangle loop
  // then returns before drawing.
  const MorrickTextureHeader* texture = CurrentTexture();
  const double width = texture != nullptr ? texture->width : 0.0;
  const double height = texture != nullptr ? texture->height : 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    float x, y, z;
    MorrickTransformPoint(source[i].x, source[i].y, source[i].z, m, x, y, z);
    scratch[i] = {Round(x), Round(y), Round(z), Round(source[i].u * width), Round(source[i].v * height)};
  }
}

void MorrickRenderTriangles(unsigned triangleCount, const std::uint32_t* indices, const MorrickSourceVertex* source,
                            MorrickTransformedVertex* scratch, const std::uint8_t* layerList, unsigned vertexCount) {
  if (triangleCount == 0) {
    return;
  }
  MorrickTransformVertices(source, scratch, vertexCount);
  RenderTrianglesImpl(triangleCount, indices, source, scratch, nullptr, layerList, vertexCount);
}

void MorrickRenderTriangles16(unsigned triangleCount, const std::uint16_t* indices, const void* source, void* scratch,
                              const std::uint8_t* layerList, unsigned vertexCount) {
  if (triangleCount == 0) {
    return;
  }
  // The drawing mode decides what both untyped buffers hold, so the caller must have set it to
  // match them. In mode 1 the vertices bring their own texture coordinates; otherwise these are
  // derived from the ground position, which is why the source array is passed on only in that
  // case.
  if (MorrickStates().drawingMode == 1) {
    const auto* src = static_cast<const MorrickSourceVertexUV*>(source);
    auto* out = static_cast<MorrickTransformedVertexUV*>(scratch);
    MorrickTransformVertices(src, out, vertexCount);
    RenderTrianglesImpl(triangleCount, indices, nullptr, nullptr, out, layerList, vertexCount);
  } else {
    const auto* src = static_cast<const MorrickSourceVertex*>(source);
    auto* out = static_cast<MorrickTransformedVertex*>(scratch);
    MorrickTransformVertices(src, out, vertexCount);
    RenderTrianglesImpl(triangleCount, indices, src, out, nullptr, layerList, vertexCount);
  }
}

// Adds one flag from each of two independent pairs. At distance 5000, mode 1 gives
// MORRICK_BAND_FAR_NOT + MORRICK_BAND_NEAR, while the other modes, with their nearer limit of
// 1440, give MORRICK_BAND_FAR_NOT + MORRICK_BAND_MID_FAR.
unsigned MorrickBandFlags(std::int32_t d) {
  if (MorrickStates().drawingMode == 1) {
    return (d >= 12600 ? MORRICK_BAND_FAR : MORRICK_BAND_FAR_NOT) +
           (d >= 7200 ? MORRICK_BAND_MID_FAR : MORRICK_BAND_NEAR);
  }
  return (d >= 10008 ? MORRICK_BAND_FAR : MORRICK_BAND_FAR_NOT) +
         (d >= 1440 ? MORRICK_BAND_MID_FAR : MORRICK_BAND_NEAR);
}

// Computes just the depth and the divisor of a row-vector transform. It serves both directions:
// with cameraToScreenInverse it turns a screen point into a camera depth, with cameraToScreen a
// camera depth into a screen depth value.
float MorrickProjectDepth(float x, float y, float z, const D3DMATRIX& m) {
  const double Z =
      static_cast<double>(x) * m._13 + static_cast<double>(y) * m._23 + static_cast<double>(z) * m._33 + m._43;
  const double W =
      static_cast<double>(x) * m._14 + static_cast<double>(y) * m._24 + static_cast<double>(z) * m._34 + m._44;
  return static_cast<float>(Z / W);
}

void MorrickClipEdgeZ(const MorrickScreenVertex& a, const MorrickScreenVertex& b, float plane,
                      MorrickScreenVertex& out) {
  const MorrickSharedBlockT& block = MorrickSharedBlock;
  float xa, ya, za, xb, yb, zb;
  MorrickTransformPoint(static_cast<float>(a.X), static_cast<float>(a.Y), static_cast<float>(a.Z),
                        block.cameraToScreenInverse, xa, ya, za);
  MorrickTransformPoint(static_cast<float>(b.X), static_cast<float>(b.Y), static_cast<float>(b.Z),
                        block.cameraToScreenInverse, xb, yb, zb);
  // The edge is cut in camera space, where position and attributes vary linearly along it, and the
  // point is projected back afterwards. With ends at depths 5 and 25 and the plane at 10, t is 5 /
  // 20 = 0.25, so a U running from 100 to 140 is 110 at the cut. The ends must differ in depth, or
  // the divisor is zero.
  const double t = (static_cast<double>(plane) - za) / (static_cast<double>(zb) - za);
  const float x = static_cast<float>(xa + (static_cast<double>(xb) - xa) * t);
  const float y = static_cast<float>(ya + (static_cast<double>(yb) - ya) * t);
  float X, Y, Z;
  MorrickTransformPoint(x, y, plane, block.cameraToScreen, X, Y, Z);
  out.X = Round(X);
  out.Y = Round(Y);
  // Rounding must not put the cut back outside the range it was cut to.
  out.Z = std::clamp(Round(Z), 0, 65535);
  LerpAttributes(a, b, t, out);
}

namespace {

// Cut at row (or column) c; `along` is the coordinate crossed, `across` the other one.
void ClipEdgeAt(const MorrickScreenVertex& a, const MorrickScreenVertex& b, int c, bool rows,
                MorrickScreenVertex& out) {
  // The two ends must lie on different sides of c, which CutOnce ensures; equal `along` values
  // would make the divisions below fail.
  const MorrickSharedBlockT& block = MorrickSharedBlock;
  const double alongA = rows ? a.Y : a.X;
  const double alongB = rows ? b.Y : b.X;
  const double acrossA = rows ? a.X : a.Y;
  const double acrossB = rows ? b.X : b.Y;
  const double za = CameraDepth(a);
  const double zb = CameraDepth(b);
  const std::int32_t across = Round(acrossB - (acrossB - acrossA) * (alongB - c) / (alongB - alongA));
  // Depth whose reciprocal is linear on the screen.
  const double z = za * zb * (alongA - alongB) / (za * (alongA - c) + zb * (c - alongB));
  out.X = rows ? across : c;
  out.Y = rows ? c : across;
  // The depth stays unrounded: a whole world unit is a large step of depth values near the
  // viewer, and ends at nearly one depth would otherwise give a meaningless t.
  out.Z = Round(MorrickProjectDepth(static_cast<float>(out.X), static_cast<float>(out.Y), static_cast<float>(z),
                                    block.cameraToScreen));
  // Attributes need the fraction along the edge in camera space, not on the screen. For a cut at
  // row 0 between rows -10 and 30 with depths 100 and 200, z is about 114.3 and t about 0.14,
  // although the cut lies at 0.25 of the screen edge. At equal depths both fractions agree, so the
  // screen one is used.
  const double t = zb != za ? std::clamp((z - za) / (zb - za), 0.0, 1.0) : (c - alongA) / (alongB - alongA);
  LerpAttributes(a, b, t, out);
}

}  // namespace

void MorrickClipEdgeY(const MorrickScreenVertex& a, const MorrickScreenVertex& b, int c, MorrickScreenVertex& out) {
  ClipEdgeAt(a, b, c, true, out);
}

void MorrickClipEdgeX(const MorrickScreenVertex& a, const MorrickScreenVertex& b, int c, MorrickScreenVertex& out) {
  ClipEdgeAt(a, b, c, false, out);
}

// Clips in place and returns false when nothing is left. After a false return the polygon may hold
// the output of an intermediate stage and must not be drawn.
bool MorrickClipPolygon(MorrickPolygon& polygon) {
  const ClipBounds clip = EffectiveClip();
  if (clip.right <= clip.left || clip.bottom <= clip.top) {
    return false;
  }
  MorrickPolygon scratch;
  MorrickPolygon* current = &polygon;
  MorrickPolygon* other = &scratch;
  auto run = [&](auto inside, auto cut) {
    const int result = ClipStage(*current, *other, inside, cut);
    // Only a stage that really cut has written to `other`; after an unchanged result the valid
    // corners are still in `current`.
    if (result == 2) {
      std::swap(current, other);
    }
    return result != 0;
  };
  auto cutRow = [](int c) {
    return [c](const MorrickScreenVertex& a, const MorrickScreenVertex& b, bool inA, bool inB, MorrickPolygon& out) {
      return CutOnce(a, b, inA, inB, out, MorrickClipEdgeY, c);
    };
  };
  auto cutColumn = [](int c) {
    return [c](const MorrickScreenVertex& a, const MorrickScreenVertex& b, bool inA, bool inB, MorrickPolygon& out) {
      return CutOnce(a, b, inA, inB, out, MorrickClipEdgeX, c);
    };
  };
  // Depth goes first: the row and column cuts divide by values built from camera depths and need
  // corners that are already in range. The right and bottom limits are exclusive, hence the - 1,
  // and the chain stops at the first rejection.
  const bool accepted =
      run(InsideDepth, CutDepth) &&
      run([&](const MorrickScreenVertex& v, int) { return v.Y >= clip.top; }, cutRow(clip.top)) &&
      run([&](const MorrickScreenVertex& v, int) { return v.Y <= clip.bottom - 1; }, cutRow(clip.bottom - 1)) &&
      run([&](const MorrickScreenVertex& v, int) { return v.X >= clip.left; }, cutColumn(clip.left)) &&
      run([&](const MorrickScreenVertex& v, int) { return v.X <= clip.right - 1; }, cutColumn(clip.right - 1));
  if (!accepted) {
    return false;
  }
  // After an odd number of cuts the result sits in the local scratch polygon and has to be copied
  // back to the caller's.
  if (current != &polygon) {
    polygon = *current;
  }
  return true;
}

bool MorrickCullPolygon(const MorrickPolygon& polygon) {
  if (polygon.count < 3) {
    return false;
  }
  auto near2 = [](const MorrickScreenVertex& p, const MorrickScreenVertex& q) {
    return std::abs(p.X - q.X) <= 2 && std::abs(p.Y - q.Y) <= 2;
  };
  const int n = polygon.count;
  const MorrickScreenVertex& p0 = polygon.corners[0];
  int i1 = 1;
  // Cutting can leave neighbouring corners within two pixels of each other, where rounding alone
  // could decide the sign of the area. Polygons with more than three corners step past such a
  // neighbour; a plain triangle has no spare corner to use.
  if (n > 3 && near2(polygon.corners[i1], p0)) {
    ++i1;
  }
  int i2 = (i1 + 1) % n;
  if (n > 3 && near2(polygon.corners[i2], polygon.corners[i1])) {
    i2 = (i2 + 1) % n;
  }
  const MorrickScreenVertex& p1 = polygon.corners[i1];
  const MorrickScreenVertex& p2 = polygon.corners[i2];
  const double area = static_cast<double>(p0.X) * (p1.Y - p2.Y) + static_cast<double>(p1.X) * (p2.Y - p0.Y) +
                      static_cast<double>(p2.X) * (p0.Y - p1.Y);
  // This is twice the signed area. Corners (0,0), (10,0), (0,10) give 100 and are kept; the
  // reverse order gives -100 and is culled. Coordinates are whole numbers, so the limit of -1 also
  // keeps polygons with zero area.
  return area > -1.0;
}

// Clips the line in place. The ends may already have been moved when it returns false, because the
// columns are cut before the rows are tested.
bool MorrickClipLine(int& x0, int& y0, int& x1, int& y1) {
  const MorrickSharedBlockT& b = MorrickSharedBlock;
  const int left = b.clipLeft;
  const int right = b.clipRight - 1;
  const int top = b.clipTop;
  const int bottom = b.clipBottom - 1;
  if (right < left || bottom < top) {
    return false;
  }
  // Moves the end (px, py) onto the line along = c, interpolating the other coordinate.
  auto cut = [](int& pa, int& pb, int qa, int qb, int c) {
    // The other coordinate must be worked out before pa is overwritten. Moving the end (-10, 0) of
    // a line to (30, 80) onto column 0 gives row 0 + 80 * 10 / 40 = 20.
    pb = Round(pb + (static_cast<double>(qb) - pb) * (c - pa) / (static_cast<double>(qa) - pa));
    pa = c;
  };
  auto clipAxis = [&](int& a0, int& b0, int& a1, int& b1, int lo, int hi) {
    // Once lines wholly beyond one side are gone, an end that needs cutting has its partner on the
    // other side of that limit, so the divisor in `cut` is not zero.
    if ((a0 < lo && a1 < lo) || (a0 > hi && a1 > hi)) {
      return false;
    }
    if (a0 < lo) cut(a0, b0, a1, b1, lo);
    if (a1 < lo) cut(a1, b1, a0, b0, lo);
    if (a0 > hi) cut(a0, b0, a1, b1, hi);
    if (a1 > hi) cut(a1, b1, a0, b0, hi);
    return true;
  };
  // The second call swaps the coordinate pairs to clip rows, using ends the first has already
  // moved. A line that passes outside a corner of the rectangle is rejected there.
  return clipAxis(x0, y0, x1, y1, left, right) && clipAxis(y0, x0, y1, x1, top, bottom);
}
