// Whether a message box with one of the program's strings was shown in this test.
#pragma once

#include "language/Language.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Windows.h"

inline bool MessageWasShown(UINT id) {
  CString text;
  GetString(id, text);
  for (const MessageBoxRequest& box : RecordedMessageBoxes())
    if (box.text == static_cast<LPCSTR>(text)) return true;
  return false;
}
