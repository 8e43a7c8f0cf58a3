// The navigation view ("Navigation Window", pane 4): the whole course from high above with
// a white rectangle around the part the plan view shows. Dragging the rectangle, or a click
// elsewhere, moves the plan view there; the mouse over it shows the ground position in the
// status bar. The window is sized by the course and can be moved but not sized.
#pragma once

#include "editor/cameras/RenderCamera.h"

class CNavigationViewCamera : public CRenderCamera {
 public:
  CNavigationViewCamera(CDisplay& display, unsigned short type, DWORD styles, CCameraManager* manager,
                        CViewDocument* document);
  ~CNavigationViewCamera() override;

  bool OnDraw() override;
  bool PreProcessMouseMessage(tagMOUSEMESSAGE message, UINT flags, const CPoint& point) override;
  void RefreshOverlay() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;

  virtual bool UpdateAreaFromPlanView();
  virtual void CenterAreaOn(CPoint point);
  virtual bool ComputeAreaRect();

  const CRect& GetAreaRect() const { return m_rcArea; }
  bool IsDragging() const { return m_bDragging; }

 private:
  // The area rectangle is no larger than the window in at least one direction.
  bool AreaFits() const;
  void StartDrag(CPoint point);

  CRect m_rcArea{0, 0, 0, 0};
  bool m_bDragging = false;
};
