/*
 * Runs the modeless window for placing a course's tees, shot paths, pins, out-of-bounds lines,
 * galleries and practice areas. HolePlacementStep derives from the stored positions what the next
 * click on the ground means; PlacePoint carries it out, and Refresh then works out the step anew
 * and updates the instruction, the lengths and the overlay. Edits go straight into the
 * CCoursePositionInfo that the tool supplies. Hole, mode and line numbers are loaded from the
 * document's HoleToolState at the start and go back to it in OnOK. The window deletes its object
 * when it is destroyed.
 */
#include "editor/dialogs/HoleInfoDlg.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <vector>

#include "editor/cameras/HoleInfoTool.h"
#include "editor/view/ViewDocument.h"
#include "language/Language.h"
#include "model/holes/CCoursePositionInfo.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/CTerrainTextureLookup.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr UINT kStrPinsOnGreens = 59116;
constexpr UINT kStrPuttingOnGreen = 59117;
constexpr UINT kStrRangeOnTeeBox = 59118;
constexpr UINT kStrTeesOnTeeBoxes = 59119;
constexpr UINT kStrPinCount = 59073;
constexpr int kTeeSets = CCoursePositionInfo::kTeeSetCount;
constexpr UINT kLengthIds[kTeeSets] = {CHoleInfoDlg::kTournamentLength, CHoleInfoDlg::kProLength,
                                       CHoleInfoDlg::kBackLength, CHoleInfoDlg::kMiddleLength,
                                       CHoleInfoDlg::kForwardLength};
// Both markers are stored in m_tees in place of a position: the origin for a tee still to be
// placed, -1 for a tee set the hole does not use.
const D3DVECTOR kUnplacedTee(0.0f, 0.0f, 0.0f);
const D3DVECTOR kUnusedTee(-1.0f, -1.0f, -1.0f);

// A tee box's tee, a practice position: "not placed" means x and z both 0.
bool AtOrigin(const D3DVECTOR& p) { return p.x == 0.0f && p.z == 0.0f; }

bool LineHasPoints(const CPolylineList& lines, int line) {
  const CPositionList* points = lines.GetAt(line);
  return points != nullptr && !points->IsEmpty();
}

}  // namespace

// The result selects both the instruction and the case in PlacePoint: 1 to 5 place a tee, 6 and 7
// belong to the shot path, 8 to pins, 9 and 10 to out-of-bounds points, 11 and 12 to gallery
// points, 13 to 19 to the practice areas, and 0 to nothing. In 6/7, 9/10 and 11/12 the lower
// number means that the list is still empty. The line arguments count from 0.
int HolePlacementStep(const CCoursePositionInfo& info, int hole, int mode, const bool teeChecked[5],
                      int outOfBoundsLine, int galleryLine) {
  // The tests on x alone and on z alone are the tool's rules as users know them.
  if (hole == kHoleDrivingRange) {
    if (AtOrigin(info.m_rangePosition1)) return 13;
    // Either coordinate alone marks the target as placed: x 0 with z 250 falls through both tests
    // to 15.
    if (info.m_rangePosition2.x != 0.0f) return 15;
    if (info.m_rangePosition2.z == 0.0f) return 14;
    return 15;
  }
  if (hole == kHolePuttingGreen) {
    if (info.m_puttingGreen.x != 0.0f) return 19;
    if (info.m_puttingGreen.z == 0.0f) return 18;
    return 19;
  }
  if (hole == kHoleChippingArea) {
    if (info.m_chippingArea.x != 0.0f) return 17;
    if (info.m_chippingArea.z == 0.0f) return 16;
    return 17;
  }
  const int h = hole - 1;
  if (!CCoursePositionInfo::IsValidHole(static_cast<short>(h))) return 0;
  switch (mode) {
    case kHoleModePins: return 8;
    case kHoleModeOutOfBounds: return LineHasPoints(info.m_outOfBounds[h], outOfBoundsLine) ? 10 : 9;
    case kHoleModeGallery: return LineHasPoints(info.m_galleries[h], galleryLine) ? 12 : 11;
    default: break;
  }
  // Tees come before the shot path, and the lowest set first: with set 0 placed, set 1 unchecked
  // and set 2 at the origin the result is 3.
  for (int k = 0; k < kTeeSets; ++k)
    if (teeChecked[k] && AtOrigin(info.m_tees[k][h])) return k + 1;
  return info.m_shotPaths[h].IsEmpty() ? 6 : 7;
}

