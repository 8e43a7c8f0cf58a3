/*
 * Runs modeless dialogs around one height in inches, m_fHeight, which the slider, the
 * default-height button and a newly taken item all write. OnInitDialog attaches the controls, then
 * ChooseScale picks a scale and the virtual UseScale rebuilds the slider, labels and texts from
 * the stored values. Later input arrives through OnHScroll and OnPlusMinusChanged, which both end
 * in UpdatePlusMinusRange. Closing leads to PostNcDestroy, which calls OnClosed unless Delete
 * began the closing, and then frees the object.
 */
#include "editor/dialogs/ObjectHeightDlg.h"

#include <cmath>

#include "base/bitmaps/CDib.h"
#include "editor/dialogs/ObjectHeightUnits.h"
#include "language/Language.h"
#include "model/objects/CObjectManager.h"
#include "model/objects/ObjectFill.h"

namespace {

constexpr UINT kIdsMultipleProperties = 59140;
constexpr UINT kIdsClickToAdd = 59141;
constexpr UINT kIdsDone = 59142;
constexpr UINT kIdsObjectProperties = 59143;
constexpr UINT kIdsMeters = 23009;
constexpr UINT kIdsCentimetres = 23003;
constexpr UINT kIdsFeet = 23012;
constexpr UINT kIdsInches = 23013;

CString Text(UINT nId) {
  CString s;
  GetString(nId, s);
  return s;
}

}  // namespace

// ---- the base ----

BEGIN_MESSAGE_MAP(CObjectHeightDlg, CDialog)
  ON_WM_HSCROLL()
  ON_EN_CHANGE(CObjectHeightDlg::kPlusMinusEdit, OnPlusMinusChanged)
  ON_BN_CLICKED(CObjectHeightDlg::kFeetButton, OnFeet)
  ON_BN_CLICKED(CObjectHeightDlg::kInchesButton, OnInches)
  ON_BN_CLICKED(CObjectHeightDlg::kPicture, OnPictureClicked)
END_MESSAGE_MAP()

CObjectHeightDlg::CObjectHeightDlg(UINT nIDTemplate, CWnd* pParent, float fHeight, int nPlusMinus,
                                   CObjectManager* pManager)
    : CDialog(nIDTemplate, pParent),
      m_nPlusMinus(nPlusMinus),
      m_fHeight(fHeight),
      m_pManager(pManager),
      m_nTemplate(nIDTemplate) {
  // With the metric switch the "feet" scale is labelled in metres and the "inches" scale in
  // centimetres, but slider positions still count feet and inches.
  const bool metric = InMetric();
  m_longUnit = Text(metric ? kIdsMeters : kIdsFeet);
  m_shortUnit = Text(metric ? kIdsCentimetres : kIdsInches);
}

CObjectHeightDlg::~CObjectHeightDlg() {
  // The button lets go of the picture before the thumbnail, which this dialog owns, is deleted.
  m_picture.SetPicture(nullptr);
  delete m_pThumbnail;
}

BOOL CObjectHeightDlg::Open() {
  if (!Create(m_nTemplate, m_pParentWnd)) {
    delete this;
    return FALSE;
  }
  ShowWindow(SW_SHOW);
  return TRUE;
}

bool CObjectHeightDlg::Metric() const { return InMetric(); }

// The radio button is the one record of the current scale, so the answer means something only
// while the window exists and after UseScale has checked a button.
BOOL CObjectHeightDlg::IsFeet() const { return IsDlgButtonChecked(kFeetButton) == BST_CHECKED ? TRUE : FALSE; }

BOOL CObjectHeightDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_spin.SubclassDlgItem(kPlusMinusSpin, this);
  m_edit.SubclassDlgItem(kPlusMinusEdit, this);
  m_heightText.SubclassDlgItem(kHeightText, this);
  m_topLabel.SubclassDlgItem(kTopLabel, this);
  m_unitLabel.SubclassDlgItem(kUnitLabel, this);
  m_slider.SubclassDlgItem(kHeightSlider, this);
  m_picture.SubclassDlgItem(kPicture, this);
  // Set only after the controls are attached. Until then UpdatePlusMinusRange and
  // OnPlusMinusChanged return early, as they would work on controls without windows.
  m_bReady = 1;
  ChooseScale(true);
  // FALSE keeps the height the dialog was opened with; only the picture and the default height are
  // fetched.
  RefreshItem(FALSE);
  SetDlgItemText(kFeetButton, m_longUnit);
  SetDlgItemText(kInchesButton, m_shortUnit);
  m_spin.SetRange32(0, 20);
  CenterWindow();
  return TRUE;
}

