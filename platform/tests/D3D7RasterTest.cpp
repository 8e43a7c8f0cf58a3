// The software pipeline on plain memory: reference scenes, each also checked against
// values worked out by hand (barycentric colours, perspective positions, depth formulas).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/tests/D3D7TestImages.h"
#include "platform/dx/D3D7Raster.h"
#include "platform/dx/D3D7Threads.h"
#include "platform/dx/D3DXMath.h"

using namespace d3d7raster;

namespace {

DWORD FloatBits(float f) {
  DWORD d;
  std::memcpy(&d, &f, sizeof d);
  return d;
}

class Scene {
 public:
  explicit Scene(int width = 64, int height = 64, ColorFormat format = ColorFormat::Xrgb8888)
      : width_(width), height_(height), format_(format) {
    int bpp = format == ColorFormat::Rgb565 ? 2 : 4;
    color_.assign(static_cast<size_t>(width) * height * bpp, 0);
    depth_.assign(static_cast<size_t>(width) * height * 2, 0);
    target.bits = color_.data();
    target.pitch = width * bpp;
    target.width = width;
    target.height = height;
    target.format = format;
    zbuffer.bits = depth_.data();
    zbuffer.pitch = width * 2;
    zbuffer.width = width;
    zbuffer.height = height;
    state.viewport = D3DVIEWPORT7{0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0.0f, 1.0f};
    state.renderStates[D3DRENDERSTATE_ZENABLE] = D3DZB_TRUE;
    state.renderStates[D3DRENDERSTATE_CULLMODE] = D3DCULL_NONE;
    state.renderStates[D3DRENDERSTATE_LIGHTING] = FALSE;
    Clear(0xFF000000u, 1.0f);
  }

  void Clear(D3DCOLOR color, float z) {
    RECT all{0, 0, width_, height_};
    ClearColor(target, all, color);
    ClearDepth(zbuffer, all, z);
  }

  template <class V>
  bool Draw(D3DPRIMITIVETYPE type, DWORD fvf, const std::vector<V>& v, const std::vector<WORD>& indices = {},
            bool mayQueue = false) {
    DrawCall call;
    call.type = type;
    call.fvf = fvf;
    call.vertices = v.data();
    call.vertexCount = static_cast<DWORD>(v.size());
    if (!indices.empty()) {
      call.indices = indices.data();
      call.indexCount = static_cast<DWORD>(indices.size());
    }
    return mayQueue ? d3d7raster::QueueDraw(state, target, &zbuffer, call)
                    : d3d7raster::Draw(state, target, &zbuffer, call);
  }

  // 0xFFRRGGBB
  D3DCOLOR Pixel(int x, int y) const {
    const uint8_t* row = color_.data() + static_cast<size_t>(y) * target.pitch;
    uint32_t p;
    if (format_ == ColorFormat::Rgb565) {
      uint16_t v;
      std::memcpy(&v, row + x * 2, 2);
      p = v;
    } else {
      std::memcpy(&p, row + x * 4, 4);
    }
    return UnpackColor(format_, p) | 0xFF000000u;
  }
  uint16_t Depth(int x, int y) const {
    uint16_t v;
    std::memcpy(&v, depth_.data() + static_cast<size_t>(y) * zbuffer.pitch + x * 2, 2);
    return v;
  }

  d3d7test::RgbImage Image() const {
    d3d7test::RgbImage img;
    img.width = width_;
    img.height = height_;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        D3DCOLOR c = Pixel(x, y);
        img.rgb.push_back(static_cast<uint8_t>(c >> 16));
        img.rgb.push_back(static_cast<uint8_t>(c >> 8));
        img.rgb.push_back(static_cast<uint8_t>(c));
      }
    }
    return img;
  }

  PipelineState state;
  ColorBuffer target;
  DepthBuffer zbuffer;

 private:
  int width_, height_;
  ColorFormat format_;
  std::vector<uint8_t> color_;
  std::vector<uint8_t> depth_;
};

D3DTLVERTEX TL(float x, float y, float z, D3DCOLOR color, float rhw = 1.0f, float u = 0, float v = 0) {
  return D3DTLVERTEX{x, y, z, rhw, color, 0, u, v};
}

D3DLVERTEX LV(float x, float y, float z, D3DCOLOR color, float u = 0, float v = 0, D3DCOLOR specular = 0) {
  return D3DLVERTEX{x, y, z, 0, color, specular, u, v};
}

int Channel(D3DCOLOR c, int shift) {
  return static_cast<int>((c >> shift) & 0xFF);
}

void ExpectColorNear(D3DCOLOR actual, D3DCOLOR expected, int tolerance, const char* what) {
  for (int shift : {16, 8, 0}) {
    EXPECT_NEAR(Channel(actual, shift), Channel(expected, shift), tolerance)
        << what << std::hex << ": " << actual << " vs " << expected;
  }
}

std::shared_ptr<Texture> MakeTexture(int w, int h, const std::vector<uint32_t>& texels, uint32_t key = 0,
                                     bool keyed = false) {
  auto t = std::make_shared<Texture>();
  Texture::Level level;
  level.width = w;
  level.height = h;
  level.texels = texels;
  if (keyed) {
    for (uint32_t c : texels) level.keyed.push_back((c & 0xFFFFFF) == (key & 0xFFFFFF) ? 1 : 0);
  }
  t->levels.push_back(level);
  t->hasColorKey = keyed;
  return t;
}

D3DXMATRIX Perspective(float zn, float zf) {
  D3DXMATRIX m;
  D3DXMatrixPerspectiveFovLH(&m, 3.14159265f / 2, 1.0f, zn, zf);
  return m;
}

}  // namespace

