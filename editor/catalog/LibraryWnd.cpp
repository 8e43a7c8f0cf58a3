/*
 * Lays out pages of catalog items, paints and scrolls them, and turns mouse moves and clicks into
 * tips, selection and drags. Layout stores positions in page coordinates, and painting and hit
 * testing apply the current page's scroll position, so scrolling needs no new layout. The window
 * owns its pages and a page owns its items, while the preview popup only points at an item and has
 * to go before the pages do. Switching pages and scrolling both drop the hover box and the tip,
 * because they belong to a cell that has moved.
 */
#include "editor/catalog/LibraryWnd.h"

#include <algorithm>

#include "editor/catalog/CatalogDragDrop.h"
#include "language/Language.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/win32/Windows.h"

namespace {

constexpr COLORREF kBackground = RGB(192, 192, 192);

// Kinds without a case share the default string.
CString KindText(int kind) {
  UINT id = 24103;
  switch (kind) {
    case CLibraryItem::kTexture: id = 59021; break;
    case CLibraryItem::kCourseObject: id = 59022; break;
    case CLibraryItem::kStructure: id = 59024; break;
    case CLibraryItem::kSound: id = 59025; break;
    case CLibraryItem::kPanorama: id = 59026; break;
    case CLibraryItem::kPowerHole: id = 59077; break;
    default: break;
  }
  CString text;
  GetString(id, text);
  return text;
}

}  // namespace

// ---- CLibraryPage ----

CLibraryCategory& CLibraryPage::AddCategory(const CString& name, int kind) {
  auto category = std::make_unique<CLibraryCategory>();
  category->m_strName = name;
  category->m_nKind = kind;
  m_categories.push_back(std::move(category));
  return *m_categories.back();
}

void CLibraryPage::RemoveLastCategory() {
  if (!m_categories.empty()) m_categories.pop_back();
}

// The page takes ownership; the returned pointer is good for as long as the page keeps the item.
CLibraryItem* CLibraryPage::AddItem(std::unique_ptr<CLibraryItem> item) {
  if (!item) return nullptr;
  m_items.push_back(std::move(item));
  return m_items.back().get();
}

// Callers rely on null for a bad index: HitTest returns -1 for no hit, and its result is passed
// straight in.
CLibraryItem* CLibraryPage::GetItem(int i) const {
  return i >= 0 && i < GetItemCount() ? m_items[static_cast<size_t>(i)].get() : nullptr;
}

// ---- CCatalogPreviewWnd ----

BEGIN_MESSAGE_MAP(CCatalogPreviewWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CCatalogPreviewWnd::CCatalogPreviewWnd() = default;

// The window goes while this class's handlers still exist.
CCatalogPreviewWnd::~CCatalogPreviewWnd() {
  if (m_hWnd) DestroyWindow();
}

BOOL CCatalogPreviewWnd::Create(CLibraryItem* item, int x, int y) {
  if (!item) return FALSE;
  // The item is not owned and must outlive this window, which draws it on each paint.
  m_pItem = item;
  // Two more pixels make room for the one-pixel border on both sides. A picture 300 wide gives a
  // window of 302, and at x 900 on a screen of 1024 it moves to 722.
  const int width = std::max(item->GetImageWidth(), 1) + 2;
  const int height = std::max(item->GetImageHeight(), 1) + 2;
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN), screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  // Kept on the screen: moved left or up when it would run off, never past the top left.
  if (x + width > screenWidth) x = screenWidth - width;
  if (y + height > screenHeight) y = screenHeight - height;
  x = std::max(x, 0);
  y = std::max(y, 0);
  LPCSTR cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW));
  return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls, "", WS_POPUP | WS_BORDER | WS_VISIBLE, x, y, width, height,
                  nullptr, nullptr);
}

// The picture itself serves as the background, so no blank fill shows before the paint.
BOOL CCatalogPreviewWnd::OnEraseBkgnd(CDC* dc) {
  if (m_pItem && dc) m_pItem->Draw(dc);
  return TRUE;
}

void CCatalogPreviewWnd::OnPaint() {
  CPaintDC dc(this);
  if (m_pItem) m_pItem->Draw(&dc);
}

// ---- CLibraryWnd ----

IMPLEMENT_DYNAMIC(CLibraryWnd, CWnd)

