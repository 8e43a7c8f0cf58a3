#include <gtest/gtest.h>

#include "language/CheckedFormat.h"
#include "language/Language.h"

namespace {

TEST(CheckedFormat, FormatsOnlyWhenTheConversionsTakeTheArguments) {
  struct Case {
    const char* format;
    bool matches;
  } ints[] = {
      {"%d of %d", true},   {"%5d%% and %-03x", true}, {"%d", false},      {"%d %d %d", false},
      {"%s and %d", false}, {"%ld and %d", false},     {"%*d %d", false},  {"%d %n", false},
      {"%.*d", false},      {"%d and %", false},       {"%p %d", false},   {"%hd+%u", true},
  };
  for (const Case& c : ints) {
    CString out = "old";
    EXPECT_EQ(FormatChecked(out, c.format, 7, 8), c.matches) << c.format;
    if (!c.matches) {
      EXPECT_TRUE(out.IsEmpty()) << c.format;
    }
  }
  CString out;
  ASSERT_TRUE(FormatChecked(out, "%s: %ld, %.2f, %lld %c", CString("Sounds"), 40000L, 1.5f, 1LL << 40, 'x'));
  EXPECT_STREQ(out, "Sounds: 40000, 1.50, 1099511627776 x");
  // A DWORD is not a long: a text asking for %ld with one is refused rather than misread.
  EXPECT_FALSE(FormatChecked(out, "%ld", DWORD(3)));
  EXPECT_TRUE(FormatChecked(out, "no conversions, 100%%"));
  EXPECT_STREQ(out, "no conversions, 100%");
  EXPECT_FALSE(FormatChecked(out, nullptr));
}

TEST(CheckedFormat, StringTableTextsAreCheckedLikeLiterals) {
  GetTxtInstance();
  CString out;
  // "Check Points found and repaired %ld invalid points."
  EXPECT_TRUE(FormatString(out, 59151, 12L));
  EXPECT_NE(out.Find("12 invalid"), -1);
  EXPECT_FALSE(FormatString(out, 59151, 12));
  EXPECT_FALSE(FormatString(out, 59151, "twelve"));
  // A missing text takes no arguments.
  EXPECT_TRUE(FormatString(out, 1));
  EXPECT_STREQ(out, "?");
}

}  // namespace
