/*
 * Checks the printing of distances, speeds, money and dates, and the switch between imperial and
 * metric units. The Print functions for distance and speed follow the switch set by SetMetric,
 * while the Convert, Standardize and unit functions take the system as an argument. Distances go
 * in as inches. The last tests follow the switch itself: it is stored as a registry byte, filled
 * from the locale when that byte is missing, and kept for the run when it cannot be stored.
 */
#include <climits>
#include <cmath>
#include <fstream>

#include "language/Language.h"
#include "language/tests/LanguageFixture.h"

namespace {

// The helpers below open this key directly, so they see what is really stored and not what the
// library has cached.
const char kInterfaceKey[] = "Software\\Vornix\\Quelvor 06\\Interface";

// The stored "Metric" byte, or -1 when there is none.
int StoredMetric() {
  // A missing key and a missing value both give -1, which stays distinct from a stored 0 or 1.
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kInterfaceKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
  BYTE value = 0;
  // The size goes in as the room available and comes back as the size of the stored value, so the
  // check below can confirm a single byte.
  DWORD type = 0, size = 1;
  LONG r = RegQueryValueEx(key, "Metric", nullptr, &type, &value, &size);
  RegCloseKey(key);
  if (r != ERROR_SUCCESS) return -1;
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(size, 1u);
  return value;
}

// Removes the value but leaves the key. The key must already exist, so the tests call SetMetric
// first. The function returns void because ASSERT_EQ leaves it with a plain return.
void DeleteStoredMetric() {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kInterfaceKey, 0, KEY_WRITE, &key), ERROR_SUCCESS);
  RegDeleteValue(key, "Metric");
  RegCloseKey(key);
}

using Printer = int (*)(CString&, float, bool);

// The printer is a bare function pointer, so its name is kept beside it for the failure message.
struct DistanceCase {
  bool metric;
  const char* name;
  Printer print;
  float inches;
  bool keepSign;
  const char* text;
};

class UnitsTest : public LanguageTest {};

