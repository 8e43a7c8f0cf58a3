/*
 * Makes DirectDraw objects and clippers for holders and forwards driver enumerations to the
 * platform. A target is released before the platform is asked, so a failed creation leaves it
 * empty.
 */
#include "base/dx/DXObject.h"

#include "base/dx/DirectDrawWrappers.h"

namespace {
char g_emptyMessage[1] = {0};
}

long CDXObject::m_LastError = 0;
const char* CDXObject::m_LastMsg = g_emptyMessage;

long CDirectX::DirectDrawCreate(GUID* guid, CDirectDraw* target) {
  if (!target) return DDERR_INVALIDPARAMS;
  target->Release();
  IDirectDraw7* dd = nullptr;
  HRESULT hr = ::DirectDrawCreateEx(guid, reinterpret_cast<LPVOID*>(&dd), IID_IDirectDraw7, nullptr);
  if (FAILED(hr)) return hr;
  // The target keeps the object alive through its own Direct3D reference.
  long result = target->Set(dd);
  dd->Release();
  // This is the result of Set, so the call can report an error although DirectDraw itself was
  // created.
  return result;
}

long CDirectX::DirectDrawCreateClipper(CDirectDrawClipper* target, DWORD flags) {
  if (!target) return DDERR_INVALIDPARAMS;
  target->Release();
  IDirectDrawClipper* clipper = nullptr;
  HRESULT hr = ::DirectDrawCreateClipper(flags, &clipper, nullptr);
  // Unlike in DirectDrawCreate, no Release follows: the creation reference stays with the holder.
  if (SUCCEEDED(hr)) target->Set(clipper);
  return hr;
}

long CDirectX::DirectDrawEnumerateA(LPDDENUMCALLBACKA callback, LPVOID context) {
  // The leading :: picks the platform function; without it this method would call itself without
  // end.
  return ::DirectDrawEnumerateA(callback, context);
}

long CDirectX::DirectSoundEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context) {
  return ::DirectSoundEnumerateA(callback, context);
}

long CDirectX::DirectSoundCaptureEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context) {
  return ::DirectSoundCaptureEnumerateA(callback, context);
}

#include "base/dx/DirectInputWrappers.h"

long CDirectX::DirectInputCreate(HINSTANCE, CDirectInput* target, DWORD) {
  // No input object is made: the program links no input library.
  if (target) target->Release();
  return DDERR_UNSUPPORTED;
}
