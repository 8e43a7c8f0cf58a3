// The main view in its frame on a stand-in course with one library, for the plan view's
// tests; Open gives the view and its pane manager, and the mouse reaches the plan view
// through the view's window.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/testsupport/StandInDocument.h"
#include "editor/testsupport/ViewHarness.h"
#include "editor/tests/EditorTestHome.h"
#include "editor/view/EditorCameraManager.h"
#include "language/Language.h"
#include "model/services/CourseDocument.h"
#include "model/undo/CUndoStack.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/Menus.h"

// The plan view's overlay drawn over its kept picture, and a pixel of that picture.
inline void DrawPlanOverlay(CCourseViewCamera& plan) {
  plan.UpdateImage(CRect(0, 0, 0, 0), false);
  HDC hdc = plan.ImageCopy().GetDC();
  ASSERT_TRUE(hdc);
  CDC dc;
  dc.Attach(hdc);
  plan.DrawOverlays(&dc);
  dc.Detach();
  plan.ImageCopy().ReleaseDC(hdc);
}
inline COLORREF PlanPixel(CCourseViewCamera& plan, CPoint p) {
  HDC hdc = plan.ImageCopy().GetDC();
  if (!hdc) return CLR_INVALID;
  const COLORREF c = ::GetPixel(hdc, p.x, p.y);
  plan.ImageCopy().ReleaseDC(hdc);
  return c;
}

// The stand-in document with a real undo stack under it, for the editing tests.
class StackDocument : public StandInDocument {
 public:
  StackDocument() { stack.SetLimit(20); }
  CUndoStack* GetUndoStack() override { return &stack; }
  void PushUndo(CUndoAction* action) override { stack.Push(action); }
  CUndoStack stack;
};

template <class Document = StandInDocument>
class PlanViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    EditorTestHome::Use();
    GetTxtInstance();
    document_.libraries.push_back({"Default", GUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}}, nullptr});
    harness_ = std::make_unique<ViewHarness>();
    view_ = harness_->Open(document_);
    ASSERT_TRUE(view_);
    manager_ = view_->GetCameraManager();
    plan_ = manager_->GetCourseViewCamera();
    ASSERT_TRUE(plan_);
  }
  void TearDown() override {
    harness_.reset();
    // A terrain made on the document made it the model's; it goes with the test.
    if (g_pCourseDocument == &document_) g_pCourseDocument = nullptr;
  }

  // Mouse input as the view's window receives it, at points of the plan view's pane.
  CPoint ToView(CPoint pane) const {
    const CCourseViewCamera* plan = manager_->GetCourseViewCamera();
    return plan ? CPoint(pane.x + plan->Rect().left, pane.y + plan->Rect().top) : pane;
  }
  void Send(UINT message, WPARAM flags, CPoint pane) {
    const CPoint v = ToView(pane);
    view_->SendMessage(message, flags, MAKELPARAM(v.x, v.y));
  }
  // The release waits in the queue: a press on empty ground runs the rubber band's own loop,
  // which takes it from there.
  void Click(CPoint pane) {
    const CPoint v = ToView(pane);
    view_->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(v.x, v.y));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, pane);
    PumpWaitingMessages();
  }
  void Drag(CPoint from, CPoint to) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON, from);
    Send(WM_MOUSEMOVE, MK_LBUTTON, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
    Send(WM_MOUSEMOVE, MK_LBUTTON, to);
    Send(WM_LBUTTONUP, 0, to);
  }
  void RightClick(CPoint pane) {
    Send(WM_RBUTTONDOWN, MK_RBUTTON, pane);
    Send(WM_RBUTTONUP, 0, pane);
  }
  // A right click whose pop-up menu answers with the command; the command arrives posted.
  void Popup(CPoint pane, UINT command) {
    ClearRecordedPopupMenus();
    ScriptPopupMenuAnswers({command});
    RightClick(pane);
    PumpWaitingMessages();
  }

  Document document_;
  std::unique_ptr<ViewHarness> harness_;
  CLayvaneView* view_ = nullptr;
  CEditorCameraManager* manager_ = nullptr;
  CCourseViewCamera* plan_ = nullptr;
};
