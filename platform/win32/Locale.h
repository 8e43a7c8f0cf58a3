// Locale information in the Windows form, answered from the process's environment locale
// (LC_ALL / LC_NUMERIC / LC_MONETARY / LC_TIME / LC_MEASUREMENT / LANG). Where that is the
// C or POSIX locale, or cannot be loaded, the answers are those of U.S. English.
#pragma once

#include <string>

#include "platform/win32/WinError.h"
#include "platform/win32/WinTypes.h"

#ifndef ERROR_INVALID_FLAGS
#define ERROR_INVALID_FLAGS 1004L
#endif

#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
#define PRIMARYLANGID(lgid) ((WORD)(lgid) & 0x3ff)
#define SUBLANGID(lgid) ((WORD)(lgid) >> 10)
#define MAKELCID(lgid, srtid) ((DWORD)((((DWORD)((WORD)(srtid))) << 16) | ((DWORD)((WORD)(lgid)))))
#define LANGIDFROMLCID(lcid) ((WORD)(lcid))
#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_SYS_DEFAULT 0x02
#define SUBLANG_ENGLISH_US 0x01
#define SORT_DEFAULT 0x0

#define LOCALE_NEUTRAL 0x0000u
#define LOCALE_INVARIANT 0x007Fu
#define LOCALE_USER_DEFAULT 0x0400u
#define LOCALE_SYSTEM_DEFAULT 0x0800u

#define LOCALE_NOUSEROVERRIDE 0x80000000u
#define LOCALE_USE_CP_ACP 0x40000000u
#define LOCALE_RETURN_NUMBER 0x20000000u

#define LOCALE_ILANGUAGE 0x0001u
#define LOCALE_SLIST 0x000Cu
#define LOCALE_IMEASURE 0x000Du
#define LOCALE_SDECIMAL 0x000Eu
#define LOCALE_STHOUSAND 0x000Fu
#define LOCALE_SGROUPING 0x0010u
#define LOCALE_IDIGITS 0x0011u
#define LOCALE_ILZERO 0x0012u
#define LOCALE_SNATIVEDIGITS 0x0013u
#define LOCALE_SCURRENCY 0x0014u
#define LOCALE_SINTLSYMBOL 0x0015u
#define LOCALE_SMONDECIMALSEP 0x0016u
#define LOCALE_SMONTHOUSANDSEP 0x0017u
#define LOCALE_SMONGROUPING 0x0018u
#define LOCALE_ICURRDIGITS 0x0019u
#define LOCALE_IINTLCURRDIGITS 0x001Au
#define LOCALE_ICURRENCY 0x001Bu
#define LOCALE_SDATE 0x001Du
#define LOCALE_STIME 0x001Eu
#define LOCALE_SSHORTDATE 0x001Fu
#define LOCALE_IDATE 0x0021u
#define LOCALE_ITIME 0x0023u
#define LOCALE_S1159 0x0028u
#define LOCALE_S2359 0x0029u
#define LOCALE_SPOSITIVESIGN 0x0050u
#define LOCALE_SNEGATIVESIGN 0x0051u
#define LOCALE_STIMEFORMAT 0x1003u
#define LOCALE_INEGNUMBER 0x1010u

// Windows semantics: with size 0 returns the length the answer needs including the
// terminator and writes nothing; returns 0 with ERROR_INSUFFICIENT_BUFFER when the answer
// does not fit, ERROR_INVALID_FLAGS for an unknown item and ERROR_INVALID_PARAMETER for a
// locale it does not know. Otherwise copies the answer and returns its length plus one.
int GetLocaleInfo(LCID locale, LCTYPE type, LPSTR data, int size);

LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();
WORD GetUserDefaultLangID();
WORD GetSystemDefaultLangID();
LCID GetThreadLocale();

// Test support: fix one item's answer for the user and system locales; a null value makes
// the item unavailable (GetLocaleInfo then returns 0).
void SetLocaleInfoOverride(LCTYPE type, const char* value);
inline void SetLocaleInfoOverride(LCTYPE type, const std::string& value) {
  SetLocaleInfoOverride(type, value.c_str());
}
void ClearLocaleInfoOverrides();
// Forgets the environment locale read so far, so that the next query reads it again.
void ReloadProcessLocale();

// The raw conventions of a locale, as the C library describes them; the process locale's
// answers are derived from these.
struct LocaleConventions {
  std::string decimalPoint = ".";
  std::string thousandsSeparator = ",";
  std::string grouping = "\3";  // C library form: sizes from the right, last one repeats
  std::string currencySymbol = "$";
  std::string intlCurrencySymbol = "USD ";
  std::string monDecimalPoint = ".";
  std::string monThousandsSeparator = ",";
  std::string monGrouping = "\3";
  std::string positiveSign;
  std::string negativeSign = "-";
  int currencyPrecedes = 1;   // symbol before a positive amount
  int currencySpaced = 0;     // space between symbol and a positive amount
  int fracDigits = 2;
  int intlFracDigits = 2;
  std::string dateFormat = "%-m/%-d/%Y";    // strftime form
  std::string timeFormat = "%-I:%M:%S %p";  // strftime form
  std::string am = "AM";
  std::string pm = "PM";
  int measurement = 2;  // 1 metric, 2 U.S.
  std::string language = "en";  // language and territory codes of the locale's name
  std::string territory = "US";
};

// The Windows answer for one item from a locale's conventions; false when not available.
bool LocaleInfoFromConventions(const LocaleConventions& conventions, LCTYPE type, std::string* out);