UINT HoleInstructionId(int step) {
  static constexpr UINT kIds[] = {0,     59063, 59064, 59065, 59066, 59067, 59068, 59069, 59070, 59071,
                                  59072, 59160, 59161, 59056, 59057, 59058, 59061, 59062, 59059, 59060};
  // The ids do not run in step order, so the table is indexed by step: 16 gives 59061. Entry 0 is
  // a filler, and a step outside 1 to 19 gives 0, for which UpdateInstructions shows an empty
  // text.
  return step >= 1 && step < static_cast<int>(std::size(kIds)) ? kIds[step] : 0;
}

void FormatHoleLengths(const CCoursePositionInfo& info, int hole, const bool teeChecked[5], CString lengths[5],
                       CString& par) {
  for (int k = 0; k < kTeeSets; ++k) lengths[k].Empty();
  par.Empty();
  const int h = hole - 1;
  if (!CCoursePositionInfo::IsValidHole(static_cast<short>(h))) return;
  int parOf = 0;
  for (int k = 0; k < kTeeSets; ++k) {
    const D3DVECTOR& tee = info.m_tees[k][h];
    // A tee not yet placed has no length: measured from the course's corner it would be
    // nonsense, and so would the par taken from it.
    if (!teeChecked[k] || AtOrigin(tee)) continue;
    const short yards = CCoursePositionInfo::GetHoleLength(tee, info.m_shotPaths[h]);
    PrintDistance(lengths[k], static_cast<float>(yards) * 36.0f, false);
    // The par comes from the first checked and placed tee set; with set 0 unchecked, set 1 can
    // decide. While no set qualifies parOf stays 0, and 0 is what is printed.
    if (parOf == 0) parOf = CCoursePositionInfo::GetParForLength(yards);
  }
  par.Format("%d", parOf);
}

// OnTeeBox serves one range of five ids and subtracts kTournamentBox to get the tee set, so the
// check boxes need consecutive ids in the order of the sets.
BEGIN_MESSAGE_MAP(CHoleInfoDlg, CDialog)
  ON_NOTIFY(UDN_DELTAPOS, CHoleInfoDlg::kHoleSpin, OnHoleSpin)
  ON_NOTIFY(UDN_DELTAPOS, CHoleInfoDlg::kOutOfBoundsSpin, OnOutOfBoundsSpin)
  ON_NOTIFY(UDN_DELTAPOS, CHoleInfoDlg::kSectionSpin, OnSectionSpin)
  ON_CONTROL_RANGE(BN_CLICKED, CHoleInfoDlg::kTournamentBox, CHoleInfoDlg::kTournamentBox + 4, OnTeeBox)
  ON_BN_CLICKED(CHoleInfoDlg::kShotPathMode, OnShotPathMode)
  ON_BN_CLICKED(CHoleInfoDlg::kPinMode, OnPinMode)
  ON_BN_CLICKED(CHoleInfoDlg::kOutOfBoundsMode, OnOutOfBoundsMode)
  ON_BN_CLICKED(CHoleInfoDlg::kGalleryMode, OnGalleryMode)
  ON_BN_CLICKED(CHoleInfoDlg::kNewOutOfBounds, OnNewOutOfBounds)
  ON_BN_CLICKED(CHoleInfoDlg::kDeleteOutOfBounds, OnDeleteOutOfBounds)
  ON_BN_CLICKED(CHoleInfoDlg::kNewSection, OnNewSection)
  ON_BN_CLICKED(CHoleInfoDlg::kDeleteSection, OnDeleteSection)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

CHoleInfoDlg::CHoleInfoDlg(CHoleInfoTool* tool) : CDialog(IDD, nullptr), m_pTool(tool) {}

BOOL CHoleInfoDlg::Open() {
  if (!Create(IDD, nullptr)) return FALSE;
  CenterWindow();
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CHoleInfoDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kSectionSpin, m_sectionSpin);
  DDX_Control(pDX, kOutOfBoundsSpin, m_outOfBoundsSpin);
  DDX_Control(pDX, kHoleSpin, m_holeSpin);
  DDX_Control(pDX, kDensity, m_density);
}

// Null without a tool. The edit methods rely on this: once they have positions, they use m_pTool
// without a further test.
CCoursePositionInfo* CHoleInfoDlg::Positions() const { return m_pTool ? m_pTool->Positions() : nullptr; }