TEST_F(UnitsTest, DistancePrintersInBothSystems) {
  // The unit is chosen from the unrounded length: 47.5 is below 48, stays in inches and then
  // rounds to "48 in". In the same way 39.37 inches are 99.9998 cm, below 100, and print as "100
  // cm". Without keepSign the magnitude is printed. With it, PrintDistance adds 0.5 to the signed
  // value and cuts off the fraction, so -3.7 becomes -3.2 and then -3, whereas PrintShortDistance
  // rounds 3.7 to 4 first and gives -4. The Float printer keeps two decimals: 714 / 36 is 19.83.
  const DistanceCase cases[] = {
      // thresholds of the imperial units: 714 inches for yards, 48 for feet
      {false, "PrintDistance", PrintDistance, 713.9f, false, "59 ft"},
      {false, "PrintDistance", PrintDistance, 714.0f, false, "20 yds"},
      {false, "PrintDistance", PrintDistance, 47.0f, false, "47 in"},
      {false, "PrintDistance", PrintDistance, 48.0f, false, "4 ft"},
      {false, "PrintDistance", PrintDistance, 0.0f, false, "0 in"},
      {false, "PrintDistance", PrintDistance, 47.5f, false, "48 in"},  // rounds, stays inches
      {false, "PrintDistance", PrintDistance, 77.9f, false, "6 ft"},
      {false, "PrintDistance", PrintDistance, 1098.0f, false, "31 yds"},  // 30.5 rounds up
      {false, "PrintDistance", PrintDistance, 3600.0f, false, "100 yds"},
      // sign applied before rounding: -5.33 + 0.5 truncates to -4
      {false, "PrintDistance", PrintDistance, -64.0f, true, "-4 ft"},
      {false, "PrintDistance", PrintDistance, -64.0f, false, "5 ft"},
      {false, "PrintDistance", PrintDistance, -3.7f, true, "-3 in"},
      {false, "PrintDistance", PrintDistance, -3.2f, true, "-2 in"},
      // sign applied after rounding the magnitude
      {false, "PrintShortDistance", PrintShortDistance, -64.0f, true, "-5 ft"},
      {false, "PrintShortDistance", PrintShortDistance, -64.0f, false, "5 ft"},
      {false, "PrintShortDistance", PrintShortDistance, -3.7f, true, "-4 in"},
      {false, "PrintShortDistance", PrintShortDistance, 30.0f, true, "30 in"},
      {false, "PrintLongDistance", PrintLongDistance, 714.0f, false, "20 Yards"},
      {false, "PrintLongDistance", PrintLongDistance, 60.0f, false, "5 feet"},
      {false, "PrintLongDistance", PrintLongDistance, -10.0f, true, "-9 inches"},
      {false, "PrintLongDistanceFloat", PrintLongDistanceFloat, 714.0f, false, "19.83 Yards"},
      {false, "PrintLongDistanceFloat", PrintLongDistanceFloat, -60.0f, true, "-5.00 feet"},
      // metric: 100 cm or more shows metres
      {true, "PrintDistance", PrintDistance, 40.0f, false, "1 m"},
      {true, "PrintDistance", PrintDistance, 0.0f, true, "0 cm"},
      {true, "PrintDistance", PrintDistance, 59.0f, false, "1 m"},   // 1.4986 m
      {true, "PrintDistance", PrintDistance, 59.1f, false, "2 m"},   // 1.50114 m
      {true, "PrintDistance", PrintDistance, 39.0f, false, "99 cm"},
      {true, "PrintDistance", PrintDistance, 39.37f, false, "100 cm"},
      {true, "PrintDistance", PrintDistance, -3937.0f, true, "-99 m"},
      {true, "PrintShortDistance", PrintShortDistance, -1.0f, true, "-3 cm"},
      {true, "PrintLongDistance", PrintLongDistance, 40.0f, false, "1 Meters"},
      {true, "PrintLongDistance", PrintLongDistance, 10.0f, false, "25 centimeters"},
      {true, "PrintLongDistanceFloat", PrintLongDistanceFloat, 40.0f, false, "1.02 Meters"},
      // lengths far beyond any course saturate instead of overflowing the integer
      {false, "PrintDistance", PrintDistance, 1e30f, false, "2147483647 yds"},
      {false, "PrintDistance", PrintDistance, -1e30f, true, "-2147483648 yds"},
  };
  for (const DistanceCase& c : cases) {
    // Set for every case, since the printers read the switch and the rows of the two systems share
    // one loop.
    SetMetric(c.metric);
    CString out = "stale";
    int length = c.print(out, c.inches, c.keepSign);
    EXPECT_STREQ(out, c.text) << c.name << "(" << c.inches << ", " << c.keepSign << ") metric "
                              << c.metric;
    EXPECT_EQ(length, out.GetLength());
  }
}

TEST_F(UnitsTest, ConversionsTakeTheUnitSystemAsArgument) {
  SetMetric(true);  // the switch must not matter here
  CString out;
  // The false argument selects imperial units although the switch says metric. Only the number is
  // written; the matching unit comes from GetUnits or GetLongUnits, which apply the same
  // thresholds.
  EXPECT_STREQ(ConvertDistance(out, 714.0f, false, false), "20");
  EXPECT_STREQ(ConvertDistance(out, -64.0f, false, true), "-4");
  EXPECT_STREQ(ConvertDistance(out, 40.0f, true, false), "1");
  EXPECT_STREQ(ConvertDistanceFloat(out, 714.0f, false, false), "19.83");
  EXPECT_STREQ(ConvertDistanceFloat(out, -39.0f, true, true), "-99.06");
  // Gives the bare magnitude in the chosen unit, unrounded and without a sign: 72 / 12 is 6 feet,
  // 10 * 2.54 is 25.4 cm and 720 / 36 is 20 yards.
  EXPECT_FLOAT_EQ(StandardizeDistance(-72.0f, false), 6.0f);
  EXPECT_FLOAT_EQ(StandardizeDistance(10.0f, true), 25.4f);
  EXPECT_FLOAT_EQ(StandardizeDistance(720.0f, false), 20.0f);
  EXPECT_STREQ(GetUnits(out, 714.0f, false), "yds");
  EXPECT_STREQ(GetUnits(out, 39.0f, true), "cm");
  EXPECT_STREQ(GetLongUnits(out, 40.0f, true), "Meters");
  EXPECT_STREQ(GetLongUnits(out, 47.0f, false), "inches");
  // Speeds go in as miles per hour: 10 mph are about 16.09 km/h, which rounds to 16.
  EXPECT_STREQ(ConvertSpeed(out, 10.0f, true), "16");
  EXPECT_STREQ(ConvertSpeed(out, 10.4f, false), "10");
}

