/*
 * Checks reading and writing of INI profiles: strings, integers, lists of names, edits and
 * deletions. Most tests start from kIni, which the ProfileFile fixture writes to a new folder, and
 * compare returned text, returned lengths and, after writes, the whole file byte for byte. The
 * remaining tests make files of their own for the profile folder, the size limit and NUL bytes.
 * Every read names its file afresh, so a value just written must be visible to the next call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/tests/FileTestFolder.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/Profile.h"

namespace {

// Each line is there for a case below: blanks around names, quotes of several kinds, an empty
// value, a line without "=". The second [general] repeats the first under another spelling, so its
// 99 must stay hidden behind the 3.
const char kIni[] =
    "; settings\r\n"
    "[General]\r\n"
    "NumTrees = 3\r\n"
    "Name=\"Quoted Value\"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "Negative=-42\r\n"
    "Lead=12abc\r\n"
    "Text=abc\r\n"
    "  Spaced Key  =  spaced value  \r\n"
    "not a key line\r\n"
    "\r\n"
    "[ CourseText ]\r\n"
    "Hole One=Trou Un\r\n"
    "[general]\r\n"
    "NumTrees=99\r\n"
    "Extra=1\r\n"
    "[Other]\r\n";

class ProfileFile : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = dir_ / "Settings.INI";
    TempFolder::Write(file_, kIni);
  }
  // Returns the whole buffer and not just the text, so that callers can compare the nulls inside
  // lists. The buffer starts out full of '#' and is followed by 32 more that must survive the
  // call; a write past the given size shows up there.
  std::string Get(const char* app, const char* key, const char* def, DWORD size, DWORD* ret) {
    const std::string guard(32, '#');
    std::string buf(size, '#');
    buf += guard;
    *ret = GetPrivateProfileString(app, key, def, buf.data(), size, file_.c_str());
    EXPECT_EQ(buf.substr(size), guard) << "written past the buffer of " << size;
    return buf.substr(0, size);
  }
  TempFolder dir_;
  std::string file_;
};

}  // namespace

TEST_F(ProfileFile, StringReadsFollowWindows) {
  struct Case {
    const char* app;
    const char* key;
    const char* def;
    DWORD size;
    const char* text;
    DWORD ret;
  };
  const Case cases[] = {
      {"general", "NUMTREES", "d", 64, "3", 1},                 // case and blanks ignored; first section wins
      {"General", "Name", "d", 64, "Quoted Value", 12},        // enclosing quotes go
      {"General", "Single", "d", 64, "x", 1},
      {"General", "Half", "d", 64, "\"open", 5},               // an unmatched quote stays
      {"General", "Empty", "dflt", 64, "", 0},                 // present but empty is not missing
      {"General", "spaced key", "d", 64, "spaced value", 12},
      {"General", "Missing", "dflt  ", 64, "dflt", 4},         // default loses trailing blanks
      {"General", "Missing", nullptr, 64, "", 0},
      {"Nowhere", "NumTrees", "dflt", 64, "dflt", 4},
      {"General", "not a key line", "dflt", 64, "dflt", 4},
      {"General", "; settings", "dflt", 64, "dflt", 4},
      {"CourseText", "hole one", "", 64, "Trou Un", 7},
      {"General", "Name", "d", 5, "Quot", 4},                  // truncated: size - 1
      {"General", "Missing", "default", 4, "def", 3},
      {"General", "Name", "d", 1, "", 0},
  };
  for (const Case& c : cases) {
    DWORD ret = 0;
    const std::string got = Get(c.app, c.key, c.def, c.size, &ret);
    // c_str() cuts the buffer at its first null, leaving the text alone.
    EXPECT_EQ(std::string(got.c_str()), c.text) << c.app << "/" << c.key << " size " << c.size;
    EXPECT_EQ(ret, c.ret) << c.app << "/" << c.key << " size " << c.size;
  }
  // A size of 0 leaves no room even for a null, so nothing may be written.
  char untouched = '#';
  EXPECT_EQ(GetPrivateProfileString("General", "Name", "d", &untouched, 0, file_.c_str()), 0u);
  EXPECT_EQ(untouched, '#');
  char buf[16];
  // A missing file acts like a missing key: the default is copied and its length, 4, returned.
  EXPECT_EQ(GetPrivateProfileString("General", "Name", "dflt", buf, sizeof buf, (dir_ / "none.ini").c_str()), 4u);
  EXPECT_STREQ(buf, "dflt");
}

TEST_F(ProfileFile, ListsOfSectionsAndKeys) {
  DWORD ret = 0;
  // 8 + 11 + 6 bytes for three names with their nulls, plus one null that ends the list: 26. The
  // returned 25 leaves out that last null. The second [general] adds no entry.
  const std::string sections("General\0CourseText\0Other\0\0", 26);
  EXPECT_EQ(Get(nullptr, nullptr, "x", 64, &ret).substr(0, 26), sections);
  EXPECT_EQ(ret, 25u);
  const char kKeys[] = "NumTrees\0Name\0Single\0Half\0Empty\0Negative\0Lead\0Text\0Spaced Key\0";
  const std::string keys(kKeys, sizeof kKeys);  // with the literal's own null: the list's end
  // The list has neither the line without "=" nor Extra, which stands under the repeated section.
  EXPECT_EQ(Get("GENERAL", nullptr, "x", 100, &ret).substr(0, keys.size()), keys);
  EXPECT_EQ(ret, keys.size() - 1);

  // Cut short: the last name is truncated and two nulls end the buffer; size - 2 returned.
  EXPECT_EQ(Get(nullptr, nullptr, "x", 12, &ret), std::string("General\0Co\0\0", 12));
  EXPECT_EQ(ret, 10u);
  // "General" and its null take 8 of the 10 bytes. The two left go to the closing nulls, so no
  // letter of the next name fits.
  EXPECT_EQ(Get(nullptr, nullptr, "x", 10, &ret), std::string("General\0\0\0", 10));
  EXPECT_EQ(ret, 8u);
  // The first name fills all but the last byte: the next one has no room at all.
  EXPECT_EQ(Get(nullptr, nullptr, "x", 9, &ret), std::string("General\0\0", 9));
  EXPECT_EQ(ret, 7u);
  EXPECT_EQ(Get("General", nullptr, "x", 10, &ret), std::string("NumTrees\0\0", 10));
  EXPECT_EQ(ret, 8u);
  // An empty section and a missing one look the same to the caller: two nulls and a length of 0.
  EXPECT_EQ(Get("Other", nullptr, "x", 8, &ret).substr(0, 2), std::string("\0\0", 2));
  EXPECT_EQ(ret, 0u);
  EXPECT_EQ(Get("Nowhere", nullptr, "x", 8, &ret).substr(0, 2), std::string("\0\0", 2));
  EXPECT_EQ(ret, 0u);
}

TEST_F(ProfileFile, IntegerReads) {
  struct Case {
    const char* key;
    int def;
    UINT expected;
  };
  // Reading stops at the first character that is no digit, so "12abc" is 12 and "abc" is 0. An
  // empty value gives the default, unlike in the string reads, where it counts as present.
  // Negative results come back as their unsigned equivalent.
  const Case cases[] = {
      {"NumTrees", 7, 3u},     {"Negative", 7, static_cast<UINT>(-42)}, {"Lead", 7, 12u},
      {"Text", 7, 0u},         {"Name", 7, 0u},  {"Empty", 7, 7u},  {"Missing", -5, static_cast<UINT>(-5)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetPrivateProfileInt("General", c.key, c.def, file_.c_str()), c.expected) << c.key;
  }
  EXPECT_EQ(GetPrivateProfileInt("General", "NumTrees", 7, (dir_ / "none.ini").c_str()), 7u);
  // Windows path, any case.
  std::string win = "C:" + file_;
  // Turns the real path into a Windows one, then lowers each capital S. Settings.INI becomes
  // settings.INI, which is found only if the lookup ignores case.
  for (char& ch : win)
    if (ch == '/') ch = '\\';
  for (char& ch : win)
    if (ch == 'S') ch = 's';
  EXPECT_EQ(GetPrivateProfileInt("General", "NumTrees", 7, win.c_str()), 3u);
}

TEST_F(ProfileFile, WritesEditInPlaceKeepLineEndsAndDelete) {
  // Matches the key in the first section and keeps its spelling from the file, but the rewritten
  // line loses the blanks around "=".
  ASSERT_TRUE(WritePrivateProfileString("GENERAL", "numtrees", "5", file_.c_str()));
  // A new key goes after the last non-blank line of its section, so the empty line still separates
  // it from what follows.
  ASSERT_TRUE(WritePrivateProfileString("general", "Added", "new", file_.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("Fresh", "K", "v", file_.c_str()));
  // A null key removes the section with its header; a null value, as in the next call, removes a
  // single key.
  ASSERT_TRUE(WritePrivateProfileString("CourseText", nullptr, nullptr, file_.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("General", "Empty", nullptr, file_.c_str()));
  // Deleting a key that is not there counts as success and changes nothing.
  ASSERT_TRUE(WritePrivateProfileString("General", "Gone", nullptr, file_.c_str()));
  ASSERT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, file_.c_str()));  // flush
  // A key without a section has no place to go, so this fails, while three nulls are accepted.
  EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", file_.c_str()));
  EXPECT_EQ(TempFolder::Read(file_),
            "; settings\r\n"
            "[General]\r\n"
            "NumTrees=5\r\n"
            "Name=\"Quoted Value\"\r\n"
            "Single='x'\r\n"
            "Half=\"open\r\n"
            "Negative=-42\r\n"
            "Lead=12abc\r\n"
            "Text=abc\r\n"
            "  Spaced Key  =  spaced value  \r\n"
            "not a key line\r\n"
            "Added=new\r\n"
            "\r\n"
            "[general]\r\n"
            "NumTrees=99\r\n"
            "Extra=1\r\n"
            "[Other]\r\n"
            "[Fresh]\r\n"
            "K=v\r\n");
  EXPECT_EQ(GetPrivateProfileInt("General", "NumTrees", 0, file_.c_str()), 5u);
  EXPECT_EQ(std::filesystem::directory_iterator(dir_.path())->path().filename(), "Settings.INI");  // no temp left

  // A file with plain line ends keeps them; a new file gets CRLF; deleting in a missing
  // file creates nothing.
  TempFolder::Write(dir_ / "lf.ini", "[A]\nx=1");
  ASSERT_TRUE(WritePrivateProfileString("A", "y", "2", (dir_ / "lf.ini").c_str()));
  EXPECT_EQ(TempFolder::Read(dir_ / "lf.ini"), "[A]\nx=1\ny=2\n");
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", (dir_ / "new.ini").c_str()));
  EXPECT_EQ(TempFolder::Read(dir_ / "new.ini"), "[S]\r\nk=v\r\n");
  ASSERT_TRUE(WritePrivateProfileString("S", nullptr, nullptr, (dir_ / "absent.ini").c_str()));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "absent.ini"));
  // The folder is not created on the way; the write fails and the error names the path.
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", (dir_ / "no/folder.ini").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  // A link planted where the profile should be is replaced, never written through.
  TempFolder::Write(dir_ / "victim", "untouched");
  std::filesystem::create_symlink(dir_ / "victim", dir_ / "planted.ini");
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", (dir_ / "planted.ini").c_str()));
  EXPECT_EQ(TempFolder::Read(dir_ / "victim"), "untouched");
  EXPECT_FALSE(std::filesystem::is_symlink(dir_ / "planted.ini"));
}

TEST(Profile, RelativeNamesAndTheMainFileLiveInTheProfileFolder) {
  TempFolder home;
  const char* old = std::getenv("LAYVANE_HOME");
  // Copied before setenv runs, because the pointer from getenv may no longer be valid afterwards.
  const std::string saved = old ? old : "";
  ::setenv("LAYVANE_HOME", home.path().c_str(), 1);
  // A bare file name lands in the profiles folder below LAYVANE_HOME, not in the current folder.
  // Nothing has made that folder beforehand, so the write has to.
  EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", "tool.ini"));
  EXPECT_TRUE(WriteProfileString("Windows", "Device", "none"));
  char buf[16];
  EXPECT_EQ(GetProfileString("windows", "device", "", buf, sizeof buf), 4u);
  EXPECT_EQ(TempFolder::Read(home / "profiles/tool.ini"), "[S]\r\nk=v\r\n");
  EXPECT_TRUE(std::filesystem::exists(home / "profiles/win.ini"));
  // A variable that was not set is removed again; setting it to an empty string would leave later
  // tests with a different environment.
  if (old) {
    ::setenv("LAYVANE_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("LAYVANE_HOME");
  }
}

TEST(Profile, OversizedFileIsNeitherReadNorRewritten) {
  TempFolder dir;
  const std::string file = dir / "big.ini";
  // A valid section followed by 17 MiB of comment. The key stands at the very start, so a reader
  // that took in just the first part would return 1 and not the default 9.
  TempFolder::Write(file, "[S]\r\nk=1\r\n" + std::string(17u << 20, ';'));
  const auto size = std::filesystem::file_size(file);
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 9, file.c_str()), 9u);
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "2", file.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_TOO_LARGE));
  // The refused write must also leave the file at its old length.
  EXPECT_EQ(std::filesystem::file_size(file), size);
}

// Names and values are C strings to every caller: a NUL in a damaged file ends them there, so
// each name a list gives reads back, and nothing a list leaves out is found. An empty name
// would end a list early: such a section is neither listed nor found.
TEST(Profile, NulBytesEndNamesAndValuesAndEmptyNamesAreNoNames) {
  TempFolder dir;
  const std::string file = dir / "nul.ini";
  // sizeof minus one keeps the nulls inside the text and drops the one that ends the literal.
  const char kText[] = "[A\0B]\r\nk\0ey=5\r\nv=1\0 2\r\n[]\r\nz=3\r\n[Last]\r\nw=4\r\n";
  TempFolder::Write(file, std::string(kText, sizeof kText - 1));
  char buf[64];
  DWORD n = GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, file.c_str());
  // n does not count the null that ends the list, so n + 1 takes it in: 2 + 5 + 1 = 8 bytes.
  EXPECT_EQ(std::string(buf, n + 1), std::string("A\0Last\0", 8));
  n = GetPrivateProfileString("A", nullptr, "", buf, sizeof buf, file.c_str());
  EXPECT_EQ(std::string(buf, n + 1), std::string("k\0v\0", 5));
  // The null ends the name "k", but not the line: the value after "=" is still read.
  EXPECT_EQ(GetPrivateProfileInt("A", "k", 7, file.c_str()), 5u);
  // What stands behind a null is no name of its own, neither "ey" here nor the section "B" below.
  EXPECT_EQ(GetPrivateProfileInt("A", "ey", 7, file.c_str()), 7u);
  EXPECT_EQ(GetPrivateProfileInt("B", "k", 7, file.c_str()), 7u);
  EXPECT_EQ(GetPrivateProfileString("A", "v", "", buf, sizeof buf, file.c_str()), 1u);
  EXPECT_STREQ(buf, "1");
  EXPECT_EQ(GetPrivateProfileInt("Last", "w", 7, file.c_str()), 4u);
  // z=3 is in the file, but under the empty section name, so the default comes back.
  EXPECT_EQ(GetPrivateProfileInt("", "z", 7, file.c_str()), 7u);
}
