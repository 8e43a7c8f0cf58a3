#include <cmath>
#include <cstdio>
#include <cstring>

#include "language/Language.h"
#include "language/resources/resource.h"
#include "language/text/internal/LanguageInternal.h"
#include "platform/win32/Locale.h"
#include "platform/win32/Registry.h"

using language_detail::ClampToInt;
using language_detail::kLocaleBuffer;
using language_detail::LocaleText;
using language_detail::RoundHalfUpTowardZero;
using language_detail::TextOrMark;

namespace {

const char kInterfaceKey[] = "Software\\Vornix\\Quelvor 06\\Interface";
const char kMetricValue[] = "Metric";

// The short date format has a longer buffer than the other locale texts.
constexpr int kShortDateBuffer = 16;

// The unit word of PrintSpeed holds at most this many characters.
constexpr size_t kSpeedWordMax = 11;

bool g_metric = false;
bool g_metricValid = false;
bool g_speedWordLoaded = false;
char g_speedWord[kSpeedWordMax + 1] = {};

void DropSpeedWord() {
  g_speedWordLoaded = false;
}

bool ReadMetricValue(bool* metric) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kInterfaceKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  BYTE value = 0;
  DWORD type = 0;
  DWORD size = sizeof(value);
  LONG result = RegQueryValueEx(key, kMetricValue, nullptr, &type, &value, &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || size != 1) return false;
  *metric = value != 0;
  return true;
}

bool WriteMetricValue(bool metric) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, kInterfaceKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                     KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  BYTE value = metric ? 1 : 0;
  LONG result = RegSetValueEx(key, kMetricValue, 0, REG_BINARY, &value, 1);
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

// Display value of a length and whether it is in the larger unit of its system.
enum class Unit { Meters, Centimeters, Yards, Feet, Inches };

struct DisplayLength {
  float value;  // magnitude in the display unit
  Unit unit;
};

DisplayLength ToDisplay(float inches, bool metric) {
  float d = std::fabs(inches);
  if (metric) {
    float cm = d * 2.54f;
    if (cm >= 100.0f) return {cm * 0.01f, Unit::Meters};
    return {cm, Unit::Centimeters};
  }
  if (d >= 714.0f) return {d * 0.027777778f, Unit::Yards};
  if (d >= 48.0f) return {d * 0.083333336f, Unit::Feet};
  return {d, Unit::Inches};
}

UINT ShortWordId(Unit unit) {
  switch (unit) {
    case Unit::Meters: return IDS_UNIT_METERS;
    case Unit::Centimeters: return IDS_UNIT_CENTIMETERS;
    case Unit::Yards: return IDS_UNIT_YARDS;
    case Unit::Feet: return IDS_UNIT_FEET;
    case Unit::Inches: break;
  }
  return IDS_UNIT_INCHES;
}

UINT LongWordId(Unit unit) {
  switch (unit) {
    case Unit::Meters: return IDS_LONG_METERS;
    case Unit::Centimeters: return IDS_LONG_CENTIMETERS;
    case Unit::Yards: return IDS_LONG_YARDS;
    case Unit::Feet: return IDS_LONG_FEET;
    case Unit::Inches: break;
  }
  return IDS_LONG_INCHES;
}

// The display value with the caller's sign rule: negative only when the sign is kept.
float SignedDisplay(float inches, const DisplayLength& shown, bool keepSign) {
  return keepSign && inches < 0.0f ? -shown.value : shown.value;
}

// The printers' "%s %s": a number and its unit word.
int NumberAndWord(CString& out, LPCSTR number, LPCSTR word) {
  out.Format("%s %s", number, word);
  return out.GetLength();
}

// The first "." of a formatted number becomes the locale's decimal separator.
void LocalizeDecimalPoint(CString& text) {
  std::string separator;
  if (!LocaleText(LOCALE_SDECIMAL, kLocaleBuffer, &separator) || separator.empty()) return;
  int dot = text.Find('.');
  if (dot >= 0) text.SetAt(dot, separator[0]);
}

}  // namespace

bool InMetric() {
  if (g_metricValid) return g_metric;
  bool stored = false;
  if (ReadMetricValue(&stored)) {
    g_metric = stored;
  } else {
    std::string measure;
    if (LocaleText(LOCALE_IMEASURE, kLocaleBuffer, &measure)) {
      g_metric = measure != "1";
      WriteMetricValue(g_metric);
      DropSpeedWord();
    }
  }
  g_metricValid = true;
  return g_metric;
}

bool SetMetric(bool metric) {
  g_metric = metric;
  DropSpeedWord();
  // A stored value is read back on the next query; when it could not be stored the new
  // value stands for this run instead of whatever the registry still holds.
  g_metricValid = !WriteMetricValue(metric);
  return metric;
}

int PrintShortDistance(CString& out, float inches, bool keepSign) {
  DisplayLength shown = ToDisplay(inches, InMetric());
  int n = RoundHalfUpTowardZero(shown.value);
  if (keepSign && inches < 0.0f) n = -n;
  out.Format("%d %s", n, TextOrMark(ShortWordId(shown.unit)).c_str());
  return out.GetLength();
}

// The printers are the conversions of the same name with their unit word.
int PrintDistance(CString& out, float inches, bool keepSign) {
  bool metric = InMetric();
  CString number, word;
  return NumberAndWord(out, ConvertDistance(number, inches, metric, keepSign),
                       GetUnits(word, inches, metric));
}

int PrintLongDistance(CString& out, float inches, bool keepSign) {
  bool metric = InMetric();
  CString number, word;
  return NumberAndWord(out, ConvertDistance(number, inches, metric, keepSign),
                       GetLongUnits(word, inches, metric));
}

