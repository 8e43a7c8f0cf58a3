/*
 * Runs a rubber-band drag as a nested event loop. TrackRubberBand resets the state, publishes the
 * tracker in g_active and blocks in the loop, while HandleMessage turns input into changes of
 * m_rect and ends the loop on button release or Esc. Redraw keeps the single inverted frame on
 * screen in step with m_rect.
 */
#include "platform/mfc/CRectTracker.h"

#include "platform/mfc/CWnd.h"
#include "platform/win32/internal/WindowBackend.h"

namespace {
CRectTracker* g_active = nullptr;
}

CRectTracker::CRectTracker(LPCRECT lpSrcRect, UINT nStyle) : m_nStyle(nStyle) {
  if (lpSrcRect) m_rect = *lpSrcRect;
}

CRectTracker* CRectTracker::Active() {
  return g_active;
}

void CRectTracker::DrawTrackerRect(LPCRECT lpRect, CWnd*, CDC* pDC, CWnd*) {
  // The dotted frame inverts what is under it, so drawing it again takes it away.
  CRect r(*lpRect);
  r.NormalizeRect();
  if (pDC) pDC->DrawFocusRect(&r);
}

void CRectTracker::AdjustRect(int, LPRECT) {}

void CRectTracker::OnChangedRect(const CRect&) {}

void CRectTracker::Draw(CDC* pDC) const {
  if (!pDC) return;
  CRect r = m_rect;
  r.NormalizeRect();
  pDC->DrawFocusRect(&r);
}

void CRectTracker::Redraw() {
  if (!m_pWnd || !m_pWnd->m_hWnd) return;
  CClientDC dc(m_pWnd);
  // Erases with the rectangle last drawn, because m_rect has already moved on and inverting it
  // would leave the old frame behind.
  if (m_hasDrawn) DrawTrackerRect(&m_drawn, m_pWnd, &dc, m_pWnd);
  m_hasDrawn = false;
  if (!m_done) {
    m_drawn = m_rect;
    DrawTrackerRect(&m_drawn, m_pWnd, &dc, m_pWnd);
    m_hasDrawn = true;
  }
}

BOOL CRectTracker::HandleMessage(MSG* pMsg) {
  switch (pMsg->message) {
    case WM_MOUSEMOVE: {
      POINT p{GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)};
      // Messages for another window carry that window's client coordinates, while m_rect uses the
      // tracking window's.
      if (pMsg->hwnd != m_pWnd->m_hWnd) {
        ::MapWindowPoints(pMsg->hwnd, m_pWnd->m_hWnd, &p, 1);
      }
      CRect old = m_rect;
      // Left and top stay at the press point. Pressing at (50,40) and moving to (20,60) makes
      // right 20; without inversion it is raised to 50.
      m_rect.right = p.x;
      m_rect.bottom = p.y;
      if (!m_bAllowInvert) {
        if (m_rect.right < m_rect.left) m_rect.right = m_rect.left;
        if (m_rect.bottom < m_rect.top) m_rect.bottom = m_rect.top;
      }
      AdjustRect(-1, &m_rect);
      // Compared after AdjustRect, so a move that the override cancels out causes no redraw and
      // does not count as movement.
      if (m_rect != old) {
        m_moved = true;
        OnChangedRect(old);
        Redraw();
      }
      return TRUE;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      m_done = true;
      break;
    case WM_KEYDOWN:
      if (pMsg->wParam == VK_ESCAPE) {
        m_cancelled = true;
        m_done = true;
        break;
      }
      return TRUE;
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDOWN:
    case WM_CHAR:
    case WM_KEYUP:
    case WM_SETCURSOR:
    case WM_MOUSEWHEEL:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
      return TRUE;
    default:
      return FALSE;  // paints, timers and the rest go on as usual
  }
  // If the button comes up before the loop exists, only m_done is set, and TrackRubberBand then
  // skips Run.
  if (m_done && m_loop) static_cast<LocalEventLoop*>(m_loop)->Quit();
  return TRUE;
}

BOOL CRectTracker::TrackRubberBand(CWnd* pWnd, CPoint point, BOOL bAllowInvert) {
  if (!pWnd || !pWnd->m_hWnd || g_active) return FALSE;
  m_pWnd = pWnd;
  m_bAllowInvert = bAllowInvert;
  m_rect.SetRect(point.x, point.y, point.x, point.y);
  m_done = m_cancelled = m_moved = m_hasDrawn = false;
  pWnd->SetCapture();
  g_active = this;
  std::unique_ptr<LocalEventLoop> loop = GetWindowBackend().CreateLocalLoop();
  m_loop = loop.get();
  EnterModalLoop();
  if (!m_done && loop) loop->Run();
  LeaveModalLoop();
  m_loop = nullptr;
  g_active = nullptr;
  // Makes Redraw erase without drawing a new frame, however the loop ended.
  m_done = true;
  Redraw();  // takes the last band away
  if (::GetCapture() == pWnd->m_hWnd) ::ReleaseCapture();
  m_rect.NormalizeRect();
  if (m_cancelled || !m_moved) return FALSE;
  // One nonzero dimension is enough: a band of 10 by 0 succeeds, one dragged back to its start
  // does not.
  return m_rect.Width() >= 1 || m_rect.Height() >= 1 ? TRUE : FALSE;
}
