/*
 * Maps sky types 1 to 8 to radio buttons and back through one table, whose order alone ties a
 * button to a type.
 */
#include "editor/dialogs/SkyPickerDlg.h"

#include "editor/cameras/PerspectiveViewCamera.h"

namespace {

// The radio buttons in sky-type order (types 1 to 8).
constexpr UINT kSkyRadios[8] = {1199, 1200, 1202, 1196, 1197, 1198, 1201, 1205};
// The range also takes in 1203 and 1204, which the table lacks; OnSkyRadio leaves the type
// unchanged for such ids.
constexpr UINT kFirstRadio = 1196;
constexpr UINT kLastRadio = 1205;

}  // namespace

BEGIN_MESSAGE_MAP(CSkyPickerDlg, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, kFirstRadio, kLastRadio, OnSkyRadio)
END_MESSAGE_MAP()

CSkyPickerDlg::CSkyPickerDlg(const CPerspectiveViewCamera* camera, CWnd* parent)
    : CDialog(IDD, parent), m_nSkyType(camera ? camera->GetSkyType() : 1) {}

// Type 4 gives kSkyRadios[3], which is 1196.
UINT CSkyPickerDlg::RadioForSkyType(int type) {
  return type >= 1 && type <= 8 ? kSkyRadios[type - 1] : kSkyRadios[0];
}

BOOL CSkyPickerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const UINT checked = RadioForSkyType(m_nSkyType);
  for (UINT radio : kSkyRadios) CheckDlgButton(int(radio), radio == checked ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CSkyPickerDlg::OnSkyRadio(UINT id) {
  for (int i = 0; i < 8; ++i)
    if (kSkyRadios[i] == id) m_nSkyType = i + 1;
}
