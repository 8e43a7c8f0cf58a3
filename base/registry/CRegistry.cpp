#include "base/registry/CRegistry.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD kMaxString = 255;

HKEY CreateOrOpen(HKEY parent, LPCSTR name) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return nullptr;
  }
  return key;
}

}  // namespace

CRegistry::CRegistry(HKEY root, LPCSTR subKey) {
  const char* levels[] = {"Software", "VORNIX", "Quelvor 06", subKey};
  HKEY parent = root;
  for (const char* level : levels) {
    if (level == subKey && (!subKey || !*subKey)) break;
    HKEY key = CreateOrOpen(parent, level);
    if (!key) {
      CloseAll();
      return;
    }
    m_keys.Add(key);
    parent = key;
  }
  m_hKey = m_keys.GetSize() ? m_keys[m_keys.GetSize() - 1] : nullptr;
}

CRegistry::~CRegistry() { CloseAll(); }

void CRegistry::CloseAll() {
  // Every key is closed even when one fails, so none is left open.
  for (int i = m_keys.GetSize() - 1; i >= 0; --i) RegCloseKey(m_keys[i]);
  m_keys.RemoveAll();
  m_hKey = nullptr;
}

BOOL CRegistry::KeyExists(LPCSTR name) const {
  if (!m_hKey) return FALSE;
  HKEY key = nullptr;
  if (RegOpenKeyEx(m_hKey, name, 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
  RegCloseKey(key);
  return TRUE;
}

BOOL CRegistry::OpenKey(LPCSTR name, BOOL create) {
  if (!m_hKey) return FALSE;
  if (!create && !KeyExists(name)) return FALSE;
  HKEY key = CreateOrOpen(m_hKey, name);
  if (!key) return FALSE;
  m_keys.Add(key);
  m_hKey = key;
  return TRUE;
}

BOOL CRegistry::CloseKey() {
  if (!m_hKey) return FALSE;
  if (RegCloseKey(m_hKey) != ERROR_SUCCESS) return FALSE;
  m_keys.RemoveAt(m_keys.GetSize() - 1);
  m_hKey = m_keys.GetSize() ? m_keys[m_keys.GetSize() - 1] : nullptr;
  return TRUE;
}

BOOL CRegistry::DeleteKey(LPCSTR name) {
  return m_hKey && RegDeleteKey(m_hKey, name) == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL CRegistry::EnumKeys(CStringArray& names) const {
  if (!m_hKey) return FALSE;
  names.RemoveAll();
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD length = sizeof name;
    if (RegEnumKeyEx(m_hKey, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.Add(CString(name));
  }
  return TRUE;
}

BOOL CRegistry::GetString(LPCSTR name, CString& text) const {
  DWORD length = kMaxString;
  return GetString(name, text, length);
}

BOOL CRegistry::GetString(LPCSTR name, CString& text, DWORD& length) const {
  if (!m_hKey) return FALSE;
  char buffer[kMaxString + 1] = {};
  DWORD size = std::min(length, kMaxString);
  if (RegQueryValueEx(m_hKey, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS) {
    return FALSE;
  }
  length = size;
  // Stored bytes need not end in a terminator; the buffer has one more zero byte.
  if (size > 0 && buffer[0] != '\0') text = CString(buffer, static_cast<int>(strnlen(buffer, size)));
  return TRUE;
}

BOOL CRegistry::SetString(LPCSTR name, LPCSTR text) {
  if (!m_hKey) return FALSE;
  char buffer[kMaxString] = {};
  const size_t n = text ? strnlen(text, kMaxString - 1) : 0;
  if (n) std::memcpy(buffer, text, n);
  return RegSetValueEx(m_hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(buffer), static_cast<DWORD>(n + 1)) ==
                 ERROR_SUCCESS
             ? TRUE
             : FALSE;
}

BOOL CRegistry::SetString(LPCSTR name, LPCSTR text, DWORD length) {
  if (!m_hKey) return FALSE;
  if (!text) text = "";
  if (length == 0) length = static_cast<DWORD>(strnlen(text, kMaxString));
  length = std::min(length, kMaxString);
  return RegSetValueEx(m_hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), length) == ERROR_SUCCESS
             ? TRUE
             : FALSE;
}

BOOL CRegistry::GetLong(LPCSTR name, DWORD& value) const {
  if (!m_hKey) return FALSE;
  DWORD read = 0;
  DWORD size = sizeof read;
  if (RegQueryValueEx(m_hKey, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size) != ERROR_SUCCESS) {
    return FALSE;
  }
  value = read;
  return TRUE;
}

BOOL CRegistry::GetLong(LPCSTR name, long& value) const {
  DWORD read = 0;
  if (!GetLong(name, read)) return FALSE;
  value = static_cast<LONG>(read);
  return TRUE;
}

BOOL CRegistry::SetLong(LPCSTR name, DWORD value) {
  if (!m_hKey) return FALSE;
  return RegSetValueEx(m_hKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
                 ERROR_SUCCESS
             ? TRUE
             : FALSE;
}

BOOL CRegistry::GetBinary(LPCSTR name, void* buffer, DWORD& size) const {
  if (!m_hKey) return FALSE;
  DWORD got = size;
  if (RegQueryValueEx(m_hKey, name, nullptr, nullptr, static_cast<BYTE*>(buffer), &got) != ERROR_SUCCESS) {
    return FALSE;
  }
  size = got;
  return TRUE;
}

BOOL CRegistry::SetBinary(LPCSTR name, const void* bytes, DWORD size) {
  if (!m_hKey) return FALSE;
  return RegSetValueEx(m_hKey, name, 0, REG_BINARY, static_cast<const BYTE*>(bytes), size) == ERROR_SUCCESS ? TRUE
                                                                                                            : FALSE;
}
