/*
 * Carries a message text in an exception thrown by pointer, so the handler that catches it can
 * read or show the text and must then release the object.
 */
#include "model/convert/CLayvaneException.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/MessageBox.h"

IMPLEMENT_DYNAMIC(CLayvaneException, CException)

BOOL CLayvaneException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  if (lpszError == nullptr || nMaxError == 0) return TRUE;
  // One place is kept for the terminator: a buffer of 4 takes 3 characters.
  const size_t n = std::min<size_t>(static_cast<size_t>(m_strText.GetLength()), nMaxError - 1);
  std::memcpy(lpszError, static_cast<LPCSTR>(m_strText), n);
  lpszError[n] = '\0';
  return TRUE;
}

int CLayvaneException::ReportError(UINT nType, UINT) { return AfxMessageBox(m_strText, nType, 0); }

void ThrowLayvaneException(const CString& text) { throw new CLayvaneException(text); }
