// Placed objects: their stored forms, identities, default heights, rotation, footprints, hit
// tests and seating; and the older product's sprite records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "base/bitmaps/CDib.h"
#include "base/dx/Direct3DWrappers.h"
#include "base/dx/Display.h"
#include "model/objects/C2DObjectInfo.h"
#include "model/objects/CLibObject.h"
#include "model/objects/CLibObjectInfo.h"
#include "model/objects/CObjectManager.h"
#include "model/tests/ArchiveTestUtil.h"
#include "model/tests/ObjectTestFixture.h"
#include "platform/mfc/CArchive.h"
#include "platform/dx/WindowImage.h"
#include "platform/mfc/CFile.h"
#include "platform/win32/Gdi.h"

namespace {

using archivetest::Writer;

using namespace objecttest;

Bytes StoreObject(const CObject* pObject) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ar << pObject;
    ar.Close();
  }
  return Bytes(file.GetData(), file.GetData() + file.GetLength());
}

CObject* LoadObject(const Bytes& bytes) {
  Bytes copy = bytes;
  CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
  CArchive ar(&file, CArchive::load);
  CObject* pObject = nullptr;
  ar >> pObject;
  return pObject;
}

const GUID kGuid{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};

class PlacedObjects : public ObjectCourse {};

// Each placed class stores its tag and exactly the 36 bytes of the base, range high before
// range low; the identity stores 28 bytes. Both read back field for field.
TEST_F(PlacedObjects, StoredFormsAreByteExact) {
  CLibObjectInfo info(kGuid, 7, nullptr, CLibObjectInfo::kStructure);
  Writer wi;
  wi.tag("CLibObjectInfo").guid(kGuid).u32(7).u32(1);
  EXPECT_EQ(StoreObject(&info), wi.b);
  std::unique_ptr<CObject> backInfo(LoadObject(wi.b));
  auto* pInfo = dynamic_cast<CLibObjectInfo*>(backInfo.get());
  ASSERT_NE(pInfo, nullptr);
  EXPECT_TRUE(pInfo->Matches(kGuid, 7, CLibObjectInfo::kStructure));
  EXPECT_EQ(pInfo->m_pLibrary, nullptr);

  CTree tree;
  CHouse house;
  CLibObject plain;
  for (CLibObject* o : {static_cast<CLibObject*>(&tree), static_cast<CLibObject*>(&house), &plain}) {
    o->m_nInfoIndex = 3;
    o->m_x = 1.5f;
    o->m_y = 2.5f;
    o->m_z = -3.5f;
    o->m_fHeight = 120.0f;
    o->m_fRotation = 0.25f;
    o->m_byFlag = 1;
    o->m_fRangeLow = 4.0f;
    o->m_fRangeHigh = 5.0f;
  }
  const char* names[] = {"CTree", "CHouse", "CLibObject"};
  int n = 0;
  for (CLibObject* o : {static_cast<CLibObject*>(&tree), static_cast<CLibObject*>(&house), &plain}) {
    SCOPED_TRACE(names[n]);
    Writer w;
    w.tag(names[n++]).u32(3).f32(1.5f).f32(2.5f).f32(-3.5f).f32(120.0f).f32(0.25f).u32(1).f32(5.0f).f32(4.0f);
    const Bytes stored = StoreObject(o);
    EXPECT_EQ(stored, w.b);
    EXPECT_EQ(stored.size() - (6 + std::strlen(names[n - 1])), 36u);
    std::unique_ptr<CObject> back(LoadObject(stored));
    auto* pBack = dynamic_cast<CLibObject*>(back.get());
    ASSERT_NE(pBack, nullptr);
    EXPECT_EQ(pBack->GetRuntimeClass(), o->GetRuntimeClass());
    EXPECT_EQ(pBack->GetPlacement(), o->GetPlacement());
    EXPECT_EQ(pBack->m_nInfoIndex, 3);
    EXPECT_EQ(pBack->m_pTerrain, nullptr);
  }
  // A flag other than 1 reads back clear.
  Writer w2;
  w2.tag("CTree").u32(0).f32(0).f32(0).f32(0).f32(1).f32(0).u32(2).f32(0).f32(0);
  std::unique_ptr<CObject> back2(LoadObject(w2.b));
  EXPECT_EQ(static_cast<CLibObject*>(back2.get())->m_byFlag, 0);
}

