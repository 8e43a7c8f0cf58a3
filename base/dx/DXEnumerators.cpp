#include "dx/DXEnumerators.h"

#include "dx/Direct3DWrappers.h"
#include "dx/DirectInputWrappers.h"

#define DX_IMPLEMENT_ENUM_LISTS(K)                            \
  IMPLEMENT_SERIAL(C##K##EnumItemRefList, CObList, 1)         \
  IMPLEMENT_SERIAL(C##K##EnumItemList, C##K##EnumItemRefList, 1)

DX_IMPLEMENT_ENUM_LISTS(D3DDevice)
DX_IMPLEMENT_ENUM_LISTS(TextureFormats)
DX_IMPLEMENT_ENUM_LISTS(DisplayModes)
DX_IMPLEMENT_ENUM_LISTS(DIDevice)
DX_IMPLEMENT_ENUM_LISTS(DIObjects)
DX_IMPLEMENT_ENUM_LISTS(DirectDraw)
DX_IMPLEMENT_ENUM_LISTS(DirectSound)

namespace {

HRESULT CALLBACK AddTextureFormat(LPDDPIXELFORMAT format, LPVOID context) {
  if (format) {
    auto* item = new CTextureFormatsEnumItem;
    item->m_PixelFormat = *format;
    item->m_PixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    static_cast<CTextureFormatsEnumerator*>(context)->AddTail(item);
  }
  return D3DENUMRET_OK;
}

BOOL CALLBACK AddInputDevice(LPCDIDEVICEINSTANCEA instance, LPVOID context) {
  if (instance) {
    auto* item = new CDIDeviceEnumItem;
    item->m_Instance = *instance;
    item->m_Instance.dwSize = sizeof(DIDEVICEINSTANCEA);
    static_cast<CDIDeviceEnumerator*>(context)->AddTail(item);
  }
  return DIENUM_CONTINUE;
}

BOOL CALLBACK AddInputObject(LPCDIDEVICEOBJECTINSTANCEA instance, LPVOID context) {
  if (instance) {
    auto* item = new CDIObjectsEnumItem;
    item->m_Instance = *instance;
    item->m_Instance.dwSize = sizeof(DIDEVICEOBJECTINSTANCEA);
    static_cast<CDIObjectsEnumerator*>(context)->AddTail(item);
  }
  return DIENUM_CONTINUE;
}

template <class Item, class List>
void AddDriver(GUID* guid, LPCSTR description, LPCSTR name, List* list) {
  auto* item = new Item;
  item->m_bDefault = guid == nullptr;
  if (guid) item->m_Guid = *guid;
  item->m_Description = description ? description : "";
  item->m_DriverName = name ? name : "";
  list->AddTail(item);
}

BOOL CALLBACK AddDirectDrawDriver(GUID* guid, LPSTR description, LPSTR name, LPVOID context) {
  AddDriver<CDirectDrawEnumItem>(guid, description, name, static_cast<CDirectDrawEnumerator*>(context));
  return TRUE;
}

BOOL CALLBACK AddDirectSoundDriver(LPGUID guid, LPCSTR description, LPCSTR name, LPVOID context) {
  AddDriver<CDirectSoundEnumItem>(guid, description, name, static_cast<CDirectSoundEnumerator*>(context));
  return TRUE;
}

}  // namespace

void CTextureFormatsEnumerator::Enumerate(CDirect3DDevice2* device) {
  DestroyAll();
  if (device) device->EnumTextureFormats(AddTextureFormat, this);
}

void CDisplayModesEnumerator::Enumerate(CDirectDraw*, DWORD, CDDSurfaceDesc*) { DestroyAll(); }

void CDIDeviceEnumerator::Enumerate(CDirectInput* input, DWORD devType, DWORD flags) {
  DestroyAll();
  if (input) input->EnumDevices(devType, AddInputDevice, this, flags);
}

void CDIObjectsEnumerator::Enumerate(CDirectInputDevice* device, DWORD flags) {
  DestroyAll();
  if (device) device->EnumObjects(AddInputObject, this, flags);
}

void CDirectDrawEnumerator::Enumerate(CDirectX* factory) {
  DestroyAll();
  if (factory) factory->DirectDrawEnumerateA(AddDirectDrawDriver, this);
}

void CDirectSoundEnumerator::Enumerate(CDirectX* factory) {
  DestroyAll();
  if (factory) factory->DirectSoundEnumerateA(AddDirectSoundDriver, this);
}
