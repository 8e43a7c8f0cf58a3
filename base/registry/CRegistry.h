// The editor's settings store: a chain of opened registry keys below
// root\Software\VORNIX\Quelvor 06\<sub-key>, whose last key value operations act on.
#pragma once

#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"
#include "platform/win32/Registry.h"
#include "platform/win32/WinTypes.h"

class CRegistry {
 public:
  // Creates or opens each level with all access; an empty sub-key stops at the product
  // key. When a level fails, the levels already opened are closed and no key is current.
  CRegistry(HKEY root, LPCSTR subKey);
  ~CRegistry();
  CRegistry(const CRegistry&) = delete;
  CRegistry& operator=(const CRegistry&) = delete;

  BOOL Valid() const { return m_hKey != nullptr; }
  BOOL KeyExists(LPCSTR name) const;
  // Below the current key; without `create` it must exist. Becomes the current key.
  BOOL OpenKey(LPCSTR name, BOOL create);
  // Back to the previous key of the chain.
  BOOL CloseKey();
  BOOL DeleteKey(LPCSTR name);
  BOOL EnumKeys(CStringArray& names) const;

  // At most 255 bytes. A value stored empty reads as true with the text unchanged.
  BOOL GetString(LPCSTR name, CString& text) const;
  // `length` gives the most bytes to read (at most 255) and receives the bytes read.
  BOOL GetString(LPCSTR name, CString& text, DWORD& length) const;
  // The text and its terminator, cut to 254 characters so the stored value stays a
  // terminated string of at most 255 bytes.
  BOOL SetString(LPCSTR name, LPCSTR text);
  // Exactly `length` bytes of the text (its length when 0), at most 255.
  BOOL SetString(LPCSTR name, LPCSTR text, DWORD length);
  // The value is left unchanged when it cannot be read.
  BOOL GetLong(LPCSTR name, DWORD& value) const;
  BOOL GetLong(LPCSTR name, long& value) const;
  BOOL SetLong(LPCSTR name, DWORD value);
  // `size` gives the buffer's length and receives the bytes read.
  BOOL GetBinary(LPCSTR name, void* buffer, DWORD& size) const;
  BOOL SetBinary(LPCSTR name, const void* bytes, DWORD size);

  HKEY GetCurrentKey() const { return m_hKey; }

 private:
  void CloseAll();

  HKEY m_hKey = nullptr;
  // Every key this object opened, in order; handles are pointers, so not double words.
  CArray<HKEY, HKEY> m_keys;
};
