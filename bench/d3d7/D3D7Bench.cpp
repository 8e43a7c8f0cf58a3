// Milliseconds per frame of a 100,000-triangle terrain at 1024x768, textured (bilinear),
// z-buffered and Gouraud-shaded, drawn by our software 3D device (into a 32-bit render
// target with an attached 16-bit z-buffer, as the editor's panes do) and by Mesa's llvmpipe
// through OSMesa with fixed-function OpenGL: same mesh, texture, transforms and states.
// Prints the ratio. Both draw with several threads by default; LAYVANE_RASTER_THREADS=1
// and LP_NUM_THREADS=1 compare them on one thread each.
#include <benchmark/benchmark.h>

// Ours first: the GL headers leave an APIENTRY they find alone.
#include "platform/dx/D3D7.h"
#include "platform/dx/D3D7Threads.h"
#include "platform/dx/D3DXMath.h"

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The limit on this number is the 16-bit index: 225 * 225 = 50,625 vertices fit, and 255 quads per
// side would just fit, but 256 would give 66,049 vertices and wrapped indices.
constexpr int kGrid = 224;  // quads per side: 2 * 224 * 224 = 100,352 triangles
constexpr int kTexture = 256;

// The vertex layout of the editor's terrain: position, colour, two coordinate sets.
struct TerrainVertex {
  float x, y, z;
  uint32_t diffuse;  // 0xAARRGGBB
  // The fields add up to 12 + 4 + 16 = 32 bytes, in the order that the D3DFVF flags of the draw
  // call promise. OpenGL is given u0 and v0 only and steps over the second set by its stride.
  float u0, v0, u1, v1;
};

struct Scene {
  std::vector<TerrainVertex> vertices;
  std::vector<uint16_t> indices;
  std::vector<uint32_t> texels;  // 0xAARRGGBB
  D3DXMATRIX view;
  D3DXMATRIX projection;
};

// Built on the first call and kept for the life of the process, so both benchmarks read the same
// arrays, and building them falls outside the timed loops.
const Scene& TheScene() {
  static const Scene scene = [] {
    Scene s;
    const float size = 4000.0f;
    for (int j = 0; j <= kGrid; ++j) {
      for (int i = 0; i <= kGrid; ++i) {
        float x = (static_cast<float>(i) / kGrid - 0.5f) * size;
        float z = (static_cast<float>(j) / kGrid - 0.5f) * size;
        float y = 60.0f * std::sin(x * 0.004f) * std::cos(z * 0.003f) + 25.0f * std::sin((x + z) * 0.011f);
        // The sine keeps this between 50 and 250, so the cast to unsigned never meets a negative
        // value.
        auto shade = static_cast<uint32_t>(150 + 100 * std::sin(x * 0.002f + z * 0.0015f));
        // Green needs the clamp: a shade of 250 would become 290 and spill a bit into the red
        // byte.
        uint32_t color = 0xFF000000u | (shade << 16) | (std::min(255u, shade + 40) << 8) | (shade / 2);
        // The texture repeats every 8 quads, so the coordinates run from 0 to 28 and both
        // renderers have to wrap them.
        float u = static_cast<float>(i) / 8, v = static_cast<float>(j) / 8;
        s.vertices.push_back({x, y, z, color, u, v, u, v});
      }
    }
    for (int j = 0; j < kGrid; ++j) {
      for (int i = 0; i < kGrid; ++i) {
        // Vertices were stored row by row, 225 to a row. The first quad has a = 0, b = 1, c = 225,
        // d = 226 and gives triangles (0, 225, 1) and (1, 225, 226); the last d is 50,624, the
        // last vertex.
        auto a = static_cast<uint16_t>(j * (kGrid + 1) + i);
        auto b = static_cast<uint16_t>(a + 1);
        auto c = static_cast<uint16_t>(a + kGrid + 1);
        auto d = static_cast<uint16_t>(c + 1);
        s.indices.insert(s.indices.end(), {a, c, b, b, c, d});
      }
    }
    for (int y = 0; y < kTexture; ++y) {
      for (int x = 0; x < kTexture; ++x) {
        // A wave plus a checkerboard of 32-texel squares. The result lies between 68 and 238, so
        // it fits its byte without a clamp.
        auto g = static_cast<uint32_t>(128 + 60 * std::sin(x * 0.3) * std::cos(y * 0.2) + ((x / 32 + y / 32) % 2) * 50);
        s.texels.push_back(0xFF000000u | ((g / 2) << 16) | (g << 8) | (g / 3));
      }
    }
    D3DXVECTOR3 eye(0, 700, -2300), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&s.view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&s.projection, 0.9f, static_cast<float>(kWidth) / kHeight, 10.0f, 10000.0f);
    return s;
  }();
  return scene;
}

// The renderer draws in pieces of at most 65535 indices.
constexpr size_t kPiece = 65535;

