// Private-profile (ini) files with the Windows rules: sections and keys match ignoring
// ASCII case and surrounding blanks, a value enclosed in matching quotes loses them, a
// missing key gives the default (its trailing blanks cut), results are truncated to the
// buffer and the return value counts the characters copied without the final terminator.
// Lists (all sections, or all keys of a section) are strings each ending in a null with
// one more null at the end; a list cut short ends in two nulls and returns size - 2.
//
// A file name that is not absolute is taken from the profile folder (the counterpart of
// the Windows folder): $LAYVANE_HOME/profiles when that variable is set, else the per-user
// XDG config folder's "layvane". The main profile file of the Get/WriteProfile calls is
// "win.ini" there. Writes replace the whole file atomically (temporary file and rename)
// and create it when missing.
#pragma once

#include <string>

#include "platform/win32/WinError.h"
#include "platform/win32/WinTypes.h"

#ifndef ERROR_FILE_TOO_LARGE
#define ERROR_FILE_TOO_LARGE 223L
#endif

DWORD GetPrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultValue, LPSTR returnedString,
                               DWORD size, LPCSTR fileName);
UINT GetPrivateProfileIntA(LPCSTR appName, LPCSTR keyName, INT defaultValue, LPCSTR fileName);
// A null key deletes the section, a null value deletes the key; all three null flushes
// (nothing is cached, so it only succeeds).
BOOL WritePrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR value, LPCSTR fileName);

inline DWORD GetPrivateProfileString(LPCSTR appName, LPCSTR keyName, LPCSTR defaultValue, LPSTR returnedString,
                                     DWORD size, LPCSTR fileName) {
  return GetPrivateProfileStringA(appName, keyName, defaultValue, returnedString, size, fileName);
}
inline UINT GetPrivateProfileInt(LPCSTR appName, LPCSTR keyName, INT defaultValue, LPCSTR fileName) {
  return GetPrivateProfileIntA(appName, keyName, defaultValue, fileName);
}
inline BOOL WritePrivateProfileString(LPCSTR appName, LPCSTR keyName, LPCSTR value, LPCSTR fileName) {
  return WritePrivateProfileStringA(appName, keyName, value, fileName);
}

DWORD GetProfileString(LPCSTR appName, LPCSTR keyName, LPCSTR defaultValue, LPSTR returnedString, DWORD size);
UINT GetProfileInt(LPCSTR appName, LPCSTR keyName, INT defaultValue);
BOOL WriteProfileString(LPCSTR appName, LPCSTR keyName, LPCSTR value);

// The POSIX path a profile file name stands for (see above).
std::string ProfileFilePath(LPCSTR fileName);