// Damaged identities and objects give the archive exception, never an object.
TEST_F(PlacedObjects, DamagedRecordsAreArchiveErrors) {
  Writer kind;
  kind.tag("CLibObjectInfo").guid(kGuid).u32(0).u32(3);
  Writer nan;
  nan.tag("CTree").u32(0).f32(std::nanf("")).f32(0).f32(0).f32(1).f32(0).u32(0).f32(0).f32(0);
  Writer cut;
  cut.tag("CHouse").u32(0).f32(0);
  for (const Bytes& bytes : {kind.b, nan.b, cut.b}) {
    try {
      std::unique_ptr<CObject> back(LoadObject(bytes));
      ADD_FAILURE() << "loaded";
    } catch (CArchiveException* e) {
      e->Delete();
    }
  }
}

// Two objects of one item share an identity; the same item as a structure has another.
TEST_F(PlacedObjects, IdentitiesAreSharedByItemAndKind) {
  CObjectManager* m = GetObjectManager();
  std::unique_ptr<CTree> a(Tree(100, 100)), b(Tree(200, 200));
  CHouse house(kPlainLibrary, 0, library_);
  std::unique_ptr<CTree> other(Tree(300, 300, 80, 1));
  EXPECT_EQ(a->m_nInfoIndex, b->m_nInfoIndex);
  EXPECT_NE(house.m_nInfoIndex, a->m_nInfoIndex);
  EXPECT_NE(other->m_nInfoIndex, a->m_nInfoIndex);
  EXPECT_EQ(m->GetInfoCount(), 3);
  EXPECT_EQ(a->GetObjectInfo()->m_nKind, CLibObjectInfo::kCourseObject);
  EXPECT_EQ(house.GetObjectInfo()->m_nKind, CLibObjectInfo::kStructure);
  std::vector<GUID> guids;
  EXPECT_EQ(m->CollectLibraryGuids(guids), 3);
  ASSERT_EQ(guids.size(), 1u);
  EXPECT_TRUE(IsEqualGUID(guids[0], kPlainLibrary));
  // An index that names no entry has no identity, library or model.
  CTree stray;
  stray.m_nInfoIndex = 99;
  EXPECT_EQ(stray.GetObjectInfo(), nullptr);
  EXPECT_EQ(stray.GetLargeObject(), nullptr);
  EXPECT_FALSE(stray.HitTest(0, 0));
  EXPECT_TRUE(stray.GetFootprintRect().IsEmpty());
}

// The factor of the library times the model's height, within 12..1440; a flat model gets
// the lower limit instead of nothing.
TEST_F(PlacedObjects, DefaultHeightsFollowTheLibraryAndStayInTheirRange) {
  LibraryC* large = doc_.AddLibrary(kLargeScaleLibrary, {{-1, 0, -1, 1, 60, 1}, {-1, 0, -1, 1, 20, 1}});
  struct Case {
    const GUID* library;
    LibraryC* pLibrary;
    int item;
    float expected;
  } cases[] = {
      {&kPlainLibrary, library_, 0, 30.0f},    // 40 x 0.75
      {&kPlainLibrary, library_, 1, 12.0f},    // flat
      {&kPlainLibrary, library_, 2, 12.0f},    // 2 x 0.75, below the limit
      {&kLargeScaleLibrary, large, 0, 1440.0f},  // 60 x 27, above the limit
      {&kLargeScaleLibrary, large, 1, 540.0f},   // 20 x 27
  };
  for (const Case& c : cases) {
    CTree t(*c.library, c.item, c.pLibrary);
    EXPECT_FLOAT_EQ(t.GetDefaultHeight(), c.expected) << c.item;
  }
  // A structure's default comes from its surface model.
  CHouse house(kPlainLibrary, 0, library_);
  EXPECT_FLOAT_EQ(house.GetDefaultHeight(), 37.5f);
}

