#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/testsupport/RendererFixture.h"
#include "model/tests/TerrainTextureLookupFixture.h"
#include "base/dx/D3DTexture.h"
#include "render/renderer/GenRender.h"
#include "model/services/TerrainDrawState.h"
#include "model/terrain/CTerrainCollector.h"
#include "model/terrain/TerrainObject.h"

// The renderer keeps the lists it was handed private; the recorder reads them back through
// member pointers taken in explicit instantiations, where access is not checked.
namespace {
template <typename Tag, typename Tag::type Member>
struct MemberAccess {
  friend typename Tag::type Get(Tag) { return Member; }
};
struct IndicesTag {
  using type = unsigned short* GenRender::*;
};
struct TriangleCountTag {
  using type = int GenRender::*;
};
struct VerticesTag {
  using type = TerrainVertex* GenRender::*;
};
struct VertexCountTag {
  using type = int GenRender::*;
};
IndicesTag::type Get(IndicesTag);
TriangleCountTag::type Get(TriangleCountTag);
VerticesTag::type Get(VerticesTag);
VertexCountTag::type Get(VertexCountTag);
}  // namespace
template struct MemberAccess<IndicesTag, &GenRender::m_pIndices>;
template struct MemberAccess<TriangleCountTag, &GenRender::m_nTriangles>;
template struct MemberAccess<VerticesTag, &GenRender::m_pVertices>;
template struct MemberAccess<VertexCountTag, &GenRender::m_nVertices>;

namespace {

constexpr GUID kLibrary{0x7E770001, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kMissing{0x7E770002, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};

// One call of the renderer's Render: what it was handed and the texture bound.
struct Draw {
  std::vector<unsigned short> indices;
  const TerrainVertex* vertices;
  int vertexCount;
  IDirectDrawSurface7* texture;
};

class RecordingRenderer : public GenRender {
 public:
  bool RenderData(bool) override {
    const unsigned short* indices = this->*Get(IndicesTag{});
    const int triangles = this->*Get(TriangleCountTag{});
    IDirectDrawSurface7* bound = nullptr;
    GetDevice7()->GetTexture(0, &bound);
    if (bound) bound->Release();
    draws.push_back({std::vector<unsigned short>(indices, indices + 3 * triangles), this->*Get(VerticesTag{}),
                     this->*Get(VertexCountTag{}), bound});
    return true;
  }
  std::vector<Draw> draws;
};

// Lets a test hang hand-made terrains under one another.
class TreeTerrain : public CTerrain {
 public:
  void Adopt(CTerrain* pChild) {
    if (m_pChildren == nullptr) m_pChildren = new CTerrainCollector(this);
    m_pChildren->Append(pChild);
    pChild->SetParent(this);
  }
};

// A terrain over [x0, x1] x [z0, z1], cut into `columns` strips of two triangles each, in
// strip order, so that a triangle's x range is its strip's.
void MakeStrips(CTerrain& t, float x0, float z0, float x1, float z1, int columns, WORD textureIndex,
                const GUID& library = kLibrary) {
  std::vector<TerrainVertex> vertices;
  std::vector<TerrainTriangle> triangles;
  const float w = (x1 - x0) / float(columns);
  for (int c = 0; c <= columns; ++c) {
    vertices.push_back(MakeVertex(x0 + w * float(c), 0.0f, z0));
    vertices.push_back(MakeVertex(x0 + w * float(c), 0.0f, z1));
  }
  for (int c = 0; c < columns; ++c) {
    const WORD a = WORD(2 * c), b = WORD(2 * c + 1), d = WORD(2 * c + 2), e = WORD(2 * c + 3);
    triangles.push_back({{a, b, d}});
    triangles.push_back({{d, b, e}});
  }
  SetMesh(t, vertices, triangles,
          {MakeVertex(x0, 0, z0), MakeVertex(x1, 0, z0), MakeVertex(x1, 0, z1), MakeVertex(x0, 0, z1)});
  t.SetTexture(library, textureIndex);
}

CPoly Polygon(const std::vector<std::pair<float, float>>& xz) {
  CPoly p(TRUE, FALSE, TRUE, FALSE, TRUE);
  for (const auto& [x, z] : xz) p.AddPoint(MakeVertex(x, 0.0f, z));
  p.Close(FALSE);
  return p;
}

class TerrainRenderTest : public rendertest::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    ASSERT_TRUE(renderer_.CreateFromDD(display_.get(), 32, 32));
    doc_.AddLibrary(kLibrary, {1, 2, 4, 8, 64});
    g_bTerrainTopView = true;
    g_pTerrainOverrideTexture = nullptr;
    // The tree: root strips over 0..1000 with a child A over 100..200 (and A's child) and
    // a child B over 700..900.
    root_ = new TreeTerrain;
    MakeStrips(*root_, 0, 0, 1000, 1000, 10, 0);
    childA_ = new TreeTerrain;
    MakeStrips(*childA_, 100, 100, 200, 200, 2, 1);
    grandchild_ = new TreeTerrain;
    MakeStrips(*grandchild_, 120, 120, 180, 180, 1, 2);
    childB_ = new TreeTerrain;
    MakeStrips(*childB_, 700, 700, 900, 900, 2, 3);
    root_->Adopt(childA_);
    childA_->Adopt(grandchild_);
    root_->Adopt(childB_);
    rootOwner_.reset(root_);
  }
  void TearDown() override {
    g_bTerrainTopView = true;
    g_pTerrainOverrideTexture = nullptr;
    rootOwner_.reset();
    renderer_.Release();
    DisplayFixture::TearDown();
  }

