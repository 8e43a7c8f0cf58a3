// Holders of DirectInput objects. Nothing in the program makes a DirectInput object; the
// holders forward to whatever interface they are given.
#pragma once

#include "platform/dx/DInput.h"
#include "base/dx/DXObject.h"

struct CDIDeviceInstance : DIDEVICEINSTANCEA {
  CDIDeviceInstance();
};

struct CDIDeviceObjectInstance : DIDEVICEOBJECTINSTANCEA {
  CDIDeviceObjectInstance();
};

class CDirectInputDevice;

class CDirectInput : public CDXObject {
 public:
  CDirectInput() = default;
  CDirectInput(const CDirectInput&) = delete;
  CDirectInput& operator=(const CDirectInput&) = delete;
  ~CDirectInput() override;

  // Adopts the caller's reference.
  virtual long Set(IDirectInputA* input);
  virtual void Release();
  void PreCreate(HINSTANCE instance);

  IDirectInputA* GetInterface() const { return m_lpDI; }

  long CreateDevice(const GUID& guid, CDirectInputDevice* out);
  long Initialize(HINSTANCE instance);
  long RunControlPanel(HWND owner);
  long EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback, LPVOID context, DWORD flags);
  long GetDeviceStatus(const GUID& guid);

 protected:
  IDirectInputA* m_lpDI = nullptr;
};

class CDirectInputDevice : public CDXObject {
 public:
  CDirectInputDevice() = default;
  CDirectInputDevice(const CDirectInputDevice&) = delete;
  CDirectInputDevice& operator=(const CDirectInputDevice&) = delete;
  ~CDirectInputDevice() override;

  // Adopts the caller's reference and queries the second interface of the device.
  virtual long Set(IDirectInputDeviceA* device);
  virtual void Release();

  IDirectInputDeviceA* GetInterface() const { return m_lpDID; }
  IDirectInputDevice2A* GetInterface2() const { return m_lpDID2; }

  long Acquire();
  long Unacquire();
  long GetCapabilities(DIDEVCAPS* caps);
  long EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context, DWORD flags);
  long GetProperty(const GUID& property, DIPROPHEADER* header);
  long SetProperty(const GUID& property, const DIPROPHEADER* header);
  long GetDeviceState(DWORD size, LPVOID buffer);
  long GetDeviceData(DIDEVICEOBJECTDATA* data, DWORD* count, DWORD flags);
  long SetDataFormat(const DIDATAFORMAT* format);
  long SetEventNotification(HANDLE event);
  long SetCooperativeLevel(HWND window, DWORD flags);
  long GetObjectInfo(CDIDeviceObjectInstance* info, DWORD object, DWORD how);
  long GetDeviceInfo(CDIDeviceInstance* info);
  long RunControlPanel(HWND owner);
  long Initialize(HINSTANCE instance, const GUID& guid);
  long Poll();

  // The dwType of the first object of that type, 0 when there is none.
  DWORD SearchObject(GUID objectType, DWORD flags);
  long SetPropertyDword(const GUID& property, DWORD value);
  long SetPropertyDword(const GUID& property, long object, DWORD value);
  long SetPropertyRange(const GUID& property, GUID objectType, long min, long max);
  long SetPropertyRange(const GUID& property, long object, long min, long max);

 protected:
  IDirectInputDeviceA* m_lpDID = nullptr;
  IDirectInputDevice2A* m_lpDID2 = nullptr;
};

class CDirectInputEffect : public CDXObject {
 public:
  CDirectInputEffect() = default;
  // Adopts the caller's reference.
  explicit CDirectInputEffect(IDirectInputEffect* effect) : m_lpEffect(effect) {}
  CDirectInputEffect(const CDirectInputEffect&) = delete;
  CDirectInputEffect& operator=(const CDirectInputEffect&) = delete;
  ~CDirectInputEffect() override;

 protected:
  IDirectInputEffect* m_lpEffect = nullptr;
};