TEST_F(PlacedObjects, RotationTurnsAboutTheCentreAndStaysWithinATurn) {
  std::unique_ptr<CTree> t(Tree(200, 100));
  t->m_fRotation = 5.5f;
  t->Rotate(100, 100, 90.0f);
  EXPECT_NEAR(t->m_fRotation, 5.5f + 1.5707963f - 6.2831853f, 1e-4f);
  EXPECT_NEAR(t->m_x, 100.0f, 1e-3f);
  EXPECT_NEAR(t->m_z, 200.0f, 1e-3f);
  t->Rotate(100, 100, -720.0f);
  EXPECT_GE(t->m_fRotation, 0.0f);
  EXPECT_LT(t->m_fRotation, 6.2831853f);
  for (int k = 0; k < 50; ++k) {
    t->SetRandomRotation();
    EXPECT_GE(t->m_fRotation, 0.0f);
    EXPECT_LT(t->m_fRotation, 6.2831853f);
  }
}

// The footprint is the model's base square scaled to the height and turned with the object;
// the hit test is strict and turns with it; a plain object has none.
TEST_F(PlacedObjects, FootprintsAndHitTestsTurnWithTheObject) {
  std::unique_ptr<CTree> t(Tree(1000, 1000, 80));  // box 20 x 10 at height 40: scale 2
  CFloatRect r = t->GetFootprintRect();
  EXPECT_FLOAT_EQ(r.GetMinX(), 980.0f);
  EXPECT_FLOAT_EQ(r.GetMaxX(), 1020.0f);
  EXPECT_FLOAT_EQ(r.GetZMin(), 990.0f);
  EXPECT_FLOAT_EQ(r.GetZMax(), 1010.0f);
  struct Hit {
    float x, z;
    bool straight, turned;
  } hits[] = {{1000, 1000, true, true}, {1015, 1000, true, false}, {1000, 1015, false, true},
              {1020, 1000, false, false}, {1000, 990, false, true}};
  for (const Hit& h : hits) EXPECT_EQ(t->HitTest(h.x, h.z) != FALSE, h.straight) << h.x << "," << h.z;
  t->m_fRotation = 1.5707963f;
  r = t->GetFootprintRect();
  EXPECT_NEAR(r.GetMinX(), 990.0f, 1e-3f);
  EXPECT_NEAR(r.GetZMax(), 1020.0f, 1e-3f);
  for (const Hit& h : hits) EXPECT_EQ(t->HitTest(h.x, h.z) != FALSE, h.turned) << h.x << "," << h.z;

  // A flat model keeps a finite footprint.
  std::unique_ptr<CTree> flat(Tree(500, 500, 30, 1));
  EXPECT_TRUE(std::isfinite(flat->GetFootprintRect().GetWidth()));
  CLibObject plain(kPlainLibrary, 0, library_, CLibObjectInfo::kPlain);
  D3DVECTOR corners[4];
  EXPECT_FALSE(plain.GetFootprint(nullptr, corners));
  EXPECT_FALSE(plain.HitTest(0, 0));
  EXPECT_TRUE(plain.GetFootprintRect().IsEmpty());
}

