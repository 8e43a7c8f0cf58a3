// Helpers shared by the sources of the text library.
#pragma once

#include <string>

#include "platform/win32/WinTypes.h"

namespace language_detail {

// The text of a string of the library's own table; false when the id is missing.
bool LoadText(UINT id, std::string* out);
// The text, or "?" when the id is missing.
std::string TextOrMark(UINT id);

// Locale texts are read into buffers of this many characters (terminator included).
constexpr int kLocaleBuffer = 8;

// A locale text of the user's default locale that fits a buffer of bufferSize characters
// (terminator included); false when the locale gives none or it does not fit.
bool LocaleText(LCTYPE type, int bufferSize, std::string* out);

// Whole number of a display value: add one half and truncate toward zero, clamped to the
// range of int (huge or invalid values would be undefined to convert).
int RoundHalfUpTowardZero(float value);
int ClampToInt(double value);

}  // namespace language_detail