int CHoleInfoDlg::CurrentOutOfBoundsLine(int hole) const {
  // Lines are kept for holes 1 to 18; another number gets 0 instead of an index outside the array.
  return hole >= 1 && hole <= 18 ? m_nOutOfBoundsLine[hole - 1] : 0;
}

int CHoleInfoDlg::CurrentGalleryLine(int hole) const { return hole >= 1 && hole <= 18 ? m_nGalleryLine[hole - 1] : 0; }

BOOL CHoleInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CViewDocument* document = m_pTool ? m_pTool->GetDocument() : nullptr;
  if (document) document->SeatOnTerrain();
  m_holeSpin.SetRange32(1, 21);
  if (HoleToolState* state = document ? document->GetHoleToolState() : nullptr) {
    // What the document kept is checked like anything else that may come from outside.
    m_nHole = static_cast<short>(std::clamp<int>(state->wCurrentHole, 1, kHoleChippingArea));
    m_nMode = std::clamp<int>(state->wMode, kHoleModeShotPath, kHoleModeGallery);
    for (int h = 0; h < 18; ++h) {
      // The stored WORD can reach 65535, which would turn negative in a short: 40000 becomes 32767
      // here, and EnsureLines later brings it down to a line the hole has.
      m_nOutOfBoundsLine[h] = static_cast<short>(std::min<int>(state->wOutOfBoundsLine[h], SHRT_MAX));
      m_nGalleryLine[h] = static_cast<short>(std::min<int>(state->wGalleryLine[h], SHRT_MAX));
    }
  }
  // The out-of-bounds and gallery modes do not apply to a practice area, so a stored mode of that
  // kind falls back to the shot path.
  if (IsPracticeArea() && m_nMode >= kHoleModeOutOfBounds) m_nMode = kHoleModeShotPath;
  m_density.SetRange(0, 100);
  m_holeSpin.SetPos32(m_nHole);
  CheckRadioButton(kShotPathMode, kGalleryMode,
                   m_nMode == kHoleModeShotPath ? kShotPathMode
                   : m_nMode == kHoleModePins   ? kPinMode
                   : m_nMode == kHoleModeOutOfBounds ? kOutOfBoundsMode
                                                     : kGalleryMode);
  ShowHole();
  if (document) document->SetModifiedFlag(TRUE);
  return TRUE;
}

void CHoleInfoDlg::StoreState() {
  CViewDocument* document = m_pTool ? m_pTool->GetDocument() : nullptr;
  HoleToolState* state = document ? document->GetHoleToolState() : nullptr;
  if (!state) return;
  state->wCurrentHole = static_cast<WORD>(m_nHole);
  state->wMode = static_cast<WORD>(m_nMode);
  for (int h = 0; h < 18; ++h) {
    state->wOutOfBoundsLine[h] = static_cast<WORD>(m_nOutOfBoundsLine[h]);
    state->wGalleryLine[h] = static_cast<WORD>(m_nGalleryLine[h]);
  }
}

void CHoleInfoDlg::OnOK() {
  StoreState();
  // Kept in a local because DestroyWindow leads to PostNcDestroy, which deletes this object; no
  // member can be read after it.
  CHoleInfoTool* tool = m_pTool;
  // The window goes first and takes this object with it; then the tool.
  DestroyWindow();
  if (tool) tool->Close();
}

// Cancel and Escape also keep everything: edits were written as they were made, so this path takes
// nothing back.
void CHoleInfoDlg::OnCancel() { OnOK(); }

void CHoleInfoDlg::PostNcDestroy() {
  // The tool is told while the object still exists. The delete means that the dialog has to be
  // created with new and must not be deleted again by its owner.
  if (m_pTool) m_pTool->OnDialogDestroyed();
  delete this;
}

BOOL CHoleInfoDlg::PreTranslateMessage(MSG* pMsg) {
  // The key is handled here before the focused control gets it, and the message is still passed on
  // to the base class afterwards.
  if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE && m_pTool) m_pTool->DeleteHighlighted();
  return CDialog::PreTranslateMessage(pMsg);
}

// ---- the step, the instruction, the lengths ----

