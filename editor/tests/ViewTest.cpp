// The main view in its frame with a stand-in course: pane placement kept in the settings,
// the view's commands (their effect on the panes and their enable and tick states in each
// state of the document), the Layers bar, the busy filter and the camera dialogs' sliders.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/registry/CRegistry.h"
#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/NavigationViewCamera.h"
#include "editor/cameras/PerspectiveViewCamera.h"
#include "editor/cameras/WizardViewCamera.h"
#include "editor/dialogs/CameraPropertiesDlg.h"
#include "editor/dialogs/ChoosePanoramaDlg.h"
#include "editor/dialogs/SkyPickerDlg.h"
#include "editor/frame/MainFrm.h"
#include "editor/testsupport/StandInDocument.h"
#include "editor/testsupport/ViewHarness.h"
#include "editor/tests/EditorTestHome.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/view/LayersBar.h"
#include "editor/view/LayvaneView.h"
#include "editor/view/ViewCommands.h"
#include "language/Language.h"
#include "editor/view/ViewCommandIds.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CmdTarget.h"
#include "platform/win32/MessageBox.h"
#include "turfdex/testsupport/TurfdexTestSupport.h"
#include "model/terrain/CTerrain.h"

inline void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

using namespace viewcmd;

// Removes the three pane keys, so a test does not inherit rectangles or open flags from an earlier
// one. A failed assertion here returns from this function only.
void ForgetPanes() {
  EditorTestHome::Use();
  CRegistry registry(HKEY_CURRENT_USER, "Layvane");
  ASSERT_TRUE(registry.Valid());
  for (const char* key : {"CourseView", "PerspectiveView", "NavigationView"}) registry.DeleteKey(key);
}

DWORD StoredLong(const char* key, const char* value) {
  // Starts at 99 so that a value ReadLong leaves untouched cannot pass for a stored 0 or 1.
  DWORD out = 99;
  paneplace::ReadLong(key, value, out);
  return out;
}

// A menu item's state as the view's update handler leaves it.
struct RecordingCmdUI : CCmdUI {
  void Enable(BOOL on) override {
    // BOOL is an integer type, so any nonzero value counts as enabled.
    enabled = on != FALSE;
    // Separates an item the handler disabled from one it never touched; enabled is false in both
    // cases.
    enableSet = true;
  }
  void SetCheck(int check) override { checked = check; }
  // A null text becomes an empty string, because assigning a null pointer to std::string is
  // undefined.
  void SetText(LPCSTR t) override { text = t ? t : ""; }
  bool enabled = false, enableSet = false;
  // Stays -1 until the handler calls SetCheck, so an item left alone differs from one explicitly
  // unticked with 0.
  int checked = -1;
  std::string text;
};

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the harness and any Open, so the view starts without stored panes. A test that
    // wants stored settings writes them after SetUp and before it opens the view.
    ForgetPanes();
    GetTxtInstance();
    // The one library at the start. The import test counts from it, and the panorama test relies
    // on its null last member, which leaves that dialog's list empty.
    document_.libraries.push_back({"Default", GUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}}, nullptr});
    harness_ = std::make_unique<ViewHarness>();
  }
  // The harness goes before document_, which it was opened on. RepairTest relies on the same order
  // to free its terrain only after the view has gone.
  void TearDown() override { harness_.reset(); }
  CLayvaneView* Open() {
    // Kept in view_ for the helpers below and also returned, so that a test can stop at once with
    // ASSERT_TRUE when it is null.
    view_ = harness_->Open(document_);
    return view_;
  }
  CEditorCameraManager& Manager() { return *view_->GetCameraManager(); }
  void Command(UINT id) { harness_->Command(id); }
  RecordingCmdUI Update(UINT id) {
    RecordingCmdUI ui;
    ui.m_nID = id;
    // Asks the view directly and ignores the result. An item the view does not handle shows up as
    // enableSet still false.
    view_->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui;
  }
  CRect Client() {
    CRect client;
    view_->GetClientRect(&client);
    return client;
  }

  StandInDocument document_;
  std::unique_ptr<ViewHarness> harness_;
  CLayvaneView* view_ = nullptr;
};

TEST_F(ViewTest, WithNoSettingsThePlanViewFillsTheViewAndThePanesOpenAtTheirDefaults) {
  ASSERT_TRUE(Open());
  CCourseViewCamera* plan = Manager().GetCourseViewCamera();
  ASSERT_NE(plan, nullptr);
  EXPECT_TRUE(plan->IsFullWindow());
  EXPECT_EQ(plan->Rect(), Client());

  Command(ID_WINDOW_CAMERA);
  CPerspectiveViewCamera* perspective = Manager().GetPerspectiveCamera();
  ASSERT_NE(perspective, nullptr);
  EXPECT_EQ(perspective->Rect(), CRect(10, 10, 210, 210));
  D3DVECTOR direction;
  perspective->GetCameraDirection(direction);
  EXPECT_FLOAT_EQ(direction.y, -0.229226f);
  EXPECT_FLOAT_EQ(direction.z, 1.3f);
  EXPECT_EQ(plan->m_bShowCameraIcon, 1);
  // The flag is stored on opening as well as on closing: 1 here, and 0 after the second command
  // further down.
  EXPECT_EQ(StoredLong("PerspectiveView", "Open"), 1u);
  // With no terrain the eye stands 120 inches above the no-ground height.
  D3DVECTOR eye;
  perspective->GetCameraPosition(eye);
  EXPECT_FLOAT_EQ(eye.y, 12000.0f + 120.0f);
  EXPECT_TRUE(Update(ID_WINDOW_CAMERA).checked);

  Command(ID_WINDOW_NAVIGATION);
  CNavigationViewCamera* navigation = Manager().GetNavigationCamera();
  ASSERT_NE(navigation, nullptr);
  // 54000 inches is 1500 yards: 225 pixels.
  EXPECT_EQ(navigation->Rect(), CRect(10, 10, 235, 235));
  EXPECT_NEAR(navigation->CameraPosition().y, 77184.0f, 1.0f);

  // The same command opens and closes the pane, so its camera pointer must be fetched again after
  // every use.
  Command(ID_WINDOW_CAMERA);
  EXPECT_EQ(Manager().GetPerspectiveCamera(), nullptr);
  EXPECT_EQ(plan->m_bShowCameraIcon, 0);
  EXPECT_EQ(StoredLong("PerspectiveView", "Open"), 0u);
  EXPECT_EQ(Update(ID_WINDOW_CAMERA).checked, 0);
}

