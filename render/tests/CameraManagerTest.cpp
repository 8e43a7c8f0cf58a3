// The pane manager: reading points against panes, z-order and focus, move, size and
// splitter drags, and dispatch to the capture holder or the front-most pane.
#include <algorithm>

#include "render/tests/CameraFixture.h"

using panetest::kHeight;
using panetest::kWidth;
using panetest::PaneFixture;
using panetest::RecordingCamera;
using panetest::TestManager;

namespace {

class CameraManagerTest : public PaneFixture {
 protected:
  void SetUp() override {
    PaneFixture::SetUp();
    manager_ = std::make_unique<TestManager>(*display_);
  }
  void TearDown() override {
    // The manager was built on the display, so it goes before the base class destroys the display.
    manager_.reset();
    PaneFixture::TearDown();
  }
  // Empties the log as it returns it, so a later check sees just the entries made since.
  std::vector<std::string> TakeLog() {
    std::vector<std::string> log;
    log.swap(manager_->log);
    return log;
  }
  // Runs a whole drag from press to release and returns the rectangle shown on the way. It is read
  // before the button goes up, because the release ends the drag.
  CRect Drag(CCamera* pane, CPoint from, CPoint to) {
    EXPECT_TRUE(manager_->OnLButtonDown(0, from));
    EXPECT_EQ(manager_->DraggedCamera(), pane);
    manager_->OnMouseMove(0, to);
    CRect drag = manager_->DragRect();
    manager_->OnLButtonUp(0, to);
    EXPECT_EQ(manager_->DragCode(), EVENT_NONE);
    return drag;
  }
  std::unique_ptr<TestManager> manager_;
};

using Log = std::vector<std::string>;

// The panes share one rectangle, so differences between their readings come from their styles.
// Event takes the pane as an argument, so these need no manager.
TEST_F(CameraManagerTest, PointsReadAsCaptionBordersCornersAndSplitter) {
  CCamera movable(*display_, 1, 0, nullptr);
  movable.MoveWindow(CRect(100, 100, 300, 250), false);
  CCamera fixed(*display_, 2, CAMERA_FIXED, nullptr);
  fixed.MoveWindow(CRect(100, 100, 300, 250), false);
  CCamera noCaptionMove(*display_, 3, CAMERA_CAPTION_NOMOVE, nullptr);
  noCaptionMove.MoveWindow(CRect(100, 100, 300, 250), false);
  CCamera split(*display_, 4, CAMERA_SPLIT, nullptr);
  // The position counts from the pane's left side, which puts the splitter at x = 100 + 100 = 200.
  split.SplitterPos(100);
  split.MoveWindow(CRect(100, 100, 300, 250), false);

  struct Case {
    const CCamera* pane;
    CPoint point;
    tagMOUSEEVENT code;
  };
  // The left border reaches 3 pixels in, to x = 103, and the bottom one starts at 250 - 3 = 247.
  // Where zones meet, corners win over sides, the caption wins over the left border at (101,105),
  // and the bottom border wins over the splitter at (200,248). A fixed pane loses its borders but
  // keeps the caption; CAMERA_CAPTION_NOMOVE does the reverse.
  const Case cases[] = {
      {&movable, {200, 101}, EVENT_TOP},        {&movable, {200, 105}, EVENT_CAPTION},
      {&movable, {200, 114}, EVENT_CAPTION},    {&movable, {200, 115}, EVENT_NONE},
      {&movable, {101, 180}, EVENT_LEFT},       {&movable, {103, 180}, EVENT_LEFT},
      {&movable, {104, 180}, EVENT_NONE},       {&movable, {297, 180}, EVENT_RIGHT},
      {&movable, {200, 247}, EVENT_BOTTOM},     {&movable, {200, 246}, EVENT_NONE},
      {&movable, {100, 100}, EVENT_TOPLEFT},    {&movable, {299, 101}, EVENT_TOPRIGHT},
      {&movable, {102, 249}, EVENT_BOTTOMLEFT}, {&movable, {299, 249}, EVENT_BOTTOMRIGHT},
      {&movable, {101, 105}, EVENT_CAPTION},    {&fixed, {200, 101}, EVENT_NONE},
      {&fixed, {200, 105}, EVENT_CAPTION},      {&fixed, {299, 249}, EVENT_NONE},
      {&noCaptionMove, {200, 105}, EVENT_NONE}, {&noCaptionMove, {200, 101}, EVENT_TOP},
      {&split, {200, 180}, EVENT_SPLITTER},     {&split, {202, 180}, EVENT_SPLITTER},
      {&split, {203, 180}, EVENT_NONE},         {&split, {200, 248}, EVENT_BOTTOM},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(manager_->Event(c.point, *c.pane), c.code)
        << "pane " << c.pane->Type() << " at " << c.point.x << "," << c.point.y;
  }
}

// Place 0 in the order is the back. A new pane goes to the front and takes the focus unless its
// styles say otherwise.
TEST_F(CameraManagerTest, CreateKeepsZOrderAndFocus) {
  CCamera* plan = manager_->Create(CAMERA_PLAN, CRect(0, 0, 200, 200), 0);
  CCamera* persp = manager_->Create(CAMERA_PERSPECTIVE, CRect(100, 100, 400, 300), 0);
  ASSERT_TRUE(plan && persp);
  EXPECT_EQ(plan->Rect(), CRect(0, 0, 200, 200));
  EXPECT_FALSE(plan->HasFocus());
  EXPECT_TRUE(persp->HasFocus());
  // The cast to short asks for a place in the order; a CAMERA_ constant asks for a type.
  EXPECT_EQ(manager_->Get(short(1)), persp);

  CCamera* back = manager_->Create(CAMERA_NAVIGATION, CRect(0, 0, 50, 50), CAMERA_ATBACK);
  EXPECT_EQ(manager_->Get(short(0)), back);
  EXPECT_FALSE(back->HasFocus());
  EXPECT_TRUE(persp->HasFocus());

  // An existing type comes to the front with the focus, its place unchanged.
  EXPECT_EQ(manager_->Create(CAMERA_PLAN, CRect(5, 5, 90, 90), 0), plan);
  EXPECT_EQ(plan->Rect(), CRect(0, 0, 200, 200));
  // Before the call the order was navigation, plan, perspective; moving plan to the front leaves
  // perspective at 1 and plan at 2.
  EXPECT_EQ(manager_->GetIdx(CAMERA_PLAN), 2);
  EXPECT_TRUE(plan->HasFocus());
  EXPECT_FALSE(persp->HasFocus());

  CCamera* wizard = manager_->Create(CAMERA_WIZARD_PLAN, CRect(0, 0, 90, 90), CAMERA_NOFOCUS | CAMERA_ATBACK);
  TakeLog();
  EXPECT_EQ(manager_->Create(CAMERA_WIZARD_PLAN, CRect(1, 1, 2, 2), 0), wizard);
  EXPECT_EQ(manager_->Get(short(0)), wizard) << "a no-focus pane is returned as it is";
  EXPECT_TRUE(plan->HasFocus());

  EXPECT_TRUE(manager_->Delete(CAMERA_WIZARD_PLAN));
  EXPECT_EQ(TakeLog(), Log{"8:destroy:0"});
  EXPECT_FALSE(manager_->Delete(CAMERA_WIZARD_PLAN));
  EXPECT_EQ(manager_->Get(CAMERA_WIZARD_PLAN), nullptr);
  EXPECT_EQ(manager_->GetIdx(CAMERA_WIZARD_PLAN), -1);
  EXPECT_EQ(manager_->Get(short(3)), nullptr);
}

// The requested rectangle gives way to the display's. The two points would be a corner and the
// caption of an ordinary pane, but here neither can be dragged.
TEST_F(CameraManagerTest, FullWindowPaneCoversTheDisplayAndKeepsNoFocus) {
  CCamera* full = manager_->Create(CAMERA_PLAN, CRect(10, 10, 20, 20), CAMERA_FULLWINDOW);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->Rect(), CRect(0, 0, display_->Width(), display_->Height()));
  EXPECT_FALSE(full->HasFocus());
  EXPECT_EQ(manager_->Event(CPoint(0, 0), *full), EVENT_NONE);
  EXPECT_EQ(manager_->Event(CPoint(300, 5), *full), EVENT_NONE);
}