int CHoleInfoDlg::GetPlacementStep() {
  const CCoursePositionInfo* info = Positions();
  // The result is cached in m_nStep, which UpdateInstructions reads, so the step has to be worked
  // out first whenever positions, hole, mode or checks change.
  m_nStep = info ? HolePlacementStep(*info, m_nHole, m_nMode, m_bTeeChecked, CurrentOutOfBoundsLine(m_nHole),
                                     CurrentGalleryLine(m_nHole))
                 : 0;
  return m_nStep;
}

void CHoleInfoDlg::UpdateInstructions() {
  const UINT id = HoleInstructionId(m_nStep);
  CString text;
  if (id != 0) {
    CString format;
    GetString(id, format);
    if (m_nStep >= 1 && m_nStep <= 7)
      text.Format(format.GetString(), static_cast<int>(m_nHole));
    else if (m_nStep >= 9 && m_nStep <= 10)
      text.Format(format.GetString(), CurrentOutOfBoundsLine(m_nHole) + 1, static_cast<int>(m_nHole));
    else if (m_nStep >= 11 && m_nStep <= 12)
      text.Format(format.GetString(), CurrentGalleryLine(m_nHole) + 1, static_cast<int>(m_nHole));
    else
      text = format;
  }
  SetDlgItemText(kInstructions, text);
}

void CHoleInfoDlg::UpdateLengths() {
  const CCoursePositionInfo* info = Positions();
  if (!info) return;
  CString lengths[kTeeSets], par;
  FormatHoleLengths(*info, m_nHole, m_bTeeChecked, lengths, par);
  for (int k = 0; k < kTeeSets; ++k) SetDlgItemText(static_cast<int>(kLengthIds[k]), lengths[k]);
  SetDlgItemText(kPar, par);
  CString pins;
  if (!IsPracticeArea()) {
    CString format;
    GetString(kStrPinCount, format);
    pins.Format(format.GetString(), info->m_pins[m_nHole - 1].GetCount(), static_cast<int>(m_nHole));
  }
  SetDlgItemText(kPinText, pins);
}

void CHoleInfoDlg::Refresh() {
  GetPlacementStep();
  UpdateInstructions();
  UpdateLengths();
  if (m_pTool) m_pTool->RedrawOverlay();
}

// ---- placing ----

void CHoleInfoDlg::PlacePoint(const D3DVECTOR& ground, CTerrain* terrain) {
  // Does what the current step asks with the given point. A refused texture, an absent line or a
  // step that only edits returns early, so the code after the switch runs just when a point was
  // stored.
  CCoursePositionInfo* info = Positions();
  CViewDocument* document = m_pTool ? m_pTool->GetDocument() : nullptr;
  if (!info || !document) return;
  // Without a terrain or a lookup the answer is no, so the steps tied to a tee box or green refuse
  // the point.
  auto textureIs = [&](bool green) {
    CTerrainTextureLookup* lookup = document->GetTextureLookup();
    if (!terrain || !lookup) return false;
    return green ? lookup->IsGreen(terrain->GetTextureLibrary(), terrain->GetTextureIndex())
                 : lookup->IsTeeBox(terrain->GetTextureLibrary(), terrain->GetTextureIndex());
  };
  auto refuse = [](UINT id) {
    CString text;
    AfxMessageBox(GetString(id, text), MB_OK);
  };
  const int step = GetPlacementStep();
  const int h = m_nHole - 1;
  HolePointRef placed;
  switch (step) {
    case 13:
      if (!textureIs(false)) return refuse(kStrRangeOnTeeBox);
      info->m_rangePosition1 = ground;
      placed = {HolePointRef::kRangeHitting};
      break;
    case 14:
      info->m_rangePosition2 = ground;
      placed = {HolePointRef::kRangeTarget};
      break;
    case 16:
      info->m_chippingArea = ground;
      placed = {HolePointRef::kChippingStart};
      break;
    case 18:
      if (!textureIs(true)) return refuse(kStrPuttingOnGreen);
      info->m_puttingGreen = ground;
      placed = {HolePointRef::kPuttingStart};
      break;
    case 19:
      if (!textureIs(true)) return refuse(kStrPinsOnGreens);
      info->m_practicePins.Add(ground);
      placed = {HolePointRef::kPracticePin, 0, 0, info->m_practicePins.GetCount() - 1};
      break;
    case 8:
      if (!textureIs(true)) return refuse(kStrPinsOnGreens);
      info->m_pins[h].Add(ground);
      placed = {HolePointRef::kPin, h, 0, info->m_pins[h].GetCount() - 1};
      break;
    case 9:
    case 10:
    case 11:
    case 12: {
      const bool gallery = step >= 11;
      // Gives the hole at least one line of each kind and brings the current number within the
      // list, before either is used.
      EnsureLines();
      const int line = gallery ? m_nGalleryLine[h] : m_nOutOfBoundsLine[h];
      CPositionList* points = (gallery ? info->m_galleries[h] : info->m_outOfBounds[h]).GetAt(line);
      if (!points) return;
      points->Add(ground);
      placed = {gallery ? HolePointRef::kGallery : HolePointRef::kOutOfBounds, h, line, points->GetCount() - 1};
      Enable(gallery ? kNewSection : kNewOutOfBounds, true);
      Enable(gallery ? kDeleteSection : kDeleteOutOfBounds, true);
      break;
    }
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
      if (!textureIs(false)) return refuse(kStrTeesOnTeeBoxes);
      info->m_tees[step - 1][h] = ground;
      placed = {HolePointRef::kTee, h, step - 1, 0};
      break;
    case 6:
    case 7:
      info->m_shotPaths[h].Add(ground);
      placed = {HolePointRef::kShotPath, h, 0, info->m_shotPaths[h].GetCount() - 1};
      break;
    default:
      // Steps 15 and 17 only edit what is there.
      return;
  }
  document->SetModifiedFlag(TRUE);
  m_pTool->Grab(placed);
  Refresh();
}