BEGIN_MESSAGE_MAP(CLibraryWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEWHEEL()
  ON_WM_TIMER()
  ON_WM_CLOSE()
  ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CLibraryWnd::CLibraryWnd() {
  m_nScrollBarWidth = std::max(1, ::GetSystemMetrics(SM_CXVSCROLL) - ::GetSystemMetrics(SM_CXBORDER));
  // An empty rectangle means the mouse is over no item.
  m_rcHover.SetRectEmpty();
}

CLibraryWnd::~CLibraryWnd() {
  // The preview points at an item of a page, and destroying the window clears the pages.
  m_pPreview.reset();
  if (m_hWnd) DestroyWindow();
}

void CLibraryWnd::SetDocument(CViewDocument* document, CLayvaneView* view) {
  m_pDocument = document;
  m_pView = view;
}

void CLibraryWnd::Init() {
  m_nTopMargin = 0;
  // Must come before Layout, which places only the items already on the pages.
  Fill();
  Layout();
}

CLibraryPage* CLibraryWnd::GetPage(int i) const {
  return i >= 0 && i < GetPageCount() ? m_pages[static_cast<size_t>(i)].get() : nullptr;
}

int CLibraryWnd::AppendPage(std::unique_ptr<CLibraryPage> page) {
  if (!page) return -1;
  m_pages.push_back(std::move(page));
  const int index = GetPageCount() - 1;
  // Tabs are inserted at the page's own index, so tab and page numbers agree.
  if (m_pTabs && m_pTabs->m_hWnd) m_pTabs->InsertItem(index, m_pages.back()->m_strName);
  return index;
}

// Without a window the client width counts as 0 and the result is negative; LayoutPage then puts
// each item in a row of its own.
int CLibraryWnd::UsableWidth() const {
  CRect client(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&client);
  return client.Width() - m_nScrollBarWidth;
}

int CLibraryWnd::ClientHeight() const {
  CRect client(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&client);
  return client.Height();
}

// The cell adds the gap on the right and below, so neighbours in a row touch and no strip between
// them is left unpainted or unclickable.
CRect CLibraryWnd::CellOf(const CLibraryItem& item) {
  CRect cell;
  item.GetRect(&cell);
  cell.right += kGap;
  cell.bottom += kGap;
  return cell;
}

// Walks the items once, filling rows from left to right and placing headers where the kind
// changes. Items of one kind must therefore stand together, and the categories must follow the
// order of the items' kinds.
void CLibraryWnd::LayoutPage(CLibraryPage& page, int usableWidth, int topMargin,
                             const std::function<CSize(const CString&)>& extent) {
  int x = 0, y = topMargin, previousKind = 0, previousHeight = 0;
  size_t nextHeader = 0;
  bool firstHeader = true;
  auto placeHeader = [&](CLibraryCategory& header) {
    x = 0;
    // Steps past the row above. Directly after another header previousHeight is -kGap, so the step
    // is 0 and the headers stack without a gap.
    if (!firstHeader) y += previousHeight + kGap;
    firstHeader = false;
    // Without a measuring function a header is only as large as its padding.
    const CSize size = extent ? extent(header.m_strName) : CSize(0, 0);
    header.x = 0;
    header.y = y;
    header.width = size.cx + kHeaderPad;
    header.height = size.cy + kHeaderPad;
    y += header.height;
    // The next block's rows start below the header, not below the row before it.
    previousHeight = -kGap;
  };
  for (auto& owned : page.m_items) {
    CLibraryItem& item = *owned;
    // previousKind starts at 0, so the first item of a real kind brings out the first header.
    if (item.GetKind() != previousKind && nextHeader < page.m_categories.size()) {
      // Headers of kinds that list nothing stand empty before the one of this kind.
      while (nextHeader < page.m_categories.size()) {
        // With headers for kinds 1, 2 and 4 and items of kinds 1 and 4 only, the first item of
        // kind 4 places the headers of both 2 and 4. A header of kind 0 fits any item and ends the
        // run.
        CLibraryCategory& header = *page.m_categories[nextHeader++];
        placeHeader(header);
        if (header.m_nKind == 0 || header.m_nKind == item.GetKind()) break;
      }
    }
    // In a usable width of 200, an item 64 wide at x 140 would end at 204 and so wraps. The test
    // for x above 0 keeps an item wider than the page from leaving an empty row before it.
    if (x > 0 && x + item.GetWidth() > usableWidth) {
      x = 0;
      y += item.GetHeight() + kGap;
    }
    item.SetPosition(x, y);
    x += item.GetWidth() + kGap;
    previousKind = item.GetKind();
    previousHeight = item.GetHeight();
  }
  // Headers left after the last item still show.
  while (nextHeader < page.m_categories.size()) placeHeader(*page.m_categories[nextHeader++]);
  // When an item comes last, y is the top of its row, so scrolling to the end brings that row to
  // the top of the window. An empty page gives 0.
  page.m_nScrollRange = std::max(0, y - topMargin);
  // A new layout starts at the top; OnSize puts the old position back itself.
  page.m_nScrollPos = 0;
}

void CLibraryWnd::Layout() {
  const int usable = UsableWidth();
  CClientDC* dc = nullptr;
  // Keeps the device context alive through the loop, because the measuring function holds only a
  // bare pointer to it.
  std::unique_ptr<CClientDC> owned;
  if (m_hWnd) {
    owned = std::make_unique<CClientDC>(this);
    dc = owned.get();
  }
  // Without a window the text is estimated at 8 pixels a character and 13 high, so five letters
  // count as 40x13.
  auto extent = [dc](const CString& text) { return dc ? dc->GetTextExtent(text) : CSize(8 * text.GetLength(), 13); };
  for (auto& page : m_pages) LayoutPage(*page, usable, m_nTopMargin, extent);
  UpdateScrollBar();
  if (m_hWnd) Invalidate();
}

void CLibraryWnd::UpdateScrollBar() {
  CLibraryPage* page = CurrentPage();
  if (!m_ScrollBar.m_hWnd) return;
  m_ScrollBar.SetScrollRange(0, page ? page->m_nScrollRange : 0);
  m_ScrollBar.SetScrollPos(page ? page->m_nScrollPos : 0);
}

void CLibraryWnd::StopPreviewSound() {
  if (g_bSoundAvailable) m_SoundSource.Stop();
}

void CLibraryWnd::ShowPage(int index) {
  // Comes before the index check, so a refused index also silences the sound.
  StopPreviewSound();
  if (index < 0 || index >= GetPageCount()) return;
  m_nCurrentPage = index;
  // Pages keep their own scroll position, so the bar has to take over the new page's range and
  // position.
  UpdateScrollBar();
  m_rcHover.SetRectEmpty();
  HideTip();
  if (m_hWnd) Invalidate();
}

int CLibraryWnd::GetScrollPosition() const {
  CLibraryPage* page = CurrentPage();
  return page ? page->m_nScrollPos : 0;
}

// The top margin is compared in window coordinates and the cells in page coordinates: a point at y
// 30 with the page scrolled by 200 is looked up at 230. A point in the gap belongs to the item
// left of it or above it.
int CLibraryWnd::HitTest(CPoint point) const {
  CLibraryPage* page = CurrentPage();
  if (!page || point.y < m_nTopMargin) return -1;
  const CPoint at(point.x, point.y + page->m_nScrollPos);
  for (int i = 0; i < page->GetItemCount(); ++i)
    if (CellOf(*page->GetItem(i)).PtInRect(at)) return i;
  return -1;
}

void CLibraryWnd::InvalidateItem(int index) {
  CLibraryPage* page = CurrentPage();
  CLibraryItem* item = page ? page->GetItem(index) : nullptr;
  if (!item || !m_hWnd) return;
  CRect cell = CellOf(*item);
  // Back from page to window coordinates, the reverse of HitTest.
  cell.OffsetRect(0, -page->m_nScrollPos);
  InvalidateRect(&cell, TRUE);
}

void CLibraryWnd::SelectItem(int index) {
  CLibraryPage* page = CurrentPage();
  CLibraryItem* item = page ? page->GetItem(index) : nullptr;
  if (!item) return;
  // The old cell is marked for repainting while m_nSelected still names it; with nothing selected
  // the index finds no item and the call does nothing.
  InvalidateItem(page->m_nSelected);
  page->m_nSelected = index;
  InvalidateItem(index);
  // Paints at once, so the cell already looks pushed in when the drag starts.
  if (m_hWnd) UpdateWindow();
  StartDrag(item);
}

bool CLibraryWnd::StartDrag(CLibraryItem* item) {
  return item != nullptr && RunCatalogDrag(*item, this);
}

// Works on its arguments alone. With a range of 500, a page down of 100 from 480 gives 580 and is
// cut to 500; an unknown code keeps the current position.
int CLibraryWnd::ScrollTarget(UINT code, int pos, int current, int range, int pageHeight) {
  int target = current;
  switch (code) {
    case SB_LINEUP: target = current - kLineStep; break;
    case SB_LINEDOWN: target = current + kLineStep; break;
    case SB_PAGEUP: target = current - pageHeight; break;
    case SB_PAGEDOWN: target = current + pageHeight; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: target = pos; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = range; break;
    default: break;
  }
  // The upper bound is kept at 0 or more because std::clamp needs its bounds in order.
  return std::clamp(target, 0, std::max(range, 0));
}

void CLibraryWnd::Scroll(UINT code, int pos) {
  CLibraryPage* page = CurrentPage();
  if (!page) return;
  const int target = ScrollTarget(code, pos, page->m_nScrollPos, page->m_nScrollRange, ClientHeight());
  // While the thumb is dragged, the work below runs even when the position is unchanged.
  if (target == page->m_nScrollPos && code != SB_THUMBTRACK) return;
  page->m_nScrollPos = target;
  // The hover box is in screen coordinates and no longer matches the cell under it once the page
  // has moved.
  m_rcHover.SetRectEmpty();
  HideTip();
  if (m_hWnd) Invalidate();
  if (m_ScrollBar.m_hWnd) m_ScrollBar.SetScrollPos(target);
}

CString CLibraryWnd::TipTextOf(const CLibraryItem& item) {
  return item.m_strName.IsEmpty() ? KindText(item.GetKind()) : item.m_strName;
}

void CLibraryWnd::HideTip() {
  if (m_hWnd) KillTimer(kTipTimer);
  // m_strTip is set only when the tip is shown, so text in it means a tip is on the screen.
  if (!m_strTip.IsEmpty()) ::HideToolTipText();
  m_strTip.Empty();
  m_strPendingTip.Empty();
}

void CLibraryWnd::EndPreview() {
  // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED to this window
  // at once, and OnCaptureChanged then finds nothing left to do.
  m_bPreview = false;
  m_pPreview.reset();
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

// ---- messages ----

int CLibraryWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // The height of 1 is a placeholder; OnSize gives the bar its real place.
  CRect bar(0, 0, m_nScrollBarWidth, 1);
  m_ScrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, bar, this, kScrollBarId);
  return 0;
}