// Panes own their left and top edges but not the right and bottom ones: with a right side of 300,
// x = 299 hits and 300 misses.
TEST_F(CameraManagerTest, HitTestsTakeTheFrontMostPaneWithoutRightAndBottomEdges) {
  manager_->Create(CAMERA_PLAN, CRect(0, 0, 200, 200), 0);
  manager_->Create(CAMERA_PERSPECTIVE, CRect(100, 100, 300, 300), 0);
  EXPECT_EQ(manager_->CameraTypeAtPoint(CPoint(150, 150)), CAMERA_PERSPECTIVE);
  EXPECT_EQ(manager_->CameraTypeAtPoint(CPoint(50, 50)), CAMERA_PLAN);
  EXPECT_EQ(manager_->CameraTypeAtPoint(CPoint(299, 299)), CAMERA_PERSPECTIVE);
  EXPECT_EQ(manager_->CameraTypeAtPoint(CPoint(300, 150)), 0);
  EXPECT_EQ(manager_->CameraAtPoint(CPoint(150, 300)), nullptr);

  // A click in the back pane brings it to the front with the focus.
  manager_->ChangeFocus(CPoint(50, 50));
  EXPECT_EQ(manager_->CameraTypeAtPoint(CPoint(150, 150)), CAMERA_PLAN);
  EXPECT_TRUE(manager_->Get(CAMERA_PLAN)->HasFocus());
  EXPECT_FALSE(manager_->Get(CAMERA_PERSPECTIVE)->HasFocus());

  CCameraRectArray overlaps;
  // Plan now lies in front, so the result is the part of the perspective pane it covers: 100 to
  // 200 both ways.
  manager_->GetCamerasIntersections(*manager_->Get(CAMERA_PERSPECTIVE), overlaps);
  ASSERT_EQ(overlaps.GetSize(), 1);
  EXPECT_EQ(*overlaps[0], CRect(100, 100, 200, 200));
  // The array holds plain pointers, and the rectangle is the caller's to delete.
  delete overlaps[0];
}

