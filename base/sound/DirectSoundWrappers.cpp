/*
 * Wraps the DirectSound interfaces in holder classes whose methods pass the call to the held
 * pointer and return its HRESULT as a long. Methods that create a buffer hand the new interface to
 * a second holder. CDirectSound at the end works on the raw interfaces instead and manages a
 * device with its primary buffer and listener: Create opens the device and builds the buffers,
 * Disable and Enable drop and rebuild them, and Destroy lets go of everything. Building includes
 * picking a primary format from a table of decimal codes.
 */
#include "base/sound/DirectSoundWrappers.h"

#include "base/dx/ComRelease.h"

// An empty holder answers as an uninitialised object instead of crashing.
#define FORWARD(call) return m_p ? m_p->call : DSERR_UNINITIALIZED

// The macro supplies the return, and the call inside it is made on the interface, not on the
// wrapper.
long CDirectXSound::Compact() { FORWARD(Compact()); }
long CDirectXSound::GetCaps(CDSCaps* caps) { FORWARD(GetCaps(caps)); }
long CDirectXSound::GetSpeakerConfig(DWORD* config) { FORWARD(GetSpeakerConfig(config)); }
long CDirectXSound::SetSpeakerConfig(DWORD config) { FORWARD(SetSpeakerConfig(config)); }
long CDirectXSound::SetCooperativeLevel(HWND hwnd, DWORD level) { FORWARD(SetCooperativeLevel(hwnd, level)); }
long CDirectXSound::Initialize(GUID* device) { FORWARD(Initialize(device)); }

// On failure the target wrapper is left as it was. On success it is handed the new buffer, and the
// result is 0 whatever success code the device gave.
long CDirectXSound::CreateSoundBuffer(CDSBufferDesc* desc, CDirectSoundBuffer* out) {
  if (!m_p) return DSERR_UNINITIALIZED;
  if (!out) return DSERR_INVALIDPARAM;
  IDirectSoundBuffer* buffer = nullptr;
  HRESULT hr = m_p->CreateSoundBuffer(desc, &buffer, nullptr);
  if (FAILED(hr)) return hr;
  out->Set(buffer);
  return 0;
}

// The duplicate plays the same sample memory as its source but has its own position and settings,
// so a write to one is heard in both.
long CDirectXSound::DuplicateSoundBuffer(CDirectSoundBuffer* source, CDirectSoundBuffer* out) {
  if (!m_p) return DSERR_UNINITIALIZED;
  if (!source || !out) return DSERR_INVALIDPARAM;
  IDirectSoundBuffer* buffer = nullptr;
  HRESULT hr = m_p->DuplicateSoundBuffer(source->Get(), &buffer);
  if (FAILED(hr)) return hr;
  out->Set(buffer);
  return 0;
}

long CDirectSoundBuffer::GetCaps(CDSBCaps* caps) { FORWARD(GetCaps(caps)); }
long CDirectSoundBuffer::GetCurrentPosition(DWORD* play, DWORD* write) { FORWARD(GetCurrentPosition(play, write)); }
long CDirectSoundBuffer::GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written) {
  FORWARD(GetFormat(format, size, written));
}
long CDirectSoundBuffer::GetFrequency(DWORD* frequency) { FORWARD(GetFrequency(frequency)); }
long CDirectSoundBuffer::GetPan(LONG* pan) { FORWARD(GetPan(pan)); }
long CDirectSoundBuffer::GetStatus(DWORD* status) { FORWARD(GetStatus(status)); }
long CDirectSoundBuffer::GetVolume(LONG* volume) { FORWARD(GetVolume(volume)); }
long CDirectSoundBuffer::Initialize(CDirectXSound* sound, CDSBufferDesc* desc) {
  FORWARD(Initialize(sound ? sound->Get() : nullptr, desc));
}
// A range that runs past the end of the buffer comes back as two pieces. Unlock needs the same two
// pointers, with the bytes actually written to each.
long CDirectSoundBuffer::Lock(DWORD offset, DWORD bytes, void** p1, DWORD* n1, void** p2, DWORD* n2, DWORD flags) {
  FORWARD(Lock(offset, bytes, p1, n1, p2, n2, flags));
}
long CDirectSoundBuffer::Unlock(void* p1, DWORD n1, void* p2, DWORD n2) { FORWARD(Unlock(p1, n1, p2, n2)); }
long CDirectSoundBuffer::Play(DWORD reserved, DWORD priority, DWORD flags) {
  FORWARD(Play(reserved, priority, flags));
}
long CDirectSoundBuffer::Stop() { FORWARD(Stop()); }
// Brings back the memory of a lost buffer but not its samples, which the caller must write again.
long CDirectSoundBuffer::Restore() { FORWARD(Restore()); }
long CDirectSoundBuffer::SetCurrentPosition(DWORD position) { FORWARD(SetCurrentPosition(position)); }
long CDirectSoundBuffer::SetFormat(const WAVEFORMATEX* format) { FORWARD(SetFormat(format)); }
long CDirectSoundBuffer::SetFrequency(DWORD frequency) { FORWARD(SetFrequency(frequency)); }
long CDirectSoundBuffer::SetPan(LONG pan) { FORWARD(SetPan(pan)); }
// Hundredths of a decibel: 0 is the sound as recorded, -600 is 6 dB quieter and -10000 is silence.
long CDirectSoundBuffer::SetVolume(LONG volume) { FORWARD(SetVolume(volume)); }

