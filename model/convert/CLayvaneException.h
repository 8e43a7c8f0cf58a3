// A refusal of the editor's own that carries its message text: the import of an older course
// throws it (by pointer, like the framework's exceptions) and the document's reader reports
// it and abandons the load.
#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/Exceptions.h"

class CLayvaneException : public CException {
  DECLARE_DYNAMIC(CLayvaneException)

 public:
  explicit CLayvaneException(const CString& text) : m_strText(text) {}

  // Copies the text (cut to nMaxError - 1 characters) and answers TRUE.
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
  // Shows the text in a message box of that type.
  int ReportError(UINT nType = 0, UINT nMessageID = 0) override;

  const CString& GetText() const { return m_strText; }

 private:
  CString m_strText;
};

[[noreturn]] void ThrowLayvaneException(const CString& text);
