// Resizing the course and making a drawn perimeter the course's edge: the root terrain's new
// outline, the ground it keeps and gains, its child terrains untouched, and the refusals,
// each of which leaves the terrain exactly as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "language/Language.h"
#include "model/objects/CLibObject.h"
#include "model/objects/CObjectManager.h"
#include "model/tests/TerrainTestUtil.h"
#include "model/terrain/TerrainStatistics.h"
#include "platform/win32/MessageBox.h"

namespace {

// A sloping plane, so that a height shows where it was taken from.
float Slope(float x, float z) { return 1000.0f + 0.01f * x + 0.02f * z; }

// A course as a new one is made: the edge 0.1 inside the rectangle with a point every 720
// inches, free points on the same grid.
void MakeCourse(CTerrain& root, int w, int l) {
  // The edge runs counter-clockwise from the south side and ends on the corner at 0.1, 0.1. Each
  // loop leaves its corner to the add that follows it. At 7200 x 7200 a side gives nine points
  // (720 to 6480) and a corner, so the outline has 40 vertices.
  TerrainVertexList v;
  const float e = float(w) - 0.1f, n = float(l) - 0.1f;
  auto add = [&](float x, float z) { v.push_back(MakeVertex(x, Slope(x, z), z)); };
  for (float x = 720; x < e; x += 720) add(x, 0.1f);
  add(e, 0.1f);
  for (float z = 720; z < n; z += 720) add(e, z);
  add(e, n);
  for (float x = float(w) - 720; x > 0.1f; x -= 720) add(x, n);
  add(0.1f, n);
  for (float z = float(l) - 720; z > 0.1f; z -= 720) add(0.1f, z);
  add(0.1f, 0.1f);
  TerrainBreakline b;
  // The loop runs to v.size(), so it has to come before the free points are appended, or those
  // would join the outline too. Index 0 is repeated after it to close the breakline.
  for (WORD k = 0; k < v.size(); ++k) b.indices.push_back(k);
  b.indices.push_back(0);
  for (float z = 720; z < n; z += 720) {
    for (float x = 720; x < e; x += 720) add(x, z);
  }
  ASSERT_TRUE(root.CreateFromOutline(GUID{}, 0, v, b, nullptr, nullptr));
}

// Everything a resize may change, as bytes.
std::string MeshBytes(const CTerrain& t) {
  // The bytes are compared exactly, with no tolerance for heights or coordinates, and the order of
  // vertices and triangles counts as well. The separators keep two breaklines from reading the
  // same as one long one.
  std::string s;
  auto put = [&](const void* p, size_t n) { s.append(static_cast<const char*>(p), n); };
  put(t.GetVertices().data(), t.GetVertices().size() * sizeof(TerrainVertex));
  for (const TerrainBreakline& b : t.GetBreaklines()) {
    s += '|';
    put(b.indices.data(), b.indices.size() * sizeof(WORD));
  }
  s += '#';
  put(t.GetTriangles().data(), t.GetTriangles().size() * sizeof(TerrainTriangle));
  for (const auto& cell : t.GetGrid().cells) put(cell.data(), cell.size() * sizeof(DWORD));
  return s;
}

// Half the cross product of two sides in x and z; legs of 720 and 720 give 259200. The absolute
// value makes the winding irrelevant, and ground covered by two triangles counts twice, so an
// overlap shows as a sum above the outline's area.
double TriangleArea(const CTerrain& t) {
  double a = 0;
  const TerrainVertexList& v = t.GetVertices();
  for (const TerrainTriangle& tri : t.GetTriangles()) {
    const TerrainVertex &p = v[tri.v[0]], &q = v[tri.v[1]], &r = v[tri.v[2]];
    a += std::fabs((double(q.x) - p.x) * (double(r.z) - p.z) - (double(q.z) - p.z) * (double(r.x) - p.x)) / 2;
  }
  return a;
}

// Turns the recorded texts back into string ids by loading each candidate and comparing, in the
// order the boxes were shown. A box whose text matches none of the four ids adds nothing here.
std::vector<UINT> AskedIds() {
  std::vector<UINT> ids;
  for (const MessageBoxRequest& r : RecordedMessageBoxes()) {
    for (UINT id : {59096u, 59076u, 59100u, 59132u}) {
      CString text;
      GetString(id, text);
      if (r.text == static_cast<LPCSTR>(text)) ids.push_back(id);
    }
  }
  return ids;
}

class TerrainResize : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearRecordedMessageBoxes();
    ClearScriptedMessageBoxAnswers();
  }
  void TearDown() override { ClearScriptedMessageBoxAnswers(); }

  // A 7200 x 7200 course with one child near its south-west corner.
  void Build(int w = 7200, int l = 7200) {
    // The document is given the size before the terrain is built, so that both agree when a test
    // asks for a resize.
    doc_.SetCourseSize(w, l);
    MakeCourse(root_, w, l);
    child_ = root_.InsertOutline(GUID{}, 3, Ring(2000, 2000, 600, 12, 0.0f), FALSE);
    ASSERT_NE(child_, nullptr);
    // Taken after the child is inserted and before a test touches the root, so a later comparison
    // shows whether work on the root altered the child.
    childBytes_ = MeshBytes(*child_);
  }

  // What the root's network must cover: its outline less the child's hole.
  double Covered() { return double(root_.GetOutline().GetArea()) - child_->GetOutline().GetArea(); }

  // doc_ is declared before root_ because root_ is constructed with its address, and members are
  // destroyed in reverse order. child_ only points into the root's tree and is not deleted here.
  FakeCourseDocument doc_{7200, 7200};
  CTerrain root_{&doc_};
  CTerrain* child_ = nullptr;
  std::string childBytes_;
};

