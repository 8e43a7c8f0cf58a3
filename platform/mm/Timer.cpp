// Multimedia timer events on threads of their own.
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/mm/MMSystem.h"

namespace {

// Shared by the table and the event's thread, so it outlives its removal from the table while the
// thread still runs. Its mutex guards cancelled.
struct TimerEvent {
  UINT id = 0;
  UINT delay = 0;
  bool periodic = false;
  LPTIMECALLBACK proc = nullptr;
  DWORD_PTR user = 0;
  std::mutex mutex;
  std::condition_variable wake;
  bool cancelled = false;
  std::thread thread;
};

struct TimerTable {
  std::mutex mutex;
  std::map<UINT, std::shared_ptr<TimerEvent>> events;
  UINT nextId = 1;
};

// Never destroyed: an event still running at exit must not meet a destroyed table.
TimerTable& Table() {
  static TimerTable* table = new TimerTable;
  return *table;
}

void RunEvent(std::shared_ptr<TimerEvent> event) {
  using Clock = std::chrono::steady_clock;
  // A delay of 0 becomes 1 ms; a zero period would leave no wait between calls.
  const auto period = std::chrono::milliseconds(event->delay == 0 ? 1 : event->delay);
  auto next = Clock::now() + period;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(event->mutex);
      // Returns true only on cancellation; reaching the due time gives false and lets the callback
      // run. The lock is released before the call, so the callback may kill its own event.
      if (event->wake.wait_until(lock, next, [&] { return event->cancelled; })) return;
    }
    event->proc(event->id, 0, event->user, 0, 0);
    if (!event->periodic) break;
    next += period;
    const auto now = Clock::now();
    // Skips missed ticks. With a period of 10, a tick due at 20 whose callback ends at 35 gives
    // 30, already past, so the next is due at 45.
    if (next < now) next = now + period;
  }
  // A one-shot event frees itself once it has fired.
  TimerTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto it = table.events.find(event->id);
  // If timeKillEvent removed the entry first, it also joins or detaches the thread, so nothing is
  // left to do here.
  if (it != table.events.end() && it->second == event) {
    table.events.erase(it);
    event->thread.detach();
  }
}

}  // namespace

MMRESULT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK proc, DWORD_PTR user, UINT flags) {
  (void)resolution;
  if (!proc) return 0;
  auto event = std::make_shared<TimerEvent>();
  event->delay = delay;
  event->periodic = (flags & TIME_PERIODIC) != 0;
  event->proc = proc;
  event->user = user;
  TimerTable& table = Table();
  // Held until the event is in the table, so that even a very short one-shot finds its entry when
  // it cleans up.
  std::lock_guard<std::mutex> lock(table.mutex);
  UINT id = table.nextId++;
  // 0 means failure to the caller, so it is skipped when the counter wraps.
  if (id == 0) id = table.nextId++;
  event->id = id;
  try {
    event->thread = std::thread(RunEvent, event);
  } catch (const std::system_error&) {
    return 0;
  }
  table.events[id] = event;
  return id;
}

MMRESULT timeKillEvent(UINT timerId) {
  std::shared_ptr<TimerEvent> event;
  {
    TimerTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.events.find(timerId);
    if (it == table.events.end()) return MMSYSERR_INVALPARAM;
    event = it->second;
    table.events.erase(it);
  }
  {
    std::lock_guard<std::mutex> lock(event->mutex);
    event->cancelled = true;
  }
  event->wake.notify_all();
  if (event->thread.get_id() == std::this_thread::get_id()) {
    // Killed from its own callback: the thread ends when the callback returns.
    event->thread.detach();
  } else if (event->thread.joinable()) {
    // Joined with the table unlocked, because a finishing one-shot needs that lock to end.
    event->thread.join();
  }
  return TIMERR_NOERROR;
}

// Only rejects 0; no timer setting changes.
MMRESULT timeBeginPeriod(UINT period) {
  return period == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT period) {
  return period == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR;
}
