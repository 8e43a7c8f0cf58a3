// The sound device over OpenAL. Each secondary buffer is a ring of bytes that the caller
// writes through Lock; a feeder thread copies the bytes ahead of the play cursor into
// small queued OpenAL buffers, so that the play cursor follows what is really heard.
#include "platform/dx/DSound.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

// OpenAL's current context is process-wide; every use of it happens under this lock.
std::recursive_mutex& SoundMutex() {
  // Allocated once and not destroyed, so a sound object released late in process exit still finds
  // a valid mutex. It is recursive because locked methods call others that lock again:
  // SetCurrentPosition calls Play, and CreateSoundBuffer calls Create.
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
}

// Turns hundredths of a decibel into a linear amplitude factor: 0 gives 1.0, -600 about 0.5, -2000
// gives 0.1. The minimum is cut to exact silence, where the formula would leave a small remainder.
float GainFromHundredthsDb(LONG volume) {
  if (volume <= DSBVOLUME_MIN) return 0.0f;
  return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

// Three record sizes pass. CreateSoundBuffer reads just the flags, the byte count and the format
// pointer besides the size.
bool DescSizeOk(DWORD size) {
  return size == kDSBufferDescSize32 || size == sizeof(DSBUFFERDESC) || size == 20;
}

// PCM at 8 or 16 bits, one or two channels, with consistent derived fields.
bool PcmFormatOk(const WAVEFORMATEX* f) {
  // Null counts as a bad format, so callers pass their pointer on without testing it first.
  if (!f || f->wFormatTag != WAVE_FORMAT_PCM) return false;
  if (f->nChannels < 1 || f->nChannels > 2) return false;
  if (f->wBitsPerSample != 8 && f->wBitsPerSample != 16) return false;
  if (f->nSamplesPerSec < DSBFREQUENCY_MIN || f->nSamplesPerSec > DSBFREQUENCY_MAX) return false;
  // 16-bit stereo must say 2 * 16 / 8 = 4 bytes a frame, and at 22050 Hz 88200 bytes a second. The
  // ring arithmetic divides by nBlockAlign, which this check keeps between 1 and 4.
  if (f->nBlockAlign != f->nChannels * f->wBitsPerSample / 8) return false;
  return f->nAvgBytesPerSec == f->nBlockAlign * f->nSamplesPerSec;
}

// Relies on PcmFormatOk having passed: whatever is not mono is taken as stereo, and whatever is
// not 8-bit as 16-bit.
ALenum AlFormat(const WAVEFORMATEX& f) {
  if (f.nChannels == 1) return f.wBitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  return f.wBitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

// The callers' 3D space is left-handed; OpenAL's is right-handed.
void ToAl(float x, float y, float z, float out[3]) {
  // Mirroring z changes the handedness: the default front (0, 0, 1) becomes (0, 0, -1), which is
  // OpenAL's own forward direction.
  out[0] = x;
  out[1] = y;
  out[2] = -z;
}

// A null format with a sizeWritten pointer asks for the needed size alone; both null is an error.
// A destination that is too small fails before anything is written.
HRESULT CopyFormat(const WAVEFORMATEX& have, LPWAVEFORMATEX format, DWORD sizeAllocated, LPDWORD sizeWritten) {
  if (!format && !sizeWritten) return DSERR_INVALIDPARAM;
  if (format) {
    if (sizeAllocated < sizeof(WAVEFORMATEX)) return DSERR_INVALIDPARAM;
    *format = have;
  }
  if (sizeWritten) *sizeWritten = sizeof(WAVEFORMATEX);
  return DS_OK;
}

// Reads one 3D parameter under the sound lock; both 3D interfaces answer their getters this way.
template <class T>
HRESULT ReadUnderSoundLock(T* out, const T& value) {
  if (!out) return DSERR_INVALIDPARAM;
  // The value arrives by reference, so it is read here, under the lock. Passing it by value would
  // read it in the caller, before the lock is taken.
  std::lock_guard<std::recursive_mutex> lock(SoundMutex());
  *out = value;
  return DS_OK;
}

// Applies a 3D parameter change now or marks it deferred until CommitDeferredSettings.
template <class Change, class ApplyNow>
HRESULT Change3DUnderSoundLock(DWORD apply, bool* deferred, Change&& change, ApplyNow&& applyNow) {
  // Another apply value is refused before the change runs, so a failed call leaves the stored
  // parameters as they were.
  if (apply != DS3D_IMMEDIATE && apply != DS3D_DEFERRED) return DSERR_INVALIDPARAM;
  std::lock_guard<std::recursive_mutex> lock(SoundMutex());
  // The change is stored in both cases and deferring holds back just the OpenAL calls. Getters
  // therefore return the new value before the commit.
  change();
  if (apply == DS3D_DEFERRED) {
    *deferred = true;
  } else {
    applyNow();
  }
  return DS_OK;
}

class SecondaryBuffer;
class PrimaryBuffer;

// Owns the OpenAL device, its context and the feeder thread. Primary and secondary buffers each
// hold a reference on it, while it keeps plain pointers to them, so it is destroyed after its last
// buffer and no reference cycle arises.
class SoundDevice final : public IDirectSound {
 public:
  SoundDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    // Started in the constructor's body, when the members declared after feeder_ (its mutex,
    // condition variable and stop flag) already exist. Starting it in the initializer list would
    // let FeedLoop use them too early.
    feeder_ = std::thread([this] { FeedLoop(); });
  }

  // Makes this device's context current; the caller holds SoundMutex.
  void MakeCurrent() { alcMakeContextCurrent(context_); }

  // The reference is added before the pointer is handed out, and an unknown interface leaves null
  // in the caller's variable.
  STDMETHODIMP QueryInterface(REFIID riid, LPVOID* out) override {
    if (!out) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDirectSound) {
      AddRef();
      *out = static_cast<IDirectSound*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return refs_.AddRefCount(); }
  STDMETHODIMP_(ULONG) Release() override { return refs_.Release([this] { delete this; }); }

  STDMETHODIMP CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, LPUNKNOWN outer) override;
  STDMETHODIMP GetCaps(LPDSCAPS caps) override {
    if (!caps || caps->dwSize != sizeof(DSCAPS)) return DSERR_INVALIDPARAM;
    // Clearing the record first makes the fields not set below read as zero; dwSize has to be put
    // back afterwards.
    std::memset(caps, 0, sizeof(DSCAPS));
    caps->dwSize = sizeof(DSCAPS);
    caps->dwFlags = DSCAPS_PRIMARYMONO | DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY8BIT | DSCAPS_PRIMARY16BIT |
                    DSCAPS_CONTINUOUSRATE | DSCAPS_SECONDARYMONO | DSCAPS_SECONDARYSTEREO | DSCAPS_SECONDARY8BIT |
                    DSCAPS_SECONDARY16BIT;
    caps->dwMinSecondarySampleRate = DSBFREQUENCY_MIN;
    caps->dwMaxSecondarySampleRate = DSBFREQUENCY_MAX;
    // CreateSoundBuffer shares a single primary buffer among its callers.
    caps->dwPrimaryBuffers = 1;
    return DS_OK;
  }
  STDMETHODIMP DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* duplicate) override;
  // Every level mixes the same way here, so only the window is checked.
  STDMETHODIMP SetCooperativeLevel(HWND hwnd, DWORD) override { return hwnd ? DS_OK : DSERR_INVALIDPARAM; }
  STDMETHODIMP Compact() override { return DS_OK; }
  STDMETHODIMP GetSpeakerConfig(LPDWORD config) override {
    if (!config) return DSERR_INVALIDPARAM;
    *config = speakers_;
    return DS_OK;
  }
  // The value is merely remembered for GetSpeakerConfig; the mixing does not depend on it.
  STDMETHODIMP SetSpeakerConfig(DWORD config) override {
    speakers_ = config;
    return DS_OK;
  }
  STDMETHODIMP Initialize(LPCGUID) override { return DSERR_ALREADYINITIALIZED; }

  // Bookkeeping of the buffers that the feeder serves; callers hold SoundMutex.
  void AddBuffer(SecondaryBuffer* buffer) { buffers_.push_back(buffer); }
  // Removing a buffer that is not in the list changes nothing. That case occurs: a buffer whose
  // Create failed was not added, yet its destructor still calls this.
  void RemoveBuffer(SecondaryBuffer* buffer) {
    buffers_.erase(std::remove(buffers_.begin(), buffers_.end(), buffer), buffers_.end());
  }
  // The pointers carry no reference, so they may be used just as long as SoundMutex is held; a
  // buffer takes itself out under that lock when it is destroyed.
  const std::vector<SecondaryBuffer*>& Buffers() const { return buffers_; }
  // Called from the primary buffer's destructor, so that the next request makes a new one instead
  // of using a dead pointer.
  void PrimaryGone(PrimaryBuffer* primary) {
    if (primary_ == primary) primary_ = nullptr;
  }
  float Rolloff() const { return rolloff_; }
  void SetRolloff(float rolloff) { rolloff_ = rolloff; }

 private:
  ~SoundDevice() override {
    {
      // Setting the flag under the feeder's mutex keeps the change from slipping in between the
      // thread's test of the flag and its wait.
      std::lock_guard<std::mutex> lock(feederMutex_);
      stopFeeder_ = true;
    }
    feederWake_.notify_all();
    // The join comes before SoundMutex is taken, because FeedLoop needs that mutex to finish its
    // round. For the same reason the last Release must not happen while the calling thread holds
    // SoundMutex.
    if (feeder_.joinable()) feeder_.join();
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    // A context must not be current when it is destroyed, and it has to go before the device it
    // was made on.
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  void FeedLoop();

  ComRefCount refs_;
  ALCdevice* device_;
  ALCcontext* context_;
  DWORD speakers_ = DSSPEAKER_STEREO;
  // OpenAL keeps the rolloff per source, DirectSound per listener. The listener's value is kept
  // here, so that ApplySource can give it to 3D buffers, including ones created later.
  float rolloff_ = DS3D_DEFAULTROLLOFFFACTOR;
  // Holds no reference; PrimaryGone clears it.
  PrimaryBuffer* primary_ = nullptr;
  std::vector<SecondaryBuffer*> buffers_;
  std::thread feeder_;
  // Guards stopFeeder_ alone. The feeder lets go of it before it takes SoundMutex, so it does not
  // hold the two together.
  std::mutex feederMutex_;
  std::condition_variable feederWake_;
  bool stopFeeder_ = false;
};

