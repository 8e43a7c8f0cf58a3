/*
 * Shares numbered pieces of work between a pool of threads and the caller. ParallelFor runs a job
 * in place when sharing is off or pointless, and otherwise calls WorkerPool::Run, which publishes
 * the job under mutex_, wakes the workers, takes indices itself and waits for the rest. The pool
 * is built at the first shared job.
 */
#include "platform/dx/D3D7Threads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace d3d7raster {

namespace {

class WorkerPool {
 public:
  explicit WorkerPool(int threads) {
    // Threads start in the body, when every member already exists, because Loop uses them at once.
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Loop(); });
  }
  ~WorkerPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
  }

  // Keeps a pointer to work until it returns. work must not throw, nor start another shared job:
  // turn_ is held throughout.
  void Run(int count, const std::function<void(int)>& work) {
    std::lock_guard<std::mutex> turn(turn_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      work_ = &work;
      count_ = count;
      next_.store(0);
      done_ = 0;
      ++generation_;
    }
    wake_.notify_all();
    int mine = Drain();
    std::unique_lock<std::mutex> lock(mutex_);
    done_ += mine;
    // No worker may still be inside Drain when the next job resets the counter.
    finished_.wait(lock, [&] { return done_ == count_ && active_ == 0; });
    work_ = nullptr;
  }

 private:
  int Drain() {
    int did = 0;
    for (;;) {
      // Each thread overshoots once on leaving: 3 items and 4 threads can take next_ to 7.
      int i = next_.fetch_add(1);
      if (i >= count_) return did;
      (*work_)(i);
      ++did;
    }
  }

  void Loop() {
    unsigned seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // A worker that wakes after the job has ended finds work_ null and sleeps on.
        wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && work_ != nullptr); });
        if (stopping_) return;
        seen = generation_;
        ++active_;
      }
      int did = Drain();
      std::lock_guard<std::mutex> lock(mutex_);
      done_ += did;
      --active_;
      if (done_ == count_ && active_ == 0) finished_.notify_all();
    }
  }

  std::mutex turn_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::vector<std::thread> workers_;
  const std::function<void(int)>* work_ = nullptr;
  int count_ = 0;
  std::atomic<int> next_{0};
  int done_ = 0;
  int active_ = 0;
  unsigned generation_ = 0;
  bool stopping_ = false;
};

std::atomic<Sharing> g_sharing{Sharing::BySize};

WorkerPool& Pool() {
  // One less than the count, because the caller draws too.
  static WorkerPool pool(RasterThreadCount() - 1);
  return pool;
}

}  // namespace

int RasterThreadCount() {
  static const int count = [] {
    if (const char* text = std::getenv("LAYVANE_RASTER_THREADS")) {
      int n = std::atoi(text);
      if (n >= 1) return std::min(n, 64);
    }
    // Reached when the variable is unset, not a number or below 1. hardware_concurrency may return
    // 0, which the clamp raises to 1.
    unsigned hw = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(hw, 1u, 16u));
  }();
  return count;
}

void SetSharing(Sharing sharing) {
  g_sharing.store(sharing, std::memory_order_relaxed);
}

Sharing CurrentSharing() {
  return g_sharing.load(std::memory_order_relaxed);
}

void ParallelFor(int count, const std::function<void(int)>& work) {
  if (count <= 0) return;
  if (count == 1 || RasterThreadCount() == 1 || CurrentSharing() == Sharing::Never) {
    for (int i = 0; i < count; ++i) work(i);
    return;
  }
  Pool().Run(count, work);
}

}  // namespace d3d7raster
