// Camera Properties: the perspective view's eye height above the ground, its pitch and its
// compass direction on three sliders; the view is redrawn after each finished movement.
#pragma once

#include "platform/dx/D3DTypes.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CString.h"

class CPerspectiveViewCamera;
class CScrollBar;
class CViewDocument;

class CCameraPropertiesDlg : public CDialog {
 public:
  enum {
    IDD = 151,
    IDC_ELEVATION = 1022,
    IDC_PITCH = 1031,
    IDC_DIRECTION = 1032,
    IDC_ELEVATION_TEXT = 1033,
    IDC_PITCH_TEXT = 1034,
    IDC_DIRECTION_TEXT = 1035,
  };

  explicit CCameraPropertiesDlg(CWnd* parent = nullptr);

  // The slider positions of a compass angle (whole degrees) and back; 180 degrees sits at 0,
  // inside the slider's range.
  static int DirectionToSlider(int angle);
  static int SliderToDirection(int position);
  // The direction's compass angle and pitch, in degrees.
  static float CompassAngle(const D3DVECTOR& direction);
  static float Pitch(const D3DVECTOR& direction);
  // The direction turned to a new compass angle, or to a new pitch (whole degrees).
  static D3DVECTOR TurnToAngle(const D3DVECTOR& direction, float oldAngle, float newAngle);
  static D3DVECTOR TurnToPitch(const D3DVECTOR& direction, int newPitch);

  D3DVECTOR m_vDirection{0.0f};
  D3DVECTOR m_vPosition{0.0f};
  CViewDocument* m_pDocument = nullptr;
  CPerspectiveViewCamera* m_pCamera = nullptr;

  BOOL OnInitDialog() override;

 protected:
  afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  void OnSlider(UINT code, CScrollBar* bar);
  void ShowTexts();
  void SetDirection(const D3DVECTOR& direction);
  void RedrawPerspective();

  float m_fAngle = 0.0f;
  float m_fPitch = 0.0f;
};
