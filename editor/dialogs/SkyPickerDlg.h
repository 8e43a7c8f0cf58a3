// The Sky Picker Tool: chooses the sky the perspective view shows behind the course. The
// choice lives with the pane only; it is not stored.
#pragma once

#include "platform/mfc/CDialog.h"

class CPerspectiveViewCamera;

class CSkyPickerDlg : public CDialog {
 public:
  enum { IDD = 278 };

  CSkyPickerDlg(const CPerspectiveViewCamera* camera, CWnd* parent = nullptr);

  // The radio button that stands for a sky type; types outside 1..8 show "Sunny".
  static UINT RadioForSkyType(int type);

  int m_nSkyType = 1;

  BOOL OnInitDialog() override;

 protected:
  afx_msg void OnSkyRadio(UINT id);
  DECLARE_MESSAGE_MAP()
};
