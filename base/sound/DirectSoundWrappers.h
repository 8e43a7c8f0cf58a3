// Holders of the sound interfaces, their records with the size fields set, and
// CDirectSound, a self-contained sound device with its own primary buffer and listener.
#pragma once

#include <cstring>

#include "base/dx/ComRelease.h"
#include "base/dx/DXObject.h"
#include "platform/dx/DSound.h"
#include "platform/mfc/Sync.h"

// Records whose size field is filled in at construction.
template <class Record>
struct SizedSoundRecord : Record {
  SizedSoundRecord() {
    // The cast narrows the clear to the Record part, and dwSize is set afterwards because the
    // clear would wipe it. DirectSound refuses a record whose size field is wrong, so build these
    // records instead of the bare ones.
    std::memset(static_cast<Record*>(this), 0, sizeof(Record));
    this->dwSize = sizeof(Record);
  }
};
using CDSCaps = SizedSoundRecord<DSCAPS>;
using CDSBCaps = SizedSoundRecord<DSBCAPS>;
using CDSCCaps = SizedSoundRecord<DSCCAPS>;
using CDSCBCaps = SizedSoundRecord<DSCBCAPS>;
using CDS3DBuffer = SizedSoundRecord<DS3DBUFFER>;
using CDS3DListener = SizedSoundRecord<DS3DLISTENER>;
using CDSCBufferDesc = SizedSoundRecord<DSCBUFFERDESC>;
// Kept apart from the template because the size comes from a constant rather than sizeof:
// DSBUFFERDESC contains a pointer, so its sizeof changes with the pointer width.
struct CDSBufferDesc : DSBUFFERDESC {
  CDSBufferDesc() {
    std::memset(static_cast<DSBUFFERDESC*>(this), 0, sizeof(DSBUFFERDESC));
    dwSize = kDSBufferDescSize32;
  }
};
// This record has no size field, so it starts as offset 0 with a null event handle. It adds no
// members, so an array of it keeps the stride of DSBPOSITIONNOTIFY.
struct CDSBPositionNotify : DSBPOSITIONNOTIFY {
  CDSBPositionNotify() : DSBPOSITIONNOTIFY{0, nullptr} {}
};

// One owned interface pointer. Set adopts the caller's reference; copies take references
// of their own, so that each copy releases only what it holds.
template <class Interface>
class CSoundHolder : public CDXObject {
 public:
  CSoundHolder() = default;
  CSoundHolder(const CSoundHolder& other) : CDXObject(other), m_p(other.m_p) {
    if (m_p) m_p->AddRef();
  }
  // Self-assignment is skipped. Otherwise the new pointer is stored and referenced before the old
  // one is released, so a Release that runs other code finds this holder already in its final
  // state. Two holders of one object take its count from 2 to 3 and back to 2.
  CSoundHolder& operator=(const CSoundHolder& other) {
    if (this != &other) {
      Interface* old = m_p;
      m_p = other.m_p;
      if (m_p) m_p->AddRef();
      if (old) old->Release();
    }
    return *this;
  }
  ~CSoundHolder() override { Release(); }

  // Drops the held reference first and then stores p without an AddRef. The caller gives up one
  // reference with the call, so p must carry its own even when it is the pointer already held.
  // Null just empties the holder. The result is 0 in every case.
  long Set(Interface* p) {
    Release();
    m_p = p;
    return 0;
  }
  void Release() { ReleaseAndClear(m_p); }
  // Lends the pointer without adding a reference; it is good only while some holder still keeps
  // the object alive.
  Interface* Get() const { return m_p; }

 protected:
  Interface* m_p = nullptr;
};

class CDirectSoundBuffer;

class CDirectXSound : public CSoundHolder<IDirectSound> {
 public:
  long Compact();
  long GetCaps(CDSCaps* caps);
  long GetSpeakerConfig(DWORD* config);
  long SetSpeakerConfig(DWORD config);
  // DirectSound wants the cooperative level set before buffers are played.
  long SetCooperativeLevel(HWND hwnd, DWORD level);
  long Initialize(GUID* device);
  long CreateSoundBuffer(CDSBufferDesc* desc, CDirectSoundBuffer* out);
  long DuplicateSoundBuffer(CDirectSoundBuffer* source, CDirectSoundBuffer* out);
};

