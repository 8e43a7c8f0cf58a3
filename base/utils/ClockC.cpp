/*
 * Each reading first moves the current time into the previous slot, so an absolute reading also
 * starts the next relative interval.
 */
#include "base/utils/ClockC.h"

#include "platform/win32/WinBase.h"

namespace {

DWORD (*g_timeSource)() = nullptr;

DWORD Now() { return g_timeSource ? g_timeSource() : timeGetTime(); }

// Double holds each 32-bit count exactly; the fraction is cut: 1001 ms at speed 0.5 give 500.
DWORD Scaled(DWORD milliseconds, float speed) {
  return static_cast<DWORD>(static_cast<double>(milliseconds) * speed);
}

}  // namespace

void ClockC::SetTimeSource(DWORD (*source)()) { g_timeSource = source; }

void ClockC::Start() { m_start = m_previous = m_current = Now(); }

void ClockC::Update() {
  m_previous = m_current;
  m_current = Now();
}

// Unsigned differences stay right across the clock's wrap after 49.7 days.
DWORD ClockC::GetAbsoluteTime() {
  Update();
  return Scaled(m_current - m_start, m_speed);
}

DWORD ClockC::GetRelativeTime() {
  Update();
  return Scaled(m_current - m_previous, m_speed);
}