// Corners take the ground height, 12000 off the terrain; an object seats on the lowest ground
// near its position, through its terrain's parent.
TEST_F(PlacedObjects, SeatingAndFootprintHeightsFollowTheGround) {
  std::unique_ptr<CTree> edge(Tree(4000, 5000, 80));  // half on the raised child
  D3DVECTOR corners[4];
  ASSERT_TRUE(edge->GetFootprint(root_, corners));
  EXPECT_FLOAT_EQ(corners[0].y, 0.0f);
  EXPECT_FLOAT_EQ(corners[1].y, 100.0f);
  std::unique_ptr<CTree> off(Tree(5, 5000, 80));
  ASSERT_TRUE(off->GetFootprint(root_, corners));
  EXPECT_FLOAT_EQ(corners[0].y, CLibObject::kOffTerrainHeight);

  CTree* inside = Tree(5000, 5000);
  child_->AddObject(inside);
  inside->SeatOnTerrain();
  EXPECT_FLOAT_EQ(inside->m_y, 100.0f);
  CTree* border = Tree(4001, 5000);
  child_->AddObject(border);
  border->SeatOnTerrain();
  EXPECT_FLOAT_EQ(border->m_y, 0.0f);  // two of its four points are on the lower ground
  // At the course's edge the points off the terrain are not heights.
  CTree* rim = Tree(1, 5000);
  rim->m_y = 7.0f;
  root_->AddObject(rim);
  rim->SeatOnTerrain();
  EXPECT_FLOAT_EQ(rim->m_y, 0.0f);
  EXPECT_TRUE(rim->RemoveFromTerrain());
  EXPECT_EQ(rim->m_pTerrain, nullptr);
  EXPECT_FALSE(rim->RemoveFromTerrain());
  delete rim;
}

// ---- sprite records ----

// A course object's picture is its small model's texture; structures, plain objects, items
// without a library and textures that are no image have none.
TEST_F(PlacedObjects, ThumbnailsShowTheSmallModelsTexture) {
  // Pictures are decoded on a device: a display of its own, whose device is the default one.
  SetDesktopDisplayMode(DesktopDisplayMode{32, 1024, 768});
  int windowTag = 0;
  HWND window = reinterpret_cast<HWND>(&windowTag);
  std::shared_ptr<WindowImage> image = CreateWindowImage(window, RECT{0, 0, 64, 48});
  auto display = std::make_unique<CDisplay>();
  CDirect3DDevice2 device;
  CDirectDrawSurface z;
  struct Restore {
    std::function<void()> f;
    ~Restore() { f(); }
  } restore{[&] {
    SetDefaultD3DDevice(nullptr);
    device.Release();
    z.Release();
    display.reset();
    image.reset();
    DestroyWindowImage(window);
    SetDesktopDisplayMode(DesktopDisplayMode{});
  }};
  ASSERT_TRUE(display->Create(window, 64, 48, -1));
  ASSERT_TRUE(display->CreateRenderSurfaces(device, z, 16, 16));
  ASSERT_TRUE(display->Create3D3Device(device));

  const GUID pictured{0x5EED0001, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  LibraryC* library = doc_.AddLibrary(pictured, {{-10, 0, -10, 10, 20, 10}}, {{-10, 0, -10, 10, 20, 10}},
                                      SolidDds(8, 4, 0xFF2080C0));
  CLibObjectInfo tree(pictured, 0, library, CLibObjectInfo::kCourseObject);
  std::unique_ptr<CDib> picture(tree.GetThumbnail());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 8);
  EXPECT_EQ(std::abs(picture->Height()), 4);
  ASSERT_NE(picture->Bits(), nullptr);
  auto* given = new CDib;
  std::unique_ptr<CDib> filled(tree.GetThumbnail(given));
  EXPECT_EQ(filled.get(), given);
  EXPECT_EQ(filled->Width(), 8);

  const CLibObjectInfo none[] = {
      {pictured, 0, library, CLibObjectInfo::kStructure},
      {pictured, 0, library, CLibObjectInfo::kPlain},
      {pictured, 0, nullptr, CLibObjectInfo::kCourseObject},
      {kPlainLibrary, 0, library_, CLibObjectInfo::kCourseObject},  // its texture is no image
  };
  for (const CLibObjectInfo& info : none) {
    EXPECT_EQ(info.GetThumbnail(), nullptr) << info.m_nKind;
    EXPECT_EQ(info.GetThumbnail(new CDib), nullptr) << info.m_nKind;  // the given picture goes
  }
  // The manager's current item: a structure shows none, a course object its texture.
  CObjectManager* m = GetObjectManager();
  m->SetCurrentItem(pictured, 0, TRUE);
  EXPECT_EQ(m->GetCurrentThumbnail(), nullptr);
  m->SetCurrentItem(pictured, 0, FALSE);
  std::unique_ptr<CDib> current(m->GetCurrentThumbnail());
  EXPECT_NE(current, nullptr);
}

