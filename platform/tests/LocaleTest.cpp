/*
 * Checks the answers of GetLocaleInfo along three routes: from the environment's locale, from
 * overrides set by the program, and from a hand-filled LocaleConventions. The environment tests
 * set LC_ALL through ScopedLcAll, which makes the process locale be read again on entry and on
 * exit. The conversion test calls LocaleInfoFromConventions directly and so needs no installed
 * locale. Environment and overrides are process-wide state, so each is put back before the next
 * test runs.
 */
#include <gtest/gtest.h>

#include <locale.h>
#include <stdlib.h>

#include <cstring>
#include <optional>
#include <string>

#include "platform/win32/Locale.h"

namespace {

// Runs a test body with LC_ALL set as given and the process locale read afresh.
class ScopedLcAll {
 public:
  // The old value is copied into a string because setenv may invalidate the pointer getenv
  // returned. The reload has to follow setenv, or the earlier locale would still answer.
  explicit ScopedLcAll(const char* value) {
    if (const char* old = getenv("LC_ALL")) {
      saved_ = old;
    }
    setenv("LC_ALL", value, 1);
    ReloadProcessLocale();
  }
  // Restores the variable first and reloads second, so later tests see the locale they started
  // with.
  ~ScopedLcAll() {
    if (saved_) {
      setenv("LC_ALL", saved_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
    ReloadProcessLocale();
  }

 private:
  // Empty means LC_ALL was not set at all, which is kept apart from being set to an empty string.
  std::optional<std::string> saved_;
};

std::string Info(LCID lcid, LCTYPE type) {
  char buffer[64];
  int n = GetLocaleInfo(lcid, type, buffer, sizeof(buffer));
  return n > 0 ? std::string(buffer) : std::string("<none>");
}

class LocaleTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends the body early, so no override reaches the next test.
  void TearDown() override { ClearLocaleInfoOverrides(); }
};

struct Expected {
  LCTYPE type;
  const char* value;
};

// The expected fallback answers. Here IDATE 0 means month first, ITIME 0 a 12-hour clock, IMEASURE
// 1 U.S. units, and "3;0" groups of three repeated to the left.
const Expected kUnitedStates[] = {
    {LOCALE_IMEASURE, "1"},       {LOCALE_SDECIMAL, "."},         {LOCALE_STHOUSAND, ","},
    {LOCALE_SCURRENCY, "$"},      {LOCALE_ICURRENCY, "0"},        {LOCALE_SNEGATIVESIGN, "-"},
    {LOCALE_SSHORTDATE, "M/d/yyyy"}, {LOCALE_SDATE, "/"},         {LOCALE_IDATE, "0"},
    {LOCALE_STIMEFORMAT, "h:mm:ss tt"}, {LOCALE_STIME, ":"},      {LOCALE_ITIME, "0"},
    {LOCALE_SGROUPING, "3;0"},    {LOCALE_SLIST, ","},            {LOCALE_ILANGUAGE, "0409"},
    {LOCALE_S1159, "AM"},         {LOCALE_SINTLSYMBOL, "USD"},    {LOCALE_ICURRDIGITS, "2"},
};

TEST_F(LocaleTest, CAndUnknownLocalesAnswerAsUnitedStatesEnglish) {
  // The last name stands for a locale that cannot be loaded; it must give the same answers as the
  // plain C names.
  for (const char* environment : {"C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
    ScopedLcAll lcAll(environment);
    for (const Expected& e : kUnitedStates) {
      EXPECT_EQ(Info(LOCALE_USER_DEFAULT, e.type), e.value) << environment << " " << e.type;
      EXPECT_EQ(Info(LOCALE_SYSTEM_DEFAULT, e.type), e.value) << environment << " " << e.type;
    }
    EXPECT_EQ(GetUserDefaultLCID(), 0x0409u);
  }
}

TEST_F(LocaleTest, BufferSizesFollowWindows) {
  ScopedLcAll lcAll("C");
  char buffer[16];
  // "M/d/yyyy" needs 9 with the terminator.
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, nullptr, 0), 9);
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buffer, 9), 9);
  EXPECT_STREQ(buffer, "M/d/yyyy");

  // The fill pattern shows afterwards whether a call with too small a buffer wrote anything.
  std::memset(buffer, 'x', sizeof(buffer));
  SetLastError(0);
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(buffer[0], 'x');

  // An unknown type and an unsupported locale set different error codes, so callers can tell them
  // apart.
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, 0x7777, buffer, sizeof(buffer)), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
  EXPECT_EQ(GetLocaleInfo(0x0407, LOCALE_SDECIMAL, buffer, sizeof(buffer)), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // A null buffer is a size query only when the size is 0; with any other size the call fails.
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, nullptr, 4), 0);
  // The flag is stripped from the type before lookup. "." and its terminator exactly fill the two
  // bytes.
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL | LOCALE_NOUSEROVERRIDE, buffer, 2), 2);
  EXPECT_EQ(GetLocaleInfo(GetUserDefaultLCID(), LOCALE_SDECIMAL, buffer, 2), 2);
  EXPECT_EQ(GetLocaleInfo(LOCALE_INVARIANT, LOCALE_SDECIMAL, buffer, 2), 2);
}

TEST_F(LocaleTest, OverridesReplaceOrRemoveUserAnswers) {
  ScopedLcAll lcAll("C");
  SetLocaleInfoOverride(LOCALE_SDECIMAL, ",");
  // A null override removes the answer so the query fails, whereas a string replaces it.
  SetLocaleInfoOverride(LOCALE_SNEGATIVESIGN, nullptr);
  SetLocaleInfoOverride(LOCALE_SSHORTDATE, std::string("dd.MM.yyyy"));
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), ",");
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SNEGATIVESIGN), "<none>");
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE), "dd.MM.yyyy");
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND), ",") << "others keep the locale's answer";
  EXPECT_EQ(Info(0x0409, LOCALE_SDECIMAL), ".") << "an explicit U.S. query is not overridden";
  ClearLocaleInfoOverrides();
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), ".");
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SNEGATIVESIGN), "-");
}

