// The compiled course's registration: its own key kept with the game's extras, other keys of
// the same file offered for removal, long paths whole, and the name it goes by.
#include <gtest/gtest.h>

#include <string>

#include "base/registry/CRegistry.h"
#include "base/utils/CGUIDUtils.h"
#include "editor/compile/CourseCompilerDlg.h"
#include "editor/doc/LayvaneDoc.h"
#include "editor/tests/EditorTestHome.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Registry.h"
#include "turfdex/registry/CourseInfoC.h"

namespace {

constexpr GUID kCourse = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kCopy = {0x99AABBCC, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};

std::string Key(const GUID& guid) {
  char text[40] = {};
  CGUIDUtils::StringFromGUID(guid, text);
  return text;
}

class CompileRegistration : public ::testing::Test {
 protected:
  // Registry keys can outlast one test, so both are deleted before the next. The case loop below
  // also calls this by hand, so it has to work whether or not the keys exist.
  void SetUp() override {
    CRegistry courses(HKEY_LOCAL_MACHINE, "Courses");
    courses.DeleteKey(Key(kCourse).c_str());
    courses.DeleteKey(Key(kCopy).c_str());
    doc_.m_guidCourse = kCourse;
    doc_.m_strName = "Lake Course";
    // RegisterCourse takes the GUID and the name from this document, so the pointer has to be set
    // before it is called.
    dialog_.m_pDocument = &doc_;
    ClearRecordedMessageBoxes();
    ClearScriptedMessageBoxAnswers();
  }
  static void Put(const std::string& key, const char* name, const std::string& value) {
    CRegistry courses(HKEY_LOCAL_MACHINE, "Courses");
    ASSERT_TRUE(courses.OpenKey(key.c_str(), TRUE));
    // The size counts the terminating zero as well, as REG_SZ data should: a path of 17 characters
    // is stored as 18 bytes.
    ASSERT_EQ(RegSetValueEx(courses.GetCurrentKey(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>(value.size() + 1)),
              ERROR_SUCCESS);
  }
  // Missing keys and missing values come back as marker texts, so a failed comparison shows which
  // of the two was absent and neither can be mistaken for a stored empty string.
  static std::string Get(const std::string& key, const char* name) {
    CRegistry courses(HKEY_LOCAL_MACHINE, "Courses");
    if (!courses.OpenKey(key.c_str(), FALSE)) return "<no key>";
    char buffer[2048] = {};
    // One byte of the zeroed buffer is held back, so the text ends in a zero even if the stored
    // data has none.
    DWORD size = sizeof buffer - 1;
    if (RegQueryValueEx(courses.GetCurrentKey(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) !=
        ERROR_SUCCESS)
      return "<no value>";
    return buffer;
  }
  static bool Exists(const std::string& key) {
    CRegistry courses(HKEY_LOCAL_MACHINE, "Courses");
    return courses.KeyExists(key.c_str()) != FALSE;
  }

  // Before the document, which reads the settings store as it is made.
  struct Home {
    Home() { EditorTestHome::Use(); }
  } home_;
  CLayvaneDoc doc_;
  CCourseCompilerDlg dialog_;
};

TEST_F(CompileRegistration, CompilingAgainKeepsTheGamesExtrasAndAsksNothing) {
  const std::string path = "/courses/Lake.qcr";
  // The course's own key already names this file, which is the situation a second compile meets; a
  // match with itself must not raise the question asked for other keys.
  Put(Key(kCourse), "Filename", path);
  Put(Key(kCourse), "Music", "lake.ogg");
  Put(Key(kCourse), "Text", "kept too");
  ASSERT_TRUE(dialog_.RegisterCourse(path.c_str()));
  EXPECT_TRUE(RecordedMessageBoxes().empty());
  EXPECT_EQ(Get(Key(kCourse), "Name"), "Lake Course");
  EXPECT_EQ(Get(Key(kCourse), "Filename"), path);
  EXPECT_EQ(Get(Key(kCourse), "Music"), "lake.ogg");
  EXPECT_EQ(Get(Key(kCourse), "Text"), "kept too");
  EXPECT_EQ(Get(Key(kCourse), "AVI"), "");
  EXPECT_EQ(Get(Key(kCourse), "Picture"), "");
  // The course data library finds it.
  CourseInfoC info;
  ASSERT_TRUE(info.Init(kCourse));
  EXPECT_EQ(std::string(info.GetFileName()), path);
  EXPECT_EQ(std::string(info.GetMusicFile()), "lake.ogg");
}

TEST_F(CompileRegistration, AnotherCoursesKeyForTheSameFileIsOfferedForRemoval) {
  const std::string path = "/courses/Lake.qcr";
  struct Case {
    const char* what;
    std::string stored;
    int answer;  // 0: no question
    bool oldKeyStays;
  } cases[] = {
      {"yes removes it", path, IDYES, false},
      {"no keeps both", path, IDNO, true},
      {"a name that differs in case is another file", "/courses/lake.qcr", 0, true},
      {"another file", "/courses/Other.qcr", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // GoogleTest runs SetUp once per test, not per case. Without this call the key and recorded
    // boxes of one case would carry over to the next.
    SetUp();
    Put(Key(kCopy), "Filename", c.stored);
    if (c.answer != 0) ScriptMessageBoxAnswers({c.answer});
    ASSERT_TRUE(dialog_.RegisterCourse(path.c_str()));
    ASSERT_EQ(RecordedMessageBoxes().size(), c.answer != 0 ? 1u : 0u);
    if (c.answer != 0) {
      EXPECT_EQ(RecordedMessageBoxes()[0].caption, "Layvane");
      EXPECT_NE(RecordedMessageBoxes()[0].text.find("existing course registered"), std::string::npos);
    }
    EXPECT_EQ(Exists(Key(kCopy)), c.oldKeyStays);
    EXPECT_EQ(Get(Key(kCourse), "Filename"), path);
  }
}

TEST_F(CompileRegistration, ItsOwnKeyInAnotherLetterCaseIsItsOwn) {
  const std::string path = "/courses/Lake.qcr";
  std::string lower = Key(kCourse);
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  Put(lower, "Filename", path);
  ASSERT_TRUE(dialog_.RegisterCourse(path.c_str()));
  EXPECT_TRUE(RecordedMessageBoxes().empty());
  EXPECT_EQ(Get(Key(kCourse), "Filename"), path);
}

TEST_F(CompileRegistration, ALongPathIsRegisteredWhole) {
  std::string path = "/courses";
  while (path.size() < 400) path += "/a folder with a long name";
  // The loop stops at 424 characters (8 plus 16 times 26), and this makes 433, well past the 260
  // of MAX_PATH, so a fixed buffer of that size would cut the name.
  path += "/Lake.qcr";
  ASSERT_TRUE(dialog_.RegisterCourse(path.c_str()));
  EXPECT_EQ(Get(Key(kCourse), "Filename"), path);
  // Compiling it again finds its own key by that whole name.
  Put(Key(kCopy), "Filename", path);
  // Yes removes the other key only if its stored path matches the one being registered, so the
  // check below fails if just one side of the comparison is shortened.
  ScriptMessageBoxAnswers({IDYES});
  ASSERT_TRUE(dialog_.RegisterCourse(path.c_str()));
  EXPECT_FALSE(Exists(Key(kCopy)));
}

TEST(CompileNames, RegisteredNameAndCompiledPath) {
  // A course's own name wins over the title. Without one, the title loses a trailing ".lyc" in
  // either letter case; "Lake.lyx" and the dotless "lyc" stay as they are.
  struct Name {
    const char *course, *title, *registered;
  } names[] = {{"", "Lake.lyc", "Lake"}, {"", "Lake.LYC", "Lake"}, {"", "Lake.lyx", "Lake.lyx"},
               {"", "lyc", "lyc"},       {"Own Name", "Lake.lyc", "Own Name"}};
  for (const Name& n : names)
    EXPECT_EQ(std::string(CCourseCompilerDlg::RegisteredName(n.course, n.title)), n.registered) << n.title;
  // Only a dot in the last path component starts the extension: "Lake.old.LYC" becomes
  // "Lake.old.qcr", while the dot in "my.courses" is left alone.
  struct Path {
    const char *course, *compiled;
  } paths[] = {{"/home/me/Lake.lyc", "/home/me/Lake.qcr"},
               {"/home/me/my.courses/Lake.lyc", "/home/me/my.courses/Lake.qcr"},
               {"/home/me/my.courses/Lake", ""},
               {"/home/me/Lake.old.LYC", "/home/me/Lake.old.qcr"},
               {"", ""}};
  for (const Path& p : paths) EXPECT_EQ(CCourseCompilerDlg::CompiledCoursePath(p.course), p.compiled) << p.course;
}

}  // namespace
