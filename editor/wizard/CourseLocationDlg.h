// The Course Location dialog that the New Course Wizard opens first: one radio button for
// each location file of the Power Catalog, the first one checked.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Controls.h"

class CCourseLocationDlg : public CDialog {
 public:
  enum { IDD = 288 };
  // The radios' ids, one after another from here.
  enum : UINT { kFirstRadioId = 2000 };

  explicit CCourseLocationDlg(const CString& catalogFolder, CWnd* pParent = nullptr);
  ~CCourseLocationDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The chosen location's file name ("Parkland.ini"); empty when none was checked.
  const CString& GetLocation() const { return m_strLocation; }
  int GetRadioCount() const { return static_cast<int>(m_radios.size()); }
  CButton* GetRadio(int index) { return m_radios[static_cast<size_t>(index)].get(); }

  // The top of each of count radios between the two placeholders' tops: evenly spread, at
  // most 25 pixels apart.
  static std::vector<int> RadioTops(int top, int bottom, int count);

 private:
  CString m_strFolder;
  std::vector<std::unique_ptr<CButton>> m_radios;
  CString m_strLocation;
};
