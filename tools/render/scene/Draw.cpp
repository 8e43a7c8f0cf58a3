/*
 * Draws a generated course, or its compiled file, into a GenRender and reads the result back as
 * 32-bit pixels. A plan drawing runs BeginPlan, ground, objects, EndPlan; the perspective one sets
 * its own projection and puts the sky between ground and objects. Both kinds share BeginFrame and
 * EndFrame, which must stay paired around the drawing calls. Terrain drawing also depends on two
 * globals, the top-view flag and the override texture, so the drawings of a model course set both
 * before rendering. OffscreenRenderer supplies a target without a visible window and must be
 * created before it is drawn to or read.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "tools/render/scene/Scene.h"
#include "tools/render/scene/Compiled.h"
#include "base/dx/Display.h"
#include "platform/dx/WindowImage.h"
#include "turfdex/format/ContainerRecords.h"
#include "turfdex/course/TurfdexManager.h"
#include "turfdex/library/LibraryC.h"
#include "render/renderer/GenRender.h"
#include "model/services/TerrainDrawState.h"
#include "model/shapes/CPoly.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/ViewPolygons.h"
#include "platform/win32/Gdi.h"

namespace scene {

// ---- off-screen renderer ----

struct OffscreenRenderer::State {
  // Only the address of this member matters: it serves as the window handle. State lives on the
  // heap, so the address stays fixed and differs between live renderers.
  int windowTag = 0;
  HWND window = nullptr;
  std::shared_ptr<WindowImage> image;
  std::unique_ptr<CDisplay> display;
  std::unique_ptr<GenRender> renderer;

  // Members would otherwise be released after this body, and so after DestroyWindowImage. The
  // resets let go of the renderer, then the display it was made from, then the image, while the
  // window's entry still exists.
  ~State() {
    renderer.reset();
    display.reset();
    image.reset();
    if (window) DestroyWindowImage(window);
  }
};

OffscreenRenderer::OffscreenRenderer() : m_state(std::make_unique<State>()) {}
// Defaulted here rather than in the header, because unique_ptr needs the complete State to delete
// it.
OffscreenRenderer::~OffscreenRenderer() = default;

bool OffscreenRenderer::Create(int width, int height, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return false;
  };
  // The upper bound also keeps both sides within the short that the display's Create takes.
  if (width < 16 || height < 16 || width > 8192 || height > 8192) return fail("the picture size must be 16 to 8192 pixels a side");
  State& s = *m_state;
  // The display wants a window; an image of our own stands in for one that nobody shows.
  s.window = reinterpret_cast<HWND>(&s.windowTag);
  s.image = CreateWindowImage(s.window, RECT{0, 0, width, height});
  s.display = std::make_unique<CDisplay>();
  if (!s.display->Create(s.window, short(width), short(height), -1)) return fail("the display could not be made");
  s.renderer = std::make_unique<GenRender>();
  if (!s.renderer->CreateFromDD(s.display.get(), width, height)) return fail("the renderer's surfaces could not be made");
  return true;
}

// Needs a Create that got as far as making the renderer; Width, Height and ReadPixels instead
// answer 0 or false before that.
GenRender& OffscreenRenderer::Renderer() { return *m_state->renderer; }
int OffscreenRenderer::Width() const { return m_state->renderer ? m_state->renderer->Width() : 0; }
int OffscreenRenderer::Height() const { return m_state->renderer ? m_state->renderer->Height() : 0; }

namespace {

// One channel from a pixel by its mask, widened to 8 bits.
DWORD Channel(DWORD pixel, DWORD mask) {
  // A format without this channel has no set bit, and the search for the lowest one below would
  // never end.
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const DWORD max = mask >> shift;
  // Scaling by the channel's own maximum makes full intensity 255 at any bit depth. With mask
  // 0xF800 the shift is 11 and max 31, so pixel 0x8000 gives 16 * 255 / 31 = 131.
  return ((pixel & mask) >> shift) * 255 / max;
}

}  // namespace

bool ReadTargetPixels(GenRender& renderer, std::vector<uint32_t>* pixels) {
  IDirectDrawSurface7* surface = renderer.GetSurface7();
  if (!surface) return false;
  DDSURFACEDESC2 d;
  std::memset(&d, 0, sizeof d);
  // DirectDraw checks the structure's size, so it must be filled in before Lock.
  d.dwSize = sizeof d;
  if (FAILED(surface->Lock(nullptr, &d, DDLOCK_WAIT, nullptr))) return false;
  const DDPIXELFORMAT& f = d.ddpfPixelFormat;
  const DWORD bytes = f.dwRGBBitCount / 8;
  const int w = renderer.Width(), h = renderer.Height();
  // Palette formats of one byte have no channel masks to decode and are refused; the output vector
  // is then left as it was.
  bool ok = bytes >= 2 && bytes <= 4 && d.lpSurface != nullptr;
  if (ok) {
    pixels->assign(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
      // Rows are stepped by the surface's pitch, which may exceed width times bytes per pixel.
      const BYTE* row = static_cast<const BYTE*>(d.lpSurface) + size_t(y) * size_t(d.lPitch);
      for (int x = 0; x < w; ++x) {
        DWORD v = 0;
        // Copies just the pixel's own bytes, so a 3-byte pixel at the end of the surface does not
        // read beyond it.
        std::memcpy(&v, row + size_t(x) * bytes, bytes);
        (*pixels)[size_t(y) * size_t(w) + size_t(x)] = 0xFF000000u | (Channel(v, f.dwRBitMask) << 16) |
                                                       (Channel(v, f.dwGBitMask) << 8) | Channel(v, f.dwBBitMask);
      }
    }
  }
  // Reached for a refused format too, since the surface is locked by then.
  surface->Unlock(nullptr);
  return ok;
}

bool OffscreenRenderer::ReadPixels(std::vector<uint32_t>* pixels) {
  return m_state->renderer && ReadTargetPixels(*m_state->renderer, pixels);
}

// ---- drawing ----

namespace {

void BeginFrame(GenRender& r, const D3DVECTOR& direction, const D3DVECTOR& position, float roll) {
  r.SetViewer(direction, position, roll);
  r.Clear(nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER);
  r.BeginScene();
}

bool EndFrame(GenRender& r) { return SUCCEEDED(r.EndScene()); }

}  // namespace

namespace {

// Straight down from high above through a narrow field, so the picture is nearly a map:
// the rolled view puts east to the right and north up.
struct PlanFrame {
  D3DVECTOR eye;
  D3DVECTOR down{0, -1, 0};
  float roll = 3.14159265f / 2;
  CPoly view{TRUE, TRUE, TRUE, FALSE, FALSE};
};

void BeginPlan(GenRender& r, float centreX, float centreZ, float width, PlanFrame* frame) {
  const float aspect = float(r.Width()) / float(r.Height());
  // Fits the asked width into the target's shorter side. For width 1000, a 640x320 target has
  // aspect 2 and shows 2000 by 1000; a 320x640 one has aspect 0.5 and shows 1000 by 2000.
  const float halfHeight = std::max(width / 2, width / 2 / aspect);
  const float fov = 0.2f;
  const float distance = halfHeight / std::tan(fov / 2);
  const float top = 6000.0f;  // above every hill, tree and roof
  // The eye's height equals the distance, so the near plane lies at height 6000 and the far one at
  // -2000, a thin slab that spares depth precision. Close views would put the near plane behind
  // the eye: width 1000 on a square target gives a distance of about 4983, and the near plane is
  // held at 10.
  r.SetProjection(std::max(10.0f, distance - top), distance + 2000.0f, fov);
  frame->eye = D3DVECTOR(centreX, distance, centreZ);
  BeginFrame(r, frame->down, frame->eye, frame->roll);
  const float halfWidth = halfHeight * aspect;
  PlanViewPolygon(centreX - halfWidth, centreZ - halfHeight, centreX + halfWidth, centreZ + halfHeight, &frame->view);
}

bool EndPlan(GenRender& r) {
  const bool ok = EndFrame(r);
  // Puts back the projection that DrawPerspective uses, so the plan's narrow field does not linger
  // in the renderer.
  r.SetProjection(10.0f, 200000.0f, 0.785398f);
  return ok;
}

// The library of a course that has the GUID; null when the course did not open it.
LibraryC* LibraryOf(TurfdexManager& course, const GUID& guid) {
  for (int i = 0; i < course.GetLibraryCount(); ++i) {
    LibraryC* library = course.GetLibrary(i);
    if (library != nullptr && IsEqualGUID(library->GetId(), guid)) return library;
  }
  return nullptr;
}

}  // namespace

bool DrawPlan(GenRender& r, Course& course, float centreX, float centreZ, float width) {
  if (!r.IsInitialized() || width <= 0) return false;
  PlanFrame frame;
  BeginPlan(r, centreX, centreZ, width, &frame);
  // Set for each picture, as a perspective drawing leaves the flag false.
  g_bTerrainTopView = true;
  g_pTerrainOverrideTexture = nullptr;
  course.Root()->Render(frame.eye, frame.down, &r, frame.roll, CRect(0, 0, 0, 0), frame.view);
  course.Root()->RenderObjects(CRect(0, 0, 0, 0), &r, frame.view);
  return EndPlan(r);
}

bool DrawCompiledPlan(GenRender& r, TurfdexManager& course, float centreX, float centreZ, float width) {
  if (!r.IsInitialized() || width <= 0 || course.Header() == nullptr) return false;
  PlanFrame frame;
  BeginPlan(r, centreX, centreZ, width, &frame);
  // Each patch's groups as the terrain draws itself: one texture, its points and triangles.
  // Course textures are cached under the course's GUID and their course index.
  GUID key = *course.GetCourseGUID();
  std::vector<TerrainVertex> points;
  std::vector<unsigned short> corners;
  bool ok = true;
  // The views outlive the first pass, so that objects are drawn after the ground of all patches.
  std::vector<course_layout::PatchView> patches(size_t(course.PatchCount()));
  for (int i = 0; i < course.PatchCount() && ok; ++i) {
    course_layout::PatchView& view = patches[size_t(i)];
    ok = course.GetPatchView(i, &view);
    for (int g = 0; ok && view.terrain != nullptr && g < view.terrain->numGroups; ++g) {
      const tagPolyGroup& group = view.terrain->Group(g);
      BYTE* texture = course.GetTexture(group.texture);
      // A group without a texture is left out; the drawing does not fail for it.
      if (texture == nullptr) continue;
      const FileVertex* stored = view.terrain->GetPoints(g);
      points.resize(size_t(group.numPoints));
      for (size_t k = 0; k < points.size(); ++k) points[k] = stored[k].ToVertex();
      const PolyIndex* polys = view.terrain->GetPolys(g);
      // Three corners a triangle: 100 triangles take 300 indices.
      corners.resize(size_t(group.numPolys) * 3);
      for (size_t k = 0; k < corners.size(); ++k) corners[k] = polys[k];
      r.SetTexture(texture, key, group.texture);
      r.SetPolys(corners.data(), group.numPolys);
      r.SetPoints(points.data(), int(points.size()));
      r.Render(frame.down, frame.eye, frame.roll);
    }
  }
  // The renderer must not keep pointing into the arrays freed on return.
  r.SetPolys(nullptr, 0);
  r.SetPoints(nullptr, 0);
  for (const course_layout::PatchView& view : patches) {
    // After a failed patch no objects are drawn, yet control still reaches EndPlan.
    if (!ok) break;
    for (int t = 0; t < view.numTrees; ++t) {
      course_layout::TreeRecord tree;
      std::memcpy(&tree, &view.trees[t], sizeof(tree));
      GUID guid{};
      int item = 0;
      LibraryC* library = course.GetTreeLibraryInfo(tree.object, &guid, &item) ? LibraryOf(course, guid) : nullptr;
      tagPolyObject* large = library != nullptr ? library->GetLargeObject(item) : nullptr;
      // Rejects a missing item and guards the division below against a zero height.
      if (large == nullptr || !(large->Height() > 0)) continue;
      // The small item is drawn at the large one's proportions: an item 200 wide and 400 high, on
      // a tree 600 high, gives a width of 300.
      r.RenderObjectTopView(library->GetSmallObject(item), tree.x, tree.y, tree.z,
                            large->Width() * tree.height / large->Height(), library);
    }
    for (int s = 0; s < view.numStructures; ++s) {
      course_layout::StructureRecord structure;
      std::memcpy(&structure, &view.structures[s], sizeof(structure));
      // A course's structure names its library and item, as its textures do.
      const tagDescriptor* d = course.View().Descriptor(kTableStructures, structure.structure);
      LibraryC* library = d != nullptr ? course.GetLibrary(d->LibraryIndex()) : nullptr;
      if (library == nullptr) continue;
      r.RenderSurfaceStructure(library->GetSurfStruct(int(d->location2)), structure.x, structure.y, structure.z,
                               structure.scale, structure.angle, library);
    }
  }
  // EndPlan stands first so that the scene is closed and the projection restored even when ok is
  // false.
  return EndPlan(r) && ok;
}

bool DrawPerspective(GenRender& r, Course& course, const D3DVECTOR& eye, const D3DVECTOR& look, int sky) {
  if (!r.IsInitialized()) return false;
  const D3DVECTOR direction(look.x - eye.x, look.y - eye.y, look.z - eye.z);
  r.SetProjection(10.0f, 200000.0f, 0.785398f);
  BeginFrame(r, direction, eye, 0.0f);
  CPoly view(TRUE, TRUE, TRUE, FALSE, FALSE);
  PerspectiveWedge(r, &view);
  g_bTerrainTopView = false;
  g_pTerrainOverrideTexture = nullptr;
  course.Root()->Render(eye, direction, &r, 0.0f, CRect(0, 0, 0, 0), view);
  // As the editor's perspective pane does: the sky after the terrain, depth-tested without
  // writing depth, so it fills only where no ground is; the panorama rings the horizon just
  // below the lowest ground.
  LibraryC* skies = course.SkyLibrary();
  if (sky > 0 && skies) {
    // Sky types count from 1 and blocks from 0, so sky 1 takes block 0.
    r.RenderPanoramaBlock(reinterpret_cast<tagPolyObject*>(skies->GetPanBlock(sky - 1, false)), skies, nullptr, true);
    r.RenderPan(course.Library(), course.LowestTerrainHeight() - 20.0f, PAN_DEFAULT);
  }
  // Objects follow the sky, so they are drawn over it where they rise above the ground.
  course.Root()->RenderObjects(CRect(0, 0, 0, 0), &r, view);
  return EndFrame(r);
}

}  // namespace scene
