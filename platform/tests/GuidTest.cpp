/*
 * Checks that GUIDs are created, formatted and parsed as the Win32 calls promise. One known value
 * and its text are shared by the tests, so formatting is held against a fixed string and parsing
 * against a fixed struct. Both the wide Win32 functions and the narrow GuidToString and
 * GuidFromString are covered. Failure cases also check the result code, and in several of them
 * that the caller's GUID keeps its old value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/win32/Guid.h"

namespace {

// Every byte differs, so a swapped field or byte order shows up in the text. Data4 prints byte by
// byte: 01 23 form the fourth group and the other six bytes the last.
const GUID kKnown = {0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
const char kKnownText[] = "{12345678-9ABC-DEF0-0123-456789ABCDEF}";

TEST(Guid, CreatesDistinctVersionFourGuids) {
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    GUID g;
    ASSERT_EQ(CoCreateGuid(&g), S_OK);
    // The version sits in the top four bits of Data3, so 0x4ABC >> 12 gives 4.
    EXPECT_EQ(g.Data3 >> 12, 4) << "version";
    // The variant is the top two bits, binary 10, so this byte runs from 0x80 to 0xBF.
    EXPECT_EQ(g.Data4[0] >> 6, 2) << "variant";
    EXPECT_TRUE(seen.insert(GuidToString(g)).second) << "repeated GUID";
  }
  EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}

TEST(Guid, FailureLeavesTheGuidAloneAndSaysSo) {
  GUID g = kKnown;
  SimulateGuidRandomSourceFailure(true);
  HRESULT hr = CoCreateGuid(&g);
  // Switched off before any check, so creation can succeed again below.
  SimulateGuidRandomSourceFailure(false);
  EXPECT_TRUE(FAILED(hr));
  EXPECT_TRUE(IsEqualGUID(g, kKnown));
  EXPECT_EQ(CoCreateGuid(&g), S_OK);
}

TEST(Guid, TextRoundTripsInRegistryForm) {
  EXPECT_EQ(GuidToString(kKnown), kKnownText);
  EXPECT_EQ(GuidToString(GUID_NULL), "{00000000-0000-0000-0000-000000000000}");

  // 38 characters plus the terminator make 39; a capacity of 38 therefore returns 0.
  wchar_t wide[39];
  EXPECT_EQ(StringFromGUID2(kKnown, wide, 39), 39);
  EXPECT_EQ(std::wstring(wide), L"{12345678-9ABC-DEF0-0123-456789ABCDEF}");
  EXPECT_EQ(StringFromGUID2(kKnown, wide, 38), 0);
  EXPECT_EQ(StringFromGUID2(kKnown, nullptr, 39), 0);

  GUID parsed;
  ASSERT_EQ(CLSIDFromString(wide, &parsed), S_OK);
  EXPECT_TRUE(IsEqualGUID(parsed, kKnown));
  // Lower-case hex digits are accepted as well.
  ASSERT_EQ(IIDFromString(L"{12345678-9abc-def0-0123-456789abcdef}", &parsed), S_OK);
  EXPECT_TRUE(IsEqualGUID(parsed, kKnown));
  ASSERT_TRUE(GuidFromString(kKnownText, &parsed));
  EXPECT_TRUE(IsEqualGUID(parsed, kKnown));
}

TEST(Guid, StrictParseRejectsAnythingElse) {
  // Each entry breaks the form in one way, such as a missing brace, trailing text or a non-hex
  // digit. The \x0100 character has a zero low byte, which catches a parser that narrows before
  // checking; the literal is split there so that F is not read as part of the escape.
  const wchar_t* bad[] = {
      L"",
      L"12345678-9ABC-DEF0-0123-456789ABCDEF",
      L"{12345678-9ABC-DEF0-0123-456789ABCDEF",
      L"{12345678-9ABC-DEF0-0123-456789ABCDEF}x",
      L"{123456789ABCDEF00123456789ABCDEF}",
      L"{12345678-9ABC-DEF0-0123-456789ABCDEG}",
      L"{12345678-9ABC-DEF0-0123-456789ABCDE}",
      L"{12345678-9ABC-DEF0-0123-456789ABCD\x0100" L"F}",
      L"{12345678_9ABC-DEF0-0123-456789ABCDEF}",
  };
  for (const wchar_t* text : bad) {
    GUID g = GUID_NULL;
    // The two parsers report the same bad text with different codes.
    EXPECT_EQ(CLSIDFromString(text, &g), CO_E_CLASSSTRING) << std::wstring(text).size();
    EXPECT_EQ(IIDFromString(text, &g), E_INVALIDARG);
    EXPECT_TRUE(IsEqualGUID(g, GUID_NULL)) << "untouched on failure";
  }
  GUID g;
  EXPECT_EQ(CLSIDFromString(nullptr, &g), CO_E_CLASSSTRING);
  EXPECT_FALSE(GuidFromString(nullptr, &g));
  EXPECT_FALSE(GuidFromString("{12345678-9ABC-DEF0-0123-456789ABCDEF", &g));
}

}  // namespace