class CDirectSoundBuffer : public CSoundHolder<IDirectSoundBuffer> {
 public:
  long GetCaps(CDSBCaps* caps);
  long GetCurrentPosition(DWORD* play, DWORD* write);
  long GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written);
  long GetFrequency(DWORD* frequency);
  long GetPan(LONG* pan);
  long GetStatus(DWORD* status);
  long GetVolume(LONG* volume);
  long Initialize(CDirectXSound* sound, CDSBufferDesc* desc);
  // The buffer is circular, so a range that crosses its end comes back in two parts. With 1000
  // bytes, offset 900 and length 200, p1 covers 100 bytes at 900 and p2 covers 100 at 0. Without a
  // wrap the second part is null with size 0. Hand the same pointers to Unlock, with the sizes
  // really written.
  long Lock(DWORD offset, DWORD bytes, void** p1, DWORD* n1, void** p2, DWORD* n2, DWORD flags);
  long Unlock(void* p1, DWORD n1, void* p2, DWORD n2);
  long Play(DWORD reserved, DWORD priority, DWORD flags);
  long Stop();
  // Brings back the memory of a lost buffer but not its contents, which must be written again.
  long Restore();
  long SetCurrentPosition(DWORD position);
  long SetFormat(const WAVEFORMATEX* format);
  long SetFrequency(DWORD frequency);
  long SetPan(LONG pan);
  // In hundredths of a decibel, from 0 for full volume down to -10000 for silence; DirectSound can
  // only attenuate.
  long SetVolume(LONG volume);
};

class CDirectSound3DBuffer : public CSoundHolder<IDirectSound3DBuffer> {
 public:
  long GetAllParameters(CDS3DBuffer* params);
  // Here and in the other setters, DS3D_IMMEDIATE in apply takes effect at once, while
  // DS3D_DEFERRED waits for CommitDeferredSettings on the listener, so that several changes are
  // computed together.
  long SetAllParameters(const CDS3DBuffer* params, DWORD apply);
  long GetConeAngles(DWORD* inside, DWORD* outside);
  long SetConeAngles(DWORD inside, DWORD outside, DWORD apply);
  long GetConeOrientation(D3DVECTOR* orientation);
  long SetConeOrientation(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply);
  long GetConeOutsideVolume(LONG* volume);
  long SetConeOutsideVolume(LONG volume, DWORD apply);
  long GetMaxDistance(D3DVALUE* distance);
  long SetMaxDistance(D3DVALUE distance, DWORD apply);
  long GetMinDistance(D3DVALUE* distance);
  long SetMinDistance(D3DVALUE distance, DWORD apply);
  long GetMode(DWORD* mode);
  long SetMode(DWORD mode, DWORD apply);
  long GetPosition(D3DVECTOR* position);
  long SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply);
  long GetVelocity(D3DVECTOR* velocity);
  long SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply);
};

class CDirectSound3DListener : public CSoundHolder<IDirectSound3DListener> {
 public:
  long CommitDeferredSettings();
  long GetAllParameters(CDS3DListener* params);
  long SetAllParameters(const CDS3DListener* params, DWORD apply);
  long GetDistanceFactor(D3DVALUE* factor);
  long SetDistanceFactor(D3DVALUE factor, DWORD apply);
  long GetDopplerFactor(D3DVALUE* factor);
  long SetDopplerFactor(D3DVALUE factor, DWORD apply);
  long GetOrientation(D3DVECTOR* front, D3DVECTOR* top);
  long SetOrientation(D3DVALUE xf, D3DVALUE yf, D3DVALUE zf, D3DVALUE xt, D3DVALUE yt, D3DVALUE zt, DWORD apply);
  long GetPosition(D3DVECTOR* position);
  long SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply);
  long GetRolloffFactor(D3DVALUE* factor);
  long SetRolloffFactor(D3DVALUE factor, DWORD apply);
  long GetVelocity(D3DVECTOR* velocity);
  long SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply);
};

class CDirectSoundCaptureBuffer;

