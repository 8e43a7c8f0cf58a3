// Formatting with texts of the string table whose conversions are checked against the
// arguments first: a translated or damaged text that asks for other arguments than the caller
// passes gives an empty result and false, never a read of arguments that are not there.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/mfc/CString.h"
#include "platform/win32/WinTypes.h"

namespace checked_format {

// What a conversion reads from the argument list.
enum class Kind { kInt, kLong, kLongLong, kDouble, kString };

template <typename T>
constexpr Kind KindOf() {
  using U = std::remove_cv_t<std::remove_reference_t<T>>;
  if constexpr (std::is_floating_point_v<U>) {
    return Kind::kDouble;
  } else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) {
    // Integers narrower than int travel as int; long and long long keep their own size.
    if constexpr (sizeof(U) <= sizeof(int)) return Kind::kInt;
    else if constexpr (sizeof(U) == sizeof(long) && !std::is_same_v<U, long long> &&
                       !std::is_same_v<U, unsigned long long>)
      return Kind::kLong;
    else return Kind::kLongLong;
  } else {
    static_assert(std::is_same_v<U, CString> || std::is_convertible_v<U, LPCSTR>,
                  "only numbers and texts can be formatted");
    return Kind::kString;
  }
}

// True when the format's conversions, in order, read exactly these kinds. Conversions with a
// star width or precision, %n, %p and unknown ones never match.
bool Matches(LPCSTR format, const Kind* kinds, std::size_t count);

}  // namespace checked_format

template <typename... Args>
bool FormatChecked(CString& out, LPCSTR format, const Args&... args) {
  const checked_format::Kind kinds[] = {checked_format::KindOf<Args>()..., checked_format::Kind::kInt};
  if (format == nullptr || !checked_format::Matches(format, kinds, sizeof...(Args))) {
    out.Empty();
    return false;
  }
  out.Format(format, args...);
  return true;
}

// The same with the text of a string-table id (a missing id gives "?", which takes nothing).
template <typename... Args>
bool FormatString(CString& out, UINT formatId, const Args&... args) {
  CString format;
  format.LoadString(formatId);
  if (format.IsEmpty()) format = "?";
  return FormatChecked(out, format, args...);
}
