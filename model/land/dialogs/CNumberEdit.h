// A single-line edit that takes only an unsigned decimal number; "+" and "-" are commands of
// its dialog instead (up and down), so the number itself stays unsigned.
#pragma once

#include "platform/mfc/Controls.h"

// What the edit tells its dialog when "+" or "-" is typed.
class CDirectionTarget {
 public:
  virtual ~CDirectionTarget() = default;
  virtual void SetDirection(BOOL bUp) = 0;
};

class CNumberEdit : public CEdit {
 public:
  CNumberEdit() = default;
  ~CNumberEdit() override = default;

  // Whether a typed character reaches the text that already is there; the user's decimal
  // separator is accepted once, and the clipboard and undo keys pass.
  static bool Accepts(const CString& text, UINT nChar, char separator);
  // The first character of the user's decimal separator; '.' when it cannot be read.
  static char DecimalSeparator();

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()
};