TEST_F(LocaleTest, ConventionsBecomeWindowsAnswers) {
  LocaleConventions german;
  german.decimalPoint = ",";
  german.thousandsSeparator = ".";
  // Grouping is in the C library's form, one byte per group size with the last one repeating.
  // "\3\3" therefore shortens to "3;0", and "\3\2" below becomes "3;2;0".
  german.grouping = "\3\3";
  german.currencySymbol = "\xE2\x82\xAC";
  // ICURRENCY combines two flags: a symbol after the amount adds 1 and a space adds 2, so this
  // pair gives 3 and the iso pair gives 0.
  german.currencyPrecedes = 0;
  german.currencySpaced = 1;
  // An empty sign still has to answer "-".
  german.negativeSign = "";
  german.dateFormat = "%d.%m.%Y";
  german.timeFormat = "%T";
  german.am = "";
  german.measurement = 1;
  german.language = "de";
  german.territory = "DE";

  // Starts as a copy, so fields not set again keep the German values.
  LocaleConventions iso = german;
  iso.dateFormat = "%F";
  iso.timeFormat = "%-H:%M";
  iso.currencyPrecedes = 1;
  iso.currencySpaced = 0;
  iso.grouping = "\3\2";
  iso.language = "en";
  iso.territory = "GB";

  LocaleConventions wordy = german;
  // Literal words must be quoted in the Windows picture, giving d 'de' MMMM 'de' yyyy, but the
  // separator is reported unquoted as " de ".
  wordy.dateFormat = "%e de %B de %Y";
  wordy.timeFormat = "%I.%M %p";
  // 0x7f is CHAR_MAX where char is signed and means no further grouping, so the answer is "3"
  // without the closing ";0".
  wordy.grouping = "\3\x7f";
  // An unknown language falls back to 0409 even though the territory is still DE.
  wordy.language = "zz";

  struct Case {
    const LocaleConventions* c;
    LCTYPE type;
    const char* value;
  } cases[] = {
      {&german, LOCALE_SSHORTDATE, "dd.MM.yyyy"}, {&german, LOCALE_SDATE, "."},
      {&german, LOCALE_IDATE, "1"},                {&german, LOCALE_SDECIMAL, ","},
      {&german, LOCALE_STHOUSAND, "."},            {&german, LOCALE_SGROUPING, "3;0"},
      {&german, LOCALE_SCURRENCY, "\xE2\x82\xAC"}, {&german, LOCALE_ICURRENCY, "3"},
      {&german, LOCALE_SNEGATIVESIGN, "-"},        {&german, LOCALE_IMEASURE, "0"},
      {&german, LOCALE_SLIST, ";"},                {&german, LOCALE_STIMEFORMAT, "HH:mm:ss"},
      {&german, LOCALE_STIME, ":"},                {&german, LOCALE_ITIME, "1"},
      {&german, LOCALE_S1159, ""},                 {&german, LOCALE_ILANGUAGE, "0407"},
      {&iso, LOCALE_SSHORTDATE, "yyyy-MM-dd"},     {&iso, LOCALE_SDATE, "-"},
      {&iso, LOCALE_IDATE, "2"},                   {&iso, LOCALE_ICURRENCY, "0"},
      {&iso, LOCALE_STIMEFORMAT, "H:mm"},          {&iso, LOCALE_SGROUPING, "3;2;0"},
      {&iso, LOCALE_ILANGUAGE, "0809"},
      {&wordy, LOCALE_SSHORTDATE, "d 'de' MMMM 'de' yyyy"}, {&wordy, LOCALE_SDATE, " de "},
      {&wordy, LOCALE_STIMEFORMAT, "hh.mm tt"},    {&wordy, LOCALE_STIME, "."},
      {&wordy, LOCALE_SGROUPING, "3"},             {&wordy, LOCALE_ILANGUAGE, "0409"},
  };
  for (const Case& c : cases) {
    std::string out;
    // Asserted, because the text is worth comparing only when the conversion succeeded.
    ASSERT_TRUE(LocaleInfoFromConventions(*c.c, c.type, &out)) << c.type;
    EXPECT_EQ(out, c.value) << c.c->dateFormat << " " << c.type;
  }
  std::string out;
  EXPECT_FALSE(LocaleInfoFromConventions(german, 0x7777, &out));
}

// Only where the machine has the locale installed; the answers come from the C library.
TEST_F(LocaleTest, ReadsAnInstalledEnvironmentLocale) {
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "en_GB.UTF-8"};
  const char* found = nullptr;
  for (const char* name : names) {
    // newlocale returns null for a name that is not installed, and probing this way leaves the
    // process locale unchanged.
    locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
    if (l != static_cast<locale_t>(nullptr)) {
      freelocale(l);
      found = name;
      break;
    }
  }
  if (found == nullptr) {
    GTEST_SKIP() << "no European locale installed";
  }
  ScopedLcAll lcAll(found);
  // These checks hold for whichever candidate was found: all are metric, write the day first and
  // are not U.S. English.
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_IMEASURE), "0");
  std::string shortDate = Info(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE);
  EXPECT_EQ(shortDate.substr(0, 1), "d") << shortDate;
  EXPECT_NE(GetUserDefaultLCID(), 0x0409u);
}

}  // namespace