void CObjectHeightDlg::ChooseScale(bool bOpening) {
  // The two tests differ at exactly 48 inches: a dialog opened at 48 shows 4 feet, while a default
  // of 48 taken later lands on the inches scale, at its top position.
  UseScale(bOpening ? m_fHeight >= object_units::kFeetScaleFrom : m_fHeight > object_units::kFeetScaleFrom);
}

// The radio button must be set first, since the text and range updates below read the scale back
// through IsFeet. The stored height is not altered: 50 inches sits at position 4 in feet (50 / 12
// = 4.17) and stays 50 until the slider moves.
void CObjectHeightDlg::UseScale(bool bFeet) {
  CheckRadioButton(kFeetButton, kInchesButton, bFeet ? kFeetButton : kInchesButton);
  const object_units::SliderScale s = bFeet ? object_units::FeetScale(m_fHeight, m_nPlusMinus, Metric())
                                            : object_units::InchesScale(m_fHeight, m_nPlusMinus, Metric());
  m_slider.SetRange(s.low, s.high, TRUE);
  m_slider.SetPos(s.position);
  SetDlgItemText(kLowLabel, s.lowLabel.c_str());
  SetDlgItemText(kTopLabel, s.highLabel.c_str());
  ShowPlusMinus(s.plusMinusShown);
  UpdateHeightText();
  UpdatePlusMinusRange();
}

void CObjectHeightDlg::UpdateHeightText() {
  const bool feet = IsFeet() != FALSE;
  SetDlgItemText(kUnitLabel, feet ? m_longUnit : m_shortUnit);
  SetDlgItemText(kHeightText, object_units::HeightText(m_fHeight, feet, Metric()).c_str());
}

// Draws the plus/minus as a band around the thumb and limits the spin to suit the slider position.
// With 24 inches on the feet scale and the thumb at 10, v is 2, the band runs from 8 to 12 and the
// spin's limit is 7.
void CObjectHeightDlg::UpdatePlusMinusRange() {
  if (!m_bReady) return;
  const bool feet = IsFeet() != FALSE;
  const int p = m_slider.GetPos();
  const int v = object_units::PlusMinusOnScale(m_nPlusMinus, feet);
  const int m = object_units::PlusMinusLimit(p, feet, Metric());
  SetDlgItemText(kPlusMinusUnit, feet ? m_longUnit : m_shortUnit);
  m_slider.SetSelection(p - v, p + v);
  m_slider.Invalidate();
  m_spin.SetRange32(0, m);
  // Moving to a smaller height lowers the limit, so a spin position above it is pulled down.
  if (m_spin.GetPos32() > m) m_spin.SetPos32(m);
}

// Empty or unreadable text counts as 0. The number is read in the unit of the checked radio
// button, so 2 on the feet scale gives 24 inches, or 79 with the metric switch.
int CObjectHeightDlg::GetPlusMinus() {
  BOOL bOk = FALSE;
  const int n = static_cast<int>(GetDlgItemInt(kPlusMinusEdit, &bOk, FALSE));
  return object_units::PlusMinusToInches(bOk ? n : 0, IsFeet() != FALSE, Metric());
}

// The plus/minus held in inches: what the user typed, or what the dialog was opened with,
// which the feet scale can only show rounded.
float CObjectHeightDlg::GetRandomHeight() { return RandomHeight(m_fHeight, static_cast<float>(m_nPlusMinus)); }

// Setting the text raises the edit's change notification before the call returns, and the flag
// makes OnPlusMinusChanged ignore it. Otherwise 20 inches, shown as 2 feet, would be read back and
// stored as 24.
void CObjectHeightDlg::ShowPlusMinus(int nShown) {
  m_bWritingPlusMinus = TRUE;
  SetDlgItemInt(kPlusMinusEdit, static_cast<UINT>(nShown), FALSE);
  m_bWritingPlusMinus = FALSE;
}

