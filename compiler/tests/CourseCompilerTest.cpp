// The course compiler end to end: a course handed over as the editor hands it, written,
// registered and read back through the course data manager; refused calls; failed writes;
// the lighting pass.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "compiler/CourseCompiler.h"
#include "compiler/CourseLighting.h"
#include "turfdex/course/TurfdexManager.h"
#include "turfdex/testsupport/TurfdexTestSupport.h"

using namespace course_layout;

namespace {

const GUID kCourse = {0xC0DE0001, 1, 2, {7, 7, 7, 7, 7, 7, 7, 7}};
const GUID kGround = {0x6A0D0001, 3, 4, {1, 1, 1, 1, 1, 1, 1, 1}};

// Ground library textures.
constexpr WORD kFairway = 0, kWater = 1, kGreen = 2;

TextureItem Texture(const std::string& name, DWORD kind, DWORD props, BYTE fill) {
  return TerrainTexture(name, kind, props, fill, 64);
}

// The compiler finds a library by GUID through its registry entry, so the file must be both
// written and registered before an Add call names it.
std::string RegisterLibrary(const LibraryWriter& w, const GUID& guid, const std::string& file,
                            const ScratchRegistry& registry) {
  const std::string path = registry.Folder().File(file);
  std::string error;
  EXPECT_TRUE(w.Write(path, &error)) << error;
  ScratchRegistry::RegisterLibrary(guid, file, path);
  return path;
}

// A square grid of n x n points over [x0, x0 + side] x [z0, z0 + side], rising gently to the
// east so that its shading is known, every vertex grey as the editor shades it.
struct Mesh {
  std::vector<TerrainVertex> vertices;
  std::vector<WORD> faces;
  DWORD FaceCount() const { return DWORD(faces.size() / 3); }
};

// n must be at least 2, because the spacing divides by n - 1, and at most 255, so that the point
// count still fits the WORD the compiler takes. Grid(21, 0, 0, 8000) gives 441 points 400 apart
// and 2 * 20 * 20 = 800 triangles. Height depends on x alone, so a slope of 0.01 reaches 80 at x =
// 8000.
Mesh Grid(int n, float x0, float z0, float side, float slope = 0.0f) {
  Mesh m;
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      TerrainVertex v{};
      v.x = x0 + side * float(c) / float(n - 1);
      v.z = z0 + side * float(r) / float(n - 1);
      v.y = v.x * slope;
      v.diffuse = 0xFF404040u;
      v.tu = v.x / 192.0f;
      v.tv = v.z / 192.0f;
      m.vertices.push_back(v);
    }
  }
  for (int r = 0; r + 1 < n; ++r) {
    for (int c = 0; c + 1 < n; ++c) {
      const WORD a = WORD(r * n + c), b = WORD(a + 1), d = WORD(a + n), e = WORD(d + 1);
      // Each square is cut along the diagonal from b to d. Both halves list their corners in the
      // same turning direction, so their normals point to the same side and the shading test can
      // expect one grey for the whole slope.
      for (WORD k : {a, d, b, b, d, e}) m.faces.push_back(k);
    }
  }
  return m;
}

CVector3 P(float x, float y, float z) { return CVector3(x, y, z); }

// Sections differ only in x, so StartPtX alone tells the test which one it has read back.
Turfdex::GallerySection Section(float x) {
  Turfdex::GallerySection s;
  s.StartPtX = x;
  s.StartPtZ = 100;
  s.EndPtX = x + 500;
  s.EndPtZ = 100;
  s.LookDirection = 10;
  s.StartPtWeight = s.EndPtWeight = 1;
  s.NumRows = 1;
  s.Rows[0] = {1.0f, 80.0f};
  return s;
}

// The progress callback gets nothing but the value, so what it sees is kept in globals. They
// outlive a test, which is why the list is cleared before the write that is to be observed.
std::vector<WORD> g_progress;
std::thread::id g_progressThread;
void RecordProgress(WORD value) {
  g_progress.push_back(value);
  g_progressThread = std::this_thread::get_id();
}

class CourseCompilerTest : public ::testing::Test {
 protected:
  // The order of the Add calls fixes the item numbers: textures must match kFairway, kWater and
  // kGreen. The counts matter as well. With three trees and one structure, tree 3 and structure 1
  // are the first numbers the library lacks, and the refused-call cases rely on that.
  void SetUp() override {
    LibraryWriter ground;
    ground.SetName("Ground");
    ground.SetGuid(kGround);
    ground.AddTexture(Texture("fairway.dds", 1, 0, 0xF0));
    ground.AddTexture(Texture("water.dds", 64, tagTerrainInfoSection::kWaterBit, 0xF1));
    ground.AddTexture(Texture("green.dds", 2, 0, 0xF2));
    ground.SetTextureType(kTextureFairway, kFairway);
    ground.SetTextureType(kTextureWater, kWater);
    ground.SetTextureType(kTextureGreen, kGreen);
    for (int i = 0; i < 3; ++i) {
      // The three trees have the same content, so a course can only be checked for the right one
      // by the item number it names.
      ObjectItem o;
      o.small = SquareObject("tree small", 1, 0);
      o.large = SquareObject("tree large", 1, 0);
      ground.AddObject(o);
    }
    BlockItem house;
    house.data = SquareObject("house", 1, 0);  // 10 wide, 5 high
    ground.AddStructure(house);
    // The two sounds differ in their fill byte. The course uses only the second, so its number
    // there differs from its number in the library.
    for (int i = 0; i < 2; ++i) {
      BlockItem sound;
      sound.data = Bytes(80, BYTE(i));
      ground.AddSound(sound);
    }
    BlockItem pan;
    pan.data = SquareObject("pan", 1, 0);
    ground.AddPanBlock(pan);
    RegisterLibrary(ground, kGround, "ground.qcl", registry);
    out = registry.Folder().File("course.qcr");
  }

