/*
 * Answers Windows locale queries from the C library's locale data. The environment's conventions
 * are read once, category by category, and cached; each query then turns them into the Windows
 * form, rewriting strftime formats as pictures and grouping bytes as digit lists. Overrides set by
 * type are consulted before the cached conventions. The cache and the overrides share one mutex,
 * which is not recursive, so code holding it must not call the public functions that take it.
 */
#include "platform/win32/Locale.h"

#include <langinfo.h>
#include <locale.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// Language ids of the locales we are likely to meet; others answer as U.S. English.
struct LanguageId {
  const char* language;
  const char* territory;  // null: any
  WORD id;
};
// The first match wins, so rows with a territory must stand before the row of the same language
// that accepts any.
constexpr LanguageId kLanguageIds[] = {
    {"en", "GB", 0x0809}, {"en", "AU", 0x0C09}, {"en", "CA", 0x1009}, {"en", "IE", 0x1809},
    {"en", "NZ", 0x1409}, {"en", nullptr, 0x0409}, {"de", "AT", 0x0C07}, {"de", "CH", 0x0807},
    {"de", nullptr, 0x0407}, {"fr", "CA", 0x0C0C}, {"fr", "BE", 0x080C}, {"fr", "CH", 0x100C},
    {"fr", nullptr, 0x040C}, {"es", "MX", 0x080A}, {"es", nullptr, 0x0C0A}, {"it", nullptr, 0x0410},
    {"nl", "BE", 0x0813}, {"nl", nullptr, 0x0413}, {"pt", "BR", 0x0416}, {"pt", nullptr, 0x0816},
    {"sv", nullptr, 0x041D}, {"da", nullptr, 0x0406}, {"nb", nullptr, 0x0414}, {"no", nullptr, 0x0414},
    {"fi", nullptr, 0x040B}, {"pl", nullptr, 0x0415}, {"cs", nullptr, 0x0405}, {"ru", nullptr, 0x0419},
    {"ja", nullptr, 0x0411}, {"ko", nullptr, 0x0412}, {"zh", "TW", 0x0404}, {"zh", nullptr, 0x0804},
};

// Belgian French (fr, BE) gives 0x080C, while fr with an unlisted territory falls through to
// 0x040C. An unlisted or empty language gives 0x0409.
WORD LanguageIdOf(const LocaleConventions& c) {
  for (const LanguageId& l : kLanguageIds) {
    if (c.language == l.language && (l.territory == nullptr || c.territory == l.territory)) {
      return l.id;
    }
  }
  return 0x0409;
}

// strftime's composite conversions, spelled out so that each field is seen on its own.
std::string ExpandComposites(const std::string& format) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      switch (format[i + 1]) {
        case 'D':
          out += "%m/%d/%y";
          ++i;
          continue;
        case 'F':
          out += "%Y-%m-%d";
          ++i;
          continue;
        case 'T':
          out += "%H:%M:%S";
          ++i;
          continue;
        case 'R':
          out += "%H:%M";
          ++i;
          continue;
        case 'r':
          out += "%I:%M:%S %p";
          ++i;
          continue;
        default:
          break;
      }
    }
    out += format[i];
  }
  return out;
}

// A piece of a strftime format: either one conversion or a run of literal text.
struct Token {
  bool field;
  char conversion;   // for fields
  bool unpadded;     // "%-d" and friends
  std::string text;  // for literal runs
};