TEST_F(ViewTest, PanesComeBackWhereTheyWereAndARectangleFromALargerScreenIsHeldInside) {
  ASSERT_TRUE(Open());
  Command(ID_WINDOW_CAMERA);
  ASSERT_TRUE(Manager().GetPerspectiveCamera());
  // A pane of 320 by 240, away from the default rectangle, so that reopening at the default would
  // fail the comparison.
  Manager().GetPerspectiveCamera()->MoveWindow(CRect(300, 100, 620, 340), true);
  Manager().GetPerspectiveCamera()->SetElevation(300.0f);
  Command(ID_WINDOW_CAMERA);  // closing stores the place and the eye
  Command(ID_WINDOW_CAMERA);
  ASSERT_TRUE(Manager().GetPerspectiveCamera());
  EXPECT_EQ(Manager().GetPerspectiveCamera()->Rect(), CRect(300, 100, 620, 340));
  EXPECT_FLOAT_EQ(Manager().GetPerspectiveCamera()->GetElevation(), 300.0f);
  // The pane must be closed before the loop writes its own rectangles, because closing stores the
  // current place and would overwrite them.
  Command(ID_WINDOW_CAMERA);

  // Saved on a screen of 2560 by 1600: the pane keeps its size but moves inside, and one
  // larger than the view shrinks to it.
  const CRect client = Client();
  // The first rectangle is 320 by 240 and lies past the right and bottom edges, so it ends in the
  // bottom right corner. The second is 400 by 300 with a negative origin and moves to (0, 0). The
  // third exceeds the view both ways and shrinks to it; the last already fits and stays put.
  struct Case {
    CRect stored;
    CRect expected;
  } cases[] = {
      {CRect(2000, 1200, 2320, 1440), CRect(client.right - 320, client.bottom - 240, client.right, client.bottom)},
      {CRect(-500, -50, -100, 250), CRect(0, 0, 400, 300)},
      {CRect(0, 0, 3000, 2000), client},
      {CRect(40, 40, 240, 240), CRect(40, 40, 240, 240)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.stored));
    // Written while the pane is closed; the command after it opens the pane and reads this value.
    paneplace::WriteRect("PerspectiveView", "Position", c.stored);
    Command(ID_WINDOW_CAMERA);
    ASSERT_TRUE(Manager().GetPerspectiveCamera());
    EXPECT_EQ(Manager().GetPerspectiveCamera()->Rect(), c.expected);
    // Closes the pane so that the next row's command opens it again. The place this stores is
    // replaced by that row's WriteRect.
    Command(ID_WINDOW_CAMERA);
  }
}

TEST_F(ViewTest, MaximizeFloatTileAndCascadeArrangeThePanes) {
  ASSERT_TRUE(Open());
  CCourseViewCamera* plan = Manager().GetCourseViewCamera();
  const CRect client = Client();
  // The plan view starts full, so there is nothing to maximize and floating is the change on
  // offer.
  EXPECT_FALSE(Update(ID_WINDOW_MAXIMIZE).enabled);
  EXPECT_TRUE(Update(ID_WINDOW_FLOAT).enabled);
  Command(ID_WINDOW_FLOAT);
  EXPECT_FALSE(plan->IsFullWindow());
  // With no stored place, the plan view floats at 640 by 480 with its corner at (10, 10).
  EXPECT_EQ(plan->Rect(), CRect(10, 10, 650, 490));
  EXPECT_EQ(StoredLong("CourseView", "FullScreen"), 0u);
  plan->MoveWindow(CRect(20, 30, 420, 330), true);
  Command(54321);  // the plan view's caption button
  EXPECT_TRUE(plan->IsFullWindow());
  EXPECT_EQ(plan->Rect(), client);
  // Floating again restores the rectangle held before the maximize, not the 640 by 480 default.
  Command(ID_WINDOW_FLOAT);
  EXPECT_EQ(plan->Rect(), CRect(20, 30, 420, 330));

  // Tile with the plan view alone gives it everything.
  Command(ID_WINDOW_TILE);
  EXPECT_EQ(plan->Rect(), client);
  Command(ID_WINDOW_CAMERA);
  Command(ID_WINDOW_NAVIGATION);
  Command(ID_WINDOW_TILE);
  CCamera* nav = Manager().GetNavigationCamera();
  CCamera* cam = Manager().GetPerspectiveCamera();
  // Tiling keeps the navigation pane's 225 pixels and puts it in the bottom right corner. The
  // perspective view takes the column above and the plan view all to the left, each stopping one
  // pixel short. For a view of 1000 by 700 that is navigation (775, 475, 1000, 700), perspective
  // (775, 0, 1000, 474) and plan (0, 0, 774, 700).
  EXPECT_EQ(nav->Rect(), CRect(client.right - 225, client.bottom - 225, client.right, client.bottom));
  EXPECT_EQ(cam->Rect(), CRect(nav->Rect().left, 0, client.right, nav->Rect().top - 1));
  EXPECT_EQ(plan->Rect(), CRect(0, 0, nav->Rect().left - 1, client.bottom));

  Command(ID_WINDOW_CASCADE);
  // The plan and perspective views are each 60 pixels smaller than the view both ways, the second
  // shifted by 30. For a view of 1000 by 700 they are (0, 0, 940, 640) and (30, 30, 970, 670). The
  // navigation pane is only checked for touching the bottom right corner.
  EXPECT_EQ(plan->Rect(), CRect(0, 0, client.right - 60, client.bottom - 60));
  EXPECT_EQ(cam->Rect(), CRect(30, 30, client.right - 30, client.bottom - 30));
  EXPECT_EQ(nav->Rect().BottomRight(), CPoint(client.right, client.bottom));
}

