/*
 * Checks where the answer to a message box comes from and what is recorded about it. An ordinary
 * box takes the next scripted answer; when none is queued it asks the handler, and without a
 * handler it writes to stderr and takes the default button. Notices skip the queue. Queue, record
 * and handler are process-wide, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/MessageBox.h"
#include "platform/win32/Resources.h"

namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  // Removes the installed handler and keeps it for TearDown, so each test starts with no handler,
  // no queued answers and no recorded boxes.
  void SetUp() override {
    ClearScriptedMessageBoxAnswers();
    ClearRecordedMessageBoxes();
    saved_ = SetMessageBoxHandler(nullptr);
  }
  void TearDown() override {
    SetMessageBoxHandler(saved_);
    ClearScriptedMessageBoxAnswers();
    ClearRecordedMessageBoxes();
  }
  MessageBoxHandler saved_;
};

TEST_F(MessageBoxTest, UnansweredBoxWritesToStderrAndTakesTheDefaultButton) {
  struct Case {
    // The MB_DEFBUTTON flag picks the answer by position: the second button of OK/Cancel is
    // Cancel. A position past the last button falls back to the first.
    UINT type;
    int expected;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_ICONQUESTION, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_RETRYCANCEL | MB_ICONHAND | MB_SYSTEMMODAL, IDRETRY},
      {MB_YESNO | MB_DEFBUTTON3, IDYES},  // no third button: the first
      {MB_OK | MB_DEFBUTTON4, IDOK},
  };
  for (const Case& c : cases) {
    // Captured per box, so each comparison sees just that box's line, in the form caption, colon,
    // text.
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(nullptr, "Disk Read Failed.", "QUELVOR 06", c.type), c.expected) << c.type;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "QUELVOR 06: Disk Read Failed.\n");
  }
  // 5 + 16 + 4096 = 4117.
  EXPECT_EQ(MB_RETRYCANCEL | MB_ICONHAND | MB_SYSTEMMODAL, 4117u);
}

TEST_F(MessageBoxTest, ScriptedAnswersComeFirstAndEveryBoxIsRecorded) {
  int handled = 0;
  // The lambda refers to the local counter, so no box may be raised between the end of the body
  // and TearDown's handler swap.
  SetMessageBoxHandler([&](const MessageBoxRequest& r) {
    ++handled;
    return r.type == MB_YESNO ? IDNO : IDOK;
  });
  // Two answers for three boxes: the first two are served in order without the handler, and the
  // third reaches it.
  ScriptMessageBoxAnswers({IDYES, IDRETRY});
  HWND owner = reinterpret_cast<HWND>(0x1234);
  EXPECT_EQ(MessageBox(owner, "one", "cap", MB_YESNO), IDYES);
  EXPECT_EQ(MessageBox(nullptr, "two", "", MB_RETRYCANCEL), IDRETRY);
  EXPECT_EQ(PendingScriptedMessageBoxAnswers(), 0u);
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(MessageBox(nullptr, "three", nullptr, MB_YESNO), IDNO);
  EXPECT_EQ(handled, 1);

  std::vector<MessageBoxRequest> boxes = RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "one");
  EXPECT_EQ(boxes[0].caption, "cap");
  EXPECT_EQ(boxes[0].type, MB_YESNO);
  EXPECT_EQ(boxes[0].owner, owner);
  EXPECT_EQ(boxes[1].caption, "") << "an empty caption stays empty";
  EXPECT_EQ(boxes[1].owner, nullptr);
  EXPECT_EQ(boxes[2].caption, "Error") << "no caption at all";
  ClearRecordedMessageBoxes();
  EXPECT_TRUE(RecordedMessageBoxes().empty());
}

// A box the program raises on its own leaves the queued answers to the boxes they were for.
TEST_F(MessageBoxTest, NoticesLeaveScriptedAnswersForLaterBoxes) {
  int handled = 0;
  SetMessageBoxHandler([&](const MessageBoxRequest& r) {
    ++handled;
    EXPECT_TRUE(r.notice);
    return IDOK;
  });
  // Queued before the notice, so the notice would take IDNO if it read the queue.
  ScriptMessageBoxAnswers({IDNO});
  EXPECT_EQ(AfxMessageNotice(0, MB_OK), IDOK);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(PendingScriptedMessageBoxAnswers(), 1u);
  // The ordinary box now gets the waiting IDNO, and the handler count stays at 1.
  EXPECT_EQ(MessageBox(nullptr, "save?", "cap", MB_YESNO), IDNO);
  EXPECT_EQ(handled, 1);
  ASSERT_EQ(RecordedMessageBoxes().size(), 2u);
}

TEST_F(MessageBoxTest, FrameworkBoxesUseTheAppCaptionAndLoadPromptsByChain) {
  // Static, so the table outlives the body; nothing here unregisters it. 34 is the text's length
  // without the terminator.
  static const ResourceEntry strings[] = {{"RT_STRING", 59033, "Choose an object from the Library.", 34}};
  RegisterResourceModule("mbtest_strings", strings, 1);
  SetMessageBoxDefaultCaption("Course Layvane");
  ScriptMessageBoxAnswers({IDOK, IDOK, IDOK, IDCANCEL});

  EXPECT_EQ(AfxMessageBox(59033), IDOK);
  // An explicit third argument replaces the prompt id as the help id.
  EXPECT_EQ(AfxMessageBox(59033, MB_OK, 77), IDOK);
  // No string is registered here under this id, yet the box is still raised and answered.
  EXPECT_EQ(AfxMessageBox(61234, MB_ICONSTOP), IDOK);
  // Boxes given literal text have no prompt id, so their help id is 0.
  EXPECT_EQ(AfxMessageBox("text\n?", MB_OKCANCEL), IDCANCEL);

  std::vector<MessageBoxRequest> boxes = RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].text, "Choose an object from the Library.");
  EXPECT_EQ(boxes[0].caption, "Course Layvane");
  EXPECT_EQ(boxes[0].helpId, 59033u) << "the prompt's id is the help id by default";
  EXPECT_EQ(boxes[1].helpId, 77u);
  EXPECT_EQ(boxes[2].text, "") << "a missing prompt shows empty text";
  EXPECT_EQ(boxes[2].type, MB_ICONSTOP);
  EXPECT_EQ(boxes[3].text, "text\n?");
  EXPECT_EQ(boxes[3].helpId, 0u);
  EXPECT_EQ(MessageBoxDefaultCaption(), "Course Layvane");
}

TEST_F(MessageBoxTest, HandlerMayShowBoxesAndReplacingReturnsThePrevious) {
  // Raising "outer" enters the handler, which raises "inner" and enters it again. The inner box
  // defaults to its second button, IDNO, which makes the outer answer IDCANCEL. A non-recursive
  // lock held while the handler runs would deadlock here.
  SetMessageBoxHandler([](const MessageBoxRequest& r) {
    if (r.text == "outer") {
      return MessageBox(nullptr, "inner", "c", MB_YESNO | MB_DEFBUTTON2) == IDNO ? IDCANCEL : IDOK;
    }
    return MessageBoxDefaultAnswer(r.type);
  });
  EXPECT_EQ(MessageBox(nullptr, "outer", "c", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(RecordedMessageBoxes().size(), 2u);
  MessageBoxHandler previous = SetMessageBoxHandler(nullptr);
  ASSERT_TRUE(static_cast<bool>(previous));
  // The returned handler still works when called directly: the text is not "outer", so it gives
  // the default answer for the type.
  EXPECT_EQ(previous(MessageBoxRequest{"x", "c", MB_YESNO | MB_DEFBUTTON2}), IDNO);
}

TEST_F(MessageBoxTest, ConcurrentBoxesEachTakeOneScriptedAnswer) {
  constexpr int kThreads = 8;
  constexpr int kBoxes = 200;
  // 8 * 200 = 1600 answers, one per box. IDNO is not the default for MB_YESNO, so a box that
  // missed the queue would answer IDYES and leave the count short.
  ScriptMessageBoxAnswers(std::vector<int>(kThreads * kBoxes, IDNO));
  std::atomic<int> nos{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Capturing by reference works because every thread is joined before the counter goes out of
    // scope.
    threads.emplace_back([&] {
      for (int i = 0; i < kBoxes; ++i) {
        if (MessageBox(nullptr, "q", "c", MB_YESNO) == IDNO) {
          ++nos;
        }
      }
    });
  }
  for (auto& t : threads) {
    t.join();
  }
  EXPECT_EQ(nos.load(), kThreads * kBoxes);
  // An empty queue and 1600 records show that no answer was left over and no record lost between
  // threads.
  EXPECT_EQ(PendingScriptedMessageBoxAnswers(), 0u);
  EXPECT_EQ(RecordedMessageBoxes().size(), static_cast<size_t>(kThreads * kBoxes));
}

}  // namespace
