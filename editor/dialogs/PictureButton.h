// An owner-drawn button that shows a picture (the chosen library item), scaled to fit with
// a margin, drawn pressed while the mouse holds it down over it.
#pragma once

#include "platform/mfc/Controls.h"

class CDib;

class CPictureButton : public CButton {
 public:
  CPictureButton() = default;

  // The picture is not owned; null shows none.
  void SetPicture(CDib* pDib) { m_pDib = pDib; }
  CDib* GetPicture() const { return m_pDib; }
  BOOL IsPressed() const { return m_bPressed; }

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

  // Where the picture lands in a button of that size: its scaled size, centred with a
  // margin of 5 (one more right and down while pressed).
  static CRect PictureRect(const CRect& button, int nPictureWidth, int nPictureHeight, BOOL bPressed);

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  CDib* m_pDib = nullptr;
  BOOL m_bPressed = FALSE;
  BOOL m_bTracking = FALSE;
};