TEST(SpriteRecords, StoredFormAndAnswersForBothViews) {
  C2DObjectInfo side(kGuid, 42, 5, 30, 10, 40, 0, 0, 0, 0, FALSE);
  C2DObjectInfo top(kGuid, 43, 5, 30, 10, 40, 3, 4, 20, 16, TRUE);
  top.SetTopValid(TRUE);
  C2DObjectInfoArray table;
  EXPECT_EQ(table.Add(side), 0);
  EXPECT_EQ(table.Add(top), 1);
  table.DoTop(TRUE);

  Writer w;
  w.u32(2);
  w.guid(kGuid).u32(42).u32(5).u32(30).u32(10).u32(40).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
  w.guid(kGuid).u32(43).u32(5).u32(30).u32(10).u32(40).u32(3).u32(4).u32(20).u32(16).u32(0).u32(3);
  EXPECT_EQ(Store(table), w.b);
  C2DObjectInfoArray back;
  back.Add(side);  // loading empties the table first
  EXPECT_EQ(Load(back, w.b), 0u);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_TRUE(back[1] == top);
  EXPECT_TRUE(back[1].IsGallery());
  EXPECT_TRUE(back[1].IsTopValid());

  // Without a top sprite the top view answers with the side sprite and half of it as anchor.
  C2DObjectInfo& s = table[0];
  EXPECT_EQ(s.Width(), 10);
  EXPECT_EQ(s.Height(), 40);
  EXPECT_EQ(s.BaseX(), 5);
  EXPECT_EQ(s.BaseY(), 20);
  EXPECT_FLOAT_EQ(s.Scale(80), 2.0f);
  C2DObjectInfo& t = table[1];
  EXPECT_EQ(t.Width(), 20);
  EXPECT_EQ(t.Height(), 16);
  EXPECT_EQ(t.BaseX(), 3);
  EXPECT_EQ(t.BaseY(), 4);
  EXPECT_FLOAT_EQ(t.Scale(80), 1.0f);
  EXPECT_FLOAT_EQ(t.GetWorldWidth(80), 20.0f);
  EXPECT_FLOAT_EQ(t.GetTopViewWorldHeight(40), 32.0f);
  EXPECT_FLOAT_EQ(s.GetTopViewWorldHeight(10), 40.0f);
  table.DoTop(FALSE);
  EXPECT_EQ(table[1].BaseX(), 5);
  EXPECT_EQ(table[1].Width(), 10);

  // The gallery flag tells entries apart; sizes of 0 from a file answer 0, not infinity.
  C2DObjectInfo gallery(kGuid, 42, 5, 30, 10, 40, 0, 0, 0, 0, TRUE);
  table.Add(gallery);
  EXPECT_EQ(table.Get(kGuid, 42, FALSE), 0);
  EXPECT_EQ(table.Get(kGuid, 42, TRUE), 2);
  EXPECT_EQ(table.Get(kGuid, 44, FALSE), -1);
  C2DObjectInfo zero(kGuid, 1, 0, 0, 0, 0, 0, 0, 0, 0, FALSE);
  zero.SetTopValid(TRUE);
  zero.DoTop(TRUE);
  EXPECT_EQ(zero.Scale(10), 0.0f);
  EXPECT_EQ(zero.GetWorldWidth(10), 0.0f);
  EXPECT_EQ(zero.GetTopViewWorldHeight(10), 0.0f);

  // A count beyond the data ends in the archive exception.
  Writer cut;
  cut.u32(1000000).guid(kGuid);
  C2DObjectInfoArray damaged;
  EXPECT_THROW(
      {
        try {
          Load(damaged, cut.b);
        } catch (CArchiveException* e) {
          e->Delete();
          throw 1;
        }
      },
      int);
}

}  // namespace