long CDirectSound3DBuffer::GetAllParameters(CDS3DBuffer* params) { FORWARD(GetAllParameters(params)); }
// As with the setters below, a deferred change waits for CommitDeferredSettings on the listener,
// and an immediate one takes effect at once.
long CDirectSound3DBuffer::SetAllParameters(const CDS3DBuffer* params, DWORD apply) {
  FORWARD(SetAllParameters(params, apply));
}
long CDirectSound3DBuffer::GetConeAngles(DWORD* inside, DWORD* outside) { FORWARD(GetConeAngles(inside, outside)); }
long CDirectSound3DBuffer::SetConeAngles(DWORD inside, DWORD outside, DWORD apply) {
  FORWARD(SetConeAngles(inside, outside, apply));
}
long CDirectSound3DBuffer::GetConeOrientation(D3DVECTOR* v) { FORWARD(GetConeOrientation(v)); }
long CDirectSound3DBuffer::SetConeOrientation(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) {
  FORWARD(SetConeOrientation(x, y, z, apply));
}
long CDirectSound3DBuffer::GetConeOutsideVolume(LONG* volume) { FORWARD(GetConeOutsideVolume(volume)); }
long CDirectSound3DBuffer::SetConeOutsideVolume(LONG volume, DWORD apply) {
  FORWARD(SetConeOutsideVolume(volume, apply));
}
long CDirectSound3DBuffer::GetMaxDistance(D3DVALUE* d) { FORWARD(GetMaxDistance(d)); }
long CDirectSound3DBuffer::SetMaxDistance(D3DVALUE d, DWORD apply) { FORWARD(SetMaxDistance(d, apply)); }
long CDirectSound3DBuffer::GetMinDistance(D3DVALUE* d) { FORWARD(GetMinDistance(d)); }
// Inside this distance the sound grows no louder, and the fall in volume with distance is reckoned
// from here.
long CDirectSound3DBuffer::SetMinDistance(D3DVALUE d, DWORD apply) { FORWARD(SetMinDistance(d, apply)); }
long CDirectSound3DBuffer::GetMode(DWORD* mode) { FORWARD(GetMode(mode)); }
long CDirectSound3DBuffer::SetMode(DWORD mode, DWORD apply) { FORWARD(SetMode(mode, apply)); }
long CDirectSound3DBuffer::GetPosition(D3DVECTOR* v) { FORWARD(GetPosition(v)); }
long CDirectSound3DBuffer::SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) {
  FORWARD(SetPosition(x, y, z, apply));
}
long CDirectSound3DBuffer::GetVelocity(D3DVECTOR* v) { FORWARD(GetVelocity(v)); }
// Used for the Doppler shift only; the position does not move with it, so a moving source needs
// SetPosition as well.
long CDirectSound3DBuffer::SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) {
  FORWARD(SetVelocity(x, y, z, apply));
}