  // The course of the round trip: a 2 x 2 patch grid of fairway, a pond in the south-east
  // patch, trees, a house, a panorama, two holes, a hazard and a sound.
  void HandOver(CourseCompiler& c) {
    // The ASSERT macros need a void function, and a failing one leaves only HandOver, not the test
    // that called it. The order of the calls is part of the expected result: fairway comes first
    // and becomes course texture 0, the pond becomes texture 1.
    ASSERT_EQ(CourseCompiler::AddDefaultLights(), kCompileOk);
    ASSERT_EQ(c.AddTerrainPolys(kFairway, &kGround, WORD(fairway.vertices.size()), fairway.vertices.data(),
                                fairway.FaceCount(), fairway.faces.data(), false),
              kCompileOk);
    ASSERT_EQ(c.AddTerrainPolys(kWater, &kGround, WORD(pond.vertices.size()), pond.vertices.data(), pond.FaceCount(),
                                pond.faces.data(), false),
              kCompileOk);
    // Three trees are placed but only items 0 and 2 are used, so the course has two distinct
    // objects and its object 1 is library item 2.
    ASSERT_EQ(c.Add3DObject(0, kGround, 1000, 10, 1000, 400, -0.5f), kCompileOk);
    // The pond covers x from 4400 to 4800 and z from 400 to 800, so this tree stands 100 east of
    // its edge. It is the one tree the lighting test expects to be reflected.
    ASSERT_EQ(c.Add3DObject(2, kGround, 4900, 0, 600, 300, 1.0f), kCompileOk);  // beside the pond
    ASSERT_EQ(c.Add3DObject(0, kGround, 7000, 70, 7000, 350, 0.0f), kCompileOk);
    ASSERT_EQ(c.AddStructure(0, kGround, 2000, 20, 6000, 30.0f, 0.25f, true), kCompileOk);
    ASSERT_EQ(c.AddPanorama(kGround, false), kCompileOk);
    ASSERT_EQ(c.AddCourseParAndVelocity(71.5f, 1.25f), kCompileOk);
    // Each tee has its own x, from 100 to 104, so a tee stored in the wrong slot shows up when tee
    // 4 is read back.
    for (int t = 0; t < 5; ++t) ASSERT_EQ(c.AddHoleTee(0, t, P(100 + float(t), 1, 200)), kCompileOk);
    ASSERT_EQ(c.AddHolePar(0, 4), kCompileOk);
    ASSERT_EQ(c.AddHoleHandicap(0, 3), kCompileOk);
    // Pivots, pins and out-of-bounds points are added from index 0 upwards, as an index that would
    // leave a gap is refused.
    ASSERT_EQ(c.AddHolePivot(0, 0, P(1000, 0, 2000)), kCompileOk);
    ASSERT_EQ(c.AddHolePivot(0, 1, P(3000, 0, 4000)), kCompileOk);
    ASSERT_EQ(c.AddHolePin(0, 0, P(3500, 2, 4500)), kCompileOk);
    ASSERT_EQ(c.AddHolePin(0, 1, P(3500, 2, 4500)), kCompileOk);
    ASSERT_EQ(c.AddHoleOB(0, 0, 0, P(0, 0, 0)), kCompileOk);
    ASSERT_EQ(c.AddHoleOB(0, 0, 1, P(0, 0, 8000)), kCompileOk);
    // The gallery count is given before the sections, which are then accepted for indices 0 and 1
    // only.
    ASSERT_EQ(c.AddGallery(0, 2), kCompileOk);
    ASSERT_EQ(c.AddGallerySection(0, 0, Section(10)), kCompileOk);
    ASSERT_EQ(c.AddGallerySection(0, 1, Section(20)), kCompileOk);
    ASSERT_EQ(c.AddHolePar(18, 0), kCompileOk);
    for (int t = 0; t < 5; ++t) ASSERT_EQ(c.AddHoleTee(18, t, P(50, 0, 50)), kCompileOk);
    ASSERT_EQ(c.AddHolePin(18, 0, P(60, 0, 60)), kCompileOk);
    for (int j = 0; j < 3; ++j) ASSERT_EQ(c.AddCourseHazardPosition(1, j, P(float(j), 0, 5)), kCompileOk);
    ASSERT_EQ(c.AddCourseSoundPosition(kGround, 1, P(4000, 0, 4000), 600, 50, true), kCompileOk);
  }