// The primary buffer, which also answers as the 3D listener.
class PrimaryBuffer final : public IDirectSoundBuffer, public IDirectSound3DListener {
 public:
  PrimaryBuffer(SoundDevice* device, DWORD flags) : device_(device), flags_(flags) {
    device_->AddRef();
    // 16-bit stereo at 22050 Hz: 4 bytes a frame, 88200 bytes a second.
    format_ = {WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
    listener_.dwSize = sizeof(DS3DLISTENER);
    listener_.vPosition = D3DVECTOR(0, 0, 0);
    listener_.vVelocity = D3DVECTOR(0, 0, 0);
    listener_.vOrientFront = D3DVECTOR(0, 0, 1);
    listener_.vOrientTop = D3DVECTOR(0, 1, 0);
    listener_.flDistanceFactor = DS3D_DEFAULTDISTANCEFACTOR;
    listener_.flRolloffFactor = DS3D_DEFAULTROLLOFFFACTOR;
    listener_.flDopplerFactor = DS3D_DEFAULTDOPPLERFACTOR;
    // The caller, CreateSoundBuffer, holds SoundMutex. If an earlier primary buffer had left
    // another rolloff in the device, this puts the default back and updates the existing sources.
    ApplyListener();
  }

  STDMETHODIMP QueryInterface(REFIID riid, LPVOID* out) override {
    if (!out) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDirectSoundBuffer) {
      AddRef();
      *out = static_cast<IDirectSoundBuffer*>(this);
      return S_OK;
    }
    // The listener is offered just when the buffer was created with 3D control. Each cast selects
    // the base whose virtual table the caller expects, and IUnknown is answered with the same base
    // as IDirectSoundBuffer, which keeps the object's identity stable.
    if (riid == IID_IDirectSound3DListener && (flags_ & DSBCAPS_CTRL3D)) {
      AddRef();
      *out = static_cast<IDirectSound3DListener*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return refs_.AddRefCount(); }
  STDMETHODIMP_(ULONG) Release() override { return refs_.Release([this] { delete this; }); }

  // ---- buffer ----
  STDMETHODIMP GetCaps(LPDSBCAPS caps) override {
    if (!caps || caps->dwSize != sizeof(DSBCAPS)) return DSERR_INVALIDPARAM;
    caps->dwFlags = flags_ | DSBCAPS_LOCSOFTWARE;
    // There is no memory behind this buffer; a tenth of a second of the current format is
    // reported, 8820 bytes for the default one.
    caps->dwBufferBytes = format_.nAvgBytesPerSec / 10;
    caps->dwUnlockTransferRate = 0;
    caps->dwPlayCpuOverhead = 0;
    return DS_OK;
  }
  STDMETHODIMP GetCurrentPosition(LPDWORD play, LPDWORD write) override {
    if (play) *play = 0;
    if (write) *write = 0;
    return DS_OK;
  }
  STDMETHODIMP GetFormat(LPWAVEFORMATEX format, DWORD sizeAllocated, LPDWORD sizeWritten) override {
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    return CopyFormat(format_, format, sizeAllocated, sizeWritten);
  }
  STDMETHODIMP GetVolume(LPLONG volume) override {
    if (!volume) return DSERR_INVALIDPARAM;
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    *volume = volume_;
    return DS_OK;
  }
  STDMETHODIMP GetPan(LPLONG pan) override {
    if (!pan) return DSERR_INVALIDPARAM;
    return DSERR_CONTROLUNAVAIL;
  }
  STDMETHODIMP GetFrequency(LPDWORD frequency) override {
    if (!frequency) return DSERR_INVALIDPARAM;
    return DSERR_CONTROLUNAVAIL;
  }
  STDMETHODIMP GetStatus(LPDWORD status) override {
    if (!status) return DSERR_INVALIDPARAM;
    *status = playing_ ? (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING) : 0;
    return DS_OK;
  }
  STDMETHODIMP Initialize(LPDIRECTSOUND, LPCDSBUFFERDESC) override { return DSERR_ALREADYINITIALIZED; }
  // Direct writing into the mix is refused, so the position methods have nothing to follow and
  // report zero.
  STDMETHODIMP Lock(DWORD, DWORD, LPVOID*, LPDWORD, LPVOID*, LPDWORD, DWORD) override {
    return DSERR_PRIOLEVELNEEDED;
  }
  STDMETHODIMP Play(DWORD, DWORD, DWORD flags) override {
    // A primary buffer can play only as a loop, so GetStatus may report PLAYING and LOOPING
    // together. The flag is all that changes: secondary buffers are heard with or without it.
    if (!(flags & DSBPLAY_LOOPING)) return DSERR_INVALIDPARAM;
    playing_ = true;
    return DS_OK;
  }
  STDMETHODIMP SetCurrentPosition(DWORD) override { return DSERR_INVALIDCALL; }
  STDMETHODIMP SetFormat(LPCWAVEFORMATEX format) override {
    if (!PcmFormatOk(format)) return DSERR_BADFORMAT;
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    // The format is kept for GetFormat and GetCaps; OpenAL's output is not changed by it. cbSize
    // is cleared because extra bytes behind the caller's record are not copied.
    format_ = *format;
    format_.cbSize = 0;
    return DS_OK;
  }
  STDMETHODIMP SetVolume(LONG volume) override {
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    volume_ = volume;
    // Listener calls act on whichever context is current, so this device's must be selected first.
    // The listener's gain scales the sound of the whole context.
    device_->MakeCurrent();
    alListenerf(AL_GAIN, GainFromHundredthsDb(volume));
    return DS_OK;
  }
  STDMETHODIMP SetPan(LONG) override { return DSERR_CONTROLUNAVAIL; }
  STDMETHODIMP SetFrequency(DWORD) override { return DSERR_CONTROLUNAVAIL; }
  STDMETHODIMP Stop() override {
    playing_ = false;
    return DS_OK;
  }
  STDMETHODIMP Unlock(LPVOID, DWORD, LPVOID, DWORD) override { return DSERR_INVALIDCALL; }
  STDMETHODIMP Restore() override { return DS_OK; }

  // ---- listener ----
  STDMETHODIMP GetAllParameters(LPDS3DLISTENER listener) override {
    if (!listener || listener->dwSize != sizeof(DS3DLISTENER)) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    *listener = listener_;
    return DS_OK;
  }
  STDMETHODIMP GetDistanceFactor(D3DVALUE* factor) override { return GetValue(factor, listener_.flDistanceFactor); }
  STDMETHODIMP GetDopplerFactor(D3DVALUE* factor) override { return GetValue(factor, listener_.flDopplerFactor); }
  STDMETHODIMP GetOrientation(D3DVECTOR* front, D3DVECTOR* top) override {
    if (!front || !top) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    *front = listener_.vOrientFront;
    *top = listener_.vOrientTop;
    return DS_OK;
  }
  STDMETHODIMP GetPosition(D3DVECTOR* position) override { return GetVector(position, listener_.vPosition); }
  STDMETHODIMP GetRolloffFactor(D3DVALUE* factor) override { return GetValue(factor, listener_.flRolloffFactor); }
  STDMETHODIMP GetVelocity(D3DVECTOR* velocity) override { return GetVector(velocity, listener_.vVelocity); }
  STDMETHODIMP SetAllParameters(LPCDS3DLISTENER listener, DWORD apply) override {
    if (!listener || listener->dwSize != sizeof(DS3DLISTENER)) return DSERR_INVALIDPARAM;
    // The factors are checked before the record is stored, so a bad one leaves the old settings
    // untouched as a whole.
    if (!FactorsOk(*listener)) return DSERR_INVALIDPARAM;
    return Change(apply, [&] { listener_ = *listener; });
  }
  STDMETHODIMP SetDistanceFactor(D3DVALUE factor, DWORD apply) override {
    // Zero has to be refused because ApplyListener divides by this factor. The negated comparison
    // also catches NaN, for which every ordered comparison is false.
    if (!(factor > 0.0f)) return DSERR_INVALIDPARAM;
    return Change(apply, [&] { listener_.flDistanceFactor = factor; });
  }
  STDMETHODIMP SetDopplerFactor(D3DVALUE factor, DWORD apply) override {
    // Written as a negated range so that NaN fails too; SetRolloffFactor does the same.
    if (!(factor >= DS3D_MINDOPPLERFACTOR && factor <= DS3D_MAXDOPPLERFACTOR)) return DSERR_INVALIDPARAM;
    return Change(apply, [&] { listener_.flDopplerFactor = factor; });
  }
  STDMETHODIMP SetOrientation(D3DVALUE xf, D3DVALUE yf, D3DVALUE zf, D3DVALUE xt, D3DVALUE yt, D3DVALUE zt,
                              DWORD apply) override {
    // Both vectors change in one step, so no reader sees a new front with an old top. They are
    // stored as given, neither normalised nor tested for a right angle.
    return Change(apply, [&] {
      listener_.vOrientFront = D3DVECTOR(xf, yf, zf);
      listener_.vOrientTop = D3DVECTOR(xt, yt, zt);
    });
  }
  STDMETHODIMP SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override {
    return Change(apply, [&] { listener_.vPosition = D3DVECTOR(x, y, z); });
  }
  STDMETHODIMP SetRolloffFactor(D3DVALUE factor, DWORD apply) override {
    if (!(factor >= DS3D_MINROLLOFFFACTOR && factor <= DS3D_MAXROLLOFFFACTOR)) return DSERR_INVALIDPARAM;
    return Change(apply, [&] { listener_.flRolloffFactor = factor; });
  }
  STDMETHODIMP SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override {
    return Change(apply, [&] { listener_.vVelocity = D3DVECTOR(x, y, z); });
  }
  STDMETHODIMP CommitDeferredSettings() override;

 private:
  ~PrimaryBuffer() override {
    {
      std::lock_guard<std::recursive_mutex> lock(SoundMutex());
      device_->PrimaryGone(this);
    }
    // Outside the locked block on purpose: this may be the device's last reference, and its
    // destructor joins the feeder, which may be waiting for SoundMutex.
    device_->Release();
  }

  // The same limits as in the single setters; a change to one must be made in the other.
  static bool FactorsOk(const DS3DLISTENER& l) {
    return l.flDistanceFactor > 0.0f && l.flRolloffFactor >= DS3D_MINROLLOFFFACTOR &&
           l.flRolloffFactor <= DS3D_MAXROLLOFFFACTOR && l.flDopplerFactor >= DS3D_MINDOPPLERFACTOR &&
           l.flDopplerFactor <= DS3D_MAXDOPPLERFACTOR;
  }
  HRESULT GetValue(D3DVALUE* out, const D3DVALUE& value) { return ReadUnderSoundLock(out, value); }
  HRESULT GetVector(D3DVECTOR* out, const D3DVECTOR& value) { return ReadUnderSoundLock(out, value); }
  template <class F>
  HRESULT Change(DWORD apply, F&& change) {
    // deferred_ stays set until CommitDeferredSettings, however many deferred changes are made
    // before it.
    return Change3DUnderSoundLock(apply, &deferred_, change, [this] { ApplyListener(); });
  }
  void ApplyListener();

  ComRefCount refs_;
  SoundDevice* device_;
  DWORD flags_;
  WAVEFORMATEX format_{};
  LONG volume_ = 0;
  bool playing_ = false;
  // Kept in the caller's left-handed space, so getters return exactly what was set; ApplyListener
  // converts on the way to OpenAL.
  DS3DLISTENER listener_{};
  bool deferred_ = false;
};

// Shared bytes of a buffer and its duplicates.
using Ring = std::shared_ptr<std::vector<BYTE>>;

// One playing voice over a ring of bytes. While stopped, playPos_ is the position. While playing,
// the queued bytes start at ring position queueStart_ and feedPos_ is the next byte to copy, so
// playPos_ is stale until Stop or Halt's callers set it. The cursors, the queue and the OpenAL
// names are guarded by SoundMutex.
class SecondaryBuffer final : public IDirectSoundBuffer, public IDirectSound3DBuffer {
 public:
  SecondaryBuffer(SoundDevice* device, DWORD flags, const WAVEFORMATEX& format, Ring ring)
      : device_(device), flags_(flags), format_(format), ring_(std::move(ring)) {
    device_->AddRef();
    // A multiple of nBlockAlign, since CreateSoundBuffer trims the ring to whole frames. The
    // cursor arithmetic depends on that.
    size_ = static_cast<DWORD>(ring_->size());
    const DWORD align = format_.nBlockAlign;
    // About 20 ms a chunk, at most one sixteenth of the ring, whole frames.
    DWORD chunk = format_.nAvgBytesPerSec / 50;
    // At 44100 Hz, 16-bit stereo, 20 ms are 176400 / 50 = 3528 bytes. A ring of 10000 bytes limits
    // that to 625, which the next step cuts to 624, a whole number of 4-byte frames.
    chunk = std::min(chunk, size_ / 16);
    chunk -= chunk % align;
    // A very short ring can round down to zero: 40 / 16 = 2, less 2 % 4 leaves 0. At least one
    // frame is needed, or Pump would queue empty chunks without end.
    chunk_ = std::max(chunk, align);
    // Stay about 80 ms ahead of the listener, but never more than half the ring ahead of
    // the play cursor: the caller writes up to that cursor.
    lead_ = std::max(chunk_, std::min(format_.nAvgBytesPerSec / 12, size_ / 2));
    params_.dwSize = sizeof(DS3DBUFFER);
    params_.vPosition = D3DVECTOR(0, 0, 0);
    params_.vVelocity = D3DVECTOR(0, 0, 0);
    params_.dwInsideConeAngle = DS3D_DEFAULTCONEANGLE;
    params_.dwOutsideConeAngle = DS3D_DEFAULTCONEANGLE;
    params_.vConeOrientation = D3DVECTOR(0, 0, 1);
    params_.lConeOutsideVolume = DS3D_DEFAULTCONEOUTSIDEVOLUME;
    params_.flMinDistance = DS3D_DEFAULTMINDISTANCE;
    params_.flMaxDistance = DS3D_DEFAULTMAXDISTANCE;
    params_.dwMode = DS3DMODE_NORMAL;
  }

