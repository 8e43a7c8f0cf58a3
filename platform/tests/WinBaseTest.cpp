/*
 * Checks the basic Windows arithmetic, clocks and type sizes.
 */
#include <gtest/gtest.h>

#include "platform/win32/Win32.h"

TEST(WinBase, MulDivRoundsHalfAwayFromZeroAndRejectsZeroDivisor) {
  struct Case {
    int number, numerator, denominator, expected;
  };
  // 2000000000 * 3 / 2 is 3000000000, beyond an int, hence -1. In the last case only the product
  // is too large, so it needs a wider intermediate.
  const Case cases[] = {
      {10, 3, 4, 8},   // 7.5 -> 8
      {-10, 3, 4, -8}, // -7.5 -> -8
      {10, 1, 3, 3},   // 3.33 -> 3
      {2000000000, 3, 2, -1},  // overflow
      {5, 7, 0, -1},
      {100000, 100000, 100000, 100000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << "*" << c.numerator << "/" << c.denominator;
  }
}

TEST(WinBase, ClocksMoveForward) {
  const DWORD t0 = timeGetTime();
  LARGE_INTEGER c0{}, c1{}, f{};
  ASSERT_TRUE(QueryPerformanceFrequency(&f));
  ASSERT_TRUE(QueryPerformanceCounter(&c0));
  Sleep(20);
  ASSERT_TRUE(QueryPerformanceCounter(&c1));
  // Unsigned subtraction stays right if the millisecond counter wraps; 15 leaves slack for coarse
  // clocks.
  EXPECT_GE(timeGetTime() - t0, 15u);
  EXPECT_GE((c1.QuadPart - c0.QuadPart) * 1000 / f.QuadPart, 15);
}

TEST(WinBase, RecordSizesMatchTheFileLayouts) {
  EXPECT_EQ(sizeof(RECT), 16u);
  EXPECT_EQ(sizeof(GUID), 16u);
  EXPECT_EQ(sizeof(DWORD), 4u);
  // A plain long has 8 bytes on 64-bit Linux, which would break this.
  EXPECT_EQ(sizeof(LONG), 4u);
  EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
}