  // An edge of 4000 on a frame of 8000 by 8000 gives the 2 x 2 patches the tests count on. The
  // triangle total is 800 + 32 = 832. The vertex count is only what the compiler is told, and 0 is
  // accepted although 466 points follow.
  std::unique_ptr<CourseCompiler> NewCompiler(WORD vertices = 0) {
    return std::make_unique<CourseCompiler>(kCourse, 0.0f, 0.0f, 8000.0f, 8000.0f,
                                            fairway.FaceCount() + pond.FaceCount(), vertices, "Round Trip", 4000);
  }

  // Registers the course as the editor's compile run does.
  CourseInfoC Register() {
    const std::string key = std::string(kCoursesKeyPath) + "\\" + ScratchRegistry::GuidText(kCourse);
    ScratchRegistry::SetString(HKEY_LOCAL_MACHINE, key, "Name", "Round Trip");
    ScratchRegistry::SetString(HKEY_LOCAL_MACHINE, key, "Filename", out);
    for (const char* empty : {"AVI", "Music", "Picture"}) ScratchRegistry::SetString(HKEY_LOCAL_MACHINE, key, empty, "");
    CourseInfoC info;
    EXPECT_TRUE(info.Init(kCourse));
    return info;
  }

  ScratchRegistry registry;
  std::string out;
  // The fairway's points are 400 apart, so its eleventh column and row lie exactly on the patch
  // border at 4000. No triangle crosses that border, but the points on it are needed by the
  // patches on both sides.
  Mesh fairway = Grid(21, 0, 0, 8000, 0.01f);
  Mesh pond = Grid(5, 4400, 400, 400);
};

// Every triangle as its three corners, sorted, so that two sets of triangles compare.
using Corner = std::array<float, 3>;
using Triangle = std::array<Corner, 3>;

// Sorting the corners drops the starting corner and the turning direction, so the comparison
// proves that the same points make up each triangle, not that its winding was kept.
void AddTriangles(const Mesh& m, std::vector<Triangle>* out) {
  for (size_t t = 0; t < m.faces.size(); t += 3) {
    Triangle tri;
    for (int k = 0; k < 3; ++k) {
      const TerrainVertex& v = m.vertices[m.faces[t + size_t(k)]];
      tri[size_t(k)] = {v.x, v.y, v.z};
    }
    std::sort(tri.begin(), tri.end());
    out->push_back(tri);
  }
}