long CDirectSound3DListener::CommitDeferredSettings() { FORWARD(CommitDeferredSettings()); }
long CDirectSound3DListener::GetAllParameters(CDS3DListener* params) { FORWARD(GetAllParameters(params)); }
long CDirectSound3DListener::SetAllParameters(const CDS3DListener* params, DWORD apply) {
  FORWARD(SetAllParameters(params, apply));
}
long CDirectSound3DListener::GetDistanceFactor(D3DVALUE* f) { FORWARD(GetDistanceFactor(f)); }
long CDirectSound3DListener::SetDistanceFactor(D3DVALUE f, DWORD apply) { FORWARD(SetDistanceFactor(f, apply)); }
long CDirectSound3DListener::GetDopplerFactor(D3DVALUE* f) { FORWARD(GetDopplerFactor(f)); }
long CDirectSound3DListener::SetDopplerFactor(D3DVALUE f, DWORD apply) { FORWARD(SetDopplerFactor(f, apply)); }
long CDirectSound3DListener::GetOrientation(D3DVECTOR* front, D3DVECTOR* top) { FORWARD(GetOrientation(front, top)); }
// The first three values are the direction faced, the next three the direction of the top of the
// head.
long CDirectSound3DListener::SetOrientation(D3DVALUE xf, D3DVALUE yf, D3DVALUE zf, D3DVALUE xt, D3DVALUE yt,
                                            D3DVALUE zt, DWORD apply) {
  FORWARD(SetOrientation(xf, yf, zf, xt, yt, zt, apply));
}
long CDirectSound3DListener::GetPosition(D3DVECTOR* v) { FORWARD(GetPosition(v)); }
long CDirectSound3DListener::SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) {
  FORWARD(SetPosition(x, y, z, apply));
}
long CDirectSound3DListener::GetRolloffFactor(D3DVALUE* f) { FORWARD(GetRolloffFactor(f)); }
long CDirectSound3DListener::SetRolloffFactor(D3DVALUE f, DWORD apply) { FORWARD(SetRolloffFactor(f, apply)); }
long CDirectSound3DListener::GetVelocity(D3DVECTOR* v) { FORWARD(GetVelocity(v)); }
long CDirectSound3DListener::SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) {
  FORWARD(SetVelocity(x, y, z, apply));
}

// Same contract as CreateSoundBuffer: the target is touched only on success.
long CDirectSoundCapture::CreateCaptureBuffer(CDSCBufferDesc* desc, CDirectSoundCaptureBuffer* out) {
  if (!m_p) return DSERR_UNINITIALIZED;
  if (!out) return DSERR_INVALIDPARAM;
  IDirectSoundCaptureBuffer* buffer = nullptr;
  HRESULT hr = m_p->CreateCaptureBuffer(desc, &buffer, nullptr);
  if (FAILED(hr)) return hr;
  out->Set(buffer);
  return 0;
}
long CDirectSoundCapture::GetCaps(CDSCCaps* caps) { FORWARD(GetCaps(caps)); }
long CDirectSoundCapture::Initialize(GUID* device) { FORWARD(Initialize(device)); }

long CDirectSoundCaptureBuffer::GetCaps(CDSCBCaps* caps) { FORWARD(GetCaps(caps)); }
// Only data before the read position is complete; the stretch from there to the capture position
// is still being written.
long CDirectSoundCaptureBuffer::GetCurrentPosition(DWORD* capture, DWORD* read) {
  FORWARD(GetCurrentPosition(capture, read));
}
long CDirectSoundCaptureBuffer::GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written) {
  FORWARD(GetFormat(format, size, written));
}
long CDirectSoundCaptureBuffer::GetStatus(DWORD* status) { FORWARD(GetStatus(status)); }
long CDirectSoundCaptureBuffer::Lock(DWORD offset, DWORD bytes, void** p1, DWORD* n1, void** p2, DWORD* n2,
                                     DWORD flags) {
  FORWARD(Lock(offset, bytes, p1, n1, p2, n2, flags));
}
long CDirectSoundCaptureBuffer::Unlock(void* p1, DWORD n1, void* p2, DWORD n2) { FORWARD(Unlock(p1, n1, p2, n2)); }
long CDirectSoundCaptureBuffer::Start(DWORD flags) { FORWARD(Start(flags)); }
long CDirectSoundCaptureBuffer::Stop() { FORWARD(Stop()); }

// The buffer must be stopped when the positions are set.
long CDirectSoundNotify::SetNotificationPositions(DWORD count, CDSBPositionNotify* positions) {
  FORWARD(SetNotificationPositions(count, positions));
}

long CKsPropertySet::Get(REFGUID set, ULONG id, void* instance, ULONG instanceLength, void* data, ULONG dataLength,
                         DWORD* returned) {
  FORWARD(Get(set, id, instance, instanceLength, data, dataLength, returned));
}
long CKsPropertySet::SetProperty(REFGUID set, ULONG id, void* instance, ULONG instanceLength, void* data,
                                 ULONG dataLength) {
  FORWARD(Set(set, id, instance, instanceLength, data, dataLength));
}
long CKsPropertySet::QuerySupport(REFGUID set, ULONG id, DWORD* support) { FORWARD(QuerySupport(set, id, support)); }