TEST_F(UnitsTest, SpeedFollowsTheSwitch) {
  CString out;
  SetMetric(true);
  EXPECT_EQ(PrintSpeed(out, 10.0f), 7);
  EXPECT_STREQ(out, "16 km/h");
  // The cached unit word is dropped by the switch.
  SetMetric(false);
  PrintSpeed(out, 10.0f);
  EXPECT_STREQ(out, "10 mph");
}

TEST_F(UnitsTest, MoneyNumbersAndDates) {
  CString out;
  struct MoneyCase {
    float amount;
    const char* text;
  };
  // A whole amount is printed without decimals and any other with two. The minus sign stands
  // before the currency symbol.
  for (const MoneyCase& c : {MoneyCase{12.5f, "$12.50"}, MoneyCase{12.0f, "$12"},
                             MoneyCase{-3.0f, "-$3"}, MoneyCase{0.0f, "$0"},
                             MoneyCase{-0.25f, "-$0.25"}}) {
    int length = PrintMoney(out, c.amount);
    EXPECT_EQ(length, out.GetLength());
    EXPECT_STREQ(out, c.text) << c.amount;
  }
  // The amount is unsigned and the sign is passed separately, which leaves room for 4,000,000,000,
  // a value beyond the range of an int.
  struct AmericanCase {
    unsigned amount;
    bool negative;
    const char* text;
  };
  for (const AmericanCase& c :
       {AmericanCase{1234567, true, "-$1,234,567"}, AmericanCase{999, false, "$999"},
        AmericanCase{1000, false, "$1,000"}, AmericanCase{0, false, "$0"},
        AmericanCase{100000, false, "$100,000"},
        AmericanCase{4000000000u, false, "$4,000,000,000"}}) {
    PrintAmericanMoney(out, c.amount, c.negative);
    EXPECT_STREQ(out, c.text) << c.amount;
  }
  struct ParseCase {
    const char* text;
    int value;
  };
  // The digits are collected and everything between them is skipped, the decimal point included,
  // so "12.50" gives 1250 and not 12. A leading minus is respected, a text without digits gives 0,
  // and a number too large for an int stops at INT_MAX.
  for (const ParseCase& c : {ParseCase{"$1,234", 1234}, ParseCase{"12.50", 1250},
                             ParseCase{"", 0}, ParseCase{"abc", 0}, ParseCase{"-$5", -5},
                             ParseCase{"$ 7 dollars", 7}, ParseCase{"99999999999", INT_MAX}}) {
    EXPECT_EQ(ConvertMoneyToInt(c.text), c.value) << c.text;
  }
  // The arguments are day, month and year, and the locale decides their order in the text. Year 0
  // leaves the year out together with its separator; 2007 is shortened to "07".
  int length = PrintDate(out, 5, 11, 0);
  EXPECT_EQ(length, 5);
  EXPECT_STREQ(out, "11/05");
  PrintDate(out, 5, 11, 2007);
  EXPECT_STREQ(out, "11/05/07");
  PrintFloat(out, "%.2f", 3.5f);
  EXPECT_STREQ(out, "3.50");
}