// Splits a format into fields and literals. "%d.%m.%Y" becomes d, ".", m, ".", Y. Neighbouring
// literal characters are merged, so two literal tokens never follow each other, which Separator
// relies on.
std::vector<Token> Tokenise(const std::string& format) {
  std::vector<Token> tokens;
  std::string expanded = ExpandComposites(format);
  for (size_t i = 0; i < expanded.size(); ++i) {
    if (expanded[i] == '%' && i + 1 < expanded.size()) {
      size_t j = i + 1;
      bool unpadded = false;
      // Skips the flag characters; of these only "-" is remembered, as it drops the leading zero.
      while (j < expanded.size() && std::strchr("-_0^#", expanded[j]) != nullptr) {
        unpadded = unpadded || expanded[j] == '-';
        ++j;
      }
      if (j < expanded.size() && expanded[j] == 'E') {
        ++j;  // alternative era forms read as the plain ones
      }
      if (j < expanded.size()) {
        if (expanded[j] == '%') {
          // An escaped percent sign is literal text and joins the run before it, if there is one.
          if (tokens.empty() || tokens.back().field) {
            tokens.push_back(Token{false, 0, false, ""});
          }
          tokens.back().text += '%';
        } else {
          tokens.push_back(Token{true, expanded[j], unpadded, ""});
        }
      }
      // Leaves i on the conversion character; the loop's own increment then steps past it.
      i = j;
      continue;
    }
    if (tokens.empty() || tokens.back().field) {
      tokens.push_back(Token{false, 0, false, ""});
    }
    tokens.back().text += expanded[i];
  }
  return tokens;
}

// Windows pictures take letters as fields, so literal letters go in quotes.
std::string QuoteLiteral(const std::string& text) {
  std::string out;
  bool quoted = false;
  for (char c : text) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (c == '\'') {
      if (quoted) {
        out += '\'';
        quoted = false;
      }
      out += "''";
      continue;
    }
    // Opens or closes the quotes wherever letters and other characters meet: " de " becomes " 'de'
    // ".
    if (letter != quoted) {
      out += '\'';
      quoted = letter;
    }
    out += c;
  }
  if (quoted) {
    out += '\'';
  }
  return out;
}

// Builds the Windows picture field by field: "%d.%m.%Y" gives "dd.MM.yyyy" and "%r" gives
// "hh:mm:ss tt". Case carries meaning here: M is the month and m the minute, H the 24-hour and h
// the 12-hour clock.
std::string Picture(const std::string& format) {
  std::string out;
  for (const Token& t : Tokenise(format)) {
    if (!t.field) {
      out += QuoteLiteral(t.text);
      continue;
    }
    switch (t.conversion) {
      case 'd':
        out += t.unpadded ? "d" : "dd";
        break;
      case 'e':
        out += "d";
        break;
      case 'm':
        out += t.unpadded ? "M" : "MM";
        break;
      case 'b':
      case 'h':
        out += "MMM";
        break;
      case 'B':
        out += "MMMM";
        break;
      case 'a':
        out += "ddd";
        break;
      case 'A':
        out += "dddd";
        break;
      case 'y':
        out += "yy";
        break;
      case 'Y':
        out += "yyyy";
        break;
      case 'H':
        out += t.unpadded ? "H" : "HH";
        break;
      case 'k':
        out += "H";
        break;
      case 'I':
        out += t.unpadded ? "h" : "hh";
        break;
      case 'l':
        out += "h";
        break;
      case 'M':
        out += "mm";
        break;
      case 'S':
        out += "ss";
        break;
      case 'p':
      case 'P':
        out += "tt";
        break;
      default:
        break;  // no Windows counterpart
    }
  }
  return out;
}

// The literal between the first two fields: the date or time separator.
std::string Separator(const std::string& format) {
  std::vector<Token> tokens = Tokenise(format);
  bool seenField = false;
  for (const Token& t : tokens) {
    if (t.field) {
      // Two fields with nothing between them mean there is no separator. Text before the first
      // field is ignored.
      if (seenField) {
        return std::string();
      }
      seenField = true;
    } else if (seenField) {
      return t.text;
    }
  }
  return std::string();
}

// Tells which of month ("0"), day ("1") or year ("2") comes first. Other fields, such as a
// weekday, are passed over, so "%a %d.%m.%Y" gives "1". A format with none of the three gives "0".
std::string DateOrder(const std::string& format) {
  for (const Token& t : Tokenise(format)) {
    if (!t.field) {
      continue;
    }
    if (std::strchr("mbBh", t.conversion) != nullptr) {
      return "0";
    }
    if (std::strchr("de", t.conversion) != nullptr) {
      return "1";
    }
    if (std::strchr("yY", t.conversion) != nullptr) {
      return "2";
    }
  }
  return "0";
}

