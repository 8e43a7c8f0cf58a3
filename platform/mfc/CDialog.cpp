/*
 * Turns a dialog template resource into a window and carries it through initialisation, display
 * and ending. DoModal and both Create overloads meet in CreateFromTemplate, which parses the
 * template, has the window backend build the window, fills combo and list boxes and then sends
 * WM_INITDIALOG, which the message map leads to OnInitDialog. The OK and Cancel commands end in
 * EndDialog, where m_bModal decides between stopping the backend's modal loop and merely hiding
 * the window. The modal hook and the screenshot folder are shared by all dialogs of the process.
 */
#include "platform/mfc/CDialog.h"

#include <cstdlib>
#include <string>

#include "platform/mfc/CWinApp.h"
#include "platform/win32/internal/WindowBackend.h"
#include "platform/win32/ResourceTemplates.h"
#include "platform/win32/Resources.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

// The function-local static is built on first use, so the hook can be set or read even during
// static initialisation. It is returned by reference so that SetModalDialogHook can replace it.
ModalDialogHook& Hook() {
  static ModalDialogHook hook;
  return hook;
}

// The environment is read once, on the first call; later changes to the variable have no effect.
// An unset variable gives an empty string, which turns screenshots off.
const std::string& Folder() {
  static const std::string folder = [] {
    const char* env = std::getenv("LAYVANE_SAVE_SCREENSHOTS");
    return std::string(env ? env : "");
  }();
  return folder;
}

void SaveScreenshot(CDialog* dialog) {
  if (Folder().empty() || !dialog->m_hWnd) return;
  // The number is tested first because for a numbered template m_lpszTemplateName holds an integer
  // in a pointer and must not be read as text. Template 130 gives "dialog-130.png".
  std::string name = dialog->m_nIDTemplate ? std::to_string(dialog->m_nIDTemplate)
                                           : std::string(dialog->m_lpszTemplateName ? dialog->m_lpszTemplateName : "dialog");
  SaveWindowImage(dialog->m_hWnd, Folder() + "/dialog-" + name + ".png");
}

// Sends the combo and list strings of the dialog's initialisation data to its controls.
void RunDialogInit(HWND dialog, const void* data, size_t size) {
  auto records = ParseDialogInit(data, size);
  if (!records) return;
  for (const DialogInitInfo& record : *records) {
    UINT message = record.message;
    // The message number in a record is not sent as it stands: two values are mapped to the
    // add-string messages of combo and list boxes, and records with any other value are skipped.
    if (message == DLGINIT_ADDSTRING) message = CB_ADDSTRING;
    else if (message == 0x0401) message = LB_ADDSTRING;
    else continue;
    SendDlgItemMessage(dialog, record.controlId, message, 0, reinterpret_cast<LPARAM>(record.text.c_str()));
  }
}

}  // namespace

ModalDialogHook SetModalDialogHook(ModalDialogHook hook) {
  // The previous hook is handed back so that a caller can restore it afterwards.
  ModalDialogHook old = Hook();
  Hook() = std::move(hook);
  return old;
}

std::string ScreenshotFolder() {
  return Folder();
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_pParentWnd(pParentWnd),
      m_nIDTemplate(nIDTemplate) {}

// The name is kept as a pointer, not copied, so a string passed here must stay alive until the
// window has been created.
CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {
  // MAKEINTRESOURCE packs a number into a pointer: a "name" of 130 sets both ids to 130, while a
  // real string leaves them at 0.
  if (IS_INTRESOURCE(lpszTemplateName)) {
    m_nIDTemplate = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    m_nIDHelp = m_nIDTemplate;
  }
}

CDialog::~CDialog() {
  // The derived part of the object is already gone here, so virtual calls made during this
  // destruction reach CDialog's versions, not the overrides.
  if (m_hWnd) DestroyWindow();
}

BOOL CDialog::CreateFromTemplate(CWnd* pParentWnd, bool modal) {
  if (m_hWnd || !m_lpszTemplateName) return FALSE;
  HINSTANCE instance = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
  HRSRC resource = FindResource(instance, m_lpszTemplateName, RT_DIALOG);
  if (!resource) return FALSE;
  const void* data = LockResource(LoadResource(instance, resource));
  DWORD size = SizeofResource(instance, resource);
  std::string error;
  auto info = ParseDialogTemplate(data, size, &error);
  if (!info) {
    TRACE("dialog %u: %s\n", m_nIDTemplate, error.c_str());
    return FALSE;
  }
  CWnd* parent = pParentWnd ? pParentWnd : m_pParentWnd;
  // Only a modal dialog falls back on the main window; a modeless one without a parent stays
  // unowned.
  if (!parent && modal) parent = AfxGetMainWnd();
  m_pParentWnd = parent;
  HWND owner = parent ? parent->m_hWnd : nullptr;
  if (!(info->style & WS_CHILD)) {
    // A dialog is owned by its parent's top-level window.
    while (owner && (::GetWindowLongPtr(owner, GWL_STYLE) & WS_CHILD)) owner = ::GetParent(owner);
  }
  m_bModal = modal ? TRUE : FALSE;
  m_nModalResult = -1;
  HWND hwnd = GetWindowBackend().CreateDialogWindow(*info, owner, static_cast<void*>(this), instance);
  if (!hwnd) return FALSE;
  // The backend was given this object and may have bound the window during creation; Attach is
  // needed only when m_hWnd is still null.
  if (!m_hWnd) Attach(hwnd);
  // Combo and list strings of the template's initialisation data come before WM_INITDIALOG.
  if (HRSRC init = FindResource(instance, m_lpszTemplateName, RT_DLGINIT))
    RunDialogInit(hwnd, LockResource(LoadResource(instance, init)), SizeofResource(instance, init));
  // A template placed at 0,0 counts as having no position of its own and is centred even without
  // DS_CENTER. Child dialogs keep their place.
  bool center = (info->style & DS_CENTER) || (info->x == 0 && info->y == 0);
  if (center && !(info->style & WS_CHILD)) CenterWindow(parent);
  HWND focus = nullptr;
  for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    // Comparing all three bits at once demands a visible tab stop and also rejects a disabled
    // control; the first match becomes the proposed focus.
    if ((::GetWindowLongPtr(child, GWL_STYLE) & (WS_TABSTOP | WS_DISABLED | WS_VISIBLE)) == (WS_TABSTOP | WS_VISIBLE)) {
      focus = child;
      break;
    }
  }
  LRESULT setFocus = SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), 0);
  // The WM_INITDIALOG handler may have destroyed the window, which counts as a failed creation.
  if (!m_hWnd) return FALSE;
  if ((info->style & WS_VISIBLE) || modal) ::ShowWindow(m_hWnd, SW_SHOW);
  // A nonzero answer to WM_INITDIALOG asks for the default focus; an OnInitDialog that sets the
  // focus itself returns FALSE to keep it.
  if (setFocus && focus && ::IsWindow(focus)) ::SetFocus(focus);
  if (!modal) SaveScreenshot(this);
  return TRUE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  return OnInitDialog();
}

