// The root of the DirectX holder classes and the factory of the top-level objects.
#pragma once

#include "platform/dx/DDraw.h"
#include "platform/dx/DSound.h"
#include "platform/win32/WinTypes.h"

class CDirectDraw;
class CDirectDrawClipper;
class CDirectXSound;
class CDirectSoundCapture;
class CDirectInput;

class CDXObject {
 public:
  CDXObject() = default;
  CDXObject(const CDXObject&) = default;
  CDXObject& operator=(const CDXObject&) = default;
  virtual ~CDXObject() = default;

  // Kept for callers that read them; the wrappers return their result codes instead.
  static long m_LastError;
  static const char* m_LastMsg;

  static long DDERR(long result) { return result; }
};

// Creates DirectDraw, clippers and the sound objects into holders, and runs the driver
// enumerations.
class CDirectX : public CDXObject {
 public:
  // The target must be a CDirect3D (or the display): its Direct3D reference keeps the
  // DirectDraw object alive.
  long DirectDrawCreate(GUID* guid, CDirectDraw* target);
  long DirectDrawCreateClipper(CDirectDrawClipper* target, DWORD flags);
  long DirectDrawEnumerateA(LPDDENUMCALLBACKA callback, LPVOID context);
  // Releases the target only: no DirectInput object is made here.
  long DirectInputCreate(HINSTANCE instance, CDirectInput* target, DWORD version);
  long DirectSoundCreate(GUID* guid, CDirectXSound* target);
  long DirectSoundCaptureCreate(GUID* guid, CDirectSoundCapture* target);
  long DirectSoundEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context);
  long DirectSoundCaptureEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context);
};