// ---- the hole and its controls ----

void CHoleInfoDlg::InitTeeChecks() {
  const CCoursePositionInfo* info = Positions();
  for (int k = 0; k < kTeeSets; ++k) {
    const D3DVECTOR* tee = info && !IsPracticeArea() ? &info->m_tees[k][m_nHole - 1] : nullptr;
    // Only the -1 marker unchecks a box; a tee at the origin is checked but still to be placed.
    // Practice areas get all five checked, and ApplyMode then disables the boxes.
    m_bTeeChecked[k] = !(tee && tee->x == -1.0f && tee->z == -1.0f);
    CheckDlgButton(static_cast<int>(kTournamentBox) + k, m_bTeeChecked[k] ? BST_CHECKED : BST_UNCHECKED);
  }
}

void CHoleInfoDlg::Enable(UINT id, bool enable) {
  if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(enable ? TRUE : FALSE);
}

void CHoleInfoDlg::EnableOutOfBoundsControls(bool enable) {
  for (UINT id : {kOutOfBoundsLabel, kOutOfBoundsEdit, kOutOfBoundsSpin, kNewOutOfBounds, kDeleteOutOfBounds})
    Enable(id, enable);
}

void CHoleInfoDlg::EnableGalleryControls(bool enable) {
  for (UINT id : {kSectionLabel, kSectionEdit, kSectionSpin, kNewSection, kDeleteSection, kDensity, kDensityLabel,
                  kDensityText})
    Enable(id, enable);
}

void CHoleInfoDlg::EnableHoleControls(bool enable) {
  for (UINT id : {kShotPathMode, kPinMode, kOutOfBoundsMode, kGalleryMode, kTeeLabel, kLengthLabel, kParLabel, kPar,
                  kPinText})
    Enable(id, enable);
  for (int k = 0; k < kTeeSets; ++k) {
    Enable(kTournamentBox + static_cast<UINT>(k), enable);
    Enable(kLengthIds[k], enable);
  }
  EnableOutOfBoundsControls(enable);
  EnableGalleryControls(enable);
  if (!enable) {
    for (UINT id : kLengthIds) SetDlgItemText(static_cast<int>(id), "");
    SetDlgItemText(kPar, "");
  }
}

void CHoleInfoDlg::EnableLineButtons(bool gallery) {
  const CCoursePositionInfo* info = Positions();
  if (!info || IsPracticeArea()) return;
  const int h = m_nHole - 1;
  const CPolylineList& lines = gallery ? info->m_galleries[h] : info->m_outOfBounds[h];
  const bool points = LineHasPoints(lines, gallery ? m_nGalleryLine[h] : m_nOutOfBoundsLine[h]);
  // New needs a current line with points, so empty lines do not pile up; Delete also needs a
  // second line to remain.
  Enable(gallery ? kNewSection : kNewOutOfBounds, points);
  Enable(gallery ? kDeleteSection : kDeleteOutOfBounds, points && lines.GetCount() > 1);
}

