/*
 * Checks CString through its public interface: construction, extraction, searching, editing,
 * comparison, formatting, raw buffer access, tokenizing and resource loading. Most expectations
 * fix what happens at the edges, such as null pointers, negative counts, positions past the end
 * and empty patterns. Within a test the steps often build on one string, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/mfc/CString.h"

TEST(CString, ConstructionFromNullAndLengths) {
  EXPECT_TRUE(CString(static_cast<LPCSTR>(nullptr)).IsEmpty());
  EXPECT_EQ(CString("abcdef", 3), "abc");
  EXPECT_EQ(CString("abc", -1), "");
  EXPECT_EQ(CString('x', 3), "xxx");
  EXPECT_EQ(CString('x', 0), "");
  CString s = "hello";
  EXPECT_EQ(s.GetLength(), 5);
  EXPECT_STREQ(static_cast<LPCSTR>(s), "hello");
  s.Empty();
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_STREQ(s, "");
}

TEST(CString, ExtractionClampsOutOfRangeArguments) {
  const CString s("abcdef");
  // The results are computed while the table is built, so a failing row can be told apart only by
  // its label.
  struct Case {
    const char* what;
    CString got;
    const char* expected;
  };
  // A negative start is moved to 0 and the count is kept: Mid(-3,2) gives "ab", not the empty text
  // that counting from -3 would give.
  const Case cases[] = {
      {"Mid(2)", s.Mid(2), "cdef"},
      {"Mid(2,2)", s.Mid(2, 2), "cd"},
      {"Mid(-3,2)", s.Mid(-3, 2), "ab"},
      {"Mid(4,10)", s.Mid(4, 10), "ef"},
      {"Mid(6)", s.Mid(6), ""},
      {"Mid(9,2)", s.Mid(9, 2), ""},
      {"Mid(1,-1)", s.Mid(1, -1), ""},
      {"Left(2)", s.Left(2), "ab"},
      {"Left(-1)", s.Left(-1), ""},
      {"Left(99)", s.Left(99), "abcdef"},
      {"Right(2)", s.Right(2), "ef"},
      {"Right(99)", s.Right(99), "abcdef"},
      {"Right(-2)", s.Right(-2), ""},
      {"SpanIncluding", CString("aabxa").SpanIncluding("ab"), "aab"},
      {"SpanExcluding", CString("key=value").SpanExcluding("=;"), "key"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.expected) << c.what;
  }
  EXPECT_EQ(s.GetAt(0), 'a');
  EXPECT_EQ(s[5], 'f');
  // An index equal to the length is allowed and reads the terminator.
  EXPECT_EQ(s.GetAt(6), '\0');
}

TEST(CString, SearchFindsFirstLastAndRespectsStart) {
  const CString s("one,two,three");
  EXPECT_EQ(s.Find(','), 3);
  // The start index is included in the search. The commas are at 3 and 7, so starting at 4 finds 7
  // and starting at 8 finds nothing.
  EXPECT_EQ(s.Find(',', 4), 7);
  EXPECT_EQ(s.Find(',', 8), -1);
  EXPECT_EQ(s.Find(',', 100), -1);
  EXPECT_EQ(s.Find("two"), 4);
  EXPECT_EQ(s.Find("t", 5), 8);
  EXPECT_EQ(s.Find("four"), -1);
  EXPECT_EQ(s.Find(""), 0);
  EXPECT_EQ(s.ReverseFind(','), 7);
  EXPECT_EQ(s.ReverseFind('z'), -1);
  EXPECT_EQ(s.FindOneOf("wx"), 5);
  EXPECT_EQ(s.FindOneOf("xyz"), -1);
}

TEST(CString, EditingOperations) {
  CString s("a-b-c");
  EXPECT_EQ(s.Replace('-', '+'), 2);
  EXPECT_EQ(s, "a+b+c");
  EXPECT_EQ(s.Replace("+", "--"), 2);
  EXPECT_EQ(s, "a--b--c");
  // An empty pattern counts as no match, so the string stays as it is.
  EXPECT_EQ(s.Replace("", "x"), 0);
  EXPECT_EQ(s.Replace("-", ""), 4);
  EXPECT_EQ(s, "abc");
  EXPECT_EQ(s.Insert(1, "XY"), 5);
  EXPECT_EQ(s, "aXYbc");
  // Insert returns the new length and clamps the index: 99 appends, and -5 below puts the
  // character at the front.
  EXPECT_EQ(s.Insert(99, '!'), 6);
  EXPECT_EQ(s, "aXYbc!");
  EXPECT_EQ(s.Insert(-5, '^'), 7);
  EXPECT_EQ(s, "^aXYbc!");
  EXPECT_EQ(s.Delete(1, 3), 4);
  EXPECT_EQ(s, "^bc!");
  // Only the one character from index 3 on exists, so the count of 10 is cut to 1. A start past
  // the end, as in the next call, removes nothing.
  EXPECT_EQ(s.Delete(3, 10), 3);
  EXPECT_EQ(s.Delete(10, 1), 3);
  EXPECT_EQ(s, "^bc");
  EXPECT_EQ(s.Remove('b'), 1);
  EXPECT_EQ(s, "^c");
  s.SetAt(1, 'z');
  EXPECT_EQ(s, "^z");

  CString self("ab");
  self.Insert(1, self.GetString());  // inserting itself must not read freed memory
  EXPECT_EQ(self, "aabb");

  CString t("  \tMixed Case \n");
  t.Trim();
  EXPECT_EQ(t, "Mixed Case");
  EXPECT_EQ(CString(t).MakeUpper(), "MIXED CASE");
  EXPECT_EQ(CString(t).MakeLower(), "mixed case");
  EXPECT_EQ(CString("abc").MakeReverse(), "cba");
  EXPECT_EQ(CString("xxaxx").TrimLeft('x'), "axx");
  EXPECT_EQ(CString("xxaxx").TrimRight('x'), "xxa");
  EXPECT_EQ(CString("-=a=-").Trim("=-"), "a");
}

TEST(CString, ComparisonAndOperators) {
  const CString a("Apple");
  EXPECT_TRUE(a == "Apple");
  EXPECT_TRUE("Apple" == a);
  EXPECT_TRUE(a != CString("apple"));
  EXPECT_EQ(a.CompareNoCase("aPPLE"), 0);
  EXPECT_LT(a.Compare("Banana"), 0);
  // The first difference, ignoring case, is at index 4, where E sorts after A.
  EXPECT_GT(a.CompareNoCase("APPLAUSE"), 0);
  EXPECT_TRUE(a < "Banana");
  EXPECT_TRUE("Banana" > a);
  EXPECT_TRUE(a <= a && a >= a);
  // When one text is a prefix of the other, the shorter sorts first.
  EXPECT_LT(CString("ab").CompareNoCase("ABC"), 0);

  CString s = a + ", " + CString("pear") + '!';
  EXPECT_EQ(s, "Apple, pear!");
  s += 'x';
  s += "yz";
  s += CString("0");
  EXPECT_EQ(s, "Apple, pear!xyz0");
  EXPECT_EQ('<' + CString("b"), "<b");
  EXPECT_EQ("pre" + CString("fix"), "prefix");
}

TEST(CString, FormatFollowsPrintfAndAcceptsStrings) {
  CString s;
  const CString name("Links");
  // 2.25 is exact in binary, so one decimal is a tie and rounds to the even digit, 2.2. The
  // CString itself is passed for %s, without a cast.
  s.Format("%d %.1f %.2f %c %s|%5s|%-4d|", 42, 2.25f, 3.14159, 'Q', name, "ab", 7);
  EXPECT_EQ(s, "42 2.2 3.14 Q Links|   ab|7   |");
  s.Format("%s %s", "two", "words");
  EXPECT_EQ(s, "two words");

  // Output longer than any internal scratch buffer.
  const std::string longText(5000, 'z');
  s.Format("[%s]", longText.c_str());
  EXPECT_EQ(s.GetLength(), 5002);
  EXPECT_EQ(s.Mid(1, 5000), longText.c_str());

  s.AppendFormat("%03d", 5);
  EXPECT_EQ(s.Right(4), "]005");
}

TEST(CString, BufferAccessRoundTrips) {
  CString s("abc");
  char* p = s.GetBuffer(10);
  std::strcpy(p, "longer text");
  s.ReleaseBuffer();
  EXPECT_EQ(s, "longer text");

  p = s.GetBuffer(3);
  p[2] = '\0';
  // Without an argument the length is taken from the terminator, so the zero written at index 2
  // cuts the text to "lo".
  s.ReleaseBuffer();
  EXPECT_EQ(s, "lo");

  p = s.GetBufferSetLength(4);
  std::memcpy(p, "wxyz", 4);
  // No terminator was written here, so the length is given; 3 keeps "wxy" of the four characters.
  s.ReleaseBuffer(3);
  EXPECT_EQ(s, "wxy");
}

TEST(CString, TokenizeWalksFieldsAndEnds) {
  const CString s(";a;;bc;");
  int pos = 0;
  // The call moves pos along, so the same variable must be passed each time. Leading and doubled
  // separators are skipped, and -1 in pos marks the end.
  EXPECT_EQ(s.Tokenize(";", pos), "a");
  EXPECT_EQ(s.Tokenize(";", pos), "bc");
  EXPECT_EQ(s.Tokenize(";", pos), "");
  EXPECT_EQ(pos, -1);
}

TEST(CString, LoadStringOfMissingIdLeavesStringAndFails) {
  CString s("unchanged");
  EXPECT_FALSE(s.LoadString(0xFFFFu));
  EXPECT_EQ(s, "unchanged");
}
