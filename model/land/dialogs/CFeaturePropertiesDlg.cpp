/*
 * Lets the user give a land shape, path or terrain object another texture, and for shapes and
 * paths also an amount with a unit. The caller fills the public members before DoModal;
 * OnInitDialog shows them, and OK writes the picker's selection back into the same members and
 * notes whether it changed. The two amount dialogs share all their code and differ only in
 * template, limits and range message.
 */
#include "model/land/dialogs/CFeaturePropertiesDlg.h"

#include <cstring>

#include "language/Language.h"
#include "platform/mfc/DataExchange.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr UINT kIdsInflateRange = 59113;
constexpr UINT kIdsWidthRange = 59114;

bool SameTexture(const GUID& a, WORD ia, const GUID& b, WORD ib) {
  return ia == ib && std::memcmp(&a, &b, sizeof a) == 0;
}

// Takes the picker's selection; true when it differs from the texture held.
bool TakeSelection(const CTexturePickerCombo& picker, GUID& guid, WORD& index) {
  // Starting from the held texture means that a call which fills in nothing can never show up as a
  // change.
  GUID chosen = guid;
  WORD chosenIndex = index;
  // An empty picker, or one with no selection, keeps the held texture.
  if (!picker.GetSelectedTexture(&chosen, &chosenIndex)) return false;
  const bool changed = !SameTexture(chosen, chosenIndex, guid, index);
  guid = chosen;
  index = chosenIndex;
  return changed;
}

// The control must be subclassed before it is filled, because the entries go to its window. A
// texture that is not in the list leaves the first entry selected, as FillTextures set it.
void OpenPicker(CTexturePickerCombo& picker, CDialog* dialog, CTextureLibrarySource* source, const GUID& guid,
                WORD index) {
  picker.SubclassDlgItem(CTexturePickerCombo::kControlId, dialog);
  if (picker.FillTextures(source)) picker.SelectTexture(guid, index);
}

}  // namespace

// Hidden radios stay in their group, so a unit keeps the same number in both unit systems.
void ShowUnitRadios(CWnd* pDialog) {
  if (pDialog == nullptr) return;
  const bool metric = InMetric();
  const UINT imperial[] = {CTextureAmountDlg::kInches, CTextureAmountDlg::kFeet, CTextureAmountDlg::kYards};
  const UINT metricIds[] = {CTextureAmountDlg::kCentimetres, CTextureAmountDlg::kMetres};
  for (UINT id : imperial)
    if (CWnd* w = pDialog->GetDlgItem(static_cast<int>(id))) w->ShowWindow(metric ? SW_HIDE : SW_SHOW);
  for (UINT id : metricIds)
    if (CWnd* w = pDialog->GetDlgItem(static_cast<int>(id))) w->ShowWindow(metric ? SW_SHOW : SW_HIDE);
}

// The number is the radio's position in the group, not its control id. An amount of 3 with unit 1
// gives 36 inches; with -1, no radio chosen, any amount gives 0.
double InchesPerUnit(int nUnit) {
  switch (nUnit) {
    case 0: return 1.0;
    case 1: return 12.0;
    case 2: return 36.0;
    case 3: return 0.39370078;
    case 4: return 39.37008;
    default: return 0.0;
  }
}

int DefaultLengthUnit() { return InMetric() ? 4 : 1; }

// ---- picker with an amount ----

BEGIN_MESSAGE_MAP(CTextureAmountDlg, CDialog)
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CTextureAmountDlg::CTextureAmountDlg(UINT nIDTemplate, CWnd* pParent, int nLowest, int nHighest, UINT nRangeMessage)
    : CDialog(nIDTemplate, pParent), m_nLowest(nLowest), m_nHighest(nHighest), m_nRangeMessage(nRangeMessage) {}

void CTextureAmountDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kAmountEdit, m_nAmount);
  DDX_Radio(pDX, kInches, m_nUnit);
}

