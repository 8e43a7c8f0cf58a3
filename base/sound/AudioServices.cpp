/*
 * Opens DirectSound for a window, makes a primary buffer with 3D control and sets up the listener
 * obtained from it. The listener calls then pass through to that one object and turn its HRESULT
 * into 1 or 0, answering 0 while there is no listener. Copies of the object point at the same
 * device, so the reference counts decide when it closes.
 */
#include "base/sound/AudioServices.h"

#include "base/dx/ComRelease.h"

int SoundEnabled = 0;

namespace {

DWORD Apply(int immediate) {
  return immediate ? DS3D_IMMEDIATE : DS3D_DEFERRED;
}

int Result(HRESULT hr) {
  return SUCCEEDED(hr) ? 1 : 0;
}

}  // namespace

AudioServices::AudioServices(const AudioServices& other)
    : m_hWnd(other.m_hWnd), m_pDS(other.m_pDS), m_pPrimary(other.m_pPrimary), m_pListener(other.m_pListener) {
  AddRefAll();
}

AudioServices& AudioServices::operator=(const AudioServices& other) {
  // Without this test a self-assignment would release the pointers before copying them.
  if (this != &other) {
    ReleaseAll();
    m_hWnd = other.m_hWnd;
    m_pDS = other.m_pDS;
    m_pPrimary = other.m_pPrimary;
    m_pListener = other.m_pListener;
    AddRefAll();
  }
  return *this;
}

AudioServices::~AudioServices() {
  ReleaseAll();
}

void AudioServices::AddRefAll() {
  if (m_pListener) m_pListener->AddRef();
  if (m_pPrimary) m_pPrimary->AddRef();
  if (m_pDS) m_pDS->AddRef();
}

void AudioServices::ReleaseAll() {
  ReleaseAndClear(m_pListener);
  ReleaseAndClear(m_pPrimary);
  ReleaseAndClear(m_pDS);
}

int AudioServices::Initialize(HWND hwnd) {
  if (m_pDS) return 1;
  if (!hwnd) return 0;
  m_hWnd = hwnd;
  if (FAILED(DirectSoundCreate(nullptr, &m_pDS, nullptr))) {
    m_pDS = nullptr;
    return 0;
  }
  if (FAILED(m_pDS->SetCooperativeLevel(hwnd, DSSCL_EXCLUSIVE))) return 0;
  // A primary buffer must be described with a size of 0 and no format, which the zeroed structure
  // gives.
  DSBUFFERDESC desc{};
  desc.dwSize = kDSBufferDescSize32;
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
  if (FAILED(m_pDS->CreateSoundBuffer(&desc, &m_pPrimary, nullptr))) {
    m_pPrimary = nullptr;
    return 0;
  }
  if (FAILED(m_pPrimary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&m_pListener)))) {
    m_pListener = nullptr;
    return 0;
  }
  // One unit of distance counts as 0.0254 metres, so 100 units are 2.54 metres.
  m_pListener->SetDistanceFactor(0.0254f, DS3D_DEFERRED);
  m_pListener->SetRolloffFactor(0.05f, DS3D_DEFERRED);
  // Front is +y and up is +z. The three settings are deferred so that the commit applies them
  // together.
  m_pListener->SetOrientation(0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, DS3D_DEFERRED);
  m_pListener->CommitDeferredSettings();
  return 1;
}

// Adds no reference: the pointer is borrowed, and it is null until a device has been created.
IDirectSound* AudioServices::GetPDS() {
  return m_pDS;
}

int AudioServices::SetListenerDistanceFactor(float factor, int immediate) {
  return m_pListener ? Result(m_pListener->SetDistanceFactor(factor, Apply(immediate))) : 0;
}

int AudioServices::SetListenerOrientation(float xFront, float yFront, float zFront, float xTop, float yTop, float zTop,
                                          int immediate) {
  return m_pListener
             ? Result(m_pListener->SetOrientation(xFront, yFront, zFront, xTop, yTop, zTop, Apply(immediate)))
             : 0;
}

int AudioServices::SetListenerPosition(float x, float y, float z, int immediate) {
  return m_pListener ? Result(m_pListener->SetPosition(x, y, z, Apply(immediate))) : 0;
}

int AudioServices::SetListenerRolloffFactor(float factor, int immediate) {
  return m_pListener ? Result(m_pListener->SetRolloffFactor(factor, Apply(immediate))) : 0;
}

int AudioServices::CommitDeferredSettings() {
  return m_pListener ? Result(m_pListener->CommitDeferredSettings()) : 0;
}

// The 0 for a missing listener lets a fade keep its unscaled step.
int AudioServices::GetListenerRolloffFactor(float* factor) {
  return m_pListener && factor ? Result(m_pListener->GetRolloffFactor(factor)) : 0;
}