TEST_F(CameraManagerTest, SizeDragsKeepTheSmallestPaneAndMovesStayInTheWindow) {
  const int W = display_->Width();
  const int H = display_->Height();
  // Each drag below starts from the rectangle the one before left, so the grab points depend on
  // the order of these steps.
  CCamera* pane = manager_->Create(CAMERA_PLAN, CRect(100, 100, 300, 250), 0);
  // Right edge far to the left: 80 pixels of width remain.
  EXPECT_EQ(Drag(pane, CPoint(299, 180), CPoint(0, 180)), CRect(100, 100, 180, 250));
  EXPECT_EQ(pane->Rect(), CRect(100, 100, 180, 250));
  // Bottom edge far up: 60 pixels of height remain.
  EXPECT_EQ(Drag(pane, CPoint(140, 249), CPoint(140, 0)), CRect(100, 100, 180, 160));
  // Bottom-right corner out of the window: held at W - 1, H - 1.
  EXPECT_EQ(Drag(pane, CPoint(179, 159), CPoint(2000, 2000)), CRect(100, 100, W - 1, H - 1));
  // Top-left corner past the origin.
  EXPECT_EQ(Drag(pane, CPoint(100, 100), CPoint(-50, -50)), CRect(0, 0, W - 1, H - 1));

  // Back to 200 by 150. The next drag goes from y = 105 to 115, so the top lands on 110 and the
  // bottom on 260, while the width of 200 is kept at the window's side.
  pane->MoveWindow(CRect(100, 100, 300, 250), false);
  // The caption moves the pane; past the right edge its right edge stays at W - 1.
  EXPECT_EQ(Drag(pane, CPoint(200, 105), CPoint(2000, 115)), CRect(W - 1 - 200, 110, W - 1, 260));
  EXPECT_EQ(Drag(pane, CPoint(W - 100, 115), CPoint(-500, -500)), CRect(0, 0, 200, 150));
  EXPECT_EQ(SurfaceSize(pane->Surface()), CSize(200, 150));
}

