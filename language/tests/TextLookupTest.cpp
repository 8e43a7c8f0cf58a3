/*
 * Checks how string ids become texts: read into a CString, appended to one, loaded straight from
 * the module, or shown in a message box. Message boxes do not wait for a user: a test scripts the
 * answers first, calls MB, and then reads the recorded requests in the order of the calls. The
 * fixture clears both lists around each test.
 */
#include "language/Language.h"
#include "language/tests/LanguageFixture.h"
#include "platform/win32/Resources.h"

namespace {

class TextLookupTest : public LanguageTest {};

TEST_F(TextLookupTest, GetStringAndCatString) {
  CString out;
  // The text arrives twice, as the returned pointer and in the CString, and both are checked.
  EXPECT_STREQ(GetString(23000, out), "km/h");
  EXPECT_STREQ(out, "km/h");
  EXPECT_STREQ(GetString(59096, out),
               "This operation is not undoable, would you like to save your file before proceeding?");
  EXPECT_STREQ(GetString(23100, out),
               "Quelvor 06 does not support the current color mode.\nTo switch modes, go to the "
               "Display/Settings dialog in the Control Panel and select 'High Color (16 bit)' "
               "colors.");
  // Missing ids, ids beyond the table's range included, give the mark.
  for (UINT missing : {1u, 23007u, 65535u, 65536u + 23000u}) {
    // 65536 + 23000 equals 23000 in its low 16 bits. An id cut to 16 bits would find "km/h" here
    // instead of "?".
    EXPECT_STREQ(GetString(missing, out), "?") << missing;
    EXPECT_STREQ(out, "?");
  }
  CString text = "ab";
  // The result is the length of the whole text, not of the added part: "ab" plus "?" gives 3, and
  // "10 " plus "mph" gives 6.
  EXPECT_EQ(CatString(1, text), 3);
  EXPECT_STREQ(text, "ab?");
  text = "10 ";
  EXPECT_EQ(CatString(23001, text), 6);
  EXPECT_STREQ(text, "10 mph");
}

TEST_F(TextLookupTest, InstanceIsTheModuleThatHoldsTheTable) {
  HINSTANCE instance = GetTxtInstance();
  ASSERT_NE(instance, nullptr);
  char buffer[64];
  // LoadString returns the number of characters without the terminating zero.
  EXPECT_EQ(LoadString(instance, 24001, buffer, sizeof buffer), 17);
  EXPECT_STREQ(buffer, "Course Layvane 06");
  EXPECT_EQ(LoadString(instance, 24002, buffer, sizeof buffer) > 0, true);
}

TEST_F(TextLookupTest, MessageBoxesShowLookedUpTextsAndReturnTheAnswer) {
  // One answer is used up by each box in turn, so the list must follow the order of the calls
  // below.
  ScriptMessageBoxAnswers({IDNO, IDRETRY, IDOK, IDYES});
  EXPECT_EQ(MB(23101, 24000, MB_YESNO), IDNO);
  EXPECT_EQ(MB(24951, 24000, MB_RETRYCANCEL | MB_ICONHAND | MB_SYSTEMMODAL), IDRETRY);
  EXPECT_EQ(MB(1, 2, MB_OK), IDOK);  // both ids missing: empty texts
  EXPECT_EQ(MB("Do you really want to add 500 objects?", 24001, MB_YESNO), IDYES);
  ScriptMessageBoxAnswers({IDOK, IDOK});
  MB(59150, "Caption", MB_OK);
  MB("plain", "given", MB_OK);

  std::vector<MessageBoxRequest> boxes = RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 6u);
  EXPECT_EQ(boxes[0].text, "A Direct X error has occured.");
  EXPECT_EQ(boxes[0].caption, "QUELVOR 06");
  EXPECT_EQ(boxes[0].type, MB_YESNO);
  // Retry/cancel 5, the hand icon 16 and system modal 4096 add up to 4117, so the flags arrive
  // unchanged.
  EXPECT_EQ(boxes[1].type, 4117u);
  // A missing id gives an empty text in a box, unlike GetString, which gives "?".
  EXPECT_EQ(boxes[2].text, "");
  EXPECT_EQ(boxes[2].caption, "");
  EXPECT_EQ(boxes[3].caption, "Course Layvane 06");
  EXPECT_EQ(boxes[4].text, "Untitled");
  EXPECT_EQ(boxes[4].caption, "Caption");
  EXPECT_EQ(boxes[5].text, "plain");
  for (const MessageBoxRequest& box : boxes) EXPECT_EQ(box.owner, nullptr);
}

TEST_F(TextLookupTest, OwnerWindowOfLaterBoxes) {
  int dummy = 0;
  // The address of a local variable serves as a distinct handle value; it is only compared.
  HWND window = reinterpret_cast<HWND>(&dummy);
  ScriptMessageBoxAnswers({IDOK, IDOK});
  SetMBWindow(window);
  MB("owned", 24000, MB_OK);
  // The owner stays set until it is changed, and the fixture does not reset it. Without this call
  // later tests would inherit a pointer to a variable that is gone.
  SetMBWindow(nullptr);
  MB("unowned", 24000, MB_OK);
  std::vector<MessageBoxRequest> boxes = RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].owner, window);
  EXPECT_EQ(boxes[1].owner, nullptr);
}

}  // namespace
