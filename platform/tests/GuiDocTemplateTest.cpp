// The single-document template: new and open through the save-changes prompt, the
// titles from the template's string, the recent files, and closing the main window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/Resources.h"

namespace {

// Runs a one-template application through new, open and close with no user present, and checks the
// document, titles and recent files afterwards. The fixture builds a CWinApp with a single
// CSingleDocTemplate over the three small classes here and a scratch folder on disk. Answers to
// prompts are scripted before the call that raises the box, so the order of scripting and calling
// matters. Tests reach the live document through the main frame, and the document's data string
// tells which path filled it last.
constexpr UINT kTemplateId = 7200;

// SetUp calls this for each test, so the static flag limits registration to once per process.
void RegisterTemplateResources() {
  static bool done = false;
  if (done) return;
  done = true;
  // The fields are separated by newlines. The second one, "Untitled Course", is the title the
  // first test expects on a new document.
  static const char text[] = "Template Test\nUntitled Course\nCourse\nCourses (*.lyc)\n.lyc";
  static const ResourceEntry entries[] = {{"RT_STRING", kTemplateId, text, sizeof text - 1}};
  RegisterResourceModule("gui-template-test", entries, std::size(entries));
}

// Counts only the new documents the base class accepted. SetUp sets it back to zero, so each test
// starts its own count.
int g_newDocuments = 0;

class CourseDoc : public CDocument {
  DECLARE_DYNCREATE(CourseDoc)
 public:
  // Three sources leave three different marks: "empty" from construction, "new" from
  // OnNewDocument, and a file's text from Serialize.
  std::string data = "empty";
  BOOL OnNewDocument() override {
    if (!CDocument::OnNewDocument()) return FALSE;
    ++g_newDocuments;
    data = "new";
    return TRUE;
  }
  void Serialize(CArchive& ar) override {
    CString text(data.c_str());
    if (ar.IsStoring()) {
      ar << text;
    } else {
      ar >> text;
      data = static_cast<LPCSTR>(text);
    }
  }
};
IMPLEMENT_DYNCREATE(CourseDoc, CDocument)

class CourseView : public CView {
  DECLARE_DYNCREATE(CourseView)
};
IMPLEMENT_DYNCREATE(CourseView, CView)

class CourseFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CourseFrame)
};
IMPLEMENT_DYNCREATE(CourseFrame, CFrameWnd)

class GuiDocTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTemplateResources();
    ClearRecordedMessageBoxes();
    ClearScriptedMessageBoxAnswers();
    g_newDocuments = 0;
    app_ = new CWinApp("Template Test");
    app_->InitApplication();
    app_->m_nMaxMRU = 4;
    app_->AddDocTemplate(new CSingleDocTemplate(kTemplateId, RUNTIME_CLASS(CourseDoc), RUNTIME_CLASS(CourseFrame),
                                                RUNTIME_CLASS(CourseView)));
    // The process id in the name keeps test processes that run side by side out of each other's
    // files.
    folder_ = std::filesystem::temp_directory_path() / ("gui-template-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // A test may already have closed the main window, so the pointer is tested before its handle
    // is read. The window has to go before the application is deleted.
    if (app_->m_pMainWnd && ::IsWindow(app_->m_pMainWnd->m_hWnd)) app_->m_pMainWnd->DestroyWindow();
    PumpWaitingMessages();
    delete app_;
    std::filesystem::remove_all(folder_);
  }
  // Gives nullptr when there is no main frame or its active document is not a CourseDoc.
  CourseDoc* Doc() {
    auto* frame = dynamic_cast<CFrameWnd*>(app_->m_pMainWnd);
    return frame ? dynamic_cast<CourseDoc*>(frame->GetActiveDocument()) : nullptr;
  }
  // Saves through a throwaway CourseDoc, so the file has exactly the format that Serialize reads
  // back. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
  // value.
  std::string WriteCourse(const char* name, const char* contents) {
    CourseDoc doc;
    doc.data = contents;
    std::string path = (folder_ / name).string();
    EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
    return path;
  }

  CWinApp* app_ = nullptr;
  std::filesystem::path folder_;
};

TEST_F(GuiDocTemplateTest, NewMakesTheFrameViewAndDocumentWithTheTemplatesTitles) {
  app_->OnFileNew();
  ASSERT_NE(app_->m_pMainWnd, nullptr);
  CourseDoc* doc = Doc();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->data, "new");
  EXPECT_EQ(doc->GetTitle(), "Untitled Course");
  auto* frame = static_cast<CFrameWnd*>(app_->m_pMainWnd);
  EXPECT_EQ(frame->GetActiveView()->GetDocument(), doc);
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(title, "Untitled Course - Template Test");

  // A second new asks about the changes; Cancel keeps everything, No starts over.
  doc->data = "edited";
  // Writing to data directly does not mark the document as changed, and without the mark there
  // would be nothing to ask about.
  doc->SetModifiedFlag(TRUE);
  ScriptMessageBoxAnswers({IDCANCEL});
  app_->OnFileNew();
  EXPECT_EQ(Doc(), doc);
  EXPECT_EQ(doc->data, "edited");
  ScriptMessageBoxAnswers({IDNO});
  app_->OnFileNew();
  EXPECT_EQ(Doc(), doc);  // the single document is reused
  EXPECT_EQ(doc->data, "new");
  // One for the first new and one for the new after No. The cancelled attempt adds none.
  EXPECT_EQ(g_newDocuments, 2);
}

TEST_F(GuiDocTemplateTest, OpenSetsThePathAndRecentFilesOnlyOnSuccess) {
  app_->OnFileNew();
  std::string good = WriteCourse("Pine.lyc", "pine hollow");
  ASSERT_NE(app_->OpenDocumentFile(good.c_str()), nullptr);
  EXPECT_EQ(Doc()->data, "pine hollow");
  EXPECT_EQ(std::string(Doc()->GetPathName()), good);
  EXPECT_EQ(Doc()->GetTitle(), "Pine.lyc");
  ASSERT_EQ(app_->m_recentFiles.size(), 1u);
  EXPECT_EQ(app_->m_recentFiles[0], good);

  // A damaged file is reported and stays out of the list; the document it emptied starts
  // over as a new one, so its old name cannot be saved over with nothing.
  std::string bad = (folder_ / "Broken.lyc").string();
  {
    std::ofstream out(bad, std::ios::binary);
    out << "\xff\xff\xff";
  }
  ScriptMessageBoxAnswers({IDOK});
  EXPECT_EQ(app_->OpenDocumentFile(bad.c_str()), nullptr);
  EXPECT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_TRUE(Doc()->GetPathName().IsEmpty());
  EXPECT_EQ(Doc()->data, "new");
  EXPECT_EQ(app_->m_recentFiles.size(), 1u);
}

TEST_F(GuiDocTemplateTest, ClosingTheMainWindowAsksAndEndsTheProgram) {
  app_->OnFileNew();
  // The handle is copied first, because after the close there is no main window left to read it
  // from.
  HWND frame = app_->m_pMainWnd->m_hWnd;
  Doc()->SetModifiedFlag(TRUE);
  ScriptMessageBoxAnswers({IDCANCEL});
  SimulateCloseRequest(frame);
  EXPECT_TRUE(::IsWindow(frame));
  ScriptMessageBoxAnswers({IDNO});
  SimulateCloseRequest(frame);
  EXPECT_FALSE(::IsWindow(frame));
  EXPECT_EQ(app_->m_pMainWnd, nullptr);
  // The loop ends with the window.
  EXPECT_EQ(app_->Run(), 0);
}

}  // namespace
