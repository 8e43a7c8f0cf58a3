// Dialogs built from the dialog templates of the resource chain, modal (their own loop)
// or modeless.
#pragma once

#include <functional>
#include <string>

#include "platform/mfc/CWnd.h"
#include "platform/mfc/DataExchange.h"

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // Modal: runs until EndDialog and answers its result; -1 when the template is missing
  // or damaged.
  virtual INT_PTR DoModal();
  // Modeless.
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  virtual BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  void EndDialog(int nResult);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

  void GotoDlgCtrl(CWnd* pWndCtrl);
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void SetDefID(UINT nID);
  DWORD GetDefID() const;
  void MapDialogRect(LPRECT lpRect) const;

  UINT m_nIDHelp = 0;
  LPCSTR m_lpszTemplateName = nullptr;
  CWnd* m_pParentWnd = nullptr;
  UINT m_nIDTemplate = 0;
  BOOL m_bModal = FALSE;
  int m_nModalResult = -1;

 protected:
  afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
  BOOL CreateFromTemplate(CWnd* pParentWnd, bool modal);

  DECLARE_MESSAGE_MAP()
};

// Tests answer modal dialogs here: the hook runs once each modal dialog is showing and its
// loop runs, and ends it as a user would (EndDialog, a click on a button, a key).
using ModalDialogHook = std::function<void(CDialog*)>;
ModalDialogHook SetModalDialogHook(ModalDialogHook hook);
// Where PNG images of the dialogs go when they are shown (empty: none): the environment's
// LAYVANE_SAVE_SCREENSHOTS.
std::string ScreenshotFolder();
