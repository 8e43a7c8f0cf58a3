// Course Properties' new size reaches the course: the document takes the size the terrain
// accepts, saves first when asked to, and keeps its size when the terrain refuses; the
// navigation pane, whose size is the course's, follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/cameras/NavigationViewCamera.h"
#include "editor/doc/LayvaneDoc.h"
#include "editor/tests/EditorTestHome.h"
#include "editor/tests/SampleCourseFixture.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/view/ViewCommandIds.h"
#include "platform/mfc/CDialog.h"
#include "platform/win32/MessageBox.h"

TEST(CourseResize, TheDocumentTakesTheSizeTheTerrainAccepts) {
  EditorTestHome::Use();
  EditorTestFolder folder;
  const std::filesystem::path path = folder.Path() / "resized.lyc";
  CLayvaneDoc doc;
  doc.m_nWidth = 7200;
  doc.m_nLength = 7200;
  TerrainVertexList vertices;
  const int edge = MakeNewCourseVertices(7200, 7200, vertices);
  TerrainBreakline outline;
  for (int k = 0; k < edge; ++k) outline.indices.push_back(WORD(k));
  outline.indices.push_back(0);
  ASSERT_TRUE(doc.GetRootTerrain()->CreateFromOutline(GUID{}, 0, vertices, outline, nullptr, nullptr));
  doc.SetPathName(path.c_str(), FALSE);

  // Cancelled at the question: nothing changes.
  ClearScriptedMessageBoxAnswers();
  ScriptMessageBoxAnswers({IDCANCEL});
  EXPECT_FALSE(doc.SetCourseSize(9000, 8280));
  EXPECT_EQ(doc.GetCourseWidth(), 7200);
  EXPECT_FALSE(std::filesystem::exists(path));

  // Saved first, then resized.
  ScriptMessageBoxAnswers({IDYES});
  ASSERT_TRUE(doc.SetCourseSize(9000, 8280));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(doc.GetCourseWidth(), 9000);
  EXPECT_EQ(doc.GetCourseLength(), 8280);
  EXPECT_NEAR(doc.GetRootTerrain()->GetOutline().GetBoundingRect().GetMaxX(), 8999.9f, 0.01f);
  EXPECT_TRUE(doc.IsModified());

  // Out of range: refused with its message, and the size stays.
  ClearRecordedMessageBoxes();
  EXPECT_FALSE(doc.SetCourseSize(100, 8280));
  EXPECT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(doc.GetCourseWidth(), 9000);
  ClearScriptedMessageBoxAnswers();
}

class CourseResizePanes : public sample_course::SampleCourse {};

TEST_F(CourseResizePanes, ANewSizeFromCoursePropertiesReopensTheNavigationPaneAtThatSize) {
  CEditorCameraManager& manager = *view_->GetCameraManager();
  harness_->Command(viewcmd::ID_WINDOW_NAVIGATION);
  ASSERT_NE(manager.GetNavigationCamera(), nullptr);
  const int width = doc_->GetCourseWidth(), length = doc_->GetCourseLength();
  EXPECT_EQ(manager.GetNavigationCamera()->Rect().Width(), int(float(width) * CEditorCameraManager::kNavigationPixelsPerInch));

  // Two hundred yards wider, typed into the dialog; not saved first.
  const int yards = width / 36 + 200;
  ModalDialogHook old = SetModalDialogHook([yards](CDialog* d) {
    d->GetDlgItem(1157)->SetWindowText(std::to_string(yards).c_str());
    ::SendMessage(::GetDlgItem(d->m_hWnd, IDOK), BM_CLICK, 0, 0);
  });
  ScriptMessageBoxAnswers({IDNO});
  harness_->Command(32909);
  SetModalDialogHook(old);
  ClearScriptedMessageBoxAnswers();
  ASSERT_EQ(doc_->GetCourseWidth(), yards * 36);
  CNavigationViewCamera* navigation = manager.GetNavigationCamera();
  ASSERT_NE(navigation, nullptr);
  EXPECT_EQ(navigation->Rect().Width(), int(float(yards * 36) * CEditorCameraManager::kNavigationPixelsPerInch));
  EXPECT_EQ(navigation->Rect().Height(), int(float(length) * CEditorCameraManager::kNavigationPixelsPerInch));
}