TEST_F(CourseCompilerTest, ACompiledCourseReadsBackAsItWasHandedOver) {
  auto compiler = NewCompiler();
  HandOver(*compiler);
  g_progress.clear();
  ASSERT_EQ(compiler->Write(out.c_str(), RecordProgress), kCompileOk);
  // The compiler is gone before anything is read, so all that follows can come only from the file
  // and the registry.
  compiler.reset();
  ASSERT_FALSE(g_progress.empty());
  EXPECT_EQ(g_progress.front(), 0);
  EXPECT_EQ(g_progress.back(), 100);
  // Sorted allows a value to be reported twice, but never a step back.
  EXPECT_TRUE(std::is_sorted(g_progress.begin(), g_progress.end()));
  // Progress has to arrive on the thread that called Write, whatever threads the compile uses
  // itself.
  EXPECT_EQ(g_progressThread, std::this_thread::get_id());

  const CourseInfoC info = Register();
  TurfdexManager manager;
  ASSERT_TRUE(manager.Init(info, true)) << manager.LastError();
  EXPECT_TRUE(CGUIDUtils::IsEqualGuid(*manager.GetCourseGUID(), kCourse));
  EXPECT_TRUE(manager.IsLayvaneCourse());
  int libraries = 0;
  const GUID* guids = manager.GetLibGUIDS(&libraries);
  ASSERT_EQ(libraries, 1);
  EXPECT_TRUE(CGUIDUtils::IsEqualGuid(guids[0], kGround));
  EXPECT_STREQ(manager.GetLibNames(&libraries), "Ground");

  // Textures are the library's own blocks, in the order of first use.
  LibraryC ground;
  ASSERT_TRUE(ground.Init(registry.Folder().File("ground.qcl").c_str(), nullptr));
  // The library holds three textures, but no terrain uses kGreen, so the course carries two.
  ASSERT_EQ(manager.GetNumTextures(), 2);
  const WORD items[] = {kFairway, kWater};
  for (int t = 0; t < 2; ++t) {
    SCOPED_TRACE(t);
    const BYTE* course = manager.GetTexture(t);
    const BYTE* own = ground.GetTexture(items[t]);
    ASSERT_NE(course, nullptr);
    // The length compared is the one in the library's descriptor, so the course's copy must match
    // the library block to its last byte.
    EXPECT_EQ(std::memcmp(course, own, ground.GetTextureDescriptor(items[t])->size), 0);
  }
  EXPECT_TRUE(manager.IsWaterTexture(1));
  EXPECT_FALSE(manager.IsWaterTexture(0));
  EXPECT_EQ(Val(manager.Header()->textureTypes[kTextureWater]), 1);

  // Objects: two distinct trees, each naming its library item.
  ASSERT_EQ(manager.GetNum3DObjects(), 2);
  GUID library{};
  int item = -1;
  ASSERT_TRUE(manager.GetTreeLibraryInfo(1, &library, &item));
  EXPECT_TRUE(CGUIDUtils::IsEqualGuid(library, kGround));
  EXPECT_EQ(item, 2);
  EXPECT_NE(manager.GetLargeObject(1), nullptr);
  EXPECT_EQ(Val(manager.Header()->numStructures), 1);
  EXPECT_EQ(Val(manager.Header()->numSounds), 1);
  EXPECT_EQ(Val(manager.Header()->numPanBlocks), 1);

  // Patches: every triangle handed over lies whole in one patch; trees and the house stand
  // in the patches under their feet.
  ASSERT_EQ(manager.PatchCount(), 4);
  std::vector<Triangle> handed, stored;
  AddTriangles(fairway, &handed);
  AddTriangles(pond, &handed);
  int trees = 0;
  float houseHeight = 0;
  for (int i = 0; i < manager.PatchCount(); ++i) {
    PatchView view;
    ASSERT_TRUE(manager.GetPatchView(i, &view)) << manager.LastError();
    const tagPatch& record = *view.record;
    // The origin is read as an unsigned word and passed through LONG first, so that a negative
    // origin would not turn into a huge positive float.
    const float x0 = float(LONG(record.U32(kPatchOriginX))), z0 = float(LONG(record.U32(kPatchOriginZ)));
    for (int g = 0; view.terrain != nullptr && g < view.terrain->numGroups; ++g) {
      const FileVertex* p = view.terrain->GetPoints(g);
      const PolyIndex* c = view.terrain->GetPolys(g);
      for (int t = 0; t < view.terrain->Group(g).numPolys; ++t) {
        Triangle tri;
        float cx = 0, cz = 0;
        for (int k = 0; k < 3; ++k) {
          const FileVertex& v = p[c[3 * t + k]];
          tri[size_t(k)] = {v.x, v.y, v.z};
          cx += v.x / 3;
          cz += v.z / 3;
        }
        // The one unit of slack absorbs rounding: the centroid is summed here from thirds, while
        // the compiler divides the sum of the corners. The corners themselves may lie outside the
        // patch, so they are not tested against it.
        EXPECT_TRUE(cx >= x0 - 1 && cx <= x0 + 4001 && cz >= z0 - 1 && cz <= z0 + 4001);
        std::sort(tri.begin(), tri.end());
        stored.push_back(tri);
      }
    }
    // Water must be flagged in the patch that holds the pond and in no other. The pond ends at x =
    // 4800 and z = 800, well inside the patch with origin 4000, 0.
    EXPECT_EQ((record.U32(kPatchFlags) & kPatchHoldsWater) != 0, x0 == 4000 && z0 == 0);
    for (int t = 0; t < view.numTrees; ++t) {
      TreeRecord r;
      std::memcpy(&r, &view.trees[t], sizeof(r));
      // The upper bounds are exclusive because a foot exactly on a border belongs to the next
      // patch: with an edge of 4000, x = 4000 falls in column 1.
      EXPECT_TRUE(r.x >= x0 && r.x < x0 + 4000 && r.z >= z0 && r.z < z0 + 4000);
      ++trees;
    }
    if (view.numStructures > 0) {
      StructureRecord r;
      std::memcpy(&r, &view.structures[0], sizeof(r));
      EXPECT_EQ(Val(r.flags), kRecordPlacedFlag);
      EXPECT_EQ(Val(r.scale), 30.0f);
      houseHeight = Val(r.height);
    }
  }
  std::sort(handed.begin(), handed.end());
  std::sort(stored.begin(), stored.end());
  // Patch order differs from the order of handing over, hence the two sorts. The floats are
  // compared exactly, since splitting the ground must neither move a point nor lose or repeat a
  // triangle.
  EXPECT_EQ(stored, handed);
  EXPECT_EQ(trees, 3);
  // The stored height is the object's own height times its scale, 5 * 30 = 150.
  EXPECT_FLOAT_EQ(houseHeight, 5.0f * 30.0f);

  // Hole data.
  Positions positions;
  ASSERT_TRUE(manager.GetPositions(&positions)) << manager.LastError();
  EXPECT_EQ(positions.values.par, 71.5f);
  EXPECT_EQ(positions.values.velocity, 1.25f);
  // Holes are stored as a fixed run of 21, so an index stays valid for a hole nobody filled; hole
  // 5 below is simply empty.
  ASSERT_EQ(positions.holes.size(), 21u);
  const HoleData& hole = positions.holes[0];
  EXPECT_EQ(hole.par, 4);
  EXPECT_EQ(hole.handicap, 3);
  // One bit for each of the five tees that were set.
  EXPECT_EQ(hole.teeMask, 0x1F);
  EXPECT_EQ(hole.tees[4].x, 104.0f);
  ASSERT_EQ(hole.pivots.size(), 2u);
  EXPECT_EQ(hole.pivots[1].z, 4000.0f);
  ASSERT_EQ(hole.pins.size(), 2u);
  ASSERT_EQ(hole.outOfBounds.size(), 1u);
  EXPECT_EQ(hole.outOfBounds[0].points[1].z, 8000.0f);
  ASSERT_EQ(hole.galleries.size(), 2u);
  EXPECT_EQ(hole.galleries[1].StartPtX, 20.0f);
  EXPECT_EQ(hole.galleries[1].Rows[0].Spacing, 80.0f);
  EXPECT_EQ(positions.holes[18].pins.size(), 1u);
  EXPECT_TRUE(positions.holes[5].pins.empty());
  ASSERT_EQ(positions.hazards.size(), 1u);
  EXPECT_EQ(positions.hazards[0].index, 1);
  EXPECT_EQ(positions.hazards[0].points.size(), 3u);
  ASSERT_EQ(positions.sounds.size(), 1u);
  // Sounds are renumbered like textures: library item 1 is the first sound used, so it is sound 0
  // of the course.
  EXPECT_EQ(positions.sounds[0].sound, 0);
  EXPECT_TRUE(positions.sounds[0].loops);
  EXPECT_EQ(positions.sounds[0].radius, 600.0f);
  std::vector<StoredLight> lights;
  ASSERT_TRUE(manager.GetLights(&lights));
  EXPECT_EQ(lights.size(), DefaultLights().size());

  // Digests agree, and no block of the file lies outside it (none could ask the user to
  // retry a read).
  EXPECT_EQ(manager.MappedCourseC::GetCRC(), manager.ComputeCRC());
  DWORD courseDigest = 0, librariesDigest = 0;
  ASSERT_TRUE(TurfdexManager::GetCRC(kCourse, &courseDigest, &librariesDigest));
  EXPECT_EQ(courseDigest, manager.ComputeCRC());
  const ULONGLONG size = std::filesystem::file_size(out);
  for (tagDescriptor* d = manager.NextDescriptor(nullptr); d != nullptr; d = manager.NextDescriptor(d)) {
    if (d->IsNull()) continue;
    EXPECT_FALSE(d->IsOnHD());
    // The sum is taken in 64 bits. In 32 bits a location near the top of the range could wrap
    // round and pass as lying inside the file.
    EXPECT_LE(ULONGLONG(d->location) + d->size, size);
  }
  // The patches' data blocks are described in the patch table, so they are checked in a loop of
  // their own. None may be empty, as the fairway covers all four patches.
  for (int i = 0; i < manager.PatchCount(); ++i) {
    const tagDescriptor& d = manager.GetPatchTablePtr()[i].data;
    EXPECT_LE(ULONGLONG(d.location) + d.size, size);
    EXPECT_GT(Val(d.size), 0u);
  }
}

