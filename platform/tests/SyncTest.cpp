/*
 * Checks the critical section, its scoped guard, events and interlocked arithmetic, with real
 * threads where one thread cannot show the effect. A section lets its owner in again, so only
 * another thread can tell whether it is held; OtherThreadCanLock starts one for that and joins it
 * before answering.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/mfc/Sync.h"
#include "platform/win32/Handles.h"

namespace {
// Whether another thread can take the section right now.
bool OtherThreadCanLock(CCriticalSection& cs) {
  bool got = false;
  std::thread t([&] {
    // The 20 ms limit matters: callers may hold the section while they wait in join, so an endless
    // wait here would deadlock.
    got = cs.Lock(20) != FALSE;
    if (got) {
      cs.Unlock();
    }
  });
  t.join();
  return got;
}
}  // namespace

TEST(Sync, CriticalSectionIsReentrantAndExcludesOtherThreads) {
  CCriticalSection cs;
  EXPECT_TRUE(OtherThreadCanLock(cs));
  ASSERT_TRUE(cs.Lock());
  ASSERT_TRUE(cs.Lock());  // the owner again
  EXPECT_FALSE(OtherThreadCanLock(cs));
  cs.Unlock();
  EXPECT_FALSE(OtherThreadCanLock(cs));  // still held once
  cs.Unlock();
  EXPECT_TRUE(OtherThreadCanLock(cs));
}

TEST(Sync, SingleLockHoldsForItsScopeAndNests) {
  CCriticalSection cs;
  {
    CSingleLock outer(&cs, TRUE);
    EXPECT_TRUE(outer.IsLocked());
    {
      CSingleLock inner(&cs, TRUE);  // same thread, as nested guards on one section do
      EXPECT_TRUE(inner.IsLocked());
    }
    // The inner guard gave back only its own lock; the outer one still holds the section.
    EXPECT_FALSE(OtherThreadCanLock(cs));
    outer.Unlock();
    EXPECT_FALSE(outer.IsLocked());
    EXPECT_TRUE(OtherThreadCanLock(cs));
    outer.Lock();
    outer.Lock();  // a second Lock on one guard does not stack
  }
  // The guard's end releases once. Had the second Lock stacked, the section would still be held
  // here.
  EXPECT_TRUE(OtherThreadCanLock(cs));

  // Many threads under the lock lose no updates.
  int counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        CSingleLock lock(&cs, TRUE);
        // A plain int, protected by the lock alone: 4 threads times 10000 steps must give 40000.
        ++counter;
      }
    });
  }
  for (auto& t : threads) {
    t.join();
  }
  EXPECT_EQ(counter, 40000);
  CSingleLock none(nullptr, TRUE);
  EXPECT_FALSE(none.IsLocked());
}

TEST(Sync, EventsAndWaits) {
  // The second argument asks for manual reset, the third for the initial state: manual starts
  // unset, automatic starts set.
  HANDLE manual = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE automatic = CreateEvent(nullptr, FALSE, TRUE, nullptr);
  ASSERT_NE(manual, nullptr);
  EXPECT_EQ(WaitForSingleObject(manual, 10), WAIT_TIMEOUT);
  std::thread setter([&] { SetEvent(manual); });
  // Succeeds whether SetEvent runs before or after the wait begins, because a manual event stays
  // set.
  EXPECT_EQ(WaitForSingleObject(manual, INFINITE), WAIT_OBJECT_0);
  setter.join();
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);  // stays set
  ResetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);  // released one waiter

  EXPECT_TRUE(CloseHandle(manual));
  EXPECT_TRUE(CloseHandle(automatic));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(SetEvent(nullptr));
}

TEST(Sync, InterlockedArithmetic) {
  LONG value = 5;
  // Increment and decrement return the new value, the exchange calls the old one. The value goes
  // 5, 6, 5, 9, 12, 1.
  EXPECT_EQ(InterlockedIncrement(&value), 6);
  EXPECT_EQ(InterlockedDecrement(&value), 5);
  EXPECT_EQ(InterlockedExchange(&value, 9), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&value, 3), 9);
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 0), 12);  // no match, unchanged
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 12), 12);
  EXPECT_EQ(value, 1);
}
