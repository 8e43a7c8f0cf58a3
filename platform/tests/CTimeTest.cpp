/*
 * Checks CTime and CTimeSpan: calendar fields, arithmetic, formatting, and conversion from and to
 * the Windows time structures. The zone is set to UTC first, since the expected fields and seconds
 * hold only there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/mfc/CTime.h"

namespace {
// Calendar fields depend on the zone; pin it for these tests.
void UseUtc() {
  setenv("TZ", "UTC", 1);
  // Makes the C library take over the changed TZ value.
  tzset();
}
}  // namespace

TEST(CTime, FieldsArithmeticAndFormatting) {
  UseUtc();
  const CTime t(2026, 12, 31, 23, 59, 30);
  EXPECT_EQ(t.GetTime(), 1798761570);
  EXPECT_EQ(t.GetYear(), 2026);
  EXPECT_EQ(t.GetMonth(), 12);
  EXPECT_EQ(t.GetDay(), 31);
  EXPECT_EQ(t.GetHour(), 23);
  EXPECT_EQ(t.GetMinute(), 59);
  EXPECT_EQ(t.GetSecond(), 30);
  EXPECT_EQ(t.GetDayOfWeek(), 5);  // a Thursday; Sunday is 1

  // One minute carries through every field: 23:59:30 on December 31 becomes 00:00:30 on January 1.
  const CTime later = t + CTimeSpan(0, 0, 1, 0);
  EXPECT_EQ(later.GetYear(), 2027);
  EXPECT_EQ(later.Format("%Y-%m-%d %H:%M:%S"), "2027-01-01 00:00:30");
  EXPECT_EQ((later - t).GetTotalSeconds(), 60);
  EXPECT_TRUE(t < later);
  EXPECT_EQ(CTime().Format(""), "");

  const CTimeSpan span(2, 3, 4, 5);
  EXPECT_EQ(span.GetDays(), 2);
  EXPECT_EQ(span.GetHours(), 3);
  EXPECT_EQ(span.GetMinutes(), 4);
  EXPECT_EQ(span.GetSeconds(), 5);
  // Total hours include the days, 2 * 24 + 3 = 51, while GetHours gives only the remainder of 3.
  EXPECT_EQ(span.GetTotalHours(), 51);
  EXPECT_EQ(span.Format("%D days %H:%M:%S %%"), "2 days 03:04:05 %");

  SYSTEMTIME st{};
  ASSERT_TRUE(t.GetAsSystemTime(st));
  EXPECT_EQ(st.wYear, 2026);
  // SYSTEMTIME counts from Sunday as 0, so the same Thursday is 4 here and 5 above.
  EXPECT_EQ(st.wDayOfWeek, 4);
  EXPECT_EQ(CTime(st), t);

  // 1970-01-01 in Windows file time ticks.
  FILETIME ft{};
  const unsigned long long ticks = 116444736000000000ULL + 10000000ULL * 86400;
  ft.dwLowDateTime = static_cast<DWORD>(ticks);
  ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  EXPECT_EQ(CTime(ft).GetTime(), 86400);

  const CTime now = CTime::GetCurrentTime();
  // The two clocks are read one after the other, so a small difference is allowed.
  EXPECT_LE(std::llabs(static_cast<long long>(now.GetTime() - std::time(nullptr))), 2);
}