TEST_F(TerrainResize, GrowingKeepsTheGroundAndExtendsItsEdge) {
  Build();
  const float inside = root_.GetElevation(3000, 0, 5000, FALSE, nullptr);
  // IDNO declines the save but lets the resize go on; IDCANCEL is the answer that stops it.
  ScriptMessageBoxAnswers({IDNO});
  ASSERT_TRUE(root_.ResizeCourse(10800, 9000));
  EXPECT_EQ(AskedIds(), std::vector<UINT>{59096});
  const CFloatRect& r = root_.GetOutline().GetBoundingRect();
  EXPECT_NEAR(r.GetMinX(), 0.1f, 1e-3);
  EXPECT_NEAR(r.GetMaxX(), 10799.9f, 1e-2);
  EXPECT_NEAR(std::max(r.GetZMin(), r.GetZMax()), 8999.9f, 1e-2);
  // The network covers the new outline whole, without the child's hole counted twice.
  EXPECT_NEAR(TriangleArea(root_), Covered(), Covered() * 1e-6);
  // Old ground is where it was; new ground carries on at the old edge's height.
  EXPECT_NEAR(root_.GetElevation(3000, 0, 5000, FALSE, nullptr), inside, 0.01f);
  // This point lies beyond the old east edge. The height there is that of the edge, 1000 + 72 + 72
  // = 1144, while the slope carried on to x = 9000 would give 1162, far outside the tolerance.
  EXPECT_NEAR(root_.GetElevation(9000, 0, 3600, FALSE, nullptr), Slope(7199.9f, 3600), 0.5f);
  EXPECT_EQ(root_.GetChildCount(), 1);
  EXPECT_EQ(MeshBytes(*child_), childBytes_);
  EXPECT_TRUE(doc_.modified);
}

TEST_F(TerrainResize, ShrinkingDropsTheGroundOutside) {
  Build(10800, 10800);
  ScriptMessageBoxAnswers({IDYES});
  ASSERT_TRUE(root_.ResizeCourse(5040, 4320));
  EXPECT_EQ(doc_.saves, 1);
  // Vertices no triangle uses are checked too, so points of the dropped ground may not linger in
  // the list.
  for (const TerrainVertex& v : root_.GetVertices()) {
    EXPECT_LT(v.x, 5040.0f);
    EXPECT_LT(v.z, 4320.0f);
  }
  EXPECT_NEAR(TriangleArea(root_), Covered(), Covered() * 1e-6);
  EXPECT_NEAR(root_.GetElevation(4000, 0, 4000, FALSE, nullptr), Slope(4000, 4000), 0.01f);
  EXPECT_EQ(MeshBytes(*child_), childBytes_);
}

