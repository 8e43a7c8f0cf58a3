// Enumeration results collected into object lists: for each kind an item, a reference list
// that does not own its items, an owning list, and (for most kinds) an enumerator that fills
// the owning list from one platform enumeration.
#pragma once

#include <cstring>

#include "platform/dx/D3D7.h"
#include "platform/dx/DInput.h"
#include "base/dx/DXObject.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Collections.h"

class CDirect3DDevice2;
class CDirectDraw;
struct CDDSurfaceDesc;
class CDirectInput;
class CDirectInputDevice;

class CD3DDeviceEnumItem : public CObject {
 public:
  CD3DDeviceEnumItem() {
    std::memset(&m_Guid, 0, sizeof m_Guid);
    std::memset(&m_HWDesc, 0, sizeof m_HWDesc);
    std::memset(&m_HELDesc, 0, sizeof m_HELDesc);
  }
  GUID m_Guid;
  CString m_Description;
  CString m_Name;
  D3DDEVICEDESC7 m_HWDesc;
  D3DDEVICEDESC7 m_HELDesc;
};

class CTextureFormatsEnumItem : public CObject {
 public:
  CTextureFormatsEnumItem() {
    std::memset(&m_PixelFormat, 0, sizeof m_PixelFormat);
    m_PixelFormat.dwSize = sizeof(DDPIXELFORMAT);
  }
  DDPIXELFORMAT m_PixelFormat;
};

class CDisplayModesEnumItem : public CObject {
 public:
  CDisplayModesEnumItem() {
    std::memset(&m_SurfaceDesc, 0, sizeof m_SurfaceDesc);
    m_SurfaceDesc.dwSize = sizeof(DDSURFACEDESC2);
    m_SurfaceDesc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
  }
  DDSURFACEDESC2 m_SurfaceDesc;
};

class CDIDeviceEnumItem : public CObject {
 public:
  CDIDeviceEnumItem() {
    std::memset(&m_Instance, 0, sizeof m_Instance);
    m_Instance.dwSize = sizeof(DIDEVICEINSTANCEA);
  }
  DIDEVICEINSTANCEA m_Instance;
};

class CDIObjectsEnumItem : public CObject {
 public:
  CDIObjectsEnumItem() {
    std::memset(&m_Instance, 0, sizeof m_Instance);
    m_Instance.dwSize = sizeof(DIDEVICEOBJECTINSTANCEA);
  }
  DIDEVICEOBJECTINSTANCEA m_Instance;
};

// A driver as the DirectDraw or DirectSound enumeration reports it.
class CDriverEnumItem : public CObject {
 public:
  CDriverEnumItem() { std::memset(&m_Guid, 0, sizeof m_Guid); }
  // Set when the platform passed no GUID: the default driver (its GUID is all zero).
  BOOL m_bDefault = FALSE;
  GUID m_Guid;
  CString m_Description;
  CString m_DriverName;
};

class CDirectDrawEnumItem : public CDriverEnumItem {};
class CDirectSoundEnumItem : public CDriverEnumItem {};

// Typed access to a list of item pointers that does not own them.
template <class Item>
class EnumItemRefListT : public CObList {
 public:
  EnumItemRefListT() : CObList(10) {}
  Item* GetHead() { return static_cast<Item*>(CObList::GetHead()); }
  Item* GetTail() { return static_cast<Item*>(CObList::GetTail()); }
  Item* GetNext(POSITION& pos) { return static_cast<Item*>(CObList::GetNext(pos)); }
  Item* GetPrev(POSITION& pos) { return static_cast<Item*>(CObList::GetPrev(pos)); }
  Item* GetAt(POSITION pos) { return static_cast<Item*>(CObList::GetAt(pos)); }
  Item* RemoveHead() { return static_cast<Item*>(CObList::RemoveHead()); }
  Item* RemoveTail() { return static_cast<Item*>(CObList::RemoveTail()); }

