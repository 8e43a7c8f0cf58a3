// The course document's File commands: Save As and the course's identity, Close Course with
// unsaved changes and the tools it leaves behind, and the hidden exports when their file
// cannot be written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/registry/CRegistry.h"
#include "editor/dialogs/CoursePropertiesDlg.h"
#include "editor/doc/LayvaneDoc.h"
#include "editor/tests/SampleCourseFixture.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/tests/EditorTestHome.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/win32/MessageBox.h"

namespace fs = std::filesystem;

namespace {

using Folder = EditorTestFolder;

constexpr GUID kFirstIdentity = {0x0A0B0C0D, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};

void RegisterCourse(const char* key, const fs::path& file) {
  CRegistry courses(HKEY_LOCAL_MACHINE, "Courses");
  ASSERT_TRUE(courses.Valid());
  ASSERT_TRUE(courses.OpenKey(key, TRUE));
  courses.SetString("Filename", file.c_str());
  courses.CloseKey();
}

}  // namespace

TEST(DocumentCommands, SaveAsGivesANewIdentityUnlessTheNameIsTheSameOrARegisteredCourses) {
  Folder folder;
  const fs::path first = folder.Path() / "Links.lyc";
  const fs::path copy = folder.Path() / "Links Copy.lyc";
  const fs::path registered = folder.Path() / "Played.lyc";
  RegisterCourse("{played}", registered);
  struct Case {
    const char* what;
    fs::path target;
    bool newIdentity;
    bool clashMessage;
  } cases[] = {{"same path", first, false, false},
               {"new name", copy, true, false},
               {"a registered course's file", registered, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLayvaneDoc doc;
    doc.m_guidCourse = kFirstIdentity;
    ScriptFileDialogAnswers({first.string()});
    ASSERT_TRUE(doc.DoSave(nullptr));
    ASSERT_EQ(std::string(doc.GetPathName()), first.string());
    ClearRecordedMessageBoxes();
    ScriptFileDialogAnswers({c.target.string()});
    doc.OnFileSaveAs();
    EXPECT_EQ(std::string(doc.GetPathName()), c.target.string());
    EXPECT_TRUE(fs::exists(c.target));
    EXPECT_EQ(!IsEqualGUID(doc.m_guidCourse, kFirstIdentity), c.newIdentity);
    // The file dialog asks before it replaces a file; the clash is told apart from that.
    int clashes = 0;
    for (const auto& box : RecordedMessageBoxes())
      if (box.text.find("already a course registered") != std::string::npos) ++clashes;
    EXPECT_EQ(clashes, c.clashMessage ? 1 : 0);
  }
  // The clash is on the file name in its folder: a course of that name elsewhere is another.
  EXPECT_TRUE(CLayvaneDoc::IsRegisteredCourseName(registered.c_str()));
  EXPECT_TRUE(CLayvaneDoc::IsRegisteredCourseName((folder.Path() / "Played.bak").c_str()));
  EXPECT_FALSE(CLayvaneDoc::IsRegisteredCourseName((folder.Path() / "elsewhere" / "Played.lyc").c_str()));
}

TEST(DocumentCommands, CloseCourseAsksBeforeItThrowsChangesAway) {
  Folder folder;
  const fs::path course = folder.Path() / "Links.lyc";
  for (int answer : {IDCANCEL, IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    CLayvaneDoc doc;
    doc.m_strName = "Links";
    ScriptFileDialogAnswers({course.string()});
    ASSERT_TRUE(doc.DoSave(nullptr));
    doc.m_strName = "Changed";
    doc.SetModifiedFlag(TRUE);
    ClearRecordedMessageBoxes();
    ClearScriptedMessageBoxAnswers();
    ScriptMessageBoxAnswers({answer});
    // The New Course dialog follows; without libraries no course is made of it.
    ModalDialogHook old = SetModalDialogHook([](CDialog* d) { d->SendMessage(WM_COMMAND, IDOK, 0); });
    doc.OnFileClose();
    SetModalDialogHook(old);
    ASSERT_FALSE(RecordedMessageBoxes().empty());
    EXPECT_EQ(PendingScriptedMessageBoxAnswers(), 0u);
    if (answer == IDCANCEL) {
      EXPECT_EQ(std::string(doc.m_strName), "Changed");
      EXPECT_EQ(std::string(doc.GetPathName()), course.string());
    } else {
      // The next course is untitled: a Save must not write it over the closed one.
      EXPECT_TRUE(doc.GetPathName().IsEmpty());
    }
    CLayvaneDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(course.c_str()));
    EXPECT_EQ(std::string(reopened.m_strName), answer == IDYES ? "Changed" : "Links");
  }
}

TEST(DocumentCommands, ExportThatCannotBeWrittenSaysSoAndLeavesNoFile) {
  Folder folder;
  CLayvaneDoc doc;
  const fs::path missing = folder.Path() / "no such folder" / "course.thf";
  for (auto command : {&CLayvaneDoc::OnExportDxf, &CLayvaneDoc::OnExportBreaklines, &CLayvaneDoc::OnExportHeightGrid}) {
    ClearRecordedMessageBoxes();
    ScriptFileDialogAnswers({missing.string()});
    (doc.*command)();
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_NE(RecordedMessageBoxes()[0].text.find("could not be written"), std::string::npos);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 0);
}

class DocumentCommandsOnTheSample : public sample_course::SampleCourse {};

TEST_F(DocumentCommandsOnTheSample, TheNextCourseStartsWithTheSelectToolAndTheUsualLayers) {
  CEditorCameraManager& manager = *view_->GetCameraManager();
  plan_->SetToolMode(CEditorCameraManager::kToolMeasure);
  plan_->m_bShowHazards = plan_->m_bShowSounds = 1;
  plan_->m_bShowLandShapes = 0;
  // Pop-up records of every kind, each naming an item of this course.
  plan_->m_ptContextTerrain = CPoint(40, 50);
  plan_->m_pContextTerrain = Root().GetChild(0);
  plan_->m_ShapeContext = {1, 0, 0};
  plan_->m_PathContext.nKind = CPathContext::kPath;
  plan_->m_hazardEdit.context.nKind = plan_->m_perimeterEdit.context.nKind = CShapeContextRecord::kShape;
  plan_->m_soundEditing.nContextIndex = 0;
  ASSERT_EQ(manager.GetToolMode(), CEditorCameraManager::kToolMeasure);
  // A plain new course: no wizard, no random relief.
  ModalDialogHook old = SetModalDialogHook([](CDialog* d) {
    if (dynamic_cast<CCoursePropertiesDlg*>(d) != nullptr) {
      d->CheckDlgButton(1259, BST_UNCHECKED);
      d->SendMessage(WM_COMMAND, IDOK, 0);
    } else {
      d->EndDialog(IDCANCEL);
    }
  });
  doc_->SetModifiedFlag(FALSE);
  doc_->OnFileClose();
  SetModalDialogHook(old);
  ASSERT_EQ(Root().GetChildCount(), 0) << "a new course";
  EXPECT_EQ(manager.GetToolMode(), CEditorCameraManager::kToolSelect);
  EXPECT_EQ(plan_->m_bShowHazards, 0);
  EXPECT_EQ(plan_->m_bShowSounds, 0);
  EXPECT_EQ(plan_->m_bShowLandShapes, 1);
  // No record outlives its course.
  EXPECT_EQ(plan_->m_pContextTerrain, nullptr);
  EXPECT_EQ(plan_->m_ptContextTerrain, CPoint(0, 0));
  EXPECT_EQ(plan_->m_ShapeContext.kind, 0);
  EXPECT_EQ(plan_->m_PathContext.nKind, CPathContext::kNone);
  EXPECT_EQ(plan_->m_hazardEdit.context.nKind, 0);
  EXPECT_EQ(plan_->m_perimeterEdit.context.nKind, 0);
  EXPECT_EQ(plan_->m_soundEditing.nContextIndex, -1);
}
