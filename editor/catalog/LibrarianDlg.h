// The Librarian: a modeless tool window that hosts a library window under a tab control,
// one tab per page. The main view makes it on the Librarian command and shows or hides it
// afterwards; the New Course Wizard's window derives from it with the Power Catalog.
#pragma once

#include <memory>

#include "editor/catalog/LibraryWnd.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/Controls.h"

class CLayvaneView;
class CViewDocument;

class CLibrarianDlg : public CDialog {
 public:
  enum : UINT { IDD_LIBRARIAN = 283, IDD_WIZARD = 284, IDC_TABS = 1229, IDC_PLACE = 1230 };

  // With createNow the modeless window is made at once. A derived dialog with a library
  // window of its own passes FALSE and calls Create from its constructor, so that its
  // MakeLibraryWnd is the one called.
  CLibrarianDlg(UINT dialogId, CWnd* parent, BOOL createNow);
  ~CLibrarianDlg() override;

  // Keeps both and fills the library window.
  virtual void SetDocument(CViewDocument* document, CLayvaneView* view);
  // Selects the tab and shows its page.
  void SelectTab(int index);
  // Adds the page of a library the document took after the window was filled.
  void AddLibrary(int documentIndex);

  CLibraryWnd* GetLibraryWnd() const { return m_pLibraryWnd.get(); }
  CTabCtrl& GetTabs() { return m_Tabs; }
  UINT GetDialogId() const { return m_nDialogId; }
  CViewDocument* GetDocument() const { return m_pDocument; }
  CLayvaneView* GetView() const { return m_pView; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  // Closing, Escape and Enter hide the window; it lives as long as the view.
  void OnOK() override;
  void OnCancel() override;

 protected:
  // The library window, made when the dialog's window is: the catalog here; the wizard's
  // dialog makes the Power Catalog.
  virtual std::unique_ptr<CLibraryWnd> MakeLibraryWnd();

  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

  std::unique_ptr<CLibraryWnd> m_pLibraryWnd;
  CTabCtrl m_Tabs;
  UINT m_nDialogId;
  CViewDocument* m_pDocument = nullptr;
  CLayvaneView* m_pView = nullptr;
  // Distances from the client's right and bottom edges, kept when the window is resized.
  CSize m_TabsMargin{0, 0};
  CSize m_LibraryMargin{0, 0};
  bool m_bPlaced = false;
};
