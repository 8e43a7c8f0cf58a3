// The placed-object manager: selection, adding, the undoable edits (checked against
// snapshots over long random sequences), the dialogs' flow, and the fill.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>

#include "base/bitmaps/CDib.h"
#include "base/utils/Random.h"
#include "model/objects/CLibObjectInfo.h"
#include "model/objects/ObjectFill.h"
#include "model/services/ObjectServices.h"
#include "model/tests/ObjectTestFixture.h"
#include "platform/win32/MessageBox.h"

namespace {

using namespace objecttest;

// A pane that sees the ground one inch to the pixel.
class FlatPane : public CGroundPane {
 public:
  // The pixel's y becomes the ground's z, at elevation 0, and no point ever misses the ground.
  BOOL ScreenToGround(const CPoint& p, D3DVECTOR* g) override {
    *g = D3DVECTOR(float(p.x), 0.0f, float(p.y));
    return TRUE;
  }
  // Fractions of an inch are cut off, so hit tests work on whole inches.
  CPoint GroundToScreen(const D3DVECTOR& g) override { return CPoint(int(g.x), int(g.z)); }
  // Leaves the point as it is: client and screen coordinates coincide for this pane.
  void ClientToScreen(CPoint*) override {}
  CPen* GetSelectionPen(int) override { return nullptr; }
};

class FakeHeightDialog : public CForestToolDialog {
 public:
  // Draws a new height at each call, so objects placed in one run differ when plusMinus is not 0.
  float GetRandomHeight() override { return RandomHeight(height, float(plusMinus)); }
  BOOL RefreshItem(BOOL) override { return hasPicture; }
  void SetDefaultHeight(float h) override { defaultHeight = h; }
  // Takes ownership of the picture: it is deleted at once and only the fact that there was one is
  // kept.
  void SetPicture(CDib* p) override {
    hasPicture = p != nullptr;
    delete p;
  }
  BOOL HasPicture() const override { return hasPicture; }
  void SetItemChosen(BOOL b) override { itemChosen = b; }
  void Activate() override {}
  // The dialog frees itself, so a FakeEditor pointer to it is dangling afterwards.
  void Delete() override { delete this; }
  float GetObjectHeight() override { return height; }
  int GetPlusMinus() override { return plusMinus; }
  float GetSpacing() override { return spacing; }
  BOOL IsItemChosen() const override { return itemChosen; }

  float height = 100.0f;
  int plusMinus = 0;
  float spacing = 100.0f;
  float defaultHeight = 0.0f;
  BOOL hasPicture = FALSE;
  BOOL itemChosen = FALSE;
};

// Registers itself as the global editor for as long as it lives, which is how the manager reaches
// it. The tests declare it before opening any dialog. It keeps pointers to the dialogs it hands
// out, so that a test can set their values, and it records what they were opened with.
class FakeEditor : public CObjectEditorServices {
 public:
  FakeEditor() { g_pObjectEditor = this; }
  ~FakeEditor() override { g_pObjectEditor = nullptr; }
  CObjectHeightDialog* CreatePlacementDialog(CObjectManager*) override { return last = new FakeHeightDialog; }
  CObjectHeightDialog* CreatePropertiesDialog(float h, int pm, CObjectManager*, BOOL single) override {
    openedHeight = h;
    openedPlusMinus = pm;
    openedSingle = single;
    return last = new FakeHeightDialog;
  }
  CForestToolDialog* CreateForestToolDialog(float fHeight, CObjectManager*, CForestTool*) override {
    forest = new FakeHeightDialog;
    forest->height = fHeight;
    return forest;
  }
  void RunStructureProperties(CLibObject* s) override {
    ++structureRuns;
    // Changes the structure at once, so the undo can only restore it if its state was recorded
    // before this call.
    s->m_y += 10;  // what the dialog's Apply would do
  }
  void BeginPlacementMode() override { placing = true; }
  void EndPlacementMode() override { placing = false; }