int PrintLongDistanceFloat(CString& out, float inches, bool keepSign) {
  bool metric = InMetric();
  CString number, word;
  return NumberAndWord(out, ConvertDistanceFloat(number, inches, metric, keepSign),
                       GetLongUnits(word, inches, metric));
}

LPCSTR ConvertDistance(CString& out, float inches, bool metric, bool keepSign) {
  DisplayLength shown = ToDisplay(inches, metric);
  out.Format("%d", RoundHalfUpTowardZero(SignedDisplay(inches, shown, keepSign)));
  return out;
}

LPCSTR ConvertDistanceFloat(CString& out, float inches, bool metric, bool keepSign) {
  DisplayLength shown = ToDisplay(inches, metric);
  out.Format("%.2f", static_cast<double>(SignedDisplay(inches, shown, keepSign)));
  return out;
}

float StandardizeDistance(float inches, bool metric) {
  return ToDisplay(inches, metric).value;
}

LPCSTR GetUnits(CString& out, float inches, bool metric) {
  out = TextOrMark(ShortWordId(ToDisplay(inches, metric).unit)).c_str();
  return out;
}

LPCSTR GetLongUnits(CString& out, float inches, bool metric) {
  out = TextOrMark(LongWordId(ToDisplay(inches, metric).unit)).c_str();
  return out;
}

int PrintSpeed(CString& out, float mph) {
  bool metric = InMetric();
  if (!g_speedWordLoaded) {
    // A longer word is cut to the buffer rather than overrunning it.
    std::string word = TextOrMark(metric ? IDS_SPEED_METRIC : IDS_SPEED_IMPERIAL);
    std::snprintf(g_speedWord, sizeof g_speedWord, "%s", word.c_str());
    g_speedWordLoaded = true;
  }
  CString number;
  return NumberAndWord(out, ConvertSpeed(number, mph, metric), g_speedWord);
}

LPCSTR ConvertSpeed(CString& out, float mph, bool metric) {
  out.Format("%d", RoundHalfUpTowardZero(metric ? mph * 1.609344f : mph));
  return out;
}

int PrintFloat(CString& out, LPCSTR format, float value) {
  out.Format(format ? format : "", static_cast<double>(value));
  LocalizeDecimalPoint(out);
  return out.GetLength();
}

int PrintMoney(CString& out, float amount) {
  std::string sign;
  std::string negative;
  if (amount < 0.0f && LocaleText(LOCALE_SNEGATIVESIGN, kLocaleBuffer, &negative)) {
    sign = negative;
    amount = -amount;
  }
  CString number;
  if (amount == std::trunc(amount)) {
    number.Format("%d", ClampToInt(amount));
  } else {
    number.Format("%.2f", static_cast<double>(amount));
    LocalizeDecimalPoint(number);
  }
  std::string currency;
  LocaleText(LOCALE_SCURRENCY, kLocaleBuffer, &currency);
  out.Format("%s%s%s", sign.c_str(), currency.c_str(), number.GetString());
  return out.GetLength();
}

int PrintAmericanMoney(CString& out, unsigned amount, bool negative) {
  std::string separator;
  if (!LocaleText(LOCALE_STHOUSAND, kLocaleBuffer, &separator)) separator = ",";
  // Unsigned, so amounts above the int range print as themselves and not as negatives.
  CString number;
  number.Format("%u", amount);
  for (int n = number.GetLength() - 3; n > 0; n -= 3) number.Insert(n, separator.c_str());
  std::string position;
  LocaleText(LOCALE_ICURRENCY, kLocaleBuffer, &position);
  char style = position.empty() ? '0' : position[0];
  CString text;
  switch (style) {
    case '1': text.Format("%s$", number.GetString()); break;
    case '2': text.Format("$ %s", number.GetString()); break;
    case '3': text.Format("%s $", number.GetString()); break;
    default: text.Format("$%s", number.GetString()); break;
  }
  if (negative) {
    std::string sign;
    if (!LocaleText(LOCALE_SNEGATIVESIGN, kLocaleBuffer, &sign)) sign = "-";
    text.Insert(0, sign.c_str());
  }
  out = text;
  return out.GetLength();
}

int ConvertMoneyToInt(CString text) {
  std::string separator;
  if (!LocaleText(LOCALE_STHOUSAND, kLocaleBuffer, &separator)) separator = ",";
  for (char c : separator) text.Remove(c);
  for (char c : {'$', ',', '.', ' '}) text.Remove(c);
  // An optional sign and the digits at the start; saturates instead of overflowing.
  const char* p = text.GetString();
  bool minus = false;
  if (*p == '-' || *p == '+') minus = *p++ == '-';
  double value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + (*p - '0');
  return ClampToInt(minus ? -value : value);
}

int PrintDate(CString& out, int day, int month, int year) {
  std::string format;
  bool dayFirst = LocaleText(LOCALE_SSHORTDATE, kShortDateBuffer, &format) && !format.empty() &&
                  format[0] == 'd';
  std::string separator;
  LocaleText(LOCALE_SDATE, kLocaleBuffer, &separator);
  int first = dayFirst ? day : month;
  int second = dayFirst ? month : day;
  // Two digits of each part: its tens and its units.
  auto tens = [](int v) { return static_cast<int>(std::abs(static_cast<long long>(v)) / 10 % 10); };
  auto units = [](int v) { return static_cast<int>(std::abs(static_cast<long long>(v)) % 10); };
  if (year == 0) {
    out.Format("%d%d%s%d%d", tens(first), units(first), separator.c_str(), tens(second),
               units(second));
  } else {
    out.Format("%d%d%s%d%d%s%d%d", tens(first), units(first), separator.c_str(), tens(second),
               units(second), separator.c_str(), tens(year), units(year));
  }
  return out.GetLength();
}
