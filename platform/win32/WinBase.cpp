/*
 * Answers the clock, sleep, last-error and scaling calls from POSIX and C++ library functions.
 * Tick counts and the performance counter use monotonic clocks, which do not jump when the system
 * time is set, while calendar times come from the wall clock.
 */
#include "platform/win32/WinBase.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

#include <sys/time.h>
#include <unistd.h>

namespace {
// One value per thread, so a failure elsewhere cannot overwrite the code a thread is about to
// read.
thread_local DWORD t_lastError = 0;

// Fixed at the first call, so only differences between two counter values carry meaning.
std::chrono::steady_clock::time_point ProcessStart() {
  static const auto start = std::chrono::steady_clock::now();
  return start;
}

ULONGLONG MillisecondsSinceBoot() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<ULONGLONG>(ts.tv_sec) * 1000u + static_cast<ULONGLONG>(ts.tv_nsec) / 1000000u;
}

void FillSystemTime(const std::tm& tm, long milliseconds, SYSTEMTIME* out) {
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  out->wYear = static_cast<WORD>(tm.tm_year + 1900);
  out->wMonth = static_cast<WORD>(tm.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  out->wDay = static_cast<WORD>(tm.tm_mday);
  out->wHour = static_cast<WORD>(tm.tm_hour);
  out->wMinute = static_cast<WORD>(tm.tm_min);
  out->wSecond = static_cast<WORD>(tm.tm_sec);
  out->wMilliseconds = static_cast<WORD>(milliseconds);
}

// The current time broken down by localtime_r or gmtime_r.
void FillNow(std::tm* (*breakDown)(const time_t*, std::tm*), SYSTEMTIME* time) {
  if (!time) return;
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm tm{};
  const time_t secs = tv.tv_sec;
  breakDown(&secs, &tm);
  FillSystemTime(tm, tv.tv_usec / 1000, time);
}
}  // namespace

DWORD GetLastError() {
  return t_lastError;
}

void SetLastError(DWORD error) {
  t_lastError = error;
}

int MulDiv(int number, int numerator, int denominator) {
  // Windows answers -1 for a zero divisor and rounds half away from zero.
  if (denominator == 0) return -1;
  // Two 32-bit factors cannot overflow 64 bits.
  const long long product = static_cast<long long>(number) * numerator;
  long long q = product / denominator;
  const long long r = product % denominator;
  // Adds a step when the remainder is at least half the divisor. 5*1/2 gives q=2, r=1, and 2>=2
  // makes it 3; -5*1/2 gives -2, then -3.
  if (2 * (r < 0 ? -r : r) >= (denominator < 0 ? -static_cast<long long>(denominator) : denominator)) {
    q += ((product < 0) != (denominator < 0)) ? -1 : 1;
  }
  // A quotient outside int also gives -1, which can be a true result too.
  if (q > 0x7FFFFFFFLL || q < -0x7FFFFFFFLL - 1) return -1;
  return static_cast<int>(q);
}

DWORD GetTickCount() {
  // Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days; unsigned subtraction of
  // two counts still works across the wrap.
  return static_cast<DWORD>(MillisecondsSinceBoot());
}

ULONGLONG GetTickCount64() {
  return MillisecondsSinceBoot();
}

DWORD timeGetTime() {
  return static_cast<DWORD>(MillisecondsSinceBoot());
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) return FALSE;
  const auto elapsed = std::chrono::steady_clock::now() - ProcessStart();
  count->QuadPart = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count();
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) return FALSE;
  // Must match the nanoseconds that QueryPerformanceCounter returns.
  frequency->QuadPart = 1000000000LL;
  return TRUE;
}

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void GetLocalTime(SYSTEMTIME* time) {
  FillNow(localtime_r, time);
}

void GetSystemTime(SYSTEMTIME* time) {
  FillNow(gmtime_r, time);
}

// On Linux the main thread's id equals the process id.
DWORD GetCurrentThreadId() {
  return static_cast<DWORD>(gettid());
}

DWORD GetCurrentProcessId() {
  return static_cast<DWORD>(getpid());
}