DDPIXELFORMAT Xrgb8888() {
  DDPIXELFORMAT pf{};
  pf.dwSize = sizeof pf;
  pf.dwFlags = DDPF_RGB;
  pf.dwRGBBitCount = 32;
  pf.dwRBitMask = 0xFF0000;
  pf.dwGBitMask = 0xFF00;
  pf.dwBBitMask = 0xFF;
  return pf;
}

DDSURFACEDESC2 Desc(DWORD caps, DWORD width, DWORD height, const DDPIXELFORMAT& pf) {
  DDSURFACEDESC2 d{};
  d.dwSize = sizeof d;
  // DirectDraw reads only the fields that these flags name, so a field filled in below without its
  // flag would be ignored.
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  d.ddsCaps.dwCaps = caps;
  d.dwWidth = width;
  d.dwHeight = height;
  d.ddpfPixelFormat = pf;
  return d;
}

// The device and its surfaces, released in reverse order.
struct Device {
  ComPtr<IDirectDraw7> dd;
  ComPtr<IDirect3D7> d3d;
  ComPtr<IDirectDrawSurface7> target, zbuffer, texture;
  ComPtr<IDirect3DDevice7> device;

  // Stops at the first failure and returns false; what was made by then is held by the members and
  // goes with the Device. On success the scene is left open, and the caller has to end it.
  bool Open(const Scene& s) {
    void* p = nullptr;
    if (DirectDrawCreateEx(nullptr, &p, IID_IDirectDraw7, nullptr) != DD_OK) return false;
    dd = ComPtr<IDirectDraw7>::Adopt(static_cast<IDirectDraw7*>(p));
    if (dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL | DDSCL_FPUPRESERVE) != DD_OK) return false;
    if (dd->QueryInterface(IID_IDirect3D7, &p) != DD_OK) return false;
    d3d = ComPtr<IDirect3D7>::Adopt(static_cast<IDirect3D7*>(p));
    // Reused for all three surfaces, so each one must be handed to its member before the next
    // CreateSurface overwrites the pointer.
    IDirectDrawSurface7* surface = nullptr;
    DDSURFACEDESC2 desc = Desc(DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY | DDSCAPS_OFFSCREENPLAIN, kWidth, kHeight,
                               Xrgb8888());
    if (dd->CreateSurface(&desc, &surface, nullptr) != DD_OK) return false;
    target = ComPtr<IDirectDrawSurface7>::Adopt(surface);
    DDPIXELFORMAT z{};
    z.dwSize = sizeof z;
    z.dwFlags = DDPF_ZBUFFER;
    z.dwZBufferBitDepth = 16;
    z.dwZBitMask = 0xFFFF;
    desc = Desc(DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY, kWidth, kHeight, z);
    if (dd->CreateSurface(&desc, &surface, nullptr) != DD_OK) return false;
    zbuffer = ComPtr<IDirectDrawSurface7>::Adopt(surface);
    // Attached before the device is created: a Direct3D 7 device starts with depth testing on if
    // its target already has a z-buffer, and no render state below turns it on.
    if (target->AddAttachedSurface(zbuffer.Get()) != DD_OK) return false;
    desc = Desc(DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, kTexture, kTexture, Xrgb8888());
    if (dd->CreateSurface(&desc, &surface, nullptr) != DD_OK) return false;
    texture = ComPtr<IDirectDrawSurface7>::Adopt(surface);
    DDSURFACEDESC2 locked{};
    locked.dwSize = sizeof locked;
    if (texture->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr) != DD_OK) return false;
    for (int y = 0; y < kTexture; ++y) {
      // Copied row by row because the surface's pitch may be larger than the 1024 bytes of a texel
      // row.
      std::memcpy(static_cast<uint8_t*>(locked.lpSurface) + static_cast<size_t>(y) * locked.lPitch,
                  s.texels.data() + static_cast<size_t>(y) * kTexture, kTexture * 4);
    }
    texture->Unlock(nullptr);
    IDirect3DDevice7* d = nullptr;
    if (d3d->CreateDevice(IID_IDirect3DRGBDevice, target.Get(), &d) != D3D_OK) return false;
    device = ComPtr<IDirect3DDevice7>::Adopt(d);
    // Copies, because SetTransform takes a non-const pointer and the scene is const. No world
    // matrix is set: it stays the identity, as the vertices are already in world space.
    D3DMATRIX view = s.view, projection = s.projection;
    device->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
    device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
    // Lighting is on by default in Direct3D 7 and would replace the vertex colours; these vertices
    // have no normals to light.
    device->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE);
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    // Stage 0 multiplies texture and vertex colour by default, which is what GL_MODULATE asks of
    // the peer. Stage 1 is off by default, so the second coordinate set is not sampled.
    device->SetTexture(0, texture.Get());
    return device->BeginScene() == D3D_OK;
  }
};