// The enable and tick state of each command in each state of the course and of the tools.
TEST_F(ViewTest, CommandStatesFollowTheCourseTheToolsAndTheBusyFlag) {
  ASSERT_TRUE(Open());
  // The order of these states is the column order of enabled[5] below, since the state itself is
  // the index. Keep the two in step when adding one.
  enum Doc { kEmpty, kCourse, kBusy, kToolOpen, kPlacing };
  // Sets everything the states differ in on each call, so nothing from the previous state carries
  // over into the next.
  auto setState = [&](Doc d) {
    document_.busy = d == kBusy;
    // Click-click placement is a modal tool with an edit state of its own.
    document_.toolActive = d == kToolOpen || d == kPlacing;
    Manager().SetEditState(d == kPlacing ? CEditorCameraManager::kEditPlacement : CEditorCameraManager::kEditNone);
    // Two of each item in every state but the empty one, so a false in the later columns comes
    // from the busy flag, the tool or the lack of a selection, not from missing items.
    const int n = d == kEmpty ? 0 : 2;
    document_.landShapes = document_.paths = document_.hazards = document_.sounds = n;
    document_.perimeter = document_.holeLayout = n > 0;
  };
  struct Row {
    UINT id;
    bool enabled[5];  // empty, course, busy, tool open, placing objects
  } rows[] = {
      {ID_TOOLS_LAND_SHAPE, {true, true, false, false, false}},
      {ID_TOOLS_ROTATE, {true, true, false, false, false}},
      {ID_TOOLS_MEASURE, {true, true, false, true, false}},
      {ID_TOOLS_HOLE_DEFINITION, {true, true, false, true, false}},
      {ID_ZOOM_IN_OUT, {true, true, false, true, true}},
      {ID_SELECT_LAND_SHAPES, {false, true, false, true, true}},
      {ID_SELECT_HAZARDS, {false, true, false, true, true}},
      {ID_SELECT_PATHS, {false, true, false, true, true}},
      {ID_SELECT_SOUNDS, {false, true, false, true, true}},
      {ID_TOGGLE_HAZARDS, {false, true, false, true, true}},
      {ID_TOGGLE_SHOT_PATHS, {false, true, false, true, true}},
      {ID_TOGGLE_SOUNDS, {false, true, false, true, true}},
      {ID_TOGGLE_PERIMETER, {false, true, false, true, true}},
      {ID_TOGGLE_GRID, {true, true, false, true, true}},
      {ID_VIEW_LAYERS, {true, true, false, false, false}},
      {ID_VIEW_LIBRARIAN, {true, true, false, false, false}},
      {ID_EDIT_DELETE, {false, false, false, false, false}},  // nothing is selected
      {ID_TOOLS_SMOOTH, {false, false, false, false, false}},
      {ID_VIEW_CENTER_CAMERA, {false, false, false, false, false}},  // no perspective view
      {ID_WINDOW_FLOAT, {true, true, false, true, true}},
      {ID_WINDOW_MAXIMIZE, {false, false, false, false, false}},
      {ID_CROP_DELETE, {true, true, false, true, true}},
      {ID_IMPORT_LIBRARY, {true, true, false, true, true}},
      // The stand-in has no terrain.
      {ID_COURSE_INFO, {false, false, false, false, false}},
      {ID_TOOLS_REPAIR_COURSE, {false, false, false, false, false}},
      {ID_SELECT_OBJECTS, {false, false, false, false, false}},
      {ID_OBJECT_PROPERTIES, {true, true, false, true, true}},
      {ID_TOOLS_FOREST, {false, false, false, false, false}},  // no land shape is selected
      {ID_TOOLS_CLICK_OBJECT, {true, true, false, true, true}},
      {ID_TOOLS_POINT_COUNT, {true, true, false, true, true}},
  };
  for (Doc d : {kEmpty, kCourse, kBusy, kToolOpen, kPlacing}) {
    setState(d);
    for (const Row& row : rows) {
      SCOPED_TRACE("state " + std::to_string(d) + " command " + std::to_string(row.id));
      const RecordingCmdUI ui = Update(row.id);
      // Checked apart from the value, because an item the handler skipped would also read as
      // disabled and match a false in the table.
      EXPECT_TRUE(ui.enableSet);
      EXPECT_EQ(ui.enabled, row.enabled[d]);
    }
  }
  // Leaves the placing state that the loop ended in, so the items below are asked about in an
  // ordinary course.
  setState(kCourse);
  // Course Properties is the document's command: the view leaves its state to the document.
  EXPECT_FALSE(Update(ID_COURSE_PROPERTIES).enableSet);
  // Sky Picker and Panorama leave their items as they are.
  EXPECT_FALSE(Update(ID_TOOLS_SKY_PICKER).enableSet);
  // An id the view does not know goes on to the document.
  EXPECT_FALSE(viewcmd::Query(*view_, ID_FILE_SAVE).known);
}

TEST_F(ViewTest, ToolCommandsToggleTheirModeAndTheStatusPaneNamesIt) {
  ASSERT_TRUE(Open());
  // The steps run in sequence on one view, so each starts from the mode the last one left.
  // Repeating a command returns to mode 0, while a different one switches directly: path to hazard
  // stays in mode 3 and only the kind goes from 2 to 3.
  struct Step {
    UINT id;
    int mode;
    int kind;
    const char* name;
  } steps[] = {
      {ID_TOOLS_LAND_SHAPE, 3, 1, "Freehand"}, {ID_TOOLS_LAND_SHAPE, 0, 0, "Select"},  // L twice
      {ID_TOOLS_PATH, 3, 2, "Freehand"},       {ID_TOOLS_HAZARD, 3, 3, "Freehand"},
      {ID_ZOOM_IN_OUT, 6, 0, "Zoom In"},       {ID_ZOOM_IN_OUT, 0, 0, "Select"},
      {ID_SCROLL_HAND, 8, 0, "Hand Scroll"},   {ID_ZOOM_SELECT, 5, 0, "Select Zoom"},
      {ID_TOOLS_MEASURE, 4, 0, "Measure"},     {ID_TOOLS_MEASURE, 0, 0, "Select"},
      {ID_TOOLS_ROTATE, 2, 0, "Rotate"},       {ID_TOOLS_LASSO, 3, 5, "Freehand"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.id);
    Command(s.id);
    EXPECT_EQ(Manager().GetToolMode(), s.mode);
    // The kind is only compared while a shape is being drawn, mode 3; the 0 in the other rows is a
    // filler.
    if (s.mode == 3) {
      EXPECT_EQ(Manager().GetShapeKind(), s.kind);
    }
    // The tool's name is set as the text of id 104, through the same update route as the menu
    // ticks.
    EXPECT_EQ(Update(104).text, s.name);
    EXPECT_EQ(Update(s.id).checked, s.mode != 0 ? 1 : 0);
  }
  // Zoom out (the right button's half of the zoom tool) ticks the same item.
  Manager().SetToolMode(CEditorCameraManager::kToolZoomOut);
  EXPECT_EQ(Update(ID_ZOOM_IN_OUT).checked, 1);
  // From zoom out the command goes to mode 0, not over to zoom in, because both halves count as
  // the zoom tool being on.
  Command(ID_ZOOM_IN_OUT);
  EXPECT_EQ(Manager().GetToolMode(), 0);
}

