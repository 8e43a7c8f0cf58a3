#include "base/utils/Random.h"

#include <cstdlib>
#include <ctime>

CCriticalSection& RLock() {
  // Initialised once even when two threads ask first at the same time.
  static CCriticalSection lock;
  return lock;
}

void seedrn(unsigned int seed) {
  CSingleLock guard(&RLock(), TRUE);
  std::srand(seed);
}

namespace {
unsigned int ClockSeed() { return static_cast<unsigned int>(std::time(nullptr)); }
RandomizeSeedSource g_seedSource = ClockSeed;
}  // namespace

RandomizeSeedSource SetRandomizeSeedSource(RandomizeSeedSource source) {
  CSingleLock guard(&RLock(), TRUE);
  const RandomizeSeedSource old = g_seedSource;
  g_seedSource = source != nullptr ? source : ClockSeed;
  return old;
}

void randomize() {
  RandomizeSeedSource source;
  {
    CSingleLock guard(&RLock(), TRUE);
    source = g_seedSource;
  }
  seedrn(source());
}

int random(int n) {
  if (n < 1) {
    return 0;
  }
  CSingleLock guard(&RLock(), TRUE);
  return std::rand() % n;
}

float rn() {
  return static_cast<float>(random(32767)) * 3.0518509e-5f;
}
