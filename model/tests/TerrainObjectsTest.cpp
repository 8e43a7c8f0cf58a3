// The terrain's list of placed objects: the walks that collect, count, find, move and seat
// them, and the stored course with its objects and the manager's table.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/objects/CLibObjectInfo.h"
#include "model/services/FileVersion.h"
#include "model/tests/ArchiveTestUtil.h"
#include "model/tests/ObjectTestFixture.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"

namespace {

using namespace objecttest;

std::vector<CObject*> Collected(CTerrain& t, const CRect& r, int kind) {
  CObArray a;
  t.CollectObjectsInRect(r, a, kind);
  std::vector<CObject*> out;
  for (int k = 0; k < a.GetSize(); ++k) out.push_back(a.GetAt(k));
  return out;
}

class TerrainObjects : public ObjectCourse {
 protected:
  void SetUp() override {
    ObjectCourse::SetUp();
    a_ = Tree(1000, 1000);
    root_->AddObject(a_);
    b_ = Tree(5000, 5000);
    child_->AddObject(b_);
    house_ = new CHouse(kPlainLibrary, 0, library_);
    house_->m_x = 3000;
    house_->m_z = 3000;
    house_->m_fHeight = 100;
    root_->AddObject(house_);
  }
  CTree* a_ = nullptr;
  CTree* b_ = nullptr;
  CHouse* house_ = nullptr;
};

TEST_F(TerrainObjects, RectanglesAreStrictAndKindsFilter) {
  using V = std::vector<CObject*>;
  struct Case {
    CRect rect;
    int kind;
    V expected;
  } cases[] = {
      {CRect(0, 0, 0, 0), 2, {a_, house_, b_}},    // no size: every object of the tree
      {CRect(5, 0, 5, 9000), 2, {}},               // no width: none
      {CRect(0, 0, 9000, 9000), 0, {a_, b_}},      // trees
      {CRect(0, 0, 9000, 9000), 1, {house_}},      // structures
      {CRect(0, 0, 9000, 9000), 5, {}},            // no such kind
      {CRect(1000, 0, 2000, 2000), 2, {}},         // on the edge
      {CRect(6000, 6000, 1001, 1001), 2, {house_, b_}},  // corners in any order
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Collected(*root_, c.rect, c.kind), c.expected) << c.rect.left << "," << c.rect.right << " kind " << c.kind;
  }
  // Collecting appends without clearing or dropping duplicates.
  CObArray twice;
  root_->CollectObjectsInRect(CRect(0, 0, 0, 0), twice, 2);
  root_->CollectObjectsInRect(CRect(0, 0, 0, 0), twice, 2);
  EXPECT_EQ(twice.GetSize(), 6);

  CPoly lasso(TRUE, FALSE, TRUE, FALSE, TRUE);
  for (auto [x, z] : {std::pair{500.f, 500.f}, {5500.f, 500.f}, {5500.f, 5500.f}}) lasso.AddPoint(MakeVertex(x, 0, z));
  ASSERT_TRUE(lasso.Close(FALSE));
  CObArray inLasso;
  root_->CollectObjectsInPolygon(lasso, inLasso, 2);
  ASSERT_EQ(inLasso.GetSize(), 3);
  CObArray ofItem;
  root_->CollectObjectsOfItem(a_->m_nInfoIndex, ofItem);
  EXPECT_EQ(ofItem.GetSize(), 2);
}

TEST_F(TerrainObjects, KindTestsCountsAndFinding) {
  EXPECT_TRUE(root_->HasObjectsOfKind(true, 0));
  EXPECT_TRUE(root_->HasObjectsOfKind(true, 1));
  EXPECT_FALSE(child_->HasObjectsOfKind(true, 1));
  EXPECT_EQ(root_->CountObjects(2), 2);
  EXPECT_EQ(root_->CountObjects(CLibObjectInfo::kCourseObject), 1);
  EXPECT_EQ(root_->CountObjects(CLibObjectInfo::kStructure), 1);
  EXPECT_EQ(child_->CountObjects(2), 1);
  EXPECT_EQ(root_->FindObjectAt(D3DVECTOR(5005, 0, 5000)), b_);
  EXPECT_EQ(root_->FindObjectAt(D3DVECTOR(3040, 0, 3000)), house_);
  EXPECT_EQ(root_->FindObjectAt(D3DVECTOR(2000, 0, 2000)), nullptr);
  // Only structures on the course: Select All Objects finds none, Select All Structures them.
  CObArray taken;
  child_->TakeAllObjects(taken, TRUE);
  ASSERT_TRUE(a_->RemoveFromTerrain());
  delete a_;
  EXPECT_FALSE(root_->HasObjectsOfKind(true, 0));
  EXPECT_TRUE(root_->HasObjectsOfKind(true, 1));
  for (int k = 0; k < taken.GetSize(); ++k) delete taken.GetAt(k);
}

