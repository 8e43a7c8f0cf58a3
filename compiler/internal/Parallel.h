// Runs work(i) for i in 0..count-1 on up to `threads` threads (0: one per core), each taking
// the next index as it finishes one. work(i, thread) gets the number of the thread running it.
#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

inline int ThreadCount(int requested) {
  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  return requested > 0 ? requested : cores;
}

template <typename Work>
void ParallelFor(size_t count, int threads, Work&& work) {
  const int n = int(std::min<size_t>(size_t(std::max(1, threads)), std::max<size_t>(count, 1)));
  std::atomic<size_t> next{0};
  auto run = [&](int thread) {
    for (size_t i = next++; i < count; i = next++) work(i, thread);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < n; ++t) pool.emplace_back(run, t);
  run(0);
  for (std::thread& t : pool) t.join();
}