  // False when OpenAL could not give a source.
  bool Create() {
    // Kept apart from the constructor so that failure can be reported. After false the caller
    // still has to release the object.
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    device_->MakeCurrent();
    // Clears an error left by an earlier call, so that the test below speaks for alGenSources
    // alone.
    alGetError();
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) {
      source_ = 0;
      return false;
    }
    hasSource_ = true;
    ApplySource();
    // Done last, so the feeder meets just buffers that have a source with its settings in place.
    device_->AddBuffer(this);
    return true;
  }

  STDMETHODIMP QueryInterface(REFIID riid, LPVOID* out) override {
    if (!out) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDirectSoundBuffer) {
      AddRef();
      *out = static_cast<IDirectSoundBuffer*>(this);
      return S_OK;
    }
    if (riid == IID_IDirectSound3DBuffer && (flags_ & DSBCAPS_CTRL3D)) {
      AddRef();
      *out = static_cast<IDirectSound3DBuffer*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return refs_.AddRefCount(); }
  STDMETHODIMP_(ULONG) Release() override { return refs_.Release([this] { delete this; }); }

  DWORD Flags() const { return flags_; }
  const WAVEFORMATEX& Format() const { return format_; }
  // Hands out the shared pointer itself: a duplicate plays the very same bytes, and they live
  // until the last buffer using them is gone.
  const Ring& Bytes() const { return ring_; }