TEST(D3D7Raster, GouraudTriangleInterpolatesVertexColours) {
  Scene s;
  const float px[3] = {8, 56, 20}, py[3] = {6, 14, 58};
  const D3DCOLOR colors[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  std::vector<D3DTLVERTEX> v;
  for (int i = 0; i < 3; ++i) v.push_back(TL(px[i], py[i], 0.5f, colors[i]));
  ASSERT_TRUE(s.Draw(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v));

  // Inside, each channel is the barycentric mix of the corners; outside, the clear colour.
  float area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
  int inside = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      float cx = x + 0.5f, cy = y + 0.5f;
      float l1 = ((cx - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (cy - py[0])) / area;
      float l2 = ((px[1] - px[0]) * (cy - py[0]) - (cx - px[0]) * (py[1] - py[0])) / area;
      float l0 = 1 - l1 - l2;
      if (l0 > 0.02f && l1 > 0.02f && l2 > 0.02f) {
        ++inside;
        D3DCOLOR expected = 0xFF000000u | (static_cast<DWORD>(l0 * 255 + 0.5f) << 16) |
                            (static_cast<DWORD>(l1 * 255 + 0.5f) << 8) | static_cast<DWORD>(l2 * 255 + 0.5f);
        ExpectColorNear(s.Pixel(x, y), expected, 2, "inside");
        EXPECT_EQ(s.Depth(x, y), 32768) << x << "," << y;
      } else if (l0 < -0.02f || l1 < -0.02f || l2 < -0.02f) {
        EXPECT_EQ(s.Pixel(x, y), 0xFF000000u) << x << "," << y;
        EXPECT_EQ(s.Depth(x, y), 65535) << x << "," << y;
      }
    }
  }
  EXPECT_GT(inside, 800);
  d3d7test::ExpectMatchesReference("gouraud_triangle", s.Image());
}

TEST(D3D7Raster, TexturedQuadIsPerspectiveCorrectAndHonoursColourKey) {
  // Stripes of white and the key colour (magenta), one texel wide, over a quad whose right
  // edge is four times as far away as its left edge.
  std::vector<uint32_t> texels(16);
  for (int i = 0; i < 16; ++i) texels[i] = (i % 2) ? 0xFFFF00FFu : 0xFFFFFFFFu;
  const float farRhw = 0.25f;
  auto quad = [&] {
    return std::vector<D3DTLVERTEX>{TL(0, 0, 0.5f, 0xFFFFFFFFu, 1, 0, 0), TL(64, 0, 0.5f, 0xFFFFFFFFu, farRhw, 1, 0),
                                    TL(0, 64, 0.5f, 0xFFFFFFFFu, 1, 0, 1), TL(64, 64, 0.5f, 0xFFFFFFFFu, farRhw, 1, 1)};
  };
  Scene s;
  s.Clear(0xFF0000FFu, 1.0f);
  s.state.textures[0] = MakeTexture(4, 4, texels, 0xFF00FF, true);
  s.state.renderStates[D3DRENDERSTATE_COLORKEYENABLE] = TRUE;
  ASSERT_TRUE(s.Draw(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad()));

  // Along a row, u = (t * farRhw) / ((1 - t) + t * farRhw) for t = x / 64.
  for (int x = 0; x < 64; ++x) {
    float t = (x + 0.5f) / 64.0f;
    float u = t * farRhw / ((1 - t) + t * farRhw);
    float column = u * 4;
    if (std::fabs(column - std::round(column)) < 0.05f) continue;  // on a texel border
    for (int y : {3, 20, 40, 60}) {
      bool magenta = static_cast<int>(column) % 2 == 1;
      EXPECT_EQ(s.Pixel(x, y), magenta ? 0xFF0000FFu : 0xFFFFFFFFu) << x << "," << y;
      // Keyed texels leave the depth untouched as well.
      EXPECT_EQ(s.Depth(x, y), magenta ? 65535 : 32768) << x << "," << y;
    }
  }
  d3d7test::ExpectMatchesReference("textured_quad_colour_key", s.Image());

  // Without the colour key state the key colour is drawn like any other.
  s.Clear(0xFF0000FFu, 1.0f);
  s.state.renderStates[D3DRENDERSTATE_COLORKEYENABLE] = FALSE;
  ASSERT_TRUE(s.Draw(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad()));
  EXPECT_EQ(s.Pixel(40, 3), 0xFFFF00FFu);
}

TEST(D3D7Raster, OverlappingTrianglesResolveThroughTheZBuffer) {
  // Two squares over the same area whose depths cross at x = 32: the red one is nearer on
  // the left, the green one on the right, in whichever order they are drawn.
  auto square = [](float zLeft, float zRight, D3DCOLOR c) {
    return std::vector<D3DTLVERTEX>{TL(8, 8, zLeft, c), TL(56, 8, zRight, c), TL(8, 56, zLeft, c),
                                    TL(56, 56, zRight, c)};
  };
  // The depth at a pixel centre of a square whose depth runs from zl at x = 8 to zr at 56.
  auto depthAt = [](float zl, float zr, int x) { return (zl + (zr - zl) * ((x + 0.5f) - 8) / 48) * 65535; };
  for (bool redFirst : {true, false}) {
    Scene s;
    auto red = square(0.2f, 0.8f, 0xFFFF0000u), green = square(0.8f, 0.2f, 0xFF00FF00u);
    ASSERT_TRUE(s.Draw(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, redFirst ? red : green));
    ASSERT_TRUE(s.Draw(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, redFirst ? green : red));
    for (int x = 8; x < 56; ++x) {
      if (x == 31 || x == 32) continue;
      for (int y : {8, 30, 55}) {
        EXPECT_EQ(s.Pixel(x, y), x < 32 ? 0xFFFF0000u : 0xFF00FF00u) << x << "," << y << " redFirst " << redFirst;
        float expected = x < 32 ? depthAt(0.2f, 0.8f, x) : depthAt(0.8f, 0.2f, x);
        EXPECT_NEAR(s.Depth(x, y), expected, 1.0) << x;
      }
    }
    EXPECT_EQ(s.Pixel(4, 30), 0xFF000000u);
    EXPECT_EQ(s.Depth(4, 30), 65535);
    d3d7test::ExpectMatchesReference("z_overlap", s.Image());
  }
}

