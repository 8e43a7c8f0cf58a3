/*
 * Edits a course's name, description and size for both dialog templates. The caller fills the
 * members, with sizes already in display units, before the dialog runs; the base OnInitDialog puts
 * them in the fields through DoDataExchange, and OnOK takes them back, checks the ranges and
 * resizes an existing course. With m_bNewCourse set nothing is resized here, and the values just
 * stay in the members.
 */
#include "editor/dialogs/CoursePropertiesDlg.h"

#include "base/registry/CRegistry.h"
#include "editor/doc/LayvaneDoc.h"
#include "language/Language.h"
#include "platform/mfc/Controls.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr UINT kHeightEdit = 1156;
constexpr UINT kWidthEdit = 1157;
constexpr UINT kNameEdit = 1158;
constexpr UINT kDescriptionEdit = 1159;
constexpr UINT kLibrariesList = 1166;
constexpr UINT kWidthLabel = 1192;
constexpr UINT kHeightLabel = 1193;
constexpr UINT kUseWizardCheck = 1259;
constexpr UINT kStrWidthMetres = 59147;
constexpr UINT kStrHeightMetres = 59148;
constexpr UINT kStrHeightRange = 59098;
constexpr UINT kStrWidthRange = 59099;
constexpr char kEditorKey[] = "Layvane";
constexpr char kUseWizardValue[] = "UseNCW";
constexpr double kInchesPerMetre = 39.37;
constexpr double kInchesPerYard = 36.0;

double InchesPerUnit(bool metric) { return metric ? kInchesPerMetre : kInchesPerYard; }

}  // namespace

// Adding 0.5 before the cast rounds a size to the nearest unit: 36000 inches show as 1000 yards or
// 914 metres, and 914 metres convert back to 35984 inches.
int InchesToDisplayUnits(int inches, bool metric) { return static_cast<int>(inches / InchesPerUnit(metric) + 0.5); }

int DisplayUnitsToInches(int units, bool metric) { return static_cast<int>(units * InchesPerUnit(metric) + 0.5); }

CCoursePropertiesDlg::CCoursePropertiesDlg(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {
  CRegistry settings(HKEY_CURRENT_USER, kEditorKey);
  DWORD value = 1;
  // Without a readable value the member keeps its default, TRUE.
  if (settings.Valid() && settings.GetLong(kUseWizardValue, value)) m_bUseWizard = value != 0 ? TRUE : FALSE;
}

CCoursePropertiesDlg::~CCoursePropertiesDlg() {
  CRegistry settings(HKEY_CURRENT_USER, kEditorKey);
  // This runs however the dialog ends. In this class only the data exchange changes the flag after
  // the constructor, so a cancel writes back the value that was read.
  if (settings.Valid()) settings.SetLong(kUseWizardValue, m_bUseWizard ? 1 : 0);
}

void CCoursePropertiesDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kDescriptionEdit, m_strDescription);
  DDX_Text(pDX, kHeightEdit, m_nLength);
  DDX_Text(pDX, kNameEdit, m_strName);
  DDX_Text(pDX, kWidthEdit, m_nWidth);
  // The check box may be absent from the template in use, and exchanging data with an absent
  // control would fail.
  if (GetDlgItem(kUseWizardCheck) != nullptr) DDX_Check(pDX, kUseWizardCheck, m_bUseWizard);
}

BOOL CCoursePropertiesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_nShownWidth = m_nWidth;
  m_nShownLength = m_nLength;
  if (InMetric()) {
    CString label;
    SetDlgItemText(kWidthLabel, GetString(kStrWidthMetres, label));
    SetDlgItemText(kHeightLabel, GetString(kStrHeightMetres, label));
  }
  if (HWND list = ::GetDlgItem(m_hWnd, kLibrariesList); list != nullptr && m_pDocument != nullptr) {
    CStringArray names;
    m_pDocument->GetLibrariesInUse(names);
    for (int i = 0; i < names.GetSize(); ++i) ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(names[i])));
  }
  return TRUE;
}

void CCoursePropertiesDlg::OnOK() {
  // Text that is no number makes the exchange fail; the dialog then stays open.
  if (!UpdateData(TRUE)) return;
  const bool metric = InMetric();
  const int limit = metric ? kLargestMetres : kLargestYards;
  auto inRange = [limit](int value) { return value >= kSmallestSize && value <= limit; };
  // The height is checked first: with both wrong only its message shows.
  for (const auto& [value, messageId] : {std::pair{m_nLength, kStrHeightRange}, std::pair{m_nWidth, kStrWidthRange}}) {
    if (inRange(value)) continue;
    CString units, text;
    GetLongUnits(units, static_cast<float>(3 * limit), metric);
    text.Format(messageId, limit, static_cast<LPCSTR>(units));
    AfxMessageBox(text, MB_OK);
    return;
  }
  // Only numbers the user changed resize the course: the size shown is rounded to whole
  // units, and taking it back as it stands would resize a course that nobody touched.
  // A number left as shown keeps the course's exact inches on its side.
  if (!m_bNewCourse && m_pDocument != nullptr && (m_nWidth != m_nShownWidth || m_nLength != m_nShownLength)) {
    // With 914 metres shown for both sides and the width changed to 900, the width becomes 35433
    // inches while the length keeps its exact 36000.
    const int width = m_nWidth != m_nShownWidth ? DisplayUnitsToInches(m_nWidth, metric) : m_pDocument->GetCourseWidth();
    const int length =
        m_nLength != m_nShownLength ? DisplayUnitsToInches(m_nLength, metric) : m_pDocument->GetCourseLength();
    // A refused resize keeps the dialog open with the user's numbers.
    if (!m_pDocument->ResizeCourse(width, length)) return;
  }
  EndDialog(IDOK);
}

void CCoursePropertiesDlg::OnCancel() {
  // Escape does not close the New Course dialog.
  if (m_bNewCourse) return;
  CDialog::OnCancel();
}
