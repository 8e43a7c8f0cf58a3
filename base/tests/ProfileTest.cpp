/*
 * Runs the profile classes on real ini files below the fixture's folder. A read tries the main
 * file and then the overflow file, and a write goes to the overflow file when the main one cannot
 * take it. The cached variant must give the same answers from memory and read the file again after
 * its own write. The last test covers the free function that reads a float under a caller's rule
 * for missing, empty and non-numeric values.
 */
#include "base/utils/ProfileC.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <string>

#include "base/tests/TempFolder.h"
#include "base/utils/ForceLocale.h"

namespace {

class ProfileFile : public TempHomeTest {
 protected:
  // Replaces the whole file. Binary mode keeps the bytes exactly as given, NUL included, and the
  // stream closes on return, so a following read sees the full text.
  void WriteIni(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  std::string Overflow() {
    char* name = nullptr;
    ProfileC::GetOverflowName(&name);
    std::string s = name ? name : "";
    // The caller owns the returned name, so it is freed with delete[] once it has been copied.
    delete[] name;
    return s;
  }
};

TEST_F(ProfileFile, MainFileThenOverflowFile) {
  const std::string main = Path("main.ini");
  WriteIni(main, "[S]\nHere=5\nText=abc\nEmpty=\nMarker=16666\nPos=5,7\nPos3=1.5,2,3\nZero=0,0,0\nF=2.25\n");
  const std::string overflow = Overflow();
  ASSERT_FALSE(overflow.empty());
  EXPECT_NE(overflow.find("overflow.ini"), std::string::npos);
  WriteIni(folder_ / "tmp" / "overflow.ini", "[S]\nOnlyThere=9\nMarker=4\nOText=xyz\nOPos=1,2,3\nOF=7.5\n");

  ProfileC ini(main.c_str());
  struct IntCase {
    const char* key;
    int expected;
  } ints[] = {{"Here", 5}, {"OnlyThere", 9}, {"Nowhere", -3}, {"Marker", 4}};
  // The default -3 appears only when both files lack the key. Marker shows that 16666 in the main
  // file counts as not found: the overflow file's 4 is returned.
  for (const IntCase& c : ints) EXPECT_EQ(ini.GetInt("S", c.key, -3), c.expected) << c.key;

  char text[16];
  EXPECT_TRUE(ini.GetString("S", "Text", text, sizeof text));
  EXPECT_STREQ(text, "abc");
  EXPECT_FALSE(ini.GetString("S", "Empty", text, sizeof text));  // present and empty: no fallback
  EXPECT_TRUE(ini.GetString("S", "OText", text, sizeof text));
  EXPECT_STREQ(text, "xyz");
  EXPECT_FALSE(ini.GetString("S", "Nowhere", text, sizeof text));
  char tiny[2];
  // The size includes the terminator, so two bytes hold one character, and a shortened value still
  // counts as success.
  EXPECT_TRUE(ini.GetString("S", "Text", tiny, sizeof tiny));  // cut to the buffer
  EXPECT_STREQ(tiny, "a");

  EXPECT_FLOAT_EQ(ini.GetFloat("S", "F"), 2.25f);
  EXPECT_FLOAT_EQ(ini.GetFloat("S", "OF"), 7.5f);
  EXPECT_FLOAT_EQ(ini.GetFloat("S", "Nowhere"), 0.0f);

  struct PosCase {
    const char* key;
    bool ok;
    float x, y, z;
  } positions[] = {
      {"Pos", true, 5, 0, 7},  // two numbers: x and z
      {"Pos3", true, 1.5f, 2, 3},
      {"OPos", true, 1, 2, 3},
      {"Zero", false, 0, 0, 0},
      {"Nowhere", false, 0, 0, 0},
  };
  for (const PosCase& c : positions) {
    // The 9s show that the outputs are written on failure as well: they must come back as 0. A
    // stored 0,0,0 also answers false, so a caller cannot tell it from a missing key.
    float x = 9, y = 9, z = 9;
    EXPECT_EQ(ini.GetPosition("S", c.key, x, y, z), c.ok) << c.key;
    EXPECT_FLOAT_EQ(x, c.x) << c.key;
    EXPECT_FLOAT_EQ(y, c.y) << c.key;
    EXPECT_FLOAT_EQ(z, c.z) << c.key;
  }
  float a, b, c, d;
  // Three numbers are enough for success; the fourth output is then set to 0.
  EXPECT_TRUE(ini.Get4Tuple("S", "Pos3", a, b, c, d));
  EXPECT_FLOAT_EQ(a, 1.5f);
  EXPECT_FLOAT_EQ(c, 3);
  EXPECT_FLOAT_EQ(d, 0);
}

TEST_F(ProfileFile, WritesFallBackToTheOverflowFile) {
  const std::string main = Path("main.ini");
  ProfileC ini(main.c_str());
  // main.ini does not exist yet, so the first write has to create it.
  EXPECT_TRUE(ini.WriteInt("S", "N", 42));
  EXPECT_TRUE(ini.WritePosition("S", "P", 1.5f, -2, 3));
  EXPECT_TRUE(ini.WriteString("S", "T", "hello"));
  EXPECT_TRUE(ini.WriteString("S", "Row2", "second"));
  char row[16];
  // The key is the prefix followed by the number: "Row" and 2 read "Row2".
  EXPECT_TRUE(ini.GetSubString("S", "Row", 2, row, sizeof row));
  EXPECT_STREQ(row, "second");
  EXPECT_EQ(ini.GetInt("S", "N", 0), 42);
  float x, y, z;
  EXPECT_TRUE(ini.GetPosition("S", "P", x, y, z));
  EXPECT_FLOAT_EQ(y, -2);

  // A main file in a folder that does not exist cannot be written: the overflow file takes it.
  ProfileC lost(Path("no/such/folder/x.ini").c_str());
  // Success here means the value was stored somewhere, not that it reached the main file.
  EXPECT_TRUE(lost.WriteInt("S", "N", 7));
  EXPECT_EQ(lost.GetInt("S", "N", 0), 7);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "tmp" / "overflow.ini"));
  EXPECT_TRUE(ProfileC::DeleteOverflowIni());
  // With the overflow file deleted nothing holds N any more, so the default returns.
  EXPECT_EQ(lost.GetInt("S", "N", 0), 0);
}

