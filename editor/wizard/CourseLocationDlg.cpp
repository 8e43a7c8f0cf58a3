/*
 * Offers a catalog folder's locations as radio buttons created at run time and leaves the chosen
 * file name in m_strLocation. OnInitDialog measures two placeholder controls, places the buttons
 * from the first towards the second and ticks the first button; OnOK reads the ticked one's
 * caption back.
 */
#include "editor/wizard/CourseLocationDlg.h"

#include <algorithm>

#include "editor/wizard/CourseLocation.h"

namespace {

constexpr UINT kTopPlaceholder = 1137;
constexpr UINT kBottomPlaceholder = 1104;
constexpr int kMaxRadioStep = 25;

}  // namespace

CCourseLocationDlg::CCourseLocationDlg(const CString& catalogFolder, CWnd* pParent)
    : CDialog(IDD, pParent), m_strFolder(catalogFolder) {}

CCourseLocationDlg::~CCourseLocationDlg() = default;

// From 10 to 100, four radios would be 30 apart, are held to 25 and land at 10, 35, 60 and 85; ten
// radios get a step of 10 and end at 100.
std::vector<int> CCourseLocationDlg::RadioTops(int top, int bottom, int count) {
  std::vector<int> tops;
  if (count <= 0) return tops;
  // One radio has no spacing to spread; it takes the top place.
  const int step = count > 1 ? std::min((bottom - top) / (count - 1), kMaxRadioStep) : 0;
  for (int i = 0; i < count; ++i) tops.push_back(top + i * step);
  return tops;
}

BOOL CCourseLocationDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CRect top(0, 0, 0, 0), bottom(0, 0, 0, 0);
  if (CWnd* first = GetDlgItem(kTopPlaceholder)) {
    first->GetWindowRect(&top);
    // GetWindowRect gives screen coordinates, but Create places a child relative to the dialog.
    ScreenToClient(&top);
  }
  if (CWnd* last = GetDlgItem(kBottomPlaceholder)) {
    last->GetWindowRect(&bottom);
    ScreenToClient(&bottom);
  }
  const std::vector<CString> titles = ListCourseLocations(m_strFolder);
  const std::vector<int> tops = RadioTops(top.top, bottom.top, static_cast<int>(titles.size()));
  for (size_t i = 0; i < titles.size(); ++i) {
    auto radio = std::make_unique<CButton>();
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
    // The first button opens the group within which the automatic radios clear each other.
    if (i == 0) style |= WS_GROUP;
    const CRect place(top.left, tops[i], top.right, tops[i] + top.Height());
    // A button that fails to be created is skipped, so positions in m_radios need not match those
    // in titles.
    if (!radio->Create(titles[i], style, place, this, kFirstRadioId + static_cast<UINT>(i))) continue;
    m_radios.push_back(std::move(radio));
  }
  if (!m_radios.empty()) m_radios.front()->SetCheck(BST_CHECKED);
  return TRUE;
}

void CCourseLocationDlg::OnOK() {
  // Stays empty when no radio is ticked, as with a folder without locations.
  m_strLocation.Empty();
  for (const auto& radio : m_radios)
    if (radio->GetCheck() == BST_CHECKED) {
      CString title;
      radio->GetWindowText(title);
      // Restores the extension that ListCourseLocations removed.
      m_strLocation = title + ".ini";
      break;
    }
  CDialog::OnOK();
}
