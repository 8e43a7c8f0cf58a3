/*
 * Builds critical sections on recursive pthread mutexes, and events on a mutex with a condition
 * variable. CreateEvent puts the event behind a handle, and setting, resetting and waiting look
 * that handle up again on each call. A critical section must be initialised before it is entered,
 * and no thread may hold it when it is deleted.
 */
#include "platform/win32/Sync.h"

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>

#include "platform/win32/Handles.h"

namespace {

// pthread_mutex_timedlock wants a point in time on the realtime clock, not a duration.
timespec DeadlineAfter(DWORD milliseconds) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  ts.tv_sec += static_cast<time_t>(milliseconds / 1000);
  ts.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
  // Nanoseconds must stay below one second. 1500 ms after 10.7 s gives 11 s and 1200000000 ns,
  // carried to 12 s and 200000000 ns. One carry is enough, as both parts were below a second.
  if (ts.tv_nsec >= 1000000000L) {
    ts.tv_sec += 1;
    ts.tv_nsec -= 1000000000L;
  }
  return ts;
}

class EventObject : public KernelObject {
 public:
  EventObject(bool manualReset, bool initialState) : m_manualReset(manualReset), m_signalled(initialState) {}

  void Set() {
    {
      // Changing the flag under the mutex keeps a waiter from missing it between its check and its
      // sleep.
      std::lock_guard<std::mutex> lock(m_mutex);
      m_signalled = true;
    }
    if (m_manualReset) {
      m_changed.notify_all();
    } else {
      m_changed.notify_one();
    }
  }
  void Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_signalled = false;
  }
  DWORD Wait(DWORD milliseconds) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Checked before sleeping and after each wake-up, so an earlier Set is noticed and a spurious
    // wake-up is not taken for a signal. With 0 ms the wait is a plain test.
    auto ready = [this] { return m_signalled; };
    if (milliseconds == INFINITE) {
      m_changed.wait(lock, ready);
    } else if (!m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), ready)) {
      return WAIT_TIMEOUT;
    }
    // Cleared under the lock that saw it set, so one Set lets one waiter through. Two Sets before
    // a wait also release just one.
    if (!m_manualReset) {
      m_signalled = false;
    }
    return WAIT_OBJECT_0;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  const bool m_manualReset;
  bool m_signalled;
};

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  // With a default mutex, a thread entering a section it already owns could block itself.
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&lpCriticalSection->mutex, &attr);
  pthread_mutexattr_destroy(&attr);
  lpCriticalSection->initialized = true;
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD) {
  InitializeCriticalSection(lpCriticalSection);
  return TRUE;
}

void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  if (lpCriticalSection->initialized) {
    pthread_mutex_destroy(&lpCriticalSection->mutex);
    lpCriticalSection->initialized = false;
  }
}

void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  pthread_mutex_lock(&lpCriticalSection->mutex);
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  return pthread_mutex_trylock(&lpCriticalSection->mutex) == 0 ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  pthread_mutex_unlock(&lpCriticalSection->mutex);
}

BOOL EnterCriticalSectionTimeout(LPCRITICAL_SECTION lpCriticalSection, DWORD dwMilliseconds) {
  // Handled apart because as a number it would mean a deadline of about 49.7 days.
  if (dwMilliseconds == INFINITE) {
    EnterCriticalSection(lpCriticalSection);
    return TRUE;
  }
  const timespec deadline = DeadlineAfter(dwMilliseconds);
  return pthread_mutex_timedlock(&lpCriticalSection->mutex, &deadline) == 0 ? TRUE : FALSE;
}

// The name is ignored: two calls with the same name give two separate events.
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR) {
  return RegisterKernelObject(std::make_shared<EventObject>(bManualReset != FALSE, bInitialState != FALSE));
}

BOOL SetEvent(HANDLE hEvent) {
  auto event = LookupKernelObjectAs<EventObject>(hEvent);
  if (!event) {
    return FALSE;
  }
  event->Set();
  return TRUE;
}

BOOL ResetEvent(HANDLE hEvent) {
  auto event = LookupKernelObjectAs<EventObject>(hEvent);
  if (!event) {
    return FALSE;
  }
  event->Reset();
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  auto event = LookupKernelObjectAs<EventObject>(hHandle);
  if (!event) {
    return WAIT_FAILED;
  }
  return event->Wait(dwMilliseconds);
}
