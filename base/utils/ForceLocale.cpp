/*
 * uselocale returns the thread's former locale, which the destructor puts back, so nested objects
 * must end innermost first.
 */
#include "base/utils/ForceLocale.h"

locale_t ClassicLocale() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return classic;
}

ForceLocale::ForceLocale() {
  if (ClassicLocale()) m_previous = uselocale(ClassicLocale());
}

ForceLocale::~ForceLocale() {
  if (m_previous) uselocale(m_previous);
}