  FakeHeightDialog* last = nullptr;
  FakeHeightDialog* forest = nullptr;
  float openedHeight = 0;
  int openedPlusMinus = 0;
  BOOL openedSingle = FALSE;
  int structureRuns = 0;
  bool placing = false;
};

// What is on the course: each living object's terrain, placement and item.
using Snapshot = std::map<std::uint64_t, std::tuple<CTerrain*, ObjectPlacement, int>>;

// The empty rectangle together with 2 brings in every object, those on the child terrain included.
// Keying by serial number instead of address means that a new object in reused memory cannot pass
// for an old one. Comparing two snapshots therefore finds missing, added, moved and altered
// objects alike.
Snapshot Take(CTerrain* root) {
  Snapshot s;
  CObArray all;
  root->CollectObjectsInRect(CRect(0, 0, 0, 0), all, 2);
  for (int k = 0; k < all.GetSize(); ++k) {
    auto* o = static_cast<CLibObject*>(all.GetAt(k));
    s[o->GetSerial()] = {o->m_pTerrain, o->GetPlacement(), o->m_nInfoIndex};
  }
  return s;
}

class ObjectManager : public ObjectCourse {
 protected:
  void SetUp() override {
    // The base fixture builds the course and the library, so it has to run before the manager is
    // set up.
    ObjectCourse::SetUp();
    m_ = GetObjectManager();
    m_->SetCurrentItem(kPlainLibrary, 0, FALSE);
    // A fixed seed makes the random heights repeat from run to run, and the cleared message boxes
    // keep one test's answers out of the next.
    seedrn(7);
    ClearRecordedMessageBoxes();
    ClearScriptedMessageBoxAnswers();
  }
  // AddObject only reports success, so the new object is looked up by its position. The exact
  // float comparison works because x and z are stored as given. If several objects share the spot
  // the last one found is returned, and nullptr if there is none.
  CLibObject* Add(float x, float z, float height = 80) {
    EXPECT_TRUE(m_->AddObject(D3DVECTOR(x, 0, z), height, nullptr, FALSE));
    CObArray all;
    root_->CollectObjectsInRect(CRect(0, 0, 0, 0), all, 2);
    CLibObject* newest = nullptr;
    for (int k = 0; k < all.GetSize(); ++k) {
      auto* o = static_cast<CLibObject*>(all.GetAt(k));
      if (o->m_x == x && o->m_z == z) newest = o;
    }
    return newest;
  }
  // The coordinates are cut to whole pixels. With same set, the click selects all objects of the
  // item that was hit.
  BOOL Click(float x, float z, BOOL same = FALSE) { return m_->SelectAt(CPoint(int(x), int(z)), &pane_, same); }

