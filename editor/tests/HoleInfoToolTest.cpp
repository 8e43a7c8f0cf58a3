// The hole information tool on the sample course, driven through the plan view's window and
// its dialog's controls: placing tees, shot points and pins by clicks with the tee-box and
// green checks, grabbing and dragging, Delete (also in the middle of a drag), the line lists,
// the hole spin, and what the tool keeps in the document between its runs.
#include <string>


#include "editor/cameras/HoleInfoTool.h"
#include "editor/dialogs/HoleInfoDlg.h"
#include "editor/tests/PlanViewFixture.h"
#include "editor/tests/SampleCourseFixture.h"
#include "model/holes/CCoursePositionInfo.h"

namespace sample_course {
namespace {

// The sample course's first hole: its tee box, a point of rough beside it, its green.
constexpr float kTeeX = 8000.0f, kTeeZ = 5000.0f;
constexpr float kRoughX = 12500.0f, kRoughZ = 5000.0f;
constexpr float kGreenX = 9500.0f, kGreenZ = 27000.0f;

class HoleInfoTool : public SampleCourse {
 protected:
  void SetUp() override {
    SampleCourse::SetUp();
    if (HasFatalFailure()) return;
    SetMetric(false);
    Open();
  }
  void Open() {
    plan_->ToggleHoleTool();
    ASSERT_TRUE(plan_->HasHoleTool());
    ASSERT_TRUE(Dialog());
  }
  CHoleInfoTool* Tool() { return plan_->GetHoleTool(); }
  CHoleInfoDlg* Dialog() { return Tool() ? Tool()->GetDialog() : nullptr; }
  CCoursePositionInfo& Info() { return doc_->m_positionInfo; }
  HWND Control(UINT id) { return ::GetDlgItem(Dialog()->m_hWnd, static_cast<int>(id)); }
  void Press(UINT id) {
    ::SendMessage(Control(id), BM_CLICK, 0, 0);
    PumpWaitingMessages();
  }
  std::string Text(UINT id) {
    CString text;
    Dialog()->GetDlgItemText(static_cast<int>(id), text);
    return text.GetString();
  }
  bool Enabled(UINT id) { return ::IsWindowEnabled(Control(id)) != FALSE; }
  // Only the tournament tee in use.
  void UseTournamentTeeOnly() {
    for (UINT id = CHoleInfoDlg::kTournamentBox + 1; id <= CHoleInfoDlg::kTournamentBox + 4; ++id) Press(id);
  }
  void PressAt(const CPoint& p) {
    SimulateMouse(Window(), kMousePress, MK_LBUTTON, p.x, p.y);
    PumpWaitingMessages();
  }
  void Release(const CPoint& p) {
    SimulateMouse(Window(), kMouseRelease, MK_LBUTTON, p.x, p.y);
    PumpWaitingMessages();
  }
  void Place(float x, float z) {
    const CPoint p = At(x, z);
    PressAt(p);
    Release(p);
  }
  D3DVECTOR Tournament() { return Info().m_tees[CCoursePositionInfo::kTournament][0]; }