BOOL CObjectHeightDlg::RefreshItem(BOOL bTakeHeight) {
  // With no visible library window or no manager, the present picture and default height stay as
  // they are.
  if (g_pObjectEditor == nullptr || !g_pObjectEditor->IsLibraryWindowVisible() || m_pManager == nullptr) {
    return m_bHasPicture;
  }
  CDib* pThumbnail = m_pManager->GetCurrentThumbnail();
  if (pThumbnail != nullptr) {
    m_fDefaultHeight = m_pManager->GetCurrentDefaultHeight();
    if (bTakeHeight) {
      // The height has to be stored before ChooseScale, which picks the scale from it.
      m_fHeight = m_fDefaultHeight;
      ChooseScale(false);
    }
  }
  // Ownership of the thumbnail passes to the dialog here. A null one clears the picture but leaves
  // the height and its default alone.
  SetPicture(pThumbnail);
  return m_bHasPicture;
}

// A negative height means that there is no default, and the button is then greyed.
void CObjectHeightDlg::SetDefaultHeight(float fHeight) {
  m_fDefaultHeight = fHeight;
  if (CWnd* pButton = GetDlgItem(kUseDefaultHeight)) pButton->EnableWindow(fHeight >= 0.0f);
}

// Takes ownership of the bitmap. The one held before is deleted once the button has its successor,
// so a caller must pass a different bitmap each time, or null.
void CObjectHeightDlg::SetPicture(CDib* pPicture) {
  m_picture.SetPicture(pPicture);
  delete m_pThumbnail;
  m_pThumbnail = pPicture;
  m_bHasPicture = pPicture != nullptr ? 1 : 0;
  // The picture can be set before the window exists; there is nothing to repaint then.
  if (m_picture.m_hWnd != nullptr) m_picture.Invalidate();
}

void CObjectHeightDlg::Activate() {
  if (m_hWnd != nullptr) SetActiveWindow();
}

// Closes without calling OnClosed, for an owner that already knows. A live window frees the object
// through PostNcDestroy; without a window that call would not come, so the object is deleted
// directly. Either way the pointer is dead afterwards.
void CObjectHeightDlg::Delete() {
  m_bNotifyClose = FALSE;
  if (m_hWnd != nullptr) {
    DestroyWindow();
  } else {
    delete this;
  }
}

void CObjectHeightDlg::ShowLibrary() {
  if (g_pObjectEditor != nullptr) g_pObjectEditor->ShowLibraryWindow();
}

// The inherited handler calls EndDialog, which would only hide a modeless dialog. Destroying the
// window is what leads to the delete in PostNcDestroy.
void CObjectHeightDlg::OnCancel() { DestroyWindow(); }

void CObjectHeightDlg::OnOK() { DestroyWindow(); }

void CObjectHeightDlg::PostNcDestroy() {
  // OnClosed must run before the delete, while the derived part and its pointers still exist.
  if (m_bNotifyClose) OnClosed();
  delete this;
}

void CObjectHeightDlg::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
  // Other controls can send the same message, so anything but the height slider is ignored.
  if (pScrollBar == nullptr || pScrollBar->m_hWnd != m_slider.m_hWnd) return;
  // Positions are whole units, so a move replaces the exact height: 50 inches, shown at 4 feet,
  // becomes 60 at position 5.
  m_fHeight = object_units::SliderToInches(m_slider.GetPos(), IsFeet() != FALSE);
  UpdateHeightText();
  UpdatePlusMinusRange();
}

void CObjectHeightDlg::OnPlusMinusChanged() {
  // Changes made during set-up or by ShowPlusMinus are not the user's and must not replace the
  // stored inches.
  if (!m_bReady || m_bWritingPlusMinus) return;
  m_bPlusMinusEdited = TRUE;
  m_nPlusMinus = GetPlusMinus();
  UpdatePlusMinusRange();
}

// A click on a unit switches the slider to it, so that its positions keep meaning that unit.
void CObjectHeightDlg::OnFeet() { UseFeetScale(); }
void CObjectHeightDlg::OnInches() { UseInchesScale(); }

void CObjectHeightDlg::OnPictureClicked() { ShowLibrary(); }

// ---- click placement ----

