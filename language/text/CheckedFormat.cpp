#include "language/CheckedFormat.h"

#include <cctype>
#include <cstring>

namespace checked_format {

bool Matches(LPCSTR format, const Kind* kinds, std::size_t count) {
  std::size_t used = 0;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p != '\0' && std::strchr("-+ #0'", *p) != nullptr) ++p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    if (*p == '.') {
      ++p;
      while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    }
    int longs = 0;
    if (*p == 'h') {
      ++p;
      if (*p == 'h') ++p;
    } else if (*p == 'l') {
      ++p;
      longs = 1;
      if (*p == 'l') {
        ++p;
        longs = 2;
      }
    }
    Kind wanted;
    switch (*p) {
      case 'd': case 'i': case 'u': case 'x': case 'X': case 'o':
        wanted = longs == 0 ? Kind::kInt : longs == 1 ? Kind::kLong : Kind::kLongLong;
        break;
      case 'c':
        if (longs != 0) return false;
        wanted = Kind::kInt;
        break;
      case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
        if (longs > 1) return false;
        wanted = Kind::kDouble;
        break;
      case 's':
        if (longs != 0) return false;
        wanted = Kind::kString;
        break;
      default:  // '*', 'n', 'p', a length we do not pass, or the end of the text
        return false;
    }
    if (used == count || kinds[used] != wanted) return false;
    ++used;
  }
  return used == count;
}

}  // namespace checked_format