  void RenderTree(const CRect& update, CPoly view) {
    root_->Render(D3DVECTOR(500, 3000, 500), D3DVECTOR(0, -1, 0), &renderer_, 0.0f, update, view);
  }
  CPoly WholeCourse() { return Polygon({{-100, -100}, {1100, -100}, {1100, 1100}, {-100, 1100}}); }

  // Which terrains were drawn, in draw order.
  std::vector<const CTerrain*> Drawn() const {
    std::vector<const CTerrain*> out;
    for (const Draw& d : renderer_.draws) {
      for (const CTerrain* t : {static_cast<const CTerrain*>(root_), static_cast<const CTerrain*>(childA_),
                                static_cast<const CTerrain*>(grandchild_), static_cast<const CTerrain*>(childB_)})
        if (d.vertices == t->GetVertices().data()) out.push_back(t);
    }
    return out;
  }
  static std::vector<unsigned short> Indices(const CTerrain& t, std::initializer_list<int> triangles) {
    std::vector<unsigned short> out;
    for (int k : triangles) {
      const TerrainTriangle& tri = t.GetTriangles()[size_t(k)];
      out.insert(out.end(), tri.v, tri.v + 3);
    }
    return out;
  }
  IDirectDrawSurface7* Surface(const GUID& library, int index) {
    CachableTextureC* t = renderer_.CachedTexture(library, index);
    return t ? (*t)->GetSurface() : nullptr;
  }

  LibraryDocument doc_;
  RecordingRenderer renderer_;
  TreeTerrain* root_ = nullptr;
  TreeTerrain* childA_ = nullptr;
  TreeTerrain* grandchild_ = nullptr;
  TreeTerrain* childB_ = nullptr;
  std::unique_ptr<CTerrain> rootOwner_;
};

// Empty update and an update that holds every rectangle both draw each terrain whole, in tree
// order, from its own arrays, with its own texture under its own key.
TEST_F(TerrainRenderTest, WholeDrawsHandOverTheTerrainsOwnArrays) {
  for (const CRect& update : {CRect(), CRect(-5, -5, 2000, 2000)}) {
    renderer_.draws.clear();
    RenderTree(update, WholeCourse());
    ASSERT_EQ(Drawn(), (std::vector<const CTerrain*>{root_, childA_, grandchild_, childB_}));
    const std::vector<const CTerrain*> order = Drawn();
    for (size_t k = 0; k < order.size(); ++k) {
      const CTerrain& t = *order[k];
      const Draw& d = renderer_.draws[k];
      EXPECT_EQ(d.vertexCount, int(t.GetVertexCount()));
      EXPECT_EQ(d.indices.size(), 3 * size_t(t.GetTriangleCount()));
      EXPECT_TRUE(std::equal(d.indices.begin(), d.indices.end(), &t.GetTriangles()[0].v[0]));
      ASSERT_NE(d.texture, nullptr);
      EXPECT_EQ(d.texture, Surface(kLibrary, t.GetTextureIndex()));
    }
  }
  EXPECT_EQ(renderer_.CachedTextureCount(), 4u);
}