TEST(D3D7Raster, DepthTestAndWriteStates) {
  struct Case {
    DWORD zfunc;
    DWORD zwrite;
    float z;
    bool drawn;
    uint16_t depthAfter;
  };
  // The buffer holds 0.5 (32768) before the second triangle.
  const Case cases[] = {
      {D3DCMP_LESSEQUAL, TRUE, 0.25f, true, 16384},  {D3DCMP_LESSEQUAL, TRUE, 0.75f, false, 32768},
      {D3DCMP_GREATER, TRUE, 0.75f, true, 49151},    {D3DCMP_LESSEQUAL, FALSE, 0.25f, true, 32768},
      {D3DCMP_ALWAYS, TRUE, 0.9f, true, 58982},      {D3DCMP_NEVER, TRUE, 0.1f, false, 32768},
      {D3DCMP_EQUAL, TRUE, 0.5f, true, 32768},
  };
  for (const Case& c : cases) {
    Scene s;
    s.Clear(0xFF000000u, 0.5f);
    s.state.renderStates[D3DRENDERSTATE_ZFUNC] = c.zfunc;
    s.state.renderStates[D3DRENDERSTATE_ZWRITEENABLE] = c.zwrite;
    std::vector<D3DTLVERTEX> v{TL(0, 0, c.z, 0xFFFFFFFFu), TL(64, 0, c.z, 0xFFFFFFFFu), TL(0, 64, c.z, 0xFFFFFFFFu)};
    ASSERT_TRUE(s.Draw(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v));
    EXPECT_EQ(s.Pixel(10, 10), c.drawn ? 0xFFFFFFFFu : 0xFF000000u) << c.zfunc << " z " << c.z;
    EXPECT_EQ(s.Depth(10, 10), c.depthAfter) << c.zfunc << " z " << c.z;
  }
}