// C library grouping ("\3": threes, the last size repeating) to the Windows form ("3;0").
std::string GroupingText(const std::string& grouping) {
  std::vector<int> sizes;
  bool repeats = true;
  for (unsigned char g : grouping) {
    // CHAR_MAX ends the grouping: digits further left stay together, so no ";0" is added at the
    // end.
    if (g == CHAR_MAX) {
      repeats = false;
      break;
    }
    if (g == 0) {
      break;
    }
    sizes.push_back(g);
  }
  if (sizes.empty()) {
    return "0";
  }
  // Equal sizes at the end say nothing more than the repetition does: 3, 3 shrinks to 3 and gives
  // "3;0", while 3, 2 stays "3;2;0".
  while (repeats && sizes.size() >= 2 && sizes[sizes.size() - 1] == sizes[sizes.size() - 2]) {
    sizes.pop_back();
  }
  std::string out;
  for (int size : sizes) {
    if (!out.empty()) {
      out += ';';
    }
    out += std::to_string(size);
  }
  return repeats ? out + ";0" : out;
}

std::string Number(int n) {
  return std::to_string(n);
}

// The mutex guards both other members. An empty process means the environment has not been read
// yet. In overrides, a missing key means no override, while a key without a value makes the type
// unavailable.
struct LocaleState {
  std::mutex mutex;
  std::optional<LocaleConventions> process;
  std::map<LCTYPE, std::optional<std::string>> overrides;
};

LocaleState& State() {
  // Never destroyed, so queries made during static destruction still find a valid mutex.
  static LocaleState* state = new LocaleState;
  return *state;
}

// The locale name the environment gives a category, as setlocale(category, "") reads it.
std::string EnvironmentLocaleName(const char* categoryVariable) {
  // LC_ALL beats the category's own variable, which beats LANG. A variable set to an empty string
  // counts as unset.
  for (const char* variable : {"LC_ALL", categoryVariable, "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') {
      return value;
    }
  }
  return std::string();
}

