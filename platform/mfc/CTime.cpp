/*
 * Converts between seconds since 1970, calendar fields, Windows time structures and text. The
 * field getters and both CTime formatters first break the time down through GetLocalTm or
 * GetGmtTm, and a null from there turns into a fallback value or an empty string. Spans need no
 * calendar and are formatted by plain division.
 */
#include "platform/mfc/CTime.h"

#include <cstring>

namespace {

// 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kFileTimeEpochOffset = 116444736000000000LL;

// The member pointer picks the tm field to read, so one function serves all getters and handles a
// failed conversion in one place.
int Field(const CTime& t, int std::tm::*field, int fallback) {
  std::tm tm{};
  return t.GetLocalTm(&tm) != nullptr ? tm.*field : fallback;
}

CString FormatTm(LPCSTR pszFormat, const std::tm* tm) {
  if (pszFormat == nullptr || tm == nullptr) {
    return CString();
  }
  // strftime would answer 0 for an empty pattern, and the loop below would take that for a buffer
  // too small at each size.
  if (*pszFormat == '\0') {
    return CString();
  }
  // strftime answers 0 both for "too small" and for an empty result; grow a few times.
  for (std::size_t size = 128; size <= 65536; size *= 4) {
    // The sizes tried are 128, 512, 2048, 8192 and 32768 bytes, terminator included.
    CString out;
    char* buffer = out.GetBuffer(static_cast<int>(size));
    const std::size_t n = std::strftime(buffer, size, pszFormat, tm);
    if (n > 0) {
      out.ReleaseBuffer(static_cast<int>(n));
      return out;
    }
  }
  return CString();
}

}  // namespace

CTime CTime::GetCurrentTime() {
  return CTime(std::time(nullptr));
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) {
  std::tm tm{};
  // tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2.
  tm.tm_year = nYear - 1900;
  tm.tm_mon = nMonth - 1;
  tm.tm_mday = nDay;
  tm.tm_hour = nHour;
  tm.tm_min = nMin;
  tm.tm_sec = nSec;
  tm.tm_isdst = nDST;
  // mktime normalizes fields out of range, so January 32 becomes February 1.
  const std::time_t t = std::mktime(&tm);
  // A failed conversion gives 0, the same value as a default CTime.
  m_time = t == static_cast<std::time_t>(-1) ? 0 : t;
}

CTime::CTime(const SYSTEMTIME& st, int nDST)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST) {}

CTime::CTime(const FILETIME& ft, int) {
  const std::int64_t ticks =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
  // Ten million ticks make a second; the division drops the fraction, so 15000000 ticks past the
  // offset give 1.
  m_time = static_cast<std::time_t>((ticks - kFileTimeEpochOffset) / 10000000LL);
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const {
  if (ptm == nullptr) {
    return nullptr;
  }
  return localtime_r(&m_time, ptm);
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const {
  if (ptm == nullptr) {
    return nullptr;
  }
  return gmtime_r(&m_time, ptm);
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const {
  std::tm tm{};
  if (GetLocalTm(&tm) == nullptr) {
    return FALSE;
  }
  st.wYear = static_cast<WORD>(tm.tm_year + 1900);
  st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
  st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  st.wDay = static_cast<WORD>(tm.tm_mday);
  st.wHour = static_cast<WORD>(tm.tm_hour);
  st.wMinute = static_cast<WORD>(tm.tm_min);
  st.wSecond = static_cast<WORD>(tm.tm_sec);
  st.wMilliseconds = 0;
  return TRUE;
}

int CTime::GetYear() const {
  // The fallback cancels the offset, so a failed conversion gives year 0.
  return Field(*this, &std::tm::tm_year, -1900) + 1900;
}
int CTime::GetMonth() const {
  return Field(*this, &std::tm::tm_mon, -1) + 1;
}
int CTime::GetDay() const {
  return Field(*this, &std::tm::tm_mday, 0);
}
int CTime::GetHour() const {
  return Field(*this, &std::tm::tm_hour, 0);
}
int CTime::GetMinute() const {
  return Field(*this, &std::tm::tm_min, 0);
}
int CTime::GetSecond() const {
  return Field(*this, &std::tm::tm_sec, 0);
}
int CTime::GetDayOfWeek() const {
  return Field(*this, &std::tm::tm_wday, -1) + 1;
}

CString CTime::Format(LPCSTR pszFormat) const {
  std::tm tm{};
  return FormatTm(pszFormat, GetLocalTm(&tm));
}

CString CTime::FormatGmt(LPCSTR pszFormat) const {
  std::tm tm{};
  return FormatTm(pszFormat, GetGmtTm(&tm));
}

CString CTimeSpan::Format(LPCSTR pszFormat) const {
  CString out;
  if (pszFormat == nullptr) {
    return out;
  }
  for (const char* p = pszFormat; *p != '\0'; ++p) {
    // A lone '%' at the end of the pattern has no code after it and is copied as it is.
    if (*p != '%' || p[1] == '\0') {
      out += *p;
      continue;
    }
    ++p;
    switch (*p) {
      case 'D':
        // Days are the whole count and the other codes the remainders: 93784 seconds with "%D
        // %H:%M:%S" give "1 02:03:04".
        out.AppendFormat("%lld", static_cast<long long>(GetDays()));
        break;
      case 'H':
        out.AppendFormat("%02ld", static_cast<long>(GetHours()));
        break;
      case 'M':
        out.AppendFormat("%02ld", static_cast<long>(GetMinutes()));
        break;
      case 'S':
        out.AppendFormat("%02ld", static_cast<long>(GetSeconds()));
        break;
      case '%':
        out += '%';
        break;
      default:
        out += '%';
        out += *p;
        break;
    }
  }
  return out;
}
