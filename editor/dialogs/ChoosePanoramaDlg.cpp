/*
 * Fills a combo box with the document's libraries that have a panorama block and are not on the
 * exclusion list, and selects the one in use. The document's index travels with each entry as item
 * data, and OnOK reads it back into m_nLibraryIndex. m_pDocument must be set before the dialog
 * opens, or the list is not filled.
 */
#include "editor/dialogs/ChoosePanoramaDlg.h"

#include <cstring>

#include "base/utils/CGUIDUtils.h"
#include "editor/view/ViewDocument.h"
#include "platform/mfc/Controls.h"
#include "turfdex/library/LibraryC.h"

namespace {

// Libraries whose panorama blocks belong to other products' courses and are not offered.
constexpr const char* kExcludedLibraries[16] = {
    "{6A1C0E10-31B2-4D7E-9A10-0C2F5D3E7B01}", "{6A1C0E10-31B2-4D7E-9A10-0C2F5D3E7B02}",
    "{6A1C0E10-31B2-4D7E-9A10-0C2F5D3E7B03}", "{6A1C0E10-31B2-4D7E-9A10-0C2F5D3E7B04}",
    "{6A1C0E10-31B2-4D7E-9A10-0C2F5D3E7B05}", "{6A1C0E10-31B2-4D7E-9A10-0C2F5D3E7B06}",
    "{6A1C0E10-31B2-4D7E-9A10-0C2F5D3E7B07}", "{6A1C0E10-31B2-4D7E-9A10-0C2F5D3E7B08}",
    "{6A1C0E10-31B2-4D7E-9A10-0C2F5D3E7B09}", "{6A1C0E10-31B2-4D7E-9A10-0C2F5D3E7B0A}",
    "{6A1C0E10-31B2-4D7E-9A10-0C2F5D3E7B0B}", "{6A1C0E10-31B2-4D7E-9A10-0C2F5D3E7B0C}",
    "{6A1C0E10-31B2-4D7E-9A10-0C2F5D3E7B0D}", "{6A1C0E10-31B2-4D7E-9A10-0C2F5D3E7B0E}",
    "{6A1C0E10-31B2-4D7E-9A10-0C2F5D3E7B0F}", "{6A1C0E10-31B2-4D7E-9A10-0C2F5D3E7B10}",
};

}  // namespace

CChoosePanoramaDlg::CChoosePanoramaDlg(CWnd* parent) : CDialog(IDD, parent) {}

bool CChoosePanoramaDlg::IsExcluded(const GUID& guid) {
  char text[64] = "";
  CGUIDUtils::StringFromGUID(guid, text);
  // strcmp compares exactly, so the table entries must have the same braces and letter case as the
  // text StringFromGUID writes.
  for (const char* excluded : kExcludedLibraries)
    if (std::strcmp(text, excluded) == 0) return true;
  return false;
}

BOOL CChoosePanoramaDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_LIBRARIES));
  if (!combo || !m_pDocument) return TRUE;
  const GUID current = m_pDocument->GetPanoramaLibrary();
  for (int i = 0; i < m_pDocument->GetLibraryCount(); ++i) {
    const GUID guid = m_pDocument->GetLibraryGuid(i);
    if (IsExcluded(guid)) continue;
    LibraryC* library = m_pDocument->GetLibraryAt(i);
    if (!library || !library->GetPanBlock(0, true)) continue;
    const int item = combo->AddString(m_pDocument->GetLibraryName(i));
    // Skipped libraries make list positions differ from document indices: with library 0 left out,
    // library 1 can be item 0 but still carries 1.
    combo->SetItemData(item, DWORD_PTR(i));
    if (IsEqualGUID(guid, current)) combo->SetCurSel(item);
  }
  // With nothing to choose from there is nothing to confirm.
  if (combo->GetCount() == 0)
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
  return TRUE;
}

void CChoosePanoramaDlg::OnOK() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_LIBRARIES));
  const int selected = combo ? combo->GetCurSel() : CB_ERR;
  // Nothing is selected when the current library is not offered and the user picks none; the
  // result is then -1.
  m_nLibraryIndex = selected == CB_ERR ? -1 : int(combo->GetItemData(selected));
  CDialog::OnOK();
}