  // ---- buffer ----
  STDMETHODIMP GetCaps(LPDSBCAPS caps) override {
    if (!caps || caps->dwSize != sizeof(DSBCAPS)) return DSERR_INVALIDPARAM;
    caps->dwFlags = flags_ | DSBCAPS_LOCSOFTWARE;
    caps->dwBufferBytes = size_;
    caps->dwUnlockTransferRate = 0;
    caps->dwPlayCpuOverhead = 0;
    return DS_OK;
  }
  STDMETHODIMP GetCurrentPosition(LPDWORD play, LPDWORD write) override {
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    DWORD p = PlayCursor();
    if (play) *play = p;
    // While playing, the write cursor is where the feeder copies next; bytes between the play
    // cursor and it are already with OpenAL, and changing them is not heard in this pass. The
    // remainder turns feedPos_ == size_, left by the last chunk of a one-shot play, into 0.
    if (write) *write = playing_ ? feedPos_ % size_ : p;
    return DS_OK;
  }
  STDMETHODIMP GetFormat(LPWAVEFORMATEX format, DWORD sizeAllocated, LPDWORD sizeWritten) override {
    // Needs no lock, because the format is fixed at construction and SetFormat refuses to change
    // it.
    return CopyFormat(format_, format, sizeAllocated, sizeWritten);
  }
  STDMETHODIMP GetVolume(LPLONG volume) override {
    if (!volume) return DSERR_INVALIDPARAM;
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    *volume = volume_;
    return DS_OK;
  }
  STDMETHODIMP GetPan(LPLONG pan) override {
    if (!pan) return DSERR_INVALIDPARAM;
    if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    *pan = pan_;
    return DS_OK;
  }
  STDMETHODIMP GetFrequency(LPDWORD frequency) override {
    if (!frequency) return DSERR_INVALIDPARAM;
    if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    *frequency = frequency_ ? frequency_ : format_.nSamplesPerSec;
    return DS_OK;
  }
  STDMETHODIMP GetStatus(LPDWORD status) override {
    if (!status) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    *status = playing_ ? (DSBSTATUS_PLAYING | (looping_ ? DSBSTATUS_LOOPING : 0)) : 0;
    return DS_OK;
  }
  STDMETHODIMP Initialize(LPDIRECTSOUND, LPCDSBUFFERDESC) override { return DSERR_ALREADYINITIALIZED; }
  STDMETHODIMP Lock(DWORD offset, DWORD bytes, LPVOID* audio1, LPDWORD bytes1, LPVOID* audio2, LPDWORD bytes2,
                    DWORD flags) override {
    if (!audio1 || !bytes1) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    // The flags replace the caller's numbers before the range check, so an offset or length they
    // override may hold anything.
    if (flags & DSBLOCK_FROMWRITECURSOR) offset = playing_ ? feedPos_ % size_ : PlayCursor();
    if (flags & DSBLOCK_ENTIREBUFFER) bytes = size_;
    if (offset >= size_ || bytes == 0 || bytes > size_) return DSERR_INVALIDPARAM;
    BYTE* base = ring_->data();
    // A range past the end is split in two. With 1000 bytes in the ring, offset 900 and length 300
    // give 100 bytes at 900 and 200 at the start.
    const DWORD first = std::min(bytes, size_ - offset);
    *audio1 = base + offset;
    *bytes1 = first;
    // The pointers lead straight into the ring, whose vector is not resized, so they stay valid as
    // long as the ring lives. The sound lock is not held after the return, so the feeder goes on
    // copying while the caller writes.
    if (audio2) *audio2 = first < bytes ? base : nullptr;
    // A caller that passes no second pointer is told of no second part and gets just the bytes up
    // to the ring's end.
    if (bytes2) *bytes2 = (first < bytes && audio2) ? bytes - first : 0;
    return DS_OK;
  }
  STDMETHODIMP Play(DWORD, DWORD, DWORD flags) override {
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    looping_ = (flags & DSBPLAY_LOOPING) != 0;
    // Playing a buffer that already plays does not restart it; just the looping flag is taken
    // over.
    if (!playing_) {
      playing_ = true;
      ended_ = false;
      // The queue is empty here, so its start and the feed position both begin at the stored play
      // position.
      queueStart_ = playPos_;
      feedPos_ = playPos_;
      // Pumping at once starts the sound now instead of at the feeder's next round.
      Pump();
    }
    return DS_OK;
  }
  STDMETHODIMP SetCurrentPosition(DWORD position) override {
    if (position >= size_) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    // Rounded down to a whole frame: with 4-byte frames, position 10 becomes 8. Otherwise the
    // channels or the bytes of a sample would be read shifted.
    position -= position % format_.nBlockAlign;
    const bool wasPlaying = playing_;
    // Chunks already queued belong to the old position, so they are dropped and the play starts
    // again from the new one. Play locks SoundMutex a second time, which the recursive mutex
    // allows.
    if (wasPlaying) Halt();
    playPos_ = position;
    if (wasPlaying) Play(0, 0, looping_ ? DSBPLAY_LOOPING : 0);
    return DS_OK;
  }
  STDMETHODIMP SetFormat(LPCWAVEFORMATEX) override { return DSERR_INVALIDCALL; }
  STDMETHODIMP SetVolume(LONG volume) override {
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    volume_ = volume;
    ApplySource();
    return DS_OK;
  }
  STDMETHODIMP SetPan(LONG pan) override {
    if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    pan_ = pan;
    ApplySource();
    return DS_OK;
  }
  STDMETHODIMP SetFrequency(DWORD frequency) override {
    if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    // DSBFREQUENCY_ORIGINAL lies outside the normal range and is let through on its own; stored as
    // zero, it makes ApplySource use the format's rate.
    if (frequency != DSBFREQUENCY_ORIGINAL && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX)) {
      return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    frequency_ = frequency;
    ApplySource();
    return DS_OK;
  }
  STDMETHODIMP Stop() override {
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    if (playing_) {
      // The cursor must be read before Halt, which clears the queue and playing_; afterwards
      // PlayCursor could return just the old playPos_.
      playPos_ = PlayCursor();
      Halt();
    }
    return DS_OK;
  }
  STDMETHODIMP Unlock(LPVOID audio1, DWORD bytes1, LPVOID audio2, DWORD bytes2) override {
    // Nothing is copied here, since the caller wrote into the ring itself; the call just checks
    // that both parts lie within it.
    BYTE* base = ring_->data();
    auto inside = [&](LPVOID p, DWORD n) {
      // A null part is fine when it claims no bytes, as the second part of a range that did not
      // wrap does.
      if (!p) return n == 0;
      BYTE* b = static_cast<BYTE*>(p);
      // The remaining length is computed after the pointer is known to lie inside the ring, so the
      // subtraction cannot go negative.
      return b >= base && b <= base + size_ && n <= static_cast<DWORD>(base + size_ - b);
    };
    if (!inside(audio1, bytes1) || !inside(audio2, bytes2)) return DSERR_INVALIDPARAM;
    return DS_OK;
  }
  STDMETHODIMP Restore() override { return DS_OK; }

