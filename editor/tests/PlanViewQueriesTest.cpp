// What the plan view answers about the sample course: the ground it shows, the terrain
// object under a point, the land shapes by index and those with selected points, and a
// pane moved to a new size drawn afresh.
#include <gtest/gtest.h>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/tests/SampleCourseFixture.h"
#include "platform/mfc/CArray.h"

namespace sample_course {
namespace {

TEST_F(SampleCourse, PlanViewAnswersWhatItShowsAndWhatLiesUnderAPoint) {
  // The ground seen runs from the bottom-left pixel's ground point to the top-right one's.
  CFloatRect seen;
  plan_->GetVisibleRect(seen);
  const CRect pane = plan_->Rect();
  const TerrainVertex bottomLeft = plan_->ScreenToWorld(CPoint(0, pane.Height() - 1), true);
  const TerrainVertex topRight = plan_->ScreenToWorld(CPoint(pane.Width() - 1, 0), true);
  EXPECT_FLOAT_EQ(seen.m_fXMin, bottomLeft.x);
  EXPECT_FLOAT_EQ(seen.m_fXMax, topRight.x);
  EXPECT_FLOAT_EQ(seen.GetZMin(), bottomLeft.z);
  EXPECT_FLOAT_EQ(seen.GetZMax(), topRight.z);
  EXPECT_LT(seen.m_fXMin, seen.m_fXMax);
  EXPECT_LT(seen.GetZMin(), seen.GetZMax());

  // A terrain object's own ground makes it the document's chosen one; beyond the course
  // nothing is chosen.
  CTerrain* child = Root().GetChild(0);
  D3DVECTOR inside;
  child->GetFirstTriangleCentre(&inside);
  CTerrain* expected = Root().FindTerrainAt(inside.x, inside.y, inside.z);
  ASSERT_NE(expected, nullptr);
  doc_->m_bTerrainSelected = false;
  doc_->m_pSelectedTerrain = nullptr;
  EXPECT_TRUE(plan_->SelectTerrainAt(plan_->GroundToScreen(inside)));
  EXPECT_TRUE(doc_->m_bTerrainSelected);
  EXPECT_EQ(doc_->m_pSelectedTerrain, expected);
  const float beyond = -5.0f * float(doc_->GetCourseWidth());
  doc_->m_pSelectedTerrain = nullptr;
  EXPECT_FALSE(plan_->SelectTerrainAt(plan_->GroundToScreen(D3DVECTOR(beyond, 0.0f, beyond))));
  EXPECT_EQ(doc_->m_pSelectedTerrain, nullptr);
}

TEST_F(SampleCourse, PlanViewListsItsLandShapesAndThoseWithSelectedPoints) {
  float x = 0, z = 0;
  ASSERT_TRUE(FindOpenGround(900.0f, &x, &z));
  DrawSquare(x, z, 900.0f);
  DrawSquare(x + 2400.0f, z, 600.0f);
  ASSERT_EQ(Shapes().GetSize(), 2);
  EXPECT_EQ(plan_->GetLandShape(0), &Shapes()[0]);
  EXPECT_EQ(plan_->GetLandShape(1), &Shapes()[1]);
  EXPECT_EQ(plan_->GetLandShape(2), nullptr);
  EXPECT_EQ(plan_->GetLandShape(-1), nullptr);
  for (int k = 0; k < 2; ++k) Shapes()[k].DeselectAllPoints();
  CWordArray indices;
  indices.Add(7);  // emptied first
  plan_->GetSelectedLandShapeIndices(indices);
  EXPECT_EQ(indices.GetSize(), 0);
  // One point of the second shape is enough.
  Shapes()[1].ElementAt(2).SetSelected(1);
  plan_->GetSelectedLandShapeIndices(indices);
  ASSERT_EQ(indices.GetSize(), 1);
  EXPECT_EQ(indices[0], 1);
  Shapes()[0].SelectAllPoints();
  plan_->GetSelectedLandShapeIndices(indices);
  ASSERT_EQ(indices.GetSize(), 2);
  EXPECT_EQ(indices[0], 0);
  EXPECT_EQ(indices[1], 1);
}

TEST_F(SampleCourse, APlanViewMovedToANewSizeIsDrawnAfresh) {
  CRect smaller = plan_->Rect();
  smaller.right -= smaller.Width() / 3;
  ASSERT_TRUE(plan_->MoveWindow(smaller, false));
  EXPECT_EQ(plan_->Rect(), smaller);
  EXPECT_TRUE(plan_->IsImageRendered());
}

}  // namespace
}  // namespace sample_course