TEST_F(ViewTest, ScrollCommandsMoveThePlanViewTheWayTheyAreNamed) {
  ASSERT_TRUE(Open());
  CCourseViewCamera* plan = Manager().GetCourseViewCamera();
  ASSERT_NE(plan, nullptr);
  // From the middle of the course, so that no edge stops a step.
  plan->SetCameraPosition(27000.0f, 20000.0f, 27000.0f);
  struct Case {
    UINT id;
    int dx;  // sign of the change in x
    int dz;  // sign of the change in z
  } cases[] = {{ID_SCROLL_LEFT, -1, 0}, {ID_SCROLL_RIGHT, 1, 0}, {ID_SCROLL_UP, 0, 1}, {ID_SCROLL_DOWN, 0, -1}};
  // The position is not reset between commands; each step is measured against the one read just
  // before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    D3DVECTOR before, after;
    plan->GetCameraPosition(before);
    Command(c.id);
    plan->GetCameraPosition(after);
    // Gives the sign of the change. A move from 27000 to a smaller x yields 0 - 1 = -1, and no
    // move yields 0. The length of a step is not checked, but the other axis must stay exactly
    // equal.
    EXPECT_EQ((after.x > before.x) - (after.x < before.x), c.dx);
    EXPECT_EQ((after.z > before.z) - (after.z < before.z), c.dz);
  }
}

TEST_F(ViewTest, DisplaySwitchesFlipThePlanViewsLayersAndModelingClayRedrawsEverything) {
  ASSERT_TRUE(Open());
  CCourseViewCamera* plan = Manager().GetCourseViewCamera();
  struct Case {
    UINT id;
    // A pointer to member lets one loop read a different switch of the same camera for each
    // command.
    BYTE CCourseViewCamera::*flag;
  } cases[] = {
      {ID_TOGGLE_GRID, &CCourseViewCamera::m_bShowGrid},
      {ID_TOGGLE_HAZARDS, &CCourseViewCamera::m_bShowHazards},
      {ID_TOGGLE_SHOT_PATHS, &CCourseViewCamera::m_bShowHoles},
      {ID_TOGGLE_SOUNDS, &CCourseViewCamera::m_bShowSounds},
      {ID_TOGGLE_PERIMETER, &CCourseViewCamera::m_bShowPerimeter},
      {ID_TOGGLE_TIN, &CCourseViewCamera::m_bShowMesh},
      {ID_TOGGLE_HOLE_LAYOUT, &CCourseViewCamera::m_bShowCompleteHoles},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The switches need not start alike, so the expected values are worked out from the one found
    // here.
    const BYTE before = plan->*c.flag;
    Command(c.id);
    EXPECT_EQ(plan->*c.flag, before ? 0 : 1);
    EXPECT_EQ(Update(c.id).checked, before ? 0 : 1);
    // The second command must restore the first value, which also leaves the layer as it was for
    // the rows that follow.
    Command(c.id);
    EXPECT_EQ(plan->*c.flag, before);
  }
  // The perimeter command has to keep the outline switch equal to the perimeter switch.
  EXPECT_EQ(plan->m_bShowPerimeterOutline, plan->m_bShowPerimeter);
  // Drops the redraws recorded by the toggles above, so that the count below belongs to the clay
  // command alone.
  document_.redraws.clear();
  Command(ID_VIEW_MODELING_CLAY);
  EXPECT_TRUE(document_.clay);
  ASSERT_EQ(document_.redraws.size(), 1u);
  EXPECT_EQ(document_.redraws[0], 0u);
  EXPECT_EQ(Update(ID_VIEW_MODELING_CLAY).checked, 1);
}

TEST_F(ViewTest, TheLayersBarActsOnThePanesOpenAtTheClick) {
  ASSERT_TRUE(Open());
  Command(ID_WINDOW_CAMERA);
  Command(ID_VIEW_LAYERS);
  CLayersBar* bar = view_->GetLayersBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->m_hWnd);
  EXPECT_TRUE(bar->IsWindowVisible());
  EXPECT_EQ(Update(ID_VIEW_LAYERS).checked, 1);
  CCourseViewCamera* plan = Manager().GetCourseViewCamera();
  EXPECT_EQ(bar->IsDlgButtonChecked(CLayersBar::IDC_OBJECTS), UINT(BST_CHECKED));

  // The perspective view closes and opens again: the bar reaches the new one.
  Command(ID_WINDOW_CAMERA);
  Command(ID_WINDOW_CAMERA);
  // Fetched only now, since the camera that was open when the bar appeared was closed by the first
  // of the two commands.
  CPerspectiveViewCamera* perspective = Manager().GetPerspectiveCamera();
  ASSERT_NE(perspective, nullptr);
  // BM_CLICK makes the button act as if pressed and notify its parent. SendMessage returns after
  // that has been handled, so the switches can be checked at once.
  auto click = [&](UINT id) { ::SendMessage(::GetDlgItem(bar->m_hWnd, int(id)), BM_CLICK, 0, 0); };
  click(CLayersBar::IDC_OBJECTS);
  EXPECT_FALSE(plan->GetDrawObjects());
  EXPECT_FALSE(perspective->GetDrawObjects());
  click(CLayersBar::IDC_OBJECTS);
  EXPECT_TRUE(plan->GetDrawObjects());
  EXPECT_TRUE(perspective->GetDrawObjects());
  // A plan-only layer leaves the perspective view alone.
  const BYTE perspectivePaths = perspective->m_bShowPaths;
  // The perspective camera has a switch of the same name, so this shows that the click leaves it
  // unchanged.
  click(CLayersBar::IDC_CART_PATH);
  EXPECT_EQ(plan->m_bShowPaths, 0);
  EXPECT_EQ(perspective->m_bShowPaths, perspectivePaths);
  // Unlike the cart paths, the layout box switches the land shapes in both panes.
  click(CLayersBar::IDC_LAYOUT);
  EXPECT_EQ(plan->m_bShowLandShapes, 0);
  EXPECT_EQ(perspective->m_bShowLandShapes, 0);
  // With the perspective view gone, a click still works on the plan view.
  Command(ID_WINDOW_CAMERA);
  click(CLayersBar::IDC_LAYOUT);
  EXPECT_EQ(plan->m_bShowLandShapes, 1);
  // The idle work puts a switch changed elsewhere back into its box.
  plan->m_bShowGrid = 1;
  // Called directly, as no idle loop runs between these statements.
  view_->OnIdleWork();
  EXPECT_EQ(bar->IsDlgButtonChecked(CLayersBar::IDC_GRID), UINT(BST_CHECKED));
  // The second use hides the bar, and its object can still be asked whether it is visible.
  Command(ID_VIEW_LAYERS);
  EXPECT_FALSE(bar->IsWindowVisible());
}

