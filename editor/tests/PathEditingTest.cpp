// Editing paths in the plan view through its window, as a user would: a path drawn with
// clicks, its points moved, inserted, deleted down to the two a path needs, turned and
// duplicated, each step undone to the very bytes the document stored before it; the pop-up
// menus' commands; and the Path/Stream Properties dialog, which writes back only what the
// user changed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/PathEditing.h"
#include "editor/tests/PlanViewFixture.h"
#include "editor/view/ViewCommandIds.h"
#include "language/Language.h"
#include "model/land/dialogs/CFeaturePropertiesDlg.h"
#include "model/terrain/CTerrain.h"
#include "model/undo/CUndoStack.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CFile.h"
#include "platform/testsupport/ArchiveBytes.h"
#include "platform/win32/Menus.h"
#include "platform/win32/MessageBox.h"

namespace {

using Bytes = std::vector<BYTE>;

// The stand-in document with a real undo stack under it.
class StackDocument : public StandInDocument {
 public:
  StackDocument() { stack.SetLimit(50); }
  CUndoStack* GetUndoStack() override { return &stack; }
  void PushUndo(CUndoAction* action) override { stack.Push(action); }
  CUndoStack stack;
};

Bytes Stored(CPathShapeArray& paths) {
  return ArchiveBytes([&](CArchive& ar) { paths.Serialize(ar); });
}

class PathEditing : public PlanViewFixture<StackDocument> {
 protected:
  void SetUp() override {
    EditorTestHome::Use();
    SetMetric(false);
    // A flat course 20000 inches square, seen from 8000 inches above its middle: a path's
    // band is some 25 pixels wide.
    document_.width = document_.length = kCourse;
    TerrainVertexList v = {Vertex(0, 0), Vertex(kCourse, 0), Vertex(kCourse, kCourse), Vertex(0, kCourse)};
    TerrainBreakline b{{0, 1, 2, 3, 0}};
    root_ = std::make_unique<CTerrain>(&document_);
    ASSERT_TRUE(root_->CreateFromOutline(GUID{}, 0, v, b, nullptr, nullptr));
    document_.root = root_.get();
    PlanViewFixture::SetUp();
    if (!plan_) return;
    plan_->SetCameraPosition(kCourse / 2, 8000.0f, kCourse / 2);
    plan_->UpdateImage(CRect(0, 0, 0, 0), false);
    ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    SetMetric(false);
    ClearScriptedMessageBoxAnswers();
    ClearRecordedPopupMenus();
    PlanViewFixture::TearDown();
    document_.root = nullptr;
    root_.reset();
    // The root terrain named the document the model's services; it goes with the test.
    if (g_pCourseDocument == &document_) g_pCourseDocument = nullptr;
  }
  static TerrainVertex Vertex(float x, float z) {
    TerrainVertex t{};
    t.x = x;
    t.z = z;
    return t;
  }
  static constexpr float kCourse = 20000.0f;
  // Draws a path through the pane points; the last click is the right click that ends it.
  void DrawPath(const std::vector<CPoint>& clicks) {
    harness_->Command(viewcmd::ID_TOOLS_PATH);
    for (size_t k = 0; k + 1 < clicks.size(); ++k) Click(clicks[k]);
    RightClick(clicks.back());
  }
  // The pane point whose ground point is nearest the control point, as the pane's own
  // screen-to-ground conversion (the one selection uses) sees it.
  CPoint PaneOf(const CShapePoint& p) {
    const CPoint guess = plan_->WorldToScreen(p.x, plan_->GroundAt(p.x, p.z), p.z, true);
    CPoint best = guess;
    float bestDistance = 1e30f;
    for (int dx = -24; dx <= 24; ++dx)
      for (int dy = -24; dy <= 24; ++dy) {
        const TerrainVertex v = plan_->ScreenToWorld(CPoint(guess.x + dx, guess.y + dy), true);
        const float d = (v.x - p.x) * (v.x - p.x) + (v.z - p.z) * (v.z - p.z);
        if (d < bestDistance) {
          bestDistance = d;
          best = CPoint(guess.x + dx, guess.y + dy);
        }
      }
    return best;
  }
  CPathShapeArray& Paths() { return document_.pathShapeArray; }
  // Runs the edit and checks that it left one more undo entry, and that undoing it gives
  // back the stored bytes of the paths from before it.
  void UndoneToTheSameBytes(const char* what, const std::function<void()>& edit) {
    const Bytes before = Stored(Paths());
    const int entries = document_.stack.GetCount();
    edit();
    EXPECT_NE(Stored(Paths()), before) << what << " changed nothing";
    ASSERT_EQ(document_.stack.GetCount(), entries + 1) << what;
    ASSERT_TRUE(document_.stack.Undo()) << what;
    EXPECT_EQ(Stored(Paths()), before) << what;
  }

