/*
 * Turns three slider positions into a camera height and a view direction, and back. OnInitDialog
 * derives the positions from m_pCamera and m_vDirection, so the caller sets them before the dialog
 * opens. Both scroll handlers lead to OnSlider, which reads the slider that moved, changes the
 * camera and ends with ShowTexts. Height reaches the camera during the drag, while a turn of the
 * direction waits for the end of the movement.
 */
#include "editor/dialogs/CameraPropertiesDlg.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/utils/MatrixHelpers.h"
#include "editor/cameras/PerspectiveViewCamera.h"
#include "editor/view/ViewDocument.h"
#include "language/Language.h"
#include "platform/mfc/Controls.h"

namespace {

constexpr float kDegrees = 57.295776f;
constexpr float kRadians = 3.14159265f / 180.0f;
constexpr int kLowest = 12, kHighest = 1200;

CSliderCtrl* Slider(CWnd& dialog, int id) { return static_cast<CSliderCtrl*>(dialog.GetDlgItem(id)); }

CString Degrees(int value) {
  // Built here, not through a format string, so a text can never misread its arguments.
  return CString((std::to_string(value) + "\xC2\xB0").c_str());
}

}  // namespace

BEGIN_MESSAGE_MAP(CCameraPropertiesDlg, CDialog)
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CCameraPropertiesDlg::CCameraPropertiesDlg(CWnd* parent) : CDialog(IDD, parent) {}

// Works for negative angles too, because 360 is added before the second remainder: 0 gives 180,
// 190 gives 10 and -200 gives 340.
int CCameraPropertiesDlg::DirectionToSlider(int angle) { return ((angle + 180) % 360 + 360) % 360; }

int CCameraPropertiesDlg::SliderToDirection(int position) { return ((position + 180) % 360 + 360) % 360; }

float CCameraPropertiesDlg::CompassAngle(const D3DVECTOR& d) { return Angle360(d.x, d.z) * kDegrees; }

float CCameraPropertiesDlg::Pitch(const D3DVECTOR& d) {
  return std::atan(d.y / std::sqrt(d.x * d.x + d.z * d.z)) * kDegrees;
}

D3DVECTOR CCameraPropertiesDlg::TurnToAngle(const D3DVECTOR& d, float oldAngle, float newAngle) {
  VectorC v(d.x, d.y, d.z);
  // The two minus signs cancel: from 90 to 100 degrees the rotation is +10 degrees in radians.
  v.RotateY((oldAngle - newAngle) * -kRadians);
  return D3DVECTOR(v.x, v.y, v.z);
}

D3DVECTOR CCameraPropertiesDlg::TurnToPitch(const D3DVECTOR& d, int newPitch) {
  const float heading = Angle360(d.x, d.z);
  const int current = int(Pitch(d));
  VectorC v(d.x, d.y, d.z);
  // With the heading turned out, the direction lies in the plane that a rotation about X tilts;
  // the same heading is put back afterwards.
  v.RotateY(-heading);
  v.RotateX(float(-newPitch - -current) * kRadians);
  v.RotateY(heading);
  return D3DVECTOR(v.x, v.y, v.z);
}

BOOL CCameraPropertiesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CSliderCtrl* elevation = Slider(*this, IDC_ELEVATION);
  CSliderCtrl* pitch = Slider(*this, IDC_PITCH);
  CSliderCtrl* direction = Slider(*this, IDC_DIRECTION);
  if (!elevation || !pitch || !direction) return TRUE;
  elevation->SetRange(kLowest, kHighest);
  pitch->SetRange(0, 60);
  direction->SetRange(0, 359);
  const float eye = m_pCamera ? m_pCamera->GetElevation() : float(kLowest);
  // The scale runs backwards: the position is 1212 minus the height, so a height of 72 sits at
  // 1140, and the inverse in OnSlider gives 72 again.
  elevation->SetPos(std::clamp(int(float(kHighest + kLowest) - eye), kLowest, kHighest));
  m_fAngle = CompassAngle(m_vDirection);
  direction->SetPos(DirectionToSlider(int(m_fAngle + 0.5f)));
  m_fPitch = Pitch(m_vDirection);
  // Positions 0 to 60 stand for pitches from 15 down to -45; a pitch of -10 sits at 25.
  pitch->SetPos(std::clamp(15 - int(m_fPitch), 0, 60));
  ShowTexts();
  return TRUE;
}

void CCameraPropertiesDlg::ShowTexts() {
  CString elevation;
  PrintShortDistance(elevation, m_pCamera ? m_pCamera->GetElevation() : 0.0f, false);
  SetDlgItemText(IDC_ELEVATION_TEXT, elevation);
  SetDlgItemText(IDC_DIRECTION_TEXT, Degrees(int(m_fAngle + 0.5f)));
  SetDlgItemText(IDC_PITCH_TEXT, Degrees(int(m_fPitch)));
}

void CCameraPropertiesDlg::SetDirection(const D3DVECTOR& direction) {
  m_vDirection = direction;
  if (m_pCamera) m_pCamera->SetCameraDirection(direction.x, direction.y, direction.z);
}

void CCameraPropertiesDlg::RedrawPerspective() {
  if (m_pDocument) m_pDocument->RedrawCameras(nullptr, CCourseDocumentServices::kPerspectiveView, false);
}

void CCameraPropertiesDlg::OnHScroll(UINT code, UINT, CScrollBar* bar) { OnSlider(code, bar); }
void CCameraPropertiesDlg::OnVScroll(UINT code, UINT, CScrollBar* bar) { OnSlider(code, bar); }

void CCameraPropertiesDlg::OnSlider(UINT code, CScrollBar* bar) {
  // For a slider's message the pointer is the slider's own window, whatever its declared type; a
  // null pointer names no control, and the message is ignored.
  const int id = bar ? reinterpret_cast<CWnd*>(bar)->GetDlgCtrlID() : 0;
  CSliderCtrl* slider = id ? Slider(*this, id) : nullptr;
  if (!slider) return;
  const int position = slider->GetPos();
  const bool finished = code == SB_ENDSCROLL;
  if (id == IDC_DIRECTION) {
    const float angle = float(SliderToDirection(position));
    if (finished) {
      // The old angle comes from m_vDirection, not from m_fAngle, which has already followed the
      // drag.
      SetDirection(TurnToAngle(m_vDirection, CompassAngle(m_vDirection), angle));
      RedrawPerspective();
    }
    m_fAngle = angle;
  } else if (id == IDC_ELEVATION) {
    if (m_pCamera) m_pCamera->SetElevation(float(kHighest - position + kLowest));
    if (finished) RedrawPerspective();
  } else if (id == IDC_PITCH) {
    const int pitch = 15 - position;
    if (finished) {
      SetDirection(TurnToPitch(m_vDirection, pitch));
      RedrawPerspective();
    }
    m_fPitch = float(pitch);
  }
  ShowTexts();
}