TEST_F(TerrainObjects, ObjectsMoveBetweenTerrainsAndLeaveWhenOutside) {
  // A removal from the wrong terrain changes nothing.
  EXPECT_FALSE(child_->RemoveObject(a_));
  EXPECT_EQ(a_->m_pTerrain, root_);
  // Objects over a new child go into it, in order; the rest stay.
  auto* pNew = new TreeTerrain;
  MakeFlat(*pNew, 500, 500, 3500, 3500, 0);
  CTree* c = Tree(1200, 1200);
  root_->AddObject(c);
  root_->Adopt(pNew);
  root_->MoveObjectsInto(pNew);
  ASSERT_EQ(pNew->GetObjects().GetSize(), 3);
  EXPECT_EQ(pNew->GetObjects().GetAt(0), a_);
  EXPECT_EQ(pNew->GetObjects().GetAt(1), house_);
  EXPECT_EQ(pNew->GetObjects().GetAt(2), c);
  EXPECT_EQ(c->m_pTerrain, pNew);
  EXPECT_EQ(root_->GetObjects().GetSize(), 0);
  // Taking all from the tree empties every list in tree order.
  CObArray all;
  root_->TakeAllObjects(all, TRUE);
  ASSERT_EQ(all.GetSize(), 4);
  EXPECT_EQ(all.GetAt(0), b_);
  for (int k = 0; k < all.GetSize(); ++k) pNew->AddObject(static_cast<CLibObject*>(all.GetAt(k)));
  // A shrunk outline destroys those outside and keeps the order of the rest.
  SetOutline(*pNew, {MakeVertex(500, 0, 500), MakeVertex(2000, 0, 500), MakeVertex(2000, 0, 2000),
                     MakeVertex(500, 0, 2000)});
  pNew->DeleteObjectsOutside();
  ASSERT_EQ(pNew->GetObjects().GetSize(), 2);
  EXPECT_EQ(pNew->GetObjects().GetAt(0), a_);
  EXPECT_EQ(pNew->GetObjects().GetAt(1), c);
}

TEST_F(TerrainObjects, ReattachSeatsOnlyTreesWithinThePolygonsBounds) {
  b_->m_y = 55;
  house_->m_y = 55;
  a_->m_y = 55;
  CTree* far = Tree(5900, 5900);
  far->m_y = 55;
  child_->AddObject(far);
  CPoly around(TRUE, FALSE, TRUE, FALSE, TRUE);
  for (auto [x, z] : {std::pair{2500.f, 2500.f}, {5500.f, 2500.f}, {5500.f, 5500.f}, {2500.f, 5500.f}})
    around.AddPoint(MakeVertex(x, 0, z));
  ASSERT_TRUE(around.Close(FALSE));
  root_->ReattachObjects(&around);
  EXPECT_EQ(b_->m_y, 100.0f);    // a tree inside, on the child
  EXPECT_EQ(far->m_y, 55.0f);    // a tree outside the bounds
  EXPECT_EQ(house_->m_y, 55.0f);  // structures keep their heights
  EXPECT_EQ(a_->m_y, 55.0f);
  // Without a polygon: this terrain's trees alone.
  root_->ReattachObjects(nullptr);
  EXPECT_EQ(a_->m_y, 0.0f);
  EXPECT_EQ(far->m_y, 55.0f);
}

Bytes StoreCourse(CTerrain& root) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    root.Serialize(ar);
    GetObjectManager()->Serialize(ar);
    ar.Close();
  }
  return Bytes(file.GetData(), file.GetData() + file.GetLength());
}

void LoadCourse(CTerrain& root, const Bytes& bytes) {
  Bytes copy = bytes;
  CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
  CArchive ar(&file, CArchive::load);
  root.Serialize(ar);
  GetObjectManager()->Serialize(ar);
}

