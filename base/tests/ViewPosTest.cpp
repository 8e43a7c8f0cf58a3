/*
 * Checks how a window's place is stored in and read back from the registry, in a home supplied by
 * the fixture's base. The tests save through one object and read the raw bytes or load through
 * another, so the stored layout itself is pinned down. They also cover stored values of the wrong
 * size and the shared switch that turns saving off.
 */
#include "base/registry/ViewPos.h"

#include <gtest/gtest.h>

#include <string>

#include "base/tests/TempFolder.h"
#include "base/utils/RegEntry.h"

namespace {

class ViewPosTest : public TempHomeTest {
 protected:
  // The switch is static and outlives a test, so it is turned on again even when a test fails
  // midway.
  void TearDown() override {
    ViewPos::SetAllowSave(TRUE);
    TempHomeTest::TearDown();
  }
  std::string Interface() const { return std::string(kProductKeyPath) + "\\Interface"; }
};

TEST_F(ViewPosTest, StoredLayoutAndPlace) {
  ViewPos frame("Frame", -1);
  frame = CRect(-10, 20, 300, 0x01020304);
  frame.SetMaximized(TRUE);
  ASSERT_TRUE(frame.Save());

  RegEntry key(HKEY_CURRENT_USER, Interface().c_str());
  BYTE bytes[32] = {};
  ASSERT_EQ(key.GetValue("Frame", bytes, sizeof bytes), 17u);
  // Four 32-bit little-endian numbers and one byte for maximized: -10 is F6 FF FF FF, 300 is 2C 01
  // 00 00.
  const BYTE expected[17] = {0xF6, 0xFF, 0xFF, 0xFF, 20, 0, 0, 0, 0x2C, 0x01, 0, 0, 0x04, 0x03, 0x02, 0x01, 1};
  EXPECT_EQ(0, memcmp(bytes, expected, 17));

  // A view number of -1 stores under the name itself; any number here becomes a value name in a
  // subkey called after the view.
  ViewPos numbered("Frame", 2);
  numbered = CRect(1, 2, 3, 4);
  ASSERT_TRUE(numbered.Save());
  RegEntry sub(HKEY_CURRENT_USER, (Interface() + "\\Frame").c_str());
  EXPECT_EQ(sub.GetValue("2", bytes, sizeof bytes), 17u);

  ViewPos back("Frame", -1);
  EXPECT_TRUE(back.Exists());
  EXPECT_TRUE(back.Load(CRect(0, 0, 1, 1)));
  EXPECT_EQ(back.GetRect(), CRect(-10, 20, 300, 0x01020304));
  EXPECT_TRUE(back.WasMaximized());
  ViewPos copy(back);
  EXPECT_EQ(copy.GetRect(), back.GetRect());
  EXPECT_EQ(copy.GetViewNumber(), -1);
}

TEST_F(ViewPosTest, WrongSizeOrMissingKeepsTheDefault) {
  {
    // Sixteen and eighteen bytes lie one to each side of the valid 17.
    CreateRegEntry key(HKEY_CURRENT_USER, Interface().c_str());
    const BYTE sixteen[16] = {1};
    ASSERT_TRUE(key.SetValue("Short", sixteen, 16, REG_BINARY));
    const BYTE eighteen[18] = {1};
    ASSERT_TRUE(key.SetValue("Long", eighteen, 18, REG_BINARY));
  }
  for (const char* name : {"Short", "Long", "Missing"}) {
    ViewPos p(name, -1);
    // Set beforehand so that a failed load has to clear it.
    p.SetMaximized(TRUE);
    EXPECT_FALSE(p.Load(CRect(5, 6, 7, 8))) << name;
    EXPECT_EQ(p.GetRect(), CRect(5, 6, 7, 8)) << name;
    EXPECT_FALSE(p.WasMaximized()) << name;
  }
  EXPECT_FALSE(ViewPos("Missing", 3).Exists());
}

TEST_F(ViewPosTest, SavingCanBeSwitchedOff) {
  ViewPos::SetAllowSave(FALSE);
  EXPECT_FALSE(ViewPos::AllowSave());
  ViewPos p("Pane", -1);
  EXPECT_FALSE(p.Save(FALSE));
  EXPECT_FALSE(p.Exists());
  // TRUE saves despite the switch.
  EXPECT_TRUE(p.Save(TRUE));
  EXPECT_TRUE(p.Exists());
}

}  // namespace
