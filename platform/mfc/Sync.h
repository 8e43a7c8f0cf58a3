// The framework's synchronisation objects: a re-entrant critical section and the scoped
// single lock that takes it.
#pragma once

#include "platform/mfc/CObject.h"
#include "platform/win32/Sync.h"

class CSyncObject : public CObject {
  DECLARE_DYNAMIC(CSyncObject)

 public:
  explicit CSyncObject(LPCTSTR pstrName = nullptr);
  ~CSyncObject() override = default;
  CSyncObject(const CSyncObject&) = delete;
  CSyncObject& operator=(const CSyncObject&) = delete;

  virtual BOOL Lock(DWORD dwTimeout = INFINITE) = 0;
  virtual BOOL Unlock() = 0;
  virtual BOOL Unlock(LONG lCount, LONG* lpPrevCount = nullptr);

  HANDLE m_hObject = nullptr;
};

class CCriticalSection : public CSyncObject {
  DECLARE_DYNAMIC(CCriticalSection)

 public:
  CCriticalSection();
  ~CCriticalSection() override;

  operator CRITICAL_SECTION*() { return &m_sect; }  // NOLINT(google-explicit-constructor)

  BOOL Lock() { return Lock(INFINITE); }
  // The owning thread may lock again; each Lock needs its Unlock.
  BOOL Lock(DWORD dwTimeout) override;
  BOOL Unlock() override;
  using CSyncObject::Unlock;

  CRITICAL_SECTION m_sect;
};

class CSingleLock {
 public:
  explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
  ~CSingleLock();
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;

  BOOL Lock(DWORD dwTimeOut = INFINITE);
  BOOL Unlock();
  BOOL Unlock(LONG lCount, LONG* lPrevCount = nullptr);
  BOOL IsLocked() const { return m_bAcquired; }

 protected:
  CSyncObject* m_pObject;
  BOOL m_bAcquired = FALSE;
};