BOOL CTextureAmountDlg::OnInitDialog() {
  // IsAmountChanged compares against these two, so they must hold the caller's values, taken
  // before any input.
  m_nOpenedAmount = m_nAmount;
  m_nOpenedUnit = m_nUnit;
  m_bTextureChanged = FALSE;
  CDialog::OnInitDialog();
  // The 32-bit message passes each limit whole, so a negative one such as -500 arrives intact. It
  // limits only the spin buttons; typed numbers are checked in OnOK.
  if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kAmountSpin)))
    spin->SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(m_nLowest), static_cast<LPARAM>(m_nHighest));
  OpenPicker(m_picker, this, m_pDocument, m_textureGuid, m_nTextureIndex);
  ShowUnitRadios(this);
  return TRUE;
}

void CTextureAmountDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // The amount it opened with is the caller's own value: left as it was, it passes, so that
  // a path 216 inches wide (548 cm) can have its texture changed in metric units.
  const bool untouched = !IsAmountChanged();
  // The limits apply to the number as typed, whatever its unit: 500 passes in inches and in
  // metres, a newly typed 501 does not.
  if (!untouched && (m_nAmount < m_nLowest || m_nAmount > m_nHighest)) {
    AfxMessageBox(m_nRangeMessage, MB_OK);
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(kAmountEdit))) {
      GotoDlgCtrl(edit);
      edit->SetSel(0, -1);
    }
    return;
  }
  // Taken only once the amount has passed, so a refused OK leaves the texture members as they
  // were.
  m_bTextureChanged = TakeSelection(m_picker, m_textureGuid, m_nTextureIndex) ? TRUE : FALSE;
  EndDialog(IDOK);
}

// Windows sends owner-draw messages to the parent of the control, so the dialog has to hand them
// on to the picker.
void CTextureAmountDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (nIDCtl == static_cast<int>(kPicker)) m_picker.DrawItem(lpDrawItemStruct);
}

void CTextureAmountDlg::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if (nIDCtl == static_cast<int>(kPicker)) m_picker.MeasureItem(lpMeasureItemStruct);
}

CShapePropertiesDlg::CShapePropertiesDlg(CWnd* pParent)
    : CTextureAmountDlg(IDD, pParent, kMinInflate, kMaxInflate, kIdsInflateRange) {}

CPathPropertiesDlg::CPathPropertiesDlg(CWnd* pParent)
    : CTextureAmountDlg(IDD, pParent, kMinWidth, kMaxWidth, kIdsWidthRange) {}

// ---- Land Properties ----

BEGIN_MESSAGE_MAP(CLandPropertiesDlg, CDialog)
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CLandPropertiesDlg::CLandPropertiesDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// Call this before DoModal: the numbers are turned into text once, in OnInitDialog.
void CLandPropertiesDlg::SetDetailInfo(int nPointCount, int nSavingPercent) {
  m_nPointCount = nPointCount;
  m_nSavingPercent = nSavingPercent;
}

BOOL CLandPropertiesDlg::OnInitDialog() {
  m_bTextureChanged = FALSE;
  CDialog::OnInitDialog();
  OpenPicker(m_picker, this, m_pDocument, m_textureGuid, m_nTextureIndex);
  CString text;
  text.Format("%d", m_nPointCount);
  SetDlgItemText(kPointCount, text);
  text.Format("%d%c", m_nSavingPercent, '%');
  SetDlgItemText(kSaving, text);
  return TRUE;
}

void CLandPropertiesDlg::OnOK() {
  m_bTextureChanged = TakeSelection(m_picker, m_textureGuid, m_nTextureIndex) ? TRUE : FALSE;
  // The check box is not part of a data exchange, so it is read here while the window still
  // exists.
  m_bApplyToAll = IsDlgButtonChecked(kApplyToAll) == BST_CHECKED ? TRUE : FALSE;
  EndDialog(IDOK);
}

void CLandPropertiesDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (nIDCtl == static_cast<int>(CTexturePickerCombo::kControlId)) m_picker.DrawItem(lpDrawItemStruct);
}

void CLandPropertiesDlg::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if (nIDCtl == static_cast<int>(CTexturePickerCombo::kControlId)) m_picker.MeasureItem(lpMeasureItemStruct);
}
