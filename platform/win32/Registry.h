// The registry: two hives (per-user and machine-wide), each kept as a text file of our own.
// Key and value names compare case-insensitively; values keep their type and bytes exactly.
#pragma once

#include <string>

#include "platform/win32/WinError.h"
#include "platform/win32/WinTypes.h"

using REGSAM = DWORD;
using LSTATUS = LONG;

// The Windows values, sign-extended as on a 64-bit system.
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(0x80000001))))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(0x80000002))))

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_DWORD_LITTLE_ENDIAN 4u
#define REG_DWORD_BIG_ENDIAN 5u
#define REG_LINK 6u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u
#define REG_QWORD_LITTLE_ENDIAN 11u

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
#define KEY_READ 0x20019u
#define KEY_EXECUTE 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_ALL_ACCESS 0xF003Fu

#define REG_OPTION_RESERVED 0x0000u
#define REG_OPTION_NON_VOLATILE 0x0000u
#define REG_OPTION_VOLATILE 0x0001u

#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

// Security attributes are accepted and ignored, so any pointer (usually null) will do.
LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                    REGSAM desired, const void* securityAttributes, PHKEY result,
                    LPDWORD disposition);
LONG RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result);
LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result);
LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result);
LONG RegCloseKey(HKEY key);
LONG RegFlushKey(HKEY key);

LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                     LPDWORD dataSize);
LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                   DWORD dataSize);
LONG RegDeleteValue(HKEY key, LPCSTR valueName);

// Sub-keys are listed in case-insensitive name order, values in the order they were made.
LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved,
                  LPSTR keyClass, LPDWORD classLength, LPFILETIME lastWriteTime);
LONG RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameLength);
LONG RegEnumValue(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameLength,
                  LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
LONG RegQueryInfoKey(HKEY key, LPSTR keyClass, LPDWORD classLength, LPDWORD reserved,
                     LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                     LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                     LPDWORD securityDescriptorSize, LPFILETIME lastWriteTime);

// Deletes a key without sub-keys (ERROR_ACCESS_DENIED when it has some, as on Windows).
LONG RegDeleteKey(HKEY key, LPCSTR subKey);

#define RegCreateKeyExA RegCreateKeyEx
#define RegCreateKeyA RegCreateKey
#define RegOpenKeyExA RegOpenKeyEx
#define RegOpenKeyA RegOpenKey
#define RegQueryValueExA RegQueryValueEx
#define RegSetValueExA RegSetValueEx
#define RegDeleteValueA RegDeleteValue
#define RegEnumKeyExA RegEnumKeyEx
#define RegEnumKeyA RegEnumKey
#define RegEnumValueA RegEnumValue
#define RegQueryInfoKeyA RegQueryInfoKey
#define RegDeleteKeyA RegDeleteKey

// The file that holds a hive ("" for a handle that is not a hive root). The folder comes from
// $LAYVANE_HOME/registry when set, else the XDG config (per-user) and data (machine) folders.
std::string RegistryHivePath(HKEY root);

// True when this process can change the hive: its folder exists or can be made, and both the
// folder (new versions are renamed into it) and an existing hive file are writable.
bool RegistryHiveWritable(HKEY root);

// Forgets every cached hive and open handle and reads the location variables again.
void ResetRegistryForTests();
