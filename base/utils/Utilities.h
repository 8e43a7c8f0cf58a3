// Small helpers of the utility library: GUID comparison and bare-hex parsing, the
// program's version text, folder deletion, the installation folder and the clock.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win32/WinTypes.h"

bool IsEqualGuid(const GUID& a, const GUID& b);

// 32 hex digits without separators: 8 for Data1, 4 each for Data2 and Data3, then two a
// byte for Data4. Digits are not checked; missing ones read as 0. False for a null pointer.
bool StringToGUID(const char* text, GUID* guid);

// The program's file version "a.b.c.d" from its version resource; "0.0.0.0" and false when
// there is none. The text is cut to `size`.
bool GetVersionInfo(char* buffer, size_t size);

// Deletes a folder and everything in it. A relative path is taken from the installation
// folder (false when there is none); the process's current folder never changes. Links are
// removed as links, never followed. A sub-folder whose name begins with '.' is left alone,
// so its parent stays too. True when the folder itself was removed.
bool DeleteTree(const char* path);

// The installation folder ("Install Dir" of the machine-wide product key) when it names
// an existing folder; empty otherwise.
std::string GetInstallDir();
// Makes the installation folder the current folder; false when there is none.
bool SetInstallDir();

// Whether this user may run the editor: on this system that means keeping its settings and
// files, so true when both registry hives and the per-user data folder (made when missing)
// can be written.
bool IsAdmin();

// Milliseconds of the multimedia clock, which counts from a fixed start and wraps.
DWORD GetAccurateTickCount();