void CHoleInfoDlg::ApplyMode() {
  if (IsPracticeArea()) {
    EnableHoleControls(false);
    return;
  }
  // Everything is enabled first and then narrowed to the mode, so the order matters:
  // EnableLineButtons comes last because the group calls before it switch New and Delete on
  // regardless of points.
  EnableHoleControls(true);
  for (int k = 0; k < kTeeSets; ++k) Enable(kTournamentBox + static_cast<UINT>(k), m_nMode == kHoleModeShotPath);
  EnableOutOfBoundsControls(m_nMode == kHoleModeOutOfBounds);
  EnableGalleryControls(m_nMode == kHoleModeGallery);
  if (m_nMode == kHoleModeOutOfBounds || m_nMode == kHoleModeGallery) {
    EnsureLines();
    ShowLines();
    EnableLineButtons(m_nMode == kHoleModeGallery);
  }
}

// Brings the current hole into the state the line code relies on: at least one out-of-bounds line
// and one gallery, a density for each gallery, and current line numbers inside the lists. The
// lines are added before the clamps, since an empty list would give an upper bound of -1, below
// the lower bound. A kept number of 5 with two lines becomes 1.
void CHoleInfoDlg::EnsureLines() {
  CCoursePositionInfo* info = Positions();
  if (!info || IsPracticeArea()) return;
  const int h = m_nHole - 1;
  if (info->m_outOfBounds[h].IsEmpty()) info->m_outOfBounds[h].Add(CPositionList());
  if (info->m_galleries[h].IsEmpty()) info->m_galleries[h].Add(CPositionList());
  std::vector<float>& densities = info->m_galleryDensities[h];
  if (densities.size() < static_cast<size_t>(info->m_galleries[h].GetCount()))
    densities.resize(static_cast<size_t>(info->m_galleries[h].GetCount()), static_cast<float>(kDefaultDensity));
  // The current lines may come from an older run over other lines: they stay within the hole's.
  m_nOutOfBoundsLine[h] =
      static_cast<short>(std::clamp<int>(m_nOutOfBoundsLine[h], 0, info->m_outOfBounds[h].GetCount() - 1));
  m_nGalleryLine[h] = static_cast<short>(std::clamp<int>(m_nGalleryLine[h], 0, info->m_galleries[h].GetCount() - 1));
}

void CHoleInfoDlg::ShowLines() {
  const CCoursePositionInfo* info = Positions();
  if (!info || IsPracticeArea()) return;
  const int h = m_nHole - 1;
  CString text;
  // Spin and field count from 1, the stored number from 0; std::max keeps the range valid for an
  // empty list.
  m_outOfBoundsSpin.SetRange32(1, std::max(1, info->m_outOfBounds[h].GetCount()));
  m_outOfBoundsSpin.SetPos32(m_nOutOfBoundsLine[h] + 1);
  text.Format("%d", m_nOutOfBoundsLine[h] + 1);
  SetDlgItemText(kOutOfBoundsEdit, text);
  m_sectionSpin.SetRange32(1, std::max(1, info->m_galleries[h].GetCount()));
  m_sectionSpin.SetPos32(m_nGalleryLine[h] + 1);
  text.Format("%d", m_nGalleryLine[h] + 1);
  SetDlgItemText(kSectionEdit, text);
}

void CHoleInfoDlg::ShowDensity() {
  const CCoursePositionInfo* info = Positions();
  int density = kDefaultDensity;
  if (info && !IsPracticeArea()) {
    const std::vector<float>& densities = info->m_galleryDensities[m_nHole - 1];
    const size_t line = static_cast<size_t>(m_nGalleryLine[m_nHole - 1]);
    if (line < densities.size()) density = std::clamp(static_cast<int>(densities[line]), 0, 100);
  }
  m_density.SetPos(density);
  CString text;
  text.Format("%d%%", density);
  SetDlgItemText(kDensityText, text);
}

