// Strings and error reports of the framework core, as they reach the resource chain and
// the message-box point.
#include <gtest/gtest.h>

#include "platform/mfc/CString.h"
#include "platform/mfc/Exceptions.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Resources.h"

namespace {

constexpr UINT kGreeting = 51001;
constexpr UINT kPattern = 51002;
constexpr UINT kFallback = 51003;

// The tables are static because the registered entries point at the texts after this returns. Each
// size leaves out the terminating zero, so a reader must go by the size. Both tests call this, so
// the same module name may be registered twice in one run.
void RegisterStrings() {
  static const char greeting[] = "Hello, course";
  static const char pattern[] = "%s has %d holes";
  static const char fallback[] = "Saving failed.";
  static const ResourceEntry entries[] = {
      {"RT_STRING", kGreeting, greeting, sizeof greeting - 1},
      {"RT_STRING", kPattern, pattern, sizeof pattern - 1},
      {"RT_STRING", kFallback, fallback, sizeof fallback - 1},
  };
  RegisterResourceModule("framework-text-test", entries, std::size(entries));
}

}  // namespace

TEST(FrameworkText, StringsLoadAndFormatFromTheResourceChain) {
  RegisterStrings();
  CString s;
  ASSERT_TRUE(s.LoadString(kGreeting));
  EXPECT_EQ(s, "Hello, course");
  // MAKEINTRESOURCE packs the id into a pointer, which the constructor must take as an id and not
  // read as text.
  EXPECT_EQ(CString(MAKEINTRESOURCE(kGreeting)), "Hello, course");
  // The pattern is looked up by its id before the arguments are put in.
  s.Format(kPattern, CString("Pine Hollow"), 18);
  EXPECT_EQ(s, "Pine Hollow has 18 holes");
}

TEST(FrameworkText, ReportErrorShowsTheMessageThroughTheMessageBoxPoint) {
  RegisterStrings();
  ClearRecordedMessageBoxes();
  // The answers are used up in order, one for each ReportError call below, so no box waits for a
  // user.
  ScriptMessageBoxAnswers({IDOK, IDCANCEL, IDOK});

  CFileException fileError(CFileException::accessDenied, 13, "course.lyc");
  EXPECT_EQ(fileError.ReportError(MB_OK | MB_ICONEXCLAMATION), IDOK);
  // Without a message of its own, the given string id is shown, else a generic text.
  CException plain;
  EXPECT_EQ(plain.ReportError(MB_OKCANCEL, kFallback), IDCANCEL);
  EXPECT_EQ(plain.ReportError(), IDOK);

  const std::vector<MessageBoxRequest> shown = RecordedMessageBoxes();
  ASSERT_EQ(shown.size(), 3u);
  // Only the file's name is looked for, which leaves the wording of the message free.
  EXPECT_NE(shown[0].text.find("course.lyc"), std::string::npos);
  EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
  EXPECT_EQ(shown[1].text, "Saving failed.");
  EXPECT_EQ(shown[1].type, static_cast<UINT>(MB_OKCANCEL));
  EXPECT_EQ(shown[2].text, "No error message is available.");
  // The record outlives the test, so it is emptied for whichever test comes next.
  ClearRecordedMessageBoxes();
}
