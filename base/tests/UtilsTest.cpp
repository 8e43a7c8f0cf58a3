/*
 * Checks the general utilities: the scaled clock, speed ratings, GUID and version text, tree
 * deletion, the installation folder, section profiles and the start-up write check. The clock test
 * replaces the time source with a settable counter and puts it back at the end. The file tests
 * work beneath folder_, which comes from their fixture's base, and several run in stages where a
 * call must fail first and succeed once a registry value or folder is in place. The deletion tests
 * also check that the working directory is left as it was.
 */
#include "base/utils/Utilities.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/tests/TempFolder.h"
#include "base/utils/ClockC.h"
#include "base/utils/Processor.h"
#include "base/utils/RegEntry.h"
#include "base/utils/TProfile.h"
#include "platform/win32/Resources.h"

namespace fs = std::filesystem;

namespace {

// The time in milliseconds that FakeNow returns; tests advance the clock by assigning to it.
DWORD g_fakeNow = 0;
DWORD FakeNow() { return g_fakeNow; }

TEST(Utils, ClockRunsAtItsSpeed) {
  ClockC::SetTimeSource(FakeNow);
  g_fakeNow = 1000;
  ClockC clock(2.0f);
  EXPECT_FALSE(clock.HasStarted());
  clock.Start();
  EXPECT_TRUE(clock.HasStarted());
  g_fakeNow = 1100;
  EXPECT_EQ(clock.GetAbsoluteTime(), 200u);
  g_fakeNow = 1130;
  // 30 ms at speed 2 since the absolute reading at 1100. Counted from the start it would be 260,
  // so an absolute reading moves the mark for relative time too.
  EXPECT_EQ(clock.GetRelativeTime(), 60u);
  EXPECT_EQ(clock.GetRelativeTime(), 0u);  // no time between the two calls
  // Speedup multiplies: 2 * 0.25 is 0.5, so the next 40 ms count as 20.
  clock.Speedup(0.25f);
  g_fakeNow = 1170;
  EXPECT_EQ(clock.GetRelativeTime(), 20u);
  // The new speed applies to the whole time since the start: 170 ms * 0.5 = 85, not the earlier
  // 260 plus 20.
  EXPECT_EQ(clock.GetAbsoluteTime(), 85u);
  // The millisecond clock wraps after 49.7 days; differences stay right.
  g_fakeNow = 0xFFFFFFF0u;
  clock.Start();
  g_fakeNow = 0x10;
  // The unsigned difference 0x10 - 0xFFFFFFF0 is 32 ms, halved by the speed of 0.5, which Start
  // did not reset.
  EXPECT_EQ(clock.GetAbsoluteTime(), 16u);
  ClockC::SetTimeSource(nullptr);
}

TEST(Utils, SpeedRatings) {
  // At type 586 the rating falls in steps as pixels grow: 5000 at 100000, 4500 just one pixel
  // later, then 4250, 4000 and 3750. Type 486 gets three quarters of the 586 figure, 3750 * 0.75 =
  // 2812.5.
  struct Case {
    DWORD type, speed, pixels;
    float rating;
  } cases[] = {
      {586, 500000000, 786432, 3750.0f}, {486, 500000000, 786432, 2812.5f}, {586, 500000000, 100000, 5000.0f},
      {586, 500000000, 100001, 4500.0f}, {586, 500000000, 305001, 4250.0f}, {586, 500000000, 475001, 4000.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(GetSpeedRating(c.type, c.speed, c.pixels), c.rating) << c.type << " " << c.pixels;
  }
  EXPECT_FLOAT_EQ(GetMemoryRating(1, 2), 1.0f);
  // The real speed depends on the machine, so only a non-zero value can be expected.
  EXPECT_GT(GetProcessorSpeed(), 0u);
}

TEST(Utils, GuidsFromBareHex) {
  GUID g{};
  ASSERT_TRUE(StringToGUID("0123456789ABCDEF0123456789ABCDEF", &g));
  const GUID expected = {0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
  EXPECT_TRUE(IsEqualGuid(g, expected));
  // A short text reads as far as it goes and no further.
  ASSERT_TRUE(StringToGUID("0000000100020003", &g));
  // Sixteen digits fill Data1, Data2 and Data3. Data4[0] held 0x01 from the first parse, so its
  // zero below shows that the rest is cleared and not left over.
  EXPECT_EQ(g.Data1, 1u);
  EXPECT_EQ(g.Data3, 3);
  EXPECT_EQ(g.Data4[0], 0);
  EXPECT_FALSE(StringToGUID(nullptr, &g));
  EXPECT_FALSE(StringToGUID("00", nullptr));
  GUID other = expected;
  other.Data2 ^= 1;
  EXPECT_FALSE(IsEqualGuid(other, expected));
}

TEST(Utils, VersionText) {
  char text[32];
  // With no version record the call fails but still writes a usable text.
  EXPECT_FALSE(GetVersionInfo(text, sizeof text));
  EXPECT_STREQ(text, "0.0.0.0");
  // A version record: some header bytes, then the fixed part with 2.6.0.14.
  static const DWORD record[] = {0x00340000u, 0, 0, 0xFEEF04BDu, 0x00010000u, 0x00020006u, 0x0000000Eu, 0, 0};
  static const ResourceEntry entries[] = {{"RT_VERSION", 1, record, sizeof record}};
  RegisterResourceModule(nullptr, entries, 1);
  EXPECT_TRUE(GetVersionInfo(text, sizeof text));
  // Each DWORD holds two parts, high word first: 0x00020006 gives 2.6 and 0x0000000E gives 0.14.
  EXPECT_STREQ(text, "2.6.0.14");
  char tiny[4];
  // Three characters and the terminator fit; a cut text still counts as success.
  EXPECT_TRUE(GetVersionInfo(tiny, sizeof tiny));
  EXPECT_STREQ(tiny, "2.6");
}

class UtilsFiles : public TempHomeTest {
 protected:
  // The parent folder must already exist, as ofstream creates files but no folders.
  void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
};

TEST_F(UtilsFiles, DeleteTreeRemovesEverythingButDotFoldersAndNeverFollowsLinks) {
  const fs::path root = folder_ / "tree";
  fs::create_directories(root / "a" / "b");
  Touch(root / "f.txt");
  Touch(root / ".hidden");
  Touch(root / "a" / "b" / "g.txt");
  const fs::path outside = folder_ / "outside";
  fs::create_directories(outside);
  Touch(outside / "keep.txt");
  // If deletion went through this link, keep.txt outside the tree would be lost.
  fs::create_directory_symlink(outside, root / "a" / "link");
  const fs::path before = fs::current_path();

  EXPECT_TRUE(DeleteTree(root.c_str()));
  EXPECT_FALSE(fs::exists(root));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  EXPECT_EQ(fs::current_path(), before);

  fs::create_directories(root / ".svn");
  Touch(root / "f.txt");
  // The kept .svn folder stops the root from being removed, so the result is false even though
  // f.txt is gone.
  EXPECT_FALSE(DeleteTree(root.c_str()));
  EXPECT_TRUE(fs::exists(root / ".svn"));
  EXPECT_FALSE(fs::exists(root / "f.txt"));
}

TEST_F(UtilsFiles, RelativeTreesComeFromTheInstallFolder) {
  EXPECT_FALSE(DeleteTree("cache"));  // no installation folder yet
  EXPECT_FALSE(SetInstallDir());
  const fs::path install = folder_ / "install";
  fs::create_directories(install / "cache" / "x");
  {
    CreateRegEntry product(HKEY_LOCAL_MACHINE, kProductKeyPath);
    const std::string text = install.string();
    // The size includes the terminator, as REG_SZ data should.
    ASSERT_TRUE(product.SetValue("Install Dir", text.c_str(), static_cast<DWORD>(text.size() + 1), REG_SZ));
  }
  const fs::path before = fs::current_path();
  // The relative name now resolves against the installation folder, not the working directory.
  EXPECT_TRUE(DeleteTree("cache"));
  EXPECT_FALSE(fs::exists(install / "cache"));
  EXPECT_TRUE(fs::exists(install));
  EXPECT_EQ(fs::current_path(), before);

  // This changes the working directory of the whole process, so the test puts the old one back
  // before it ends.
  EXPECT_TRUE(SetInstallDir());
  EXPECT_EQ(fs::current_path(), install);
  fs::current_path(before);
}

TEST_F(UtilsFiles, SectionProfile) {
  const fs::path ini = folder_ / "p.ini";
  TProfile missing("S", ini.c_str());
  EXPECT_EQ(missing.GetPath(), ini.string());
  EXPECT_TRUE(missing.WriteInt("N", -12));
  EXPECT_TRUE(missing.WriteString("T", "text"));
  // Flushed before a second object reads the same file, so the values below come from what was
  // written and not from the first object.
  missing.Flush();
  TProfile p("S", ini.c_str());
  EXPECT_EQ(p.GetInt("N", 0), -12);
  char buffer[8];
  EXPECT_TRUE(p.GetString("T", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "text");
  EXPECT_FALSE(p.GetString("Missing", buffer, sizeof buffer));
  EXPECT_EQ(p.GetInt("Missing", 4), 4);

  TProfile main("S");
  EXPECT_TRUE(main.WriteInt("N", 3));
  EXPECT_EQ(main.GetInt("N", 0), 3);
}

}  // namespace

namespace {

// The refusal at start-up: a user who cannot keep settings and files is turned away.
TEST_F(UtilsFiles, IsAdminAsksWhetherSettingsAndDataCanBeWritten) {
  EXPECT_TRUE(IsAdmin());
  EXPECT_TRUE(fs::is_directory(folder_ / "userdata"));
  // A home beneath a plain file can hold neither folder (whoever runs the test).
  Touch(folder_ / "plain");
  setenv("LAYVANE_HOME", (folder_ / "plain" / "home").c_str(), 1);
  // Done after the variable changes, so that the second IsAdmin call is judged against the new
  // home.
  ResetRegistryForTests();
  EXPECT_FALSE(IsAdmin());
}

}  // namespace