// The splitter must stay 80 pixels from both sides. In a pane from 100 to 400 it can stand between
// x = 180 and 320, which is a position of 80 to 220.
TEST_F(CameraManagerTest, SplitterDragIsHeldAwayFromTheSides) {
  CCamera* pane = manager_->Create(CAMERA_PERSPECTIVE, CRect(100, 100, 400, 300), CAMERA_SPLIT);
  pane->SplitterPos(150);
  ASSERT_TRUE(manager_->OnLButtonDown(0, CPoint(250, 200)));
  EXPECT_EQ(manager_->DragCode(), EVENT_SPLITTER);
  manager_->OnMouseMove(0, CPoint(120, 200));
  EXPECT_EQ(manager_->DragRect().left, 180);
  manager_->OnMouseMove(0, CPoint(390, 200));
  manager_->OnLButtonUp(0, CPoint(390, 200));
  EXPECT_EQ(pane->SplitterPos(), 220) << "80 pixels from the right side";
  EXPECT_EQ(pane->Rect(), CRect(100, 100, 400, 300));
  EXPECT_EQ(SurfaceSize(pane->SplitSurface()), CSize(80, 200));

  // Dragging the right edge in keeps 80 pixels right of the splitter.
  EXPECT_EQ(Drag(pane, CPoint(399, 200), CPoint(200, 200)), CRect(100, 100, 400, 300));
  // Dragging the left edge in keeps 80 pixels right of the splitter, which moves with it.
  pane->SplitterPos(150);
  // The position of 150 is kept relative to the left side, so that side stops at 400 - 80 - 150 =
  // 170.
  EXPECT_EQ(Drag(pane, CPoint(100, 200), CPoint(350, 200)), CRect(170, 100, 400, 300));
  EXPECT_EQ(SurfaceSize(pane->SplitSurface()), CSize(80, 200));
}

// Drag feedback is drawn by XOR on the window: the first step of a drag has nothing of its own
// to erase, and the end of a splitter drag has the pane repainted over its last line.
TEST_F(CameraManagerTest, DragFeedbackLeavesNoGhostAndSplitterDragsRepaintThePane) {
  CCamera* pane = manager_->Create(CAMERA_PERSPECTIVE, CRect(100, 100, 400, 300), CAMERA_SPLIT);
  pane->SplitterPos(150);
  CRect all(0, 0, kWidth, kHeight);
  manager_->RenderCameras(all, nullptr);
  auto column = [&](int x) {
    std::vector<COLORREF> pixels;
    for (int y = 100; y < 300; ++y) pixels.push_back(ScreenPixel(x, y));
    return pixels;
  };
  auto row = [&](int y) {
    std::vector<COLORREF> pixels;
    for (int x = 100; x < 400; ++x) pixels.push_back(ScreenPixel(x, y));
    return pixels;
  };
  // The splitter stands at x = 100 + 150 = 250. XOR drawing puts pixels back when repeated, so
  // erasing a line that was not yet drawn would show up as a change in column 249 or 250.
  const auto start249 = column(249), start250 = column(250), moved299 = column(299);

  std::vector<CRect> repainted;
  image_->SetRepaintHandler([&](const RECT& r) { repainted.emplace_back(r); });
  ASSERT_TRUE(manager_->OnLButtonDown(0, CPoint(250, 200)));
  manager_->OnMouseMove(0, CPoint(300, 200));
  EXPECT_EQ(column(249), start249) << "nothing was drawn at the start of the drag";
  EXPECT_EQ(column(250), start250);
  EXPECT_NE(column(299), moved299) << "the line follows the mouse";
  manager_->OnLButtonUp(0, CPoint(300, 200));
  EXPECT_EQ(pane->SplitterPos(), 200);
  // Drawing on the window reports the whole window as changed; the pane asks for itself.
  EXPECT_NE(std::find(repainted.begin(), repainted.end(), pane->Rect()), repainted.end());
  // The handler refers to a local vector, so it is removed before the test ends and before the
  // next drag can add to it.
  image_->SetRepaintHandler(nullptr);

  // A caption move: the frame appears only where the pane is going.
  manager_->RenderCameras(all, nullptr);
  // Row 100 and column 100 hold the pane's present top and left edges; the new frame is expected
  // 10 pixels further on.
  const auto top = row(100);
  const auto left = column(100);
  ASSERT_TRUE(manager_->OnLButtonDown(0, CPoint(200, 105)));
  manager_->OnMouseMove(0, CPoint(210, 115));
  EXPECT_EQ(row(100), top);
  EXPECT_EQ(column(100), left);
  EXPECT_NE(row(110), top) << "the new frame is shown";
  manager_->OnLButtonUp(0, CPoint(210, 115));
  EXPECT_EQ(pane->Rect(), CRect(110, 110, 410, 310));
}