TEST(D3D7Raster, AlphaBlendedQuadMixesWithTheTarget) {
  Scene s;
  s.Clear(0xFFFF0000u, 1.0f);
  s.state.renderStates[D3DRENDERSTATE_ALPHABLENDENABLE] = TRUE;
  s.state.renderStates[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_SRCALPHA;
  s.state.renderStates[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_INVSRCALPHA;
  // Alpha rises from 0 on the left to 255 on the right.
  std::vector<D3DTLVERTEX> v{TL(0, 16, 0.5f, 0x000000FFu), TL(64, 16, 0.5f, 0xFF0000FFu),
                             TL(0, 48, 0.5f, 0x000000FFu), TL(64, 48, 0.5f, 0xFF0000FFu)};
  ASSERT_TRUE(s.Draw(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, v));
  for (int x = 0; x < 64; ++x) {
    int alpha = static_cast<int>((x + 0.5f) / 64 * 255);
    D3DCOLOR expected = 0xFF000000u | (static_cast<DWORD>(255 - alpha) << 16) | static_cast<DWORD>(alpha);
    ExpectColorNear(s.Pixel(x, 30), expected, 2, "blend");
  }
  EXPECT_EQ(s.Pixel(30, 8), 0xFFFF0000u);
  d3d7test::ExpectMatchesReference("alpha_blended_quad", s.Image());
}

TEST(D3D7Raster, AlphaTestComparesWithTheReference) {
  for (DWORD alpha : {31u, 32u, 33u}) {
    Scene s;
    s.state.renderStates[D3DRENDERSTATE_ALPHATESTENABLE] = TRUE;
    s.state.renderStates[D3DRENDERSTATE_ALPHAREF] = 32;
    s.state.renderStates[D3DRENDERSTATE_ALPHAFUNC] = D3DCMP_GREATER;
    D3DCOLOR c = (alpha << 24) | 0x00FFFFFFu;
    std::vector<D3DTLVERTEX> v{TL(0, 0, 0.5f, c), TL(64, 0, 0.5f, c), TL(0, 64, 0.5f, c)};
    ASSERT_TRUE(s.Draw(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v));
    bool drawn = alpha > 32;
    EXPECT_EQ(s.Pixel(5, 5), drawn ? 0xFFFFFFFFu : 0xFF000000u) << alpha;
    // A pixel the alpha test removes leaves the depth alone.
    EXPECT_EQ(s.Depth(5, 5), drawn ? 32768 : 65535) << alpha;
  }
}

TEST(D3D7Raster, FoggedStripFadesToTheFogColourWithDistance) {
  Scene s;
  D3DXMATRIX proj = Perspective(1.0f, 100.0f);
  s.state.projection = proj;
  s.state.renderStates[D3DRENDERSTATE_FOGENABLE] = TRUE;
  s.state.renderStates[D3DRENDERSTATE_FOGVERTEXMODE] = D3DFOG_LINEAR;
  s.state.renderStates[D3DRENDERSTATE_FOGCOLOR] = 0xFF808080u;
  s.state.renderStates[D3DRENDERSTATE_FOGSTART] = FloatBits(1.0f);
  s.state.renderStates[D3DRENDERSTATE_FOGEND] = FloatBits(22.0f);
  // A white ground strip one unit below the eye. With a 90 degree field of view a ground
  // point at depth z shows at y = 32 + 32 / z; the strip's rows of vertices are placed so
  // that they pass through pixel centres, where the fog factor (22 - z) / 21 is exact.
  const int rows[] = {63, 55, 47, 39, 35, 33};
  std::vector<D3DLVERTEX> v;
  for (int row : rows) {
    float z = 32.0f / (row + 0.5f - 32.0f);
    v.push_back(LV(-4, -1, z, 0xFFFFFFFFu));
    v.push_back(LV(4, -1, z, 0xFFFFFFFFu));
  }
  ASSERT_TRUE(s.Draw(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, v));
  // The nearest row is the strip's bottom edge, which the fill rule leaves to the next
  // primitive down.
  for (int row : rows) {
    if (row == 63) continue;
    float z = 32.0f / (row + 0.5f - 32.0f);
    float f = std::clamp((22.0f - z) / 21.0f, 0.0f, 1.0f);
    int expected = static_cast<int>(255 * f + 128 * (1 - f) + 0.5f);
    EXPECT_NEAR(Channel(s.Pixel(32, row), 16), expected, 2) << "row " << row;
  }
  // Nearer is brighter, row by row, down the strip.
  for (int y = 33; y < 62; ++y) EXPECT_GE(Channel(s.Pixel(32, y + 1), 16), Channel(s.Pixel(32, y), 16)) << y;
  EXPECT_EQ(s.Pixel(32, 10), 0xFF000000u);  // above the horizon
  d3d7test::ExpectMatchesReference("fogged_strip", s.Image());
}

TEST(D3D7Raster, TriangleCrossingTheNearPlaneIsClipped) {
  Scene s;
  s.state.projection = Perspective(1.0f, 100.0f);
  // Two corners in front of the eye, one behind it; the depth of the visible part never
  // goes below the near plane's 0.
  std::vector<D3DLVERTEX> v{LV(-6, -2, 6, 0xFFFFFF00u), LV(6, -2, 6, 0xFFFFFF00u), LV(0, -2, -6, 0xFF00FFFFu)};
  ASSERT_TRUE(s.Draw(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, v));
  // The far edge at depth 6 lies on row 32 + 32 * 2 / 6; below it the ground reaches the
  // bottom of the screen, where the near plane cuts it.
  int edge = static_cast<int>(32 + 32.0f * 2 / 6);
  EXPECT_EQ(s.Pixel(32, edge - 2), 0xFF000000u);
  for (int y = edge + 1; y < 64; ++y) {
    EXPECT_NE(s.Pixel(32, y), 0xFF000000u) << y;
    EXPECT_LT(s.Depth(32, y), 65535) << y;
  }
  // Depth along the centre column is that of the ground point seen there: a ray through
  // row y meets y = -2 at depth z = 64 / (y + 0.5 - 32), and the buffer holds
  // zf / (zf - zn) * (1 - zn / z).
  for (int y = edge + 2; y < 64; y += 4) {
    float z = 64.0f / (y + 0.5f - 32.0f);
    float expected = 100.0f / 99.0f * (1.0f - 1.0f / z) * 65535.0f;
    EXPECT_NEAR(s.Depth(32, y), expected, 40.0) << y;
  }
  d3d7test::ExpectMatchesReference("near_plane_clipped", s.Image());
}

TEST(D3D7Raster, DepthOfAPerspectiveQuadIsZOverWScaled) {
  Scene s(32, 32);
  s.state.projection = Perspective(1.0f, 100.0f);
  for (float depth : {1.5f, 10.0f, 50.0f, 99.0f}) {
    s.Clear(0xFF000000u, 1.0f);
    s.state.renderStates[D3DRENDERSTATE_ZFUNC] = D3DCMP_ALWAYS;
    std::vector<D3DLVERTEX> v{LV(-200, 200, depth, 0xFFFFFFFFu), LV(200, 200, depth, 0xFFFFFFFFu),
                              LV(-200, -200, depth, 0xFFFFFFFFu), LV(200, -200, depth, 0xFFFFFFFFu)};
    ASSERT_TRUE(s.Draw(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, v));
    double expected = 100.0 / 99.0 * (1.0 - 1.0 / depth) * 65535.0;
    EXPECT_NEAR(s.Depth(16, 16), expected, 2.0) << depth;
    EXPECT_NEAR(s.Depth(0, 0), expected, 2.0) << depth;
  }
}

TEST(D3D7Raster, CullModesFollowScreenWinding) {
  struct Case {
    DWORD cull;
    bool clockwise;
    bool drawn;
  };
  const Case cases[] = {{D3DCULL_NONE, true, true},  {D3DCULL_NONE, false, true}, {D3DCULL_CCW, true, true},
                        {D3DCULL_CCW, false, false}, {D3DCULL_CW, true, false},  {D3DCULL_CW, false, true}};
  for (const Case& c : cases) {
    Scene s;
    s.state.renderStates[D3DRENDERSTATE_CULLMODE] = c.cull;
    // Right along the top, then down to the bottom left: clockwise on a y-down screen.
    std::vector<D3DTLVERTEX> v{TL(0, 0, 0.5f, 0xFFFFFFFFu), TL(64, 0, 0.5f, 0xFFFFFFFFu), TL(0, 64, 0.5f, 0xFFFFFFFFu)};
    if (!c.clockwise) std::swap(v[1], v[2]);
    ASSERT_TRUE(s.Draw(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v));
    EXPECT_EQ(s.Pixel(5, 5) == 0xFFFFFFFFu, c.drawn) << c.cull << " cw " << c.clockwise;
  }
}

TEST(D3D7Raster, HugeTrianglesAreClippedToTheGuardBandAndFillTheScreen) {
  Scene s;
  s.state.projection = Perspective(1.0f, 100.0f);
  std::vector<D3DLVERTEX> v{LV(-1e5f, -1e5f, 10, 0xFF00FF00u), LV(0, 1e5f, 10, 0xFF00FF00u),
                            LV(1e5f, -1e5f, 10, 0xFF00FF00u)};
  ASSERT_TRUE(s.Draw(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, v));
  int green = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) green += s.Pixel(x, y) == 0xFF00FF00u;
  }
  EXPECT_EQ(green, 64 * 64);
}