// Runs the pass in memory and on the file, requires the same bytes from both, and then checks the
// result against shading worked out by hand.
TEST_F(CourseCompilerTest, LightingShadesAsTheEditorAndMarksReflections) {
  auto compiler = NewCompiler();
  HandOver(*compiler);
  ASSERT_EQ(compiler->Write(out.c_str(), nullptr), kCompileOk);
  compiler.reset();
  const Bytes before = ReadBytes(out);

  // The same pass on one thread and on many gives the same bytes.
  Bytes one = before, many = before;
  LightingOptions options;
  options.treeLighting = true;
  options.threads = 1;
  ASSERT_EQ(LightCourseBytes(one, options), kCompileOk);
  options.threads = 6;
  ASSERT_EQ(LightCourseBytes(many, options), kCompileOk);
  EXPECT_EQ(one, many);

  ASSERT_EQ(CourseCompiler::DoLightingAndReflections(out.c_str(), true, true), kCompileOk);
  // The file on disk must equal the copy lit in memory, which ties the two entry points together:
  // writing the file adds nothing and loses nothing.
  EXPECT_EQ(ReadBytes(out), one);
  TurfdexManager manager;
  ASSERT_TRUE(manager.Init(Register(), false)) << manager.LastError();
  EXPECT_EQ(manager.MappedCourseC::GetCRC(), manager.ComputeCRC());
  // The ground rises one inch in a hundred to the east: the editor's sun (0.366, -0.856,
  // -0.366) on that slope's normal gives every inner point the same grey.
  const float length = std::sqrt(1.0f + 0.0001f);
  // The slope's normal is (-0.01, 1, 0) / length, and the light is its dot product with the
  // reversed sun direction. That is (0.00366 + 0.85556) / 1.00005 = 0.8592, and 255 times this is
  // 219.09, which the cast cuts to 219.
  const float level = (0.366069f * 0.01f + 0.855563f) / length;
  const DWORD grey = DWORD(255.0f * level);
  int reflected = 0, inner = 0;
  for (int i = 0; i < manager.PatchCount(); ++i) {
    PatchView view;
    ASSERT_TRUE(manager.GetPatchView(i, &view)) << manager.LastError();
    const DWORD flags = view.record->U32(kPatchFlags);
    // Comparing the masked flags with the full mask demands all three bits in every patch; testing
    // for non-zero would accept any one of them.
    EXPECT_EQ(flags & (kPatchLit | kPatchReflectionsMarked | kPatchObjectsLit),
              kPatchLit | kPatchReflectionsMarked | kPatchObjectsLit);
    reflected += view.record->U16(kPatchReflected);
    for (int g = 0; g < view.terrain->numGroups; ++g) {
      // The grey was worked out for the sloping fairway, course texture 0. The pond is flat and
      // has a different normal, so its points are left out.
      if (view.terrain->Group(g).texture != 0) continue;
      const FileVertex* p = view.terrain->GetPoints(g);
      for (int k = 0; k < view.terrain->Group(g).numPoints; ++k) {
        // Points on the course's rim have fewer triangles but the same plane.
        if (p[k].x > 0 && p[k].x < 8000 && p[k].z > 0 && p[k].z < 8000) {
          // Multiplying by 0x10101 copies the grey into red, green and blue: 219 is 0xDB, so the
          // expected colour is 0xFFDBDBDB. The 0x40 grey the mesh came with must be gone.
          EXPECT_EQ(Val(p[k].diffuse), 0xFF000000u | grey * 0x10101u) << Val(p[k].x) << "," << Val(p[k].z);
          ++inner;
        }
      }
    }
    for (int t = 0; t < view.numTrees; ++t) {
      TreeRecord r;
      std::memcpy(&r, &view.trees[t], sizeof(r));
      EXPECT_NE(r.flags & kRecordLit, 0);
      EXPECT_EQ(r.colour & 0xFF000000u, 0xFF000000u);
      // The tree beside the pond is recognised by its x of 4900. The other two must not carry the
      // flag, so marking every tree would fail here.
      EXPECT_EQ((r.flags & kRecordReflected) != 0, r.x == 4900.0f) << Val(r.x);
    }
  }
  // Guards against a loop that checked nothing. 19 * 19 = 361 fairway points lie inside the rim,
  // and those on a patch border are stored once for each patch that uses them.
  EXPECT_GT(inner, 300);
  EXPECT_EQ(reflected, 1);

  // A file that is not a compiled course is left as it was.
  const std::string other = registry.Folder().File("ground.qcl");
  const Bytes library = ReadBytes(other);
  EXPECT_EQ(CourseCompiler::DoLightingAndReflections(other.c_str(), true, false), kCompileBadFile);
  EXPECT_EQ(ReadBytes(other), library);
  EXPECT_EQ(CourseCompiler::DoLightingAndReflections(registry.Folder().File("none.qcr").c_str(), true, false),
            kCompileBadFile);
}