  CObjectManager* m_ = nullptr;
  FlatPane pane_;
};

TEST_F(ObjectManager, OneInstanceUntilDeleted) {
  EXPECT_EQ(GetObjectManager(), m_);
  EXPECT_EQ(m_->GetInfoCount(), 1);
  DeleteObjectManager();
  // Peek looks without creating, while Get makes a new manager when there is none. From the
  // deletion on m_ is dangling, so the test goes on with fresh.
  EXPECT_EQ(PeekObjectManager(), nullptr);
  CObjectManager* fresh = GetObjectManager();
  EXPECT_EQ(fresh->GetInfoCount(), 0);
  EXPECT_EQ(fresh->GetSelection().GetSize(), 0);
}

TEST_F(ObjectManager, SelectionByClickRectangleLassoAndKind) {
  CLibObject* a = Add(1000, 1000);
  CLibObject* b = Add(5000, 5000);  // on the child
  CLibObject* c = Add(8000, 8000);
  auto* house = new CHouse(kPlainLibrary, 0, library_);
  house->m_x = house->m_z = 3000;
  house->m_fHeight = 50;
  ASSERT_TRUE(m_->InsertObject(house, FALSE, nullptr));

  EXPECT_FALSE(Click(2000, 2000));
  EXPECT_TRUE(Click(1005, 1000));
  // This tells which sort of object the last hit was: true for a tree, false for a structure. Both
  // SelectAt and HitTestSelection update it.
  EXPECT_TRUE(m_->IsCourseObjectHit());
  EXPECT_TRUE(Click(1005, 1000));  // not twice
  EXPECT_EQ(m_->GetSelection().GetSize(), 1);
  EXPECT_TRUE(Click(3010, 3000));
  EXPECT_FALSE(m_->IsCourseObjectHit());
  EXPECT_EQ(m_->GetSelection().GetSize(), 2);
  EXPECT_TRUE(m_->HitTestSelection(CPoint(1000, 1000), &pane_));
  EXPECT_TRUE(m_->IsCourseObjectHit());
  // There is a tree at this point, but it is not selected, and only the selection is tested.
  EXPECT_FALSE(m_->HitTestSelection(CPoint(5000, 5000), &pane_));
  EXPECT_TRUE(m_->DeselectKind(CLibObjectInfo::kStructure));
  EXPECT_EQ(m_->GetSelection().GetSize(), 1);
  // The same item: every tree of it on the course.
  EXPECT_TRUE(Click(8000, 8000, TRUE));
  // The three trees count; the house does not, although it uses the same library and index 0.
  EXPECT_EQ(m_->GetSelection().GetSize(), 3);

  EXPECT_TRUE(m_->ClearSelection());
  // The result says whether there was anything to clear, so a second call returns FALSE.
  EXPECT_FALSE(m_->ClearSelection());
  EXPECT_TRUE(m_->SelectInRect(CFloatRect(0.0f, 6000.0f, 6000.0f, 0.0f)));
  EXPECT_FALSE(m_->SelectInRect(CFloatRect(0.0f, 6000.0f, 6000.0f, 0.0f)));  // no duplicates
  // The rectangle reaches to 6000 and takes in a, b and the house, but not c at 8000.
  EXPECT_EQ(m_->GetSelection().GetSize(), 3);
  EXPECT_TRUE(m_->IsSelected(house));
  EXPECT_FALSE(m_->IsSelected(c));
  m_->ClearSelection();
  EXPECT_FALSE(m_->SelectInRect(CFloatRect(1000.0f, 1000.0f, 1000.0f, 1000.0f)));  // a click is no rectangle

  // A lasso round b and c.
  EXPECT_TRUE(m_->SelectInPolygon({CPoint(4500, 4500), CPoint(9000, 4500), CPoint(9000, 9000), CPoint(4500, 9000)}, &pane_));
  EXPECT_EQ(m_->GetSelection().GetSize(), 2);
  EXPECT_TRUE(m_->IsSelected(b));
  EXPECT_FALSE(m_->SelectInPolygon({CPoint(1, 1), CPoint(2, 2)}, &pane_));  // does not close

  EXPECT_TRUE(m_->SelectAll(1));
  EXPECT_EQ(m_->GetSelection().GetSize(), 1);
  EXPECT_TRUE(m_->SelectAll(2));
  EXPECT_EQ(m_->GetSelection().GetSize(), 4);
  CFloatRect r = m_->GetSelectionRect();
  // The tree stands at exactly 1000, so a minimum below that shows that the rectangle covers the
  // objects' extent and not just their positions.
  EXPECT_LT(r.GetMinX(), 1000.0f);
  EXPECT_GT(r.GetMaxX(), 8000.0f);
  // A deleted object leaves the selection with it.
  ASSERT_TRUE(a->RemoveFromTerrain());
  delete a;
  EXPECT_EQ(m_->GetSelection().GetSize(), 3);
}

TEST_F(ObjectManager, ReseatingFollowsAHeightChangeWithinTheRectangle) {
  CLibObject* inside = Add(5000, 5000);
  CLibObject* outside = Add(4100, 4100);
  auto* house = new CHouse(kPlainLibrary, 0, library_);
  house->m_x = house->m_z = 5500;
  house->m_fHeight = 50;
  ASSERT_TRUE(m_->InsertObject(house, FALSE, nullptr));
  EXPECT_EQ(inside->m_y, 100.0f);
  // Raising the ground alone moves no object; they follow only when ReseatObjects is called.
  for (TerrainVertex& v : child_->GetVertices()) v.y = 300.0f;
  // Spans 4500 to 5800 both ways, so the tree at 5000 and the house are in it and the tree at 4100
  // is not.
  const CFloatRect rect(4500.0f, 5800.0f, 5800.0f, 4500.0f);
  m_->ReseatObjects(&rect);
  EXPECT_EQ(inside->m_y, 300.0f);
  EXPECT_EQ(outside->m_y, 100.0f);
  EXPECT_EQ(house->m_y, 100.0f);  // structures keep their heights
  // Without a rectangle the whole course is reseated.
  m_->ReseatObjects(nullptr);
  EXPECT_EQ(outside->m_y, 300.0f);

  float highest = 0, lowest = 0;
  m_->GetHeightRange(&highest, &lowest);
  EXPECT_EQ(lowest, 100.0f);
  // The tree's base at 300 plus its height of 80. The lowest value is the base of the house, which
  // stayed at 100.
  EXPECT_EQ(highest, 380.0f);  // a tree's base plus its height
}

TEST_F(ObjectManager, MovesRotationsAndTheirUndo) {
  CLibObject* a = Add(1000, 1000);
  CLibObject* b = Add(2000, 1000);
  const Snapshot start = Take(root_);
  m_->SelectAll(2);
  // A drag that ends where it began changes nothing; its undo restores the same.
  ASSERT_TRUE(m_->BeginDrag(D3DVECTOR(1000, 0, 1000), nullptr));
  // A shift of 0.005 inch counts as no movement, so EndDrag returns FALSE. The undo entry exists
  // all the same, and the Undo below uses it up; without that entry it would take back the adding
  // of b.
  EXPECT_FALSE(m_->EndDrag(D3DVECTOR(1000.005f, 0, 1000)));
  EXPECT_EQ(Take(root_), start);
  ASSERT_TRUE(doc_.undo.Undo());
  EXPECT_EQ(Take(root_), start);

  // Onto the raised child and back.
  ASSERT_TRUE(m_->BeginDrag(D3DVECTOR(1000, 0, 1000), nullptr));
  // The whole selection shifts by the same offset of 4000 each way. Object a changes terrain in
  // the process, so the undo has to restore the owner as well as the position.
  ASSERT_TRUE(m_->EndDrag(D3DVECTOR(5000, 0, 5000)));
  EXPECT_EQ(a->m_pTerrain, child_);
  EXPECT_EQ(a->m_y, 100.0f);
  ASSERT_TRUE(doc_.undo.Undo());
  EXPECT_EQ(Take(root_), start);

  // A rotation of 30 degrees about a's position, undone.
  m_->SelectAll(2);
  ASSERT_TRUE(m_->BeginRotate(D3DVECTOR(1000, 0, 1000), 10.0f, nullptr));
  ASSERT_TRUE(m_->RotateTo(25.0f));
  // The angles are absolute, measured against the 10 given at the start: 40 - 10 = 30 degrees in
  // all. The stop at 25 in between must not add to it. Object b, 1000 from the pivot, ends at x =
  // 1000 + 866.
  ASSERT_TRUE(m_->EndRotate(40.0f));
  EXPECT_NEAR(b->m_x, 1000.0f + 1000.0f * std::cos(0.5235988f), 0.05f);
  ASSERT_TRUE(doc_.undo.Undo());
  EXPECT_EQ(Take(root_), start);

  // Off the course: the object leaves the course and the selection; the undo brings it back.
  m_->ClearSelection();
  Click(1000, 1000);
  ASSERT_TRUE(m_->BeginDrag(D3DVECTOR(1000, 0, 1000), nullptr));
  ASSERT_TRUE(m_->EndDrag(D3DVECTOR(-50000, 0, 1000)));
  EXPECT_EQ(m_->GetSelection().GetSize(), 0);
  // Only b is left on the course; a is off it but must stay alive for the undo.
  EXPECT_EQ(Take(root_).size(), 1u);
  ASSERT_TRUE(doc_.undo.Undo());
  EXPECT_EQ(Take(root_), start);
  // The undo restores the selection too, and with the same object, as the old pointer a is still
  // the one selected.
  EXPECT_TRUE(m_->IsSelected(a));
}

// Each edit keeps its own record: deleting, then moving another object, then undoing both
// brings everything back; and undoing adds after deletes never touches a freed object.
TEST_F(ObjectManager, EveryUndoFindsItsOwnRecord) {
  CLibObject* a = Add(1000, 1000);
  Add(2000, 2000);
  const Snapshot start = Take(root_);
  Click(1000, 1000);
  m_->DeleteSelection(nullptr, FALSE);
  Click(2000, 2000);
  ASSERT_TRUE(m_->BeginDrag(D3DVECTOR(2000, 0, 2000), nullptr));
  ASSERT_TRUE(m_->EndDrag(D3DVECTOR(3000, 0, 2000)));
  // Undo goes backwards: the first call takes back the drag, the second the deletion.
  ASSERT_TRUE(doc_.undo.Undo());
  ASSERT_TRUE(doc_.undo.Undo());
  EXPECT_EQ(Take(root_), start);
  EXPECT_TRUE(m_->IsSelected(a));

  // Place A and B in one run, delete A, delete B, undo both deletes, undo the run.
  doc_.undo.Clear();
  m_->ClearSelection();
  // The adds between Begin and End make up a single undo entry, so the two objects go with one
  // Undo at the end.
  m_->BeginAddObjects();
  Add(7000, 7000);
  Add(7500, 7500);
  m_->EndAddObjects();
  Click(7000, 7000);
  m_->DeleteSelection(nullptr, FALSE);
  Click(7500, 7500);
  m_->DeleteSelection(nullptr, FALSE);
  ASSERT_TRUE(doc_.undo.Undo());
  ASSERT_TRUE(doc_.undo.Undo());
  // The two objects from the start plus the two whose deletions were just undone. Undoing the run
  // next must remove those restored objects, not stale pointers to them.
  EXPECT_EQ(Take(root_).size(), 4u);
  ASSERT_TRUE(doc_.undo.Undo());
  EXPECT_EQ(Take(root_), start);
}

// Long seeded runs of add, delete, move, rotate, item change and undo: after every undo the
// course is exactly what it was before the step undone.
TEST_F(ObjectManager, RandomEditsUndoToTheirSnapshots) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    doc_.undo.Clear();
    m_->ClearSelection();
    CObArray leftover;
    // Ownership passes to the array, so the test deletes the objects. The undo list is cleared
    // before this, so no entry is left that refers to them.
    root_->TakeAllObjects(leftover, TRUE);
    for (int k = 0; k < leftover.GetSize(); ++k) delete leftover.GetAt(k);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(100, 9900), delta(-3000, 3000), angle(-180, 180);
    std::uniform_int_distribution<int> op(0, 9);
    std::vector<Snapshot> before;  // one per undo entry
    int undone = 0;
    for (int step = 0; step < 300; ++step) {
      // Taken before the step, as this is the state that its undo must bring back.
      const Snapshot now = Take(root_);
      const int entries = doc_.undo.GetCount();
      const int o = op(rng);
      // Makes one to three random clicks, which may hit the same object twice, so the selection
      // can be smaller than the number of clicks. On an empty course nothing is selected, and the
      // edits that follow have to cope with that.
      auto pickSome = [&] {
        m_->ClearSelection();
        for (int n = 1 + int(rng() % 3); n > 0; --n) {
          if (now.empty()) break;
          auto it = now.begin();
          std::advance(it, long(rng() % now.size()));
          // Every serial in now belongs to a living object, since the snapshot was taken in this
          // same step.
          CLibObject* obj = CLibObject::FromSerial(it->first);
          Click(obj->m_x, obj->m_z);
        }
      };
      if (o <= 2) {
        m_->BeginAddObjects();
        for (int n = 1 + int(rng() % 3); n > 0; --n) m_->AddObject(D3DVECTOR(pos(rng), 0, pos(rng)), 60, nullptr, FALSE);
        m_->EndAddObjects();
      } else if (o == 3) {
        pickSome();
        m_->DeleteSelection(nullptr, FALSE);
      } else if (o == 4) {
        pickSome();
        const D3DVECTOR s(pos(rng), 0, pos(rng));
        // Now and then far enough to leave the course.
        const float far = rng() % 5 == 0 ? 20000.0f : 0.0f;
        // With 20000 added, x is at least 100 - 3000 + 20000 = 17100, far past the 9900 where
        // placements end, so such a drag always leaves the course.
        if (m_->BeginDrag(s, nullptr)) m_->EndDrag(D3DVECTOR(s.x + delta(rng) + far, 0, s.z + delta(rng)));
      } else if (o == 5) {
        pickSome();
        if (m_->BeginRotate(D3DVECTOR(pos(rng), 0, pos(rng)), 0.0f, nullptr)) m_->EndRotate(angle(rng));
      } else if (o == 6) {
        pickSome();
        if (m_->GetSelection().GetSize() > 0) {
          m_->SetCurrentItem(kPlainLibrary, 1 + int(rng() % 2), FALSE);
          m_->ApplyProperties(FALSE, TRUE);
          // Item 0 is made current again so that later adds do not depend on this step.
          m_->SetCurrentItem(kPlainLibrary, 0, FALSE);
        }
      } else if (doc_.undo.GetCount() > 0) {
        // Draws 7 to 9 undo, about three steps in ten. With an empty undo list they do nothing and
        // fall through to the bookkeeping below.
        ASSERT_TRUE(doc_.undo.Undo());
        ASSERT_EQ(Take(root_), before.back()) << "step " << step;
        before.pop_back();
        ++undone;
        // The snapshot for this entry has already been popped, so the bookkeeping for new entries
        // is skipped.
        continue;
      }
      // A step that found nothing to change may record no entry, and then it gets no snapshot
      // either. This keeps the two stacks equally long, which the next line checks.
      if (doc_.undo.GetCount() > entries) before.push_back(now);
      ASSERT_EQ(size_t(doc_.undo.GetCount()), before.size());
    }
    // Undoes what is left, one entry at a time, down to the empty course the run started from.
    while (doc_.undo.GetCount() > 0) {
      ASSERT_TRUE(doc_.undo.Undo());
      ASSERT_EQ(Take(root_), before.back());
      before.pop_back();
    }
    EXPECT_TRUE(Take(root_).empty());
    // About 90 of the 300 steps should be undos; the bound makes sure that undo was really mixed
    // with the other edits.
    EXPECT_GT(undone, 30);
  }
}

