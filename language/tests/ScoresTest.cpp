/*
 * Checks the texts that the library prints for golf scores, hole numbers, handicaps, side bets and
 * ordinals. Most cases stand in one table, where a lambda calls a printer on a CString and returns
 * its result; one loop then compares the text and the returned length. Ordinals have their own
 * table, and the last test changes the locale's negative sign between calls. The expected signs,
 * separators and currency symbol come from the locale texts that the fixture sets before each
 * test.
 */
#include <climits>
#include <functional>

#include "language/Language.h"
#include "language/tests/LanguageFixture.h"

namespace {

class ScoresTest : public LanguageTest {};

// The printers take different arguments, so each case wraps its call in a function of one shape.
// The name in what identifies the case when it fails.
struct ScoreCase {
  const char* what;
  std::function<int(CString&)> print;
  const char* text;
};

TEST_F(ScoresTest, ScoreTexts) {
  // The cases sit on the borders of each rule. Handicaps print up to 128, while 129 and -1 give
  // "None", or "-" for -1 when the last argument is true. INT_MIN is included because its
  // magnitude does not fit an int. A side bet starts with the text of a string id: 24090 gives
  // "None", and the missing id 1 gives "?".
  const ScoreCase cases[] = {
      {"stroke 0", [](CString& s) { return PrintStrokeScore(s, 0); }, "E"},
      {"stroke 3", [](CString& s) { return PrintStrokeScore(s, 3); }, "+3"},
      {"stroke -2", [](CString& s) { return PrintStrokeScore(s, -2); }, "-2"},
      {"stroke min", [](CString& s) { return PrintStrokeScore(s, INT_MIN); }, "-2147483648"},
      {"stableford 0", [](CString& s) { return PrintStablefordScore(s, 0); }, "0"},
      {"stableford 5", [](CString& s) { return PrintStablefordScore(s, 5); }, "+5"},
      {"stableford -1", [](CString& s) { return PrintStablefordScore(s, -1); }, "-1"},
      {"practice", [](CString& s) { return PrintPracticeScore(s, 77); }, " "},
      {"match -3", [](CString& s) { return PrintMatchScore(s, -3); }, "3 Down"},
      {"match 0", [](CString& s) { return PrintMatchScore(s, 0); }, "A/S"},
      {"match 2", [](CString& s) { return PrintMatchScore(s, 2); }, "2 Up"},
      {"final 3 and 2", [](CString& s) { return PrintMatchFinalScore(s, "Ann", 3, 2); },
       "Ann wins the match 3 and 2."},
      {"final 1 up", [](CString& s) { return PrintMatchFinalScore(s, "Bob", 1, 0); },
       "Bob wins the match 1 Up."},
      {"skins 0", [](CString& s) { return PrintSkinsScore(s, 0); }, "0 Skins"},
      {"skins 1", [](CString& s) { return PrintSkinsScore(s, 1); }, "1 Skin"},
      {"skins 2", [](CString& s) { return PrintSkinsScore(s, 2); }, "2 Skins"},
      {"positive 0", [](CString& s) { return PrintPositiveNumber(s, 0); }, "-"},
      {"positive -5", [](CString& s) { return PrintPositiveNumber(s, -5); }, "-"},
      {"positive 7", [](CString& s) { return PrintPositiveNumber(s, 7); }, "7"},
      {"hole finished", [](CString& s) { return PrintHoleNumber(s, 18, 1, 18); }, "F"},
      {"hole not started", [](CString& s) { return PrintHoleNumber(s, 0, 1, 18); }, "-"},
      {"hole 5", [](CString& s) { return PrintHoleNumber(s, 5, 1, 18); }, "5"},
      {"handicap 128", [](CString& s) { return PrintHandicap(s, 128, false); }, "128"},
      {"handicap 0", [](CString& s) { return PrintHandicap(s, 0, true); }, "0"},
      {"handicap 129", [](CString& s) { return PrintHandicap(s, 129, false); }, "None"},
      {"handicap -1", [](CString& s) { return PrintHandicap(s, -1, false); }, "None"},
      {"handicap -1 dash", [](CString& s) { return PrintHandicap(s, -1, true); }, "-"},
      {"side bet", [](CString& s) { return PrintSideBet(s, "front nine", 24090, -1500); },
       "None -$1,500 front nine"},
      {"side bet no label", [](CString& s) { return PrintSideBet(s, "x", 1, 5); }, "? $5 x"},
      {"side bet amount", [](CString& s) { return PrintSideBetAmount(s, 2500); }, "$2,500"},
      {"side bet amount min", [](CString& s) { return PrintSideBetAmount(s, INT_MIN); },
       "-$2,147,483,648"},
  };
  for (const ScoreCase& c : cases) {
    // The old content shows that a printer replaces the text and does not append to it: an
    // appended 3 would read "stale+3".
    CString out = "stale";
    int length = c.print(out);
    EXPECT_STREQ(out, c.text) << c.what;
    EXPECT_EQ(length, out.GetLength()) << c.what;
  }
}

TEST_F(ScoresTest, Ordinals) {
  struct OrdinalCase {
    int n;
    const char* text;
  };
  // The last two digits decide before the last one does: 11, 12, 13 and 111 to 113 take "th",
  // although 21 and 101 take "st". The sign is dropped, so -22 gives "22nd".
  for (const OrdinalCase& c :
       {OrdinalCase{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"}, {12, "12th"},
        {13, "13th"}, {21, "21st"}, {22, "22nd"}, {111, "111th"}, {112, "112th"},
        {113, "113th"}, {-22, "22nd"}, {0, "0th"}, {101, "101st"}}) {
    CString out;
    PrintNumber(out, c.n);
    EXPECT_STREQ(out, c.text) << c.n;
  }
}

// A locale without a negative sign still gives a sign, never the previous text.
TEST_F(ScoresTest, NegativeScoresWithoutLocaleSign) {
  // A null override makes the locale text unavailable, which differs from an empty text.
  SetLocaleInfoOverride(LOCALE_SNEGATIVESIGN, nullptr);
  CString out = "previous";
  EXPECT_EQ(PrintStrokeScore(out, -2), 2);
  EXPECT_STREQ(out, "-2");
  out = "previous";
  PrintStablefordScore(out, -4);
  EXPECT_STREQ(out, "-4");
  // The locale's own sign is used when it has one.
  SetLocaleInfoOverride(LOCALE_SNEGATIVESIGN, "~");
  // The new sign shows up in the very next call, so the printers must not keep an earlier one.
  PrintStrokeScore(out, -2);
  EXPECT_STREQ(out, "~2");
}

}  // namespace
