#include "base/dx/DirectInputWrappers.h"

#include <cstring>

#include "base/dx/ComRelease.h"
#include "platform/dx/DDraw.h"

CDIDeviceInstance::CDIDeviceInstance() {
  std::memset(static_cast<DIDEVICEINSTANCEA*>(this), 0, sizeof(DIDEVICEINSTANCEA));
  dwSize = sizeof(DIDEVICEINSTANCEA);
}

CDIDeviceObjectInstance::CDIDeviceObjectInstance() {
  std::memset(static_cast<DIDEVICEOBJECTINSTANCEA*>(this), 0, sizeof(DIDEVICEOBJECTINSTANCEA));
  dwSize = sizeof(DIDEVICEOBJECTINSTANCEA);
}

// ---------------------------------------------------------------------------------------
// CDirectInput

CDirectInput::~CDirectInput() { CDirectInput::Release(); }

long CDirectInput::Set(IDirectInputA* input) {
  Release();
  m_lpDI = input;
  return 0;
}

void CDirectInput::Release() { ReleaseAndClear(m_lpDI); }

void CDirectInput::PreCreate(HINSTANCE) { Release(); }

long CDirectInput::CreateDevice(const GUID& guid, CDirectInputDevice* out) {
  if (!m_lpDI || !out) return DDERR_INVALIDPARAMS;
  IDirectInputDeviceA* device = nullptr;
  HRESULT hr = m_lpDI->CreateDevice(guid, &device, nullptr);
  if (SUCCEEDED(hr)) out->Set(device);
  return hr;
}

long CDirectInput::Initialize(HINSTANCE instance) {
  return m_lpDI ? m_lpDI->Initialize(instance, DIRECTINPUT_VERSION) : DDERR_NOTINITIALIZED;
}
long CDirectInput::RunControlPanel(HWND owner) {
  return m_lpDI ? m_lpDI->RunControlPanel(owner, 0) : DDERR_NOTINITIALIZED;
}
long CDirectInput::EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback, LPVOID context, DWORD flags) {
  return m_lpDI ? m_lpDI->EnumDevices(devType, callback, context, flags) : DDERR_NOTINITIALIZED;
}
long CDirectInput::GetDeviceStatus(const GUID& guid) {
  return m_lpDI ? m_lpDI->GetDeviceStatus(guid) : DDERR_NOTINITIALIZED;
}

// ---------------------------------------------------------------------------------------
// CDirectInputDevice

CDirectInputDevice::~CDirectInputDevice() { CDirectInputDevice::Release(); }

void CDirectInputDevice::Release() {
  ReleaseAndClear(m_lpDID2);
  ReleaseAndClear(m_lpDID);
}

long CDirectInputDevice::Set(IDirectInputDeviceA* device) {
  Release();
  if (!device) return 0;
  m_lpDID = device;
  return device->QueryInterface(IID_IDirectInputDevice2A, reinterpret_cast<LPVOID*>(&m_lpDID2));
}

#define DEVICE_OR_FAIL \
  if (!m_lpDID) return DDERR_NOTINITIALIZED

