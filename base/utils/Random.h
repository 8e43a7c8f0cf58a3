// The process-wide random generator. Every draw and every seeding holds the random lock
// for one runtime call, so callers on different threads never interleave inside it.
#pragma once

#include "platform/mfc/Sync.h"

// The lock of the generator, created on first use and kept to process exit.
CCriticalSection& RLock();
// Seeds the generator; the same seed repeats the same sequence.
void seedrn(unsigned int seed);
// Seeds the generator from the clock (seconds).
void randomize();
// Where randomize takes its seed; the clock unless replaced. Tests that must repeat a run
// whose code seeds from the clock replace it, and put back what this returns (null: the clock).
using RandomizeSeedSource = unsigned int (*)();
RandomizeSeedSource SetRandomizeSeedSource(RandomizeSeedSource source);
// 0 .. n − 1; 0 for n < 1, without drawing.
int random(int n);
// random(32767) / 32767: 0 .. 32766/32767, never 1.
float rn();
