/*
 * Runs an undo stack with actions that write their applies and deletes into a shared log, then
 * compares that log with the expected text. The stack takes over the actions pushed into it, so
 * the log also shows when it deletes them. The tests go through the limit, the entry held aside on
 * overflow, compound records, failing actions and the destruction of the stack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/undo/COwningObArray.h"
#include "model/undo/CUndoStack.h"

namespace {

// Writes what happened to it into a shared log: "apply X", "delete X".
class LoggingAction : public CUndoAction {
 public:
  LoggingAction(std::vector<std::string>& log, std::string name, BOOL bResult = TRUE,
                const CUndoStack* pStack = nullptr)
      : m_log(log), m_name(std::move(name)), m_bResult(bResult), m_pStack(pStack) {}
  ~LoggingAction() override { m_log.push_back("delete " + m_name); }
  BOOL Apply(BOOL bUndo) override {
    // The stack always undoes.
    m_log.push_back((bUndo ? "apply " : "apply without undo flag ") + m_name);
    // Read while the undo is still running, so the log shows the step count as the action itself
    // would see it.
    if (m_pStack != nullptr) m_log.push_back("steps " + std::to_string(m_pStack->GetUndoStepCount()));
    return m_bResult;
  }

 private:
  std::vector<std::string>& m_log;
  std::string m_name;
  BOOL m_bResult;
  const CUndoStack* m_pStack;
};

using Log = std::vector<std::string>;

class UndoStackTest : public ::testing::Test {
 protected:
  // The action also gets the fixture's stack, so applying it logs a second line such as "steps 1".
  // The caller hands the pointer to the stack or to a record, which then owns it.
  CUndoAction* Make(const std::string& name, BOOL bResult = TRUE) {
    return new LoggingAction(log, name, bResult, &stack);
  }
  // Has to stand before the stack: members are destroyed in reverse order, and actions the stack
  // still holds write to the log from their destructors.
  Log log;
  CUndoStack stack;
};

TEST_F(UndoStackTest, StartsWithLimitOneAndNothingToUndo) {
  EXPECT_EQ(stack.GetLimit(), 1);
  EXPECT_EQ(stack.GetCount(), 0);
  EXPECT_FALSE(stack.Undo());
  EXPECT_FALSE(stack.DiscardLast());
  EXPECT_EQ(stack.Push(nullptr), 0);
  EXPECT_EQ(stack.PushCompound(nullptr), 0);
  EXPECT_TRUE(log.empty());
}

// With the limit at 1 the second push still returns 1: B takes A's place, and A waits until B is
// either undone or withdrawn.
TEST_F(UndoStackTest, SecondPushHoldsTheFirstAsideAndWithdrawingRestoresIt) {
  EXPECT_EQ(stack.Push(Make("A")), 1);
  EXPECT_EQ(stack.Push(Make("B")), 1);
  EXPECT_TRUE(stack.HasDroppedEntry());
  EXPECT_TRUE(log.empty());  // A is held aside, not deleted

  EXPECT_TRUE(stack.DiscardLast());
  EXPECT_EQ(log, (Log{"delete B"}));
  EXPECT_EQ(stack.GetCount(), 1);
  EXPECT_FALSE(stack.HasDroppedEntry());

  log.clear();
  EXPECT_TRUE(stack.Undo());
  EXPECT_EQ(log, (Log{"apply A", "steps 1", "delete A"}));
  EXPECT_EQ(stack.GetCount(), 0);
}

// A successful undo settles the matter: B is deleted after its apply and the waiting A follows, so
// neither Undo nor DiscardLast finds anything afterwards.
TEST_F(UndoStackTest, UndoAppliesTheNewestAndForgetsTheDroppedEntry) {
  stack.Push(Make("A"));
  stack.Push(Make("B"));
  EXPECT_TRUE(stack.Undo());
  EXPECT_EQ(log, (Log{"apply B", "steps 1", "delete B", "delete A"}));
  EXPECT_EQ(stack.GetCount(), 0);
  EXPECT_FALSE(stack.Undo());
  EXPECT_FALSE(stack.DiscardLast());
}

// There is room for one waiting entry: pushing C sets B aside and deletes A, before anything has
// been undone.
TEST_F(UndoStackTest, ThirdPushDeletesTheOldDroppedEntry) {
  stack.Push(Make("A"));
  stack.Push(Make("B"));
  stack.Push(Make("C"));
  EXPECT_EQ(log, (Log{"delete A"}));
  log.clear();
  EXPECT_TRUE(stack.DiscardLast());  // C goes, B comes back
  EXPECT_TRUE(stack.Undo());
  EXPECT_EQ(log, (Log{"delete C", "apply B", "steps 1", "delete B"}));
}

TEST_F(UndoStackTest, WithdrawingTheOnlyPushEmptiesTheStack) {
  stack.Push(Make("A"));
  EXPECT_TRUE(stack.DiscardLast());
  EXPECT_EQ(stack.GetCount(), 0);
  EXPECT_EQ(log, (Log{"delete A"}));
}

// The step count is that of the slots, 4 with the empty one, although three actions run. It stays
// at 4 because these actions do not count it down.
TEST_F(UndoStackTest, CompoundRunsInOrderOfAdditionWithItsStepCount) {
  auto* pRecord = new COwningObArray;
  for (const char* name : {"1", "2", "3"}) {
    pRecord->Add(Make(name));
  }
  pRecord->Add(nullptr);  // an empty slot is passed over
  EXPECT_EQ(stack.PushCompound(pRecord), 1);
  EXPECT_TRUE(stack.Undo());
  EXPECT_EQ(log, (Log{"apply 1", "steps 4", "apply 2", "steps 4", "apply 3", "steps 4", "delete 1", "delete 2",
                      "delete 3"}));
}

TEST_F(UndoStackTest, ClearDeletesEveryActionOnceDroppedEntryIncluded) {
  auto* pRecord = new COwningObArray;
  pRecord->Add(Make("c1"));
  pRecord->Add(Make("c2"));
  stack.PushCompound(pRecord);
  stack.Push(Make("B"));
  stack.Clear();
  // B is the newest entry and goes first, then the record that its push had set aside, whose
  // actions go in their order of addition.
  EXPECT_EQ(log, (Log{"delete B", "delete c1", "delete c2"}));
  EXPECT_EQ(stack.GetCount(), 0);
  EXPECT_FALSE(stack.HasDroppedEntry());
}

TEST_F(UndoStackTest, RaisingTheLimitKeepsMoreAndLoweringItDeletesTheOldest) {
  EXPECT_EQ(stack.SetLimit(3), 0);
  stack.Push(Make("A"));
  stack.Push(Make("B"));
  stack.Push(Make("C"));
  EXPECT_EQ(stack.GetCount(), 3);
  // The result matches the number of entries left: 2 of the 3 here, and 0 for the empty stack
  // above.
  EXPECT_EQ(stack.SetLimit(2), 2);
  EXPECT_EQ(log, (Log{"delete A"}));
  EXPECT_FALSE(stack.HasDroppedEntry());  // trimmed by the limit, not held aside
}

// A failing action changes nothing on the stack: B is not deleted, and A keeps waiting behind it.
TEST_F(UndoStackTest, FailedApplyIsReportedAndLeavesTheStackAsItWas) {
  stack.Push(Make("A"));
  stack.Push(Make("B", FALSE));
  EXPECT_FALSE(stack.Undo());
  EXPECT_EQ(log, (Log{"apply B", "steps 1"}));
  EXPECT_EQ(stack.GetCount(), 1);
  EXPECT_TRUE(stack.HasDroppedEntry());
  // Still withdrawable as before: B goes and A comes back.
  EXPECT_TRUE(stack.DiscardLast());
  EXPECT_TRUE(stack.Undo());
  EXPECT_EQ(log.back(), "delete A");
}

// Action 3 does not run and action 1 is not taken back; the record stays on the stack with nothing
// deleted.
TEST_F(UndoStackTest, CompoundStopsAtItsFirstFailingAction) {
  auto* pRecord = new COwningObArray;
  pRecord->Add(Make("1"));
  pRecord->Add(Make("2", FALSE));
  pRecord->Add(Make("3"));
  stack.PushCompound(pRecord);
  EXPECT_FALSE(stack.Undo());
  EXPECT_EQ(log, (Log{"apply 1", "steps 3", "apply 2", "steps 3"}));
  EXPECT_EQ(stack.GetCount(), 1);
}

TEST_F(UndoStackTest, ActionsCountTheSharedStepsDown) {
  class Counting : public CUndoAction {
   public:
    Counting(CUndoStack& s, std::vector<int>& seen) : m_stack(s), m_seen(seen) {}
    BOOL Apply(BOOL) override {
      // The count is lowered first and then returned, so three actions see 2, 1 and 0, and the
      // last one can tell that it is the last.
      m_seen.push_back(m_stack.CountDownUndoStep());
      return TRUE;
    }
    CUndoStack& m_stack;
    std::vector<int>& m_seen;
  };
  std::vector<int> seen;
  auto* pRecord = new COwningObArray;
  for (int k = 0; k < 3; ++k) pRecord->Add(new Counting(stack, seen));
  stack.PushCompound(pRecord);
  EXPECT_TRUE(stack.Undo());
  EXPECT_EQ(seen, (std::vector<int>{2, 1, 0}));
}

// The inner block ends the stack's life while the outer log still exists. The newest entry is
// deleted before the one set aside.
TEST_F(UndoStackTest, DestroyingTheStackDeletesWhatItHolds) {
  Log outer;
  {
    CUndoStack local;
    local.Push(new LoggingAction(outer, "A"));
    local.Push(new LoggingAction(outer, "B"));
  }
  EXPECT_EQ(outer, (Log{"delete B", "delete A"}));
}

}  // namespace
