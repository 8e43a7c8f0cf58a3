// A millisecond clock (the multimedia clock) that runs at a chosen speed.
#pragma once

#include "platform/win32/WinTypes.h"

class ClockC {
 public:
  explicit ClockC(float speed = 1.0f) : m_speed(speed) {}

  void Start();
  bool HasStarted() const { return m_current != 0; }
  void Update();
  // Milliseconds since Start, times the speed (truncated).
  DWORD GetAbsoluteTime();
  // Milliseconds since the previous reading, times the speed.
  DWORD GetRelativeTime();
  void Speedup(float factor) { m_speed *= factor; }
  float GetSpeed() const { return m_speed; }

  // Where readings come from (timeGetTime when null); for tests.
  static void SetTimeSource(DWORD (*source)());

 private:
  DWORD m_start = 0;
  DWORD m_current = 0;
  DWORD m_previous = 0;
  float m_speed = 1.0f;
};
