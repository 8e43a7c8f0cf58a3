// The pane: surfaces follow its size, the splitter divides them, the caption band shows the
// focus, and rendering copies the visible parts to the window.
#include "render/tests/CameraFixture.h"
#include "render/renderer/Render3D.h"

using panetest::PaneFixture;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class CameraTest : public PaneFixture {
 protected:
  // Exposes the protected drawing for the tests.
  class Pane : public CCamera {
   public:
    using CCamera::CCamera;
    using CCamera::DrawCamera;
  };
};

TEST_F(CameraTest, SurfacesAreMadeOnlyWhenTheSizeChanges) {
  Pane pane(*display_, CAMERA_PLAN, 0, nullptr);
  // No surface exists until the first MoveWindow gives the pane a size.
  EXPECT_TRUE(pane.Surface().IsEmpty());
  ASSERT_TRUE(pane.MoveWindow(CRect(10, 20, 210, 170), false));
  EXPECT_EQ(SurfaceSize(pane.Surface()), CSize(200, 150));
  EXPECT_EQ(SurfacePixel(pane.Surface(), 100, 100), CAMERA_BACKGROUND);
  IDirectDrawSurface7* first = pane.Surface().GetSurface7();

  // The surface's address tells whether it was kept: this rectangle is moved but still 200 by 150.
  pane.MoveWindow(CRect(50, 60, 250, 210), false);
  EXPECT_EQ(pane.Surface().GetSurface7(), first) << "a move keeps the surface";
  EXPECT_EQ(pane.Rect(), CRect(50, 60, 250, 210));

  pane.MoveWindow(CRect(50, 60, 250, 200), false);
  EXPECT_EQ(SurfaceSize(pane.Surface()), CSize(200, 140)) << "a new height makes new surfaces";
  EXPECT_TRUE(pane.SplitSurface().IsEmpty());
}

TEST_F(CameraTest, SplitterDividesTheImageOnlyInSplitMode) {
  Pane plain(*display_, CAMERA_PLAN, 0, nullptr);
  plain.MoveWindow(CRect(0, 0, 300, 200), false);
  IDirectDrawSurface7* before = plain.Surface().GetSurface7();
  // Without CAMERA_SPLIT the call changes nothing: the position stays 0 and the surface is kept.
  plain.SplitterPos(120);
  EXPECT_EQ(plain.SplitterPos(), 0);
  EXPECT_EQ(plain.Surface().GetSurface7(), before);

  Pane split(*display_, CAMERA_PERSPECTIVE, CAMERA_SPLIT, nullptr);
  // A position given before the pane has a size is kept until MoveWindow can use it: 300 is then
  // divided into 120 and 180.
  split.SplitterPos(120);
  split.MoveWindow(CRect(0, 0, 300, 200), false);
  EXPECT_EQ(SurfaceSize(split.Surface()), CSize(120, 200));
  EXPECT_EQ(SurfaceSize(split.SplitSurface()), CSize(180, 200));
  IDirectDrawSurface7* left = split.Surface().GetSurface7();
  split.SplitterPos(120);
  EXPECT_EQ(split.Surface().GetSurface7(), left) << "the same position makes nothing new";

  split.SplitterPos(100);
  EXPECT_EQ(SurfaceSize(split.Surface()), CSize(100, 200));
  EXPECT_EQ(SurfaceSize(split.SplitSurface()), CSize(200, 200));
  // Drawn at once: the splitter line is the first column of the right part, under the caption.
  EXPECT_EQ(SurfacePixel(split.SplitSurface(), 0, 100), kWhite);
  EXPECT_EQ(SurfacePixel(split.SplitSurface(), 5, 100), kBlack);
}