CObjectPlacementDlg::CObjectPlacementDlg(CWnd* pParent, CObjectManager* pManager)
    : CObjectHeightDlg(IDD_PLACEMENT, pParent, pManager != nullptr ? pManager->GetCurrentDefaultHeight() : 0.0f, 0,
                       pManager) {}

BOOL CObjectPlacementDlg::OnInitDialog() {
  CObjectHeightDlg::OnInitDialog();
  // OK and Cancel would both merely close this dialog and Apply has no handler here, so one button
  // is kept, relabelled from kIdsDone.
  for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(kApply), static_cast<UINT>(kUseDefaultHeight)}) {
    if (CWnd* p = GetDlgItem(id)) p->ShowWindow(SW_HIDE);
  }
  SetDlgItemText(IDCANCEL, Text(kIdsDone));
  SetWindowText(Text(kIdsClickToAdd));
  return TRUE;
}

void CObjectPlacementDlg::OnClosed() {
  if (m_pManager != nullptr) m_pManager->EndClickPlacement();
}

// ---- object properties ----

BEGIN_MESSAGE_MAP(CObjectPropertiesDlg, CObjectHeightDlg)
  ON_BN_CLICKED(CObjectHeightDlg::kUseDefaultHeight, OnUseDefaultHeight)
END_MESSAGE_MAP()

CObjectPropertiesDlg::CObjectPropertiesDlg(CWnd* pParent, float fHeight, int nPlusMinus, CObjectManager* pManager,
                                           BOOL bSingle)
    : CObjectHeightDlg(IDD_PLACEMENT, pParent, fHeight, nPlusMinus, pManager),
      m_bSingle(bSingle ? 1 : 0),
      m_fOpeningHeight(fHeight),
      m_nOpeningPlusMinus(nPlusMinus) {}

BOOL CObjectPropertiesDlg::OnInitDialog() {
  CObjectHeightDlg::OnInitDialog();
  if (CWnd* p = GetDlgItem(kApply)) p->ShowWindow(SW_HIDE);
  SetWindowText(Text(kIdsMultipleProperties));
  // The base has just given the spin a fixed range of 0 to 20; this restores the limit that
  // follows the slider.
  UpdatePlusMinusRange();
  // The value stays the same, but the call sets the button's state: RefreshItem enabled it
  // regardless, and a default still at -1 must grey it.
  SetDefaultHeight(m_fDefaultHeight);
  // The two buttons take the places of Cancel and Apply, Apply being hidden.
  auto place = [this](UINT id, int x, int y) {
    if (CWnd* p = GetDlgItem(id)) {
      CRect r;
      p->GetWindowRect(&r);
      p->MoveWindow(x, y, r.Width(), r.Height());
    }
  };
  place(IDCANCEL, 155, 170);
  place(IDOK, 75, 170);
  // One object has no spread. ShowPlusMinus writes only the edit, so the stored value is cleared
  // too, and the opening value with it so that OnOK sees no difference.
  if (m_bSingle) {
    ShowPlusMinus(0);
    m_nPlusMinus = 0;
    m_nOpeningPlusMinus = 0;
    for (UINT id : {static_cast<UINT>(kPlusMinusEdit), static_cast<UINT>(kPlusMinusSpin),
                    static_cast<UINT>(kPlusMinusUnit), static_cast<UINT>(kPlusMinusLabel)}) {
      if (CWnd* p = GetDlgItem(id)) p->ShowWindow(SW_HIDE);
    }
    SetWindowText(Text(kIdsObjectProperties));
  }
  return TRUE;
}

// The argument is ignored on purpose: choosing another item does not overwrite the height, and the
// user takes the default with its own button.
BOOL CObjectPropertiesDlg::RefreshItem(BOOL) {
  if (CWnd* p = GetDlgItem(kUseDefaultHeight)) p->EnableWindow(TRUE);
  return CObjectHeightDlg::RefreshItem(FALSE);
}

void CObjectPropertiesDlg::SetDefaultHeight(float fHeight) { CObjectHeightDlg::SetDefaultHeight(fHeight); }

void CObjectPropertiesDlg::OnUseDefaultHeight() {
  if (m_fDefaultHeight < 0.0f) return;
  m_fHeight = m_fDefaultHeight;
  ChooseScale(false);
}