// Feeds the pass shortened and overwritten copies of a good course. Tree lighting is on and three
// threads are used, so that the optional work and the threaded path meet the damage too.
TEST_F(CourseCompilerTest, TheLightingPassRefusesADamagedCourse) {
  auto compiler = NewCompiler();
  HandOver(*compiler);
  ASSERT_EQ(compiler->Write(out.c_str(), nullptr), kCompileOk);
  const Bytes whole = ReadBytes(out);
  LightingOptions options;
  options.treeLighting = true;
  options.threads = 3;
  // Cut short anywhere: refused, with a reason.
  for (size_t size : {size_t(0), size_t(40), sizeof(tagCourse) - 1, whole.size() / 3, whole.size() / 2,
                      whole.size() - 1}) {
    SCOPED_TRACE(size);
    Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(size));
    std::string why;
    EXPECT_EQ(LightCourseBytes(cut, options, &why), kCompileBadFile);
    EXPECT_FALSE(why.empty());
  }
  // A run of bytes overwritten anywhere: lit or refused, never read outside the file.
  for (size_t at = 0; at + 4 <= whole.size(); at += whole.size() / 199 + 1) {
    SCOPED_TRACE(at);
    Bytes damaged = whole;
    std::memset(damaged.data() + at, 0xFF, 4);
    const int result = LightCourseBytes(damaged, options);
    // Both answers are allowed, because the four bytes may land in plain data such as a colour,
    // where the course keeps its structure.
    EXPECT_TRUE(result == kCompileOk || result == kCompileBadFile) << result;
  }
}