class CDirectSoundCapture : public CSoundHolder<IDirectSoundCapture> {
 public:
  long CreateCaptureBuffer(CDSCBufferDesc* desc, CDirectSoundCaptureBuffer* out);
  long GetCaps(CDSCCaps* caps);
  long Initialize(GUID* device);
};

class CDirectSoundCaptureBuffer : public CSoundHolder<IDirectSoundCaptureBuffer> {
 public:
  long GetCaps(CDSCBCaps* caps);
  long GetCurrentPosition(DWORD* capture, DWORD* read);
  long GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written);
  long GetStatus(DWORD* status);
  long Lock(DWORD offset, DWORD bytes, void** p1, DWORD* n1, void** p2, DWORD* n2, DWORD flags);
  long Unlock(void* p1, DWORD n1, void* p2, DWORD n2);
  long Start(DWORD flags);
  long Stop();
};

class CDirectSoundNotify : public CSoundHolder<IDirectSoundNotify> {
 public:
  // DirectSound accepts new positions only while the buffer is stopped.
  long SetNotificationPositions(DWORD count, CDSBPositionNotify* positions);
};

class CKsPropertySet : public CSoundHolder<IKsPropertySet> {
 public:
  // This overload hides the holder's Get() without arguments, so the raw pointer must be reached
  // as CSoundHolder<IKsPropertySet>::Get(). The setter is called SetProperty, which leaves the
  // holder's Set visible.
  long Get(REFGUID set, ULONG id, void* instance, ULONG instanceLength, void* data, ULONG dataLength,
           DWORD* returned);
  long SetProperty(REFGUID set, ULONG id, void* instance, ULONG instanceLength, void* data, ULONG dataLength);
  long QuerySupport(REFGUID set, ULONG id, DWORD* support);
};

// Sound format codes RCBB: rate (8 is 8000 Hz, else code / 11000 * 11025), channels, bits.
bool FormatCodeToWFX(int code, WAVEFORMATEX* format);
// Ordered from richest to plainest: by falling rate, then 16 bits before 8, then stereo before
// mono. For example 22216 / 11000 is 2, giving 22050 Hz, two channels and 16 bits, while 8108 is
// 8000 Hz, mono and 8 bits.
inline constexpr int kPrimaryFormatCodes[] = {22216, 22116, 22208, 22108, 11216, 11116,
                                              11208, 11108, 8216,  8116,  8208,  8108};

class CDirectSound {
 public:
  CDirectSound();
  ~CDirectSound();
  // The interfaces are kept as raw pointers without a CSoundHolder, so a copy would duplicate them
  // without taking references.
  CDirectSound(const CDirectSound&) = delete;
  CDirectSound& operator=(const CDirectSound&) = delete;

  bool Create(HWND hwnd);
  bool Enable();
  void Disable();
  void Destroy();
  CCriticalSection* GetCSection() { return &m_cs; }
  // Like the other getters, returns the member as it stands: null before it is set, no reference
  // added and m_cs not entered. Hold a CDirectSoundLock while using the result if another thread
  // may change the device.
  IDirectSound* TEMPDS() { return m_pDS; }
  bool IsEnabled() const { return m_bEnabled; }
  IDirectSoundBuffer* GetPrimaryBuffer() const { return m_pPrimary; }
  IDirectSound3DListener* GetListener() const { return m_pListener; }

 private:
  bool CreateBuffers();
  bool SetPrimaryBufferFormat();

  IDirectSound* m_pDS = nullptr;
  IDirectSoundBuffer* m_pPrimary = nullptr;
  IDirectSound3DListener* m_pListener = nullptr;
  HWND m_hWnd = nullptr;
  bool m_bEnabled = false;
  CCriticalSection m_cs;
};

// Holds a CDirectSound's section for its lifetime.
class CDirectSoundLock {
 public:
  // TRUE enters the section during construction. The sound must not be null, and it must outlive
  // this object, because the section that m_lock leaves at the end is a member of the sound.
  explicit CDirectSoundLock(CDirectSound* sound) : m_lock(sound->GetCSection(), TRUE), m_pSound(sound) {}
  CDirectSound* operator->() { return m_pSound; }

 private:
  CSingleLock m_lock;
  CDirectSound* m_pSound;
};