TEST(D3D7Raster, MalformedCallsDrawNothing) {
  Scene s;
  std::vector<D3DTLVERTEX> v{TL(0, 0, 0.5f, 0xFFFFFFFFu), TL(64, 0, 0.5f, 0xFFFFFFFFu), TL(0, 64, 0.5f, 0xFFFFFFFFu)};
  EXPECT_FALSE(s.Draw(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, {0, 1, 3}));            // index past the end
  EXPECT_FALSE(s.Draw(static_cast<D3DPRIMITIVETYPE>(7), D3DFVF_TLVERTEX, v));        // no such primitive
  EXPECT_FALSE(s.Draw(D3DPT_TRIANGLELIST, D3DFVF_XYZRHW | D3DFVF_NORMAL, v));         // normals on screen vertices
  EXPECT_FALSE(s.Draw(D3DPT_TRIANGLELIST, D3DFVF_DIFFUSE, v));                       // no position
  EXPECT_EQ(s.Pixel(5, 5), 0xFF000000u);
  // Not-a-number positions are dropped, not drawn across the screen.
  float nan = std::nanf("");
  std::vector<D3DTLVERTEX> bad{TL(nan, 0, 0.5f, 0xFFFFFFFFu), TL(64, 0, 0.5f, 0xFFFFFFFFu), TL(0, 64, 0.5f, 0xFFFFFFFFu)};
  EXPECT_TRUE(s.Draw(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, bad));
  EXPECT_EQ(s.Pixel(5, 5), 0xFF000000u);
}

TEST(D3D7Raster, VertexSizesOfTheFormatsInUse) {
  EXPECT_EQ(VertexSize(D3DFVF_VERTEX), sizeof(D3DVERTEX));
  EXPECT_EQ(VertexSize(D3DFVF_LVERTEX), sizeof(D3DLVERTEX));
  EXPECT_EQ(VertexSize(D3DFVF_TLVERTEX), sizeof(D3DTLVERTEX));
  EXPECT_EQ(VertexSize(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2), 32u);
  EXPECT_EQ(VertexSize(D3DFVF_XYZ), 12u);
}

TEST(D3D7Raster, SecondTextureCoordinateSetIsReadWhenTheStageSaysSo) {
  // Terrain vertices: position, colour, two coordinate sets; the second picks the texel.
  struct TerrainVertex {
    float x, y, z;
    D3DCOLOR diffuse;
    float u0, v0, u1, v1;
  };
  Scene s;
  s.state.textures[0] = MakeTexture(2, 1, {0xFFFF0000u, 0xFF00FF00u});
  s.state.stageStates[0][D3DTSS_TEXCOORDINDEX] = 1;
  std::vector<TerrainVertex> v{{-1, 1, 0.5f, 0xFFFFFFFFu, 0.1f, 0, 0.9f, 0},
                               {1, 1, 0.5f, 0xFFFFFFFFu, 0.1f, 0, 0.9f, 0},
                               {-1, -1, 0.5f, 0xFFFFFFFFu, 0.1f, 0, 0.9f, 0}};
  ASSERT_TRUE(s.Draw(D3DPT_TRIANGLELIST, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2, v));
  EXPECT_EQ(s.Pixel(5, 5), 0xFF00FF00u);
}

TEST(D3D7Raster, BilinearFilteringBlendsNeighbouringTexels) {
  Scene s(64, 8);
  s.state.textures[0] = MakeTexture(2, 1, {0xFF000000u, 0xFFFFFFFFu});
  s.state.stageStates[0][D3DTSS_MAGFILTER] = D3DTFG_LINEAR;
  s.state.stageStates[0][D3DTSS_ADDRESSU] = D3DTADDRESS_CLAMP;
  std::vector<D3DTLVERTEX> v{TL(0, 0, 0.5f, 0xFFFFFFFFu, 1, 0, 0), TL(64, 0, 0.5f, 0xFFFFFFFFu, 1, 1, 0),
                             TL(0, 8, 0.5f, 0xFFFFFFFFu, 1, 0, 1), TL(64, 8, 0.5f, 0xFFFFFFFFu, 1, 1, 1)};
  ASSERT_TRUE(s.Draw(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, v));
  // Texel centres at x = 16 and 48; clamped outside them, a straight ramp between.
  EXPECT_EQ(s.Pixel(4, 4), 0xFF000000u);
  EXPECT_EQ(s.Pixel(60, 4), 0xFFFFFFFFu);
  for (int x = 18; x < 46; ++x) {
    float t = ((x + 0.5f) - 16) / 32;
    EXPECT_NEAR(Channel(s.Pixel(x, 4), 8), 255 * t, 3) << x;
  }
}

TEST(D3D7Raster, DirectionalLightShadesByTheNormal) {
  Scene s(16, 16);
  s.state.renderStates[D3DRENDERSTATE_LIGHTING] = TRUE;
  s.state.material.dcvDiffuse = {1, 0.5f, 1, 1};
  PipelineState::Light light;
  light.enabled = true;
  light.light.dltType = D3DLIGHT_DIRECTIONAL;
  light.light.dcvDiffuse = {1, 1, 1, 1};
  light.light.dvDirection = D3DVECTOR(0, 0, 1);  // shining away from the eye, onto faces that look back
  s.state.lights.push_back(light);
  for (float angle : {0.0f, 60.0f, 100.0f}) {
    float rad = angle * 3.14159265f / 180;
    D3DVECTOR n(std::sin(rad), 0, -std::cos(rad));
    std::vector<D3DVERTEX> v{{-1, 1, 0.5f, n.x, n.y, n.z, 0, 0},
                             {1, 1, 0.5f, n.x, n.y, n.z, 0, 0},
                             {-1, -1, 0.5f, n.x, n.y, n.z, 0, 0}};
    s.Clear(0xFF000000u, 1.0f);
    ASSERT_TRUE(s.Draw(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, v));
    float lambert = std::max(0.0f, std::cos(rad));
    D3DCOLOR expected = 0xFF000000u | (static_cast<DWORD>(255 * lambert + 0.5f) << 16) |
                        (static_cast<DWORD>(127.5f * lambert + 0.5f) << 8) | static_cast<DWORD>(255 * lambert + 0.5f);
    ExpectColorNear(s.Pixel(3, 3), expected, 1, "lit");
  }
}