void CLibraryWnd::OnDestroy() {
  StopPreviewSound();
  // Must precede clearing the pages, since the preview window draws an item they own.
  EndPreview();
  HideTip();
  m_pages.clear();
  m_nCurrentPage = -1;
  CWnd::OnDestroy();
}

void CLibraryWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (m_ScrollBar.m_hWnd) m_ScrollBar.MoveWindow(std::max(cx - m_nScrollBarWidth, 0), 0, m_nScrollBarWidth, cy);
  // Rows wrap at the new width; each page keeps the item it showed at the top.
  const int usable = UsableWidth();
  CClientDC dc(this);
  for (auto& page : m_pages) {
    // LayoutPage resets the position to 0, so it is saved first and then cut to the new range: 700
    // becomes 450 when wider rows shorten the range to 450.
    const int keep = page->m_nScrollPos;
    LayoutPage(*page, usable, m_nTopMargin, [&dc](const CString& text) { return dc.GetTextExtent(text); });
    page->m_nScrollPos = std::min(keep, page->m_nScrollRange);
  }
  UpdateScrollBar();
  Invalidate();
}

BOOL CLibraryWnd::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, kBackground);
  return TRUE;
}

void CLibraryWnd::OnPaint() {
  CPaintDC dc(this);
  CRect clip;
  dc.GetClipBox(&clip);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&clip, kBackground);
  // Narrows only the overlap tests below; the device context's own clipping is unchanged.
  if (clip.top < m_nTopMargin) clip.top = m_nTopMargin;
  CLibraryPage* page = CurrentPage();
  if (!page) return;
  const int scroll = page->m_nScrollPos;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  for (const auto& header : page->m_categories) {
    CRect box(header->x, header->y - scroll, header->x + header->width, header->y - scroll + header->height);
    CRect meet;
    if (meet.IntersectRect(&box, &clip))
      dc.TextOut(header->x + kHeaderTextInset, header->y + kHeaderTextInset - scroll, header->m_strName);
  }
  for (int i = 0; i < page->GetItemCount(); ++i) {
    CLibraryItem* item = page->GetItem(i);
    CRect cell = CellOf(*item);
    cell.OffsetRect(0, -scroll);
    CRect meet;
    // Skipping cells outside the clip box matters because a library item loads its picture again
    // each time it is drawn.
    if (!meet.IntersectRect(&cell, &clip)) continue;
    const bool pushed = i == page->m_nSelected;
    dc.FillSolidRect(&cell, ::GetSysColor(COLOR_BTNFACE));
    CRect edge = cell;
    dc.DrawEdge(&edge, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // One pixel more moves the picture right and down with the sunken edge.
    const int inset = pushed ? 4 : 3;
    // The item adds its own position to the origin: for a raised item at y 300 and a scroll of
    // 200, the origin is 3 - 200 = -197 and its box starts at 103.
    item->DrawInCell(&dc, CPoint(inset, inset - scroll));
  }
}

void CLibraryWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)bar;
  Scroll(code, int(pos));
}

void CLibraryWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
  switch (key) {
    case VK_PRIOR: Scroll(SB_PAGEUP); return;
    case VK_NEXT: Scroll(SB_PAGEDOWN); return;
    case VK_HOME: Scroll(SB_TOP); return;
    case VK_END: Scroll(SB_BOTTOM); return;
    // The number pad's digits page only while Shift is held; otherwise they go on to the base
    // class.
    case VK_NUMPAD9: if (shift) { Scroll(SB_PAGEUP); return; } break;
    case VK_NUMPAD3: if (shift) { Scroll(SB_PAGEDOWN); return; } break;
    case VK_NUMPAD7: if (shift) { Scroll(SB_TOP); return; } break;
    case VK_NUMPAD1: if (shift) { Scroll(SB_BOTTOM); return; } break;
    default: break;
  }
  CWnd::OnKeyDown(key, repeat, flags);
}

BOOL CLibraryWnd::OnMouseWheel(UINT, short delta, CPoint) {
  // One line step for each message, however large the wheel's delta is.
  Scroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN);
  return TRUE;
}

void CLibraryWnd::OnMouseMove(UINT flags, CPoint point) {
  CWnd::OnMouseMove(flags, point);
  CPoint screen = point;
  ClientToScreen(&screen);
  // Moves within the same cell end here, so they neither restart the delay nor hide a tip already
  // shown.
  if (!m_rcHover.IsRectEmpty() && m_rcHover.PtInRect(screen)) return;
  CLibraryPage* page = CurrentPage();
  const int index = HitTest(point);
  CLibraryItem* item = page ? page->GetItem(index) : nullptr;
  if (!item) {
    HideTip();
    m_rcHover.SetRectEmpty();
    return;
  }
  CRect cell = CellOf(*item);
  cell.OffsetRect(0, -page->m_nScrollPos);
  ClientToScreen(&cell);
  m_rcHover = cell;
  // Has to run before the new text is set, because it empties m_strPendingTip and stops the timer.
  HideTip();
  m_strPendingTip = TipTextOf(*item);
  m_ptTip = CPoint(screen.x + 12, screen.y + 16);
  SetTimer(kTipTimer, kTipDelay, nullptr);
}