bool IsCLocale(const std::string& name) {
  // The prefix test covers names with a charset, such as "C.UTF-8".
  return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

// A loaded locale for one category, or null when the environment names the C locale or
// one that is not installed.
locale_t OpenCategory(int mask, const char* variable) {
  std::string name = EnvironmentLocaleName(variable);
  if (IsCLocale(name)) {
    return static_cast<locale_t>(nullptr);
  }
  // The caller frees the result with freelocale.
  return newlocale(mask, name.c_str(), static_cast<locale_t>(nullptr));
}

std::string Item(nl_item item, locale_t locale) {
  // The text belongs to the locale object; returning a copy lets the caller free the locale
  // straight afterwards.
  const char* value = nl_langinfo_l(item, locale);
  return value != nullptr ? value : "";
}

// For items that hold a small number in their first byte instead of text. CHAR_MAX means the
// locale leaves the value unspecified, and the fallback is used.
int ByteItem(nl_item item, locale_t locale, int fallback) {
  const char* value = nl_langinfo_l(item, locale);
  if (value == nullptr || static_cast<unsigned char>(value[0]) == CHAR_MAX) {
    return fallback;
  }
  return static_cast<signed char>(value[0]);
}

// Each category is opened on its own, since the environment may name a different locale for each.
// When one cannot be opened, its fields keep the defaults of LocaleConventions.
LocaleConventions ReadProcessConventions() {
  LocaleConventions c;
  if (locale_t numeric = OpenCategory(LC_NUMERIC_MASK, "LC_NUMERIC")) {
    c.decimalPoint = Item(RADIXCHAR, numeric);
    c.thousandsSeparator = Item(THOUSEP, numeric);
    c.grouping = Item(GROUPING, numeric);
    // Language and territory come from the name of the numeric locale, and only if it could be
    // opened. "de_AT.UTF-8" is cut at the dot to "de_AT" and split into "de" and "AT"; a name
    // without an underscore leaves the territory empty.
    std::string name = EnvironmentLocaleName("LC_NUMERIC");
    size_t end = name.find_first_of(".@");
    std::string base = name.substr(0, end);
    size_t underscore = base.find('_');
    c.language = base.substr(0, underscore);
    c.territory = underscore == std::string::npos ? std::string() : base.substr(underscore + 1);
    freelocale(numeric);
  }
  if (locale_t monetary = OpenCategory(LC_MONETARY_MASK, "LC_MONETARY")) {
    c.currencySymbol = Item(CURRENCY_SYMBOL, monetary);
    c.intlCurrencySymbol = Item(INT_CURR_SYMBOL, monetary);
    c.monDecimalPoint = Item(MON_DECIMAL_POINT, monetary);
    c.monThousandsSeparator = Item(MON_THOUSANDS_SEP, monetary);
    c.monGrouping = Item(MON_GROUPING, monetary);
    c.positiveSign = Item(POSITIVE_SIGN, monetary);
    c.negativeSign = Item(NEGATIVE_SIGN, monetary);
    c.currencyPrecedes = ByteItem(P_CS_PRECEDES, monetary, 1);
    c.currencySpaced = ByteItem(P_SEP_BY_SPACE, monetary, 0);
    c.fracDigits = ByteItem(FRAC_DIGITS, monetary, 2);
    c.intlFracDigits = ByteItem(INT_FRAC_DIGITS, monetary, 2);
    freelocale(monetary);
  }
  if (locale_t time = OpenCategory(LC_TIME_MASK, "LC_TIME")) {
    c.dateFormat = Item(D_FMT, time);
    c.timeFormat = Item(T_FMT, time);
    c.am = Item(AM_STR, time);
    c.pm = Item(PM_STR, time);
    freelocale(time);
  }
  if (locale_t measurement = OpenCategory(LC_MEASUREMENT_MASK, "LC_MEASUREMENT")) {
    c.measurement = ByteItem(_NL_MEASUREMENT_MEASUREMENT, measurement, 2);
    freelocale(measurement);
  }
  return c;
}

// Reads the environment on first use. The caller must hold the state's mutex, and may use the
// reference only while holding it, because ReloadProcessLocale discards the value.
const LocaleConventions& ProcessConventions(LocaleState& s) {
  if (!s.process) {
    s.process = ReadProcessConventions();
  }
  return *s.process;
}

}  // namespace

// Uses nothing but the given conventions, so it needs no lock. Returns false, leaving the output
// alone, for a type it does not know.
bool LocaleInfoFromConventions(const LocaleConventions& c, LCTYPE type, std::string* out) {
  char hex[8];
  switch (type) {
    case LOCALE_ILANGUAGE:
      std::snprintf(hex, sizeof(hex), "%04x", static_cast<unsigned>(LanguageIdOf(c)));
      *out = hex;
      return true;
    case LOCALE_SLIST:
      *out = c.decimalPoint == "," ? ";" : ",";
      return true;
    case LOCALE_IMEASURE:
      *out = c.measurement == 1 ? "0" : "1";
      return true;
    case LOCALE_SDECIMAL:
      *out = c.decimalPoint;
      return true;
    case LOCALE_STHOUSAND:
      *out = c.thousandsSeparator;
      return true;
    case LOCALE_SGROUPING:
      *out = GroupingText(c.grouping);
      return true;
    case LOCALE_SMONGROUPING:
      *out = GroupingText(c.monGrouping);
      return true;
    case LOCALE_IDIGITS:
      *out = "2";
      return true;
    case LOCALE_ILZERO:
      *out = "1";
      return true;
    case LOCALE_SNATIVEDIGITS:
      *out = "0123456789";
      return true;
    case LOCALE_SCURRENCY:
      *out = c.currencySymbol;
      return true;
    case LOCALE_SINTLSYMBOL:
      *out = c.intlCurrencySymbol.substr(0, 3);
      return true;
    case LOCALE_SMONDECIMALSEP:
      *out = c.monDecimalPoint;
      return true;
    case LOCALE_SMONTHOUSANDSEP:
      *out = c.monThousandsSeparator;
      return true;
    case LOCALE_ICURRDIGITS:
      *out = Number(c.fracDigits);
      return true;
    case LOCALE_IINTLCURRDIGITS:
      *out = Number(c.intlFracDigits);
      return true;
    case LOCALE_ICURRENCY:
      *out = c.currencyPrecedes != 0 ? (c.currencySpaced != 0 ? "2" : "0") : (c.currencySpaced != 0 ? "3" : "1");
      return true;
    case LOCALE_SDATE:
      *out = Separator(c.dateFormat);
      return true;
    case LOCALE_STIME:
      *out = Separator(c.timeFormat);
      return true;
    case LOCALE_SSHORTDATE:
      *out = Picture(c.dateFormat);
      return true;
    case LOCALE_IDATE:
      *out = DateOrder(c.dateFormat);
      return true;
    case LOCALE_STIMEFORMAT:
      *out = Picture(c.timeFormat);
      return true;
    case LOCALE_ITIME: {
      std::string picture = Picture(c.timeFormat);
      *out = picture.find('H') != std::string::npos ? "1" : "0";
      return true;
    }
    case LOCALE_S1159:
      *out = c.am;
      return true;
    case LOCALE_S2359:
      *out = c.pm;
      return true;
    case LOCALE_SPOSITIVESIGN:
      *out = c.positiveSign;
      return true;
    case LOCALE_SNEGATIVESIGN:
      // Locales that leave the monetary sign open still write negatives with "-".
      *out = c.negativeSign.empty() ? "-" : c.negativeSign;
      return true;
    case LOCALE_INEGNUMBER:
      *out = "1";
      return true;
    default:
      return false;
  }
}