TEST_F(ObjectManager, ClickPlacementRecordsOneUndoStepAndNeedsAPicture) {
  FakeEditor editor;
  m_->ToggleClickPlacement();
  ASSERT_NE(editor.last, nullptr);
  EXPECT_TRUE(doc_.toolFlag);
  EXPECT_TRUE(editor.placing);
  // The dialog has no picture yet, so the placement is refused with a message and nothing is
  // recorded.
  EXPECT_FALSE(m_->PlaceObject(D3DVECTOR(1000, 0, 1000)));
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(RecordedMessageBoxes()[0].text, "Choose an object from the Library.");
  editor.last->hasPicture = TRUE;
  editor.last->height = 200;
  editor.last->plusMinus = 50;
  for (int k = 0; k < 5; ++k) ASSERT_TRUE(m_->PlaceObject(D3DVECTOR(1000.0f + 300 * k, 0, 1000)));
  const Snapshot placed = Take(root_);
  ASSERT_EQ(placed.size(), 5u);
  for (const auto& [serial, entry] : placed) {
    // A height of 200 with a variance of 50 allows 150 to 250.
    EXPECT_GE(std::get<1>(entry).height, 150.0f);
    EXPECT_LE(std::get<1>(entry).height, 250.0f);
  }
  m_->ToggleClickPlacement();
  EXPECT_FALSE(doc_.toolFlag);
  EXPECT_FALSE(editor.placing);
  // All five placements between the two toggles share one entry, so one Undo empties the course.
  EXPECT_EQ(doc_.undo.GetCount(), 1);
  ASSERT_TRUE(doc_.undo.Undo());
  EXPECT_TRUE(Take(root_).empty());
}