void CHoleInfoDlg::ShowHole() {
  static const char* const kPracticeNames[] = {"DR", "PG", "CA"};
  CString text;
  if (IsPracticeArea()) {
    // The names follow the order of the practice hole numbers, which must run on from
    // kHoleDrivingRange without a gap.
    text = kPracticeNames[m_nHole - kHoleDrivingRange];
  } else {
    text.Format("%d", static_cast<int>(m_nHole));
    EnsureLines();
    ShowLines();
  }
  SetDlgItemText(kHoleEdit, text);
  ShowDensity();
  // The checks must be set before Refresh, because the step and the lengths both depend on
  // m_bTeeChecked.
  InitTeeChecks();
  ApplyMode();
  Refresh();
}

void CHoleInfoDlg::OnHoleSpin(NMHDR* pNotify, LRESULT* pResult) {
  const auto* spin = reinterpret_cast<const NMUPDOWN*>(pNotify);
  // One step per notification, whatever the size of iDelta, and no wrap at either end: going down
  // from 1 stays at 1, and nothing is redrawn.
  const int direction = spin && spin->iDelta < 0 ? -1 : 1;
  const int hole = std::clamp(m_nHole + direction, 1, static_cast<int>(kHoleChippingArea));
  if (pResult) *pResult = 0;
  if (hole == m_nHole) return;
  m_nHole = static_cast<short>(hole);
  // Points the tool still holds would refer to the hole just left.
  if (m_pTool) m_pTool->ForgetPoints();
  ShowHole();
}

void CHoleInfoDlg::OnTeeBox(UINT nID) {
  CCoursePositionInfo* info = Positions();
  const int k = static_cast<int>(nID - kTournamentBox);
  if (!info || IsPracticeArea() || k < 0 || k >= kTeeSets) return;
  m_bTeeChecked[k] = IsDlgButtonChecked(static_cast<int>(nID)) == BST_CHECKED;
  // Either way the old position is lost. Checking a box again stores the origin, so in shot path
  // mode the step goes back to placing that tee, unless a lower set is also waiting.
  info->m_tees[k][m_nHole - 1] = m_bTeeChecked[k] ? kUnplacedTee : kUnusedTee;
  if (CViewDocument* document = m_pTool->GetDocument()) document->SetModifiedFlag(TRUE);
  m_pTool->ForgetPoints();
  Refresh();
}

void CHoleInfoDlg::SetMode(int mode) {
  if (IsPracticeArea()) return;
  m_nMode = mode;
  if (m_pTool) m_pTool->ForgetPoints();
  ApplyMode();
  Refresh();
}

void CHoleInfoDlg::OnShotPathMode() { SetMode(kHoleModeShotPath); }
void CHoleInfoDlg::OnPinMode() { SetMode(kHoleModePins); }
void CHoleInfoDlg::OnOutOfBoundsMode() { SetMode(kHoleModeOutOfBounds); }
void CHoleInfoDlg::OnGalleryMode() { SetMode(kHoleModeGallery); }

// ---- out-of-bounds lines and gallery sections ----

void CHoleInfoDlg::StepLine(bool gallery, int direction) {
  const CCoursePositionInfo* info = Positions();
  if (!info || IsPracticeArea()) return;
  const int h = m_nHole - 1;
  const int count = (gallery ? info->m_galleries[h] : info->m_outOfBounds[h]).GetCount();
  short& current = gallery ? m_nGalleryLine[h] : m_nOutOfBoundsLine[h];
  // At either end, or with a single line, the clamp gives the same number and nothing changes.
  const int next = std::clamp(current + direction, 0, std::max(0, count - 1));
  if (next == current) return;
  current = static_cast<short>(next);
  m_pTool->ForgetPoints();
  ShowLines();
  if (gallery) ShowDensity();
  const bool points = LineHasPoints(gallery ? info->m_galleries[h] : info->m_outOfBounds[h], next);
  Enable(gallery ? kNewSection : kNewOutOfBounds, points);
  Enable(gallery ? kDeleteSection : kDeleteOutOfBounds, points);
  Refresh();
}