TEST_F(UnitsTest, OtherLocaleConventions) {
  CString out;
  SetLocaleInfoOverride(LOCALE_SDECIMAL, ",");
  SetLocaleInfoOverride(LOCALE_STHOUSAND, ".");
  SetLocaleInfoOverride(LOCALE_SCURRENCY, "EUR");
  SetLocaleInfoOverride(LOCALE_SSHORTDATE, "dd.MM.yyyy");
  SetLocaleInfoOverride(LOCALE_SDATE, ".");
  PrintFloat(out, "%.2f", 3.5f);
  EXPECT_STREQ(out, "3,50");
  PrintMoney(out, 12.5f);
  EXPECT_STREQ(out, "EUR12,50");
  // The day comes first because the short date pattern starts with it. The year still has two
  // digits, although the pattern says "yyyy".
  PrintDate(out, 5, 11, 2007);
  EXPECT_STREQ(out, "05.11.07");
  PrintAmericanMoney(out, 1234, false);
  EXPECT_STREQ(out, "$1.234");  // the dollar sign whatever the locale's currency
  EXPECT_EQ(ConvertMoneyToInt("1.234"), 1234);

  // The locale's currency position: 1 puts the symbol after the number, 2 before it with a space,
  // and 3 after it with a space. The fixture's 0 puts it directly in front.
  for (auto [position, text] : {std::pair{"1", "1.234$"}, std::pair{"2", "$ 1.234"},
                                std::pair{"3", "1.234 $"}}) {
    SetLocaleInfoOverride(LOCALE_ICURRENCY, position);
    PrintAmericanMoney(out, 1234, false);
    EXPECT_STREQ(out, text);
  }
  // Without these locale texts: no sign of its own, no symbol, "," and "-" stand in.
  SetLocaleInfoOverride(LOCALE_SNEGATIVESIGN, nullptr);
  SetLocaleInfoOverride(LOCALE_SCURRENCY, nullptr);
  SetLocaleInfoOverride(LOCALE_STHOUSAND, nullptr);
  SetLocaleInfoOverride(LOCALE_SDATE, nullptr);
  SetLocaleInfoOverride(LOCALE_ICURRENCY, nullptr);
  // PrintMoney loses its symbol along with the locale's, while PrintAmericanMoney below keeps the
  // dollar sign.
  PrintMoney(out, -3.0f);
  EXPECT_STREQ(out, "-3");
  PrintAmericanMoney(out, 1234, true);
  EXPECT_STREQ(out, "-$1,234");
  // The missing date separator is simply left out. The day still comes first, since the short date
  // pattern set earlier in this test remains in force.
  PrintDate(out, 5, 11, 0);
  EXPECT_STREQ(out, "0511");
  // A locale text longer than its buffer counts as absent.
  SetLocaleInfoOverride(LOCALE_SCURRENCY, "TOOLONGSYM");
  PrintMoney(out, 2.0f);
  EXPECT_STREQ(out, "2");
}

TEST_F(UnitsTest, MetricSwitchIsStoredAsOneByte) {
  // SetMetric returns the system now in force, not whether the call succeeded, so false is the
  // right answer for false below.
  EXPECT_TRUE(SetMetric(true));
  EXPECT_EQ(StoredMetric(), 1);
  EXPECT_TRUE(InMetric());
  EXPECT_FALSE(SetMetric(false));
  EXPECT_EQ(StoredMetric(), 0);
  EXPECT_FALSE(InMetric());
}

TEST_F(UnitsTest, MissingValueFallsBackToTheLocaleAndIsWrittenBack) {
  SetMetric(false);  // leaves the cache to be filled again
  DeleteStoredMetric();
  // "0" is the locale's value for metric and "1", which the fixture sets, for U.S. units. The
  // result must change to true, which shows that it comes from the locale and not from the earlier
  // SetMetric(false).
  SetLocaleInfoOverride(LOCALE_IMEASURE, "0");
  EXPECT_TRUE(InMetric());
  EXPECT_EQ(StoredMetric(), 1);

  // A locale that does not answer leaves the switch as it was and writes nothing.
  SetMetric(false);
  DeleteStoredMetric();
  SetLocaleInfoOverride(LOCALE_IMEASURE, nullptr);
  // With neither a stored byte nor a locale answer, the value from SetMetric(false) remains.
  // Nothing may be written, so that a later run can still ask the locale.
  EXPECT_FALSE(InMetric());
  EXPECT_EQ(StoredMetric(), -1);
}

TEST_F(UnitsTest, SwitchHoldsForTheRunWhenItCannotBeStored) {
  SetMetric(false);
  // A registry whose folder cannot exist refuses the write.
  std::ofstream(home_ / "blocked") << "x";
  // The home path now names a regular file, and no folder can be created below a file. UseHome
  // also resets the registry, so the values written under the first home are not used.
  UseHome(home_ / "blocked");
  EXPECT_TRUE(SetMetric(true));
  EXPECT_TRUE(InMetric());
  CString out;
  // 40 inches are 1.016 m and print as "1 m". In imperial units they would print as "40 in", so
  // the text proves that the printers follow the unsaved switch as well.
  PrintDistance(out, 40.0f, false);
  EXPECT_STREQ(out, "1 m");
}

}  // namespace