void BM_SoftwareDevice(benchmark::State& state) {
  const Scene& s = TheScene();
  Device d;
  if (!d.Open(s)) {
    state.SkipWithError("the software device could not be set up");
    return;
  }
  // The call takes non-const pointers, but this array is shared with the other benchmark and must
  // stay unchanged.
  auto* vertices = const_cast<TerrainVertex*>(s.vertices.data());
  for (auto _ : state) {
    d.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF6080A0u, 1.0f, 0);
    // The 301,056 indices go out in five draws, four of 65,535 and one of 38,916. The piece size
    // has to be a multiple of three, or a triangle would be cut between two draws.
    for (size_t first = 0; first < s.indices.size(); first += kPiece) {
      auto count = static_cast<DWORD>(std::min(kPiece, s.indices.size() - first));
      d.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2, vertices,
                                     static_cast<DWORD>(s.vertices.size()),
                                     const_cast<WORD*>(s.indices.data() + first), count, D3DDP_WAIT);
    }
  }
  d.device->EndScene();
  state.counters["threads"] = d3d7raster::RasterThreadCount();
}

void BM_Llvmpipe(benchmark::State& state) {
  const Scene& s = TheScene();
  // Sixteen depth bits, no stencil and no accumulation buffer, to match the z-buffer of the
  // software device.
  OSMesaContext ctx = OSMesaCreateContextExt(OSMESA_BGRA, 16, 0, 0, nullptr);
  if (!ctx) {
    state.SkipWithError("no OSMesa context");
    return;
  }
  // OSMesa draws straight into this memory, so it has to stay alive and keep its size while the
  // context is current.
  std::vector<uint8_t> color(static_cast<size_t>(kWidth) * kHeight * 4);
  if (!OSMesaMakeCurrent(ctx, color.data(), GL_UNSIGNED_BYTE, kWidth, kHeight)) {
    OSMesaDestroyContext(ctx);
    state.SkipWithError("OSMesaMakeCurrent failed");
    return;
  }
  glViewport(0, 0, kWidth, kHeight);
  // The same matrices; OpenGL's clip depth runs from -w to w, so z' = 2z - w.
  D3DXMATRIX toGl(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1);
  // Vectors are rows here, so the right-hand matrix applies last. At the near plane z = 0 becomes
  // -w, and at the far plane z = w stays w.
  D3DXMATRIX projection = s.projection * toGl;
  glMatrixMode(GL_PROJECTION);
  // No transpose is needed: row vectors stored by rows have the same memory layout as OpenGL's
  // column vectors stored by columns.
  glLoadMatrixf(&projection._11);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(&s.view._11);
  glEnable(GL_DEPTH_TEST);
  // Direct3D's default depth comparison, which the software device is left with; OpenGL's own
  // default is GL_LESS.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glShadeModel(GL_SMOOTH);
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTexture, kTexture, 0, GL_BGRA, GL_UNSIGNED_BYTE, s.texels.data());
  // OpenGL's default minifying filter wants mipmaps. With only level 0 loaded the texture would be
  // incomplete and the terrain would be drawn untextured.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_TEXTURE_2D);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  const TerrainVertex* v = s.vertices.data();
  glVertexPointer(3, GL_FLOAT, sizeof(TerrainVertex), &v->x);
  // The colour word's bytes in memory are blue, green, red, alpha.
  glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(TerrainVertex), &v->diffuse);
  glTexCoordPointer(2, GL_FLOAT, sizeof(TerrainVertex), &v->u0);
  glClearColor(0x60 / 255.0f, 0x80 / 255.0f, 0xA0 / 255.0f, 1.0f);
  glClearDepth(1.0);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (size_t first = 0; first < s.indices.size(); first += kPiece) {
      auto count = static_cast<GLsizei>(std::min(kPiece, s.indices.size() - first));
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, s.indices.data() + first);
    }
    // OpenGL may return from a draw before the pixels are done; without this wait the loop would
    // time the queuing of work, not the frame.
    glFinish();
    benchmark::DoNotOptimize(color.data());
  }
  // Deleting the texture needs the context to be current, so it comes before the context is
  // destroyed.
  glDeleteTextures(1, &tex);
  OSMesaDestroyContext(ctx);
}

// The options become part of the run's name, so a change to MinTime or UseRealTime here must be
// repeated in the names that Finalize looks up.
BENCHMARK(BM_SoftwareDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Llvmpipe)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Wall time per frame of each, so that the ratio can be printed at the end: both draw
// with threads, so CPU time of the calling thread would not tell.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto mine = times_.find("BM_SoftwareDevice/min_time:2.000/real_time");
    auto peer = times_.find("BM_Llvmpipe/min_time:2.000/real_time");
    // A run left out by a filter has no entry; then no ratio is printed. The test for zero guards
    // the division.
    if (mine == times_.end() || peer == times_.end() || mine->second <= 0) return;
    std::printf("software device %.2f ms per frame, llvmpipe %.2f ms per frame: %.2f times as fast\n", mine->second,
                peer->second, peer->second / mine->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
