// DirectInput declarations: the interfaces and records that the input holders forward to.
// Nothing here creates a DirectInput object; the program links no input library.
#pragma once

#include "platform/dx/DxCom.h"
#include "platform/win32/WinTypes.h"

#define DIRECTINPUT_VERSION 0x0800

// DIPH_ values go into dwHow and say how dwObj is to be read: the device as a whole, a byte offset
// in the data format, or an object id.
#define DIPH_DEVICE 0
#define DIPH_BYOFFSET 1
#define DIPH_BYID 2

#define DIDFT_ALL 0x00000000u
// An enumeration callback returns one of these two, so its BOOL result means "go on", not
// "succeeded".
#define DIENUM_STOP 0
#define DIENUM_CONTINUE 1

#define DIEDFL_ALLDEVICES 0x00000000u
#define DIEDFL_ATTACHEDONLY 0x00000001u

inline constexpr IID IID_IDirectInputA = {0x2F6E0A86, 0x39C8, 0x4C52, {0x9E, 0x11, 0x31, 0x0A, 0x5B, 0x17, 0x7E, 0x02}};
inline constexpr IID IID_IDirectInputDeviceA = {0x6D7E2B4A, 0x1C34, 0x4F0B, {0x8E, 0x52, 0x77, 0x0B, 0x3A, 0x41, 0x95, 0x63}};
inline constexpr IID IID_IDirectInputDevice2A = {0xA3D59F10, 0x6B2E, 0x4B88, {0x9C, 0x07, 0x1E, 0xF4, 0x62, 0x30, 0xD5, 0x19}};

#pragma pack(push, 1)
// Packed to one byte, so the size is the plain sum of the fields: 4 + 16 + 16 + 4 + 260 + 260 + 16
// + 2 + 2 = 580. The assertion below holds it to that.
struct DIDEVICEINSTANCEA {
  DWORD dwSize;
  GUID guidInstance;
  GUID guidProduct;
  DWORD dwDevType;
  CHAR tszInstanceName[260];
  CHAR tszProductName[260];
  GUID guidFFDriver;
  WORD wUsagePage;
  WORD wUsage;
};

// Without padding the fields add up to 316 bytes; a field added or widened here breaks the
// assertion below.
struct DIDEVICEOBJECTINSTANCEA {
  DWORD dwSize;
  GUID guidType;
  DWORD dwOfs;
  DWORD dwType;
  DWORD dwFlags;
  CHAR tszName[260];
  DWORD dwFFMaxForce;
  DWORD dwFFForceResolution;
  WORD wCollectionNumber;
  WORD wDesignatorIndex;
  WORD wUsagePage;
  WORD wUsage;
  DWORD dwDimension;
  WORD wExponent;
  WORD wReserved;
};

struct DIDEVCAPS {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwDevType;
  DWORD dwAxes;
  DWORD dwButtons;
  DWORD dwPOVs;
  DWORD dwFFSamplePeriod;
  DWORD dwFFMinTimeResolution;
  DWORD dwFirmwareRevision;
  DWORD dwHardwareRevision;
  DWORD dwFFDriverVersion;
};

struct DIDEVICEOBJECTDATA {
  DWORD dwOfs;
  DWORD dwData;
  DWORD dwTimeStamp;
  DWORD dwSequence;
};

// The common head of the property records, 16 bytes long. dwSize covers the whole record,
// dwHeaderSize this head alone.
struct DIPROPHEADER {
  DWORD dwSize;
  DWORD dwHeaderSize;
  DWORD dwObj;
  DWORD dwHow;
};

// diph has to stay first: GetProperty and SetProperty take a pointer to the head, and the value is
// found behind it. 16 + 4 gives the asserted 20 bytes.
struct DIPROPDWORD {
  DIPROPHEADER diph;
  DWORD dwData;
};

// Same layout rule as DIPROPDWORD, with two signed limits behind the head: 16 + 4 + 4 = 24.
struct DIPROPRANGE {
  DIPROPHEADER diph;
  LONG lMin;
  LONG lMax;
};

struct DIOBJECTDATAFORMAT {
  const GUID* pguid;
  DWORD dwOfs;
  DWORD dwType;
  DWORD dwFlags;
};

// rgodf points to an array of dwNumObjs entries, and dwObjSize is the size of one entry. Both
// records hold pointers, so their sizes depend on the pointer width.
struct DIDATAFORMAT {
  DWORD dwSize;
  DWORD dwObjSize;
  DWORD dwFlags;
  DWORD dwDataSize;
  DWORD dwNumObjs;
  DIOBJECTDATAFORMAT* rgodf;
};
#pragma pack(pop)