TEST_F(ObjectManager, PropertiesOpenTheRightDialogAndUndo) {
  FakeEditor editor;
  CLibObject* a = Add(1000, 1000, 60);
  Add(2000, 1000, 100);
  Click(1000, 1000);
  m_->EditProperties();
  EXPECT_TRUE(editor.openedSingle);
  EXPECT_EQ(editor.openedHeight, 60.0f);
  EXPECT_TRUE(doc_.busy);
  // The item's default height is passed on separately from the object's own height of 60.
  EXPECT_FLOAT_EQ(editor.last->defaultHeight, 30.0f);
  editor.last->height = 500;
  // Taken with the dialog already open, so the undo is measured from just before the change is
  // applied.
  const Snapshot before = Take(root_);
  m_->ApplyProperties(TRUE, FALSE);
  EXPECT_EQ(a->m_fHeight, 500.0f);
  // The dialog frees itself and the manager is told afterwards; the document stays busy until
  // then.
  editor.last->Delete();
  m_->ClosePropertiesDialog();
  EXPECT_FALSE(doc_.busy);
  ASSERT_TRUE(doc_.undo.Undo());
  EXPECT_EQ(Take(root_), before);

  // Several: base between the lowest and highest, the variance to reach both.
  m_->SelectAll(2);
  m_->EditProperties();
  EXPECT_FALSE(editor.openedSingle);
  // The heights are 60 and 100 again after the undo: the middle is 80, and 20 either way reaches
  // both.
  EXPECT_EQ(editor.openedHeight, 80.0f);
  EXPECT_EQ(editor.openedPlusMinus, 20);
  editor.last->Delete();
  m_->ClosePropertiesDialog();

  // A structure: the modal dialog, with its undo pushed first.
  auto* house = new CHouse(kPlainLibrary, 0, library_);
  house->m_x = house->m_z = 3000;
  house->m_fHeight = 50;
  ASSERT_TRUE(m_->InsertObject(house, FALSE, nullptr));
  m_->ClearSelection();
  Click(3000, 3000);
  // The house stands at 0 here. The dialog raises it to 10, and the undo must bring back the 0.
  const Snapshot withHouse = Take(root_);
  m_->EditProperties();
  EXPECT_EQ(editor.structureRuns, 1);
  EXPECT_EQ(house->m_y, 10.0f);
  ASSERT_TRUE(doc_.undo.Undo());
  EXPECT_EQ(Take(root_), withHouse);
}