  // ---- 3D buffer ----
  STDMETHODIMP GetAllParameters(LPDS3DBUFFER params) override {
    if (!params || params->dwSize != sizeof(DS3DBUFFER)) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    *params = params_;
    return DS_OK;
  }
  STDMETHODIMP GetConeAngles(LPDWORD inside, LPDWORD outside) override {
    if (!inside || !outside) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    *inside = params_.dwInsideConeAngle;
    *outside = params_.dwOutsideConeAngle;
    return DS_OK;
  }
  STDMETHODIMP GetConeOrientation(D3DVECTOR* v) override { return GetVector(v, params_.vConeOrientation); }
  STDMETHODIMP GetConeOutsideVolume(LPLONG volume) override {
    if (!volume) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    *volume = params_.lConeOutsideVolume;
    return DS_OK;
  }
  STDMETHODIMP GetMaxDistance(D3DVALUE* d) override { return GetValue(d, params_.flMaxDistance); }
  STDMETHODIMP GetMinDistance(D3DVALUE* d) override { return GetValue(d, params_.flMinDistance); }
  STDMETHODIMP GetMode(LPDWORD mode) override {
    if (!mode) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(SoundMutex());
    *mode = params_.dwMode;
    return DS_OK;
  }
  STDMETHODIMP GetPosition(D3DVECTOR* v) override { return GetVector(v, params_.vPosition); }
  STDMETHODIMP GetVelocity(D3DVECTOR* v) override { return GetVector(v, params_.vVelocity); }
  STDMETHODIMP SetAllParameters(LPCDS3DBUFFER params, DWORD apply) override {
    // The size is tested first, so a record of another size is not read any further.
    if (!params || params->dwSize != sizeof(DS3DBUFFER) || !ParamsOk(*params)) return DSERR_INVALIDPARAM;
    return Change(apply, [&] { params_ = *params; });
  }
  STDMETHODIMP SetConeAngles(DWORD inside, DWORD outside, DWORD apply) override {
    if (inside > DS3D_MAXCONEANGLE || outside > DS3D_MAXCONEANGLE || inside > outside) return DSERR_INVALIDPARAM;
    return Change(apply, [&] {
      params_.dwInsideConeAngle = inside;
      params_.dwOutsideConeAngle = outside;
    });
  }
  STDMETHODIMP SetConeOrientation(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override {
    return Change(apply, [&] { params_.vConeOrientation = D3DVECTOR(x, y, z); });
  }
  STDMETHODIMP SetConeOutsideVolume(LONG volume, DWORD apply) override {
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    return Change(apply, [&] { params_.lConeOutsideVolume = volume; });
  }
  STDMETHODIMP SetMaxDistance(D3DVALUE d, DWORD apply) override {
    if (!(d > 0.0f)) return DSERR_INVALIDPARAM;
    return Change(apply, [&] { params_.flMaxDistance = d; });
  }
  STDMETHODIMP SetMinDistance(D3DVALUE d, DWORD apply) override {
    if (!(d > 0.0f)) return DSERR_INVALIDPARAM;
    return Change(apply, [&] { params_.flMinDistance = d; });
  }
  STDMETHODIMP SetMode(DWORD mode, DWORD apply) override {
    // The modes are consecutive numbers with DS3DMODE_DISABLE as the highest, so one comparison
    // covers them.
    if (mode > DS3DMODE_DISABLE) return DSERR_INVALIDPARAM;
    return Change(apply, [&] { params_.dwMode = mode; });
  }
  STDMETHODIMP SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override {
    return Change(apply, [&] { params_.vPosition = D3DVECTOR(x, y, z); });
  }
  STDMETHODIMP SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override {
    return Change(apply, [&] { params_.vVelocity = D3DVECTOR(x, y, z); });
  }

  // Applies deferred 3D settings; the caller holds SoundMutex with the context current.
  void CommitDeferred() {
    // The flag is cleared first and ApplySource sends the complete state, so several deferred
    // changes cost one update. A buffer with nothing deferred is skipped.
    if (deferred_) {
      deferred_ = false;
      ApplySource();
    }
  }
  // Puts the source's whole state into OpenAL; the caller holds SoundMutex.
  void ApplySource() {
    // Nothing to set before Create has made a source.
    if (!hasSource_) return;
    device_->MakeCurrent();
    float gain = GainFromHundredthsDb(volume_);
    alSourcef(source_, AL_GAIN, gain);
    const DWORD rate = frequency_ ? frequency_ : format_.nSamplesPerSec;
    // Pitch is the ratio to the recorded rate: 22050 Hz material set to 44100 Hz gets 2.0 and
    // plays twice as fast. The queued data keeps its own rate.
    alSourcef(source_, AL_PITCH, static_cast<float>(rate) / static_cast<float>(format_.nSamplesPerSec));
    float v[3];
    if (flags_ & DSBCAPS_CTRL3D) {
      // Both other modes are relative to the listener: head-relative uses the position as an
      // offset from the head, and disabled uses the head itself.
      const bool relative = params_.dwMode != DS3DMODE_NORMAL;
      alSourcei(source_, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE);
      if (params_.dwMode == DS3DMODE_DISABLE) {
        alSource3f(source_, AL_POSITION, 0, 0, 0);
      } else {
        ToAl(params_.vPosition.x, params_.vPosition.y, params_.vPosition.z, v);
        alSourcefv(source_, AL_POSITION, v);
      }
      ToAl(params_.vVelocity.x, params_.vVelocity.y, params_.vVelocity.z, v);
      alSourcefv(source_, AL_VELOCITY, v);
      ToAl(params_.vConeOrientation.x, params_.vConeOrientation.y, params_.vConeOrientation.z, v);
      alSourcefv(source_, AL_DIRECTION, v);
      alSourcef(source_, AL_CONE_INNER_ANGLE, static_cast<float>(params_.dwInsideConeAngle));
      alSourcef(source_, AL_CONE_OUTER_ANGLE, static_cast<float>(params_.dwOutsideConeAngle));
      // The volume outside the cone is in hundredths of a decibel, like the main one, and goes
      // through the same conversion.
      alSourcef(source_, AL_CONE_OUTER_GAIN, GainFromHundredthsDb(params_.lConeOutsideVolume));
      alSourcef(source_, AL_REFERENCE_DISTANCE, params_.flMinDistance);
      alSourcef(source_, AL_MAX_DISTANCE, params_.flMaxDistance);
      // Zero rolloff switches off the loss over distance, so a buffer with 3D disabled keeps its
      // volume.
      alSourcef(source_, AL_ROLLOFF_FACTOR, params_.dwMode == DS3DMODE_DISABLE ? 0.0f : device_->Rolloff());
    } else {
      // A plain buffer is heard from the front, moved to the side by its pan.
      alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
      alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
      // Pan moves the source along a half circle of radius 1 in front of the listener: 0 is
      // straight ahead, 5000 gives x = 0.5 and z of about -0.87, 10000 is fully right. The max
      // keeps a rounding error from reaching the square root as a negative number.
      const float p = static_cast<float>(pan_) / 10000.0f;
      alSource3f(source_, AL_POSITION, p, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - p * p)));
    }
  }

  // Feeds OpenAL from the ring and notices the end of a one-shot play; the caller holds
  // SoundMutex.
  void Pump() {
    // The feeder calls this for stopped buffers as well; they leave here.
    if (!playing_ || !hasSource_) return;
    device_->MakeCurrent();
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    // OpenAL plays its queue in order, so each finished buffer matches the front entry of queued_.
    // Its byte count moves queueStart_ forward and its name becomes free for the refill below.
    while (processed-- > 0 && !queued_.empty()) {
      ALuint done = 0;
      alSourceUnqueueBuffers(source_, 1, &done);
      free_.push_back(done);
      const DWORD n = queued_.front();
      queued_.pop_front();
      queuedBytes_ -= n;
      queueStart_ = (queueStart_ + n) % size_;
    }
    // Whole chunks are added until the lead is reached, so it can be passed by part of one. With a
    // lead of 14700 and chunks of 3528, four chunks hold 14112, so a fifth is queued.
    while (queuedBytes_ < lead_ && !ended_) {
      if (feedPos_ >= size_) feedPos_ = 0;
      // A chunk stops at the ring's end, so that one copy reads one unbroken piece. In a ring of
      // 10000 bytes with chunks of 624, the last piece at 9984 is 16 bytes.
      const DWORD n = std::min(chunk_, size_ - feedPos_);
      ALuint b = 0;
      if (!free_.empty()) {
        b = free_.back();
        free_.pop_back();
      } else {
        alGetError();
        alGenBuffers(1, &b);
        // Without a new buffer the refill ends for now; what is queued plays on and the next round
        // tries again.
        if (alGetError() != AL_NO_ERROR) break;
        all_.push_back(b);
      }
      // alBufferData copies the bytes, so what the caller writes into the ring later does not
      // touch chunks already queued.
      alBufferData(b, AlFormat(format_), ring_->data() + feedPos_, static_cast<ALsizei>(n),
                   static_cast<ALsizei>(format_.nSamplesPerSec));
      alSourceQueueBuffers(source_, 1, &b);
      queued_.push_back(n);
      queuedBytes_ += n;
      feedPos_ += n;
      if (feedPos_ >= size_) {
        if (looping_) {
          feedPos_ = 0;
        } else {
          // Stops the refill, while the chunks still queued are played to their end.
          ended_ = true;
        }
      }
    }
    ALint state = AL_STOPPED;
    // The source is not playing in three cases: it was just started, it ran dry because the feeder
    // came late, or a one-shot play is over. The first two are answered by starting it, as long as
    // something is queued.
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
      if (ended_ && queuedBytes_ == 0) {
        // A one-shot play has reached the end of the buffer.
        playPos_ = 0;
        // playPos_ is reset before this call because Halt copies it into the other cursors. The
        // next Play then begins at the start of the ring.
        Halt();
      } else if (!queued_.empty()) {
        alSourcePlay(source_);
      }
    }
  }

 private:
  ~SecondaryBuffer() override {
    {
      std::lock_guard<std::recursive_mutex> lock(SoundMutex());
      // Leaving the list under the lock comes first: from then on the feeder cannot reach this
      // object.
      device_->RemoveBuffer(this);
      if (hasSource_) {
        device_->MakeCurrent();
        alSourceStop(source_);
        // OpenAL refuses to delete buffers that are still attached to a source, so they are
        // detached and the source deleted before them.
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        if (!all_.empty()) alDeleteBuffers(static_cast<ALsizei>(all_.size()), all_.data());
      }
    }
    // Released after the lock is dropped, as in PrimaryBuffer, because the device's destructor may
    // have to wait for the feeder.
    device_->Release();
  }

  static bool ParamsOk(const DS3DBUFFER& p) {
    return p.dwInsideConeAngle <= DS3D_MAXCONEANGLE && p.dwOutsideConeAngle <= DS3D_MAXCONEANGLE &&
           p.lConeOutsideVolume >= DSBVOLUME_MIN && p.lConeOutsideVolume <= DSBVOLUME_MAX &&
           p.flMinDistance > 0.0f && p.flMaxDistance > 0.0f && p.dwMode <= DS3DMODE_DISABLE;
  }
  HRESULT GetValue(D3DVALUE* out, const D3DVALUE& value) { return ReadUnderSoundLock(out, value); }
  HRESULT GetVector(D3DVECTOR* out, const D3DVECTOR& value) { return ReadUnderSoundLock(out, value); }
  template <class F>
  HRESULT Change(DWORD apply, F&& change) {
    return Change3DUnderSoundLock(apply, &deferred_, change, [this] { ApplySource(); });
  }

  // Where the listener is in the ring: the start of the queue plus OpenAL's offset in it.
  DWORD PlayCursor() {
    // Callers hold SoundMutex. While stopped, the stored position is the answer.
    if (!playing_ || !hasSource_) return playPos_;
    device_->MakeCurrent();
    ALint offset = 0;
    // The offset counts from the start of the queue, including finished buffers not yet taken off.
    // It therefore fits queueStart_, which moves just when Pump takes them off.
    alGetSourcei(source_, AL_BYTE_OFFSET, &offset);
    if (offset < 0) offset = 0;
    // Held within the queued bytes, then rounded down to a frame. With a ring of 10000, a queue
    // start of 9800 and 400 bytes played, the cursor is at 200.
    DWORD within = std::min(static_cast<DWORD>(offset), queuedBytes_);
    within -= within % format_.nBlockAlign;
    return (queueStart_ + within) % size_;
  }

  // Stops OpenAL and drops the queue; the caller keeps playPos_ where it wants it.
  void Halt() {
    playing_ = false;
    if (!hasSource_) return;
    device_->MakeCurrent();
    // The source has to be stopped before its queue can be detached; after that no buffer is in
    // use and the whole set is free again.
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    free_ = all_;
    queued_.clear();
    queuedBytes_ = 0;
    // The cursors follow playPos_ as it is now. A caller that sets playPos_ after Halt relies on
    // Play to set them again.
    feedPos_ = playPos_;
    queueStart_ = playPos_;
    ended_ = false;
  }

  ComRefCount refs_;
  SoundDevice* device_;
  DWORD flags_;
  WAVEFORMATEX format_;
  Ring ring_;
  DWORD size_ = 0;
  DWORD chunk_ = 0;
  DWORD lead_ = 0;
  ALuint source_ = 0;
  bool hasSource_ = false;
  // Names of the OpenAL buffers made for this source, deleted in the destructor. free_ holds those
  // among them that are not queued.
  std::vector<ALuint> all_;
  std::vector<ALuint> free_;
  // Byte counts of the queued chunks, oldest first; their sum is queuedBytes_.
  std::deque<DWORD> queued_;
  DWORD queuedBytes_ = 0;
  DWORD queueStart_ = 0;
  DWORD feedPos_ = 0;
  DWORD playPos_ = 0;
  bool playing_ = false;
  bool looping_ = false;
  // Set once a one-shot play has queued its last chunk; the sound itself may still be going on.
  bool ended_ = false;
  LONG volume_ = 0;
  LONG pan_ = 0;
  // Zero stands for the format's own rate.
  DWORD frequency_ = 0;
  DS3DBUFFER params_{};
  bool deferred_ = false;
};

