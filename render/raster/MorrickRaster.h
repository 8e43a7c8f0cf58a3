// The software rasteriser's triangle path: vertex transform, polygon clipping against the
// depth range and the clip rectangle, culling by winding, the scanline table and the pixel
// fillers of each colour format. All working memory is static; nothing is allocated while
// drawing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dx/D3DTypes.h"

#pragma pack(push, 1)
// Source vertex: world position and a shade.
struct MorrickSourceVertex {
  float x, y, z;
  std::uint8_t shade;
};
// Source vertex of drawing mode 1 in the 16-bit index variant: u and v in texture sizes.
struct MorrickSourceVertexUV {
  float x, y, z, u, v;
};
#pragma pack(pop)
static_assert(sizeof(MorrickSourceVertex) == 13);
static_assert(sizeof(MorrickSourceVertexUV) == 20);

// Screen position: pixel column, pixel row, depth value (0..65535 inside the depth range).
struct MorrickTransformedVertex {
  std::int32_t X, Y, Z;
};
struct MorrickTransformedVertexUV {
  std::int32_t X, Y, Z, U, V;
};

constexpr std::uint8_t kMorrickNoLayer = 0xFF;

struct MorrickLayerCoord {
  std::uint8_t id;  // kMorrickNoLayer: no layer
  std::int16_t u, v;
};

// A polygon corner.
struct MorrickScreenVertex {
  std::int32_t X, Y, Z;
  std::int32_t U, V;  // texel coordinates of the base texture
  std::uint8_t shade;
  MorrickLayerCoord layers[3];
};

constexpr int kMorrickMaxCorners = 10;

struct MorrickPolygon {
  std::uint8_t count;
  MorrickScreenVertex corners[kMorrickMaxCorners];
};

// Band flags of a triangle's distance, used by the fillers to pick their branch.
enum : unsigned {
  MORRICK_BAND_MID_FAR = 1,
  MORRICK_BAND_NEAR = 2,
  MORRICK_BAND_FAR = 8,
  MORRICK_BAND_FAR_NOT = 16,
};

// What the last triangle that reached the fillers was drawn with.
struct MorrickTriangleInfo {
  std::int32_t minX, maxX, minY, maxY;
  std::uint8_t layerIds[3];
  unsigned bandFlags;
  std::int32_t distance;  // view depth of the nearest of the first three corners, rounded
};
const MorrickTriangleInfo& MorrickLastTriangle();
// Triangles that reached the fillers since the last reset.
unsigned MorrickFilledTriangleCount();
void MorrickResetFilledTriangleCount();

void MorrickTransformVertices(const MorrickSourceVertex* source, MorrickTransformedVertex* scratch, std::size_t count);
// Also U and V in texels of the current texture.
void MorrickTransformVertices(const MorrickSourceVertexUV* source, MorrickTransformedVertexUV* scratch,
                              std::size_t count);

// Draws an indexed triangle list. Indices at or past vertexCount skip their triangle.
// layerList may be null (no layers). Without a current texture nothing is drawn.
void MorrickRenderTriangles(unsigned triangleCount, const std::uint32_t* indices, const MorrickSourceVertex* source,
                            MorrickTransformedVertex* scratch, const std::uint8_t* layerList, unsigned vertexCount);
// The same with 16-bit indices. In drawing mode 1 source and scratch are
// MorrickSourceVertexUV / MorrickTransformedVertexUV, else MorrickSourceVertex /
// MorrickTransformedVertex.
void MorrickRenderTriangles16(unsigned triangleCount, const std::uint16_t* indices, const void* source, void* scratch,
                              const std::uint8_t* layerList, unsigned vertexCount);

// The depth range, then the clip rectangle's top, bottom, left and right. False: rejected.
bool MorrickClipPolygon(MorrickPolygon& polygon);
// Intersection of edge a-b with the camera-space depth plane.
void MorrickClipEdgeZ(const MorrickScreenVertex& a, const MorrickScreenVertex& b, float plane,
                      MorrickScreenVertex& out);
// Intersection of edge a-b with screen row / column c.
void MorrickClipEdgeY(const MorrickScreenVertex& a, const MorrickScreenVertex& b, int c, MorrickScreenVertex& out);
void MorrickClipEdgeX(const MorrickScreenVertex& a, const MorrickScreenVertex& b, int c, MorrickScreenVertex& out);
// z / w of (x, y, z, 1) x matrix.
float MorrickProjectDepth(float x, float y, float z, const D3DMATRIX& matrix);
// False when the polygon faces away.
bool MorrickCullPolygon(const MorrickPolygon& polygon);
// Moves the ends of a segment onto the clip rectangle; false when it lies wholly outside.
bool MorrickClipLine(int& x0, int& y0, int& x1, int& y1);

// Band flags of a distance under the current drawing mode.
unsigned MorrickBandFlags(std::int32_t distance);

// Scanline table: per row an entry for edges running up the screen and one for edges
// running down.
constexpr std::int16_t kMorrickEmptyX = static_cast<std::int16_t>(0x8000);
constexpr int kMorrickMaxRows = 8192;

struct MorrickEdgeEntry {
  std::int16_t x;
  std::int32_t depth;
  std::uint8_t shade;
  std::int32_t u, v;
  std::int16_t layerU[3], layerV[3];
};
struct MorrickScanRow {
  MorrickEdgeEntry entry[2];
};
void MorrickMarkRowsEmpty(int top, int bottom);
void MorrickScanEdge(const MorrickScreenVertex& a, const MorrickScreenVertex& b);

// Fill the rows of the triangle described by `triangle` from the scanline table.
void MorrickFill16(const MorrickTriangleInfo& triangle);
void MorrickFill15(const MorrickTriangleInfo& triangle);
void MorrickFill24(const MorrickTriangleInfo& triangle);
void MorrickFill32(const MorrickTriangleInfo& triangle);

// Shade (110..205) to channel offset.
inline float MorrickShadeOffset5(int shade) { return shade * 0.06f - 11.0f; }
inline float MorrickShadeOffset8(int shade) { return shade * 0.48f - 88.0f; }

// Texture image: header, then texel indices at the offset in its header.
struct MorrickTextureHeader {
  std::uint16_t width;
  std::uint16_t height;
  std::uint16_t reserved0;
  std::uint16_t dataOffset;
  std::uint16_t averageRed;
  std::uint16_t averageGreen;
  std::uint16_t averageBlue;
  std::uint16_t reserved1[2];
  // 256 palette entries of blue, green, red follow at byte 18.
};
static_assert(sizeof(MorrickTextureHeader) == 18);
constexpr std::size_t kMorrickPaletteOffset = 18;
constexpr std::size_t kMorrickMaskDataOffset = 18;

// Run-length coded image scaled into a screen rectangle at one depth value. The image size
// bounds the walk over its rows and runs: a damaged image stops drawing where it goes wrong.
// The mirrored form reads each run from its end.
void MorrickDrawSprite(const std::uint8_t* image, std::size_t imageSize, int left, int right, int top, int bottom,
                       int depth);
void MorrickDrawSpriteMirrored(const std::uint8_t* image, std::size_t imageSize, int left, int right, int top,
                               int bottom, int depth);
