// GUIDs: fresh random ones from the system's random source, and their registry text
// ({XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}). The record itself and IsEqualGUID/GUID_NULL
// are base types.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win32/WinError.h"
#include "platform/win32/WinTypes.h"

using WCHAR = wchar_t;
using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using LPCLSID = CLSID*;
using LPIID = IID*;

#ifndef CO_E_CLASSSTRING
#define CO_E_CLASSSTRING ((HRESULT)0x800401F3L)
#endif
#ifndef RPC_S_OK
#define RPC_S_OK 0L
#endif
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_MULTITHREADED 0x0

// A random version-4 GUID. When the system cannot supply randomness the GUID is left
// untouched and a failure code is returned; there is no predictable fallback.
HRESULT CoCreateGuid(GUID* guid);

// Braced upper-case text into a wide buffer; returns the characters written with the
// terminator (39), or 0 when the buffer is too small.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int bufferMax);
// Strict braced text (either case) to a GUID; CO_E_CLASSSTRING (E_INVALIDARG for IIDs)
// when it is not exactly that form.
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
HRESULT IIDFromString(LPCOLESTR text, LPIID iid);

// The same text in narrow form, and its strict parse.
std::string GuidToString(REFGUID guid);
bool GuidFromString(const char* text, GUID* guid);

// The COM library needs no set-up here.
HRESULT CoInitialize(LPVOID reserved);
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
void CoUninitialize();
LPVOID CoTaskMemAlloc(SIZE_T size);
void CoTaskMemFree(LPVOID memory);

// Test support: makes CoCreateGuid fail as it does without a random source.
void SimulateGuidRandomSourceFailure(bool fail);