// ---- fill ----

CPoly Square(float x0, float z0, float side) {
  CPoly p(TRUE, FALSE, TRUE, FALSE, TRUE);
  for (auto [x, z] : {std::pair{x0, z0}, {x0 + side, z0}, {x0 + side, z0 + side}, {x0, z0 + side}})
    p.AddPoint(MakeVertex(x, 0, z));
  p.Close(FALSE);
  return p;
}

TEST_F(ObjectManager, FillCountsAskAndRefuseAsTheAttemptsDemand) {
  // The attempts are the area divided by the spacing squared, rounded down: 2005² / 100² =
  // 402.0025 gives 402. Filling goes ahead silently at 400 and asks at 402, while 10002 is over
  // the limit and refused outright. A spacing of zero or less gives no attempts and no message. An
  // answer of 0 means that no question is expected.
  struct Case {
    float side, spacing;
    long long attempts;
    bool asks, refused;
    int answer;
  } cases[] = {
      {1000, 100, 100, false, false, 0},
      {2000, 100, 400, false, false, 0},
      {2005, 100, 402, true, false, IDYES},
      {2005, 100, 402, true, true, IDNO},
      {10001, 100, 10002, false, true, 0},
      {1000, 0, 0, false, true, 0},
      {1000, -5, 0, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attempts);
    doc_.undo.Clear();
    CObArray leftover;
    root_->TakeAllObjects(leftover, TRUE);
    for (int k = 0; k < leftover.GetSize(); ++k) delete leftover.GetAt(k);
    ClearRecordedMessageBoxes();
    // The answer has to be waiting before the fill starts, as the question comes up inside it.
    if (c.answer != 0) ScriptMessageBoxAnswers({c.answer});
    const CPoly square = Square(100, 100, c.side);
    EXPECT_EQ(FillAttemptCount(square, c.spacing), c.attempts);
    // A variance of 200 around 100 would reach down to -100, which puts the lower limit on the
    // height to the test.
    const int planted = FillPolygonWithObjects(square, 100, 200, c.spacing, TRUE);
    const auto boxes = RecordedMessageBoxes();
    if (c.attempts > kMaxFillObjects) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].text.find("maximum of 10000 objects"), std::string::npos);
    } else if (c.asks) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, "Do you really want to add 402 objects?");
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    if (c.refused) {
      EXPECT_EQ(planted, 0);
      // A refused fill must not leave an empty step in the undo list.
      EXPECT_EQ(doc_.undo.GetCount(), 0);
      continue;
    }
    // Every attempt inside the square and on the terrain plants one, within the bounds,
    // never below 1 inch even with a variance above the base.
    EXPECT_EQ(planted, c.attempts);
    const Snapshot s = Take(root_);
    EXPECT_EQ(s.size(), size_t(planted));
    for (const auto& [serial, entry] : s) {
      const ObjectPlacement& p = std::get<1>(entry);
      EXPECT_GE(p.x, 100.0f);
      EXPECT_LE(p.x, 100.0f + c.side);
      EXPECT_GE(p.height, 1.0f);
    }
    EXPECT_EQ(doc_.undo.GetCount(), 1);
    ASSERT_TRUE(doc_.undo.Undo());
    EXPECT_TRUE(Take(root_).empty());
  }
  // The unconfirmed path is bounded as well.
  const CPoly huge = Square(0, 0, 10000);
  // 10000² / 0.001² is about 1e14, far beyond an int, so the count stops at INT_MAX instead of
  // wrapping round.
  EXPECT_EQ(FillAttemptCount(huge, 0.001f), INT_MAX);
}

