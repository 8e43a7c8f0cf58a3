// Module resources: each module (the program, a shared library) registers a table of its
// resources at load time, generated from its resource script at build time. Lookups follow
// the Windows calls; the framework's search chain covers every registered module.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win32/WinTypes.h"

// One resource of a module's table. `type` is a standard type name ("RT_STRING",
// "RT_BITMAP", ...), a numbered type ("#241") or a custom type name ("WIZARD").
// Resources are named by `id` unless `name` is given (string names match regardless of
// case). Strings are one entry per id under RT_STRING, `data` the text without a
// terminator and `size` its length. The data must live as long as the process.
struct ResourceEntry {
  const char* type;
  unsigned id;
  const void* data;
  size_t size;
  const char* name = nullptr;
};

// Registers (or extends, when `name` was registered before) a module's resource table and
// returns its handle. A null or empty name stands for the program itself. The table itself
// is copied; the data it points to is not.
HMODULE RegisterResourceModule(const char* name, const ResourceEntry* entries, size_t count);

#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE(i) MAKEINTRESOURCEA(i)
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_MESSAGETABLE MAKEINTRESOURCE(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)
#define RT_DLGINIT MAKEINTRESOURCE(240)
#define RT_TOOLBAR MAKEINTRESOURCE(241)

// Numeric value of a standard type name such as "RT_BITMAP"; 0 when it is not one.
unsigned ResourceTypeNumber(const char* typeName);

// A null name gives the program's own module; otherwise the registered module of that name
// (case-insensitive, folder and ".dll"/".so" suffix ignored), null when there is none.
HMODULE GetModuleHandle(LPCSTR moduleName);
HINSTANCE AfxGetInstanceHandle();

// File of the executable or shared library that registered the module; empty when the
// handle is not a registered module.
std::string GetModulePathForHandle(HMODULE module);
// Whether the handle is one that RegisterResourceModule (or GetModuleHandle(NULL)) gave out.
bool IsResourceModule(HMODULE module);
// Registered name of a module ("" for the program); empty when unknown.
std::string GetModuleNameForHandle(HMODULE module);

// Windows semantics: copies at most bufferMax-1 characters and a terminator, returns the
// number copied; 0 when the string is missing (the buffer then holds an empty string).
// A null instance means the program's module.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
HRSRC FindResourceEx(HMODULE module, LPCSTR type, LPCSTR name, WORD language);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL resourceData);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL resourceData);

// The framework's resource handle: where loads go first (the program until changed).
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE instance);

// First module of the search chain (the resource handle, then every registered module in
// registration order) that holds the resource; the resource handle when none does.
HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type);

// Looks a string up along the search chain; false (and `out` untouched) when missing.
bool FindStringInResourceChain(UINT id, std::string* out);

// Adds a registered module to the search chain when it is not in it yet (registration
// already does that; extension libraries call this on attach).
void AddModuleToResourceChain(HMODULE module);