void SoundDevice::FeedLoop() {
  std::unique_lock<std::mutex> wait(feederMutex_);
  while (!stopFeeder_) {
    // Wakes about every 5 ms, well within the usual lead of some 80 ms. A wake-up without cause
    // does no harm, as Pump adds just what is needed.
    feederWake_.wait_for(wait, std::chrono::milliseconds(5));
    if (stopFeeder_) break;
    // The feeder's mutex is released during the work, so the destructor can set the stop flag
    // without waiting for the pumping to end.
    wait.unlock();
    {
      std::lock_guard<std::recursive_mutex> lock(SoundMutex());
      // Pump does not add or remove buffers, so the list stays as it is during this loop.
      for (SecondaryBuffer* buffer : buffers_) buffer->Pump();
    }
    wait.lock();
  }
}

HRESULT SoundDevice::CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, LPUNKNOWN outer) {
  if (!buffer) return DSERR_INVALIDPARAM;
  *buffer = nullptr;
  if (outer) return DSERR_NOAGGREGATION;
  if (!desc || !DescSizeOk(desc->dwSize)) return DSERR_INVALIDPARAM;
  std::lock_guard<std::recursive_mutex> lock(SoundMutex());
  if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
    // A primary buffer has no size or format of its own at creation; SetFormat sets the format
    // later.
    if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
    if (primary_) {
      // Later requests get the same object with the flags of the first one; the flags in this
      // description are not looked at.
      primary_->AddRef();
    } else {
      primary_ = new (std::nothrow) PrimaryBuffer(this, desc->dwFlags);
      if (!primary_) return DSERR_OUTOFMEMORY;
    }
    *buffer = static_cast<IDirectSoundBuffer*>(primary_);
    return DS_OK;
  }
  if (!PcmFormatOk(desc->lpwfxFormat)) return DSERR_BADFORMAT;
  if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
  // 3D sound comes from a point: one channel only.
  if ((desc->dwFlags & DSBCAPS_CTRL3D) && desc->lpwfxFormat->nChannels != 1) return DSERR_INVALIDPARAM;
  WAVEFORMATEX format = *desc->lpwfxFormat;
  format.cbSize = 0;
  // Trims the ring to whole frames: 1003 bytes with 4-byte frames become 1000. A size below one
  // frame leaves nothing and is refused.
  DWORD bytes = desc->dwBufferBytes - desc->dwBufferBytes % format.nBlockAlign;
  if (bytes == 0) return DSERR_INVALIDPARAM;
  Ring ring;
  try {
    // The ring starts silent. 8-bit samples are unsigned with their middle at 128, 16-bit samples
    // are signed around 0.
    ring = std::make_shared<std::vector<BYTE>>(bytes, static_cast<BYTE>(format.wBitsPerSample == 8 ? 128 : 0));
  } catch (const std::bad_alloc&) {
    return DSERR_OUTOFMEMORY;
  }
  auto* created = new (std::nothrow) SecondaryBuffer(this, desc->dwFlags, format, std::move(ring));
  if (!created) return DSERR_OUTOFMEMORY;
  // Releasing the failed object also gives back the device reference that its constructor took.
  if (!created->Create()) {
    static_cast<IDirectSoundBuffer*>(created)->Release();
    return DSERR_ALLOCATED;
  }
  *buffer = static_cast<IDirectSoundBuffer*>(created);
  return DS_OK;
}

