/*
 * Takes extension modules through attach and termination and watches the chain of library objects.
 * Initialising a state ties it to a registered module, constructing a library object from that
 * state links it into the chain, and terminating the state deletes the object. Resource lookups
 * walk the same chain, so a string held only by the extension is found while its object is linked.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/mfc/ExtensionModule.h"
#include "platform/win32/Resources.h"

namespace {

// Counts its own destruction, to see that termination deletes what attach created.
class CountedLibrary : public CDynLinkLibrary {
 public:
  // The counter belongs to the test and must outlive this object, because the destructor writes to
  // it.
  CountedLibrary(AFX_EXTENSION_MODULE& state, int* deleted) : CDynLinkLibrary(state), deleted_(deleted) {}
  ~CountedLibrary() override { ++*deleted_; }

 private:
  int* deleted_;
};

// Compares addresses and does not read through the argument, so it can also be asked about an
// object already deleted.
bool InList(const CDynLinkLibrary* library) {
  for (CDynLinkLibrary* p = AfxGetFirstDynLinkLibrary(); p != nullptr; p = p->m_pNextDLL) {
    if (p == library) {
      return true;
    }
  }
  return false;
}

// What an extension library does when the process attaches and detaches it.
TEST(ExtensionModule, AttachPutsTheLibraryOnTheChainAndDetachDeletesItsObject) {
  // 18 is the length of the text without its terminator.
  static const ResourceEntry entries[] = {{"RT_STRING", 63000, "from the extension", 18}};
  HMODULE module = RegisterResourceModule("exttest_library", entries, 1);
  AFX_EXTENSION_MODULE state;
  ASSERT_TRUE(AfxInitExtensionModule(state, module));
  EXPECT_TRUE(state.bInitialized);
  EXPECT_EQ(state.hModule, module);
  EXPECT_EQ(state.hResource, module);
  EXPECT_TRUE(AfxInitExtensionModule(state, module)) << "a second attach changes nothing";

  int deleted = 0;
  // The test does not delete this object; AfxTermExtensionModule does.
  auto* library = new CountedLibrary(state, &deleted);
  EXPECT_TRUE(InList(library));
  EXPECT_EQ(library->m_hModule, module);
  std::string text;
  EXPECT_TRUE(FindStringInResourceChain(63000, &text));
  EXPECT_EQ(text, "from the extension");
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(63000), RT_STRING), module);

  // Another library's objects survive this one's termination.
  AFX_EXTENSION_MODULE other;
  ASSERT_TRUE(AfxInitExtensionModule(other, RegisterResourceModule("exttest_other", nullptr, 0)));
  int otherDeleted = 0;
  auto* otherLibrary = new CountedLibrary(other, &otherDeleted);

  AfxTermExtensionModule(state);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(otherDeleted, 0);
  EXPECT_FALSE(InList(library));
  EXPECT_TRUE(InList(otherLibrary));
  AfxTermExtensionModule(other);
  EXPECT_EQ(otherDeleted, 1);
}

TEST(ExtensionModule, RefusesAHandleThatIsNoModule) {
  AFX_EXTENSION_MODULE state;
  // The address of a local variable is a valid pointer that was not registered as a module, so the
  // refusal must come from a lookup and not from a null check.
  int notAModule = 0;
  EXPECT_FALSE(AfxInitExtensionModule(state, reinterpret_cast<HMODULE>(&notAModule)));
  EXPECT_FALSE(AfxInitExtensionModule(state, nullptr));
  EXPECT_FALSE(state.bInitialized);
  EXPECT_EQ(state.hModule, nullptr);
}

}  // namespace