TEST_F(ObjectManager, ForestToolFillsTheOneSelectedShape) {
  FakeEditor editor;
  // Stands in for the land shape selection. The number of shapes and the crossing are set
  // separately, so each refusal can be provoked by itself.
  struct Shapes : CLandShapeSelection {
    int count = 0;
    BOOL crossing = FALSE;
    int GetSelectedLandShapeCount() override { return count; }
    BOOL GetSelectedLandShapeOutline(CPoly& outline) override {
      if (crossing) return FALSE;
      outline = Square(1000, 1000, 1000);
      return TRUE;
    }
  } shapes;
  m_->ToggleForestTool(&shapes);
  ASSERT_NE(m_->GetForestTool(), nullptr);
  ASSERT_NE(editor.forest, nullptr);
  // The dialog opens at the current item's height.
  EXPECT_GT(m_->GetCurrentDefaultHeight(), 0.0f);
  EXPECT_EQ(editor.forest->height, m_->GetCurrentDefaultHeight());
  EXPECT_TRUE(doc_.toolFlag);
  struct Case {
    int count;
    BOOL crossing, chosen;
    const char* message;
  } cases[] = {{0, FALSE, TRUE, "Select a Land Shape to fill with objects."},
               {2, FALSE, TRUE, "Select only one Land Shape to fill with objects."},
               {1, TRUE, TRUE, "Land shape must not cross itself."},
               {1, FALSE, FALSE, "Choose an object from the Library."}};
  // Each row breaks one condition and meets the others, so its message can only come from that
  // one. Nothing is planted in any of them.
  for (const Case& c : cases) {
    ClearRecordedMessageBoxes();
    shapes.count = c.count;
    shapes.crossing = c.crossing;
    editor.forest->itemChosen = c.chosen;
    EXPECT_EQ(m_->GetForestTool()->FillSelectedLandShape(), 0);
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].text, c.message);
  }
  shapes.count = 1;
  shapes.crossing = FALSE;
  editor.forest->itemChosen = TRUE;
  // A square of side 1000 at the dialog's spacing of 100 gives 1000² / 100² = 100 objects, few
  // enough to go ahead without a question.
  EXPECT_EQ(m_->GetForestTool()->FillSelectedLandShape(), 100);
  // The dialog closing by itself ends the tool.
  m_->GetForestTool()->OnDialogClosed();
  EXPECT_EQ(m_->GetForestTool(), nullptr);
  EXPECT_FALSE(doc_.toolFlag);
  // Ending the tool this way leaves the dialog object alone, so the test frees it.
  delete editor.forest;
}

TEST(RandomHeights, StayWithinTheirBandAndAboveAnInch) {
  seedrn(3);
  for (int k = 0; k < 2000; ++k) {
    EXPECT_EQ(RandomHeight(100, 0), 100.0f);
    // The band of 10 plus or minus 20 would run from -10 to 30; its lower end is raised to 1.
    const float h = RandomHeight(10, 20);
    EXPECT_GE(h, 1.0f);
    EXPECT_LE(h, 30.0f);
  }
}

}  // namespace