void CObjectPropertiesDlg::OnOK() {
  // Heights change only when the user changed the height or the plus/minus, so that an
  // untouched dialog gives no new heights.
  const BOOL bHeights = m_fHeight != m_fOpeningHeight || (m_bPlusMinusEdited && m_nPlusMinus != m_nOpeningPlusMinus);
  // The changes are applied before DestroyWindow, since that call ends with this object deleted. A
  // height opened at 50 inches and slid back to 4 feet is now 48, so it counts as changed.
  if ((bHeights || m_bItemChosen) && m_pManager != nullptr) m_pManager->ApplyProperties(bHeights, m_bItemChosen);
  DestroyWindow();
}

// Runs after OK as well as Cancel, because both destroy the window.
void CObjectPropertiesDlg::OnClosed() {
  if (m_pManager != nullptr) m_pManager->ClosePropertiesDialog();
}

// ---- forest tool ----

BEGIN_MESSAGE_MAP(CForestToolDlg, CObjectHeightDlg)
  ON_WM_HSCROLL()
  ON_BN_CLICKED(CObjectHeightDlg::kApply, OnApply)
END_MESSAGE_MAP()

CForestToolDlg::CForestToolDlg(CWnd* pParent, float fHeight, CObjectManager* pManager, CForestTool* pTool)
    : CObjectHeightDlg(IDD_FOREST, pParent, fHeight, 0, pManager), m_pTool(pTool) {}

BOOL CForestToolDlg::OnInitDialog() {
  // The spacing slider is made ready before the base set-up, which reaches UpdateSpacingText
  // through the virtual UseScale and UpdateHeightText and reads the slider's position there.
  m_spacing.SubclassDlgItem(kSpacingSlider, this);
  m_spacing.SetRange(1, 100, TRUE);
  m_spacing.SetPos(50);
  CObjectHeightDlg::OnInitDialog();
  UpdateSpacingText();
  return TRUE;
}

void CForestToolDlg::UpdateSpacingLabels() {
  const bool feet = IsFeet() != FALSE;
  SetDlgItemText(kSpacingLow, object_units::SpacingNumber(1, feet, Metric()).c_str());
  SetDlgItemText(kSpacingHigh, object_units::SpacingNumber(100, feet, Metric()).c_str());
}

// The base call comes first because the spacing labels follow the radio button it sets. The
// spacing slider keeps its position, so 50 changes in meaning between 50 inches and 50 feet.
void CForestToolDlg::UseScale(bool bFeet) {
  CObjectHeightDlg::UseScale(bFeet);
  UpdateSpacingLabels();
}

void CForestToolDlg::UpdateHeightText() {
  CObjectHeightDlg::UpdateHeightText();
  UpdateSpacingText();
}

void CForestToolDlg::UpdateSpacingText() {
  if (m_spacing.m_hWnd == nullptr) return;
  const bool feet = IsFeet() != FALSE;
  CString text;
  // Format takes untyped variable arguments, so both strings must be passed as plain character
  // pointers.
  text.Format("%s %s", object_units::SpacingNumber(m_spacing.GetPos(), feet, Metric()).c_str(),
              static_cast<LPCSTR>(feet ? m_longUnit : m_shortUnit));
  SetDlgItemText(kSpacingText, text);
}

// The result is in inches: position 50 gives 600 on the feet scale. Without a slider window the
// starting position, 50, is used.
float CForestToolDlg::GetSpacing() {
  return object_units::SpacingToInches(m_spacing.m_hWnd != nullptr ? m_spacing.GetPos() : 50, IsFeet() != FALSE);
}

void CForestToolDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // The spacing slider is handled here and leaves the height alone; other scrolling goes to the
  // base.
  if (pScrollBar != nullptr && pScrollBar->m_hWnd == m_spacing.m_hWnd) {
    UpdateSpacingText();
    return;
  }
  CObjectHeightDlg::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CForestToolDlg::OnApply() {
  if (m_pTool != nullptr) m_pTool->FillSelectedLandShape();
}

void CForestToolDlg::OnClosed() {
  CForestTool* pTool = m_pTool;
  // Cleared before the tool is told, so that an OnApply reached during that call would do nothing.
  m_pTool = nullptr;
  if (pTool != nullptr) pTool->OnDialogClosed();
}