TEST_F(ViewTest, MouseInputIsDroppedWhileTheDocumentIsBusy) {
  ASSERT_TRUE(Open());
  // Only the window and the message are filled in; position and keys stay zero.
  MSG msg{};
  msg.hwnd = view_->m_hWnd;
  for (UINT message : {UINT(WM_LBUTTONDOWN), UINT(WM_MOUSEMOVE), UINT(WM_RBUTTONUP), UINT(WM_MOUSEWHEEL)}) {
    msg.message = message;
    document_.busy = true;
    // TRUE from PreTranslateMessage means the message is used up and is not dispatched. The same
    // message must pass once the document is no longer busy.
    EXPECT_TRUE(view_->PreTranslateMessage(&msg)) << message;
    document_.busy = false;
    EXPECT_FALSE(view_->PreTranslateMessage(&msg)) << message;
  }
  msg.message = WM_KEYDOWN;
  document_.busy = true;
  // Only mouse messages are held back; a key press passes through even while busy.
  EXPECT_FALSE(view_->PreTranslateMessage(&msg));
}

TEST(CameraPropertiesDlg, SlidersMapAnglesInsideTheirRanges) {
  // The slider has north in the middle: add 180 and wrap at 360. 45 gives 225, 270 gives 450 - 360
  // = 90, and 180 wraps to 0.
  struct Case {
    int angle, slider;
  } cases[] = {{45, 225}, {270, 90}, {0, 180}, {180, 0}, {359, 179}, {181, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CCameraPropertiesDlg::DirectionToSlider(c.angle), c.slider) << c.angle;
    // The reverse mapping must return the very angle that went in, including at the wrap: 359
    // becomes 179 and 181 becomes 1.
    EXPECT_EQ(CCameraPropertiesDlg::SliderToDirection(c.slider), c.angle) << c.angle;
  }
  // A pitch slider at 0 looks 15 degrees up, at 60 45 degrees down, whatever the heading.
  const D3DVECTOR level(0.6f, 0.0f, 0.8f);
  // These are angles, not slider positions: slider 0 is 15 and slider 60 is 15 - 60 = -45. The
  // vector has unit length and lies off both axes, so a heading changed by the tilt would show.
  for (int pitch : {15, -45, 0}) {
    const D3DVECTOR turned = CCameraPropertiesDlg::TurnToPitch(level, pitch);
    EXPECT_NEAR(CCameraPropertiesDlg::Pitch(turned), float(pitch), 0.01f) << pitch;
    EXPECT_NEAR(CCameraPropertiesDlg::CompassAngle(turned), CCameraPropertiesDlg::CompassAngle(level), 0.01f);
  }
  // Looks slightly down, so the turn from 0 to 90 degrees is tried on a vector that is not level.
  const D3DVECTOR north(0.0f, -0.2f, 1.0f);
  EXPECT_NEAR(CCameraPropertiesDlg::CompassAngle(CCameraPropertiesDlg::TurnToAngle(north, 0.0f, 90.0f)), 90.0f,
              0.01f);
}

TEST(SkyPickerDlg, ChecksTheRadioOfTheSkyType) {
  // The radio ids do not follow the order of the types: 3 gives 1202 but 4 gives 1196. Types
  // outside 1 to 8, here 0 and 9, fall back to 1199, the radio of type 1.
  struct Case {
    int type;
    UINT radio;
  } cases[] = {{1, 1199}, {2, 1200}, {3, 1202}, {4, 1196}, {5, 1197}, {6, 1198}, {7, 1201}, {8, 1205},
               {0, 1199}, {9, 1199}};
  for (const Case& c : cases) EXPECT_EQ(CSkyPickerDlg::RadioForSkyType(c.type), c.radio) << c.type;
}

TEST_F(ViewTest, ChoosePanoramaWithNothingToOfferChangesNothing) {
  ASSERT_TRUE(Open());
  // The only library has no panorama block: the list is empty and OK cannot be pressed.
  CChoosePanoramaDlg dialog(view_);
  // Set before DoModal, because the library list is filled from this document while the dialog
  // opens.
  dialog.m_pDocument = &document_;
  // The hook acts in place of the user, once for the direct run and again for the one raised by
  // the command. The previous hook is kept so that it can be put back.
  ModalDialogHook old = SetModalDialogHook([](CDialog* d) {
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d->m_hWnd, IDOK)));
    EXPECT_EQ(::SendMessage(::GetDlgItem(d->m_hWnd, CChoosePanoramaDlg::IDC_LIBRARIES), CB_GETCOUNT, 0, 0), 0);
    // Closes the dialog by calling OnOK itself, although the button is disabled, so the handler
    // runs with nothing selected and has to leave the index at -1.
    d->OnOK();
  });
  const GUID before = document_.panorama;
  dialog.DoModal();
  EXPECT_EQ(dialog.m_nLibraryIndex, -1);
  // Through the command too: the course keeps its panorama and is not marked modified.
  document_.modifiedCalls = 0;
  Command(ID_TOOLS_PANORAMA);
  SetModalDialogHook(old);
  EXPECT_TRUE(IsEqualGUID(document_.panorama, before));
  EXPECT_EQ(document_.modifiedCalls, 0);
}

