// The plan view's state across courses: the layers an opened course needs come on.
#include <gtest/gtest.h>

#include "editor/tests/SampleCourseFixture.h"
#include "model/shapes/CAreaShape.h"
#include "model/sound/CSoundSource.h"

namespace sample_course {
namespace {

TEST_F(SampleCourse, ACourseOpenedWithHazardsAndSoundsShowsThem) {
  const fs::path plain = folder_.Path() / "Plain.lyc";
  ASSERT_TRUE(doc_->OnSaveDocument(plain.c_str()));
  CAreaShape pond;
  for (auto [x, z] : {std::pair{1000.0f, 1000.0f}, {2000.0f, 1000.0f}, {2000.0f, 2000.0f}, {1000.0f, 2000.0f}})
    pond.Add(CShapePoint(x, z));
  doc_->m_hazards.Add(pond);
  CSoundSource sound;
  sound.SetPosition(D3DVECTOR(700, 12000, 800));
  doc_->m_sounds.Add(sound);
  const fs::path features = folder_.Path() / "Features.lyc";
  ASSERT_TRUE(doc_->OnSaveDocument(features.c_str()));

  // As the framework opens a course: the file, then the views' initial update.
  auto open = [&](const fs::path& course) {
    ASSERT_TRUE(doc_->OnOpenDocument(course.c_str()));
    harness_->frame->InitialUpdateFrame(doc_.get(), FALSE);
    PumpWaitingMessages();
  };
  plan_->m_bShowHazards = plan_->m_bShowSounds = 0;
  open(plain);
  EXPECT_FALSE(plan_->m_bShowHazards);
  EXPECT_FALSE(plan_->m_bShowSounds);
  open(features);
  ASSERT_EQ(doc_->m_hazards.GetSize(), 1);
  ASSERT_EQ(doc_->m_sounds.GetSize(), 1);
  EXPECT_TRUE(plan_->m_bShowHazards);
  EXPECT_TRUE(plan_->m_bShowSounds);
  // Shown, the opened hazard takes part in editing: a click inside it selects it.
  CPoint inside = At(1500.0f, 1500.0f);
  plan_->DisplayToCamera(inside);
  EXPECT_TRUE(plan_->SelectAt(inside));
  EXPECT_TRUE(plan_->HasSelectedHazardPoints());
}

}  // namespace
}  // namespace sample_course
