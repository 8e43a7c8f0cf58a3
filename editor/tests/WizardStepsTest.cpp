// The New Course Wizard's steps on a new course: holes, water areas and forests dropped from the
// shipped Power Catalog, moved, turned, refused and applied.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "base/registry/CRegistry.h"
#include "base/utils/RegEntry.h"
#include "editor/tests/WizardFixture.h"
#include "model/holes/CCoursePositionInfo.h"
#include "model/objects/CLibObject.h"
#include "platform/mfc/Exceptions.h"
#include "platform/win32/Registry.h"
#include "turfdex/registry/CourseInfoC.h"

namespace {

constexpr int kPar3 = 0, kPar4 = 1, kWater = 3, kForest = 4;

float Centre(const CFloatRect& r, bool x) {
  float cx = 0, cz = 0;
  r.GetCenter(&cx, &cz);
  return x ? cx : cz;
}

}  // namespace

TEST_F(WizardCourse, TheWizardAsksForTheLocationFirst) {
  EXPECT_EQ(locationDialogs_, 1);
  // The first location of the listing was checked.
  EXPECT_STREQ(wizard_->GetLocation(), "Parkland.ini");
  EXPECT_EQ(wizard_->GetActiveStep(), nullptr);
  EXPECT_EQ(wizard_->GetHole(), 0);
}

TEST_F(WizardCourse, ADroppedHoleLiesWhereItFellAndApplyMakesItTheCurrentHole) {
  // Holes 1 to 3 are there already: the dropped hole becomes hole 4.
  CCoursePositionInfo three;
  for (short h = 0; h < 3; ++h) {
    Course().m_tees[0][h] = D3DVECTOR(1000.0f, 0.0f, 1000.0f + 100.0f * h);
    Course().m_shotPaths[h].Add(D3DVECTOR(1000.0f, 0.0f, 1000.0f));
    Course().m_pins[h].Add(D3DVECTOR(1000.0f, 0.0f, 5000.0f));
  }
  Drop(Part(kPar3, "Short_Par_3"), 15000, 20000);
  ASSERT_EQ(wizard_->GetActiveStep(), &wizard_->HoleStep());
  ASSERT_EQ(Shapes().GetSize(), 3);
  EXPECT_NEAR(Centre(ShapeBounds(), true), 15000, 200);
  EXPECT_NEAR(Centre(ShapeBounds(), false), 20000, 200);
  for (int k = 0; k < Shapes().GetSize(); ++k) EXPECT_TRUE(Shapes()[k].AreHandlesHidden());
  EXPECT_EQ(wizard_->GetHole(), 3);
  ASSERT_FALSE(link_.holes.empty());
  EXPECT_EQ(link_.holes.back(), 3);
  // The positions moved with the shapes: the tee box (third shape) is centred on the tee.
  const CCoursePositionInfo& record = wizard_->HoleStep().GetRecord();
  ASSERT_EQ(wizard_->HoleStep().RecordHole(), 0);
  const D3DVECTOR& start = *record.m_shotPaths[0].GetAt(0);
  EXPECT_NEAR(Centre(Shapes()[2].GetBounds(), true), start.x, 1.0f);
  EXPECT_NEAR(Centre(Shapes()[2].GetBounds(), false), start.z, 1.0f);
  const D3DVECTOR tee = record.m_tees[0][0];

  wizard_->ApplyStep();
  EXPECT_TRUE(RecordedMessageBoxes().empty());
  EXPECT_EQ(wizard_->GetActiveStep(), nullptr);
  EXPECT_EQ(Shapes().GetSize(), 0);
  EXPECT_EQ(TerrainsOfHole(3), 3);
  ASSERT_TRUE(Course().IsHoleComplete(3));
  EXPECT_FLOAT_EQ(Course().m_tees[0][3].x, tee.x);
  EXPECT_FLOAT_EQ(Course().m_tees[0][3].z, tee.z);
  EXPECT_EQ(Course().m_pins[3].GetCount(), 4);
  EXPECT_EQ(wizard_->GetHole(), 4);
  EXPECT_FALSE(doc_->CanUndo());
}