TEST_F(ViewTest, ImportLibraryAddsAndRegistersANewLibraryOnceAndRefusesOtherFiles) {
  ASSERT_TRUE(Open());
  const EditorTestFolder files("import-library");
  const std::string library = (files.Path() / "imported.clb").string(), junk = (files.Path() / "junk.clb").string();
  std::string error;
  ASSERT_TRUE(SmallLibrary().Write(library, &error)) << error;
  WriteBytes(junk, Bytes(300, 0x5A));
  CRegistry machine(HKEY_LOCAL_MACHINE, "Libraries");
  ASSERT_TRUE(machine.Valid());
  // Removes a key left by an earlier run, so that finding it at the end proves this import wrote
  // it.
  machine.DeleteKey("{11223344-5566-7788-0102-030405060708}");

  // The rows share one document and depend on their order. The count goes 1, 1, 2, 2: the library
  // from SetUp, then the imported one, which the last row offers again. An empty path stands for a
  // cancelled dialog.
  struct Step {
    const char* what;
    std::string path;
    const char* message;  // what the user is told, or null
    size_t libraries;     // the document's list afterwards
  } steps[] = {
      {"cancelled", "", nullptr, 1},
      {"not a library", junk, "not a valid course library", 1},
      {"a new library", library, nullptr, 2},
      {"the same again", library, "already installed", 2},
  };
  // Cleared once, outside the loop, so the first recorded request is the first import's. Message
  // boxes are cleared in every step, because they are counted per step.
  ClearRecordedFileDialogs();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ClearRecordedMessageBoxes();
    // Queued before the command, which does not return until its dialog has been answered.
    ScriptFileDialogAnswers({step.path});
    Command(ID_IMPORT_LIBRARY);
    const std::vector<MessageBoxRequest> shown = RecordedMessageBoxes();
    if (step.message) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_NE(shown[0].text.find(step.message), std::string::npos) << shown[0].text;
    } else {
      EXPECT_TRUE(shown.empty());
    }
    EXPECT_EQ(document_.libraries.size(), step.libraries);
  }
  const std::vector<FileDialogRequest> asked = RecordedFileDialogs();
  ASSERT_FALSE(asked.empty());
  EXPECT_TRUE(asked[0].open);
  EXPECT_EQ(asked[0].defaultExtension, "clb");
  // A new library goes to the end of the list, after the one from SetUp.
  EXPECT_EQ(document_.libraries.back().name, CString("Test Library"));
  // Registered as the installer registers the shipped libraries: a key named by the GUID.
  ASSERT_TRUE(machine.OpenKey("{11223344-5566-7788-0102-030405060708}", FALSE));
  CString name, file;
  EXPECT_TRUE(machine.GetString("Name", name));
  EXPECT_TRUE(machine.GetString("FileName", file));
  EXPECT_EQ(name, CString("Test Library"));
  // The registered file name is the full path as it was chosen in the dialog.
  EXPECT_EQ(file, CString(library.c_str()));
}

TEST_F(ViewTest, NewCourseReopensTheNavigationPaneAtTheNewCoursesSize) {
  ASSERT_TRUE(Open());
  Command(ID_WINDOW_NAVIGATION);
  ASSERT_NE(Manager().GetNavigationCamera(), nullptr);
  EXPECT_EQ(Manager().GetNavigationCamera()->Rect().Size(), CSize(225, 225));
  // The course the program starts is twice as wide.
  document_.width = 108000;
  Command(ID_FILE_NEW);
  ASSERT_NE(Manager().GetNavigationCamera(), nullptr);
  EXPECT_EQ(Manager().GetNavigationCamera()->Rect().Size(), CSize(450, 225));
  // Without the pane nothing opens.
  Command(ID_WINDOW_NAVIGATION);
  Command(ID_FILE_NEW);
  EXPECT_EQ(Manager().GetNavigationCamera(), nullptr);
}

TEST_F(ViewTest, TheWizardsViewStandsInForThePlanViewAndIsKeptForItsNextRun) {
  ASSERT_TRUE(Open());
  CCourseViewCamera* plan = Manager().GetCourseViewCamera();
  Command(ID_WINDOW_CAMERA);
  Command(ID_WINDOW_NAVIGATION);
  ASSERT_TRUE(Manager().GetPerspectiveCamera() && Manager().GetNavigationCamera());
  CCourseViewCamera* wizard = nullptr;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Manager().StartWizardView(true);
    // The manager hands out the wizard's view through the plan view's own getter, so the cast
    // tells which of the two is in place.
    auto* standIn = dynamic_cast<CWizardViewCamera*>(Manager().GetCourseViewCamera());
    ASSERT_NE(standIn, nullptr);
    // The same view the second time.
    if (run == 1) {
      EXPECT_EQ(standIn, wizard);
    }
    // Remembered from the first run to compare with the second.
    wizard = standIn;
    EXPECT_EQ(Manager().GetPerspectiveCamera(), nullptr);
    EXPECT_EQ(Manager().GetNavigationCamera(), nullptr);
    // The wizard's view leaves a strip of 275 pixels free at the right: a view 1000 wide gives it
    // 725.
    EXPECT_EQ(wizard->Rect(), CRect(0, 0, Client().Width() - 275, Client().Height()));
    // Commands for the plan view reach the wizard's view.
    Command(ID_TOGGLE_GRID);
    EXPECT_EQ(wizard->m_bShowGrid, 1);
    EXPECT_EQ(plan->m_bShowGrid, 0);
    // Switches the grid off again. The same view returns in the second run, where one toggle must
    // turn the grid on.
    Command(ID_TOGGLE_GRID);
    Manager().EndWizardView();
    EXPECT_EQ(Manager().GetCourseViewCamera(), plan);
  }
}