// These stop the build when packing or a basic type's width changes a record's layout.
static_assert(sizeof(DIDEVICEINSTANCEA) == 580);
static_assert(sizeof(DIDEVICEOBJECTINSTANCEA) == 316);
static_assert(sizeof(DIPROPDWORD) == 20);
static_assert(sizeof(DIPROPRANGE) == 24);

using LPDIDEVICEINSTANCEA = DIDEVICEINSTANCEA*;
using LPCDIDEVICEINSTANCEA = const DIDEVICEINSTANCEA*;
using LPDIDEVICEOBJECTINSTANCEA = DIDEVICEOBJECTINSTANCEA*;
using LPCDIDEVICEOBJECTINSTANCEA = const DIDEVICEOBJECTINSTANCEA*;
using LPDIDEVCAPS = DIDEVCAPS*;
using LPDIDEVICEOBJECTDATA = DIDEVICEOBJECTDATA*;
using LPDIPROPHEADER = DIPROPHEADER*;
using LPCDIPROPHEADER = const DIPROPHEADER*;
using LPCDIDATAFORMAT = const DIDATAFORMAT*;

using LPDIENUMDEVICESCALLBACKA = BOOL(CALLBACK*)(LPCDIDEVICEINSTANCEA instance, LPVOID context);
using LPDIENUMDEVICEOBJECTSCALLBACKA = BOOL(CALLBACK*)(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context);

// Declared ahead because CreateDevice below names a pointer to it.
struct IDirectInputDeviceA;
using LPDIRECTINPUTDEVICEA = IDirectInputDeviceA*;

// The order of declaration is the order of the virtual table, so methods must not be moved or
// inserted, here or in the device interface.
struct IDirectInputA : IUnknown {
  STDMETHOD(CreateDevice)(REFGUID guid, LPDIRECTINPUTDEVICEA* device, LPUNKNOWN outer) PURE;
  STDMETHOD(EnumDevices)(DWORD devType, LPDIENUMDEVICESCALLBACKA callback, LPVOID context, DWORD flags) PURE;
  STDMETHOD(GetDeviceStatus)(REFGUID guid) PURE;
  STDMETHOD(RunControlPanel)(HWND owner, DWORD flags) PURE;
  STDMETHOD(Initialize)(HINSTANCE instance, DWORD version) PURE;
};
using LPDIRECTINPUTA = IDirectInputA*;

struct IDirectInputDeviceA : IUnknown {
  STDMETHOD(GetCapabilities)(LPDIDEVCAPS caps) PURE;
  STDMETHOD(EnumObjects)(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context, DWORD flags) PURE;
  STDMETHOD(GetProperty)(REFGUID property, LPDIPROPHEADER header) PURE;
  STDMETHOD(SetProperty)(REFGUID property, LPCDIPROPHEADER header) PURE;
  STDMETHOD(Acquire)() PURE;
  STDMETHOD(Unacquire)() PURE;
  STDMETHOD(GetDeviceState)(DWORD size, LPVOID data) PURE;
  STDMETHOD(GetDeviceData)(DWORD objectDataSize, LPDIDEVICEOBJECTDATA data, LPDWORD count, DWORD flags) PURE;
  STDMETHOD(SetDataFormat)(LPCDIDATAFORMAT format) PURE;
  STDMETHOD(SetEventNotification)(HANDLE event) PURE;
  STDMETHOD(SetCooperativeLevel)(HWND window, DWORD flags) PURE;
  STDMETHOD(GetObjectInfo)(LPDIDEVICEOBJECTINSTANCEA info, DWORD object, DWORD how) PURE;
  STDMETHOD(GetDeviceInfo)(LPDIDEVICEINSTANCEA info) PURE;
  STDMETHOD(RunControlPanel)(HWND owner, DWORD flags) PURE;
  STDMETHOD(Initialize)(HINSTANCE instance, DWORD version, REFGUID guid) PURE;
};

// Poll is appended behind the inherited methods, so a pointer to this interface also serves as an
// IDirectInputDeviceA.
struct IDirectInputDevice2A : IDirectInputDeviceA {
  STDMETHOD(Poll)() PURE;
};
using LPDIRECTINPUTDEVICE2A = IDirectInputDevice2A*;

struct IDirectInputEffect : IUnknown {};
using LPDIRECTINPUTEFFECT = IDirectInputEffect*;
