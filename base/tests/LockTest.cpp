/*
 * Checks a scoped lock, a wait without time limit, and a flag handler that works on its own word
 * or on one supplied by the caller.
 */
#include "base/utils/Locks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/win32/Handles.h"

namespace {

// Probes from a second thread because a critical section lets its owner enter again, so a probe on
// the owning thread would succeed. The join makes the result final before it is read.
bool LockedElsewhere(CCriticalSection& section) {
  std::atomic<bool> got{false};
  std::thread probe([&] {
    if (section.Lock(0)) {
      got = true;
      section.Unlock();
    }
  });
  probe.join();
  return !got;
}

TEST(ObjectLock, HoldsTheSectionForItsLifetime) {
  CCriticalSection section;
  {
    ObjectLock guard(section);
    EXPECT_TRUE(guard.IsLocked());
    EXPECT_TRUE(LockedElsewhere(section));
    // Locking again, whatever the time-out, keeps the one hold.
    EXPECT_TRUE(guard.Lock(0));
    // Had the repeated Lock added a second hold, this single Unlock would leave the section taken.
    guard.Unlock();
    EXPECT_FALSE(LockedElsewhere(section));
    EXPECT_TRUE(guard.Lock(5));
    EXPECT_TRUE(LockedElsewhere(section));
  }
  EXPECT_FALSE(LockedElsewhere(section));
}

TEST(ObjectLock, WaitWithoutLimit) {
  HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(nullptr, event);
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SetEvent(event);
  });
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(event));
  setter.join();
  CloseHandle(event);
}

TEST(FlagHandler, OwnAndOutsideWords) {
  FlagHandler own(0x1);
  // GetFlag wants all bits of the mask set, and 0x1 covers only part of 0x5; GetMask returns the
  // bits in common.
  EXPECT_FALSE(own.GetFlag(0x5));
  EXPECT_EQ(0x1u, own.GetMask(0x5));
  own.SetFlag(0x4, true);
  EXPECT_TRUE(own.GetFlag(0x5));
  own.SetFlag(0x1, false);
  EXPECT_EQ(0x4u, own.GetMask(0xFF));

  DWORD word = 0;
  FlagHandler outside(&word, 0x10);
  // Construction already writes the initial value through to the outside word.
  EXPECT_EQ(0x10u, word);
  outside.SetFlag(0x2, true);
  EXPECT_EQ(0x12u, word);
  // Assignment copies the value only; the outside word stays designated.
  outside = own;
  EXPECT_EQ(0x4u, word);
  own.Set(0x8);
  EXPECT_EQ(0x4u, word);
  outside.Set(0x20);
  EXPECT_EQ(0x20u, word);
  EXPECT_EQ(0x8u, own.Get());

  // A null word designates the handler's own.
  FlagHandler fallback(nullptr, 0x3);
  EXPECT_TRUE(fallback.GetFlag(0x3));
  fallback.Init(&word, 0x40);
  EXPECT_EQ(0x40u, word);

  // A copy does not write through to the other's word.
  FlagHandler copy(outside);
  copy.Set(0x1);
  EXPECT_EQ(0x40u, word);
}

}  // namespace
