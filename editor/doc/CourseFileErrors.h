#pragma once
// The texts that opening and saving a course file report with.

#include "platform/win32/WinTypes.h"

// Texts of the text library's resources.
enum : UINT {
  kStrFileNotWritten = 59182,
  kStrBackupNotRestored = 59183,
};
