#include "base/utils/RegEntry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/tests/TempFolder.h"
#include "base/utils/CGUIDUtils.h"

namespace {

class RegEntryTest : public TempHomeTest {};

TEST_F(RegEntryTest, OpeningRules) {
  const std::string path = std::string(kProductKeyPath) + "\\Interface";
  {
    RegEntry missing(HKEY_CURRENT_USER, path.c_str());
    EXPECT_FALSE(missing.DoesKeyExist());
    EXPECT_FALSE(missing.SetValue("x", "1", 1, REG_SZ));
    char buffer[8];
    EXPECT_EQ(missing.GetValue("x", buffer, sizeof buffer), 0u);
  }
  {
    CreateRegEntry made(HKEY_CURRENT_USER, path.c_str());
    EXPECT_TRUE(made.DoesKeyExist());
    const BYTE metric = 1;
    EXPECT_TRUE(made.SetValue("Metric", &metric, 1, REG_BINARY));
  }
  // Open reads: it sees the value and cannot change it.
  RegEntry reader(HKEY_CURRENT_USER, "nowhere");
  EXPECT_TRUE(reader.Open(HKEY_CURRENT_USER, path.c_str()));
  BYTE metric = 0;
  EXPECT_EQ(reader.GetValue("Metric", &metric, 1), 1u);
  EXPECT_EQ(metric, 1);
  const BYTE zero = 0;
  EXPECT_FALSE(reader.SetValue("Metric", &zero, 1, REG_BINARY));
  EXPECT_TRUE(reader.Close());
  EXPECT_FALSE(reader.DoesKeyExist());
}

TEST_F(RegEntryTest, IndexedNamesSizesAndDeletion) {
  CreateRegEntry e(HKEY_CURRENT_USER, "Software\\Test");
  ASSERT_TRUE(e.DoesKeyExist());
  EXPECT_TRUE(e.SetValue("Name", 3, "three", 5, REG_SZ));
  EXPECT_TRUE(e.SetValue("Name", -1, "plain", 5, REG_SZ));
  char buffer[16] = {};
  EXPECT_EQ(e.GetValue("Name3", buffer, sizeof buffer), 5u);
  EXPECT_EQ(std::string(buffer, 5), "three");
  EXPECT_EQ(e.GetValue("Name", -1, buffer, sizeof buffer), 5u);
  EXPECT_EQ(std::string(buffer, 5), "plain");

  // A value longer than any fixed probe still exists; one too long for the buffer reads 0.
  const std::string longText(1000, 'x');
  EXPECT_TRUE(e.SetValue("Long", longText.data(), static_cast<DWORD>(longText.size()), REG_SZ));
  EXPECT_TRUE(e.DoesValueExist("Long"));
  EXPECT_EQ(e.GetValue("Long", buffer, sizeof buffer), 0u);
  EXPECT_TRUE(e.SetValue("Empty", "", 0, REG_SZ));
  EXPECT_FALSE(e.DoesValueExist("Empty"));
  EXPECT_FALSE(e.DoesValueExist("Missing"));

  EXPECT_TRUE(e.DeleteValue("Long"));
  EXPECT_FALSE(e.DoesValueExist("Long"));
  EXPECT_FALSE(e.DeleteValue("Long"));
}

TEST_F(RegEntryTest, NextValueListsSubKeysAndCopiesOwnTheirHandles) {
  {
    CreateRegEntry a(HKEY_LOCAL_MACHINE, "Software\\Test\\B");
    CreateRegEntry b(HKEY_LOCAL_MACHINE, "Software\\Test\\A");
  }
  RegEntry parent(HKEY_LOCAL_MACHINE, "Software\\Test");
  RegEntry copy(parent);
  parent.Close();
  // The copy keeps working after the original closed its handle.
  std::vector<std::string> names;
  char name[256];
  while (copy.NextValue(name, sizeof name)) names.emplace_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(copy.DeleteKey("A"));
  EXPECT_FALSE(copy.DeleteKey("A"));
}

TEST_F(RegEntryTest, LibraryEntryByGuid) {
  const GUID id = {0x11223344, 0x5566, 0x7788, {0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x00}};
  EXPECT_FALSE(LibraryRegEntry(id).DoesKeyExist());
  {
    CreateRegEntry lib(HKEY_LOCAL_MACHINE,
                       (std::string(kProductKeyPath) + "\\Libraries\\{11223344-5566-7788-99AA-BBCCDDEEFF00}").c_str());
    EXPECT_TRUE(lib.SetValue("Name", "Links", 6, REG_SZ));
  }
  LibraryRegEntry found(id);
  ASSERT_TRUE(found.DoesKeyExist());
  char name[16] = {};
  EXPECT_EQ(found.GetValue("Name", name, sizeof name), 6u);
  EXPECT_STREQ(name, "Links");
}

}  // namespace