// A course built as the editor builds one stores its objects with the terrains that hold
// them and the table after; it loads back the same, and stores the same bytes again.
TEST_F(TerrainObjects, CourseWithObjectsStoresAndLoadsBack) {
  doc_.root = nullptr;
  owner_.reset();
  CTerrain* root = new CTerrain(&doc_);
  owner_.reset(root);
  TerrainVertexList v = {MakeVertex(0, 0, 0), MakeVertex(9000, 0, 0), MakeVertex(9000, 0, 9000),
                         MakeVertex(0, 0, 9000)};
  TerrainBreakline b{{0, 1, 2, 3, 0}};
  ASSERT_TRUE(root->CreateFromOutline(kPlainLibrary, 0, v, b, nullptr, nullptr));
  doc_.root = root;
  DeleteObjectManager();
  CObjectManager* m = GetObjectManager();
  m->SetCurrentItem(kPlainLibrary, 0, FALSE);
  for (float x : {1000.f, 3000.f, 3100.f, 8000.f}) ASSERT_TRUE(m->AddObject(D3DVECTOR(x, 0, 3000), 60, nullptr, FALSE));
  ASSERT_NE(root->InsertOutline(kPlainLibrary, 0, Ring(3000, 3000, 900, 20), FALSE), nullptr);
  auto* house = new CHouse(kPlainLibrary, 0, library_);
  house->m_x = 6000;
  house->m_z = 6000;
  house->m_fHeight = 90;
  ASSERT_TRUE(m->InsertObject(house, FALSE, nullptr));
  ASSERT_EQ(root->GetChildCount(), 1);
  EXPECT_EQ(root->GetChild(0)->GetObjects().GetSize(), 2);  // the two under the new child moved

  const Bytes bytes = StoreCourse(*root);
  DeleteObjectManager();
  auto* back = new CTerrain(&doc_);
  std::unique_ptr<CTerrain> backOwner(back);
  doc_.root = back;
  LoadCourse(*back, bytes);
  EXPECT_EQ(StoreCourse(*back), bytes);
  CObArray before, after;
  root->CollectObjectsInRect(CRect(0, 0, 0, 0), before, 2);
  back->CollectObjectsInRect(CRect(0, 0, 0, 0), after, 2);
  ASSERT_EQ(before.GetSize(), after.GetSize());
  for (int k = 0; k < after.GetSize(); ++k) {
    auto* p = static_cast<CLibObject*>(before.GetAt(k));
    auto* q = static_cast<CLibObject*>(after.GetAt(k));
    EXPECT_EQ(p->GetRuntimeClass(), q->GetRuntimeClass());
    EXPECT_EQ(p->GetPlacement(), q->GetPlacement());
    ASSERT_NE(q->GetObjectInfo(), nullptr);
    EXPECT_EQ(q->GetLibrary(), library_);  // resolved through the document
    EXPECT_NE(q->GetLargeObject(), nullptr);
  }
  EXPECT_EQ(back->GetChild(0)->GetObjects().GetSize(), 2);
  EXPECT_EQ(static_cast<CLibObject*>(back->GetChild(0)->GetObjects().GetAt(0))->m_pTerrain, back->GetChild(0));
  doc_.root = root;
}

// Damaged object lists: an index beyond the table, an object stored twice, a null entry and
// a class that is no placed object are archive errors.
TEST_F(TerrainObjects, DamagedObjectListsAreArchiveErrors) {
  CTerrain t;
  const std::vector<TerrainVertex> v = {MakeVertex(0, 0, 0), MakeVertex(0, 0, 40), MakeVertex(30, 0, 0)};
  SetMesh(t, v, {{{0, 1, 2}}}, v);
  t.GetBreaklines().push_back(TerrainBreakline{{0, 1, 2, 0}});
  CTree* tree = Tree(10, 10);
  t.AddObject(tree);
  const Bytes good = StoreCourse(t);
  // The object count sits before the shapes; the object's info index after its class tag.
  const Bytes one = Store(t);
  const size_t shapes = 2 * (2 + 12 + 2 + 16 + 8);
  const size_t countAt = one.size() - shapes - 36 - (6 + 5) - 2;
  const size_t indexAt = countAt + 2 + 6 + 5;
  ASSERT_EQ(good[countAt], 1);

  auto expectArchiveError = [&](const Bytes& bytes, const char* what) {
    CTerrain back;
    doc_.root = &back;
    try {
      LoadCourse(back, bytes);
      ADD_FAILURE() << what << ": loaded";
    } catch (CArchiveException* e) {
      e->Delete();
    }
    doc_.root = root_;
  };
  Bytes badIndex = good;
  badIndex[indexAt] = 9;
  expectArchiveError(badIndex, "index beyond the table");
  Bytes twice = good;
  twice[countAt] = 2;
  // The second entry is a back reference to the first object (its map index is 1).
  const WORD ref = 0x0001;
  twice.insert(twice.begin() + long(indexAt + 36), reinterpret_cast<const BYTE*>(&ref),
               reinterpret_cast<const BYTE*>(&ref) + 2);
  expectArchiveError(twice, "object stored twice");
  Bytes null = good;
  null[countAt] = 2;
  const WORD zero = 0;
  null.insert(null.begin() + long(indexAt + 36), reinterpret_cast<const BYTE*>(&zero),
              reinterpret_cast<const BYTE*>(&zero) + 2);
  expectArchiveError(null, "null entry");
  for (size_t n = countAt; n < good.size(); n += 5) expectArchiveError(Bytes(good.begin(), good.begin() + long(n)), "cut");
}

}  // namespace