// The splitter stays inside the pane, so that both halves always have an image: a new split
// pane (splitter 0), a splitter set past either side, and a pane shrunk below its splitter.
TEST_F(CameraTest, SplitterIsKeptInsideThePane) {
  Pane fresh(*display_, CAMERA_PERSPECTIVE, CAMERA_SPLIT, nullptr);
  fresh.MoveWindow(CRect(0, 0, 300, 200), false);
  // The range is 1 to width - 1, so a new pane's 0 becomes 1 and the parts are 1 and 299 wide.
  EXPECT_EQ(fresh.SplitterPos(), 1);
  EXPECT_EQ(SurfaceSize(fresh.Surface()), CSize(1, 200));
  EXPECT_EQ(SurfaceSize(fresh.SplitSurface()), CSize(299, 200));

  struct Case {
    short set;
    short kept;
  };
  // At a width of 300 the highest position is 299; 300 itself would leave the right part no
  // column.
  const Case cases[] = {{0, 1}, {-40, 1}, {300, 299}, {1000, 299}, {150, 150}};
  for (const Case& c : cases) {
    fresh.SplitterPos(c.set);
    EXPECT_EQ(fresh.SplitterPos(), c.kept) << c.set;
    EXPECT_EQ(SurfaceSize(fresh.Surface()), CSize(c.kept, 200)) << c.set;
    EXPECT_EQ(SurfaceSize(fresh.SplitSurface()), CSize(300 - c.kept, 200)) << c.set;
  }

  Pane shrunk(*display_, CAMERA_PERSPECTIVE, CAMERA_SPLIT, nullptr);
  shrunk.MoveWindow(CRect(0, 0, 300, 200), false);
  shrunk.SplitterPos(250);
  shrunk.MoveWindow(CRect(0, 0, 120, 200), true);
  // The limit follows the new width: 250 no longer fits in 120, so 119 is kept and the right part
  // is 1 wide.
  EXPECT_EQ(shrunk.SplitterPos(), 119);
  EXPECT_EQ(SurfaceSize(shrunk.Surface()), CSize(119, 200));
  EXPECT_EQ(SurfaceSize(shrunk.SplitSurface()), CSize(1, 200));
}

TEST_F(CameraTest, CaptionBandShowsTheFocus) {
  struct Case {
    DWORD styles;
    bool focus;
    COLORREF caption;
    bool hasFocus;
  };
  // A full-window pane refuses the focus and has no band, so its caption rows are black like the
  // rest of the image.
  const Case cases[] = {
      {0, true, CAMERA_FOCUS_CAPTION, true},
      {0, false, RGB(128, 128, 128), false},
      {CAMERA_FULLWINDOW, true, kBlack, false},
  };
  for (const Case& c : cases) {
    Pane pane(*display_, CAMERA_PLAN, c.styles, nullptr);
    pane.MoveWindow(CRect(0, 0, 200, 100), false);
    pane.Focus(c.focus);
    // MoveWindow was told not to draw, so the whole image is made here, with the focus already
    // settled.
    pane.DrawCamera();
    SCOPED_TRACE(c.styles);
    EXPECT_EQ(pane.HasFocus(), c.hasFocus);
    EXPECT_EQ(SurfacePixel(pane.Surface(), 50, 6), c.caption);
    EXPECT_EQ(SurfacePixel(pane.Surface(), 50, 12), c.caption) << "the band is 14 pixels high";
    EXPECT_EQ(SurfacePixel(pane.Surface(), 50, 40), kBlack);
    if (c.styles != CAMERA_FULLWINDOW) {
      EXPECT_EQ(SurfacePixel(pane.Surface(), 0, 40), kWhite) << "white frame";
      EXPECT_EQ(SurfacePixel(pane.Surface(), 50, 13), kWhite) << "the frame starts under the band";
    }
  }
}

TEST_F(CameraTest, GainingTheFocusRecoloursTheBandAndShowsThePane) {
  Pane pane(*display_, CAMERA_PLAN, 0, nullptr);
  // Passing true draws the pane at once, so the grey band is there before the focus arrives.
  pane.MoveWindow(CRect(100, 50, 300, 150), true);
  EXPECT_EQ(SurfacePixel(pane.Surface(), 50, 6), RGB(128, 128, 128));
  pane.Focus(true);
  EXPECT_EQ(SurfacePixel(pane.Surface(), 50, 6), CAMERA_FOCUS_CAPTION);
  EXPECT_EQ(SurfacePixel(pane.Surface(), 50, 40), kBlack) << "only the band is redrawn";
  // The pane starts at (100,50), so its pixel (50,6) is window pixel (150,56). The test asks for
  // no render: Focus itself brought the band to the window.
  EXPECT_EQ(ScreenPixel(150, 56), CAMERA_FOCUS_CAPTION);
  EXPECT_EQ(ScreenPixel(150, 100), kBlack);
  EXPECT_EQ(ScreenPixel(99, 56), kBlack) << "nothing outside the pane";
}