BOOL CDialog::OnInitDialog() {
  // Copies the member variables into the controls, so an override must set its members before
  // calling this version if they are to show.
  UpdateData(FALSE);
  return TRUE;
}

INT_PTR CDialog::DoModal() {
  if (!CreateFromTemplate(nullptr, true)) {
    if (m_hWnd) DestroyWindow();
    return -1;
  }
  // The handle is kept locally because m_hWnd may be cleared if the window is destroyed while the
  // loop runs.
  HWND hwnd = m_hWnd;
  int result = GetWindowBackend().RunModalDialog(hwnd, [this, hwnd] {
    if (!::IsWindow(hwnd) || !GetWindowBackend().IsModalDialogRunning(hwnd)) return;
    // The picture is taken before the hook runs, since the hook may end the dialog.
    SaveScreenshot(this);
    if (Hook()) Hook()(this);
  });
  if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
  m_bModal = FALSE;
  return m_nModalResult = result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  m_nIDTemplate = nIDTemplate;
  m_nIDHelp = nIDTemplate;
  m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
  return CreateFromTemplate(pParentWnd, false);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  if (IS_INTRESOURCE(lpszTemplateName)) m_nIDTemplate = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
  return CreateFromTemplate(pParentWnd, false);
}

void CDialog::EndDialog(int nResult) {
  // Stored before the window check, so the result is kept even without a window. In the modal case
  // only the loop is told to stop and DoModal destroys the window; a modeless window is just
  // hidden and lives until it is destroyed explicitly or by the destructor.
  m_nModalResult = nResult;
  if (!m_hWnd) return;
  if (m_bModal)
    GetWindowBackend().EndModalDialog(m_hWnd, nResult);
  else
    ::ShowWindow(m_hWnd, SW_HIDE);
}

void CDialog::OnOK() {
  // When the data exchange fails, for example on validation, the dialog stays open.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  if (!pWndCtrl || !pWndCtrl->m_hWnd) return;
  ::SetFocus(pWndCtrl->m_hWnd);
  // Controls that support text selection get their whole text selected, so typing replaces it.
  if (::SendMessage(pWndCtrl->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
    ::SendMessage(pWndCtrl->m_hWnd, EM_SETSEL, 0, -1);
}

// Walks forward among the focused window's siblings, or from the dialog's first child when nothing
// has the focus. It does not wrap round: past the last tab stop the focus stays where it is.
void CDialog::NextDlgCtrl() const {
  HWND focus = ::GetFocus();
  HWND next = focus ? ::GetWindow(focus, GW_HWNDNEXT) : ::GetWindow(m_hWnd, GW_CHILD);
  while (next && !(::GetWindowLongPtr(next, GWL_STYLE) & WS_TABSTOP)) next = ::GetWindow(next, GW_HWNDNEXT);
  if (next) ::SetFocus(next);
}

void CDialog::PrevDlgCtrl() const {
  HWND focus = ::GetFocus();
  HWND prev = focus ? ::GetWindow(focus, GW_HWNDPREV) : nullptr;
  while (prev && !(::GetWindowLongPtr(prev, GWL_STYLE) & WS_TABSTOP)) prev = ::GetWindow(prev, GW_HWNDPREV);
  if (prev) ::SetFocus(prev);
}

void CDialog::SetDefID(UINT nID) {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    LRESULT code = ::SendMessage(child, WM_GETDLGCODE, 0, 0);
    // Only push buttons report one of these two codes, so other controls keep their style. Every
    // other push button is reset, which leaves no default at all when nID matches none.
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
    bool isDefault = static_cast<UINT>(::GetDlgCtrlID(child)) == nID;
    ::SendMessage(child, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
}

// The low word carries the control id and the high word a marker: a default button with id 1 gives
// 0x534B0001. Zero means that no default button was found.
DWORD CDialog::GetDefID() const {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    if (::SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
      return MAKELONG(::GetDlgCtrlID(child), 0x534B);  // DC_HASDEFID
  return 0;
}

void CDialog::MapDialogRect(LPRECT lpRect) const {
  ::MapDialogRect(m_hWnd, lpRect);
}