TEST(D3D7Raster, LinesAndPointsAreDrawn) {
  Scene s(16, 16);
  std::vector<D3DTLVERTEX> line{TL(1.5f, 2.5f, 0.5f, 0xFFFFFFFFu), TL(12.5f, 2.5f, 0.5f, 0xFFFFFFFFu)};
  ASSERT_TRUE(s.Draw(D3DPT_LINELIST, D3DFVF_TLVERTEX, line));
  for (int x = 1; x <= 12; ++x) EXPECT_EQ(s.Pixel(x, 2), 0xFFFFFFFFu) << x;
  EXPECT_EQ(s.Pixel(13, 2), 0xFF000000u);
  std::vector<D3DTLVERTEX> points{TL(4.5f, 9.5f, 0.5f, 0xFFFF0000u), TL(7.5f, 11.5f, 0.5f, 0xFF00FF00u)};
  ASSERT_TRUE(s.Draw(D3DPT_POINTLIST, D3DFVF_TLVERTEX, points));
  EXPECT_EQ(s.Pixel(4, 9), 0xFFFF0000u);
  EXPECT_EQ(s.Pixel(7, 11), 0xFF00FF00u);
  EXPECT_EQ(s.Pixel(5, 9), 0xFF000000u);
}

TEST(D3D7Raster, ManyTrianglesInOneCallMatchOneCallEach) {
  // One call with many triangles is set up in chunks and shared out by rows; the picture
  // must be the one that drawing them one at a time gives, including the order of
  // overlapping blended ones.
  auto triangles = [] {
    std::vector<D3DTLVERTEX> v;
    unsigned seed = 12345;
    auto next = [&] {
      seed = seed * 1103515245u + 12345u;
      return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < 3000; ++i) {
      D3DCOLOR c = 0x80000000u | (static_cast<DWORD>(next() * 0xFFFFFF) & 0xFFFFFF);
      for (int k = 0; k < 3; ++k) v.push_back(TL(next() * 140 - 6, next() * 140 - 6, next(), c));
    }
    return v;
  }();
  auto setup = [](Scene* s) {
    s->state.renderStates[D3DRENDERSTATE_ALPHABLENDENABLE] = TRUE;
    s->state.renderStates[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_SRCALPHA;
    s->state.renderStates[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_INVSRCALPHA;
  };
  Scene together(128, 128), apart(128, 128);
  setup(&together);
  setup(&apart);
  ASSERT_TRUE(together.Draw(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, triangles));
  for (size_t i = 0; i < triangles.size(); i += 3) {
    std::vector<D3DTLVERTEX> one(triangles.begin() + static_cast<ptrdiff_t>(i),
                                 triangles.begin() + static_cast<ptrdiff_t>(i + 3));
    ASSERT_TRUE(apart.Draw(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, one));
  }
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      ASSERT_EQ(together.Pixel(x, y), apart.Pixel(x, y)) << x << "," << y;
      ASSERT_EQ(together.Depth(x, y), apart.Depth(x, y)) << x << "," << y;
    }
  }
}

TEST(D3D7Raster, SixteenBitTargetsPackAndClear) {
  Scene s(8, 8, ColorFormat::Rgb565);
  s.Clear(0xFFFF8000u, 1.0f);
  EXPECT_EQ(PackColor(ColorFormat::Rgb565, 0xFFFF8000u), 0xFC00u);
  EXPECT_EQ(s.Pixel(3, 3), UnpackColor(ColorFormat::Rgb565, 0xFC00u));
  std::vector<D3DTLVERTEX> v{TL(0, 0, 0.5f, 0xFF00FF00u), TL(8, 0, 0.5f, 0xFF00FF00u), TL(0, 8, 0.5f, 0xFF00FF00u)};
  ASSERT_TRUE(s.Draw(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v));
  EXPECT_EQ(s.Pixel(1, 1), 0xFF00FF00u);
}