TEST_F(ViewTest, ARightButtonDragKeepsTheMouseUntilTheButtonIsReleased) {
  ASSERT_TRUE(Open());
  view_->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 100));
  EXPECT_EQ(::GetCapture(), view_->m_hWnd);
  // Far to the right of where the drag began; the capture must outlast the move.
  view_->SendMessage(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(2000, 100));
  EXPECT_EQ(::GetCapture(), view_->m_hWnd);
  view_->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(2000, 100));
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ViewTest, TheFirstUseMetricOnlyStoresTheLocalesUnitAndLaterOnesSwitch) {
  ASSERT_TRUE(Open());
  CRegistry interface(HKEY_CURRENT_USER, "Interface");
  ASSERT_TRUE(interface.Valid());
  // The unit the text library shows, as it stands before the stored value goes.
  const bool metric = InMetric();
  ::RegDeleteValue(interface.GetCurrentKey(), "Metric");
  // With no stored value, the command writes one and leaves the unit shown as it was.
  Command(ID_VIEW_USE_METRIC);
  EXPECT_EQ(InMetric(), metric);
  // 7 is neither of the valid values, so the check for at most 1 shows that the byte was really
  // read.
  BYTE stored = 7;
  // The size of the buffer going in and the number of bytes read coming out, so it has to be set
  // before the call.
  DWORD size = 1;
  ASSERT_TRUE(interface.GetBinary("Metric", &stored, size));
  EXPECT_EQ(size, 1u);
  EXPECT_LE(stored, 1);
  // Two switches, to the other unit and back, which also leaves the unit as the test found it.
  for (bool expected : {!metric, metric}) {
    Command(ID_VIEW_USE_METRIC);
    EXPECT_EQ(InMetric(), expected);
    EXPECT_EQ(Update(ID_VIEW_USE_METRIC).checked, expected ? 1 : 0);
  }
}

TEST_F(ViewTest, PanesLeftOpenComeBackOnceARunAfterTheStartupChoice) {
  // Written after SetUp has cleared the keys and before the view opens, as if an earlier run had
  // ended with both panes open.
  paneplace::WriteLong("PerspectiveView", "Open", 1);
  paneplace::WriteLong("NavigationView", "Open", 1);
  ASSERT_TRUE(Open());
  // Opening the view is not enough to bring the panes back; that happens in OnInitialUpdate once
  // the startup choice is settled.
  ASSERT_EQ(Manager().GetPerspectiveCamera(), nullptr);
  CLayvaneView::SetStartupChoicePending(true);
  view_->OnInitialUpdate();
  // An update during the pending choice must not use up the one restore of the run; the next call
  // still opens both panes.
  EXPECT_EQ(Manager().GetPerspectiveCamera(), nullptr);
  CLayvaneView::SetStartupChoicePending(false);
  view_->OnInitialUpdate();
  EXPECT_NE(Manager().GetPerspectiveCamera(), nullptr);
  EXPECT_NE(Manager().GetNavigationCamera(), nullptr);
  // A second course in the same run: the panes closed since stay closed.
  Command(ID_WINDOW_CAMERA);
  Command(ID_WINDOW_NAVIGATION);
  // Closing the pane has just stored 0. Writing 1 again shows that the once-a-run rule, not the
  // stored flag, keeps the perspective view closed.
  paneplace::WriteLong("PerspectiveView", "Open", 1);
  view_->OnInitialUpdate();
  EXPECT_EQ(Manager().GetPerspectiveCamera(), nullptr);
  EXPECT_EQ(Manager().GetNavigationCamera(), nullptr);
}

TEST_F(ViewTest, TheSoundWarningWaitsForThePaintToEndAndComesOnce) {
  ASSERT_TRUE(Open());
  // Empties the message queue first, so that messages left from opening the view are not mixed up
  // with the warning.
  PumpWaitingMessages();
  CLayvaneView::SetSoundUnavailable(true);
  ClearRecordedMessageBoxes();
  view_->OnDraw(nullptr);
  // Not from inside the paint: the box would paint the view again beneath it.
  EXPECT_TRUE(RecordedMessageBoxes().empty());
  // The warning was left waiting during the draw and is shown when the queue is worked through.
  // The second draw and pump must add no other.
  PumpWaitingMessages();
  view_->OnDraw(nullptr);
  PumpWaitingMessages();
  // A static setting outlives this view, so it is put back before the assertions, which could
  // leave the test early.
  CLayvaneView::SetSoundUnavailable(false);
  const std::vector<MessageBoxRequest> shown = RecordedMessageBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].text.find("Could not initialize sound device"), std::string::npos);
}

TerrainVertex MakeVertex(float x, float y, float z) {
  // The braces zero the members that are not set below.
  TerrainVertex v{};
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}

// n points round (cx, cz), counterclockwise.
TerrainVertexList Ring(float cx, float cz, float r, int n) {
  TerrainVertexList points;
  for (int k = 0; k < n; ++k) {
    // The points are evenly spaced from the +x side, and the first is not repeated at the end.
    // Twelve points of radius 500 round (6000, 2000) are 30 degrees apart: k = 0 gives (6500,
    // 2000) and k = 3 gives (6000, 2500).
    const double a = 2.0 * 3.14159265358979 * k / n;
    points.push_back(MakeVertex(cx + r * float(std::cos(a)), 0.0f, cz + r * float(std::sin(a))));
  }
  return points;
}

// A square course terrain of 9000 inches with one child terrain object, as Repair Course
// finds them.
class RepairTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // Four corners at height 1 and a fifth point inside them at height 10.
    TerrainVertexList v = {MakeVertex(10, 1, 10), MakeVertex(9000, 1, 10), MakeVertex(9000, 1, 9000),
                           MakeVertex(10, 1, 9000), MakeVertex(5000, 10, 1000)};
    // Indices into the vertex list. Naming 0 again closes the outline, and vertex 4 is left out
    // because it is not on the edge.
    TerrainBreakline b{{0, 1, 2, 3, 0}};
    root_ = std::make_unique<CTerrain>(&document_);
    ASSERT_TRUE(root_->CreateFromOutline(GUID{}, 0, v, b, nullptr, nullptr));
    // The ring covers x from 5500 to 6500 and z from 1500 to 2500, well inside the outline.
    child_ = root_->InsertOutline(GUID{}, 1, Ring(6000, 2000, 500, 12), FALSE);
    ASSERT_NE(child_, nullptr);
    // A plain pointer; the fixture owns the terrain and must keep it for as long as the view can
    // reach it.
    document_.root = root_.get();
  }
  void TearDown() override {
    // The view has to go first, since it works on a document that points to the terrain freed
    // next.
    ViewTest::TearDown();
    root_.reset();
  }
  std::unique_ptr<CTerrain> root_;
  // Not owned here. It must be set again once the object has been taken out of the root.
  CTerrain* child_ = nullptr;
};

