// The plan view's drawing, checked at known pixels: the grid's dots and the triangle mesh in
// the kept picture; the holes' tee lines in their sets' colours, shot paths, pin flags,
// out-of-bounds lines, practice range and the numbers of complete holes in the overlay; and
// the rules of the grid's spacing, of which tees are drawn and of where a number goes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "base/registry/CRegistry.h"
#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/PlanViewDrawing.h"
#include "editor/doc/LayvaneDoc.h"
#include "editor/tests/PlanViewFixture.h"
#include "language/Language.h"
#include "model/holes/CCoursePositionInfo.h"
#include "model/shapes/CPoly.h"
#include "model/terrain/CTerrain.h"
#include "platform/mfc/CDC.h"

namespace {

COLORREF PixelOf(CDirectDrawSurface& surface, CPoint p) {
  HDC hdc = surface.GetDC();
  if (!hdc) return CLR_INVALID;
  const COLORREF c = ::GetPixel(hdc, p.x, p.y);
  surface.ReleaseDC(hdc);
  return c;
}

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

TEST(PlanViewHoleRules, OnlyTeesWithoutAZeroOrMinusOneAreDrawn) {
  struct Case {
    D3DVECTOR tee;
    bool drawn;
  } cases[] = {
      {D3DVECTOR(100.0f, 12000.0f, 200.0f), true},  {D3DVECTOR(0.0f, 12000.0f, 200.0f), false},
      {D3DVECTOR(100.0f, 0.0f, 200.0f), false},     {D3DVECTOR(100.0f, 12000.0f, 0.0f), false},
      {D3DVECTOR(-1.0f, 12000.0f, 200.0f), false},  {D3DVECTOR(100.0f, -1.0f, 200.0f), false},
      {D3DVECTOR(-1.5f, -2.0f, -1.0001f), true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTeeDrawn(c.tee), c.drawn) << c.tee.x << " " << c.tee.y << " " << c.tee.z;
}

TEST(PlanViewHoleRules, TheNumberSitsOnTheMiddleShotPointOrBetweenTeeShotAndPin) {
  CCoursePositionInfo info;
  D3DVECTOR at(0.0f);
  EXPECT_FALSE(HoleLabelPoint(info, 0, at));
  EXPECT_FALSE(HoleLabelPoint(info, 18, at));
  info.m_pins[0].Add(D3DVECTOR(300.0f, 10.0f, 500.0f));
  EXPECT_FALSE(HoleLabelPoint(info, 0, at));  // a pin alone has nothing to pair with
  info.m_shotPaths[0].Add(D3DVECTOR(100.0f, 20.0f, 100.0f));
  ASSERT_TRUE(HoleLabelPoint(info, 0, at));
  EXPECT_EQ(at.x, 200.0f);
  EXPECT_EQ(at.y, 15.0f);
  EXPECT_EQ(at.z, 300.0f);
  // Two, three and four points: index (count - 1) / 2.
  for (auto [x, index] : {std::pair{150.0f, 0}, {160.0f, 1}, {170.0f, 1}}) {
    info.m_shotPaths[0].Add(D3DVECTOR(x, 0.0f, x));
    ASSERT_TRUE(HoleLabelPoint(info, 0, at));
    EXPECT_EQ(at.x, info.m_shotPaths[0].GetAt(index)->x);
  }
}

TEST(PlanViewGrid, SpacingFollowsTheUnitsAndRefusesSpacingsBelowOne) {
  struct Case {
    int spacing, measurement;
    bool metric;
    int inches;
  } cases[] = {
      {100, 1, false, 3600}, {100, 0, false, 1200}, {100, 1, true, 3937}, {100, 0, true, 3937},
      {1, 0, false, 12},     {0, 1, false, 0},      {-5, 1, false, 0},    {0, 0, true, 0},
      {2147483647, 1, false, 0}, {2147483647, 0, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CCourseViewCamera::GridSpacingInches(c.spacing, c.measurement, c.metric), c.inches)
        << c.spacing << " " << c.measurement << " " << c.metric;
}

// A stand-in course that has hole positions.
class HolesDocument : public StandInDocument {
 public:
  CCoursePositionInfo* GetPositionInfo() override { return &positions; }
  CCoursePositionInfo positions;
};

// Each test starts without the plan view's settings.
class PlanViewDrawing : public PlanViewFixture<HolesDocument> {
 protected:
  void SetUp() override {
    EditorTestHome::Use();
    {
      CRegistry registry(HKEY_CURRENT_USER, "Layvane");
      registry.DeleteKey("CourseView");
    }
    SetMetric(false);
    PlanViewFixture::SetUp();
    if (!plan_) return;
  }
  void TearDown() override {
    PlanViewFixture::TearDown();
    terrain_.reset();
  }

  // The overlay drawn on the kept picture of an empty pane, so that only what it draws shows.
  void DrawOverlay() { DrawPlanOverlay(*plan_); }
  COLORREF Pixel(CPoint p) { return PlanPixel(*plan_, p); }
  // Whether the colour is within a pixel of the point (lines are placed to the nearest pixel).
  bool Near(CPoint p, COLORREF colour, int reach = 1) {
    for (int dx = -reach; dx <= reach; ++dx)
      for (int dy = -reach; dy <= reach; ++dy)
        if (Pixel(CPoint(p.x + dx, p.y + dy)) == colour) return true;
    return false;
  }
  CPoint Screen(const D3DVECTOR& p) { return plan_->WorldToScreen(p.x, p.y, p.z, true); }
  CPoint Between(const D3DVECTOR& a, const D3DVECTOR& b) {
    const CPoint p = Screen(a), q = Screen(b);
    return CPoint((p.x + q.x) / 2, (p.y + q.y) / 2);
  }

  std::unique_ptr<CTerrain> terrain_;
};

TEST_F(PlanViewDrawing, WithoutSettingsTheGridIsHiddenAtAHundredYards) {
  EXPECT_EQ(plan_->m_nGridSpacing, 100);
  EXPECT_EQ(plan_->m_bShowGrid, 0);
  EXPECT_EQ(plan_->m_nGridMeasurement, 1);
}

TEST_F(PlanViewDrawing, GridDotsAreDrawnIntoTheKeptPictureAtEveryMultipleOfTheSpacing) {
  plan_->m_bShowGrid = 1;
  plan_->m_nGridSpacing = 300;  // 10800 inches on the 54000-inch course
  plan_->UpdateImage(CRect(0, 0, 0, 0), false);
  int white = 0, checked = 0;
  for (int i = 1; i < 5; ++i)
    for (int k = 1; k < 5; ++k) {
      const CPoint p = plan_->WorldToScreen(float(i * 10800), 12000.0f, float(k * 10800), true);
      if (p.x < 0 || p.y < 0 || p.x >= plan_->Rect().Width() || p.y >= plan_->Rect().Height()) continue;
      ++checked;
      if (PixelOf(plan_->ImageCopy(), p) == RGB(255, 255, 255)) ++white;
    }
  ASSERT_GT(checked, 0);
  EXPECT_EQ(white, checked);
  // Halfway between two dots there is none.
  const CPoint between = plan_->WorldToScreen(16200.0f, 12000.0f, 16200.0f, true);
  EXPECT_NE(PixelOf(plan_->ImageCopy(), between), RGB(255, 255, 255));
}
TEST_F(PlanViewDrawing, HolesShowTeeLinesShotPathPinsOutOfBoundsAndTheRange) {
  CCoursePositionInfo& info = document_.positions;
  const float y = 12000.0f;
  // Hole 1: a white (middle) tee and a blue (back) tee, a shot path of two points, one pin.
  const D3DVECTOR middle(20000.0f, y, 14000.0f), back(26000.0f, y, 14000.0f);
  info.m_tees[CCoursePositionInfo::kMiddle][0] = middle;
  info.m_tees[CCoursePositionInfo::kBack][0] = back;
  // A yellow (tournament) tee at height 0 is not placed, so its line is not drawn.
  const D3DVECTOR hidden(20000.0f, 0.0f, 30000.0f);
  info.m_tees[CCoursePositionInfo::kTournament][0] = hidden;
  const D3DVECTOR shot1(20000.0f, y, 22000.0f), shot2(32000.0f, y, 22000.0f), pin(36000.0f, y, 30000.0f);
  info.m_shotPaths[0].Add(shot1);
  info.m_shotPaths[0].Add(shot2);
  info.m_pins[0].Add(pin);
  CPositionList line;
  const D3DVECTOR out1(10000.0f, y, 36000.0f), out2(30000.0f, y, 36000.0f);
  line.Add(out1);
  line.Add(out2);
  info.m_outOfBounds[0].Add(line);
  // Hole 2: a tee but no shot path: nothing to draw the tee's line to.
  info.m_tees[CCoursePositionInfo::kMiddle][1] = D3DVECTOR(40000.0f, y, 10000.0f);
  // The range and a practice pin.
  const D3DVECTOR range1(8000.0f, y, 8000.0f), range2(8000.0f, y, 20000.0f), practice(12000.0f, y, 44000.0f);
  info.m_rangePosition1 = range1;
  info.m_rangePosition2 = range2;
  info.m_practicePins.Add(practice);

  plan_->m_bShowHoles = 0;
  DrawOverlay();
  EXPECT_FALSE(Near(Between(middle, shot1), kWhite));
  EXPECT_FALSE(Near(Between(shot1, shot2), kYellow));

  plan_->m_bShowHoles = 1;
  DrawOverlay();
  EXPECT_TRUE(Near(Between(middle, shot1), kWhite));
  EXPECT_TRUE(Near(Between(back, shot1), kBlue));
  EXPECT_FALSE(Near(Between(hidden, shot1), kYellow, 2));
  EXPECT_TRUE(Near(Between(shot1, shot2), kYellow));
  EXPECT_TRUE(Near(Between(out1, out2), kWhite));
  EXPECT_TRUE(Near(Between(range1, range2), kRed));
  EXPECT_FALSE(Near(Between(D3DVECTOR(40000.0f, y, 10000.0f), shot1), kWhite));
  // The flags: the staff below the point and the filled pennant beside it, in red.
  for (const D3DVECTOR& flag : {pin, practice}) {
    const CPoint at = Screen(flag);
    EXPECT_EQ(Pixel(CPoint(at.x - 3, at.y + 3)), kRed);
    EXPECT_EQ(Pixel(CPoint(at.x - 2, at.y - 1)), kRed);
    EXPECT_NE(Pixel(CPoint(at.x + 4, at.y + 4)), kRed);
  }

  // While the hole tool is open it draws the holes itself.
  manager_->SetEditState(CEditorCameraManager::kEditHoleTool);
  DrawOverlay();
  manager_->SetEditState(CEditorCameraManager::kEditNone);
  EXPECT_FALSE(Near(Between(shot1, shot2), kYellow));
}

TEST_F(PlanViewDrawing, CompleteHolesShowTheirNumberInYellow) {
  CCoursePositionInfo& info = document_.positions;
  const float y = 12000.0f;
  for (short h : {short(2), short(3)}) {
    info.m_tees[CCoursePositionInfo::kMiddle][h] = D3DVECTOR(10000.0f + 8000.0f * h, y, 10000.0f);
    info.m_shotPaths[h].Add(D3DVECTOR(10000.0f + 8000.0f * h, y, 20000.0f));
  }
  info.m_pins[2].Add(D3DVECTOR(26000.0f, y, 40000.0f));  // hole 3 complete; hole 4 lacks a pin
  D3DVECTOR label3(0.0f), label4(34000.0f, y, 20000.0f);
  ASSERT_TRUE(HoleLabelPoint(info, 2, label3));
  auto anyYellowNear = [&](const D3DVECTOR& p) { return Near(Screen(p), kYellow, 10); };
  DrawOverlay();
  EXPECT_FALSE(anyYellowNear(label3));
  plan_->m_bShowCompleteHoles = 1;
  DrawOverlay();
  EXPECT_TRUE(anyYellowNear(label3));
  EXPECT_FALSE(anyYellowNear(label4));
}

TEST_F(PlanViewDrawing, MeshEdgesAreDrawnIntoTheKeptPicture) {
  terrain_ = std::make_unique<CTerrain>(&document_);
  TerrainVertexList vertices;
  const int edge = MakeNewCourseVertices(document_.width, document_.length, vertices);
  for (TerrainVertex& v : vertices) v.y = 12000.0f;
  TerrainBreakline outline;
  for (int i = 0; i < edge; ++i) outline.indices.push_back(static_cast<WORD>(i));
  outline.indices.push_back(0);
  ASSERT_TRUE(terrain_->CreateFromOutline(GUID{}, 0, vertices, outline, nullptr, nullptr));
  document_.root = terrain_.get();
  // Edges of triangles near the middle of the pane.
  const TerrainVertexList& v = terrain_->GetVertices();
  std::vector<CPoint> edges;
  for (const TerrainTriangle& t : terrain_->GetTriangles()) {
    const TerrainVertex &a = v[t.v[0]], &b = v[t.v[1]];
    if (std::fabs(a.x - 27000.0f) > 4000.0f || std::fabs(a.z - 27000.0f) > 4000.0f) continue;
    edges.push_back(Between(D3DVECTOR(a.x, a.y, a.z), D3DVECTOR(b.x, b.y, b.z)));
    if (edges.size() == 8) break;
  }
  ASSERT_EQ(edges.size(), 8u);
  plan_->UpdateImage(CRect(0, 0, 0, 0), false);
  int blackWithout = 0;
  for (CPoint p : edges) blackWithout += Near(p, kBlack, 0) ? 1 : 0;
  plan_->m_bShowMesh = 1;
  plan_->UpdateImage(CRect(0, 0, 0, 0), false);
  for (CPoint p : edges) EXPECT_TRUE(Near(p, kBlack)) << p.x << "," << p.y;
  EXPECT_LT(blackWithout, 8);
  document_.root = nullptr;
}

}  // namespace