TEST_F(WizardCourse, AHoleOnAnotherIsRefusedUntilItTakesThatHolesNumberAndReplacesIt) {
  Drop(Part(kPar3, "Short_Par_3"), 15000, 20000);
  wizard_->ApplyStep();
  ASSERT_EQ(TerrainsOfHole(0), 3);
  // Another layout on the same ground, as hole 2, overlaps hole 1.
  Drop(Part(kPar3, "Island"), 15000, 21000);
  ASSERT_EQ(wizard_->GetHole(), 1);
  wizard_->ApplyStep();
  EXPECT_TRUE(Shown(59170));
  EXPECT_EQ(wizard_->GetActiveStep(), &wizard_->HoleStep());
  EXPECT_EQ(Shapes().GetSize(), 5);
  EXPECT_EQ(TerrainsOfHole(1), 0);
  // Made hole 1 instead, it replaces the old hole 1: its terrain objects and positions.
  wizard_->SetHole(0);
  ClearRecordedMessageBoxes();
  const D3DVECTOR pin = *wizard_->HoleStep().GetRecord().m_pins[0].GetAt(0);
  wizard_->ApplyStep();
  EXPECT_TRUE(RecordedMessageBoxes().empty());
  EXPECT_EQ(TerrainsOfHole(0), 5);
  ASSERT_EQ(Course().m_pins[0].GetCount(), 4);
  EXPECT_FLOAT_EQ(Course().m_pins[0].GetAt(0)->x, pin.x);
  EXPECT_FLOAT_EQ(Course().m_pins[0].GetAt(0)->z, pin.z);
}

TEST_F(WizardCourse, TurningAHoleTurnsItsPositionsWithItsShapes) {
  Drop(Part(kPar4, "Straight_Par_4"), 20000, 27000);
  CHoleStep& step = wizard_->HoleStep();
  const D3DVECTOR before = *step.GetRecord().m_shotPaths[0].GetAt(0);
  // Over the tee box, far out from the middle of the hole, the pointer turns the hole.
  const CPoint grip = PaneAt(before.x, before.z);
  wizard_->OnMouseMove(0, grip);
  ASSERT_TRUE(step.IsTurning());
  // A quarter turn about the label point (the middle of the shot path).
  const D3DVECTOR centre = *step.GetRecord().m_shotPaths[0].GetAt(1);
  const CPoint middle = PaneAt(centre.x, centre.z);
  const CPoint to(middle.x + (grip.y - middle.y), middle.y);
  wizard_->OnLButtonDown(MK_LBUTTON, grip);
  wizard_->OnMouseMove(MK_LBUTTON, CPoint((grip.x + to.x) / 2, (grip.y + to.y) / 2));
  wizard_->OnMouseMove(MK_LBUTTON, to);
  wizard_->OnLButtonUp(0, to);
  EXPECT_FALSE(step.IsTurning());
  const D3DVECTOR after = *step.GetRecord().m_shotPaths[0].GetAt(0);
  EXPECT_GT(std::hypot(after.x - before.x, after.z - before.z), 2000.0f);
  // The tee box turned about the same point: it is still centred on the shot path's start.
  const CFloatRect teeBox = Shapes()[3].GetBounds();
  EXPECT_NEAR(Centre(teeBox, true), after.x, 60.0f);
  EXPECT_NEAR(Centre(teeBox, false), after.z, 60.0f);
}