TEST_F(RepairTest, RepairCourseAsksFirstAndReportsTheInvalidPointsItRemoved) {
  ASSERT_TRUE(Open());
  EXPECT_TRUE(Update(ID_TOOLS_REPAIR_COURSE).enabled);
  root_->GetVertices().push_back(MakeVertex(600, -5, 600));  // below the ground
  root_->GetVertices().push_back(MakeVertex(9500, 10, 500));  // outside the outline
  // Counted with the two bad points included, so a complete repair leaves two fewer.
  const size_t before = root_->GetVertices().size();
  // No removes nothing, Yes removes both points, and a second Yes finds nothing left, so the
  // question comes without a report.
  struct Step {
    int answer;
    size_t vertices;
    const char* told;  // the message after the question, or null
  } steps[] = {{IDNO, before, nullptr}, {IDYES, before - 2, "repaired 2 invalid points"}, {IDYES, before - 2, nullptr}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.answer);
    ClearRecordedMessageBoxes();
    document_.modifiedCalls = 0;
    ScriptMessageBoxAnswers({step.answer});
    Command(ID_TOOLS_REPAIR_COURSE);
    const std::vector<MessageBoxRequest> shown = RecordedMessageBoxes();
    // Makes sure there is a first box before it is looked at; the exact count below does the same
    // for the second.
    ASSERT_GE(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("repair any invalid data"), std::string::npos);
    EXPECT_EQ(root_->GetVertices().size(), step.vertices);
    ASSERT_EQ(shown.size(), step.told ? 2u : 1u);
    if (step.told) {
      EXPECT_NE(shown[1].text.find(step.told), std::string::npos) << shown[1].text;
      EXPECT_GT(document_.modifiedCalls, 0);
    }
  }
}

TEST_F(RepairTest, ADamagedTerrainObjectComesBackAsTheShapeItWasMadeFrom) {
  ASSERT_TRUE(Open());
  // Six points, while the terrain's own ring has twelve, so the number in the returned shape tells
  // which of the two it was made from.
  for (const TerrainVertex& p : Ring(6000, 2000, 500, 6)) child_->GetLandShape().Add(CShapePoint(p.x, p.z));
  const int points = int(child_->GetLandShape().GetSize());
  // The root has no parent: it stays.
  EXPECT_FALSE(CLayvaneView::ReturnTerrainToShapes(document_, root_.get()));
  ASSERT_TRUE(CLayvaneView::ReturnTerrainToShapes(document_, child_));
  // The object leaves the root as its shape goes to the document, so child_ must not be used again
  // until it is set anew.
  EXPECT_EQ(root_->GetChildCount(), 0);
  ASSERT_EQ(document_.landShapeArray.GetSize(), 1);
  EXPECT_EQ(document_.landShapeArray[0].GetSize(), points);
  EXPECT_EQ(document_.pathShapeArray.GetSize(), 0);
  // A path terrain comes back as a path.
  child_ = root_->InsertOutline(GUID{}, 1, Ring(3000, 3000, 400, 10), FALSE);
  ASSERT_NE(child_, nullptr);
  // Filling the path shape instead of the land shape is what marks this terrain as a path. The
  // path list must grow to 1 while the land shapes stay at 1.
  for (const TerrainVertex& p : Ring(3000, 3000, 400, 5)) child_->GetPathShape().Add(CShapePoint(p.x, p.z));
  ASSERT_TRUE(CLayvaneView::ReturnTerrainToShapes(document_, child_));
  EXPECT_EQ(document_.landShapeArray.GetSize(), 1);
  EXPECT_EQ(document_.pathShapeArray.GetSize(), 1);
}

TEST_F(RepairTest, CloseWizardAsksThenBringsThePlanViewAndTheHandlesBack) {
  ASSERT_TRUE(Open());
  CCourseViewCamera* plan = Manager().GetCourseViewCamera();
  EXPECT_FALSE(Update(ID_WIZARD_CLOSE).enabled);
  Manager().StartWizardView(false);
  EXPECT_TRUE(Update(ID_WIZARD_CLOSE).enabled);
  CAreaShape laidOut;
  laidOut.Add(CShapePoint(100, 100));
  // Hidden before the shape is added; the check at the end looks at the document's element, not at
  // this local object.
  laidOut.SetHandlesHidden(1);
  document_.landShapeArray.Add(laidOut);
  // Handles are hidden in a loose shape and in a terrain's own shape, since closing has to bring
  // back both.
  child_->GetLandShape().SetHandlesHidden(1);
  // One undo entry, which has to survive the answer No and be gone after Yes.
  document_.undo.emplace_back(new CUndoAction);

  ScriptMessageBoxAnswers({IDNO});
  Command(ID_WIZARD_CLOSE);
  EXPECT_TRUE(Manager().IsWizardViewShown());
  EXPECT_EQ(document_.undo.size(), 1u);

  // Drops the first question from the record, so that the single box counted below is the second
  // one.
  ClearRecordedMessageBoxes();
  ScriptMessageBoxAnswers({IDYES});
  Command(ID_WIZARD_CLOSE);
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_NE(RecordedMessageBoxes()[0].text.find("close the New Course Wizard"), std::string::npos);
  EXPECT_FALSE(Manager().IsWizardViewShown());
  EXPECT_EQ(Manager().GetCourseViewCamera(), plan);
  EXPECT_EQ(document_.landShapeArray[0].AreHandlesHidden(), 0);
  EXPECT_EQ(child_->GetLandShape().AreHandlesHidden(), 0);
  EXPECT_TRUE(document_.undo.empty());
}

}  // namespace
