// Small synchronisation helpers: a scoped guard for the framework's critical sections, an
// unlimited wait on a handle, and a holder of bit flags.
#pragma once

#include "platform/mfc/Sync.h"
#include "platform/win32/Sync.h"

// Holds the section from construction until it goes away.
class ObjectLock : public CSingleLock {
 public:
  explicit ObjectLock(CCriticalSection* section) : CSingleLock(section, TRUE) {}
  explicit ObjectLock(CCriticalSection& section) : ObjectLock(&section) {}

  // Waits without limit whatever the time-out says; true when locked.
  BOOL Lock(DWORD timeout = INFINITE) {
    (void)timeout;
    return CSingleLock::Lock(INFINITE);
  }
};

// The platform wait with an infinite time-out.
inline DWORD WaitForSingleObject(HANDLE handle) {
  return WaitForSingleObject(handle, INFINITE);
}

// Bit flags in a 32-bit word of its own or in one the caller owns.
class FlagHandler {
 public:
  explicit FlagHandler(DWORD initial = 0) : m_pFlags(&m_dwFlags), m_dwFlags(initial) {}
  // A null word designates the handler's own.
  FlagHandler(DWORD* word, DWORD initial) : m_dwFlags(0) { Init(word, initial); }
  // A copy keeps its flags in a word of its own, never in the other's.
  FlagHandler(const FlagHandler& other) : m_pFlags(&m_dwFlags), m_dwFlags(*other.m_pFlags) {}

  void Init(DWORD* word, DWORD initial) {
    m_pFlags = word != nullptr ? word : &m_dwFlags;
    *m_pFlags = initial;
  }

  // Copies the other's value into the designated word; the designation stays.
  FlagHandler& operator=(const FlagHandler& other) {
    *m_pFlags = *other.m_pFlags;
    return *this;
  }

  void Set(DWORD value) { *m_pFlags = value; }
  DWORD Get() const { return *m_pFlags; }
  void SetFlag(DWORD mask, bool on) {
    if (on) {
      *m_pFlags |= mask;
    } else {
      *m_pFlags &= ~mask;
    }
  }
  // True when every bit of the mask is set.
  bool GetFlag(DWORD mask) const { return (*m_pFlags & mask) == mask; }
  DWORD GetMask(DWORD mask) const { return *m_pFlags & mask; }

 private:
  DWORD* m_pFlags;
  DWORD m_dwFlags;
};
