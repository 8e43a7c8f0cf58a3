// The plan view looks straight down on the course: its near plane must lie above everything
// it draws, the placed objects included, or the tops of tall objects are cut away.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/tests/SampleCourseFixture.h"
#include "model/objects/CLibObject.h"
#include "model/objects/CObjectManager.h"
#include "model/terrain/CTerrain.h"
#include "render/renderer/GenRender.h"

namespace {

class PlanViewDepth : public sample_course::SampleCourse {};

TEST_F(PlanViewDepth, TheNearPlaneLeavesRoomAboveTheTallestPlacedObject) {
  CObArray objects;
  Root().CollectObjectsInRect(CRect(0, 0, 0, 0), objects, CTerrainObject::kOther);
  CLibObject* tallest = nullptr;
  for (int k = 0; k < objects.GetSize() && !tallest; ++k) {
    auto* object = static_cast<CLibObject*>(objects.GetAt(k));
    if (object->GetLargeObject() != nullptr) tallest = object;
  }
  ASSERT_NE(tallest, nullptr) << "the sample course has trees";
  D3DVECTOR eye;
  plan_->GetCameraPosition(eye);
  // A tree reaching half-way from the highest ground to the eye.
  const float highestGround = doc_->GetHighestTerrainHeight();
  tallest->m_fHeight = (eye.y - highestGround) / 2 + (highestGround - tallest->m_y);
  const float top = tallest->m_y + tallest->m_fHeight;
  ASSERT_GT(top, highestGround + CRenderCamera::kDepthMargin);

  plan_->UpdateImage(CRect(0, 0, 0, 0), false);
  const float nearPlane = plan_->GetGenRender()->GetNearPlane();
  EXPECT_LE(nearPlane, std::max(10.0f, eye.y - top - CRenderCamera::kDepthMargin) + 1.0f);
}

}  // namespace
