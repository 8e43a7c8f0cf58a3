// GUIDs and their braced registry text {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}, by which
// libraries, courses, registry keys and swap files are named.
#pragma once

#include <cstddef>

#include "platform/win32/WinTypes.h"

class CGUIDUtils {
 public:
  // A fresh random GUID. When the system has no randomness to give, the GUID becomes the
  // empty one and the result is false: a guessable or repeated GUID would collide.
  static bool CreateGUID(GUID& guid);

  // Upper-case braced text; the buffer holds 39 characters. Returns 38.
  static int StringFromGUID(const GUID& guid, char* text);
  static int StringFromGUID(const GUID& guid, wchar_t* text);

  static bool IsEmpty(const GUID& guid);
  static bool IsEqualGuid(const GUID& a, const GUID& b);

  // The braced form, either case, hyphens optional; a character that is not a hex digit
  // counts as 0. E_FAIL when the opening brace is missing (the GUID is left alone) or the
  // closing one is (the GUID is zeroed); S_OK otherwise.
  static HRESULT GUIDFromString(const char* text, GUID& guid);
  static HRESULT GUIDFromString(const wchar_t* text, GUID& guid);

  // One hex digit's value (0 for anything else); a field of `bytes` bytes from twice as
  // many digits, high digit first, advancing `text` past them.
  static BYTE GetDigit(char c);
  static DWORD ConvertField(const char*& text, const char* end, int bytes);

  // Conversions in the single-byte code page (each byte is the character of that code);
  // at most `length` - 1 characters and a terminator; the characters written without it.
  static int AnsiToWide(wchar_t* out, const char* text, int length);
  static int WideToAnsi(char* out, const wchar_t* text, int length);
};