HRESULT SoundDevice::DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* duplicate) {
  if (!original || !duplicate) return DSERR_INVALIDPARAM;
  *duplicate = nullptr;
  std::lock_guard<std::recursive_mutex> lock(SoundMutex());
  SecondaryBuffer* source = nullptr;
  // The pointer is compared with the known buffers rather than cast, so a primary buffer or one of
  // another device is turned down without being read as a SecondaryBuffer.
  for (SecondaryBuffer* b : buffers_) {
    if (static_cast<IDirectSoundBuffer*>(b) == original) source = b;
  }
  if (!source) return DSERR_INVALIDCALL;
  // Format, flags and bytes are shared or copied; cursors, volume, pan, frequency and 3D settings
  // start at their defaults.
  auto* created = new (std::nothrow) SecondaryBuffer(this, source->Flags(), source->Format(), source->Bytes());
  if (!created) return DSERR_OUTOFMEMORY;
  if (!created->Create()) {
    static_cast<IDirectSoundBuffer*>(created)->Release();
    return DSERR_ALLOCATED;
  }
  *duplicate = static_cast<IDirectSoundBuffer*>(created);
  return DS_OK;
}

void PrimaryBuffer::ApplyListener() {
  // The caller holds SoundMutex.
  device_->MakeCurrent();
  float v[6];
  ToAl(listener_.vPosition.x, listener_.vPosition.y, listener_.vPosition.z, v);
  alListenerfv(AL_POSITION, v);
  ToAl(listener_.vVelocity.x, listener_.vVelocity.y, listener_.vVelocity.z, v);
  alListenerfv(AL_VELOCITY, v);
  ToAl(listener_.vOrientFront.x, listener_.vOrientFront.y, listener_.vOrientFront.z, v);
  // OpenAL takes the orientation as six numbers, front first and then top, hence the second half
  // of the array.
  ToAl(listener_.vOrientTop.x, listener_.vOrientTop.y, listener_.vOrientTop.z, v + 3);
  alListenerfv(AL_ORIENTATION, v);
  alDopplerFactor(listener_.flDopplerFactor);
  // Distances are in the caller's units; the distance factor says how long one is.
  alSpeedOfSound(343.3f / listener_.flDistanceFactor);
  // Sources are updated just when the rolloff really changed, since this walks through the
  // device's buffers and sends each one's full state.
  if (device_->Rolloff() != listener_.flRolloffFactor) {
    device_->SetRolloff(listener_.flRolloffFactor);
    for (SecondaryBuffer* b : device_->Buffers()) b->ApplySource();
  }
}

