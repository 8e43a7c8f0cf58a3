// The scrolling thumbnail grid of the Librarian and of the New Course Wizard: one page at a
// time (the host dialog's tabs choose it), items in rows under category headers, drawn as
// push-button cells, explained by tooltips, previewed at full size (or played, for sounds)
// while the right button is held, and dragged into the course views with the left button.
// CCatalogWnd fills it from the document's libraries, the Power Catalog from its folder.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "editor/catalog/LibraryItem.h"
#include "model/sound/CSoundSource.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/Controls.h"

class CLayvaneView;
class CViewDocument;

// A category header: its text and where it stands in the page.
struct CLibraryCategory {
  CString m_strName;
  // The kind of the items it heads; 0 heads whatever kind comes next.
  int m_nKind = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

// One tab of the window.
class CLibraryPage {
 public:
  explicit CLibraryPage(const CString& name = CString()) : m_strName(name) {}
  virtual ~CLibraryPage() = default;
  CLibraryPage(const CLibraryPage&) = delete;
  CLibraryPage& operator=(const CLibraryPage&) = delete;

  CLibraryCategory& AddCategory(const CString& name, int kind = 0);
  void RemoveLastCategory();
  // Takes the item; it is listed in the order added.
  CLibraryItem* AddItem(std::unique_ptr<CLibraryItem> item);
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  CLibraryItem* GetItem(int i) const;
  int GetCategoryCount() const { return static_cast<int>(m_categories.size()); }
  const CLibraryCategory& GetCategory(int i) const { return *m_categories[static_cast<size_t>(i)]; }

  CString m_strName;
  std::vector<std::unique_ptr<CLibraryItem>> m_items;
  std::vector<std::unique_ptr<CLibraryCategory>> m_categories;
  int m_nSelected = -1;
  int m_nScrollPos = 0;
  int m_nScrollRange = 0;
  bool m_bFilled = false;
};

// The full-size picture of an item, shown while the right button is held.
class CCatalogPreviewWnd : public CWnd {
 public:
  CCatalogPreviewWnd();
  ~CCatalogPreviewWnd() override;
  // A top-most bordered popup of the item's image size at (x, y) on the screen, moved to
  // stay on it.
  BOOL Create(CLibraryItem* item, int x, int y);
  CLibraryItem* GetItem() const { return m_pItem; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  CLibraryItem* m_pItem = nullptr;
};

class CLibraryWnd : public CWnd {
  DECLARE_DYNAMIC(CLibraryWnd)
 public:
  static constexpr int kGap = 7;
  static constexpr int kLineStep = 20;
  static constexpr int kHeaderPad = 10;
  static constexpr int kHeaderTextInset = 5;
  static constexpr UINT kScrollBarId = 1;
  static constexpr UINT_PTR kTipTimer = 1;
  static constexpr UINT kTipDelay = 200;

  CLibraryWnd();
  ~CLibraryWnd() override;

  // The host's tab control, which gets one tab per page appended.
  void SetTabControl(CTabCtrl* tabs) { m_pTabs = tabs; }
  void SetDocument(CViewDocument* document, CLayvaneView* view);
  CViewDocument* GetDocument() const { return m_pDocument; }
  CLayvaneView* GetView() const { return m_pView; }

  // Fills and lays out the window, once its host knows the document.
  void Init();
  virtual void Fill() {}
  void Layout();
  void ShowPage(int index);
  // The item whose cell holds the client point on the current page, or -1.
  int HitTest(CPoint point) const;
  virtual void SelectItem(int index);
  virtual bool StartDrag(CLibraryItem* item);

  // Appends the page and its tab; returns its index.
  int AppendPage(std::unique_ptr<CLibraryPage> page);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CLibraryPage* GetPage(int i) const;
  int GetCurrentPage() const { return m_nCurrentPage; }
  CLibraryPage* CurrentPage() const { return GetPage(m_nCurrentPage); }
  int GetScrollPosition() const;
  // Scrolls the current page as a scroll-bar code would (SB_LINEUP ...); thumb codes take pos.
  void Scroll(UINT code, int pos = 0);
  // The text of the tooltip now shown; empty when none.
  const CString& GetTipText() const { return m_strTip; }
  bool IsPreviewShown() const { return m_bPreview; }
  CCatalogPreviewWnd* GetPreview() const { return m_pPreview.get(); }

  // Places the items and headers of one page for a usable width; header text sizes come
  // from `extent`. The page's scroll range becomes the last row's top, its position 0.
  static void LayoutPage(CLibraryPage& page, int usableWidth, int topMargin,
                         const std::function<CSize(const CString&)>& extent);
  // Where a scroll-bar code takes the position, clamped to 0..range.
  static int ScrollTarget(UINT code, int pos, int current, int range, int pageHeight);
  // The tooltip text of an item: its name, else the name of its kind.
  static CString TipTextOf(const CLibraryItem& item);
  // The cell of an item in page coordinates: its box grown by the gap to the right and down.
  static CRect CellOf(const CLibraryItem& item);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnClose();
  afx_msg void OnCaptureChanged(CWnd* window);
  DECLARE_MESSAGE_MAP()

  // Stops what the right button started: the preview sound, the popup, the capture.
  void EndPreview();
  void StopPreviewSound();
  void InvalidateItem(int index);
  int UsableWidth() const;
  int ClientHeight() const;
  void UpdateScrollBar();
  void HideTip();

  std::vector<std::unique_ptr<CLibraryPage>> m_pages;
  int m_nCurrentPage = -1;
  int m_nTopMargin = 0;
  CRect m_rcHover;
  std::unique_ptr<CCatalogPreviewWnd> m_pPreview;
  bool m_bPreview = false;
  CSoundSource m_SoundSource;
  int m_nScrollBarWidth = 0;
  CScrollBar m_ScrollBar;
  CTabCtrl* m_pTabs = nullptr;
  CViewDocument* m_pDocument = nullptr;
  CLayvaneView* m_pView = nullptr;
  CString m_strTip;
  CString m_strPendingTip;
  CPoint m_ptTip;
};
