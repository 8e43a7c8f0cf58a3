/*
 * Checks the turning of Windows paths into paths that exist on a POSIX file system. The plain
 * tests cover pure string work: separators, drive letters and null input. The PathCase tests build
 * a small mixed-case tree in a temporary folder and look names up in other spellings. That tree
 * needs a file system that tells upper from lower case, since one test puts two names there that
 * differ in nothing else.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/win32/Path.h"

namespace {

// Gives each test its own new folder holding Courses/Hole1/Green.TGA, removed again with
// everything the test added.
class PathCase : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = ::testing::TempDir() + "pathcaseXXXXXX";
    // mkdtemp replaces the X characters in place, so tmpl holds the real name after the call.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    std::filesystem::create_directories(root_ + "/Courses/Hole1");
    Touch(root_ + "/Courses/Hole1/Green.TGA");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  static void Touch(const std::string& path) {
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  std::string root_;
};

}  // namespace

TEST(Path, PosixPathFromWindowsMapsSeparatorsAndDrive) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A drive letter goes together with its colon, but what follows decides the rest: "C:rel\\a" has
  // no slash there and stays relative.
  const Case cases[] = {
      {"C:\\Courses\\a.crs", "/Courses/a.crs"},
      {"d:/x/y", "/x/y"},
      {"C:rel\\a", "rel/a"},
      {"\\abs\\b", "/abs/b"},
      {"rel\\b\\", "rel/b/"},
      {"a:", ""},
      {"1:\\x", "1:/x"},  // not a drive letter
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PosixPathFromWindows(c.in), c.out) << c.in;
  EXPECT_EQ(PosixPathFromWindows(nullptr), "");
}

TEST(Path, FindLastPathSeparatorTakesEitherSlash) {
  const char* s = "C:\\a/b\\c.txt";
  // The separators are at 2, 4 and 6; the last one wins, whichever kind it is.
  EXPECT_EQ(FindLastPathSeparator(s), s + 6);
  const char* t = "a\\b/c";
  EXPECT_EQ(FindLastPathSeparator(t), t + 3);
  EXPECT_EQ(FindLastPathSeparator("plain"), nullptr);
  EXPECT_EQ(FindLastPathSeparator(static_cast<const char*>(nullptr)), nullptr);
}

TEST_F(PathCase, ResolvesEachComponentIgnoringCase) {
  EXPECT_EQ(ResolvePathCase(root_ + "/courses/HOLE1/green.tga"), root_ + "/Courses/Hole1/Green.TGA");
  // A name spelled exactly is kept even when it exists only in that spelling.
  EXPECT_EQ(ResolvePathCase(root_ + "/Courses/Hole1/Green.TGA"), root_ + "/Courses/Hole1/Green.TGA");
  // The first missing component and everything after it stay as spelled.
  EXPECT_EQ(ResolvePathCase(root_ + "/COURSES/New/Sub/x.TXT"), root_ + "/Courses/New/Sub/x.TXT");
  EXPECT_EQ(ResolvePathCase(root_ + "/courses/hole1/"), root_ + "/Courses/Hole1/");
  EXPECT_EQ(ResolvePathCase(""), "");
}

TEST_F(PathCase, PrefersExactSpellingAndIsDeterministicAmongCaseTwins) {
  Touch(root_ + "/Courses/Hole1/green.tga");
  EXPECT_EQ(ResolvePathCase(root_ + "/Courses/Hole1/green.tga"), root_ + "/Courses/Hole1/green.tga");
  // GREEN.tga matches neither twin exactly. The answer is Green.TGA, which comes first in byte
  // order.
  EXPECT_EQ(ResolvePathCase(root_ + "/Courses/Hole1/GREEN.tga"), root_ + "/Courses/Hole1/Green.TGA");
}

TEST_F(PathCase, RelativePathsResolveAgainstCurrentFolderAndStayRelative) {
  char old[4096];
  // The current folder belongs to the whole process, so it is saved here and restored at the end.
  ASSERT_NE(::getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(::chdir(root_.c_str()), 0);
  EXPECT_EQ(ResolveWindowsPath("courses\\hole1\\GREEN.tga"), "Courses/Hole1/Green.TGA");
  // The ".." is kept and not folded away; the names on both sides of it are still corrected.
  EXPECT_EQ(ResolveWindowsPath(".\\COURSES\\..\\courses"), "./Courses/../Courses");
  ASSERT_EQ(::chdir(old), 0);
}