  // Takes the item's node out of the list; the item itself is untouched.
  virtual void Remove(Item* item) {
    POSITION pos = Find(item);
    if (pos) RemoveAt(pos);
  }

  void ForEach(void (Item::*member)(DWORD), DWORD argument) {
    for (POSITION pos = GetHeadPosition(); pos;) (GetNext(pos)->*member)(argument);
  }
};

// The same list owning its items.
template <class Item, class Base>
class EnumItemListT : public Base {
 public:
  EnumItemListT() = default;
  EnumItemListT(const EnumItemListT&) = delete;
  EnumItemListT& operator=(const EnumItemListT&) = delete;
  ~EnumItemListT() override { DestroyAll(); }

  // Removes the item when it is in the list, and deletes it in any case.
  virtual void Destroy(Item* item) {
    if (!item) return;
    this->Remove(item);
    delete item;
  }
  void DestroyAll() {
    while (!this->IsEmpty()) delete this->RemoveHead();
  }
};

#define DX_DECLARE_ENUM_LISTS(K)                                                 \
  class C##K##EnumItemRefList : public EnumItemRefListT<C##K##EnumItem> {         \
    DECLARE_SERIAL(C##K##EnumItemRefList)                                       \
  };                                                                            \
  class C##K##EnumItemList : public EnumItemListT<C##K##EnumItem, C##K##EnumItemRefList> { \
    DECLARE_SERIAL(C##K##EnumItemList)                                          \
  };

DX_DECLARE_ENUM_LISTS(D3DDevice)
DX_DECLARE_ENUM_LISTS(TextureFormats)
DX_DECLARE_ENUM_LISTS(DisplayModes)
DX_DECLARE_ENUM_LISTS(DIDevice)
DX_DECLARE_ENUM_LISTS(DIObjects)
DX_DECLARE_ENUM_LISTS(DirectDraw)
DX_DECLARE_ENUM_LISTS(DirectSound)

class CTextureFormatsEnumerator : public CTextureFormatsEnumItemList {
 public:
  CTextureFormatsEnumerator() = default;
  explicit CTextureFormatsEnumerator(CDirect3DDevice2* device) { Enumerate(device); }
  void Enumerate(CDirect3DDevice2* device);
};

class CDisplayModesEnumerator : public CDisplayModesEnumItemList {
 public:
  CDisplayModesEnumerator() = default;
  CDisplayModesEnumerator(CDirectDraw* dd, DWORD flags, CDDSurfaceDesc* desc) { Enumerate(dd, flags, desc); }
  // Only empties the list: the display needs no mode list.
  void Enumerate(CDirectDraw* dd, DWORD flags, CDDSurfaceDesc* desc);
};

class CDIDeviceEnumerator : public CDIDeviceEnumItemList {
 public:
  CDIDeviceEnumerator() = default;
  CDIDeviceEnumerator(CDirectInput* input, DWORD devType, DWORD flags) { Enumerate(input, devType, flags); }
  void Enumerate(CDirectInput* input, DWORD devType, DWORD flags);
};

class CDIObjectsEnumerator : public CDIObjectsEnumItemList {
 public:
  CDIObjectsEnumerator() = default;
  CDIObjectsEnumerator(CDirectInputDevice* device, DWORD flags) { Enumerate(device, flags); }
  void Enumerate(CDirectInputDevice* device, DWORD flags);
};

class CDirectDrawEnumerator : public CDirectDrawEnumItemList {
 public:
  CDirectDrawEnumerator() = default;
  explicit CDirectDrawEnumerator(CDirectX* factory) { Enumerate(factory); }
  void Enumerate(CDirectX* factory);
};

class CDirectSoundEnumerator : public CDirectSoundEnumItemList {
 public:
  CDirectSoundEnumerator() = default;
  explicit CDirectSoundEnumerator(CDirectX* factory) { Enumerate(factory); }
  void Enumerate(CDirectX* factory);
};