TEST(D3D7Raster, MipLevelFollowsTheTexelsPerPixel) {
  // Level 0 is red, level 1 green, level 2 blue; a quad showing the 8x8 texture on
  // 8x8, 4x4 and 2x2 pixels samples levels 0, 1 and 2, unless mips are off.
  auto texture = std::make_shared<Texture>();
  const uint32_t colors[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  for (int level = 0; level < 3; ++level) {
    int size = 8 >> level;
    texture->levels.push_back(Texture::Level{size, size, std::vector<uint32_t>(size * size, colors[level]), {}});
  }
  struct Case {
    float size;
    DWORD mipFilter;
    DWORD maxLevel;
    D3DCOLOR expected;
  };
  const Case cases[] = {{8, D3DTFP_POINT, 0, 0xFFFF0000u}, {4, D3DTFP_POINT, 0, 0xFF00FF00u},
                        {2, D3DTFP_POINT, 0, 0xFF0000FFu}, {2, D3DTFP_NONE, 0, 0xFFFF0000u},
                        {8, D3DTFP_POINT, 1, 0xFF00FF00u}};
  for (const Case& c : cases) {
    Scene s(16, 16);
    s.state.textures[0] = texture;
    s.state.stageStates[0][D3DTSS_MIPFILTER] = c.mipFilter;
    s.state.stageStates[0][D3DTSS_MAXMIPLEVEL] = c.maxLevel;
    std::vector<D3DTLVERTEX> v{TL(0, 0, 0.5f, 0xFFFFFFFFu, 1, 0, 0), TL(c.size, 0, 0.5f, 0xFFFFFFFFu, 1, 1, 0),
                               TL(0, c.size, 0.5f, 0xFFFFFFFFu, 1, 0, 1),
                               TL(c.size, c.size, 0.5f, 0xFFFFFFFFu, 1, 1, 1)};
    ASSERT_TRUE(s.Draw(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, v));
    EXPECT_EQ(s.Pixel(0, 0), c.expected) << c.size << " filter " << c.mipFilter << " max " << c.maxLevel;
  }
}

TEST(D3D7Raster, TextureStageOperationsCombineTextureDiffuseAndFactor) {
  // Texel 0x80FF4000 (alpha 128), diffuse 0x40808080 (alpha 64), factor 0xFF0000FF.
  struct Case {
    DWORD colorOp, arg1, arg2, alphaOp, alphaArg1, alphaArg2;
    D3DCOLOR expected;  // 0xAARRGGBB before it reaches the (32-bit, alpha-keeping) target
  };
  const Case cases[] = {
      {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0, 0x80802000u},
      {D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0, D3DTOP_SELECTARG2, 0, D3DTA_DIFFUSE, 0x40FF4000u},
      {D3DTOP_SELECTARG2, 0, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x20808080u},
      {D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0, 0x80FFC080u},
      {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_SELECTARG1, D3DTA_TFACTOR, 0, 0xFF000000u},
      {D3DTOP_SELECTARG1, D3DTA_TEXTURE | D3DTA_COMPLEMENT, 0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0, 0x8000BFFFu},
      {D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, 0, 0x40C06040u},
  };
  for (const Case& c : cases) {
    Scene s(4, 4, ColorFormat::Argb8888);
    s.state.textures[0] = MakeTexture(1, 1, {0x80FF4000u});
    s.state.renderStates[D3DRENDERSTATE_TEXTUREFACTOR] = 0xFF0000FFu;
    DWORD* ts = s.state.stageStates[0];
    ts[D3DTSS_COLOROP] = c.colorOp;
    ts[D3DTSS_COLORARG1] = c.arg1;
    ts[D3DTSS_COLORARG2] = c.arg2;
    ts[D3DTSS_ALPHAOP] = c.alphaOp;
    ts[D3DTSS_ALPHAARG1] = c.alphaArg1;
    ts[D3DTSS_ALPHAARG2] = c.alphaArg2;
    std::vector<D3DTLVERTEX> v{TL(0, 0, 0.5f, 0x40808080u), TL(4, 0, 0.5f, 0x40808080u), TL(0, 4, 0.5f, 0x40808080u)};
    ASSERT_TRUE(s.Draw(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v));
    uint32_t raw;
    std::memcpy(&raw, s.target.bits, 4);
    for (int shift : {24, 16, 8, 0}) {
      EXPECT_NEAR(Channel(raw, shift), Channel(c.expected, shift), 1)
          << "op " << c.colorOp << " shift " << shift << std::hex << " got " << raw;
    }
  }
}

TEST(D3D7Raster, SpecularIsAddedOnlyWhenEnabled) {
  for (BOOL enabled : {FALSE, TRUE}) {
    Scene s(4, 4);
    s.state.renderStates[D3DRENDERSTATE_SPECULARENABLE] = enabled;
    std::vector<D3DTLVERTEX> v(3, D3DTLVERTEX{0, 0, 0.5f, 1, 0xFF404040u, 0xFF302010u, 0, 0});
    v[1].sx = 4;
    v[2].sy = 4;
    ASSERT_TRUE(s.Draw(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v));
    EXPECT_EQ(s.Pixel(0, 0), enabled ? 0xFF706050u : 0xFF404040u);
  }
}

TEST(D3D7Raster, IndicesAtAnOddAddressDrawAsAligned) {
  // Library files hand over index arrays straight from the mapped file, at any address.
  const std::vector<D3DTLVERTEX> v{TL(4, 4, 0.5f, 0xFFFF0000u), TL(60, 4, 0.5f, 0xFF00FF00u),
                                   TL(4, 60, 0.5f, 0xFF0000FFu), TL(60, 60, 0.5f, 0xFFFFFFFFu)};
  const std::vector<WORD> indices{0, 1, 2, 2, 1, 3};
  Scene aligned(64, 64), odd(64, 64);
  ASSERT_TRUE(aligned.Draw(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, indices));
  std::vector<uint8_t> bytes(indices.size() * sizeof(WORD) + 1);
  std::memcpy(bytes.data() + 1, indices.data(), indices.size() * sizeof(WORD));
  DrawCall call;
  call.type = D3DPT_TRIANGLELIST;
  call.fvf = D3DFVF_TLVERTEX;
  call.vertices = v.data();
  call.vertexCount = static_cast<DWORD>(v.size());
  call.indices = reinterpret_cast<const WORD*>(bytes.data() + 1);
  call.indexCount = static_cast<DWORD>(indices.size());
  ASSERT_TRUE(d3d7raster::Draw(odd.state, odd.target, &odd.zbuffer, call));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(odd.Pixel(x, y), aligned.Pixel(x, y)) << x << "," << y;
  EXPECT_NE(odd.Pixel(32, 32), 0xFF000000u);
}

TEST(D3D7Raster, SmallAndLargeDrawsGiveTheSamePictureOnOneThreadAndShared) {
  // Small draws stay on the calling thread or wait in the queue, and large ones are shared
  // out by bands of rows; whichever way each goes, the pixels and depths must be those of
  // one thread drawing all, in order.
  unsigned seed = 777;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
  };
  auto cluster = [&](int triangles, float x, float y, float size) {
    std::vector<D3DTLVERTEX> v;
    for (int i = 0; i < triangles; ++i) {
      D3DCOLOR c = 0x80000000u | (static_cast<DWORD>(next() * 0xFFFFFF) & 0xFFFFFF);
      for (int k = 0; k < 3; ++k) {
        v.push_back(TL(x + next() * size, y + next() * size, next(), c, 0.5f + next(), next() * 4, next() * 4));
      }
    }
    return v;
  };
  // A tree-sized draw inside one band, one crossing a band edge, a screenful, and then a
  // crowd of small overlapping draws, enough for the queue to share them out.
  std::vector<std::vector<D3DTLVERTEX>> draws{cluster(18, 40, 40, 12), cluster(18, 100, 25, 20),
                                              cluster(1500, -20, -20, 300), cluster(6, 150, 150, 60)};
  for (int i = 0; i < 300; ++i) draws.push_back(cluster(8, next() * 220, next() * 220, 40));
  auto texture = [](uint32_t salt) {
    std::vector<uint32_t> texels(16 * 16);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xC0000000u | static_cast<uint32_t>(i * 0x010307u + salt);
    return MakeTexture(16, 16, texels);
  };

  struct Restore {
    ~Restore() { SetSharing(Sharing::BySize); }
  } restore;
  auto render = [&](Sharing sharing, bool queued) {
    SetSharing(sharing);
    auto s = std::make_unique<Scene>(256, 256);
    s->state.renderStates[D3DRENDERSTATE_ALPHABLENDENABLE] = TRUE;
    s->state.renderStates[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_SRCALPHA;
    s->state.renderStates[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_INVSRCALPHA;
    s->state.stageStates[0][D3DTSS_MAGFILTER] = D3DTFG_LINEAR;
    s->state.stageStates[0][D3DTSS_MINFILTER] = D3DTFN_LINEAR;
    for (size_t i = 0; i < draws.size(); ++i) {
      // A texture of its own for each draw, dropped by the state once drawn, and a state
      // that changes from draw to draw: what waits in the queue must keep both.
      s->state.textures[0] = texture(static_cast<uint32_t>(i));
      s->state.renderStates[D3DRENDERSTATE_ZFUNC] = i % 3 ? D3DCMP_LESSEQUAL : D3DCMP_ALWAYS;
      EXPECT_TRUE(s->Draw(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, draws[i], {}, queued));
      s->state.textures[0].reset();
    }
    FlushQueuedDraws();
    return s;
  };
  auto alone = render(Sharing::Never, false);
  struct Way {
    Sharing sharing;
    bool queued;
    const char* how;
  };
  for (const Way& way : {Way{Sharing::Always, false, " shared out"}, Way{Sharing::BySize, false, " shared by size"},
                         Way{Sharing::BySize, true, " queued"}}) {
    auto s = render(way.sharing, way.queued);
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        ASSERT_EQ(s->Pixel(x, y), alone->Pixel(x, y)) << x << "," << y << way.how;
        ASSERT_EQ(s->Depth(x, y), alone->Depth(x, y)) << x << "," << y << way.how;
      }
    }
  }
  EXPECT_NE(alone->Pixel(46, 46), 0xFF000000u);
}

