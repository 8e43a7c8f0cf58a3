/*
 * Puts a critical section behind the framework's lock interface and lets CSingleLock release it at
 * the end of a scope, with m_bAcquired recording whether there is anything to release.
 */
#include "platform/mfc/Sync.h"

IMPLEMENT_DYNAMIC(CSyncObject, CObject)
IMPLEMENT_DYNAMIC(CCriticalSection, CSyncObject)

CSyncObject::CSyncObject(LPCTSTR) {}

BOOL CSyncObject::Unlock(LONG, LONG*) {
  return TRUE;
}

CCriticalSection::CCriticalSection() {
  InitializeCriticalSection(&m_sect);
}

CCriticalSection::~CCriticalSection() {
  DeleteCriticalSection(&m_sect);
}

BOOL CCriticalSection::Lock(DWORD dwTimeout) {
  return EnterCriticalSectionTimeout(&m_sect, dwTimeout);
}

BOOL CCriticalSection::Unlock() {
  LeaveCriticalSection(&m_sect);
  return TRUE;
}

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock) : m_pObject(pObject) {
  // The result is not reported here; IsLocked tells whether the lock was taken.
  if (bInitialLock) {
    Lock();
  }
}

CSingleLock::~CSingleLock() {
  Unlock();
}

BOOL CSingleLock::Lock(DWORD dwTimeOut) {
  if (m_pObject == nullptr) {
    return FALSE;
  }
  if (m_bAcquired) {
    return TRUE;  // one lock object holds its section once
  }
  // A failed or timed-out wait leaves m_bAcquired FALSE, so the destructor releases nothing.
  m_bAcquired = m_pObject->Lock(dwTimeOut);
  return m_bAcquired;
}

// Also returns TRUE when nothing was held, which makes a second call harmless.
BOOL CSingleLock::Unlock() {
  if (m_pObject != nullptr && m_bAcquired) {
    m_bAcquired = !m_pObject->Unlock();
  }
  return !m_bAcquired;
}

BOOL CSingleLock::Unlock(LONG lCount, LONG* lPrevCount) {
  if (m_pObject != nullptr && m_bAcquired) {
    m_bAcquired = !m_pObject->Unlock(lCount, lPrevCount);
  }
  return !m_bAcquired;
}
