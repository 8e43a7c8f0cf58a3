// Land shapes on the sample course, through the plan view's window as a user would: drawn
// with clicks, selected, dragged, deleted, dropped into the terrain with Insert and picked up
// again, each edit undone with Ctrl+Z. The course is compared through its stored bytes and
// its terrain checked after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/doc/LayvaneDoc.h"
#include "editor/testsupport/ViewHarness.h"
#include "editor/tests/EditorTestHome.h"
#include "editor/tests/SampleCourseFixture.h"
#include "editor/view/ViewCommandIds.h"
#include "language/Language.h"
#include "model/testsupport/TerrainCheck.h"
#include "model/land/dialogs/CFeaturePropertiesDlg.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CFile.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Windows.h"

namespace {

using sample_course::Box;
using sample_course::Bytes;
using sample_course::SampleCourse;

constexpr UINT kIdsCrossesBreakline = 59092;
constexpr UINT kIdsTooFewPoints = 59104;
constexpr UINT kIdsShapesCrossThemselves = 59128;

TEST_F(SampleCourse, ALandShapeIsDrawnEditedDroppedWithInsertAndPickedUpAgain) {
  float x = 0, z = 0;
  const float half = 1800.0f;
  ASSERT_TRUE(FindOpenGround(half, &x, &z));
  const int children = Root().GetChildCount();
  const Bytes opened = Stored();

  DrawSquare(x, z, half);
  ASSERT_EQ(Shapes().GetSize(), 1);
  ASSERT_EQ(Shapes()[0].GetSize(), 4);
  const Bytes drawn = Stored();
  EXPECT_NE(drawn, opened);

  // Selected by a click inside, dragged, and put back by Ctrl+Z.
  Click(At(x + 3 * half, z));
  EXPECT_FALSE(Shapes()[0].HasSelectedPoints());
  Click(At(x, z));
  EXPECT_TRUE(Shapes()[0].AllPointsSelected());
  Drag(At(x, z), At(x + half, z));
  EXPECT_GT(Shapes()[0][0].x, x - half + 100.0f);
  EXPECT_NE(Stored(), drawn);
  Undo();
  EXPECT_EQ(Stored(), drawn);

  // Deleted with the Delete key, and back with Ctrl+Z.
  Click(At(x, z));
  Key(VK_DELETE);
  EXPECT_EQ(Shapes().GetSize(), 0);
  EXPECT_EQ(Stored(), opened);
  Undo();
  ASSERT_EQ(Shapes().GetSize(), 1);
  EXPECT_EQ(Stored(), drawn);

  // Insert drops the selected shape: a new terrain object of the shape, the undo history
  // gone, the terrain sound.
  Click(At(x, z));
  const CAreaShape drawnShape(Shapes()[0]);
  Key(VK_INSERT);
  EXPECT_EQ(Shapes().GetSize(), 0);
  ASSERT_EQ(Root().GetChildCount(), children + 1);
  EXPECT_FALSE(doc_->CanUndo());
  landtest::ExpectValidTerrain(Root());
  CTerrain* dropped = Root().FindTerrainAt(x, 0.0f, z);
  ASSERT_NE(dropped, &Root());
  ASSERT_EQ(dropped->GetLandShape().GetSize(), 4);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(dropped->GetLandShape()[k].x, drawnShape[k].x);
  const Bytes afterDrop = Stored();
  const int rootVertices = Root().GetVertexCount(), droppedVertices = dropped->GetVertexCount();

  // Picked up from the terrain menu: floating and selected again; undone, it drops back.
  plan_->m_ptContextTerrain = At(x, z);
  plan_->m_pContextTerrain = dropped;
  harness_->Command(viewcmd::ID_TERRAIN_PICK_UP);
  ASSERT_EQ(Shapes().GetSize(), 1);
  EXPECT_TRUE(Shapes()[0].AllPointsSelected());
  EXPECT_EQ(Root().GetChildCount(), children);
  EXPECT_EQ(plan_->m_pContextTerrain, nullptr);
  landtest::ExpectValidTerrain(Root());
  Undo();
  EXPECT_EQ(Shapes().GetSize(), 0);
  EXPECT_EQ(Root().GetChildCount(), children + 1);
  landtest::ExpectValidTerrain(Root());
  EXPECT_EQ(Root().GetVertexCount(), rootVertices);
  EXPECT_EQ(Root().FindTerrainAt(x, 0.0f, z)->GetVertexCount(), droppedVertices);
  EXPECT_EQ(Stored(), afterDrop);
}

TEST_F(SampleCourse, ADropTheTerrainRefusesLeavesShapeAndTerrainAsTheyWereAndSaysWhy) {
  const Box green(Root().GetChild(0)->GetOutline().GetBoundingRect());
  float x = 0, z = 0;
  ASSERT_TRUE(FindOpenGround(1800.0f, &x, &z));
  struct Case {
    const char* what;
    std::vector<std::pair<float, float>> corners;
    UINT message;
  } cases[] = {
      {"across a terrain object's outline",
       {{green.minX - 600, green.minZ + 1},
        {green.minX + 600, green.minZ + 1},
        {green.minX + 600, green.maxZ - 1},
        {green.minX - 600, green.maxZ - 1}},
       kIdsCrossesBreakline},
      {"crossing itself", {{x - 1800, z - 1800}, {x + 1800, z + 1800}, {x + 1800, z - 1800}, {x - 1800, z + 1800}},
       kIdsShapesCrossThemselves},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearRecordedMessageBoxes();
    Key('L');
    const CPoint first = At(c.corners[0].first, c.corners[0].second);
    for (const auto& [cx, cz] : c.corners) Click(At(cx, cz));
    Click(CPoint(first.x + 1, first.y));
    ASSERT_EQ(Shapes().GetSize(), 1);
    Shapes()[0].SelectAllPoints();
    const Bytes before = Stored();
    const int children = Root().GetChildCount();
    Key(VK_INSERT);
    EXPECT_TRUE(Shown(c.message));
    ASSERT_EQ(Shapes().GetSize(), 1);
    EXPECT_EQ(Root().GetChildCount(), children);
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(doc_->CanUndo());
    landtest::ExpectValidTerrain(Root());
    Shapes().RemoveAll();
  }
  // A shape over the course's edge has no terrain under its lowest point: the course's outline shows in red
  // while the message is up.
  CAreaShape outside;
  for (const auto& [cx, cz] : std::vector<std::pair<float, float>>{{x, -600}, {x + 900, 600}, {x - 900, 600}})
    outside.Add(CShapePoint(cx, cz));
  Shapes().Add(outside);
  const CPoly* highlighted = nullptr;
  SetMessageBoxHandler([&](const MessageBoxRequest&) {
    highlighted = doc_->GetHighlightOutline();
    return IDOK;
  });
  EXPECT_FALSE(plan_->DropShapeIntoTerrain(&Shapes()[0]));
  SetMessageBoxHandler(nullptr);
  EXPECT_EQ(highlighted, &Root().GetOutline());
  EXPECT_EQ(doc_->GetHighlightOutline(), nullptr);
  EXPECT_EQ(Shapes().GetSize(), 1);
}

TEST_F(SampleCourse, LandShapeEditsAreEachOneUndoStep) {
  float x = 0, z = 0;
  const float half = 1800.0f;
  ASSERT_TRUE(FindOpenGround(half, &x, &z));
  DrawSquare(x, z, half);
  ASSERT_EQ(Shapes().GetSize(), 1);
  CAreaShape& shape = Shapes()[0];
  Click(At(x + 3 * half, z));

  // Each step, then Ctrl+Z brings back the stored bytes from before it.
  auto step = [&](const char* what, auto&& edit, auto&& check) {
    SCOPED_TRACE(what);
    const Bytes before = Stored();
    edit();
    check();
    EXPECT_NE(Stored(), before);
    Undo();
    EXPECT_EQ(Stored(), before);
    Click(At(x + 3 * half, z));
  };
  const CPoint corner = At(x + half, z + half);
  const float firstX = shape[0].x, cornerX = shape[2].x;
  step(
      "move a point",
      [&] {
        Click(corner);
        Drag(corner, CPoint(corner.x + 30, corner.y));
      },
      [&] {
        EXPECT_GT(Shapes()[0][2].x, cornerX + 100.0f);
        EXPECT_FLOAT_EQ(Shapes()[0][0].x, firstX);
      });
  step(
      "insert a point", [&] {
        Click(corner);
        harness_->Command(viewcmd::ID_EDIT_DUPLICATE);
      },
      [&] { EXPECT_EQ(Shapes()[0].GetSize(), 5); });
  step(
      "delete a point", [&] {
        Click(corner);
        Key(VK_DELETE);
      },
      [&] { EXPECT_EQ(Shapes()[0].GetSize(), 3); });
  step(
      "rotate", [&] {
        Click(At(x, z));
        harness_->Command(viewcmd::ID_TOOLS_ROTATE);
        Drag(At(x + half, z), At(x, z + half));
        Key(VK_ESCAPE, 0, "\x1b");
        EXPECT_EQ(view_->GetCameraManager()->GetToolMode(), CEditorCameraManager::kToolSelect);
      },
      [&] { EXPECT_GT(std::abs(Shapes()[0][0].x - firstX), 100.0f); });
  step(
      "duplicate", [&] {
        Click(At(x, z));
        harness_->Command(viewcmd::ID_EDIT_DUPLICATE);
      },
      [&] {
        ASSERT_EQ(Shapes().GetSize(), 2);
        EXPECT_LT(Shapes()[1][0].x, Shapes()[0][0].x);
        EXPECT_FALSE(Shapes()[1].HasSelectedPoints());
      });

  // Down to the minimum: one point goes, then a delete that would leave two asks first;
  // Cancel keeps the shape, OK deletes it whole, and Ctrl+Z brings it back.
  Click(corner);
  Key(VK_DELETE);
  ASSERT_EQ(Shapes()[0].GetSize(), 3);
  const Bytes three = Stored();
  ScriptMessageBoxAnswers({IDCANCEL});
  Click(At(x - half, z + half));
  Key(VK_DELETE);
  EXPECT_TRUE(Shown(kIdsTooFewPoints));
  EXPECT_EQ(Stored(), three);
  ScriptMessageBoxAnswers({IDOK});
  Click(At(x - half, z + half));
  Key(VK_DELETE);
  EXPECT_EQ(Shapes().GetSize(), 0);
  Undo();
  EXPECT_EQ(Stored(), three);
}

TEST_F(SampleCourse, TerrainObjectsAreDuplicatedDeletedAndPickedUpEachAsOneUndoStep) {
  float x = 0, z = 0;
  const float half = 2400.0f;
  ASSERT_TRUE(FindOpenGround(half, &x, &z));
  // An object with a smaller one inside it, both dropped with Insert.
  DrawSquare(x, z, half);
  Key(VK_INSERT);
  DrawSquare(x, z, half / 4);
  Key(VK_INSERT);
  ASSERT_EQ(Shapes().GetSize(), 0);
  CTerrain* outer = Root().FindTerrainAt(x + half * 0.8f, 0.0f, z);
  ASSERT_NE(outer, &Root());
  ASSERT_EQ(outer->GetChildCount(), 1);
  const int children = Root().GetChildCount();
  // The check caches the outlines' areas, which the course stores: it runs before the bytes
  // are taken.
  landtest::ExpectValidTerrain(Root());
  const Bytes before = Stored();

  struct Case {
    const char* what;
    UINT command;
    bool inner;  // the command is on the inner object
    int shapes, rootChildren;
  } cases[] = {
      {"duplicate", viewcmd::ID_TERRAIN_DUPLICATE, false, 1, children},
      {"delete", viewcmd::ID_TERRAIN_DELETE, true, 0, children},
      {"delete with children", viewcmd::ID_TERRAIN_DELETE_CHILDREN, false, 0, children - 1},
      {"pick up", viewcmd::ID_TERRAIN_PICK_UP, true, 1, children},
      {"pick up with children", viewcmd::ID_TERRAIN_PICK_UP_CHILDREN, false, 2, children - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTerrain* object = c.inner ? Root().FindTerrainAt(x, 0.0f, z) : Root().FindTerrainAt(x + half * 0.8f, 0.0f, z);
    ASSERT_EQ(object->GetParent() == &Root(), !c.inner);
    plan_->m_pContextTerrain = object;
    harness_->Command(c.command);
    EXPECT_EQ(plan_->m_pContextTerrain, nullptr);
    EXPECT_EQ(Shapes().GetSize(), c.shapes);
    EXPECT_EQ(Root().GetChildCount(), c.rootChildren);
    for (int k = 0; k < Shapes().GetSize(); ++k) EXPECT_TRUE(Shapes()[k].AllPointsSelected());
    landtest::ExpectValidTerrain(Root());
    ASSERT_TRUE(doc_->CanUndo());
    Undo();
    EXPECT_EQ(Shapes().GetSize(), 0);
    landtest::ExpectValidTerrain(Root());
    EXPECT_EQ(Stored(), before);
  }

  // The course's own terrain is never deleted or picked up.
  for (UINT command : {viewcmd::ID_TERRAIN_DELETE, viewcmd::ID_TERRAIN_PICK_UP}) {
    plan_->m_pContextTerrain = &Root();
    harness_->Command(command);
    EXPECT_EQ(plan_->m_pContextTerrain, nullptr);
  }
  EXPECT_EQ(Stored(), before);
}

TEST_F(SampleCourse, DroppingTheSelectionWithNothingSelectedDoesNothing) {
  // The wizard drops the selection without the command's enabling; shapes without points
  // and no selection at all must not divide the progress by zero.
  Shapes().Add(CAreaShape());
  EXPECT_FALSE(plan_->DropSelectedShapes());
  EXPECT_EQ(Shapes().GetSize(), 1);
  EXPECT_EQ(plan_->CountSelectedLandShapes(), 1);
}

TEST_F(SampleCourse, PropertiesDialogsWriteBackWhatTheUserChangedAsOneUndoStep) {
  float x = 0, z = 0;
  const float half = 1800.0f;
  ASSERT_TRUE(FindOpenGround(half, &x, &z));
  DrawSquare(x, z, half);
  Click(At(x + 3 * half, z));
  CEditorCameraManager* manager = view_->GetCameraManager();
  auto run = [&](UINT command, const std::function<void(CDialog*)>& user) {
    manager->SetContextCamera(plan_);
    plan_->m_ShapeContext = {CEditCamera::kShapeContextShape, 0, 0};
    ModalDialogHook old = SetModalDialogHook(user);
    harness_->Command(command);
    SetModalDialogHook(old);
  };
  auto ok = [](CDialog* d) { d->SendMessage(WM_COMMAND, IDOK, 0); };

  // OK with nothing changed changes nothing and leaves no undo step.
  const Bytes drawn = Stored();
  const int steps = doc_->m_undoStack.GetCount();
  run(viewcmd::ID_LAYOUT_PROPERTIES, ok);
  EXPECT_EQ(Stored(), drawn);
  EXPECT_EQ(doc_->m_undoStack.GetCount(), steps);

  // Two feet larger all round, undone in one step.
  const CFloatRect before = Shapes()[0].GetBounds();
  run(viewcmd::ID_LAYOUT_PROPERTIES, [&](CDialog* d) {
    d->SetDlgItemText(CTextureAmountDlg::kAmountEdit, "2");
    ok(d);
  });
  EXPECT_NEAR(Shapes()[0].GetBounds().GetWidth(), before.GetWidth() + 48.0f, 1.0f);
  Undo();
  EXPECT_EQ(Stored(), drawn);

  // Dropped from the shape's menu, the object takes another texture from Land Properties,
  // undone in one step.
  run(viewcmd::ID_LAYOUT_DROP, nullptr);
  EXPECT_EQ(Shapes().GetSize(), 0);
  EXPECT_FALSE(doc_->CanUndo());
  CTerrain* dropped = Root().FindTerrainAt(x, 0.0f, z);
  ASSERT_NE(dropped, &Root());
  const Bytes afterDrop = Stored();
  const WORD texture = dropped->GetTextureIndex();
  plan_->m_pContextTerrain = dropped;
  run(viewcmd::ID_TERRAIN_PROPERTIES, [&](CDialog* d) {
    CWnd* picker = d->GetDlgItem(CTexturePickerCombo::kControlId);
    ASSERT_TRUE(picker);
    const LRESULT count = picker->SendMessage(CB_GETCOUNT, 0, 0);
    ASSERT_GT(count, 1);
    const LRESULT current = picker->SendMessage(CB_GETCURSEL, 0, 0);
    picker->SendMessage(CB_SETCURSEL, WPARAM((current + 1) % count), 0);
    ok(d);
  });
  EXPECT_NE(dropped->GetTextureIndex(), texture);
  ASSERT_TRUE(doc_->CanUndo());
  Undo();
  EXPECT_EQ(dropped->GetTextureIndex(), texture);
  EXPECT_EQ(Stored(), afterDrop);
}

TEST_F(SampleCourse, ADoubleClickDropsTheShapeUnderItAndEmptiesTheUndoOnlyWhenItDropped) {
  float x = 0, z = 0;
  const float half = 1800.0f;
  ASSERT_TRUE(FindOpenGround(half, &x, &z));
  // A shape across a terrain object's outline is refused: it floats on, and Ctrl+Z still
  // has the drawing to undo.
  const Box green(Root().GetChild(0)->GetOutline().GetBoundingRect());
  const float midZ = (green.minZ + green.maxZ) / 2;
  Key('L');
  const CPoint first = At(green.minX - 600, green.minZ + 1);
  Click(first);
  Click(At(green.minX + 600, green.minZ + 1));
  Click(At(green.minX + 600, green.maxZ - 1));
  Click(At(green.minX - 600, green.maxZ - 1));
  Click(CPoint(first.x + 1, first.y));
  ASSERT_EQ(Shapes().GetSize(), 1);
  const int children = Root().GetChildCount();
  const CPoint inside = At(green.minX - 300, midZ);
  SimulateDoubleClick(Window(), inside.x, inside.y);
  PumpWaitingMessages();
  EXPECT_TRUE(Shown(kIdsCrossesBreakline));
  EXPECT_EQ(Shapes().GetSize(), 1);
  EXPECT_EQ(Root().GetChildCount(), children);
  EXPECT_TRUE(doc_->CanUndo());
  Shapes().RemoveAll();

  // On open ground the double click drops it, and the history goes.
  DrawSquare(x, z, half);
  const CPoint centre = At(x, z);
  SimulateDoubleClick(Window(), centre.x, centre.y);
  PumpWaitingMessages();
  EXPECT_EQ(Shapes().GetSize(), 0);
  EXPECT_EQ(Root().GetChildCount(), children + 1);
  EXPECT_FALSE(doc_->CanUndo());
  landtest::ExpectValidTerrain(Root());
}

}  // namespace