// Makes each refused call on a compiler that already holds the whole course, then writes it. Equal
// bytes show that the refusal left nothing behind, such as a library, a texture or a half-added
// point.
TEST_F(CourseCompilerTest, RefusedCallsAnswerTheirCodeAndChangeNothing) {
  const GUID unknown = {0xBAD, 0, 0, {}};
  const float nan = std::nanf("");
  const Mesh dense = Grid(200, 100, 100, 3000);  // 40000 points in the south-west patch
  Mesh badFaces = Grid(3, 0, 0, 100);
  // A 3 x 3 grid has vertices 0 to 8, so 9 is the first index that names none.
  badFaces.faces[4] = 9;
  using Call = std::function<int(CourseCompiler&)>;
  // The indices count on what HandOver added. Hole 0 has two pins, so pin 2 would be the next and
  // pin 3 leaves a gap; its gallery has sections 0 and 1, so 2 is past its end. A tree at 1e9 is a
  // finite number, yet it shares the code of NaN and infinity.
  const struct {
    const char* what;
    int expected;
    Call call;
  } cases[] = {
      {"hole -1", kCompileBadHole, [](CourseCompiler& c) { return c.AddHolePar(-1, 4); }},
      {"hole 21", kCompileBadHole, [](CourseCompiler& c) { return c.AddHoleTee(21, 0, P(1, 1, 1)); }},
      {"pin of hole 25", kCompileBadHole, [](CourseCompiler& c) { return c.AddHolePin(25, 0, P(1, 1, 1)); }},
      {"gallery of hole -3", kCompileBadHole, [](CourseCompiler& c) { return c.AddGallery(-3, 1); }},
      {"tee 5", kCompileBadTee, [](CourseCompiler& c) { return c.AddHoleTee(0, 5, P(1, 1, 1)); }},
      {"tee -1", kCompileBadTee, [](CourseCompiler& c) { return c.AddHoleTee(3, -1, P(1, 1, 1)); }},
      {"pivot leaving a gap", kCompileBadIndex, [](CourseCompiler& c) { return c.AddHolePivot(1, 1, P(1, 1, 1)); }},
      {"pin past the list", kCompileBadIndex, [](CourseCompiler& c) { return c.AddHolePin(0, 3, P(1, 1, 1)); }},
      {"out-of-bounds point leaving a gap", kCompileBadIndex,
       [](CourseCompiler& c) { return c.AddHoleOB(0, 0, 5, P(1, 1, 1)); }},
      {"gallery section past the gallery", kCompileBadIndex,
       [](CourseCompiler& c) { return c.AddGallerySection(0, 2, Section(1)); }},
      {"hazard point leaving a gap", kCompileBadIndex,
       [](CourseCompiler& c) { return c.AddCourseHazardPosition(1, 7, P(1, 1, 1)); }},
      {"face naming no vertex", kCompileBadIndex,
       [&](CourseCompiler& c) {
         return c.AddTerrainPolys(kFairway, &kGround, WORD(badFaces.vertices.size()), badFaces.vertices.data(),
                                  badFaces.FaceCount(), badFaces.faces.data(), false);
       }},
      {"tee not a number", kCompileNotFinite, [=](CourseCompiler& c) { return c.AddHoleTee(0, 0, P(nan, 1, 1)); }},
      {"tree far off", kCompileNotFinite,
       [](CourseCompiler& c) { return c.Add3DObject(0, kGround, 1e9f, 0, 0, 100, 0); }},
      {"sound radius infinite", kCompileNotFinite,
       [](CourseCompiler& c) { return c.AddCourseSoundPosition(kGround, 0, P(1, 1, 1), INFINITY, 50, false); }},
      {"unregistered library", kCompileUnknownLibrary,
       [&](CourseCompiler& c) { return c.Add3DObject(0, unknown, 1, 1, 1, 100, 0); }},
      {"texture the library lacks", kCompileUnknownItem,
       [&](CourseCompiler& c) {
         // No faces are passed, so the bad index in this mesh plays no part and the missing
         // texture is the reason for the refusal.
         return c.AddTerrainPolys(9, &kGround, WORD(badFaces.vertices.size()), badFaces.vertices.data(), 0,
                                  badFaces.faces.data(), false);
       }},
      {"tree the library lacks", kCompileUnknownItem,
       [](CourseCompiler& c) { return c.Add3DObject(3, kGround, 1, 1, 1, 100, 0); }},
      {"structure the library lacks", kCompileUnknownItem,
       [](CourseCompiler& c) { return c.AddStructure(1, kGround, 1, 1, 1, 1, 0, false); }},
      {"no texture library", kCompileBadArgument,
       [&](CourseCompiler& c) {
         return c.AddTerrainPolys(0, nullptr, WORD(badFaces.vertices.size()), badFaces.vertices.data(), 0,
                                  badFaces.faces.data(), false);
       }},
      {"par 11", kCompileBadArgument, [](CourseCompiler& c) { return c.AddHolePar(0, 11); }},
      {"structure of no scale", kCompileBadArgument,
       [](CourseCompiler& c) { return c.AddStructure(0, kGround, 1, 1, 1, 0, 0, false); }},
  };
  // The reference: the course alone, without the refused call.
  {
    auto compiler = NewCompiler();
    HandOver(*compiler);
    ASSERT_EQ(compiler->Write(out.c_str(), nullptr), kCompileOk);
  }
  const Bytes reference = ReadBytes(out);
  // A first terrain that fills most of the south-west patch, so that the dense one tips it.
  const Mesh filler = Grid(160, 10, 10, 3900);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto compiler = NewCompiler();
    HandOver(*compiler);
    EXPECT_EQ(c.call(*compiler), c.expected);
    const std::string path = registry.Folder().File("refused.qcr");
    ASSERT_EQ(compiler->Write(path.c_str(), nullptr), kCompileOk);
    // This also relies on Write giving the same bytes for the same calls, and on the file not
    // depending on its own path.
    EXPECT_EQ(ReadBytes(path), reference);
  }
  // Too much detail: the patch under both terrains would hold more than 65535 points; the
  // editor shows its message and writes nothing, and the compiler is as before the call.
  auto compiler = NewCompiler();
  // The filler adds 160 * 160 = 25600 points and the dense grid 200 * 200 = 40000. Both lie wholly
  // in the patch from 0 to 4000, where 65600 points would exceed the limit of 65535 by 65.
  ASSERT_EQ(compiler->AddTerrainPolys(kFairway, &kGround, WORD(filler.vertices.size()), filler.vertices.data(),
                                      filler.FaceCount(), filler.faces.data(), false),
            kCompileOk);
  const int patches = compiler->PatchCount();
  EXPECT_EQ(compiler->AddTerrainPolys(kGreen, &kGround, WORD(dense.vertices.size()), dense.vertices.data(),
                                      dense.FaceCount(), dense.faces.data(), false),
            kCompileTooMuchDetail);
  // The refused terrain names a texture not used before, so a count of 2 would mean that the
  // texture was taken in before the points were checked.
  EXPECT_EQ(compiler->TextureCount(), 1);
  EXPECT_EQ(compiler->PatchCount(), patches);

  // A frame that cannot be a course refuses every call and writes nothing.
  CourseCompiler bad(kCourse, 10, 10, 10, 500, 0, 0, "flat", 4000);
  EXPECT_EQ(bad.AddHolePar(0, 4), kCompileBadCourse);
  const std::string none = registry.Folder().File("none.qcr");
  EXPECT_EQ(bad.Write(none.c_str(), nullptr), kCompileBadCourse);
  EXPECT_FALSE(std::filesystem::exists(none));
}

