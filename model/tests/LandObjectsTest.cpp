// Trees standing in a changed area follow the ground, and come back down with the undo.
#include <gtest/gtest.h>

#include "model/land/CLandEditor.h"
#include "model/shapes/CAreaShape.h"
#include "model/tests/LandTestUtil.h"
#include "model/tests/ObjectTestFixture.h"
#include "platform/win32/MessageBox.h"

namespace {

using namespace objecttest;

// The one test builds a flat course with a tree on either side of a hill's edge, raises the hill
// through CLandEditor with a scripted host in place of the dialogs, and then undoes it.
class LandObjects : public ObjectCourse {};

TEST_F(LandObjects, TreesInsideAHillAreSeatedOnTheNewGround) {
  CTerrain course{&doc_};
  landtest::MakeCourse(course, 10000.0f, 400, 3, [](float, float) { return 200.0f; });
  CTree* inside = Tree(5000, 5000);
  CTree* outside = Tree(500, 9000);
  course.AddObject(inside);
  course.AddObject(outside);
  course.ReattachObjects(nullptr);
  const float insideBefore = inside->m_y;
  const float outsideBefore = outside->m_y;
  struct Host : CLandEditorHost {
    CTerrain* pRoot = nullptr;
    CTerrain* GetRootTerrain() override { return pRoot; }
    // Stands in for the dialog: the height set here is the one the hill is made with, and IDOK
    // accepts it.
    INT_PTR RunChangeElevation(CLandEditor& e, CPaneCamera*, UINT) override {
      e.SetPreviewHeight(480.0f);
      return IDOK;
    }
    INT_PTR RunFlattenLand(int*) override { return IDCANCEL; }
    INT_PTR RunSmooth(CLandEditor&) override { return IDOK; }
  } host;
  host.pRoot = &course;
  CLandEditor editor{&host};
  CAreaShape shape;
  landtest::MakeRingShape(shape, 5000, 5000, 2500);
  editor.SetShape(&shape, TRUE);
  editor.ChangeElevation(nullptr, CLandEditor::kMakeHill);
  // The tree stands at the centre of the ring, where the hill has nearly its full 480, so 400
  // leaves some margin.
  EXPECT_GT(inside->m_y, insideBefore + 400.0f);
  EXPECT_NEAR(inside->m_y, course.GetElevation(5000, 0, 5000, TRUE, nullptr), 20.0f);
  EXPECT_EQ(outside->m_y, outsideBefore);
  ASSERT_TRUE(doc_.undo.Undo());
  EXPECT_NEAR(inside->m_y, insideBefore, 1e-3f);
  // The test frees the trees itself, so the course must drop its pointers first.
  course.GetObjects().RemoveAll();
  delete inside;
  delete outside;
}

}  // namespace