void CLibraryWnd::OnTimer(UINT_PTR id) {
  if (id != kTipTimer) {
    CWnd::OnTimer(id);
    return;
  }
  // Windows timers repeat, so this one is stopped after its first tick.
  KillTimer(kTipTimer);
  if (m_strPendingTip.IsEmpty()) return;
  m_strTip = m_strPendingTip;
  ::ShowToolTipText(m_hWnd, m_ptTip, m_strTip);
}

void CLibraryWnd::OnLButtonDown(UINT flags, CPoint point) {
  (void)flags;
  // A click during a preview only ends it and selects nothing.
  if (m_bPreview) {
    EndPreview();
    return;
  }
  SetFocus();
  HideTip();
  const int index = HitTest(point);
  if (index >= 0) SelectItem(index);
}

void CLibraryWnd::OnRButtonDown(UINT flags, CPoint point) { CWnd::OnRButtonDown(flags, point); }

void CLibraryWnd::OnRButtonUp(UINT flags, CPoint point) {
  (void)flags;
  (void)point;
  // Without the capture there is nothing to end here, so an ordinary right click leaves the sound
  // playing.
  if (::GetCapture() == m_hWnd) {
    StopPreviewSound();
    EndPreview();
  }
}

void CLibraryWnd::OnCaptureChanged(CWnd* window) {
  (void)window;
  // Another window took the mouse: the button's release will not come here.
  if (m_bPreview && ::GetCapture() != m_hWnd) {
    m_bPreview = false;
    m_pPreview.reset();
  }
}

void CLibraryWnd::OnClose() {
  StopPreviewSound();
  // The window is hidden, not destroyed, so its pages, scroll positions and selection are still
  // there when it is shown again.
  ShowWindow(SW_HIDE);
}