// Each round registers a library with a GUID of its own and uses its one texture. Since the last
// library is registered too, its refusal is due to the limit and not to a failed lookup.
TEST_F(CourseCompilerTest, TheThirtyThirdLibraryIsRefused) {
  auto compiler = NewCompiler();
  const Mesh tile = Grid(2, 0, 0, 100);
  for (int i = 0; i < 33; ++i) {
    SCOPED_TRACE(i);
    const GUID guid = {0x5000u + DWORD(i), 0, 0, {BYTE(i)}};
    LibraryWriter w;
    w.SetName("Library " + std::to_string(i));
    w.SetGuid(guid);
    w.AddTexture(Texture("t.dds", 1, 0, BYTE(i)));
    RegisterLibrary(w, guid, "l" + std::to_string(i) + ".qcl", registry);
    // The same tile is laid in the same place each time; only the library changes. Indices 0 to 31
    // fill the 32 places.
    EXPECT_EQ(compiler->AddTerrainPolys(0, &guid, WORD(tile.vertices.size()), tile.vertices.data(), tile.FaceCount(),
                                        tile.faces.data(), false),
              i < 32 ? kCompileOk : kCompileTooManyLibraries);
  }
  EXPECT_EQ(compiler->LibraryCount(), 32);
  // The refusal must leave a course that can still be written and read back with its 32 libraries.
  ASSERT_EQ(compiler->Write(out.c_str(), nullptr), kCompileOk);
  TurfdexManager manager;
  ASSERT_TRUE(manager.Init(out.c_str(), false)) << manager.LastError();
  EXPECT_EQ(manager.GetLibraryCount(), 32);
  EXPECT_EQ(manager.GetNumTextures(), 32);
}

TEST_F(CourseCompilerTest, TheToldVertexCountIsNotTrustedAndAFailedWriteLeavesNoFile) {
  // 70000 vertices over two terrains: the 16-bit total the editor passes wraps to 4464.
  const Mesh west = Grid(188, 0, 0, 3900), east = Grid(188, 4050, 4050, 3900);
  ASSERT_GT(west.vertices.size() + east.vertices.size(), 65535u);
  CourseCompiler compiler(kCourse, 0, 0, 8000, 8000, west.FaceCount() + east.FaceCount(),
                          WORD(west.vertices.size() + east.vertices.size()), "Wrapped", 4000);
  EXPECT_EQ(compiler.VertexCountTold(), WORD(70688 & 0xFFFF));
  for (const Mesh* m : {&west, &east}) {
    ASSERT_EQ(compiler.AddTerrainPolys(kFairway, &kGround, WORD(m->vertices.size()), m->vertices.data(),
                                       m->FaceCount(), m->faces.data(), false),
              kCompileOk);
  }
  // Into a folder that does not exist: nothing is written, and the answer says so.
  const std::string missing = registry.Folder().File("no/such/folder/course.qcr");
  EXPECT_EQ(compiler.Write(missing.c_str(), nullptr), kCompileWriteFailed);
  // Write must not create the missing folders on its way to failing.
  EXPECT_FALSE(std::filesystem::exists(registry.Folder().File("no")));
  // Over an earlier file in a folder that cannot be written: the earlier file stays whole.
  const std::string folder = registry.Folder().File("locked");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  const std::string earlier = folder + "/course.qcr";
  WriteBytes(earlier, Bytes(10, 0x42));
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  // The mode bits do not bind a privileged user, for whom the write would succeed, so access
  // decides whether the case can be tested.
  if (::access(folder.c_str(), W_OK) != 0) {  // not when the tests run with every right
    EXPECT_EQ(compiler.Write(earlier.c_str(), nullptr), kCompileWriteFailed);
    EXPECT_EQ(ReadBytes(earlier), Bytes(10, 0x42));
    // One entry means that only the earlier file is there and no temporary file was left beside
    // it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  }
  ::chmod(folder.c_str(), 0755);

  // The same compiler is used again, so a failed Write must leave its course intact.
  ASSERT_EQ(compiler.Write(out.c_str(), nullptr), kCompileOk);
  TurfdexManager manager;
  ASSERT_TRUE(manager.Init(out.c_str(), false)) << manager.LastError();
  DWORD triangles = 0, points = 0;
  for (int i = 0; i < manager.PatchCount(); ++i) {
    PatchView view;
    ASSERT_TRUE(manager.GetPatchView(i, &view)) << manager.LastError();
    triangles += view.record->U32(kPatchTriangles);
    points += view.record->U16(kPatchPoints);
  }
  // Triangles are never shared between patches, so their sum is exact: 2 * 187 * 187 = 69938 for
  // each grid, 139876 in all. Points get only a lower bound, because one used by several patches
  // is stored in each.
  EXPECT_EQ(triangles, west.FaceCount() + east.FaceCount());
  EXPECT_GE(points, 70688u);
}

}  // namespace
