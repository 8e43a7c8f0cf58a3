#pragma once
// What a course file's reader refuses with, and the texts it says it with.

#include "platform/mfc/Exceptions.h"

// Texts of the text library's resources.
enum : UINT {
  kStrUnreadableItem = 59180,
  kStrFileNotWritten = 59182,
  kStrBackupNotRestored = 59183,
  kStrHolePositions = 59185,
};

// A course holds an item that this editor cannot read yet: the open fails, naming the item.
class CCourseItemException : public CArchiveException {
 public:
  explicit CCourseItemException(UINT itemNameId) : CArchiveException(badClass), m_nItemNameId(itemNameId) {}
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

  UINT m_nItemNameId;
};
