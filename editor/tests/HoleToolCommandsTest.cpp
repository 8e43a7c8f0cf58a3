// The hole information tool among the other commands, on the sample course: the file
// commands are off while it runs, a course closed under it takes the tool with it, and
// opening it (or click placement) over a half-drawn shape drops that shape.
#include <string>

#include "editor/cameras/HoleInfoTool.h"
#include "editor/dialogs/HoleInfoDlg.h"
#include "editor/tests/SampleCourseFixture.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/view/ViewCommandIds.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CmdTarget.h"

namespace sample_course {
namespace {

// A menu item's state as the frame's routing leaves it.
struct EnableState : CCmdUI {
  void Enable(BOOL on) override {
    enabled = on != FALSE;
    set = true;
  }
  bool enabled = false, set = false;
};

class HoleToolCommands : public SampleCourse {
 protected:
  EnableState Update(UINT id) {
    EnableState ui;
    ui.m_nID = id;
    harness_->frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui;
  }
  CEditorCameraManager& Manager() { return *view_->GetCameraManager(); }
  // Starts a land shape with two clicks on open ground; the shape is left half drawn.
  void BeginLandShape() {
    float x = 0, z = 0;
    ASSERT_TRUE(FindOpenGround(600.0f, &x, &z));
    Key('L');
    Click(At(x, z));
    Click(At(x + 600.0f, z));
    ASSERT_EQ(plan_->m_Polyline.GetSize(), 2);
    ASSERT_EQ(Manager().GetCapture(), plan_);
  }
};

TEST_F(HoleToolCommands, TheFileCommandsAreOffWhileTheToolRuns) {
  const UINT commands[] = {ID_FILE_NEW,
                           ID_FILE_OPEN,
                           ID_FILE_SAVE,
                           ID_FILE_SAVE_AS,
                           CLayvaneDoc::kCmdCompileCourse,
                           CLayvaneDoc::kCmdCourseProperties,
                           CLayvaneDoc::kCmdCloseCourse,
                           CLayvaneDoc::kCmdOpenPrevious,
                           viewcmd::ID_IMPORT_LIBRARY};
  for (bool toolOpen : {false, true, false}) {
    if (toolOpen != plan_->HasHoleTool()) Key('D');
    ASSERT_EQ(plan_->HasHoleTool(), toolOpen);
    for (UINT id : commands) {
      SCOPED_TRACE(id);
      const EnableState state = Update(id);
      EXPECT_TRUE(state.set);
      EXPECT_EQ(state.enabled, !toolOpen);
    }
  }
}

TEST_F(HoleToolCommands, ClosingTheCourseUnderTheToolEndsItFirst) {
  Key('D');
  ASSERT_TRUE(plan_->HasHoleTool());
  HWND dialog = plan_->GetHoleTool()->GetDialog()->m_hWnd;
  ASSERT_TRUE(::IsWindow(dialog));
  // The changes are thrown away; the New Course dialog makes the next course and the
  // random relief is declined.
  ScriptMessageBoxAnswers({IDNO});
  int dialogs = 0;
  ModalDialogHook old =
      SetModalDialogHook([&dialogs](CDialog* d) { d->SendMessage(WM_COMMAND, dialogs++ == 0 ? IDOK : IDCANCEL, 0); });
  harness_->Command(CLayvaneDoc::kCmdCloseCourse);
  PumpWaitingMessages();
  SetModalDialogHook(old);
  EXPECT_GE(dialogs, 1);
  EXPECT_FALSE(plan_->HasHoleTool());
  EXPECT_FALSE(::IsWindow(dialog));
  EXPECT_FALSE(doc_->m_bHoleToolActive);
  EXPECT_EQ(Manager().GetEditState(), CEditorCameraManager::kEditNone);
  EXPECT_TRUE(Update(ID_FILE_OPEN).enabled);
  // The plan view takes its clicks again: a land shape is drawn on the new course.
  Key('L');
  EXPECT_EQ(Manager().GetToolMode(), CEditorCameraManager::kToolFreehand);
}

TEST_F(HoleToolCommands, TheToolOrClickPlacementOpenedOverAHalfDrawnShapeDropsIt) {
  BeginLandShape();
  Key('D');
  ASSERT_TRUE(plan_->HasHoleTool());
  EXPECT_EQ(plan_->m_Polyline.GetSize(), 0);
  EXPECT_EQ(Manager().GetCapture(), nullptr);
  Key('D');
  ASSERT_FALSE(plan_->HasHoleTool());
  // The next shape starts from its own first click.
  Key('L');
  EXPECT_EQ(plan_->m_Polyline.GetSize(), 0);
  Key(VK_ESCAPE, 0, "\x1b");

  BeginLandShape();
  Key('O', MK_SHIFT);
  EXPECT_EQ(Manager().GetEditState(), CEditorCameraManager::kEditPlacement);
  EXPECT_EQ(plan_->m_Polyline.GetSize(), 0);
  EXPECT_EQ(Manager().GetCapture(), nullptr);
  EXPECT_EQ(Manager().GetToolMode(), CEditorCameraManager::kToolSelect);
  Key('O', MK_SHIFT);
  EXPECT_EQ(Manager().GetEditState(), CEditorCameraManager::kEditNone);
}

}  // namespace
}  // namespace sample_course