TEST_F(TerrainResize, ShrinkingDeletesTheObjectsLeftOutsideAndSeatsTheRest) {
  DeleteObjectManager();
  Build(10800, 10800);
  auto place = [](CTerrain& on, float x, float z) {
    // The tree is placed at height 0, far below ground that starts at 1000, so a height near the
    // slope afterwards can only come from being seated.
    D3DVECTOR at(x, 0.0f, z);
    auto* tree = new CTree(GUID{}, 0, nullptr, &at);
    on.AddObject(tree);
    // The serial is kept instead of the pointer because the resize may delete the tree; looking up
    // the serial of a deleted one gives null.
    return tree->GetSerial();
  };
  const std::uint64_t kept = place(root_, 4000, 3000);
  const std::uint64_t onChild = place(*child_, 2000, 2000);
  const std::uint64_t east = place(root_, 9000, 1000);
  const std::uint64_t north = place(root_, 1000, 9000);
  // Inside the nominal width of 5040 but past the outline, which stops 0.1 short at 5039.9, so
  // this tree counts as outside.
  const std::uint64_t onEdge = place(root_, 5039.95f, 1000);
  // A resize the user cancels takes nothing away.
  ScriptMessageBoxAnswers({IDCANCEL});
  ASSERT_FALSE(root_.ResizeCourse(5040, 4320));
  for (std::uint64_t serial : {kept, onChild, east, north, onEdge}) EXPECT_NE(CLibObject::FromSerial(serial), nullptr);
  ScriptMessageBoxAnswers({IDNO});
  ASSERT_TRUE(root_.ResizeCourse(5040, 4320));
  EXPECT_EQ(CLibObject::FromSerial(east), nullptr);
  EXPECT_EQ(CLibObject::FromSerial(north), nullptr);
  EXPECT_EQ(CLibObject::FromSerial(onEdge), nullptr);
  ASSERT_NE(CLibObject::FromSerial(kept), nullptr);
  ASSERT_NE(CLibObject::FromSerial(onChild), nullptr);
  ASSERT_EQ(root_.GetObjects().GetSize(), 1);
  EXPECT_EQ(root_.GetObjects().GetAt(0), CLibObject::FromSerial(kept));
  EXPECT_EQ(child_->GetObjects().GetSize(), 1);
  // The kept tree stands on the ground of the new network.
  EXPECT_NEAR(CLibObject::FromSerial(kept)->m_y, Slope(3998, 2998), 0.5f);
  DeleteObjectManager();
}

TEST_F(TerrainResize, RefusalsLeaveTheTerrainAsItWas) {
  struct Case {
    const char* what;
    int w, l;
    std::vector<int> answers;
    BOOL saves;
    std::vector<UINT> asked;
  } cases[] = {
      {"too narrow", 100, 7200, {}, TRUE, {59076}},
      {"too long", 7200, 200000, {}, TRUE, {59076}},
      {"would cut the child", 2400, 7200, {}, TRUE, {59100}},
      {"cancelled at the question", 9000, 9000, {IDCANCEL}, TRUE, {59096}},
      {"the save failed", 9000, 9000, {IDYES}, FALSE, {59096}},
  };
  // One course serves all the cases, so a refusal that left a change behind would also upset the
  // cases after it. The size and child refusals show their own box alone: the save question is not
  // reached.
  Build();
  const std::string before = MeshBytes(root_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearRecordedMessageBoxes();
    ScriptMessageBoxAnswers(c.answers);
    doc_.saveSucceeds = c.saves;
    EXPECT_FALSE(root_.ResizeCourse(c.w, c.l));
    EXPECT_EQ(AskedIds(), c.asked);
    EXPECT_EQ(MeshBytes(root_), before);
    EXPECT_EQ(MeshBytes(*child_), childBytes_);
  }
  // The same size asks nothing and changes nothing.
  ClearRecordedMessageBoxes();
  EXPECT_TRUE(root_.ResizeCourse(7200, 7200));
  EXPECT_TRUE(RecordedMessageBoxes().empty());
  EXPECT_EQ(MeshBytes(root_), before);
}

