/*
 * Checks the shared random generator: a seed fixes the sequence, draws stay in range, and a lock
 * makes them wait for each other. All draws use one state, so a test that compares sequences seeds
 * first and a draw in between would shift the rest.
 */
#include "base/utils/Random.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

std::vector<int> Draws(int count, int n) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(random(n));
  }
  return out;
}

TEST(Random, SeedRepeatsTheSequence) {
  seedrn(1234);
  const std::vector<int> first = Draws(20, 1000);
  seedrn(1234);
  EXPECT_EQ(first, Draws(20, 1000));
  seedrn(4321);
  EXPECT_NE(first, Draws(20, 1000));
}

TEST(Random, RangesAndEmptyRanges) {
  seedrn(7);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(0, random(1));
    const int d = random(6);
    EXPECT_GE(d, 0);
    EXPECT_LT(d, 6);
  }
  // n < 1 answers 0 without drawing: the sequence goes on unchanged.
  seedrn(99);
  const int a = random(1000000);
  const int b = random(1000000);
  seedrn(99);
  EXPECT_EQ(a, random(1000000));
  // These two calls sit between a and b on purpose: had either drawn a number, the next value
  // would no longer be b.
  EXPECT_EQ(0, random(0));
  EXPECT_EQ(0, random(-5));
  EXPECT_EQ(b, random(1000000));
}

TEST(Random, FloatDrawsStayBelowOne) {
  seedrn(3);
  float largest = 0;
  for (int i = 0; i < 100000; ++i) {
    const float f = rn();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
    // Steps of 1/32767 from random(32767).
    const float steps = f * 32767.0f;
    ASSERT_NEAR(std::round(steps), steps, 0.01f);
    largest = std::max(largest, f);
  }
  // The largest draw is 32766 steps, about 0.99997, so the product stays below 1 in float as well.
  EXPECT_LE(largest, 32766.0f * 3.0518509e-5f);
  EXPECT_LT(32766.0f * 3.0518509e-5f, 1.0f);
}

TEST(Random, DrawsWaitForTheLock) {
  CCriticalSection& lock = RLock();
  EXPECT_EQ(&lock, &RLock());
  std::atomic<bool> drawn{false};
  lock.Lock();
  std::thread other([&] {
    random(10);
    drawn = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(drawn);
  lock.Unlock();
  other.join();
  EXPECT_TRUE(drawn);

  // Many threads drawing at once all get values in range.
  std::vector<std::thread> threads;
  // Threads only count bad values; the check runs once all have joined.
  std::atomic<int> bad{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        const int v = random(50);
        if (v < 0 || v >= 50) {
          ++bad;
        }
      }
    });
  }
  for (auto& t : threads) {
    t.join();
  }
  EXPECT_EQ(0, bad);
}

// A replaced seed source makes randomize repeat its sequence; null puts the clock back.
TEST(Random, ARandomizeSeedSourceRepeatsTheRunAndNullRestoresTheClock) {
  const RandomizeSeedSource clock = SetRandomizeSeedSource([] { return 7u; });
  randomize();
  const int a = random(1 << 30), b = random(1 << 30);
  // Moves the generator to another state, so the repeat below can come only from randomize.
  seedrn(99);
  randomize();
  EXPECT_EQ(a, random(1 << 30));
  EXPECT_EQ(b, random(1 << 30));
  const RandomizeSeedSource fixed = SetRandomizeSeedSource(nullptr);
  EXPECT_EQ(7u, fixed());
  // Setting a source returns the one it replaces, which shows here that null had put the clock
  // back.
  EXPECT_EQ(clock, SetRandomizeSeedSource(clock));
}

}  // namespace
