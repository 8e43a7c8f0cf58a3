/*
 * Registers small in-memory tables as resource modules and checks every lookup path against them:
 * strings, raw resources, module names and paths, and the search across modules. Registrations
 * outlive the test that makes them, since nothing here removes one, so the tests keep to their own
 * string ids and module names. TextModule supplies the module that most tests share, registered on
 * first use. The one global setting that is changed, the resource handle, is put back by the test
 * that changes it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/win32/Resources.h"

namespace {

// Only compared by size and content, never decoded as a bitmap.
const char kBitmap[] = {'B', 'M', 1, 2, 3};
const char kWizard[] = "wizard-data";

// A library-like module with strings, a bitmap, a named custom resource and a numbered type.
HMODULE TextModule() {
  // The initializer runs once per process. Registering again would return the same handle but
  // extend the module with duplicate entries.
  static HMODULE module = [] {
    // Text lengths leave out the terminator: "QUELVOR 06" is 10, and kWizard is 12 - 1 = 11. The
    // type "#241" is a number written as text, which the RT_TOOLBAR lookup below has to match.
    static const ResourceEntry entries[] = {
        {"RT_STRING", 24000, "QUELVOR 06", 10},
        {"RT_STRING", 24001, "Course Layvane 06", 17},
        {"RT_STRING", 24005, "", 0},
        {"RT_BITMAP", 273, kBitmap, sizeof(kBitmap)},
        {"WIZARD", 0, kWizard, sizeof(kWizard) - 1, "PageOne"},
        {"#241", 128, kBitmap, 2},
    };
    return RegisterResourceModule("restest_text", entries, std::size(entries));
  }();
  return module;
}

// The result counts copied characters without the terminator, so a buffer of 5 yields "QUEL" and
// 4. An empty string and a missing one both give 0 and an empty buffer.
TEST(Resources, LoadStringFollowsWindowsBufferRules) {
  HMODULE m = TextModule();
  struct Case {
    UINT id;
    int bufferMax;
    int expected;
    const char* text;
  } cases[] = {
      {24000, 64, 10, "QUELVOR 06"},
      {24000, 11, 10, "QUELVOR 06"},  // exactly fits with the terminator
      {24000, 5, 4, "QUEL"},          // truncated to buffer-1
      {24000, 1, 0, ""},
      {24005, 8, 0, ""},              // present but empty
      {99999, 8, 0, ""},              // missing
  };
  for (const Case& c : cases) {
    char buffer[80];
    // The fill makes stray writes visible. The largest bufferMax is 64, so the guard byte at
    // buffer[bufferMax] stays inside the 80 bytes.
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(LoadString(m, c.id, buffer, c.bufferMax), c.expected) << c.id << "/" << c.bufferMax;
    EXPECT_STREQ(buffer, c.text) << c.id << "/" << c.bufferMax;
    EXPECT_EQ(buffer[c.bufferMax], 'x') << "wrote past the buffer";
  }
  // With size 0 there is no room even for a terminator, so the old content must survive.
  char buffer[4] = "abc";
  EXPECT_EQ(LoadString(m, 24000, buffer, 0), 0);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(LoadString(m, 24000, nullptr, 10), 0);
}

TEST(Resources, FindsByNumberStringNameAndType) {
  HMODULE m = TextModule();
  HRSRC bitmap = FindResource(m, MAKEINTRESOURCE(273), RT_BITMAP);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(SizeofResource(m, bitmap), sizeof(kBitmap));
  const void* data = LockResource(LoadResource(m, bitmap));
  EXPECT_EQ(std::memcmp(data, kBitmap, sizeof(kBitmap)), 0);
  // "#273" is read as the number 273 and "#2" as the type number of RT_BITMAP, so all these
  // spellings give the same handle.
  EXPECT_EQ(FindResource(m, "#273", RT_BITMAP), bitmap);
  EXPECT_EQ(FindResource(m, "#273", "#2"), bitmap);
  EXPECT_EQ(FindResourceEx(m, RT_BITMAP, MAKEINTRESOURCE(273), 0), bitmap);

  // Names and types given as strings match without regard to case: the table holds "PageOne" and
  // "WIZARD".
  HRSRC wizard = FindResource(m, "pageone", "wizard");
  ASSERT_NE(wizard, nullptr);
  EXPECT_EQ(SizeofResource(m, wizard), std::strlen(kWizard));
  EXPECT_NE(FindResource(m, MAKEINTRESOURCE(128), RT_TOOLBAR), nullptr);

  EXPECT_EQ(FindResource(m, MAKEINTRESOURCE(273), RT_ICON), nullptr);
  EXPECT_EQ(FindResource(m, MAKEINTRESOURCE(274), RT_BITMAP), nullptr);
  EXPECT_EQ(FindResource(m, "273", RT_BITMAP), nullptr) << "a bare number is a string name";
  EXPECT_EQ(FindResource(m, "#", RT_BITMAP), nullptr);
  // Twenty nines do not fit in 64 bits; the number must be refused, not wrapped round to some
  // valid id.
  EXPECT_EQ(FindResource(m, "#99999999999999999999", RT_BITMAP), nullptr);
  EXPECT_EQ(FindResource(m, nullptr, RT_BITMAP), nullptr);
  EXPECT_EQ(FindResource(m, MAKEINTRESOURCE(273), nullptr), nullptr);
  // A handle that no module owns is refused, not followed.
  int notAModule = 0;
  EXPECT_EQ(FindResource(reinterpret_cast<HMODULE>(&notAModule), MAKEINTRESOURCE(273), RT_BITMAP), nullptr);
  EXPECT_EQ(LoadResource(m, nullptr), nullptr);
  EXPECT_EQ(SizeofResource(m, nullptr), 0u);
}

TEST(Resources, ModulesByNameAndPath) {
  HMODULE m = TextModule();
  // A module is found by its base name: case, folder and extension do not count, with either .dll
  // or .so.
  EXPECT_EQ(GetModuleHandle("restest_text"), m);
  EXPECT_EQ(GetModuleHandle("RESTEST_TEXT.DLL"), m);
  EXPECT_EQ(GetModuleHandle("lib\\restest_text.so"), m);
  EXPECT_EQ(GetModuleHandle("restest_missing"), nullptr);
  EXPECT_EQ(GetModuleHandle(nullptr), AfxGetInstanceHandle());
  EXPECT_NE(m, AfxGetInstanceHandle());
  EXPECT_EQ(GetModuleNameForHandle(m), "restest_text");

  // Registered from this test program, so its file is the program's.
  char self[PATH_MAX];
  // readlink does not add a terminator; asking for one byte less leaves room for the one written
  // at self[n].
  ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  EXPECT_EQ(GetModulePathForHandle(m), self);
  EXPECT_EQ(GetModulePathForHandle(nullptr), self);
  int notAModule = 0;
  EXPECT_EQ(GetModulePathForHandle(reinterpret_cast<HMODULE>(&notAModule)), "");

  // Registering again under the same name extends the module.
  static const ResourceEntry more[] = {{"RT_STRING", 24002, "more", 4}};
  // The name differs from the first registration only in case, so the same handle comes back. Both
  // the new string and the older ones must then load.
  EXPECT_EQ(RegisterResourceModule("Restest_Text", more, 1), m);
  char buffer[16];
  EXPECT_EQ(LoadString(m, 24002, buffer, sizeof(buffer)), 4);
  EXPECT_EQ(LoadString(m, 24000, buffer, sizeof(buffer)), 10);
}

TEST(Resources, SearchChainTakesResourceHandleFirstThenRegistrationOrder) {
  // Makes sure this module is registered even when the test runs alone; string 24001 and bitmap
  // 273 are looked for in it below.
  HMODULE text = TextModule();
  static const ResourceEntry firstEntries[] = {
      {"RT_STRING", 61000, "first", 5},
      {"RT_DIALOG", 300, "d1", 2},
  };
  static const ResourceEntry secondEntries[] = {
      {"RT_STRING", 61000, "second", 6},
      {"RT_STRING", 61001, "only second", 11},
      {"RT_DIALOG", 300, "d2", 2},
  };
  // The order of these two calls matters: both tables hold string 61000 and dialog 300, and the
  // module registered earlier must win.
  HMODULE first = RegisterResourceModule("restest_first", firstEntries, std::size(firstEntries));
  HMODULE second = RegisterResourceModule("restest_second", secondEntries, std::size(secondEntries));
  HINSTANCE saved = AfxGetResourceHandle();

  std::string out = "untouched";
  EXPECT_TRUE(FindStringInResourceChain(61000, &out));
  EXPECT_EQ(out, "first");
  EXPECT_TRUE(FindStringInResourceChain(61001, &out));
  EXPECT_EQ(out, "only second");
  EXPECT_TRUE(FindStringInResourceChain(24001, &out));
  EXPECT_EQ(out, "Course Layvane 06");
  // A failed search returns false and must leave the output string alone.
  out = "untouched";
  EXPECT_FALSE(FindStringInResourceChain(61999, &out));
  EXPECT_EQ(out, "untouched");
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(300), RT_DIALOG), first);
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(273), RT_BITMAP), text);
  // A miss answers the current resource handle instead of null, so the result alone does not tell
  // a caller that the resource exists.
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(301), RT_DIALOG), saved) << "not found: the resource handle";

  // The module set as resource handle is searched before the others, so "second" now hides
  // "first".
  AfxSetResourceHandle(second);
  EXPECT_EQ(AfxGetResourceHandle(), second);
  EXPECT_TRUE(FindStringInResourceChain(61000, &out));
  EXPECT_EQ(out, "second");
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(300), RT_DIALOG), second);
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(301), RT_DIALOG), second);

  int notAModule = 0;
  // A handle that belongs to no module makes the getter fall back to the program's own.
  AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(&notAModule));
  EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
  // Failed EXPECT checks do not leave the test, so the handle is restored for later tests even
  // then.
  AfxSetResourceHandle(saved);
}

TEST(Resources, ProgramModuleTakesUnnamedTables) {
  static const ResourceEntry entries[] = {{"RT_CURSOR", 62000, "cur", 3}, {nullptr, 1, "skip", 4}};
  // A null name and an empty one both mean the program's module. The entry without a type must not
  // upset the registration.
  HMODULE program = RegisterResourceModule(nullptr, entries, std::size(entries));
  EXPECT_EQ(program, AfxGetInstanceHandle());
  EXPECT_NE(FindResource(nullptr, MAKEINTRESOURCE(62000), RT_CURSOR), nullptr);
  EXPECT_EQ(RegisterResourceModule("", nullptr, 0), program);
}

TEST(Resources, TypeNamesAndIntegerResources) {
  EXPECT_EQ(ResourceTypeNumber("RT_STRING"), 6u);
  EXPECT_EQ(ResourceTypeNumber("rt_group_icon"), 14u);
  EXPECT_EQ(ResourceTypeNumber("WIZARD"), 0u);
  // RT_BITMAP is a small number carried in a pointer, not text, so it must be turned down without
  // being read as a string.
  EXPECT_EQ(ResourceTypeNumber(RT_BITMAP), 0u);
  EXPECT_TRUE(IS_INTRESOURCE(MAKEINTRESOURCE(65535)));
  EXPECT_FALSE(IS_INTRESOURCE("name"));
}

}  // namespace