  void DrawOverlay() { DrawPlanOverlay(*plan_); }
  // Whether the colour is within reach of the point (markers are a few pixels across).
  bool Near(CPoint p, COLORREF colour, int reach = 2) {
    for (int dx = -reach; dx <= reach; ++dx)
      for (int dy = -reach; dy <= reach; ++dy)
        if (PlanPixel(*plan_, CPoint(p.x + dx, p.y + dy)) == colour) return true;
    return false;
  }
  CPoint Screen(const D3DVECTOR& p) { return plan_->WorldToScreen(p.x, p.y, p.z, true); }
};

TEST_F(HoleInfoTool, ClicksPlaceTheTeeShotPathAndPinOfAHole) {
  EXPECT_TRUE(doc_->m_bHoleToolActive);
  // A click off every terrain object is the plan view's: nothing is placed or refused.
  const CPoint off = At(-1500.0f, 20000.0f);
  ASSERT_TRUE(plan_->Rect().PtInRect(off));
  ClearRecordedMessageBoxes();
  // The plan view runs its rubber band there, which takes the queued release.
  Click(off);
  EXPECT_TRUE(RecordedMessageBoxes().empty());
  EXPECT_EQ(Dialog()->GetStep(), 1);
  EXPECT_FALSE(Tool()->IsDragging());
  EXPECT_TRUE(doc_->IsModified());
  EXPECT_EQ(Dialog()->GetStep(), 1);
  UseTournamentTeeOnly();
  EXPECT_EQ(Info().m_tees[CCoursePositionInfo::kPro][0].x, -1.0f);

  // A tee off the tee box is refused with its message; on the box it is placed.
  ClearRecordedMessageBoxes();
  Place(kRoughX, kRoughZ);
  EXPECT_TRUE(Shown(59119));
  EXPECT_EQ(Tournament().x, 0.0f);
  Place(kTeeX, kTeeZ);
  EXPECT_NEAR(Tournament().x, kTeeX, 100.0f);
  EXPECT_NEAR(Tournament().z, kTeeZ, 100.0f);
  EXPECT_EQ(Tournament().y, doc_->GetGroundHeight(Tournament().x, Tournament().z));
  EXPECT_EQ(Dialog()->GetStep(), 6);

  // Shot points go anywhere; the length and par follow them.
  Place(kRoughX, 16000.0f);
  Place(kGreenX, kGreenZ - 200.0f);
  ASSERT_EQ(Info().m_shotPaths[0].GetCount(), 2);
  EXPECT_EQ(Dialog()->GetStep(), 7);
  CString expected;
  PrintDistance(expected, CCoursePositionInfo::GetHoleLength(Tournament(), Info().m_shotPaths[0]) * 36.0f, false);
  EXPECT_EQ(Text(CHoleInfoDlg::kTournamentLength), expected.GetString());
  CString par;
  par.Format("%d", CCoursePositionInfo::GetParForLength(
                       CCoursePositionInfo::GetHoleLength(Tournament(), Info().m_shotPaths[0])));
  EXPECT_EQ(Text(CHoleInfoDlg::kPar), par.GetString());
  EXPECT_EQ(Text(CHoleInfoDlg::kProLength), "");

  // Pins only on the green.
  Press(CHoleInfoDlg::kPinMode);
  EXPECT_EQ(Dialog()->GetStep(), 8);
  ClearRecordedMessageBoxes();
  Place(kRoughX, kRoughZ);
  EXPECT_TRUE(Shown(59116));
  EXPECT_EQ(Info().m_pins[0].GetCount(), 0);
  Place(kGreenX, kGreenZ);
  EXPECT_EQ(Info().m_pins[0].GetCount(), 1);
  EXPECT_EQ(Text(CHoleInfoDlg::kPinText), "1 Pin Positions defined for hole number 1");
  EXPECT_TRUE(Info().IsHoleComplete(0));

  // Close ends the tool and gives the file commands back.
  Press(CHoleInfoDlg::kClose);
  EXPECT_FALSE(plan_->HasHoleTool());
  EXPECT_FALSE(doc_->m_bHoleToolActive);
  EXPECT_EQ(Info().m_pins[0].GetCount(), 1);
}

TEST_F(HoleInfoTool, AClickNearAPositionGrabsItAndTheDragMovesIt) {
  UseTournamentTeeOnly();
  const CPoint tee = At(kTeeX, kTeeZ);
  PressAt(tee);
  Release(tee);
  const D3DVECTOR placed = Tournament();
  // Within 4 pixels: the tee is grabbed, not a shot point placed.
  const CPoint near(tee.x + 2, tee.y + 1);
  PressAt(near);
  EXPECT_TRUE(Tool()->IsDragging());
  EXPECT_EQ(Tool()->Dragged().kind, HolePointRef::kTee);
  const CPoint to(tee.x + 30, tee.y);
  SimulateMouse(Window(), kMouseMove, MK_LBUTTON, to.x, to.y);
  Release(to);
  EXPECT_FALSE(Tool()->IsDragging());
  EXPECT_EQ(Info().m_shotPaths[0].GetCount(), 0);
  EXPECT_GT(Tournament().x, placed.x + 100.0f);

  // A new point is grabbed as it is placed: the drag right after the press moves it.
  const CPoint shot = At(kRoughX, 16000.0f);
  PressAt(shot);
  SimulateMouse(Window(), kMouseMove, MK_LBUTTON, shot.x, shot.y + 20);
  Release(CPoint(shot.x, shot.y + 20));
  ASSERT_EQ(Info().m_shotPaths[0].GetCount(), 1);
  D3DVECTOR expected;
  plan_->ScreenToGround(CPoint(shot.x - plan_->Rect().left, shot.y + 20 - plan_->Rect().top), &expected);
  EXPECT_EQ(Info().m_shotPaths[0].GetAt(0)->z, expected.z);
}

TEST_F(HoleInfoTool, DeleteInTheToolLeavesTheShapesSelectedBeforeItAlone) {
  plan_->ToggleHoleTool();
  float x = 0.0f, z = 0.0f;
  ASSERT_TRUE(FindOpenGround(600.0f, &x, &z));
  DrawSquare(x, z, 600.0f);
  ASSERT_EQ(Shapes().GetSize(), 1);
  plan_->SelectAllLandShapes(true);
  Open();
  Key(VK_DELETE);
  EXPECT_EQ(Shapes().GetSize(), 1);
}

TEST_F(HoleInfoTool, DeleteResetsATeeRemovesAListPointAndIsSafeInTheMiddleOfADrag) {
  UseTournamentTeeOnly();
  Place(kTeeX, kTeeZ);
  ASSERT_NE(Tournament().x, 0.0f);
  Key(VK_DELETE);
  EXPECT_EQ(Tournament().x, 0.0f);
  EXPECT_EQ(Tournament().z, 0.0f);
  EXPECT_TRUE(Dialog()->IsTeeChecked(CCoursePositionInfo::kTournament));
  EXPECT_EQ(Dialog()->GetStep(), 1);
  Place(kTeeX, kTeeZ);

  // The shot point being dragged is deleted: the drag goes on without writing anywhere.
  const CPoint shot = At(kRoughX, 16000.0f);
  PressAt(shot);
  ASSERT_EQ(Info().m_shotPaths[0].GetCount(), 1);
  Key(VK_DELETE);
  EXPECT_EQ(Info().m_shotPaths[0].GetCount(), 0);
  SimulateMouse(Window(), kMouseMove, MK_LBUTTON, shot.x + 10, shot.y + 10);
  PumpWaitingMessages();
  Release(CPoint(shot.x + 10, shot.y + 10));
  EXPECT_EQ(Info().m_shotPaths[0].GetCount(), 0);
  EXPECT_NE(Tournament().x, 0.0f);

  // Delete with the focus in the dialog works the same.
  Place(kRoughX, 16000.0f);
  ASSERT_EQ(Info().m_shotPaths[0].GetCount(), 1);
  SimulateKey(Control(CHoleInfoDlg::kInstructions), VK_DELETE);
  PumpWaitingMessages();
  EXPECT_EQ(Info().m_shotPaths[0].GetCount(), 0);
}

TEST_F(HoleInfoTool, OutOfBoundsAndGalleryLines) {
  Press(CHoleInfoDlg::kOutOfBoundsMode);
  EXPECT_EQ(Dialog()->GetStep(), 9);
  ASSERT_EQ(Info().m_outOfBounds[0].GetCount(), 1);
  EXPECT_FALSE(Enabled(CHoleInfoDlg::kNewOutOfBounds));
  EXPECT_FALSE(Enabled(CHoleInfoDlg::kDeleteOutOfBounds));
  EXPECT_FALSE(Enabled(CHoleInfoDlg::kTournamentBox));
  Place(kRoughX, kRoughZ);
  Place(kRoughX, kRoughZ + 3000.0f);
  EXPECT_EQ(Info().m_outOfBounds[0].GetAt(0)->GetCount(), 2);
  EXPECT_EQ(Dialog()->GetStep(), 10);
  EXPECT_TRUE(Enabled(CHoleInfoDlg::kNewOutOfBounds));

  // New makes an empty second line current; its instruction names segment 2.
  Press(CHoleInfoDlg::kNewOutOfBounds);
  EXPECT_EQ(Info().m_outOfBounds[0].GetCount(), 2);
  EXPECT_EQ(Dialog()->CurrentOutOfBoundsLine(1), 1);
  EXPECT_EQ(Text(CHoleInfoDlg::kOutOfBoundsEdit), "2");
  EXPECT_NE(Text(CHoleInfoDlg::kInstructions).find("segment 2 "), std::string::npos);
  EXPECT_FALSE(Enabled(CHoleInfoDlg::kNewOutOfBounds));
  // New again finds that empty line rather than making another.
  Press(CHoleInfoDlg::kNewOutOfBounds);
  EXPECT_EQ(Info().m_outOfBounds[0].GetCount(), 2);

  // Back to the first line; the point highlighted there goes with the line's deletion.
  ::SimulateUpDownClick(Control(CHoleInfoDlg::kOutOfBoundsSpin), false);
  PumpWaitingMessages();
  EXPECT_EQ(Dialog()->CurrentOutOfBoundsLine(1), 0);
  const CPoint corner = At(kRoughX, kRoughZ);
  PressAt(corner);
  EXPECT_EQ(Tool()->Dragged().kind, HolePointRef::kOutOfBounds);
  Press(CHoleInfoDlg::kDeleteOutOfBounds);
  EXPECT_EQ(Tool()->Highlighted().kind, HolePointRef::kNone);
  SimulateMouse(Window(), kMouseMove, MK_LBUTTON, corner.x + 5, corner.y);
  Release(corner);
  ASSERT_EQ(Info().m_outOfBounds[0].GetCount(), 1);
  EXPECT_TRUE(Info().m_outOfBounds[0].GetAt(0)->IsEmpty());
  // Deleting the only line leaves one empty line, current, with New and Delete off.
  Press(CHoleInfoDlg::kDeleteOutOfBounds);
  ASSERT_EQ(Info().m_outOfBounds[0].GetCount(), 1);
  EXPECT_EQ(Dialog()->CurrentOutOfBoundsLine(1), 0);
  EXPECT_FALSE(Enabled(CHoleInfoDlg::kNewOutOfBounds));
  EXPECT_FALSE(Enabled(CHoleInfoDlg::kDeleteOutOfBounds));

  // Galleries: a new section starts at 50 %, the slider's end of a move stores its density.
  Press(CHoleInfoDlg::kGalleryMode);
  EXPECT_EQ(Dialog()->GetStep(), 11);
  Place(kRoughX, kRoughZ);
  Press(CHoleInfoDlg::kNewSection);
  EXPECT_EQ(Info().m_galleries[0].GetCount(), 2);
  ASSERT_EQ(Info().m_galleryDensities[0].size(), 2u);
  EXPECT_EQ(Text(CHoleInfoDlg::kDensityText), "50%");
  CWnd* slider = Dialog()->GetDlgItem(CHoleInfoDlg::kDensity);
  slider->SetFocus();
  SimulateKey(*slider, VK_RIGHT);
  PumpWaitingMessages();
  EXPECT_EQ(Text(CHoleInfoDlg::kDensityText), "51%");
  EXPECT_EQ(Info().m_galleryDensities[0][1], 51.0f);
  EXPECT_EQ(Info().m_galleryDensities[0][0], 50.0f);
  // Delete takes the section's density with it.
  Place(kRoughX, kRoughZ + 3000.0f);
  Press(CHoleInfoDlg::kDeleteSection);
  EXPECT_EQ(Info().m_galleries[0].GetCount(), 1);
  EXPECT_EQ(Info().m_galleryDensities[0].size(), 1u);
}

TEST_F(HoleInfoTool, TheHoleSpinStopsAtItsEndsAndThePracticeAreasTakeTheirPoints) {
  HWND spin = Control(CHoleInfoDlg::kHoleSpin);
  ::SimulateUpDownClick(spin, false);
  PumpWaitingMessages();
  EXPECT_EQ(Dialog()->GetHole(), 1);
  for (int i = 0; i < 18; ++i) ::SimulateUpDownClick(spin, true);
  PumpWaitingMessages();
  EXPECT_EQ(Dialog()->GetHole(), 19);
  EXPECT_EQ(Text(CHoleInfoDlg::kHoleEdit), "DR");
  EXPECT_FALSE(Enabled(CHoleInfoDlg::kShotPathMode));
  EXPECT_FALSE(Enabled(CHoleInfoDlg::kTournamentBox));
  EXPECT_EQ(Text(CHoleInfoDlg::kPar), "");
  EXPECT_EQ(Dialog()->GetStep(), 13);
  ClearRecordedMessageBoxes();
  Place(kRoughX, kRoughZ);
  EXPECT_TRUE(Shown(59118));
  Place(kTeeX, kTeeZ);
  EXPECT_EQ(Dialog()->GetStep(), 14);
  Place(kRoughX, kRoughZ + 2000.0f);
  EXPECT_EQ(Dialog()->GetStep(), 15);
  // Step 15 only edits: a click away from both positions places nothing.
  const D3DVECTOR target = Info().m_rangePosition2;
  Place(kGreenX, kGreenZ);
  EXPECT_EQ(Info().m_rangePosition2.x, target.x);

  for (int i = 0; i < 5; ++i) ::SimulateUpDownClick(spin, true);
  PumpWaitingMessages();
  EXPECT_EQ(Dialog()->GetHole(), 21);
  EXPECT_EQ(Text(CHoleInfoDlg::kHoleEdit), "CA");
  ::SimulateUpDownClick(spin, false);
  PumpWaitingMessages();
  EXPECT_EQ(Text(CHoleInfoDlg::kHoleEdit), "PG");
  ClearRecordedMessageBoxes();
  Place(kRoughX, kRoughZ);
  EXPECT_TRUE(Shown(59117));
  Place(kGreenX, kGreenZ);
  EXPECT_EQ(Dialog()->GetStep(), 19);
  // A click within 4 pixels of the start grabs it; a click further off places a pin.
  Place(kGreenX + 100.0f, kGreenZ);
  EXPECT_EQ(Info().m_practicePins.GetCount(), 0);
  Place(kGreenX + 600.0f, kGreenZ);
  EXPECT_EQ(Info().m_practicePins.GetCount(), 1);

  // Back at a hole its controls come back.
  for (int i = 0; i < 2; ++i) ::SimulateUpDownClick(spin, false);
  PumpWaitingMessages();
  EXPECT_EQ(Dialog()->GetHole(), 18);
  EXPECT_TRUE(Enabled(CHoleInfoDlg::kShotPathMode));
  EXPECT_TRUE(Enabled(CHoleInfoDlg::kTournamentBox));
}

TEST_F(HoleInfoTool, DrawsTheChosenHoleWithItsHighlight) {
  UseTournamentTeeOnly();
  Place(kTeeX, kTeeZ);
  Place(kRoughX, 16000.0f);
  const D3DVECTOR shot = *Info().m_shotPaths[0].GetAt(0);
  Info().m_tees[CCoursePositionInfo::kPro][0] = D3DVECTOR(kTeeX + 2000.0f, Tournament().y, kTeeZ);
  DrawOverlay();
  const CPoint tee = Screen(Tournament()), first = Screen(shot);
  // The tee's circle and line in gold, the highlighted shot point's circle in red; the pro
  // tee, whose box is unchecked, is not drawn.
  const CPoint middle((tee.x + first.x) / 2, (tee.y + first.y) / 2);
  const CPoint pro = Screen(Info().m_tees[CCoursePositionInfo::kPro][0]);
  EXPECT_TRUE(Near(tee, RGB(255, 255, 0)));
  EXPECT_TRUE(Near(middle, RGB(255, 255, 0), 1));
  EXPECT_TRUE(Near(first, RGB(255, 0, 0), 3));
  EXPECT_FALSE(Near(pro, RGB(0, 0, 0), 3));

  // A driving range without its target: the hitting position's circle alone, white while
  // highlighted.
  Info().m_rangePosition1 = Tournament();
  HWND spin = Control(CHoleInfoDlg::kHoleSpin);
  for (int i = 0; i < 18; ++i) ::SimulateUpDownClick(spin, true);
  PumpWaitingMessages();
  ASSERT_EQ(Dialog()->GetHole(), 19);
  DrawOverlay();
  EXPECT_TRUE(Near(tee, RGB(255, 0, 0)));
  EXPECT_FALSE(Near(tee, RGB(255, 255, 0), 4));
  EXPECT_FALSE(Near(middle, RGB(255, 0, 0), 1));
  EXPECT_FALSE(Near(tee, RGB(255, 255, 255), 4));
  PressAt(At(kTeeX, kTeeZ));
  Release(At(kTeeX, kTeeZ));
  EXPECT_EQ(Tool()->Highlighted().kind, HolePointRef::kRangeHitting);
  DrawOverlay();
  EXPECT_TRUE(Near(tee, RGB(255, 255, 255), 4));
}

TEST_F(HoleInfoTool, TheToolKeepsItsStateInTheDocumentAndChecksItOnOpening) {
  Press(CHoleInfoDlg::kOutOfBoundsMode);
  Press(CHoleInfoDlg::kClose);
  EXPECT_EQ(doc_->m_holeTool.wMode, 2);

  // A current line past the hole's lines comes back as the last one.
  doc_->m_holeTool.wOutOfBoundsLine[0] = 40;
  doc_->m_holeTool.wCurrentHole = 900;
  Open();
  EXPECT_EQ(Dialog()->GetHole(), 21);
  EXPECT_EQ(Dialog()->GetMode(), 0);  // out of bounds is not a mode of the practice areas
  Press(CHoleInfoDlg::kClose);
  doc_->m_holeTool.wCurrentHole = 1;
  doc_->m_holeTool.wMode = 2;
  Open();
  EXPECT_EQ(Dialog()->CurrentOutOfBoundsLine(1), 0);
  EXPECT_EQ(Text(CHoleInfoDlg::kOutOfBoundsEdit), "1");
  Place(kRoughX, kRoughZ);
  EXPECT_EQ(Info().m_outOfBounds[0].GetAt(0)->GetCount(), 1);

  // The command toggles the tool off again.
  plan_->ToggleHoleTool();
  EXPECT_FALSE(plan_->HasHoleTool());
  EXPECT_FALSE(doc_->m_bHoleToolActive);
}

}  // namespace
}  // namespace sample_course
