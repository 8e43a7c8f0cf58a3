#include "base/sound/CMultimediaTimer.h"

CMultimediaTimer::CMultimediaTimer() = default;

CMultimediaTimer::~CMultimediaTimer() {
  // The kill happens outside the section: it waits for a running tick, which holds it.
  Stop();
  // A tick whose event was killed from inside itself may still be finishing.
  m_cs.Lock();
  m_cs.Unlock();
}

BOOL CMultimediaTimer::Setup(UINT period, UINT resolution, DWORD_PTR client, MultimediaTimerCallback callback) {
  m_uPeriod = period;
  m_uResolution = resolution;
  m_dwClient = client;
  m_pCallback = callback;
  return TRUE;
}

BOOL CMultimediaTimer::Start() {
  if (m_uTimerID != 0) Stop();
  UINT id = timeSetEvent(m_uPeriod, m_uResolution, TimerProc, reinterpret_cast<DWORD_PTR>(this), TIME_PERIODIC);
  if (id == 0) return FALSE;
  m_uTimerID = id;
  m_bRunning = TRUE;
  return TRUE;
}

BOOL CMultimediaTimer::Stop() {
  UINT id = m_uTimerID.exchange(0);
  if (id == 0) return FALSE;
  m_bRunning = FALSE;
  timeKillEvent(id);
  return TRUE;
}

BOOL CMultimediaTimer::IsRunning() {
  return m_bRunning;
}

void CALLBACK CMultimediaTimer::TimerProc(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto* timer = reinterpret_cast<CMultimediaTimer*>(user);
  timer->m_cs.Lock();
  if (!timer->m_bInCallback) {
    timer->m_bInCallback = TRUE;
    if (timer->m_pCallback) timer->m_pCallback(timer->m_dwClient);
    timer->m_bInCallback = FALSE;
  }
  // Nothing of the timer is touched after this: its owner may be waiting to free it.
  timer->m_cs.Unlock();
}
