// The sound part of the factory, built when the sound holders are part of the library.
#include "base/dx/DXObject.h"

#if __has_include("sound/DirectSoundWrappers.h")
#include "base/sound/DirectSoundWrappers.h"

long CDirectX::DirectSoundCreate(GUID* guid, CDirectXSound* target) {
  if (!target) return DSERR_INVALIDPARAM;
  target->Release();
  IDirectSound* sound = nullptr;
  HRESULT hr = ::DirectSoundCreate(guid, &sound, nullptr);
  if (SUCCEEDED(hr)) target->Set(sound);
  return hr;
}

long CDirectX::DirectSoundCaptureCreate(GUID* guid, CDirectSoundCapture* target) {
  if (!target) return DSERR_INVALIDPARAM;
  target->Release();
  IDirectSoundCapture* capture = nullptr;
  HRESULT hr = ::DirectSoundCaptureCreate(guid, &capture, nullptr);
  if (SUCCEEDED(hr)) target->Set(capture);
  return hr;
}
#else
long CDirectX::DirectSoundCreate(GUID*, CDirectXSound*) { return DSERR_NODRIVER; }
long CDirectX::DirectSoundCaptureCreate(GUID*, CDirectSoundCapture*) { return DSERR_NODRIVER; }
#endif
