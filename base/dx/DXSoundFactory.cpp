// The sound part of the factory: the new interface goes to the holder, which adopts it.
#include "base/dx/DXObject.h"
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