TEST_F(WizardCourse, WaterOffTheCourseIsRefusedAndADropDiscardsTheHalfPlacedHole) {
  Drop(Part(kPar3, "Short_Par_3"), 15000, 20000);
  ASSERT_EQ(Shapes().GetSize(), 3);
  // The lake dropped at the course's corner hangs over its edge.
  Drop(Part(kWater, "Lake_Long"), 500, 500);
  EXPECT_EQ(wizard_->GetActiveStep(), &wizard_->WaterStep());
  ASSERT_EQ(Shapes().GetSize(), 1);
  EXPECT_EQ(wizard_->HoleStep().RecordHole(), -1);
  wizard_->ApplyStep();
  EXPECT_TRUE(Shown(59167));
  EXPECT_EQ(wizard_->GetActiveStep(), &wizard_->WaterStep());
  EXPECT_EQ(Shapes().GetSize(), 1);
  // On open ground it becomes a lake; a click on it takes it up again.
  Drop(Part(kWater, "Pond"), 35000, 35000);
  wizard_->ApplyStep();
  EXPECT_EQ(wizard_->GetActiveStep(), nullptr);
  EXPECT_EQ(Shapes().GetSize(), 0);
  const int terrains = Root().GetChildCount();
  CTerrain* lake = Root().FindTerrainAt(35000, doc_->GetGroundHeight(35000, 35000), 35000);
  ASSERT_TRUE(lake && lake->GetParent());
  ASSERT_TRUE(wizard_->IsLake(lake));
  EXPECT_TRUE(wizard_->SelectAt(PaneAt(35000, 35000)));
  EXPECT_EQ(wizard_->GetActiveStep(), &wizard_->WaterStep());
  EXPECT_EQ(wizard_->WaterStep().GetLake(), lake);
  EXPECT_EQ(Shapes().GetSize(), 1);
  ASSERT_FALSE(link_.tabs.empty());
  EXPECT_EQ(link_.tabs.back(), CWizardViewCamera::kTabWater);
  // Applied again where it is, the lake gives way to its own new shape.
  ClearRecordedMessageBoxes();
  wizard_->ApplyStep();
  EXPECT_TRUE(RecordedMessageBoxes().empty());
  EXPECT_EQ(Root().GetChildCount(), terrains);
  EXPECT_EQ(Shapes().GetSize(), 0);
}

TEST_F(WizardCourse, AClickOnACompletedHoleTakesItUpAndOpenGroundChangesNothing) {
  Drop(Part(kPar3, "Short_Par_3"), 15000, 20000);
  wizard_->ApplyStep();
  Drop(Part(kPar3, "Island"), 35000, 20000);
  wizard_->ApplyStep();
  ASSERT_TRUE(Course().IsHoleComplete(1));
  link_.tabs.clear();
  // The first hole's green (its pins are on it).
  const D3DVECTOR pin = *Course().m_pins[0].GetAt(3);
  EXPECT_TRUE(wizard_->SelectAt(PaneAt(pin.x, pin.z)));
  EXPECT_EQ(wizard_->GetActiveStep(), &wizard_->HoleStep());
  EXPECT_EQ(wizard_->GetHole(), 0);
  EXPECT_EQ(Shapes().GetSize(), 3);
  ASSERT_EQ(wizard_->HoleStep().RecordHole(), 0);
  EXPECT_FLOAT_EQ(wizard_->HoleStep().GetRecord().m_pins[0].GetAt(3)->x, pin.x);
  ASSERT_EQ(link_.tabs.size(), 1u);
  EXPECT_EQ(link_.tabs[0], -1);
  // Open ground, with no object there: the step and the shapes stay.
  EXPECT_FALSE(wizard_->SelectAt(PaneAt(40000, 45000)));
  EXPECT_EQ(wizard_->GetActiveStep(), &wizard_->HoleStep());
  EXPECT_EQ(Shapes().GetSize(), 3);
  // Delete takes the hole out of the course.
  wizard_->DeleteStep();
  EXPECT_EQ(TerrainsOfHole(0), 0);
  EXPECT_FALSE(Course().IsHoleComplete(0));
  EXPECT_TRUE(Course().IsHoleComplete(1));
  EXPECT_EQ(Shapes().GetSize(), 0);
}