// Unpacks decimal digits: the thousands give the rate, the hundreds digit the channels and the
// last two digits the bits. 44216 gives 44216 / 11000 = 4, so 4 * 11025 = 44100 Hz, with 2
// channels, 16 bits, 4 bytes a frame and 176400 bytes a second.
bool FormatCodeToWFX(int code, WAVEFORMATEX* format) {
  if (!format) return false;
  // 8000 is no multiple of 11025, so it is tested first: 8108 gives 8000, while 22108 gives 2 *
  // 11025 = 22050.
  const DWORD rate = code / 1000 == 8 ? 8000u : static_cast<DWORD>(code / 11000 * 11025);
  format->nSamplesPerSec = rate;
  format->nChannels = static_cast<WORD>(code / 100 % 10);
  format->wBitsPerSample = static_cast<WORD>(code % 100);
  format->nBlockAlign = static_cast<WORD>(format->wBitsPerSample / 8 * format->nChannels);
  format->nAvgBytesPerSec = format->nBlockAlign * rate;
  return true;
}

CDirectSound::CDirectSound() = default;

CDirectSound::~CDirectSound() {
  Destroy();
}

// True means that the device is open, not that it can play: m_bEnabled is set only when the
// buffers were made too.
bool CDirectSound::Create(HWND hwnd) {
  if (m_pDS) return true;
  if (FAILED(DirectSoundCreate(nullptr, &m_pDS, nullptr))) {
    m_pDS = nullptr;
    return false;
  }
  m_hWnd = hwnd;
  if (FAILED(m_pDS->SetCooperativeLevel(hwnd, 0x1002))) return false;
  if (CreateBuffers()) m_bEnabled = true;
  return true;
}

// Needs the device from an earlier Create, and the window stored there, and rebuilds the buffers
// on it.
bool CDirectSound::Enable() {
  if (!m_pDS) return false;
  if (FAILED(m_pDS->SetCooperativeLevel(m_hWnd, 0x1002))) return false;
  if (CreateBuffers()) m_bEnabled = true;
  return true;
}

// Gives up the primary buffer but keeps the device, so Enable can follow without a new Create.
void CDirectSound::Disable() {
  if (m_pDS && m_pPrimary) {
    m_pPrimary->Stop();
    ReleaseAndClear(m_pPrimary);
  }
}

void CDirectSound::Destroy() {
  Disable();
  // The listener is part of the primary buffer; held on, it would keep the device open.
  ReleaseAndClear(m_pListener);
  ReleaseAndClear(m_pDS);
}

// The caller must have a device, as no check is made here. The order matters: volume and format
// are set on the new buffer before it plays, and the listener is obtained from that buffer.
bool CDirectSound::CreateBuffers() {
  // Objects of an earlier enabling are replaced, not leaked.
  ReleaseAndClear(m_pListener);
  ReleaseAndClear(m_pPrimary);
  CDSBufferDesc desc;
  // The 3D flag is what makes the listener available, and the volume flag is needed for SetVolume
  // below.
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME;
  if (FAILED(m_pDS->CreateSoundBuffer(&desc, &m_pPrimary, nullptr)) || !m_pPrimary) {
    m_pPrimary = nullptr;
    return false;
  }
  m_pPrimary->SetVolume(0);
  if (!SetPrimaryBufferFormat()) return false;
  if (FAILED(m_pPrimary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&m_pListener)))) {
    m_pListener = nullptr;
    return false;
  }
  m_pListener->SetDistanceFactor(0.0254f, DS3D_DEFERRED);
  m_pListener->SetRolloffFactor(0.005f, DS3D_DEFERRED);
  // Playing the primary buffer without end keeps the mixer running, even while no secondary buffer
  // plays.
  m_pPrimary->Play(0, 0, DSBPLAY_LOOPING);
  return true;
}

// Tries the codes in table order and stops at the first format the device accepts, so earlier
// entries are preferred.
bool CDirectSound::SetPrimaryBufferFormat() {
  HRESULT hr = E_FAIL;
  for (int code : kPrimaryFormatCodes) {
    WAVEFORMATEX format{};
    // Set here because FormatCodeToWFX fills only the rate, channel and size fields.
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.cbSize = 0;
    FormatCodeToWFX(code, &format);
    hr = m_pPrimary->SetFormat(&format);
    if (SUCCEEDED(hr)) break;
  }
  return SUCCEEDED(hr);
}