// Returns the length including the terminator, or 0 with the last error set. Size 0 only asks for
// the length and needs no buffer; a buffer that is too small is not written to.
int GetLocaleInfo(LCID locale, LCTYPE type, LPSTR data, int size) {
  // The flags are removed first, so that the switch and the override lookup see the bare type.
  type &= ~(LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP);
  if ((type & LOCALE_RETURN_NUMBER) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  if (size < 0 || (size > 0 && data == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string value;
  bool available = false;
  // U.S. English requested by its id is answered from the default conventions, like the invariant
  // locale: neither the environment nor the overrides count, even if it is also the user's locale.
  if (locale == LOCALE_INVARIANT || locale == MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT)) {
    available = LocaleInfoFromConventions(LocaleConventions(), type, &value);
  } else if (locale == LOCALE_NEUTRAL || locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT ||
             locale == GetUserDefaultLCID()) {
    LocaleState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.overrides.find(type);
    if (it != s.overrides.end()) {
      // An override without a value makes the query fail as an unknown type does, without falling
      // back to the conventions.
      available = it->second.has_value();
      if (available) {
        value = *it->second;
      }
    } else {
      available = LocaleInfoFromConventions(ProcessConventions(s), type, &value);
    }
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!available) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  int needed = static_cast<int>(value.size()) + 1;
  if (size == 0) {
    return needed;
  }
  if (size < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(data, value.c_str(), value.size() + 1);
  return needed;
}

LCID GetUserDefaultLCID() {
  return MAKELCID(GetUserDefaultLangID(), SORT_DEFAULT);
}

LCID GetSystemDefaultLCID() {
  return GetUserDefaultLCID();
}

WORD GetUserDefaultLangID() {
  LocaleState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return LanguageIdOf(ProcessConventions(s));
}

WORD GetSystemDefaultLangID() {
  return GetUserDefaultLangID();
}

LCID GetThreadLocale() {
  return GetUserDefaultLCID();
}

// A null value marks the type as unavailable; it does not remove an earlier override. The type
// must be given without flags, since GetLocaleInfo looks it up that way.
void SetLocaleInfoOverride(LCTYPE type, const char* value) {
  LocaleState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.overrides[type] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void ClearLocaleInfoOverrides() {
  LocaleState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.overrides.clear();
}

// Drops the cached conventions so that the next query reads the environment again. Overrides stay
// in force.
void ReloadProcessLocale() {
  LocaleState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.process.reset();
}