  std::unique_ptr<CTerrain> root_;
};

const std::vector<CPoint> kThreeClicks = {CPoint(200, 200), CPoint(400, 220), CPoint(600, 200)};

TEST_F(PathEditing, APathIsDrawnWithAllItsPointsSelectedAndItsCreationUndoes) {
  const Bytes empty = Stored(Paths());
  DrawPath(kThreeClicks);
  ASSERT_EQ(Paths().GetSize(), 1);
  const CPathShape& path = Paths()[0];
  ASSERT_EQ(path.GetSize(), 3);
  // Click order is kept: a path has no orientation.
  EXPECT_LT(path[0].x, path[1].x);
  EXPECT_LT(path[1].x, path[2].x);
  EXPECT_TRUE(path.AllPointsSelected());
  EXPECT_FLOAT_EQ(path.GetWidth(), 216.0f);
  EXPECT_GT(path.GetDerivedWidth(), 0.0f);
  EXPECT_EQ(manager_->GetToolMode(), CEditorCameraManager::kToolSelect);
  EXPECT_EQ(document_.stack.GetCount(), 1);
  ASSERT_TRUE(document_.stack.Undo());
  EXPECT_EQ(Stored(Paths()), empty);

  // Without a library the path is made all the same, with no texture.
  document_.libraries.clear();
  DrawPath(kThreeClicks);
  ASSERT_EQ(Paths().GetSize(), 1);
  GUID library{1, 0, 0, {0}};
  WORD texture = 1;
  Paths()[0].GetTexture(library, texture);
  EXPECT_TRUE(IsEqualGUID(library, GUID{}));
  EXPECT_EQ(texture, 0);
  ASSERT_TRUE(document_.stack.Undo());

  // One click is not a path.
  harness_->Command(viewcmd::ID_TOOLS_PATH);
  RightClick(CPoint(300, 300));
  EXPECT_EQ(Paths().GetSize(), 0);
}

TEST_F(PathEditing, PointsAreMovedTurnedAndDuplicatedEachAsOneUndoStep) {
  DrawPath(kThreeClicks);
  ASSERT_EQ(Paths().GetSize(), 1);
  plan_->DeselectAll();

  // A press on a control point takes that point alone; the drag moves it.
  UndoneToTheSameBytes("move", [&] {
    const CPoint at = PaneOf(Paths()[0][1]);
    Drag(at, CPoint(at.x, at.y + 60));
    EXPECT_TRUE(Paths()[0][1].IsSelected());
    EXPECT_FALSE(Paths()[0][0].IsSelected());
  });

  // The rotate tool turns the selected points about the rotation centre.
  Paths()[0].SelectAllPoints();
  UndoneToTheSameBytes("rotate", [&] {
    plan_->m_fRotationCentreX = 400.0f;
    plan_->m_fRotationCentreY = 210.0f;
    manager_->SetToolMode(CEditorCameraManager::kToolRotate);
    Drag(CPoint(500, 210), CPoint(400, 310));
    manager_->SetToolMode(CEditorCameraManager::kToolSelect);
    const CShapePoint& first = Paths()[0][0];
    const CShapePoint& last = Paths()[0][2];
    // A quarter turn stands the path on end.
    EXPECT_GT(std::abs(first.z - last.z), 5.0f * std::abs(first.x - last.x));
  });

  // Duplicate with the whole path selected copies it unselected beside it.
  UndoneToTheSameBytes("duplicate path", [&] {
    harness_->Command(viewcmd::ID_EDIT_DUPLICATE);
    ASSERT_EQ(Paths().GetSize(), 2);
    EXPECT_FALSE(Paths()[1].HasSelectedPoints());
    EXPECT_TRUE(Paths()[0].AllPointsSelected());
    EXPECT_NE(Paths()[1][0].x, Paths()[0][0].x);
  });

  // With some points selected, Duplicate adds a point beside each.
  Paths()[0].DeselectAllPoints();
  Paths()[0][0].SetSelected(1);
  UndoneToTheSameBytes("duplicate point", [&] {
    harness_->Command(viewcmd::ID_EDIT_DUPLICATE);
    ASSERT_EQ(Paths().GetSize(), 1);
    EXPECT_EQ(Paths()[0].GetSize(), 4);
  });
}

TEST_F(PathEditing, DeletingKeepsTwoPointsOrTakesTheWholePath) {
  DrawPath({CPoint(200, 200), CPoint(300, 200), CPoint(400, 200), CPoint(500, 200)});
  ASSERT_EQ(Paths()[0].GetSize(), 4);

  // Two of four points go without a question.
  Paths()[0].DeselectAllPoints();
  Paths()[0][1].SetSelected(1);
  Paths()[0][2].SetSelected(1);
  UndoneToTheSameBytes("delete two", [&] {
    harness_->Command(viewcmd::ID_EDIT_DELETE);
    EXPECT_EQ(Paths()[0].GetSize(), 2);
  });
  EXPECT_TRUE(RecordedMessageBoxes().empty());

  // Three of four would leave one: the question; Cancel leaves the path as it was.
  Paths()[0].DeselectAllPoints();
  for (int k = 0; k < 3; ++k) Paths()[0][k].SetSelected(1);
  const Bytes before = Stored(Paths());
  const int entries = document_.stack.GetCount();
  ScriptMessageBoxAnswers({IDCANCEL});
  harness_->Command(viewcmd::ID_EDIT_DELETE);
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_NE(RecordedMessageBoxes()[0].text.find("Path shapes need at least two"), std::string::npos);
  EXPECT_EQ(Stored(Paths()), before);
  EXPECT_EQ(document_.stack.GetCount(), entries);

  // OK takes the whole path.
  UndoneToTheSameBytes("delete whole", [&] {
    ScriptMessageBoxAnswers({IDOK});
    harness_->Command(viewcmd::ID_EDIT_DELETE);
    EXPECT_EQ(Paths().GetSize(), 0);
  });

  // Every point selected: the path goes without a question.
  ClearRecordedMessageBoxes();
  Paths()[0].SelectAllPoints();
  UndoneToTheSameBytes("delete all", [&] {
    harness_->Command(viewcmd::ID_EDIT_DELETE);
    EXPECT_EQ(Paths().GetSize(), 0);
  });
  EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(PathEditing, TheHandleMenuInsertsAndDeletesPointsDownToTheMinimum) {
  DrawPath({CPoint(200, 300), CPoint(500, 300)});
  ASSERT_EQ(Paths()[0].GetSize(), 2);

  // Duplicate on a control point inserts one beside it, selected or not.
  plan_->DeselectAll();
  UndoneToTheSameBytes("insert", [&] {
    Popup(PaneOf(Paths()[0][0]), viewcmd::ID_PATH_HANDLE_DUPLICATE);
    EXPECT_EQ(Paths()[0].GetSize(), 3);
  });
  Popup(PaneOf(Paths()[0][0]), viewcmd::ID_PATH_HANDLE_DUPLICATE);
  ASSERT_EQ(Paths()[0].GetSize(), 3);

  UndoneToTheSameBytes("delete point", [&] {
    Popup(PaneOf(Paths()[0][1]), viewcmd::ID_PATH_HANDLE_DELETE);
    EXPECT_EQ(Paths()[0].GetSize(), 2);
  });
  Popup(PaneOf(Paths()[0][1]), viewcmd::ID_PATH_HANDLE_DELETE);
  ASSERT_EQ(Paths()[0].GetSize(), 2);

  // At two points a further delete asks: Cancel keeps the path, OK takes it whole.
  const Bytes two = Stored(Paths());
  const int entries = document_.stack.GetCount();
  ScriptMessageBoxAnswers({IDCANCEL});
  Popup(PaneOf(Paths()[0][0]), viewcmd::ID_PATH_HANDLE_DELETE);
  EXPECT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(Stored(Paths()), two);
  EXPECT_EQ(document_.stack.GetCount(), entries);
  UndoneToTheSameBytes("delete last but one", [&] {
    ScriptMessageBoxAnswers({IDOK});
    Popup(PaneOf(Paths()[0][0]), viewcmd::ID_PATH_HANDLE_DELETE);
    EXPECT_EQ(Paths().GetSize(), 0);
  });
}

TEST_F(PathEditing, ThePathMenuDeletesAndDuplicatesThePathUnderTheClick) {
  DrawPath({CPoint(200, 300), CPoint(500, 300)});
  DrawPath({CPoint(200, 500), CPoint(500, 500)});
  ASSERT_EQ(Paths().GetSize(), 2);
  // On the band but off the control points.
  const CPoint onSecond(350, 500);
  UndoneToTheSameBytes("duplicate", [&] {
    Popup(onSecond, viewcmd::ID_PATH_DUPLICATE);
    ASSERT_EQ(Paths().GetSize(), 3);
    // Only the copy stays selected.
    EXPECT_TRUE(Paths()[2].AllPointsSelected());
    EXPECT_FALSE(Paths()[1].HasSelectedPoints());
    EXPECT_NE(Paths()[2][0].x, Paths()[1][0].x);
  });
  UndoneToTheSameBytes("delete", [&] {
    Popup(onSecond, viewcmd::ID_PATH_DELETE);
    ASSERT_EQ(Paths().GetSize(), 1);
    EXPECT_LT(PaneOf(Paths()[0][0]).y, 400);
  });
  // Off every path the menu is not the path's.
  ScriptPopupMenuAnswers({viewcmd::ID_PATH_DELETE});
  EXPECT_FALSE(plan_->ShowPathMenu(CPoint(350, 650)));
  ClearRecordedPopupMenus();
  EXPECT_EQ(Paths().GetSize(), 2);
}

TEST_F(PathEditing, SelectAllPathsAndTheHoverFollowThePaths) {
  DrawPath({CPoint(200, 300), CPoint(500, 300)});
  plan_->DeselectAll();
  EXPECT_FALSE(plan_->HasSelectedPaths());
  EXPECT_TRUE(plan_->IsOverPath(CPoint(350, 300)));
  EXPECT_FALSE(plan_->IsOverPath(CPoint(350, 400)));
  // Handles count only on a path with selected points.
  EXPECT_FALSE(plan_->IsOverPathHandle(CPoint(200, 300)));
  harness_->Command(viewcmd::ID_SELECT_PATHS);
  EXPECT_TRUE(Paths()[0].AllPointsSelected());
  EXPECT_TRUE(plan_->IsOverPathHandle(CPoint(200, 300)));
  EXPECT_TRUE(plan_->HasSelection(false));
}

// ---- Path/Stream Properties ----

TEST_F(PathEditing, PropertiesWithNothingChangedChangeNothing) {
  struct Case {
    bool metric;
    float width;
    int shown;
  } cases[] = {{false, 216.0f, 216}, {true, 216.0f, 548}, {false, 100.75f, 100},
               {true, 0.5f, 1},      {false, 500.0f, 500}, {true, 120.3f, 305}};
  DrawPath({CPoint(200, 300), CPoint(500, 300)});
  for (const Case& c : cases) {
    SetMetric(c.metric);
    Paths()[0].SetWidth(c.width);
    const Bytes before = Stored(Paths());
    const int entries = document_.stack.GetCount();
    const int modified = document_.modifiedCalls;
    int shown = -1, unit = -1;
    ModalDialogHook old = SetModalDialogHook([&](CDialog* d) {
      auto* dialog = static_cast<CPathPropertiesDlg*>(d);
      shown = dialog->m_nAmount;
      unit = dialog->m_nUnit;
      ::SendMessage(::GetDlgItem(d->m_hWnd, IDOK), BM_CLICK, 0, 0);
    });
    Popup(CPoint(350, 300), viewcmd::ID_PATH_PROPERTIES);
    SetModalDialogHook(old);
    EXPECT_EQ(shown, c.shown) << c.width;
    EXPECT_EQ(unit, c.metric ? 3 : 0);
    EXPECT_EQ(Stored(Paths()), before) << c.metric << " " << c.width;
    EXPECT_EQ(document_.stack.GetCount(), entries);
    EXPECT_EQ(document_.modifiedCalls, modified);
  }
}

TEST_F(PathEditing, PropertiesWriteAChangedWidthInItsUnitAsOneUndoStep) {
  struct Case {
    bool metric;
    const char* text;
    int unitRadio;
    float inches;
  } cases[] = {{false, "3", CTextureAmountDlg::kFeet, 36.0f},
               {false, "2", CTextureAmountDlg::kYards, 72.0f},
               {false, "150", CTextureAmountDlg::kInches, 150.0f},
               {true, "2", CTextureAmountDlg::kMetres, 78.74016f},
               {true, "100", CTextureAmountDlg::kCentimetres, 39.37008f}};
  DrawPath({CPoint(200, 300), CPoint(500, 300)});
  for (const Case& c : cases) {
    SetMetric(c.metric);
    Paths()[0].SetWidth(216.0f);
    UndoneToTheSameBytes(c.text, [&] {
      ModalDialogHook old = SetModalDialogHook([&](CDialog* d) {
        d->GetDlgItem(CTextureAmountDlg::kAmountEdit)->SetWindowText(c.text);
        d->CheckRadioButton(CTextureAmountDlg::kInches, CTextureAmountDlg::kMetres, c.unitRadio);
        ::SendMessage(::GetDlgItem(d->m_hWnd, IDOK), BM_CLICK, 0, 0);
      });
      Popup(CPoint(350, 300), viewcmd::ID_PATH_PROPERTIES);
      SetModalDialogHook(old);
      EXPECT_NEAR(Paths()[0].GetWidth(), c.inches, 1e-3f) << c.text;
      EXPECT_GT(Paths()[0].GetDerivedWidth(), 0.0f);
    });
  }
  // Cancel changes nothing either.
  const Bytes before = Stored(Paths());
  ModalDialogHook old = SetModalDialogHook([&](CDialog* d) {
    d->GetDlgItem(CTextureAmountDlg::kAmountEdit)->SetWindowText("7");
    ::SendMessage(::GetDlgItem(d->m_hWnd, IDCANCEL), BM_CLICK, 0, 0);
  });
  Popup(CPoint(350, 300), viewcmd::ID_PATH_PROPERTIES);
  SetModalDialogHook(old);
  EXPECT_EQ(Stored(Paths()), before);
}

TEST(PathPixelWidth, IsTheBandInPixelsAndZeroWithTheCameraAtOrBelowTheGround) {
  // 216 inches seen from 1000 inches above on a 501-pixel pane: 250 pixels each way of the
  // centre cover 1000 * tan 22.5 inches.
  EXPECT_NEAR(PathPixelWidth(216.0f, 501, 1000.0f), 216.0f * 250.0f / (1000.0f * 0.41421357f), 1e-3f);
  for (float above : {0.0f, -1.0f, -12000.0f, std::nanf("")}) {
    const float w = PathPixelWidth(216.0f, 600, above);
    EXPECT_EQ(w, 0.0f) << above;
  }
  EXPECT_EQ(PathWidthInDialogUnits(216.0f, true), 548);
  EXPECT_EQ(PathWidthInDialogUnits(216.0f, false), 216);
}

// ---- into the terrain and out again ----

TEST_F(PathEditing, APathDroppedByDoubleClickOrMenuBecomesATerrainObjectUntilUndone) {
  for (UINT how : {0u, viewcmd::ID_PATH_DROP}) {
    DrawPath({CPoint(300, 300), CPoint(600, 320)});
    ASSERT_EQ(Paths().GetSize(), 1);
    const Bytes before = Stored(Paths());
    const int entries = document_.stack.GetCount();
    if (how == 0)
      Send(WM_LBUTTONDBLCLK, MK_LBUTTON, CPoint(450, 310));
    else
      Popup(CPoint(450, 310), how);
    ASSERT_EQ(Paths().GetSize(), 0) << how;
    ASSERT_EQ(root_->GetChildCount(), 1);
    EXPECT_EQ(root_->GetChild(0)->GetPathShape().GetSize(), 2);
    ASSERT_EQ(document_.stack.GetCount(), entries + 1);
    ASSERT_TRUE(document_.stack.Undo()) << how;
    EXPECT_EQ(root_->GetChildCount(), 0);
    EXPECT_EQ(Stored(Paths()), before) << how;
    ASSERT_TRUE(document_.stack.Undo());
    EXPECT_EQ(Paths().GetSize(), 0);
  }
  // A path whose first point lies outside every terrain object stays floating, unrecorded.
  CPathShape outside;
  outside.Add(CShapePoint(-900.0f, 500.0f));
  outside.Add(CShapePoint(300.0f, 500.0f));
  Paths().Add(outside);
  plan_->m_PathContext = CPathContext{CPathContext::kPath, 0, 0, CPoint(0, 0)};
  const int entries = document_.stack.GetCount();
  plan_->DropContextPath();
  EXPECT_EQ(Paths().GetSize(), 1);
  EXPECT_EQ(root_->GetChildCount(), 0);
  EXPECT_EQ(document_.stack.GetCount(), entries);
}

TEST_F(PathEditing, ATerrainObjectMadeFromAPathIsDeletedOrPickedUpUndoably) {
  DrawPath({CPoint(300, 300), CPoint(600, 320)});
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, CPoint(450, 310));
  ASSERT_EQ(root_->GetChildCount(), 1);

  // Delete: the object goes and its path does not come back; undo builds it again.
  plan_->m_pContextTerrain = root_->GetChild(0);
  harness_->Command(viewcmd::ID_TERRAIN_DELETE);
  EXPECT_EQ(root_->GetChildCount(), 0);
  EXPECT_EQ(Paths().GetSize(), 0);
  ASSERT_TRUE(document_.stack.Undo());
  ASSERT_EQ(root_->GetChildCount(), 1);

  // Pick Up: the path floats again, unselected; undo drops it back.
  plan_->m_pContextTerrain = root_->GetChild(0);
  harness_->Command(viewcmd::ID_TERRAIN_PICK_UP);
  EXPECT_EQ(root_->GetChildCount(), 0);
  ASSERT_EQ(Paths().GetSize(), 1);
  EXPECT_FALSE(Paths()[0].HasSelectedPoints());
  ASSERT_TRUE(document_.stack.Undo());
  EXPECT_EQ(root_->GetChildCount(), 1);
  EXPECT_EQ(Paths().GetSize(), 0);

  // Duplicate: a floating copy, the object stays.
  plan_->m_pContextTerrain = root_->GetChild(0);
  harness_->Command(viewcmd::ID_TERRAIN_DUPLICATE);
  EXPECT_EQ(root_->GetChildCount(), 1);
  EXPECT_EQ(Paths().GetSize(), 1);
}

}  // namespace