// Log entries read type:what:value, with the wheel's delta added when it is not 0. Types 1 and 2
// are the plan and perspective panes; values 0 to 2 are move, left press and left release, and 7
// is the wheel.
TEST_F(CameraManagerTest, MouseGoesToTheCaptureHolderElseTheFrontMostPane) {
  auto* plan = static_cast<RecordingCamera*>(manager_->Create(CAMERA_PLAN, CRect(0, 0, 200, 200), 0));
  auto* persp = static_cast<RecordingCamera*>(manager_->Create(CAMERA_PERSPECTIVE, CRect(100, 100, 300, 300), 0));
  TakeLog();

  EXPECT_FALSE(manager_->OnLButtonDown(0, CPoint(150, 150)));
  manager_->OnMouseMove(0, CPoint(50, 50));
  manager_->OnLButtonUp(0, CPoint(150, 150));
  EXPECT_FALSE(manager_->OnMouseWheel(0, -120, CPoint(150, 150)));
  manager_->OnMouseMove(0, CPoint(500, 400));  // over no pane
  EXPECT_EQ(TakeLog(), (Log{"2:pre:1", "2:mouse:1", "1:pre:0", "1:mouse:0", "2:pre:2", "2:mouse:2", "2:pre:7",
                            "2:mouse:7:-120"}));

  EXPECT_EQ(plan->SetCapture(), nullptr);
  EXPECT_EQ(manager_->GetCapture(), plan);
  // With the capture set, position stops mattering: plan gets this move outside both panes and the
  // presses where perspective is in front.
  manager_->OnMouseMove(0, CPoint(500, 400));
  EXPECT_FALSE(manager_->OnRButtonDown(0, CPoint(150, 150)));
  manager_->OnRButtonUp(0, CPoint(150, 150));
  EXPECT_FALSE(manager_->OnLButtonDblClk(0, CPoint(150, 150)));
  EXPECT_FALSE(manager_->OnRButtonDblClk(0, CPoint(150, 150)));
  EXPECT_FALSE(manager_->OnLButtonDown(0, CPoint(150, 150)));
  // Moves and left presses pass through pre-processing first; right buttons and double clicks,
  // values 3 to 6, go straight to MouseMessage.
  EXPECT_EQ(TakeLog(), (Log{"1:pre:0", "1:mouse:0", "1:mouse:3", "1:mouse:4", "1:mouse:5", "1:mouse:6", "1:pre:1",
                            "1:mouse:1"}));
  EXPECT_EQ(plan->ReleaseCapture(), plan);
  EXPECT_EQ(manager_->GetCapture(), nullptr);

  // A claimed press changes the focus and goes no further.
  plan->claim_ = MOUSE_LBUTTONDOWN;
  manager_->OnLButtonDown(0, CPoint(50, 50));
  EXPECT_EQ(TakeLog(), Log{"1:pre:1"});
  EXPECT_EQ(manager_->Get(short(1)), plan);
  EXPECT_TRUE(plan->HasFocus());
  EXPECT_FALSE(persp->HasFocus());

  // A press on a border starts a drag instead of reaching the pane.
  EXPECT_TRUE(manager_->OnLButtonDown(0, CPoint(150, 298)));
  // The perspective pane ends at y = 300, so y = 298 is in its bottom border; pre-processing still
  // sees the press before the drag starts.
  EXPECT_EQ(manager_->DragCode(), EVENT_BOTTOM);
  EXPECT_EQ(TakeLog(), Log{"2:pre:1"});
  manager_->OnLButtonUp(0, CPoint(150, 298));
}

TEST_F(CameraManagerTest, KeysReachEveryPaneBackFirst) {
  manager_->Create(CAMERA_PLAN, CRect(0, 0, 100, 100), 0);
  manager_->Create(CAMERA_PERSPECTIVE, CRect(0, 0, 100, 100), 0);
  // CAMERA_ATBACK puts navigation, type 4, behind the other two, which is why it comes first in
  // each group of the log. The three panes get each key whichever has the focus.
  manager_->Create(CAMERA_NAVIGATION, CRect(0, 0, 100, 100), CAMERA_ATBACK);
  TakeLog();
  manager_->OnKeyDown('A', 1, 0);
  manager_->OnChar('a', 1, 0);
  manager_->OnKeyUp('A', 1, 0);
  EXPECT_EQ(TakeLog(), (Log{"4:keydown:65", "1:keydown:65", "2:keydown:65", "4:char:97", "1:char:97", "2:char:97",
                            "4:keyup:65", "1:keyup:65", "2:keyup:65"}));
}

