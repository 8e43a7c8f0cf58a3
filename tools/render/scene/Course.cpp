/*
 * Builds a complete golf course from a seed: a hilly square of ground, three holes and a pond cut
 * into it, then a club house and trees. Generate does the work in a fixed order, because each
 * stage relies on the one before: libraries and textures, the triangulated root, the inserted
 * outlines, lighting, and last the objects, which need the finished ground for their height and
 * place. Everything lives in one Course::State, whose document serves the terrain model, and the
 * accessors below only read from it.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include "tools/render/scene/Scene.h"
#include "turfdex/format/ContainerRecords.h"
#include "turfdex/library/LibraryC.h"
#include "model/services/CourseDocument.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/CTerrainTextureLookup.h"
#include "model/objects/CLibObject.h"
#include "render/renderer/GenRender.h"
#include "model/triangulation/Tin.h"

namespace scene {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kCourseSize = 40000.0f;

// The document services the terrain model asks for: the course's size, the renderer's
// default sun (shining down from the south-west), its one library and the texture lookup
// over it, and nothing to redraw or undo.
class SceneDocument : public CCourseDocumentServices {
 public:
  // The lookup is given this document's address, so the document must stay where it was built.
  SceneDocument() : lookup(this) {}
  int GetCourseWidth() const override { return int(kCourseSize) + 10; }
  int GetCourseLength() const override { return int(kCourseSize) + 10; }
  void SetModifiedFlag(BOOL) override {}
  // Both marks start at 0, so lowest can only go down from there; Generate replaces it with a
  // measured value at the end.
  void RecordTerrainHeight(float y) override {
    highest = std::max(highest, y);
    lowest = std::min(lowest, y);
  }
  void SetHighlightOutline(const CPoly*) override {}
  void GetLightDirection(D3DVECTOR* d) const override { *d = D3DVECTOR(0.366069f, -0.855563f, -0.366069f); }
  void RedrawCameras(const CRect*, UINT, bool) override {}
  void PushUndo(CUndoAction*) override {}
  // Answers null for any other GUID, and also until Generate has set library.
  LibraryC* FindLibrary(const GUID& guid, BOOL) override {
    return library != nullptr && IsEqualGUID(guid, library->GetId()) ? library : nullptr;
  }
  float GetLowestTerrainHeight() const override { return lowest; }
  CTerrainTextureLookup* GetTextureLookup() override { return &lookup; }

  float highest = 0.0f;
  float lowest = 0.0f;
  LibraryC* library = nullptr;
  CTerrainTextureLookup lookup;
};

// A placed object of the course as the editor places one: a tree or a structure of the
// library, at the scene's scale of its model.
CLibObject* Place(const PlacedObject& o, LibraryC& library) {
  const D3DVECTOR at(o.x, o.y, o.z);
  CLibObject* placed = o.structure ? static_cast<CLibObject*>(new CHouse(library.GetId(), o.item, &library, &at))
                                   : new CTree(library.GetId(), o.item, &library, &at);
  // The scale becomes an absolute height: a tree at 1.25 stands a quarter taller than its model.
  placed->m_fHeight = o.scale * ModelHeight(placed->GetLargeObject());
  placed->m_fRotation = o.rotation;
  return placed;
}

TerrainVertex Vertex(float x, float y, float z) {
  TerrainVertex v{};
  v.x = x;
  v.y = y;
  v.z = z;
  v.diffuse = 0xFFFFFFFFu;
  return v;
}

// Gentle hills: a few long waves, never below ground level 0.
float RollingHeight(float x, float z) {
  // The waves add up to at most 590, so the height stays between 110 and 1290.
  return 700.0f + 320.0f * std::sin(x / 6100.0f) * std::cos(z / 7300.0f) + 180.0f * std::sin(z / 4100.0f + 1.3f) +
         90.0f * std::sin((x + z) / 2300.0f);
}

// A closed outline (counter-clockwise, x east and z north) of an ellipse with semi-axes
// `along` (on the direction `angle`) and `across`, with points about `spacing` apart.
TerrainVertexList Ellipse(float cx, float cz, float along, float across, float angle, float spacing,
                          float wobble = 0.0f) {
  // An approximation of the perimeter, good enough to choose a point count. Semi-axes 380 and 240
  // give about 1997, which at a spacing of 90 makes 22 points; small shapes still get 12.
  const float perimeter = 2 * kPi * std::sqrt((along * along + across * across) / 2);
  const int n = std::max(12, int(perimeter / spacing));
  const float c = std::cos(angle), s = std::sin(angle);
  TerrainVertexList points;
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * float(i) / float(n);
    // The wobble swells and shrinks the radius three times per turn; 0.06 keeps it between 0.94
    // and 1.06 of the plain ellipse.
    const float r = 1.0f + wobble * std::sin(3 * a + angle);
    const float u = along * r * std::cos(a), v = across * r * std::sin(a);
    points.push_back(Vertex(cx + u * c - v * s, 0, cz + u * s + v * c));
  }
  return points;
}

// Here along and across are half lengths, so 500 by 260 gives a box of 1000 by 520. Each side runs
// from its own corner up to but not including the next, so no corner appears twice and the outline
// is left open, as in Ellipse.
TerrainVertexList Rectangle(float cx, float cz, float along, float across, float angle, float spacing) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float corners[4][2] = {{-along, -across}, {along, -across}, {along, across}, {-along, across}};
  TerrainVertexList points;
  for (int k = 0; k < 4; ++k) {
    const float* a = corners[k];
    const float* b = corners[(k + 1) % 4];
    const int n = std::max(2, int(std::hypot(b[0] - a[0], b[1] - a[1]) / spacing));
    for (int i = 0; i < n; ++i) {
      const float t = float(i) / float(n);
      const float u = a[0] + (b[0] - a[0]) * t, v = a[1] + (b[1] - a[1]) * t;
      points.push_back(Vertex(cx + u * c - v * s, 0, cz + u * s + v * c));
    }
  }
  return points;
}

// Tee and green centres on the ground plane; the heights come from the terrain.
struct Hole {
  float teeX, teeZ, greenX, greenZ;
};

// Three holes in north-south lanes and a pond between the second and the third.
constexpr Hole kHoles[] = {{8000, 5000, 9500, 27000}, {20000, 34000, 19000, 13000}, {31000, 7000, 32000, 22000}};

}  // namespace

// The document points to the library beside it and the root to the document, so a State must not
// be copied or moved. It is held by unique_ptr, which can change hands while the State keeps its
// address.
struct Course::State {
  SceneDocument document;
  LibraryC library;
  LibraryC sky;
  bool skyOpen = false;
  std::unique_ptr<CTerrain> root;
  std::vector<Feature> features;
  std::vector<PlacedObject> objects;

  ~State() {
    // The root goes first, while the document and the library that it and its objects were built
    // with still exist.
    root.reset();
    // The root made this the process-wide document; nobody may reach it once it is gone.
    if (g_pCourseDocument == &document) g_pCourseDocument = nullptr;
  }
};

Course::Course(std::unique_ptr<State> state) : m_state(std::move(state)) {}
// Defaulted here rather than in the header, because State is only complete in this file.
Course::~Course() = default;

float Course::Size() const { return kCourseSize; }
CTerrain* Course::Root() { return m_state->root.get(); }
LibraryC* Course::Library() { return &m_state->library; }
LibraryC* Course::SkyLibrary() { return m_state->skyOpen ? &m_state->sky : nullptr; }
const std::vector<Feature>& Course::Features() const { return m_state->features; }
const std::vector<PlacedObject>& Course::Objects() const { return m_state->objects; }
int Course::HoleCount() const { return int(std::size(kHoles)); }

namespace {

// Visits t and all its descendants. The caller must start lowest above any height on the course.
void LowestVertex(CTerrain* t, float* lowest) {
  for (const TerrainVertex& v : t->GetVertices()) *lowest = std::min(*lowest, v.y);
  for (int k = 0; k < t->GetChildCount(); ++k) LowestVertex(t->GetChild(k), lowest);
}

// Adds to the caller's totals, which must start at 0. The terrain itself is counted as well as its
// children, so a lone root gives 1.
void CountTerrains(CTerrain* t, DWORD* triangles, int* terrains) {
  *triangles += t->GetTriangleCount();
  ++*terrains;
  for (int k = 0; k < t->GetChildCount(); ++k) CountTerrains(t->GetChild(k), triangles, terrains);
}

}  // namespace

DWORD Course::TriangleCount() const {
  DWORD triangles = 0;
  int terrains = 0;
  CountTerrains(m_state->root.get(), &triangles, &terrains);
  return triangles;
}

int Course::TerrainCount() const {
  DWORD triangles = 0;
  int terrains = 0;
  CountTerrains(m_state->root.get(), &triangles, &terrains);
  return terrains;
}

float Course::LowestTerrainHeight() const { return m_state->document.GetLowestTerrainHeight(); }

float Course::Elevation(float x, float z) { return m_state->root->GetElevation(x, 0, z, TRUE, nullptr); }

void Course::TeeView(int hole, D3DVECTOR* eye, D3DVECTOR* look) {
  // A hole number out of range takes the nearest valid one: 7 shows the third hole.
  const Hole& h = kHoles[std::clamp(hole, 0, HoleCount() - 1)];
  const float dx = h.greenX - h.teeX, dz = h.greenZ - h.teeZ;
  const float length = std::hypot(dx, dz);
  // The eye stands 1200 behind the tee on the line from the green. For the first hole, about 22051
  // long, that is near x 7918, z 3803.
  const float ex = h.teeX - dx / length * 1200.0f, ez = h.teeZ - dz / length * 1200.0f;
  *eye = D3DVECTOR(ex, std::max(0.0f, Elevation(ex, ez)) + 420.0f, ez);
  *look = D3DVECTOR(h.greenX, std::max(0.0f, Elevation(h.greenX, h.greenZ)), h.greenZ);
}

// Returns null with the reason in error as soon as a required stage fails; the half-built State is
// then released with everything in it.
std::unique_ptr<Course> Course::Generate(const std::string& dataFolder, const CourseOptions& options,
                                         std::string* error) {
  auto fail = [error](const std::string& why) -> std::unique_ptr<Course> {
    if (error) *error = why;
    return nullptr;
  };
  // The triangulation reports refused points on its diagnostic channel; a generated course
  // may drop a few and nobody reads them.
  TinSetDiagnosticSink([](const char*) {});
  auto state = std::make_unique<State>();
  const std::string libraryPath = dataFolder + "/Libraries/Default.qcl";
  const std::string skyPath = dataFolder + "/Courses/Skydome.qcl";
  if (!state->library.Init(libraryPath.c_str(), nullptr)) return fail("cannot open the object library " + libraryPath);
  // Without the sky domes the plan still draws; SkyLibrary() answers null.
  state->skyOpen = state->sky.Init(skyPath.c_str(), nullptr);
  LibraryC& library = state->library;
  // Must come before the texture lookups below, since FindLibrary finds nothing without it.
  state->document.library = &library;
  const GUID guid = library.GetId();
  // Every surface is the lookup's first texture of its kind, as the editor's shapes take them.
  const CTerrainTextureLookup& lookup = state->document.lookup;
  auto texture = [&](int type) {
    // The index found is checked against the texture's own flags, so an index of another kind
    // turns into -1, as does any answer from a library without textures. The loop below refuses
    // the course on -1.
    const int t = lookup.FindTextureOfType(guid, type);
    const int kinds = library.GetTextureCount() > 0 ? int(CTerrainTextureLookup::TerrainFlags(&library, t)) : 0;
    return (kinds & int(CTerrainTextureLookup::FlagOfType(type))) != 0 ? t : -1;
  };
  const int rough = texture(kTextureRough);
  const int fairway = texture(kTextureFairway), green = texture(kTextureGreen);
  const int sand = texture(kTextureBunkerSand), water = texture(kTextureWater), tee = texture(kTextureTeeBox);
  for (int t : {rough, fairway, green, sand, water, tee}) {
    if (t < 0) return fail("the object library " + libraryPath + " lacks a terrain texture of the course's kinds");
  }
  if (library.GetObjectCount() < 1) return fail("the object library " + libraryPath + " holds no trees");

  // The root: the course square with free points on a jittered grid, two triangles a point.
  std::mt19937 rng(options.seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Half the wanted triangles, since each point brings about two. The upper limit leaves 5000
  // vertices free for the outlines. If it does not apply, 20000 triangles give 10000 points, a
  // side of 100 and cells of 400.
  const int wanted = std::clamp(options.triangles / 2, 64, int(CTerrain::kMaxVertices) - 5000);
  const int side = std::max(8, int(std::sqrt(float(wanted))));
  const float cell = kCourseSize / float(side);
  const float spacing = std::max(cell, 120.0f);
  // The four corners must stay first in the list, because the breakline below names them as 0 to
  // 3.
  TerrainVertexList vertices = {Vertex(0, RollingHeight(0, 0), 0), Vertex(kCourseSize, RollingHeight(kCourseSize, 0), 0),
                                Vertex(kCourseSize, RollingHeight(kCourseSize, kCourseSize), kCourseSize),
                                Vertex(0, RollingHeight(0, kCourseSize), kCourseSize)};
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      // The point keeps to the middle 70 percent of its cell, so neighbours in a row stay at least
      // 0.3 of a cell apart in x. With cells of 400, column 2 runs from 860 to 1140.
      const float x = (float(c) + 0.15f + 0.7f * unit(rng)) * cell;
      const float z = (float(r) + 0.15f + 0.7f * unit(rng)) * cell;
      vertices.push_back(Vertex(x, RollingHeight(x, z), z));
    }
  }
  state->root = std::make_unique<CTerrain>(&state->document);
  CTerrain& root = *state->root;
  root.GetVertices() = vertices;
  root.GetBreaklines() = {TerrainBreakline{{0, 1, 2, 3, 0}}};
  root.SetTexture(guid, WORD(rough));
  if (!root.Triangulate(nullptr, nullptr)) return fail("the course's ground did not triangulate");

  // The feature is recorded only once its outline is in, so the list matches the terrain. The
  // radius is not the outline's size but that of a circle fitting inside it, such as 150 in a
  // bunker of 380 by 240; CompileCourse lays its hazard ring on it.
  auto insert = [&](SurfaceKind kind, int hole, int index, const TerrainVertexList& outline, float x, float z,
                    float radius) {
    if (!root.InsertOutline(guid, WORD(index), outline, FALSE)) return false;
    state->features.push_back(Feature{kind, hole, x, z, radius, index});
    return true;
  };
  // Outline points follow the grid's spacing but are at most 250 apart; as spacing is at least
  // 120, edge lies between 120 and 250.
  const float edge = std::min(spacing, 250.0f);
  for (int k = 0; k < int(std::size(kHoles)); ++k) {
    const Hole& h = kHoles[k];
    const float dx = h.greenX - h.teeX, dz = h.greenZ - h.teeZ;
    const float length = std::hypot(dx, dz), angle = std::atan2(dz, dx);
    const float ux = dx / length, uz = dz / length;  // along the hole
    const float vx = -uz, vz = ux;                   // across, to the left
    bool ok = insert(SurfaceKind::kTeeBox, k, tee, Rectangle(h.teeX, h.teeZ, 500, 260, angle, edge), h.teeX, h.teeZ, 200);
    // The fairway starts 2000 past the tee and stops 1700 short of the green's centre. On the
    // first hole the end is about 20351, so mid is about 11176 and half about 9176.
    const float start = 2000.0f, end = length - 1700.0f;
    const float mid = (start + end) / 2, half = (end - start) / 2;
    const float fx = h.teeX + ux * mid, fz = h.teeZ + uz * mid;
    // From here on each insert runs only if the ones before it succeeded, so the first refusal
    // stops the hole. The fairway must be in before the bunker that lies inside it.
    ok = ok && insert(SurfaceKind::kFairway, k, fairway, Ellipse(fx, fz, half, 1500, angle, edge, 0.06f), fx, fz, 900);
    // A bunker in the fairway (a child of the fairway) and two beside the green.
    const float bx = h.teeX + ux * (mid + half * 0.3f) + vx * 650, bz = h.teeZ + uz * (mid + half * 0.3f) + vz * 650;
    ok = ok && insert(SurfaceKind::kBunker, k, sand, Ellipse(bx, bz, 380, 240, angle + 0.4f, std::min(edge, 90.0f)), bx, bz, 150);
    ok = ok && insert(SurfaceKind::kGreen, k, green, Ellipse(h.greenX, h.greenZ, 950, 780, angle + 0.3f, std::min(edge, 150.0f), 0.05f),
                      h.greenX, h.greenZ, 600);
    // One bunker on each side of the green, 1350 from its centre and set back 200 towards the tee.
    for (int side2 : {-1, 1}) {
      const float sx = h.greenX + vx * 1350.0f * float(side2) - ux * 200.0f;
      const float sz = h.greenZ + vz * 1350.0f * float(side2) - uz * 200.0f;
      ok = ok && insert(SurfaceKind::kBunker, k, sand, Ellipse(sx, sz, 420, 260, angle + 1.2f, std::min(edge, 90.0f)), sx, sz, 160);
    }
    if (!ok) return fail("a hole's terrain could not be inserted into the course");
  }
  // Hole -1 means that the pond belongs to no hole; CompileCourse passes over it when it goes
  // through the holes, but still takes it as a hazard.
  if (!insert(SurfaceKind::kWater, -1, water, Ellipse(26000, 30500, 2200, 1500, 0.3f, edge, 0.08f), 26000, 30500, 1100))
    return fail("the pond could not be inserted into the course");
  // Runs after the last outline, so the inserted terrains are present when the light is computed.
  root.ComputeLightingInRect(root.GetOutline().GetBoundingRect());
  // As a loading course would, the document knows the lowest ground for the view culling.
  float lowest = 1e30f;
  LowestVertex(&root, &lowest);
  // Assigned rather than passed to RecordTerrainHeight, whose minimum would stay at 0 on ground
  // that lies wholly above it.
  state->document.lowest = lowest;

  // Trees on the rough only, their crowns clear of every other terrain; the club house
  // beside the first tee.
  auto onRough = [&](float x, float z, float clearance) {
    // Tests the point and eight around it in a 3 by 3 grid: i = 5 is one clearance to the east. A
    // point where no terrain is found fails as well, since null is not the root.
    for (int i = 0; i < 9; ++i) {
      const float px = x + clearance * float(i % 3 - 1), pz = z + clearance * float(i / 3 - 1);
      if (root.FindTerrainAt(px, 0, pz) != &root) return false;
    }
    return true;
  };
  // The club house goes into the list before any tree, so the trees keep their distance from it.
  // It is left out if the library has no structures or the spot is not clear rough.
  if (library.GetStructInfoCount() > 0) {
    const float x = 4200, z = 2600;
    if (onRough(x, z, 900)) state->objects.push_back(PlacedObject{true, 0, x, root.GetElevation(x, 0, z, TRUE, nullptr), z, 0.5f, 1.0f});
  }
  // The margin of 600 exceeds the trees' clearance of 350, so the points tested by onRough stay
  // inside the square.
  std::uniform_real_distribution<float> where(600.0f, kCourseSize - 600.0f), turn(0.0f, 2 * kPi), size(0.8f, 1.25f);
  const int kinds = library.GetObjectCount();
  int planted = 0;
  // The cap of 50 attempts per tree ends the loop on a crowded course, which may then hold fewer
  // trees than asked for.
  for (int attempts = 0; planted < options.trees && attempts < options.trees * 50; ++attempts) {
    const float x = where(rng), z = where(rng);
    if (!onRough(x, z, 350)) continue;
    bool apart = true;
    for (const PlacedObject& o : state->objects) {
      const float gap = o.structure ? 1500.0f : 180.0f;
      // Too close means close on both axes: two trees 200 apart in x alone are accepted.
      if (std::abs(o.x - x) < gap && std::abs(o.z - z) < gap) {
        apart = false;
        break;
      }
    }
    if (!apart) continue;
    // Mostly oaks and pines, a few shrubs.
    const float pick = unit(rng);
    // The clamp covers libraries with fewer than three kinds: with two, a pick of 0.95 gives item
    // 1. The object count was checked above, so the index is not negative.
    const int item = std::min(kinds - 1, pick < 0.45f ? 0 : pick < 0.9f ? 1 : 2);
    // Braces evaluate their values from left to right, so the turn is drawn before the size; in a
    // call with parentheses that order would not be fixed.
    state->objects.push_back(PlacedObject{false, item, x, root.GetElevation(x, 0, z, TRUE, nullptr), z, turn(rng), size(rng)});
    ++planted;
  }
  for (const PlacedObject& o : state->objects) {
    // Each object is attached to the terrain it stands on, or to the root where none is found.
    CTerrain* ground = root.FindTerrainAt(o.x, 0, o.z);
    (ground != nullptr ? ground : &root)->AddObject(Place(o, library));
  }
  return std::unique_ptr<Course>(new Course(std::move(state)));
}

}  // namespace scene