TEST_F(ProfileFile, NumbersIgnoreTheUserLocale) {
  const std::string main = Path("main.ini");
  WriteIni(main, "[S]\nF=1.5\n");
  ProfileC ini(main.c_str());
  // A locale with a decimal comma, when the system has one; the result must not change.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because the string setlocale returns may be overwritten by the next call.
  const std::string saved = old ? old : "C";
  // If the system lacks this locale the call fails and changes nothing; the checks then run under
  // the old one.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_FLOAT_EQ(ini.GetFloat("S", "F"), 1.5f);
  EXPECT_TRUE(ini.WritePosition("S", "P", 0.5f, 1, 2));
  char text[64];
  ini.GetString("S", "P", text, sizeof text);
  // The locale belongs to the whole process, so it is put back before the last check, ahead of any
  // other test.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_STREQ(text, "0.500000,1.000000,2.000000");
}

TEST_F(ProfileFile, CachedProfileReadsOnceAndSeesItsOwnWrites) {
  const std::string main = Path("main.ini");
  WriteIni(main, "[Tree Lighting]\nambient=0.25\nCount=3\n");
  CachedProfileC ini(main.c_str());
  // Section and key match whatever their case.
  EXPECT_FLOAT_EQ(ini.GetFloat("tree lighting", "AMBIENT"), 0.25f);
  EXPECT_EQ(ini.GetInt("Tree Lighting", "Count", 0), 3);
  // Changed behind its back: the cache still answers.
  WriteIni(main, "[Tree Lighting]\nambient=0.75\nCount=4\n");
  EXPECT_FLOAT_EQ(ini.GetFloat("Tree Lighting", "ambient"), 0.25f);
  // Its own write drops the cache.
  EXPECT_TRUE(ini.WriteInt("Tree Lighting", "Count", 5));
  EXPECT_EQ(ini.GetInt("Tree Lighting", "Count", 0), 5);
  // The write made the cache read the file again, so the outside change from 0.25 to 0.75 shows up
  // now as well.
  EXPECT_FLOAT_EQ(ini.GetFloat("Tree Lighting", "ambient"), 0.75f);
  EXPECT_EQ(ini.GetInt("Tree Lighting", "Missing", 8), 8);
}