void CHoleInfoDlg::NewLine(bool gallery) {
  CCoursePositionInfo* info = Positions();
  if (!info || IsPracticeArea()) return;
  const int h = m_nHole - 1;
  CPolylineList& lines = gallery ? info->m_galleries[h] : info->m_outOfBounds[h];
  short& current = gallery ? m_nGalleryLine[h] : m_nOutOfBoundsLine[h];
  // An empty line is reused before a new one is added: with 4, 0 and 3 points in the lines, the
  // second becomes current and the count stays three.
  int empty = -1;
  for (int i = 0; i < lines.GetCount() && empty < 0; ++i)
    if (lines.GetAt(i)->IsEmpty()) empty = i;
  if (empty < 0) {
    lines.Add(CPositionList());
    if (gallery) {
      std::vector<float>& densities = info->m_galleryDensities[h];
      // The list already has the new line, so the older ones number one less: with three lines the
      // densities are brought to two, and the new one makes three.
      densities.resize(static_cast<size_t>(lines.GetCount() - 1), static_cast<float>(kDefaultDensity));
      densities.push_back(static_cast<float>(kDefaultDensity));
    }
    empty = lines.GetCount() - 1;
  }
  current = static_cast<short>(empty);
  m_pTool->ForgetPoints();
  ShowLines();
  if (gallery) ShowDensity();
  // Both go off because the line is empty; PlacePoint turns them on with its first point.
  Enable(gallery ? kNewSection : kNewOutOfBounds, false);
  Enable(gallery ? kDeleteSection : kDeleteOutOfBounds, false);
  if (CViewDocument* document = m_pTool->GetDocument()) document->SetModifiedFlag(TRUE);
  Refresh();
}

void CHoleInfoDlg::DeleteLine(bool gallery) {
  CCoursePositionInfo* info = Positions();
  if (!info || IsPracticeArea()) return;
  const int h = m_nHole - 1;
  CPolylineList& lines = gallery ? info->m_galleries[h] : info->m_outOfBounds[h];
  short& current = gallery ? m_nGalleryLine[h] : m_nOutOfBoundsLine[h];
  // The points of the line go with it: no handle may name them any more.
  m_pTool->ForgetPoints();
  lines.RemoveAt(current);
  if (gallery) {
    std::vector<float>& densities = info->m_galleryDensities[h];
    // Densities are matched to galleries by index, so the entry goes with the line: 10, 50, 90
    // without the second is 10, 90.
    if (static_cast<size_t>(current) < densities.size()) densities.erase(densities.begin() + current);
  }
  // After removing the last of three lines, current drops from 2 to 1. With no line left it is 0,
  // and EnsureLines adds an empty one.
  if (current >= lines.GetCount()) current = static_cast<short>(std::max(0, lines.GetCount() - 1));
  EnsureLines();
  ShowLines();
  if (gallery) ShowDensity();
  EnableLineButtons(gallery);
  if (CViewDocument* document = m_pTool->GetDocument()) document->SetModifiedFlag(TRUE);
  Refresh();
}

void CHoleInfoDlg::OnOutOfBoundsSpin(NMHDR* pNotify, LRESULT* pResult) {
  const auto* spin = reinterpret_cast<const NMUPDOWN*>(pNotify);
  if (pResult) *pResult = 0;
  StepLine(false, spin && spin->iDelta < 0 ? -1 : 1);
}

void CHoleInfoDlg::OnSectionSpin(NMHDR* pNotify, LRESULT* pResult) {
  const auto* spin = reinterpret_cast<const NMUPDOWN*>(pNotify);
  if (pResult) *pResult = 0;
  StepLine(true, spin && spin->iDelta < 0 ? -1 : 1);
}

void CHoleInfoDlg::OnNewOutOfBounds() { NewLine(false); }
void CHoleInfoDlg::OnDeleteOutOfBounds() { DeleteLine(false); }
void CHoleInfoDlg::OnNewSection() { NewLine(true); }
void CHoleInfoDlg::OnDeleteSection() { DeleteLine(true); }

void CHoleInfoDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
  if (!m_density.m_hWnd) return;
  const int position = std::clamp(m_density.GetPos(), 0, 100);
  CString text;
  text.Format("%d%%", position);
  SetDlgItemText(kDensityText, text);
  // The text follows the drag, but the density is stored and the document marked only when the
  // movement ends.
  if (nSBCode != TB_ENDTRACK) return;
  CCoursePositionInfo* info = Positions();
  if (!info || IsPracticeArea()) return;
  const int h = m_nHole - 1;
  std::vector<float>& densities = info->m_galleryDensities[h];
  const size_t line = static_cast<size_t>(m_nGalleryLine[h]);
  if (line >= densities.size()) densities.resize(line + 1, static_cast<float>(kDefaultDensity));
  densities[line] = static_cast<float>(position);
  if (CViewDocument* document = m_pTool->GetDocument()) document->SetModifiedFlag(TRUE);
}