HRESULT PrimaryBuffer::CommitDeferredSettings() {
  // One lock spans the listener and the buffers, so the feeder does not run between the deferred
  // changes.
  std::lock_guard<std::recursive_mutex> lock(SoundMutex());
  if (deferred_) {
    deferred_ = false;
    ApplyListener();
  }
  // Needed for the case that the listener had nothing deferred and ApplyListener did not select
  // the context.
  device_->MakeCurrent();
  for (SecondaryBuffer* b : device_->Buffers()) b->CommitDeferred();
  return DS_OK;
}

}  // namespace

namespace {
std::atomic<DirectSoundFactory> g_factory{nullptr};
}  // namespace

DirectSoundFactory SetDirectSoundFactoryForTests(DirectSoundFactory factory) {
  // The previous factory is returned, so that a caller can put it back; null restores the OpenAL
  // path below.
  return g_factory.exchange(factory);
}

HRESULT DirectSoundCreate(LPCGUID device, LPDIRECTSOUND* sound, LPUNKNOWN outer) {
  // A factory gets the arguments unchecked and takes over the whole call.
  if (DirectSoundFactory factory = g_factory.load()) return factory(device, sound, outer);
  if (!sound) return DSERR_INVALIDPARAM;
  *sound = nullptr;
  if (outer) return DSERR_NOAGGREGATION;
  // One output is offered, the default one, which is named by a null pointer or GUID_NULL.
  if (device && *device != GUID_NULL) return DSERR_NODRIVER;
  std::lock_guard<std::recursive_mutex> lock(SoundMutex());
  ALCdevice* alDevice = alcOpenDevice(nullptr);
  if (!alDevice) return DSERR_NODRIVER;
  // OpenAL's silent stand-in output is no device at all: without sound the editor must
  // know it, as when a start fails.
  const ALCchar* name = alcGetString(alDevice, ALC_ALL_DEVICES_SPECIFIER);
  if (name && std::strcmp(name, "No Output") == 0) {
    alcCloseDevice(alDevice);
    return DSERR_NODRIVER;
  }
  ALCcontext* context = alcCreateContext(alDevice, nullptr);
  if (!context) {
    alcCloseDevice(alDevice);
    return DSERR_NODRIVER;
  }
  alcMakeContextCurrent(context);
  // Acts on the current context, so it follows the call above. With this model a source gets no
  // louder inside its minimum distance and no quieter beyond its maximum, the two values
  // ApplySource sets.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  auto* created = new (std::nothrow) SoundDevice(alDevice, context);
  if (!created) {
    // Undoes the steps in reverse order, since no SoundDevice exists to do it.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(alDevice);
    return DSERR_OUTOFMEMORY;
  }
  *sound = created;
  return DS_OK;
}

HRESULT DirectSoundEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context) {
  if (!callback) return DSERR_INVALIDPARAM;
  // The null GUID is one DirectSoundCreate accepts. The callback's answer is ignored because there
  // is no second entry to stop before.
  callback(nullptr, "Primary Sound Driver", "", context);
  return DS_OK;
}

HRESULT DirectSoundCaptureCreate(LPCGUID, LPDIRECTSOUNDCAPTURE* capture, LPUNKNOWN) {
  if (!capture) return DSERR_INVALIDPARAM;
  *capture = nullptr;
  // No recording device is offered; the enumeration below agrees by succeeding without calling
  // back.
  return DSERR_NODRIVER;
}

HRESULT DirectSoundCaptureEnumerateA(LPDSENUMCALLBACKA callback, LPVOID) {
  if (!callback) return DSERR_INVALIDPARAM;
  return DS_OK;
}
