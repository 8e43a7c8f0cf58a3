#include "base/registry/CRegistry.h"

#include <gtest/gtest.h>

#include <string>

#include "base/tests/TempFolder.h"
#include "base/registry/CourseRegEntry.h"
#include "base/utils/RegEntry.h"

namespace {

class SettingsRegistry : public TempHomeTest {};

TEST_F(SettingsRegistry, KeyChain) {
  {
    CRegistry product(HKEY_CURRENT_USER, "");
    ASSERT_TRUE(product.Valid());
    EXPECT_TRUE(product.SetLong("AtProduct", 1));
  }
  // The product key itself, reached through the entry class with the other spelling.
  RegEntry product(HKEY_CURRENT_USER, kProductKeyPath);
  DWORD one = 0;
  EXPECT_EQ(product.GetValue("AtProduct", &one, sizeof one), 4u);
  EXPECT_EQ(one, 1u);

  CRegistry reg(HKEY_CURRENT_USER, "Layvane");
  ASSERT_TRUE(reg.Valid());
  EXPECT_FALSE(reg.KeyExists("X"));
  const HKEY top = reg.GetCurrentKey();
  EXPECT_FALSE(reg.OpenKey("X", FALSE));
  EXPECT_EQ(reg.GetCurrentKey(), top);
  EXPECT_TRUE(reg.OpenKey("X", TRUE));
  EXPECT_NE(reg.GetCurrentKey(), top);
  EXPECT_TRUE(reg.SetLong("Deep", 7));
  EXPECT_TRUE(reg.CloseKey());
  EXPECT_EQ(reg.GetCurrentKey(), top);
  EXPECT_TRUE(reg.KeyExists("X"));
  EXPECT_TRUE(reg.OpenKey("X", FALSE));
  DWORD deep = 0;
  EXPECT_TRUE(reg.GetLong("Deep", deep));
  EXPECT_EQ(deep, 7u);
  EXPECT_TRUE(reg.CloseKey());

  CStringArray names;
  names.Add(CString("stale"));
  EXPECT_TRUE(reg.OpenKey("Empty", TRUE));
  EXPECT_TRUE(reg.EnumKeys(names));
  EXPECT_EQ(names.GetSize(), 0);
  EXPECT_TRUE(reg.CloseKey());
  EXPECT_TRUE(reg.OpenKey("Y", TRUE));
  EXPECT_TRUE(reg.CloseKey());
  EXPECT_TRUE(reg.EnumKeys(names));
  ASSERT_EQ(names.GetSize(), 3);
  EXPECT_STREQ(names[0], "Empty");
  EXPECT_STREQ(names[2], "Y");
  EXPECT_TRUE(reg.DeleteKey("Y"));
  EXPECT_FALSE(reg.KeyExists("Y"));

  // Closing every key of the chain leaves nothing current, and everything then fails.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(reg.CloseKey());
  EXPECT_FALSE(reg.Valid());
  EXPECT_FALSE(reg.CloseKey());
  EXPECT_FALSE(reg.SetLong("x", 1));
  CString text("keep");
  EXPECT_FALSE(reg.GetString("x", text));
  EXPECT_FALSE(reg.EnumKeys(names));
}

TEST_F(SettingsRegistry, ValuesAndTheirLimits) {
  CRegistry reg(HKEY_LOCAL_MACHINE, "Layvane");
  ASSERT_TRUE(reg.Valid());
  CString text("caller's");
  EXPECT_TRUE(reg.SetString("Empty", ""));
  EXPECT_TRUE(reg.GetString("Empty", text));
  EXPECT_STREQ(text, "caller's");
  EXPECT_FALSE(reg.GetString("Missing", text));
  EXPECT_STREQ(text, "caller's");

  // A long text is cut and still stored as a terminated string of at most 255 bytes.
  const std::string longText(300, 'a');
  EXPECT_TRUE(reg.SetString("Long", longText.c_str()));
  RegEntry raw(HKEY_LOCAL_MACHINE, (std::string(kProductKeyPath) + "\\Layvane").c_str());
  char bytes[300] = {};
  EXPECT_EQ(raw.GetValue("Long", bytes, sizeof bytes), 255u);
  EXPECT_EQ(bytes[254], '\0');
  EXPECT_TRUE(reg.GetString("Long", text));
  EXPECT_EQ(text.GetLength(), 254);

  EXPECT_TRUE(reg.SetString("Part", "abcdef", 3));
  DWORD length = 200;
  EXPECT_TRUE(reg.GetString("Part", text, length));
  EXPECT_EQ(length, 3u);
  EXPECT_STREQ(text, "abc");

  DWORD value = 99;
  EXPECT_FALSE(reg.GetLong("Missing", value));
  EXPECT_EQ(value, 99u);
  const BYTE blob[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  EXPECT_TRUE(reg.SetBinary("Rect", blob, sizeof blob));
  BYTE back[16] = {};
  DWORD size = sizeof back;
  EXPECT_TRUE(reg.GetBinary("Rect", back, size));
  EXPECT_EQ(size, 16u);
  EXPECT_EQ(0, memcmp(back, blob, 16));
  size = 8;
  EXPECT_FALSE(reg.GetBinary("Rect", back, size));  // too small for the value
  size = sizeof back;
  EXPECT_FALSE(reg.GetBinary("Missing", back, size));

  // What RegEntry writes, CRegistry reads, and the other way round.
  EXPECT_TRUE(raw.SetValue("FromEntry", "xyz", 4, REG_SZ));
  EXPECT_TRUE(reg.GetString("FromEntry", text));
  EXPECT_STREQ(text, "xyz");
  EXPECT_TRUE(reg.SetLong("FromRegistry", 0x01020304));
  DWORD fromRegistry = 0;
  EXPECT_EQ(raw.GetValue("FromRegistry", &fromRegistry, sizeof fromRegistry), 4u);
  EXPECT_EQ(fromRegistry, 0x01020304u);
}

TEST_F(SettingsRegistry, CourseEntryCarriesItsGuid) {
  const GUID course = {0xCAFEF00D, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  const std::string courses = std::string(kProductKeyPath) + "\\Courses";
  Layvane::CourseRegEntry missing(course, HKEY_LOCAL_MACHINE, courses.c_str());
  EXPECT_FALSE(missing.DoesKeyExist());
  {
    CRegistry reg(HKEY_LOCAL_MACHINE, "Courses");
    ASSERT_TRUE(reg.OpenKey("{CAFEF00D-0001-0002-0304-05060708090A}", TRUE));
    EXPECT_TRUE(reg.SetString("Name", "Links"));
  }
  Layvane::CourseRegEntry entry(course, HKEY_LOCAL_MACHINE, courses.c_str());
  ASSERT_TRUE(entry.DoesKeyExist());
  Layvane::CourseRegEntry copy(entry);
  entry.Close();
  EXPECT_EQ(copy.GetCourseGuid(), course);
  char name[8] = {};
  EXPECT_EQ(copy.GetValue("Name", name, sizeof name), 6u);
  EXPECT_STREQ(name, "Links");
}

}  // namespace