// A damaged file with NUL bytes in its names and values: the cached profile answers every
// read as the plain one does, defaults included.
TEST_F(ProfileFile, CachedProfileAgreesWithThePlainOneOnNulBytes) {
  const std::string main = Path("nul.ini");
  const char kText[] = "[S]\na\0b=5\nc=1\0 2\n[\0T]\nd=4\n[U]\ne=6\n";
  // The explicit length is needed: without it the string would end at the first NUL. The 1 taken
  // off is the literal's own terminator.
  WriteIni(main, std::string(kText, sizeof kText - 1));
  ProfileC plain(main.c_str());
  CachedProfileC cached(main.c_str());
  const struct {
    const char* section;
    const char* key;
  } reads[] = {{"S", "a"}, {"S", "b"}, {"S", "a b"}, {"S", "c"}, {"T", "d"}, {"", "d"}, {"U", "e"}};
  for (const auto& r : reads) {
    SCOPED_TRACE(std::string(r.section) + "/" + r.key);
    // No key in the file has the value 7, so a 7 can only be the default.
    EXPECT_EQ(cached.GetInt(r.section, r.key, 7), plain.GetInt(r.section, r.key, 7));
    // Zeroed, so the comparison below is defined even if a call leaves its buffer alone.
    char a[32] = {}, b[32] = {};
    EXPECT_EQ(cached.GetString(r.section, r.key, a, sizeof a), plain.GetString(r.section, r.key, b, sizeof b));
    EXPECT_STREQ(a, b);
  }
  // The key "b" after the NUL is not found on its own, and the damage does not reach the later
  // section U.
  EXPECT_EQ(cached.GetInt("S", "b", 7), 7);
  EXPECT_EQ(cached.GetInt("U", "e", 7), 6);
}

// Each reader's rule for a number key: what a missing key, an empty value and a value
// without a number read as, and the buffer a long value is cut to.
TEST_F(ProfileFile, NumberKeysReadByTheirReadersRule) {
  const std::string file = Path("numbers.ini");
  WriteIni(file, "[S]\nNumber=2.5\nEmpty=\nJunk=abc\nLong=12345.5\n");
  // The fields are the text used for a missing key, the buffer size, the value for an empty entry
  // and the value for an entry without a number.
  const ProfileNumberRule plain{"0.0", 256, 0.0f, 0.0f};         // ProfileC::GetFloat
  const ProfileNumberRule emptyIsOne{"36", 255, 1.0f, 0.0f};     // a tree animation scale
  const ProfileNumberRule ownDefault{"0.0", 4096, 23.0f, 23.0f};  // a gallery row spacing
  const ProfileNumberRule shortBuffer{"7", 4, -1.0f, -2.0f};
  struct Case {
    const char* key;
    const ProfileNumberRule& rule;
    float expected;
  } cases[] = {
      {"Number", plain, 2.5f},         {"Missing", plain, 0.0f},       {"Empty", plain, 0.0f},
      {"Junk", plain, 0.0f},           {"Missing", emptyIsOne, 36.0f}, {"Empty", emptyIsOne, 1.0f},
      {"Junk", emptyIsOne, 0.0f},      {"Missing", ownDefault, 0.0f},  {"Empty", ownDefault, 23.0f},
      {"Junk", ownDefault, 23.0f},     {"Number", ownDefault, 2.5f},   {"Long", shortBuffer, 123.0f},
      {"Missing", shortBuffer, 7.0f},
  };
  for (const Case& c : cases) {
    // The missing text is parsed like a stored value, so a missing key under ownDefault gives 0
    // from "0.0", not 23. The buffer size counts the terminator: size 4 cuts "12345.5" to "123".
    EXPECT_FLOAT_EQ(ReadProfileFloat("S", c.key, file.c_str(), c.rule), c.expected)
        << c.key << " with the missing text " << c.rule.missingText;
  }
}

}  // namespace
