/*
 * Draws the button itself and tracks the mouse for its pressed look. The mouse handlers keep
 * m_bPressed and invalidate the button, and DrawItem reads that flag for the picture's offset and
 * the edge style. Every mouse handler ends in Default(), so the stock button still handles the
 * message after the flags are set.
 */
#include "editor/dialogs/PictureButton.h"

#include <cstdlib>

#include "base/bitmaps/CDib.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/GdiObjects.h"

BEGIN_MESSAGE_MAP(CPictureButton, CButton)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CRect CPictureButton::PictureRect(const CRect& button, int nPictureWidth, int nPictureHeight, BOOL bPressed) {
  if (nPictureWidth <= 0 || nPictureHeight <= 0) return CRect(0, 0, 0, 0);
  // The picture's longer side decides the scale: a 200 by 100 picture in a 110 by 60 button gives
  // (110 - 10) / 200 = 0.5, so 100 by 50 at offset 5, 5.
  const double scale = nPictureHeight <= nPictureWidth ? double(button.Width() - 10) / nPictureWidth
                                                       : double(button.Height() - 10) / nPictureHeight;
  const int w = static_cast<int>(nPictureWidth * scale);
  const int h = static_cast<int>(nPictureHeight * scale);
  const int shift = bPressed ? 1 : 0;
  const int x = button.left + (button.Width() - w) / 2 + shift;
  const int y = button.top + (button.Height() - h) / 2 + shift;
  return CRect(x, y, x + w, y + h);
}

void CPictureButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (lpDrawItemStruct == nullptr) return;
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  if (pDC == nullptr) return;
  CRect rect(lpDrawItemStruct->rcItem);
  pDC->FillRect(&rect, CBrush::FromHandle(reinterpret_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH))));
  if (m_pDib != nullptr && !m_pDib->IsEmpty()) {
    const int w = m_pDib->Width();
    // A DIB's height is negative when its rows run top-down, so only the magnitude is a size.
    const int h = std::abs(m_pDib->Height());
    const CRect at = PictureRect(rect, w, h, m_bPressed);
    if (!at.IsRectEmpty()) {
      const int old = pDC->SetStretchBltMode(HALFTONE);
      pDC->StretchDIBits(at.left, at.top, at.Width(), at.Height(), 0, 0, w, h, m_pDib->Bits(),
                         reinterpret_cast<const BITMAPINFO*>(m_pDib->Info()), DIB_RGB_COLORS, SRCCOPY);
      pDC->SetStretchBltMode(old);
    }
  }
  pDC->DrawEdge(&rect, m_bPressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}

void CPictureButton::OnLButtonDown(UINT, CPoint) {
  m_bPressed = TRUE;
  m_bTracking = TRUE;
  // Capture keeps the moves coming after the pointer leaves the button, which OnMouseMove needs to
  // raise it.
  SetCapture();
  Invalidate();
  Default();
}

void CPictureButton::OnLButtonUp(UINT, CPoint) {
  m_bPressed = FALSE;
  m_bTracking = FALSE;
  ::ReleaseCapture();
  Invalidate();
  Default();
}

void CPictureButton::OnMouseMove(UINT nFlags, CPoint point) {
  if ((nFlags & MK_LBUTTON) != 0 && m_bTracking) {
    CRect client;
    GetClientRect(&client);
    const BOOL bInside = client.PtInRect(point);
    // Repaints only when the pointer crosses the button's edge, not on each move.
    if (bInside != m_bPressed) {
      m_bPressed = bInside;
      Invalidate();
    }
  }
  Default();
}