// A cut lists, once each and in index order, the triangles whose boxes reach the cut part,
// bounds included; terrains whose rectangles it misses are skipped with their children.
TEST_F(TerrainRenderTest, PartialDrawListsOnlyTrianglesReachingTheCut) {
  // Strips 2 (200..300) and 4 (400..500) only touch the cut at its edges.
  RenderTree(CRect(300, -50, 400, 2000), WholeCourse());
  ASSERT_EQ(Drawn(), (std::vector<const CTerrain*>{root_}));
  EXPECT_EQ(renderer_.draws[0].indices, Indices(*root_, {4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(renderer_.draws[0].vertexCount, int(root_->GetVertexCount()));

  // A cut of child B leaves the root partial and child A (with its child) out.
  renderer_.draws.clear();
  RenderTree(CRect(750, 750, 760, 760), WholeCourse());
  ASSERT_EQ(Drawn(), (std::vector<const CTerrain*>{root_, childB_}));
  EXPECT_EQ(renderer_.draws[0].indices, Indices(*root_, {14, 15}));
  EXPECT_EQ(renderer_.draws[1].indices, Indices(*childB_, {0, 1}));

  // A cut in the root reaching no triangle of it draws nothing of it but visits children,
  // and a child whose rectangle the cut holds is drawn whole.
  renderer_.draws.clear();
  root_->GetTriangles().resize(2);  // only strip 0 is left
  RenderTree(CRect(690, 690, 910, 910), WholeCourse());
  ASSERT_EQ(Drawn(), (std::vector<const CTerrain*>{childB_}));
  EXPECT_EQ(renderer_.draws[0].indices.size(), 3 * size_t(childB_->GetTriangleCount()));
}

TEST_F(TerrainRenderTest, AMissedParentHidesChildrenThatWouldReachTheCut) {
  // A stray grandchild outside its parent's rectangle is not visited once the parent is missed.
  MakeStrips(*grandchild_, 300, 300, 400, 400, 1, 2);
  RenderTree(CRect(320, 320, 330, 330), WholeCourse());
  EXPECT_EQ(Drawn(), (std::vector<const CTerrain*>{root_}));
}

TEST_F(TerrainRenderTest, MissingTextureSkipsOnlyThatTerrain) {
  childA_->SetTexture(kMissing, 0);
  RenderTree(CRect(), WholeCourse());
  EXPECT_EQ(Drawn(), (std::vector<const CTerrain*>{root_, grandchild_, childB_}));
  // Without a document lookup nothing has a texture.
  renderer_.draws.clear();
  CCourseDocumentServices* saved = g_pCourseDocument;
  FakeCourseDocument bare;
  RenderTree(CRect(), WholeCourse());
  EXPECT_TRUE(renderer_.draws.empty());
  g_pCourseDocument = saved;
}

TEST_F(TerrainRenderTest, OverrideTextureIsHeldOnceUnderTheZeroKey) {
  std::vector<BYTE> override = rendertest::LibraryTexture(0, 4, 4, rendertest::SolidArgb(4, 4, 0xFF808080u));
  g_pTerrainOverrideTexture = override.data();
  childA_->SetTexture(kMissing, 0);  // the override stands in even where the own texture is missing
  RenderTree(CRect(), WholeCourse());
  ASSERT_EQ(renderer_.draws.size(), 4u);
  EXPECT_EQ(renderer_.CachedTextureCount(), 1u);
  IDirectDrawSurface7* surface = Surface(GUID{}, 0);
  ASSERT_NE(surface, nullptr);
  for (const Draw& d : renderer_.draws) EXPECT_EQ(d.texture, surface);
}

TEST_F(TerrainRenderTest, ATerrainWithoutTrianglesHidesItsChildren) {
  childA_->GetTriangles().clear();
  RenderTree(CRect(), WholeCourse());
  EXPECT_EQ(Drawn(), (std::vector<const CTerrain*>{root_, childB_}));
  root_->GetTriangles().clear();
  renderer_.draws.clear();
  RenderTree(CRect(), WholeCourse());
  EXPECT_TRUE(renderer_.draws.empty());
}

TEST_F(TerrainRenderTest, TopViewCullsByOutlineAgainstTheGroundPolygon) {
  // A view over the lower-left part of the course: child B lies outside it.
  CPoly view = Polygon({{-10, -10}, {600, -10}, {600, 600}, {-10, 600}});
  EXPECT_TRUE(root_->IsVisible(&renderer_, view));
  EXPECT_TRUE(childA_->IsVisible(&renderer_, view));
  EXPECT_FALSE(childB_->IsVisible(&renderer_, view));
  RenderTree(CRect(), view);
  EXPECT_EQ(Drawn(), (std::vector<const CTerrain*>{root_, childA_, grandchild_}));
  // A view apart from the root hides the whole tree.
  renderer_.draws.clear();
  RenderTree(CRect(), Polygon({{2000, 2000}, {2100, 2000}, {2100, 2100}, {2000, 2100}}));
  EXPECT_TRUE(renderer_.draws.empty());
}

TEST_F(TerrainRenderTest, PerspectiveCullsInTheViewersSpace) {
  g_bTerrainTopView = false;
  // The viewer stands south of the course looking north; the wedge of its field of view.
  renderer_.SetViewer(D3DVECTOR(0, 0, 1), D3DVECTOR(500, 50, -2000), 0.0f);
  CPoly wedge = Polygon({{0, 0}, {4000, 8000}, {-4000, 8000}});
  EXPECT_TRUE(root_->IsVisible(&renderer_, wedge));
  EXPECT_TRUE(childB_->IsVisible(&renderer_, wedge));
  // The same wedge seen from north of the course, looking further north: all behind.
  renderer_.SetViewer(D3DVECTOR(0, 0, 1), D3DVECTOR(500, 50, 3000), 0.0f);
  EXPECT_FALSE(root_->IsVisible(&renderer_, wedge));
  // The ground polygon test is not the one used: the ground rectangle of the course would
  // overlap this wedge's bounds.
  renderer_.SetViewer(D3DVECTOR(1, 0, 0), D3DVECTOR(-20000, 50, 500), 0.0f);
  CPoly narrow = Polygon({{0, 0}, {1000, 100}, {1000, -100}});
  EXPECT_FALSE(root_->IsVisible(&renderer_, narrow));

  // Looking steeply down from high above, the ground's depth in view depends on the height
  // the outline is taken at: the document's lowest terrain height.
  renderer_.SetViewer(D3DVECTOR(0, -1, 0.05f), D3DVECTOR(500, 10000, 500), 0.0f);
  doc_.lowestHeight = 0.0f;
  EXPECT_FALSE(root_->IsVisible(&renderer_, wedge));
  doc_.lowestHeight = 5000.0f;
  EXPECT_TRUE(root_->IsVisible(&renderer_, wedge));
}

}  // namespace

namespace {

// An object that notes its drawings in a shared log: its name, and "top" from above.
class NotingObject : public CObject, public CTerrainObject {
 public:
  NotingObject(const char* name, int kind, std::vector<std::string>* log) : name_(name), kind_(kind), log_(log) {}
  int GetKind() const override { return kind_; }
  void Render(GenRender*) override { log_->push_back(name_); }
  void RenderTopView(GenRender*) override { log_->push_back(name_ + " top"); }

 private:
  std::string name_;
  int kind_;
  std::vector<std::string>* log_;
};

}  // namespace

// Objects draw from above in a top-down pane and in 3D otherwise, tree order; a terrain with
// objects that is out of view or off the update hides its descendants' objects, a terrain
// without objects is never tested; the kind test finds trees and structures.
TEST_F(TerrainRenderTest, ObjectsDrawWithTheirTerrainsAndHideWithThem) {
  std::vector<std::string> log;
  childA_->GetObjects().Add(new NotingObject("a", CTerrainObject::kTree, &log));
  grandchild_->GetObjects().Add(new NotingObject("g", CTerrainObject::kStructure, &log));
  childB_->GetObjects().Add(new NotingObject("b", CTerrainObject::kTree, &log));
  CPoly whole = WholeCourse();
  root_->RenderObjects(CRect(), &renderer_, whole);
  EXPECT_EQ(log, (std::vector<std::string>{"a top", "g top", "b top"}));

  log.clear();
  g_bTerrainTopView = false;
  root_->RenderObjects(CRect(), &renderer_, whole);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "g", "b"}));
  g_bTerrainTopView = true;

  // A view of B's corner only: A fails its test and takes its child's objects with it.
  log.clear();
  CPoly corner = Polygon({{650, 650}, {950, 650}, {950, 950}, {650, 950}});
  root_->RenderObjects(CRect(), &renderer_, corner);
  EXPECT_EQ(log, (std::vector<std::string>{"b top"}));
  // An update over B's rectangle does the same through the rectangle test.
  log.clear();
  root_->RenderObjects(CRect(690, 690, 910, 910), &renderer_, whole);
  EXPECT_EQ(log, (std::vector<std::string>{"b top"}));

  EXPECT_TRUE(root_->HasObjectsOfKind(true, CTerrainObject::kStructure));
  EXPECT_FALSE(root_->HasObjectsOfKind(false, CTerrainObject::kOther));
  EXPECT_FALSE(childB_->HasObjectsOfKind(true, CTerrainObject::kStructure));
  EXPECT_TRUE(childB_->HasObjectsOfKind(false, CTerrainObject::kOther));
}
