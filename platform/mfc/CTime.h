// The framework's calendar time (seconds since 1970, shown in local time) and its spans.
#pragma once

#include <cstdint>
#include <ctime>

#include "platform/mfc/CString.h"
#include "platform/win32/WinTypes.h"

class CTimeSpan {
 public:
  CTimeSpan() = default;
  CTimeSpan(std::int64_t seconds) : m_span(seconds) {}  // NOLINT(google-explicit-constructor)
  CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
      : m_span(((static_cast<std::int64_t>(lDays) * 24 + nHours) * 60 + nMins) * 60 + nSecs) {}

  std::int64_t GetDays() const { return m_span / (24 * 3600); }
  std::int64_t GetTotalHours() const { return m_span / 3600; }
  LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
  std::int64_t GetTotalMinutes() const { return m_span / 60; }
  LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
  std::int64_t GetTotalSeconds() const { return m_span; }
  LONG GetSeconds() const { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
  std::int64_t GetTimeSpan() const { return m_span; }

  // %D days, %H hours, %M minutes, %S seconds (two digits), %% a percent sign.
  CString Format(LPCSTR pszFormat) const;

  CTimeSpan operator+(CTimeSpan other) const { return CTimeSpan(m_span + other.m_span); }
  CTimeSpan operator-(CTimeSpan other) const { return CTimeSpan(m_span - other.m_span); }
  CTimeSpan& operator+=(CTimeSpan other) {
    m_span += other.m_span;
    return *this;
  }
  CTimeSpan& operator-=(CTimeSpan other) {
    m_span -= other.m_span;
    return *this;
  }
  auto operator<=>(const CTimeSpan&) const = default;

 private:
  std::int64_t m_span = 0;
};

class CTime {
 public:
  static CTime GetCurrentTime();

  CTime() = default;
  CTime(std::time_t time) : m_time(time) {}  // NOLINT(google-explicit-constructor)
  // Local calendar fields; nDST < 0 lets the system decide on daylight saving time.
  CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
  CTime(const SYSTEMTIME& st, int nDST = -1);  // NOLINT(google-explicit-constructor)
  CTime(const FILETIME& ft, int nDST = -1);  // NOLINT(google-explicit-constructor)

  std::time_t GetTime() const { return m_time; }
  // Null when the time cannot be shown in local time.
  struct tm* GetLocalTm(struct tm* ptm) const;
  struct tm* GetGmtTm(struct tm* ptm) const;
  BOOL GetAsSystemTime(SYSTEMTIME& st) const;

  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday

  // strftime codes, in local time or UTC.
  CString Format(LPCSTR pszFormat) const;
  CString FormatGmt(LPCSTR pszFormat) const;

  CTimeSpan operator-(CTime other) const { return CTimeSpan(static_cast<std::int64_t>(m_time - other.m_time)); }
  CTime operator+(CTimeSpan span) const { return CTime(static_cast<std::time_t>(m_time + span.GetTimeSpan())); }
  CTime operator-(CTimeSpan span) const { return CTime(static_cast<std::time_t>(m_time - span.GetTimeSpan())); }
  CTime& operator+=(CTimeSpan span) {
    m_time += span.GetTimeSpan();
    return *this;
  }
  CTime& operator-=(CTimeSpan span) {
    m_time -= span.GetTimeSpan();
    return *this;
  }
  auto operator<=>(const CTime&) const = default;

 private:
  std::time_t m_time = 0;
};
