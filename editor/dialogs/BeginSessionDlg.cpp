/*
 * Shows three radio buttons for how to start and keeps the answer in m_nChoice, which the click
 * handlers change. OnInitDialog loads the stored choice from the current user's registry before it
 * sets the buttons, and OnOK writes m_nChoice back, so a cancelled dialog leaves the registry as
 * it was.
 */
#include "editor/dialogs/BeginSessionDlg.h"

#include "base/registry/CRegistry.h"

namespace {

constexpr UINT kNewCourseRadio = 1256;
constexpr UINT kOpenCourseRadio = 1257;
constexpr UINT kOpenPreviousRadio = 1258;
constexpr const char* kEditorKey = "Layvane";
constexpr const char* kSettingsKey = "Settings";
constexpr const char* kChoiceValue = "BeginSession";

}  // namespace

BEGIN_MESSAGE_MAP(CBeginSessionDlg, CDialog)
  ON_BN_CLICKED(kNewCourseRadio, OnNewCourse)
  ON_BN_CLICKED(kOpenCourseRadio, OnOpenCourse)
  ON_BN_CLICKED(kOpenPreviousRadio, OnOpenPrevious)
END_MESSAGE_MAP()

CBeginSessionDlg::CBeginSessionDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

int CBeginSessionDlg::ReadStoredChoice() {
  long value = kNewCourse;
  CRegistry registry(HKEY_CURRENT_USER, kEditorKey);
  // A failed open leaves value at kNewCourse, the result for a first start.
  if (registry.Valid() && registry.OpenKey(kSettingsKey, TRUE)) registry.GetLong(kChoiceValue, value);
  return static_cast<int>(value);
}

void CBeginSessionDlg::StoreChoice(int choice) {
  CRegistry registry(HKEY_CURRENT_USER, kEditorKey);
  if (registry.Valid() && registry.OpenKey(kSettingsKey, TRUE))
    registry.SetLong(kChoiceValue, static_cast<DWORD>(choice));
}

BOOL CBeginSessionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_nChoice = ReadStoredChoice();
  // An unknown stored value shows the first choice but is kept as it is.
  UINT radio = kNewCourseRadio;
  if (m_nChoice == kOpenCourse) radio = kOpenCourseRadio;
  else if (m_nChoice == kOpenPrevious) radio = kOpenPreviousRadio;
  // CheckRadioButton clears the other buttons between the first and last id, so the three ids must
  // stay consecutive.
  CheckRadioButton(kNewCourseRadio, kOpenPreviousRadio, radio);
  return TRUE;
}

void CBeginSessionDlg::OnNewCourse() { m_nChoice = kNewCourse; }
void CBeginSessionDlg::OnOpenCourse() { m_nChoice = kOpenCourse; }
void CBeginSessionDlg::OnOpenPrevious() { m_nChoice = kOpenPrevious; }

void CBeginSessionDlg::OnOK() {
  StoreChoice(m_nChoice);
  CDialog::OnOK();
}
