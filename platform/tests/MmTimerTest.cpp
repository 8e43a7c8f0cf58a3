/*
 * Checks the multimedia timer calls against real elapsed time. Each test hands a Counter to
 * timeSetEvent as the user value, and Tick casts it back and records what happened. The test
 * thread then sleeps, reads the atomics and calls timeKillEvent, whose result tells whether the id
 * still named an event. The Counter lives on the test's stack, so the event must be finished
 * before the test returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/mm/MMSystem.h"

namespace {

struct Counter {
  std::atomic<int> ticks{0};
  std::atomic<bool> inside{false};
  std::atomic<int> overlapped{0};
  int sleepMs = 0;
  UINT killFromInsideAt = 0;
  std::atomic<UINT> id{0};
};

void CALLBACK Tick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto* c = reinterpret_cast<Counter*>(user);
  // exchange gives back the old value, so true here means an earlier call had not yet left.
  if (c->inside.exchange(true)) ++c->overlapped;
  int n = ++c->ticks;
  if (c->sleepMs) std::this_thread::sleep_for(std::chrono::milliseconds(c->sleepMs));
  if (c->killFromInsideAt && static_cast<UINT>(n) == c->killFromInsideAt) timeKillEvent(c->id);
  c->inside = false;
}

TEST(MmTimerTest, PeriodicEventTicksAtItsPeriodAndNeverAfterKill) {
  Counter c;
  auto start = std::chrono::steady_clock::now();
  UINT id = timeSetEvent(10, 10, Tick, reinterpret_cast<DWORD_PTR>(&c), TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(205));
  EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(TIMERR_NOERROR));
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  int atKill = c.ticks;
  EXPECT_GE(atKill, 10);
  // At most one tick per full period plus one: 205 ms elapsed allows 20 + 1 = 21.
  EXPECT_LE(atKill, elapsed.count() / 10 + 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  EXPECT_EQ(c.ticks, atKill);
  EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
  EXPECT_EQ(c.overlapped, 0);
}

TEST(MmTimerTest, KillWaitsForARunningCallback) {
  Counter c;
  c.sleepMs = 60;
  UINT id = timeSetEvent(5, 5, Tick, reinterpret_cast<DWORD_PTR>(&c), TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  while (!c.inside) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  timeKillEvent(id);
  // Once the kill has returned the callback's memory may be freed.
  EXPECT_FALSE(c.inside);
  // Periods that passed during the 60 ms callback must not be made up for later: one tick, though
  // twelve periods went by.
  EXPECT_EQ(c.ticks, 1);
}

TEST(MmTimerTest, CallbackCanKillItsOwnEvent) {
  Counter c;
  c.killFromInsideAt = 3;
  // The id is stored after the event has started. The third tick is due about 15 ms in, by which
  // time Tick can read it.
  c.id = timeSetEvent(5, 5, Tick, reinterpret_cast<DWORD_PTR>(&c), TIME_PERIODIC);
  ASSERT_NE(c.id.load(), 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  EXPECT_EQ(c.ticks, 3);
  EXPECT_EQ(timeKillEvent(c.id), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
}

TEST(MmTimerTest, OneShotFiresOnceAndFreesItself) {
  Counter c;
  UINT id = timeSetEvent(5, 5, Tick, reinterpret_cast<DWORD_PTR>(&c), TIME_ONESHOT);
  ASSERT_NE(id, 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(c.ticks, 1);
  EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
  // A null callback gets the id 0, which means no event.
  EXPECT_EQ(timeSetEvent(5, 5, nullptr, 0, TIME_PERIODIC), 0u);
  EXPECT_EQ(timeBeginPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
  EXPECT_EQ(timeEndPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
}

}  // namespace
