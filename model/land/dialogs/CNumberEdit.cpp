#include "model/land/dialogs/CNumberEdit.h"

#include "platform/win32/Locale.h"

BEGIN_MESSAGE_MAP(CNumberEdit, CEdit)
  ON_WM_CHAR()
END_MESSAGE_MAP()

char CNumberEdit::DecimalSeparator() {
  char buffer[2] = {0, 0};
  if (GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 2) == 0 || buffer[0] == 0) {
    return '.';
  }
  return buffer[0];
}

bool CNumberEdit::Accepts(const CString& text, UINT nChar, char separator) {
  if ((nChar >= '0' && nChar <= '9') || nChar == 8) {
    return true;
  }
  // Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z arrive as these characters: copy, paste, cut and undo
  // keep working in the field (what is pasted is read when the value is needed).
  if (nChar == 3 || nChar == 22 || nChar == 24 || nChar == 26) {
    return true;
  }
  if (nChar == static_cast<unsigned char>(separator)) {
    return text.Find(separator) < 0;
  }
  return false;
}

void CNumberEdit::OnChar(UINT nChar, UINT, UINT) {
  if (nChar == '+' || nChar == '-') {
    if (auto* pTarget = dynamic_cast<CDirectionTarget*>(GetParent())) {
      pTarget->SetDirection(nChar == '+' ? TRUE : FALSE);
    }
    return;
  }
  CString text;
  GetWindowText(text);
  if (Accepts(text, nChar, DecimalSeparator())) {
    Default();
  }
}
