// The application's sound device: DirectSound, its primary buffer and the 3D listener.
#pragma once

#include "platform/dx/DSound.h"

// Set by the application to the result of AudioServices::Initialize; the streaming
// buffers make their device stop calls only when it is 1.
extern int SoundEnabled;

class AudioServices {
 public:
  AudioServices() = default;
  // Copies share the device objects; each copy holds references of its own.
  AudioServices(const AudioServices& other);
  AudioServices& operator=(const AudioServices& other);
  virtual ~AudioServices();

  virtual int Initialize(HWND hwnd);
  virtual IDirectSound* GetPDS();
  // The last argument: 0 defers the change until CommitDeferredSettings, else immediate.
  virtual int SetListenerDistanceFactor(float factor, int immediate);
  virtual int SetListenerOrientation(float xFront, float yFront, float zFront, float xTop, float yTop, float zTop,
                                     int immediate);
  virtual int SetListenerPosition(float x, float y, float z, int immediate);
  virtual int SetListenerRolloffFactor(float factor, int immediate);
  virtual int CommitDeferredSettings();
  virtual int GetListenerRolloffFactor(float* factor);

 private:
  void AddRefAll();
  void ReleaseAll();

  HWND m_hWnd = nullptr;
  IDirectSound* m_pDS = nullptr;
  IDirectSoundBuffer* m_pPrimary = nullptr;
  IDirectSound3DListener* m_pListener = nullptr;
};
