// While a ForceLocale lives, this thread formats and parses numbers in the "C" locale
// ("1.5", never "1,5"), whatever locale the user interface set. Files keep one number form.
#pragma once

#include <locale.h>

class ForceLocale {
 public:
  ForceLocale();
  ~ForceLocale();
  ForceLocale(const ForceLocale&) = delete;
  ForceLocale& operator=(const ForceLocale&) = delete;

 private:
  locale_t m_previous = nullptr;
};

// The "C" locale, for the *_l functions (strtod_l and the like); made once, never freed.
locale_t ClassicLocale();
