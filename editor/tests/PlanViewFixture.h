// The main view in its frame on a stand-in course with one library, for the plan view's
// tests; Open gives the view and its pane manager.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "editor/testsupport/StandInDocument.h"
#include "editor/testsupport/ViewHarness.h"
#include "editor/tests/EditorTestHome.h"
#include "editor/view/EditorCameraManager.h"
#include "language/Language.h"
#include "model/undo/CUndoStack.h"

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
  }
  void TearDown() override { harness_.reset(); }

  Document document_;
  std::unique_ptr<ViewHarness> harness_;
  CLayvaneView* view_ = nullptr;
  CEditorCameraManager* manager_ = nullptr;
};
