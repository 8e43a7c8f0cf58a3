// The plan view on a stand-in course with a real undo stack, driven through its window as a
// user would: clicks, drags, keys, commands and pop-up menus with scripted answers. Every
// edit can be checked against the shapes' stored bytes before it and after its undo.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/doc/LayvaneDoc.h"
#include "editor/tests/PlanViewFixture.h"
#include "model/services/CourseDocument.h"
#include "model/terrain/CTerrain.h"
#include "model/undo/CUndoStack.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/testsupport/ArchiveBytes.h"
#include "platform/win32/Menus.h"
#include "platform/win32/MessageBox.h"

class ShapeStackDocument : public StandInDocument {
 public:
  ShapeStackDocument() { stack.SetLimit(20); }
  CUndoStack* GetUndoStack() override { return &stack; }
  void PushUndo(CUndoAction* action) override { stack.Push(action); }

  // The shapes as the course file stores them.
  std::string StoredShapes() {
    const std::vector<BYTE> bytes = ArchiveBytes([&](CArchive& ar) {
      landShapeArray.Serialize(ar);
      pathShapeArray.Serialize(ar);
      hazardShapeArray.Serialize(ar);
      perimeterShape.Serialize(ar);
    });
    return std::string(bytes.begin(), bytes.end());
  }

  CUndoStack stack;
};

class ShapeEditingFixture : public PlanViewFixture<ShapeStackDocument> {
 protected:
  void SetUp() override {
    // A course as a new one is made lies under the pane, so that its clicks meet the ground.
    g_pCourseDocument = &document_;
    TerrainVertexList vertices;
    const int edge = MakeNewCourseVertices(document_.width, document_.length, vertices);
    TerrainBreakline outline;
    for (int k = 0; k < edge; ++k) outline.indices.push_back(WORD(k));
    outline.indices.push_back(0);
    ASSERT_TRUE(terrain_.CreateFromOutline(GUID{}, 0, vertices, outline, nullptr, nullptr));
    ASSERT_FALSE(terrain_.GetTriangles().empty());
    document_.root = &terrain_;
    PlanViewFixture::SetUp();
    if (!plan_) return;
    ClearScriptedMessageBoxAnswers();
    ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    ClearScriptedMessageBoxAnswers();
    ClearRecordedPopupMenus();
    PlanViewFixture::TearDown();
    if (g_pCourseDocument == &document_) g_pCourseDocument = nullptr;
    document_.root = nullptr;
  }

  // The release waits in the queue: a press on empty ground runs the rubber band's own loop,
  // which takes it from there.
  void Click(CPoint p, UINT flags = 0) {
    view_->PostMessage(WM_LBUTTONUP, flags, MAKELPARAM(p.x, p.y));
    view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | flags, MAKELPARAM(p.x, p.y));
    PumpWaitingMessages();
  }
  void Drag(CPoint from, CPoint to) {
    view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    const CPoint half((from.x + to.x) / 2, (from.y + to.y) / 2);
    view_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(half.x, half.y));
    view_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  }
  // A right click whose pop-up menu (if one opens) is answered with the command.
  void MenuCommand(CPoint p, UINT command) {
    ClearRecordedPopupMenus();
    ScriptPopupMenuAnswers({command});
    view_->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
    view_->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    PumpWaitingMessages();
  }
  void Key(UINT key) {
    view_->SendMessage(WM_KEYDOWN, key, 0);
    view_->SendMessage(WM_KEYUP, key, 0);
  }
  // Draws a shape of the tool's kind through the clicks, closing it on the first point.
  void DrawShape(UINT tool, const std::vector<CPoint>& clicks) {
    harness_->Command(tool);
    for (const CPoint& p : clicks) Click(p);
    Click(CPoint(clicks.front().x + 1, clicks.front().y + 1));
  }
  // Where a control point is hit in the view (the points of the messages above): the pane
  // takes a click to the ground at the depth of its picture, so that depth brings it back.
  CPoint OnScreen(const CShapePoint& p) {
    const float depthHeight = plan_->ScreenToWorld(CPoint(100, 100), true).y;
    CPoint at = plan_->WorldToScreen(p.x, depthHeight, p.z, true);
    plan_->CameraToDisplay(at);
    return at;
  }
  // A point of the view in the pane's own pixels, as the pane's operations take them.
  CPoint InPane(CPoint view) {
    plan_->DisplayToCamera(view);
    return view;
  }
  void SetRotationCentre(CPoint view) {
    const CPoint pane = InPane(view);
    plan_->m_fRotationCentreX = float(pane.x);
    plan_->m_fRotationCentreY = float(pane.y);
  }
  // The texts of the message boxes shown since the last look.
  std::vector<std::string> Asked() {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& r : RecordedMessageBoxes()) texts.push_back(r.text);
    ClearRecordedMessageBoxes();
    return texts;
  }
  // Only the point-minimum question was shown, once.
  void ExpectAskedTooFewPoints(const char* step) {
    const std::vector<std::string> texts = Asked();
    ASSERT_EQ(texts.size(), 1u) << step;
    EXPECT_NE(texts[0].find("less than the required points"), std::string::npos) << step;
  }
  // The last edit goes again, and the shapes are stored as they were before it.
  void ExpectUndoRestores(const std::string& before, const char* step) {
    ASSERT_TRUE(document_.stack.Undo()) << step;
    EXPECT_EQ(document_.StoredShapes(), before) << step;
  }

  CTerrain terrain_;
};