TEST_F(CameraTest, RenderTakesEachSideOfTheSplitterFromItsOwnSurface) {
  Pane pane(*display_, CAMERA_PERSPECTIVE, CAMERA_SPLIT, nullptr);
  pane.SplitterPos(100);
  pane.MoveWindow(CRect(40, 30, 340, 230), false);
  // The colours go in after MoveWindow, because giving the pane its size is what makes the
  // surfaces.
  pane.Surface().FillSurface(RGB(255, 0, 0));
  pane.SplitSurface().FillSurface(RGB(0, 0, 255));

  CRect part(90, 100, 200, 120);  // crosses the splitter at x = 140
  CCameraRectArray rects;
  // The array stores the address of a local, so the rectangle must live until Render returns.
  rects.Add(&part);
  pane.Render(rects, nullptr);
  // The splitter is at x = 40 + 100 = 140, so 139 is the last column of the left surface and 140
  // the first of the right. The rectangle's right side is not copied: 200 stays black, as does row
  // 99 above it.
  EXPECT_EQ(ScreenPixel(139, 110), RGB(255, 0, 0));
  EXPECT_EQ(ScreenPixel(140, 110), RGB(0, 0, 255));
  EXPECT_EQ(ScreenPixel(199, 110), RGB(0, 0, 255));
  EXPECT_EQ(ScreenPixel(200, 110), kBlack);
  EXPECT_EQ(ScreenPixel(139, 99), kBlack);
}

}  // namespace

namespace {

// A renderer with an empty scene that notes the viewer it was given.
class StubRenderer : public Render3D {
 public:
  bool RenderData(bool) override { return true; }
  bool Render(const D3DVECTOR& direction, const D3DVECTOR& position, float roll) override {
    ++renders;
    lastDirection = direction;
    lastPosition = position;
    lastRoll = roll;
    // The base class still does the real render, so the stub records the values without changing
    // the outcome.
    return Render3D::Render(direction, position, roll);
  }
  int renders = 0;
  D3DVECTOR lastDirection{0.0f};
  D3DVECTOR lastPosition{0.0f};
  // Starts at -1, a value the test does not expect, so a roll of 0 proves that Render was called
  // with it.
  float lastRoll = -1.0f;
};

// A view that owns its renderer, so the pane sizes it together with its surfaces.
class RenderedPane : public CCamera {
 public:
  RenderedPane(CDisplay& display, Render3D* renderer) : CCamera(display, CAMERA_PERSPECTIVE, 0, nullptr) {
    // Set directly on the member instead of through SetRenderer, which would leave the sizing to
    // the renderer's owner.
    m_pRenderer = renderer;
  }
  using CCamera::DrawCamera;
};

class CameraRendererTest : public PaneFixture {};

TEST_F(CameraRendererTest, AttachedRendererFollowsThePaneAndDrawsItsView) {
  // Declared before the pane, so it is destroyed after it and outlives the pane's pointer.
  StubRenderer renderer;
  RenderedPane pane(*display_, &renderer);
  pane.MoveWindow(CRect(0, 0, 160, 120), false);
  ASSERT_TRUE(renderer.IsInitialized());
  EXPECT_EQ(renderer.GetSize(), CSize(160, 120));
  pane.MoveWindow(CRect(0, 0, 200, 100), false);
  EXPECT_EQ(renderer.GetSize(), CSize(200, 100));
  // Resizing passes the new size on but draws nothing; the one render comes from DrawCamera below.
  EXPECT_EQ(renderer.renders, 0);

  D3DVECTOR direction(0.0f);
  direction.z = 1.0f;
  D3DVECTOR position(0.0f);
  position.y = 50.0f;
  pane.SetCameraDirection(direction);
  pane.SetCameraPosition(position);
  pane.DrawCamera();
  EXPECT_EQ(renderer.renders, 1);
  EXPECT_EQ(renderer.lastDirection.z, 1.0f);
  EXPECT_EQ(renderer.lastPosition.y, 50.0f);
  EXPECT_EQ(renderer.lastRoll, 0.0f);

  // A renderer handed over with SetRenderer is sized by its owner, not by the pane.
  StubRenderer shared;
  CCamera plain(*display_, CAMERA_PLAN, 0, nullptr);
  plain.SetRenderer(&shared);
  plain.MoveWindow(CRect(0, 0, 100, 100), false);
  // MoveWindow left the shared renderer uninitialised, where the same call set up the one attached
  // to the first pane.
  EXPECT_FALSE(shared.IsInitialized());
  plain.SetRenderer(nullptr);
}

}  // namespace
