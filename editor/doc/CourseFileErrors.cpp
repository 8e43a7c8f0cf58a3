/*
 * Builds the message for an unreadable course item by putting the item's name into a text-library
 * sentence.
 */
#include "editor/doc/CourseFileErrors.h"

#include <cstring>

#include "language/Language.h"

BOOL CCourseItemException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  if (lpszError == nullptr || nMaxError == 0) return FALSE;
  CString item, text;
  GetString(m_nItemNameId, item);
  text.Format(kStrUnreadableItem, static_cast<LPCSTR>(item));
  std::strncpy(lpszError, text, nMaxError - 1);
  // strncpy adds no terminator when the text fills the buffer.
  lpszError[nMaxError - 1] = '\0';
  return TRUE;
}
