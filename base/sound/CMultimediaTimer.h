// A periodic callback from a multimedia timer event, with overlapping ticks kept out.
#pragma once

#include <atomic>

#include "platform/mfc/Sync.h"
#include "platform/mm/MMSystem.h"

using MultimediaTimerCallback = void (*)(DWORD_PTR client);

class CMultimediaTimer {
 public:
  CMultimediaTimer();
  // Waits for a tick in progress to finish: once it returns, the client may be freed.
  // Not to be called from the timer's own callback.
  virtual ~CMultimediaTimer();
  CMultimediaTimer(const CMultimediaTimer&) = delete;
  CMultimediaTimer& operator=(const CMultimediaTimer&) = delete;

  virtual BOOL Setup(UINT period, UINT resolution, DWORD_PTR client, MultimediaTimerCallback callback);
  virtual BOOL Start();
  // From another thread this waits for a running tick; from the callback it does not.
  // The caller must not hold a lock that the callback takes.
  virtual BOOL Stop();
  virtual BOOL IsRunning();

 private:
  static void CALLBACK TimerProc(UINT id, UINT msg, DWORD_PTR user, DWORD_PTR, DWORD_PTR);

  DWORD_PTR m_dwClient = 0;
  UINT m_uPeriod = 0;
  UINT m_uResolution = 0;
  // The event is started and stopped from the UI thread and stopped from the tick itself.
  std::atomic<UINT> m_uTimerID{0};
  std::atomic<BOOL> m_bRunning{FALSE};
  BOOL m_bInCallback = FALSE;
  MultimediaTimerCallback m_pCallback = nullptr;
  CCriticalSection m_cs;
};