TEST_F(TerrainResize, NewPerimeterBecomesTheOutline) {
  Build();
  // Clockwise, and reaching past the course's west edge: turned round and held to the course.
  TerrainVertexList drawn = {MakeVertex(-500, 0, 500), MakeVertex(800, 0, 6500), MakeVertex(6500, 0, 6000),
                             MakeVertex(6000, 0, 300)};
  ScriptMessageBoxAnswers({IDNO});
  ASSERT_TRUE(root_.CreateNewPerimeter(drawn));
  TerrainVertexList outline;
  root_.GetBreaklines()[0].AppendPoints(root_.GetVertices(), outline);
  // The drawn order is reversed, so the outline begins with the last drawn point, x = 6000, then
  // 6500 and 800. The first drawn point comes last, its x of -500 moved to 0.1. The drawn heights
  // of 0 are replaced by those of the ground.
  ASSERT_EQ(outline.size(), 4u);
  EXPECT_FLOAT_EQ(outline[0].x, 6000.0f);
  EXPECT_FLOAT_EQ(outline[1].x, 6500.0f);
  EXPECT_FLOAT_EQ(outline[3].x, 0.1f);
  for (const TerrainVertex& v : outline) EXPECT_NEAR(v.y, Slope(v.x, v.z), 0.5f);
  EXPECT_NEAR(TriangleArea(root_), Covered(), Covered() * 1e-6);
  EXPECT_EQ(MeshBytes(*child_), childBytes_);
  // The course keeps its size; resizing it later keeps the drawn edge while it fits.
  const std::string drawnMesh = MeshBytes(root_);
  // No answer is scripted for this call, and the mesh must stay byte for byte the same, since the
  // drawn edge fits in the larger course.
  EXPECT_TRUE(root_.ResizeCourse(9000, 9000));
  EXPECT_EQ(MeshBytes(root_), drawnMesh);
  ClearRecordedMessageBoxes();
  // The drawn edge reaches x = 6500, so a width of 5040 can't hold it.
  EXPECT_FALSE(root_.ResizeCourse(5040, 9000));
  EXPECT_EQ(AskedIds(), std::vector<UINT>{59100});
}

TEST_F(TerrainResize, PerimeterRefusals) {
  struct Case {
    const char* what;
    TerrainVertexList points;
    UINT asked;
  } cases[] = {
      {"crosses itself",
       {MakeVertex(500, 0, 500), MakeVertex(6000, 0, 6000), MakeVertex(6000, 0, 500), MakeVertex(500, 0, 6000)},
       59132},
      {"two points", {MakeVertex(500, 0, 500), MakeVertex(6000, 0, 6000)}, 59132},
      {"all outside the course, held to one corner",
       {MakeVertex(-10, 0, -10), MakeVertex(-20, 0, -10), MakeVertex(-20, 0, -20)},
       59132},
      {"cuts the child",
       {MakeVertex(2200, 0, 500), MakeVertex(6500, 0, 500), MakeVertex(6500, 0, 6500), MakeVertex(2200, 0, 6500)},
       59100},
  };
  Build();
  const std::string before = MeshBytes(root_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearRecordedMessageBoxes();
    // No answers are scripted, as each of these perimeters is turned down before the save
    // question; the one box expected is the refusal.
    EXPECT_FALSE(root_.CreateNewPerimeter(c.points));
    EXPECT_EQ(AskedIds(), std::vector<UINT>{c.asked});
    EXPECT_EQ(MeshBytes(root_), before);
  }
}

TEST_F(TerrainResize, StatisticsAddUpTheTree) {
  Build();
  CObArray terrains;
  root_.CollectTerrains(terrains);
  CTerrainStatistics s;
  // One accumulator goes through both terrains. The list already holds the child, so each call
  // must add its own terrain's figures only, or the child would be counted twice.
  for (int k = 0; k < terrains.GetSize(); ++k) static_cast<CTerrain*>(terrains.GetAt(k))->GatherStatistics(s);
  EXPECT_EQ(s.terrains, 2);
  EXPECT_EQ(s.points, long(root_.GetVertexCount()) + child_->GetVertexCount());
  EXPECT_EQ(s.breaklinePoints, long(root_.GetBreaklinePointCount()) + child_->GetBreaklinePointCount());
  EXPECT_EQ(s.faces, long(root_.GetTriangleCount()) + child_->GetTriangleCount());
  EXPECT_EQ(s.pointBytes, size_t(s.points) * sizeof(TerrainVertex));
  EXPECT_EQ(s.objects + s.structures, 0);
  EXPECT_EQ(s.TotalBytes(), s.terrainBytes + s.polygonBytes + s.pointBytes + s.faceBytes + s.faceDataBytes +
                                s.breaklineBytes + s.objectBytes + s.structureBytes);
}

}  // namespace