TEST(D3D7Raster, OpaqueSourceBlendedBySourceAlphaIsExactlyTheSource) {
  // The scene keeps source-alpha blending on for the whole frame; an opaque source must
  // then come out as its own colour, over every destination, for every channel value.
  std::vector<uint32_t> source(256 * 256), under(256 * 256);
  for (uint32_t y = 0; y < 256; ++y) {
    for (uint32_t x = 0; x < 256; ++x) {
      source[y * 256 + x] = 0xFF000000u | (x << 16) | (y << 8) | (x ^ y);
      under[y * 256 + x] = ((x * 7 + y) & 0xFF) << 24 | (((255 - y) & 0xFF) << 16) | ((x * 3) & 0xFF) << 8 | y;
    }
  }
  auto sourceTexture = MakeTexture(256, 256, source), underTexture = MakeTexture(256, 256, under);
  const std::vector<D3DTLVERTEX> quad{TL(0, 0, 0.5f, 0xFFFFFFFFu, 1, 0, 0), TL(256, 0, 0.5f, 0xFFFFFFFFu, 1, 1, 0),
                                      TL(0, 256, 0.5f, 0xFFFFFFFFu, 1, 0, 1), TL(256, 256, 0.5f, 0xFFFFFFFFu, 1, 1, 1)};
  const std::vector<WORD> indices{0, 1, 2, 2, 1, 3};
  for (ColorFormat format : {ColorFormat::Xrgb8888, ColorFormat::Argb8888}) {
    for (DWORD src : {DWORD{D3DBLEND_SRCALPHA}, DWORD{D3DBLEND_BOTHSRCALPHA}}) {
      Scene s(256, 256, format);
      s.state.renderStates[D3DRENDERSTATE_ZENABLE] = D3DZB_FALSE;
      s.state.textures[0] = underTexture;
      ASSERT_TRUE(s.Draw(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, quad, indices));
      s.state.renderStates[D3DRENDERSTATE_ALPHABLENDENABLE] = TRUE;
      s.state.renderStates[D3DRENDERSTATE_SRCBLEND] = src;
      s.state.renderStates[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_INVSRCALPHA;
      s.state.textures[0] = sourceTexture;
      ASSERT_TRUE(s.Draw(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, quad, indices));
      for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
          uint32_t p;
          std::memcpy(&p, s.target.bits + static_cast<size_t>(y) * s.target.pitch + x * 4, 4);
          ASSERT_EQ(p, source[static_cast<size_t>(y) * 256 + x]) << x << "," << y << " blend " << src;
        }
      }
    }
  }
}
