// Processor clock and performance ratings, used to pick sensible detail settings.
#pragma once

#include "platform/win32/WinTypes.h"

#ifndef PROCESSOR_INTEL_386
#define PROCESSOR_INTEL_386 386
#define PROCESSOR_INTEL_486 486
#define PROCESSOR_INTEL_PENTIUM 586
#define PROCESSOR_AMD_X8664 8664
#endif

// The result of a clock measurement; `frequency` (Hz) is the estimate the callers use.
struct FREQ_INFO {
  DWORD cycles;        // time-stamp ticks counted
  DWORD microseconds;  // over this long
  DWORD rawFrequency;  // ticks per second, unrounded
  DWORD frequency;     // rounded to whole megahertz
};

// Times the processor's time-stamp counter for `milliseconds` (a short default when 0).
// All zero where the processor has no usable counter.
FREQ_INFO cpuspeed(DWORD milliseconds);
// The clock estimate in Hz; 100 when it cannot be measured.
DWORD GetProcessorSpeed();
// The processor type code of the system information (386, 486, 586, 8664, 0 unknown).
DWORD GetProcessorType();
// A rating that falls with slow (486) processors and with large screens.
float GetSpeedRating(DWORD processorType, DWORD speed, DWORD pixels);
float GetMemoryRating(DWORD installed, DWORD needed);