TEST_F(WizardCourse, AForestPlantsTheLocationsTreesAndAnUnknownLibraryIsNotRegistered) {
  Drop(Part(kForest, "Grove"), 27000, 27000);
  ASSERT_EQ(wizard_->GetActiveStep(), &wizard_->TreeStep());
  ASSERT_EQ(Shapes().GetSize(), 1);
  wizard_->ApplyStep();
  const int planted = PlacedObjects();
  EXPECT_GT(planted, 10);
  // The step stays for more forests.
  EXPECT_EQ(wizard_->GetActiveStep(), &wizard_->TreeStep());

  // A location naming a library that is not installed plants nothing and registers nothing.
  const char kStranger[] = "{0BADF00D-1234-4321-ABCD-0123456789AB}";
  std::ofstream(data_ / "PowerCatalog" / "Locations" / "Stranger.ini")
      << "[General]\nNumTrees=1\n[Tree0]\nObject=leaves.dds\nLibrary=" << kStranger << "\nBetween=1\n";
  const int libraries = doc_->GetLibraryCount();
  wizard_->SetLocation("Stranger.ini");
  wizard_->ApplyStep();
  EXPECT_EQ(PlacedObjects(), planted);
  EXPECT_EQ(doc_->GetLibraryCount(), libraries);
  RegEntry key(HKEY_LOCAL_MACHINE, (std::string(kLibrariesKeyPath) + "\\" + kStranger).c_str());
  EXPECT_FALSE(key.DoesKeyExist());
  // Without a location nothing is planted either.
  wizard_->SetLocation("");
  wizard_->ApplyStep();
  EXPECT_EQ(PlacedObjects(), planted);

  // With no step active, a click on a tree selects it, makes the tree step active and shows
  // the Forest tab; Delete takes the selected trees away.
  wizard_->DeleteStep();
  ASSERT_EQ(PlacedObjects(), planted);
  ASSERT_EQ(wizard_->GetActiveStep(), nullptr);
  CObArray trees;
  Root().CollectObjectsInRect(CRect(0, 0, 54000, 54000), trees, 2);
  ASSERT_GT(trees.GetSize(), 0);
  const D3DVECTOR at = static_cast<CLibObject*>(trees[0])->GetPosition();
  link_.tabs.clear();
  EXPECT_TRUE(wizard_->SelectAt(PaneAt(at.x, at.z)));
  EXPECT_EQ(wizard_->GetActiveStep(), &wizard_->TreeStep());
  ASSERT_EQ(link_.tabs.size(), 1u);
  EXPECT_EQ(link_.tabs[0], CWizardViewCamera::kTabForest);
  wizard_->DeleteStep();
  EXPECT_LT(PlacedObjects(), planted);
}

TEST_F(WizardCourse, AHoleFileWithoutPositionsIsRefusedWithAMessageAndPlacesNothing) {
  // The shapes of a layout saved without its hole data. Read as a file without positions, a
  // hole's file is refused too: it has bytes over.
  bool refused = false;
  try {
    doc_->LoadLayoutShapes(Part(kPar3, "Short_Par_3")->GetLayoutPath(), nullptr);
  } catch (CException* e) {
    e->Delete();
    refused = true;
  }
  EXPECT_TRUE(refused);
  CCoursePositionInfo positions;
  doc_->LoadLayoutShapes(Part(kPar3, "Short_Par_3")->GetLayoutPath(), &positions);
  const std::filesystem::path plain = folder_.Path() / "Plain.lsf";
  ASSERT_TRUE(doc_->WriteLayoutShapes(plain.c_str(), -1));
  Shapes().RemoveAll();
  PowerCatalogEntry entry;
  entry.kind = CLibraryItem::kPowerHole;
  entry.layoutPath = plain.c_str();
  CPowerCatalogItem item(entry);
  Drop(&item, 15000, 20000);
  EXPECT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(Shapes().GetSize(), 0);
  EXPECT_EQ(wizard_->HoleStep().RecordHole(), -1);
  EXPECT_EQ(wizard_->GetActiveStep(), &wizard_->HoleStep());
  // Items of other kinds are not the wizard's.
  CLibraryItem texture(CLibraryItem::kTexture);
  EXPECT_FALSE(wizard_->DropCatalogItem(10, 10, &texture));
  EXPECT_EQ(wizard_->GetActiveStep(), nullptr);
}
