// Choose Panorama: picks the loaded library whose panorama surrounds the course.
#pragma once

#include "platform/mfc/CDialog.h"
#include "platform/win32/Guid.h"

class CViewDocument;


class CChoosePanoramaDlg : public CDialog {
 public:
  enum { IDD = 279, IDC_LIBRARIES = 1265 };

  explicit CChoosePanoramaDlg(CWnd* parent = nullptr);

  // Whether a library of this GUID is one whose panorama is never offered.
  static bool IsExcluded(const GUID& guid);

  CViewDocument* m_pDocument = nullptr;
  // The chosen library's index in the document's list; -1 when nothing could be chosen.
  int m_nLibraryIndex = -1;

  BOOL OnInitDialog() override;
  void OnOK() override;
};
