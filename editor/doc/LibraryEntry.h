#pragma once
// One installed object library in the document's list: its display name, its GUID, the opened
// library and the file it was opened from.

#include <optional>

#include "platform/mfc/CString.h"
#include "platform/win32/WinTypes.h"
#include "turfdex/library/LibraryC.h"

class CLibraryEntry {
 public:
  CString m_strName;
  GUID m_guid{};
  // Destroyed and built again in place to release and reopen the library's file.
  std::optional<LibraryC> m_library;
  CString m_strFileName;
  // Stands in for a library the course names and the system lacks; it lives in the list only
  // and is never written to the settings store.
  bool m_bPlaceholder = false;

  // Null while the library is closed.
  LibraryC* GetLibrary() { return m_library ? &*m_library : nullptr; }
};

// The name a placeholder library goes by.
extern const CString g_strPlaceholderLibrary;
