/*
 * Estimates the processor clock by counting time-stamp ticks against a steady clock, and turns a
 * clock figure into a rating lowered by processor type and pixel count. cpuspeed measures anew on
 * each call and keeps the calling thread spinning meanwhile. GetProcessorSpeed wraps it and
 * supplies a default when the measurement yields zero.
 */
#include "base/utils/Processor.h"

#include <chrono>
#include <cmath>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define LAYVANE_HAVE_TSC 1
#endif

namespace {

#ifdef LAYVANE_HAVE_TSC
bool HasTimeStampCounter() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  return (edx & (1u << 4)) != 0;
}
#endif

}  // namespace

FREQ_INFO cpuspeed(DWORD milliseconds) {
  FREQ_INFO info{};
#ifdef LAYVANE_HAVE_TSC
  if (!HasTimeStampCounter()) return info;
  if (milliseconds == 0) milliseconds = 20;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const unsigned long long ticks0 = __rdtsc();
  while (Clock::now() - start < std::chrono::milliseconds(milliseconds)) {
  }
  const unsigned long long ticks1 = __rdtsc();
  // Elapsed time is read again because the loop can run past the requested duration.
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (seconds <= 0) return info;
  const double hz = static_cast<double>(ticks1 - ticks0) / seconds;
  info.cycles = static_cast<DWORD>(ticks1 - ticks0);
  info.microseconds = static_cast<DWORD>(seconds * 1e6);
  // Capped first, since converting a double beyond the range of DWORD is undefined.
  info.rawFrequency = hz >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<DWORD>(hz);
  const double mhz = std::round(hz / 1e6) * 1e6;
  info.frequency = mhz >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<DWORD>(mhz);
#else
  (void)milliseconds;
#endif
  return info;
}

DWORD GetProcessorSpeed() {
  const FREQ_INFO info = cpuspeed(0);
  return info.frequency ? info.frequency : 100;
}

DWORD GetProcessorType() {
#if defined(__x86_64__)
  return PROCESSOR_AMD_X8664;
#elif defined(__i386__)
  return PROCESSOR_INTEL_PENTIUM;
#else
  return 0;
#endif
}

float GetSpeedRating(DWORD processorType, DWORD speed, DWORD pixels) {
  // 3 GHz gives 30000; at 800×600, which is 480000 pixels, the 0.8 step applies and the rating is
  // 24000.
  double rating = static_cast<double>(speed) * 0.00001;
  if (processorType == PROCESSOR_INTEL_486) rating *= 0.75;
  if (pixels > 750000) {
    rating *= 0.75;
  } else if (pixels > 475000) {
    rating *= 0.8;
  } else if (pixels > 305000) {
    rating *= 0.85;
  } else if (pixels >= 100001) {
    rating *= 0.9;
  }
  return static_cast<float>(rating);
}

float GetMemoryRating(DWORD /*installed*/, DWORD /*needed*/) { return 1.0f; }
