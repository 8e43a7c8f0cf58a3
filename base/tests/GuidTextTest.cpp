/*
 * Checks the conversion of GUIDs to and from braced text, their random creation and comparison,
 * and the helpers that convert between narrow and wide strings. Parsing cases compare the output
 * GUID as well as the result code, because failures differ in what they leave behind. The
 * simulated failure of the random source is a global switch and must be off again when its test
 * ends.
 */
#include "base/utils/CGUIDUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/win32/Guid.h"

namespace {

const GUID kSample = {0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

TEST(GuidText, StringFromGuid) {
  // Room for 38 characters and the terminator; the returned length leaves the terminator out.
  char text[39];
  EXPECT_EQ(CGUIDUtils::StringFromGUID(GUID_NULL, text), 38);
  EXPECT_STREQ(text, "{00000000-0000-0000-0000-000000000000}");
  // Data1 to Data3 high byte first, Data4 in storage order.
  const GUID g = {0xA1B2C3D4, 0x0102, 0xF0E0, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x8F}};
  EXPECT_EQ(CGUIDUtils::StringFromGUID(g, text), 38);
  EXPECT_STREQ(text, "{A1B2C3D4-0102-F0E0-1020-30405060708F}");
  wchar_t wide[39];
  EXPECT_EQ(CGUIDUtils::StringFromGUID(g, wide), 38);
  EXPECT_EQ(std::wstring(wide), L"{A1B2C3D4-0102-F0E0-1020-30405060708F}");
}

TEST(GuidText, GuidFromString) {
  struct Case {
    const char* text;
    HRESULT result;
    GUID guid;
  } cases[] = {
      {"{01234567-89AB-CDEF-0123-456789ABCDEF}", S_OK, kSample},
      {"{01234567-89ab-cdef-0123-456789abcdef}", S_OK, kSample},
      {"{0123456789ABCDEF0123456789ABCDEF}", S_OK, kSample},
      // A non-hex character is a 0 digit.
      {"{0123456Z-89AB-CDEF-0123-456789ABCDEF}", S_OK,
       {0x01234560, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}}},
      {"{01234567-89AB-CDEF-0123-456789ABCDEF", E_FAIL, GUID_NULL},
      {"{0123}", E_FAIL, GUID_NULL},
      {"", E_FAIL, kSample},
      {"01234567-89AB-CDEF-0123-456789ABCDEF}", E_FAIL, kSample},
  };
  for (const Case& c : cases) {
    // Starting from a non-null value separates two kinds of failure: text without an opening brace
    // leaves the GUID untouched, while text that breaks off after the brace sets it to GUID_NULL.
    GUID g = kSample;
    EXPECT_EQ(CGUIDUtils::GUIDFromString(c.text, g), c.result) << c.text;
    EXPECT_EQ(g, c.guid) << c.text;
  }
  // Text far longer than a GUID is cut, not copied whole.
  std::string longText = "{01234567-89AB-CDEF-0123-456789ABCDEF}" + std::string(5000, 'x');
  GUID g{};
  EXPECT_EQ(CGUIDUtils::GUIDFromString(longText.c_str(), g), S_OK);
  EXPECT_EQ(g, kSample);
  EXPECT_EQ(CGUIDUtils::GUIDFromString(L"{01234567-89AB-CDEF-0123-456789ABCDEF}", g), S_OK);
  EXPECT_EQ(g, kSample);
}

TEST(GuidText, CreateIsRandomAndFailureGivesNoGuessableGuid) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    GUID g{};
    ASSERT_TRUE(CGUIDUtils::CreateGUID(g));
    EXPECT_FALSE(CGUIDUtils::IsEmpty(g));
    char text[39];
    CGUIDUtils::StringFromGUID(g, text);
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 100u);

  SimulateGuidRandomSourceFailure(true);
  // Starts non-empty, so the last check proves that the failed call cleared it.
  GUID g = kSample;
  EXPECT_FALSE(CGUIDUtils::CreateGUID(g));
  SimulateGuidRandomSourceFailure(false);
  EXPECT_TRUE(CGUIDUtils::IsEmpty(g));
}

TEST(GuidText, ComparisonAndWidening) {
  GUID other = kSample;
  EXPECT_TRUE(CGUIDUtils::IsEqualGuid(kSample, other));
  // One changed bit in the last byte: the comparison must reach the end of Data4.
  other.Data4[7] ^= 1;
  EXPECT_FALSE(CGUIDUtils::IsEqualGuid(kSample, other));
  EXPECT_TRUE(CGUIDUtils::IsEmpty(GUID_NULL));
  EXPECT_FALSE(CGUIDUtils::IsEmpty(kSample));

  wchar_t wide[4];
  // A buffer of four takes three characters and the terminator, so the text is cut.
  EXPECT_EQ(CGUIDUtils::AnsiToWide(wide, "abcdef", 4), 3);
  EXPECT_EQ(std::wstring(wide), L"abc");
  char narrow[8];
  EXPECT_EQ(CGUIDUtils::WideToAnsi(narrow, L"\u00e9\u20ac", 8), 2);
  EXPECT_EQ(static_cast<unsigned char>(narrow[0]), 0xE9);
  // The euro sign becomes a question mark, while é fits in one byte.
  EXPECT_EQ(narrow[1], '?');
}

}  // namespace
