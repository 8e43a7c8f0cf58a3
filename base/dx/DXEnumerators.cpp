/*
 * Fills owning item lists from platform enumerations. An enumerator empties its list and, except
 * for display modes, hands the platform a callback with the list itself as context; the callback
 * copies each reported entry into a new item and appends it, so the list keeps the reported order.
 * The platform's result code is dropped, so an empty list can also mean a failed call.
 */
#include "base/dx/DXEnumerators.h"

#include "base/dx/Direct3DWrappers.h"
#include "base/dx/DirectInputWrappers.h"

// The owning list names the reference list as its base, and that one names CObList: the templates
// between them declare no runtime class, so the chain skips them.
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

// Each record enumerator keeps a copy of the record with its size field set to this build's size.
template <class Item, class List, class Record, class Stored>
void AddRecord(const Record* record, Stored Item::*field, void* context) {
  if (!record) return;
  auto* item = new Item;
  // Copied whole, since the platform's record need not outlive the callback.
  item->*field = *record;
  (item->*field).dwSize = sizeof(Stored);
  // The context must be the very List pointer that Enumerate passed as this; the cast back from
  // void* checks nothing.
  static_cast<List*>(context)->AddTail(item);
}

HRESULT CALLBACK AddTextureFormat(LPDDPIXELFORMAT format, LPVOID context) {
  AddRecord<CTextureFormatsEnumItem, CTextureFormatsEnumerator>(format, &CTextureFormatsEnumItem::m_PixelFormat,
                                                                context);
  // A cancel value here would end the enumeration after the first format.
  return D3DENUMRET_OK;
}

BOOL CALLBACK AddInputDevice(LPCDIDEVICEINSTANCEA instance, LPVOID context) {
  AddRecord<CDIDeviceEnumItem, CDIDeviceEnumerator>(instance, &CDIDeviceEnumItem::m_Instance, context);
  return DIENUM_CONTINUE;
}

BOOL CALLBACK AddInputObject(LPCDIDEVICEOBJECTINSTANCEA instance, LPVOID context) {
  AddRecord<CDIObjectsEnumItem, CDIObjectsEnumerator>(instance, &CDIObjectsEnumItem::m_Instance, context);
  return DIENUM_CONTINUE;
}

template <class Item, class List>
void AddDriver(GUID* guid, LPCSTR description, LPCSTR name, List* list) {
  auto* item = new Item;
  item->m_bDefault = guid == nullptr;
  // Without a GUID the zeros from the item's constructor stay, so m_bDefault is what marks the
  // default driver.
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
  // Emptying first makes a repeated call replace the old results; item pointers taken from the
  // list before are then dangling.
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