TEST_F(CameraManagerTest, DeletedPaneLeavesNoCaptureOrDragBehind) {
  auto* plan = manager_->Create(CAMERA_PLAN, CRect(0, 0, 200, 200), 0);
  manager_->Create(CAMERA_PERSPECTIVE, CRect(300, 0, 500, 200), 0);
  plan->SetCapture();
  // x = 199 is in the right border of a pane ending at 200, so a drag starts even while the pane
  // holds the capture.
  ASSERT_TRUE(manager_->OnLButtonDown(0, CPoint(199, 100)));
  ASSERT_TRUE(manager_->Delete(CAMERA_PLAN));
  EXPECT_EQ(manager_->GetCapture(), nullptr);
  EXPECT_EQ(manager_->DraggedCamera(), nullptr);
  // The rest of the mouse gesture still arrives after the pane has gone and must not touch it.
  manager_->OnMouseMove(0, CPoint(150, 100));
  manager_->OnLButtonUp(0, CPoint(150, 100));
  EXPECT_EQ(manager_->Count(), 1);
}

// The return is true on a border or caption, where CurrentCursor then gives the shape, and also
// over no pane; it is false inside a pane away from both.
TEST_F(CameraManagerTest, CursorFollowsTheBorderUnderThePoint) {
  manager_->Create(CAMERA_PLAN, CRect(100, 100, 300, 250), 0);
  EXPECT_TRUE(manager_->CheckForCursorChange(CPoint(101, 180)));
  EXPECT_EQ(manager_->CurrentCursor(), LoadCursor(nullptr, IDC_SIZEWE));
  EXPECT_TRUE(manager_->CheckForCursorChange(CPoint(299, 249)));
  EXPECT_EQ(manager_->CurrentCursor(), LoadCursor(nullptr, IDC_SIZENWSE));
  EXPECT_TRUE(manager_->CheckForCursorChange(CPoint(200, 105)));
  EXPECT_EQ(manager_->CurrentCursor(), LoadCursor(nullptr, IDC_ARROW));
  EXPECT_FALSE(manager_->CheckForCursorChange(CPoint(200, 180)));
  EXPECT_TRUE(manager_->CheckForCursorChange(CPoint(500, 400)));
}

TEST_F(CameraManagerTest, RenderingShowsEachPaneOnlyWhereNothingCoversIt) {
  CCamera* back = manager_->Create(CAMERA_PLAN, CRect(0, 0, 200, 200), 0);
  CCamera* front = manager_->Create(CAMERA_PERSPECTIVE, CRect(100, 100, 300, 300), 0);
  // Filling the surfaces directly gives each pane its own colour, so a window pixel tells which
  // pane it came from.
  back->Surface().FillSurface(RGB(255, 0, 0));
  front->Surface().FillSurface(RGB(0, 0, 255));
  CRect dirty(0, 0, kWidth, kHeight);
  manager_->RenderCameras(dirty, nullptr);
  EXPECT_EQ(ScreenPixel(50, 50), RGB(255, 0, 0));
  EXPECT_EQ(ScreenPixel(150, 150), RGB(0, 0, 255));
  EXPECT_EQ(ScreenPixel(250, 250), RGB(0, 0, 255));
  EXPECT_EQ(ScreenPixel(350, 350), RGB(0, 0, 0));

  // Only the dirty part is painted.
  back->Surface().FillSurface(RGB(0, 255, 0));
  // The whole back surface is green by now, but the copy stops at 20 by 20, so (50,50) keeps the
  // red of the earlier render.
  CRect corner(0, 0, 20, 20);
  manager_->RenderCameras(corner, nullptr);
  EXPECT_EQ(ScreenPixel(10, 10), RGB(0, 255, 0));
  EXPECT_EQ(ScreenPixel(50, 50), RGB(255, 0, 0));
}

}  // namespace
