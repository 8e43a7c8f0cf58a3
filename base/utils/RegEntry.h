// Registry entries: one opened key with value access. CreateRegEntry makes its key when it
// is missing; LibraryRegEntry opens the key of an installed object library by its GUID.
#pragma once

#include <cstddef>

#include "platform/win32/Registry.h"
#include "platform/win32/WinTypes.h"

class RegEntry {
 public:
  // Opens the key with all access.
  RegEntry(HKEY root, const char* path);
  ~RegEntry();

  // A copy opens the key again, so each closes its own handle.
  RegEntry(const RegEntry& other);
  RegEntry& operator=(const RegEntry& other);

  // Closes any open key, restarts the enumeration and opens the key for reading.
  bool Open(HKEY root, const char* path);
  bool Close();

  bool DoesKeyExist() const { return m_open != 0; }
  // True when the value is there with at least one byte, whatever its length.
  bool DoesValueExist(const char* name) const;

  // The bytes read, 0 when the key is not open or the value is missing or longer than
  // `size`. Strings come back as stored: the caller terminates them.
  DWORD GetValue(const char* name, void* buffer, DWORD size) const;
  // The value named name followed by the decimal index ("Name3"); the name alone for a
  // negative index.
  DWORD GetValue(const char* name, int index, void* buffer, DWORD size) const;
  bool SetValue(const char* name, const void* data, DWORD size, DWORD type);
  bool SetValue(const char* name, int index, const void* data, DWORD size, DWORD type);

  // The name of the next sub-key of the enumeration; false at the end.
  bool NextValue(char* buffer, DWORD size);

  bool DeleteKey(const char* name);
  bool DeleteValue(const char* name);

  HKEY GetKey() const { return m_key; }

 protected:
  RegEntry() = default;
  // Opens with the given access; records success in the open flag.
  bool OpenWith(HKEY root, const char* path, REGSAM access);
  bool CreateWith(HKEY root, const char* path, REGSAM access);

 private:
  HKEY m_key = nullptr;
  BYTE m_open = 0;
  DWORD m_index = 0;
  REGSAM m_access = 0;
};

class CreateRegEntry : public RegEntry {
 public:
  // Opens the key with all access, creating it when it does not exist.
  CreateRegEntry(HKEY root, const char* path);
};

class LibraryRegEntry : public RegEntry {
 public:
  // Opens HKEY_LOCAL_MACHINE "Software\Vornix\Quelvor 06\Libraries\{GUID}" for reading.
  explicit LibraryRegEntry(const GUID& library);
};

// The product's key below HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER.
inline constexpr char kProductKeyPath[] = "Software\\Vornix\\Quelvor 06";