long CDirectInputDevice::Acquire() {
  DEVICE_OR_FAIL;
  return m_lpDID->Acquire();
}
long CDirectInputDevice::Unacquire() {
  DEVICE_OR_FAIL;
  return m_lpDID->Unacquire();
}
long CDirectInputDevice::GetCapabilities(DIDEVCAPS* caps) {
  DEVICE_OR_FAIL;
  return m_lpDID->GetCapabilities(caps);
}
long CDirectInputDevice::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context, DWORD flags) {
  DEVICE_OR_FAIL;
  return m_lpDID->EnumObjects(callback, context, flags);
}
long CDirectInputDevice::GetProperty(const GUID& property, DIPROPHEADER* header) {
  DEVICE_OR_FAIL;
  return m_lpDID->GetProperty(property, header);
}
long CDirectInputDevice::SetProperty(const GUID& property, const DIPROPHEADER* header) {
  DEVICE_OR_FAIL;
  return m_lpDID->SetProperty(property, header);
}
long CDirectInputDevice::GetDeviceState(DWORD size, LPVOID buffer) {
  DEVICE_OR_FAIL;
  return m_lpDID->GetDeviceState(size, buffer);
}
long CDirectInputDevice::GetDeviceData(DIDEVICEOBJECTDATA* data, DWORD* count, DWORD flags) {
  DEVICE_OR_FAIL;
  return m_lpDID->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, count, flags);
}
long CDirectInputDevice::SetDataFormat(const DIDATAFORMAT* format) {
  DEVICE_OR_FAIL;
  return m_lpDID->SetDataFormat(format);
}
long CDirectInputDevice::SetEventNotification(HANDLE event) {
  DEVICE_OR_FAIL;
  return m_lpDID->SetEventNotification(event);
}
long CDirectInputDevice::SetCooperativeLevel(HWND window, DWORD flags) {
  DEVICE_OR_FAIL;
  return m_lpDID->SetCooperativeLevel(window, flags);
}
long CDirectInputDevice::GetObjectInfo(CDIDeviceObjectInstance* info, DWORD object, DWORD how) {
  DEVICE_OR_FAIL;
  return m_lpDID->GetObjectInfo(info, object, how);
}
long CDirectInputDevice::GetDeviceInfo(CDIDeviceInstance* info) {
  DEVICE_OR_FAIL;
  return m_lpDID->GetDeviceInfo(info);
}
long CDirectInputDevice::RunControlPanel(HWND owner) {
  DEVICE_OR_FAIL;
  return m_lpDID->RunControlPanel(owner, 0);
}
long CDirectInputDevice::Initialize(HINSTANCE instance, const GUID& guid) {
  DEVICE_OR_FAIL;
  return m_lpDID->Initialize(instance, DIRECTINPUT_VERSION, guid);
}
long CDirectInputDevice::Poll() {
  if (!m_lpDID2) return DDERR_NOTINITIALIZED;
  return m_lpDID2->Poll();
}

namespace {
struct ObjectSearch {
  GUID type;
  bool found = false;
  DIDEVICEOBJECTINSTANCEA object{};
};

BOOL CALLBACK FindObject(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context) {
  auto* search = static_cast<ObjectSearch*>(context);
  if (object && IsEqualGUID(object->guidType, search->type)) {
    search->object = *object;
    search->found = true;
    return DIENUM_STOP;
  }
  return DIENUM_CONTINUE;
}

DIPROPHEADER Header(DWORD size, DWORD object, DWORD how) {
  DIPROPHEADER h;
  h.dwSize = size;
  h.dwHeaderSize = sizeof(DIPROPHEADER);
  h.dwObj = object;
  h.dwHow = how;
  return h;
}
}  // namespace

DWORD CDirectInputDevice::SearchObject(GUID objectType, DWORD flags) {
  ObjectSearch search;
  search.type = objectType;
  EnumObjects(FindObject, &search, flags);
  return search.found ? search.object.dwType : 0;
}

long CDirectInputDevice::SetPropertyDword(const GUID& property, DWORD value) {
  DIPROPDWORD p;
  p.diph = Header(sizeof(DIPROPDWORD), 0, DIPH_DEVICE);
  p.dwData = value;
  return SetProperty(property, &p.diph);
}

long CDirectInputDevice::SetPropertyDword(const GUID& property, long object, DWORD value) {
  DIPROPDWORD p;
  p.diph = Header(sizeof(DIPROPDWORD), static_cast<DWORD>(object), DIPH_BYOFFSET);
  p.dwData = value;
  return SetProperty(property, &p.diph);
}

long CDirectInputDevice::SetPropertyRange(const GUID& property, GUID objectType, long min, long max) {
  DWORD id = SearchObject(objectType, DIDFT_ALL);
  DIPROPRANGE p;
  p.diph = Header(sizeof(DIPROPRANGE), id, DIPH_BYID);
  p.lMin = min;
  p.lMax = max;
  return SetProperty(property, &p.diph);
}

long CDirectInputDevice::SetPropertyRange(const GUID& property, long object, long min, long max) {
  DIPROPRANGE p;
  p.diph = Header(sizeof(DIPROPRANGE), static_cast<DWORD>(object), DIPH_BYOFFSET);
  p.lMin = min;
  p.lMax = max;
  return SetProperty(property, &p.diph);
}

CDirectInputEffect::~CDirectInputEffect() { ReleaseAndClear(m_lpEffect); }
