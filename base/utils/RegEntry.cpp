#include "base/utils/RegEntry.h"

#include <cstdio>
#include <string>

#include "base/utils/CGUIDUtils.h"

namespace {

std::string IndexedName(const char* name, int index) {
  std::string full = name ? name : "";
  if (index >= 0) full += std::to_string(index);
  return full;
}

}  // namespace

RegEntry::RegEntry(HKEY root, const char* path) { OpenWith(root, path, KEY_ALL_ACCESS); }

RegEntry::~RegEntry() { Close(); }

RegEntry::RegEntry(const RegEntry& other) : m_index(other.m_index) {
  if (other.m_open) OpenWith(other.m_key, nullptr, other.m_access);
}

RegEntry& RegEntry::operator=(const RegEntry& other) {
  if (this == &other) return *this;
  Close();
  if (other.m_open) OpenWith(other.m_key, nullptr, other.m_access);
  m_index = other.m_index;
  return *this;
}

bool RegEntry::OpenWith(HKEY root, const char* path, REGSAM access) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, path, 0, access, &key) == ERROR_SUCCESS) {
    m_key = key;
    m_open = 1;
    m_access = access;
  }
  return m_open != 0;
}

bool RegEntry::CreateWith(HKEY root, const char* path, REGSAM access) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr) ==
      ERROR_SUCCESS) {
    m_key = key;
    m_open = 1;
    m_access = access;
  }
  return m_open != 0;
}

bool RegEntry::Open(HKEY root, const char* path) {
  Close();
  m_index = 0;
  return OpenWith(root, path, KEY_READ);
}

bool RegEntry::Close() {
  if (m_open) RegCloseKey(m_key);
  m_key = nullptr;
  m_open = 0;
  return true;
}

bool RegEntry::DoesValueExist(const char* name) const {
  if (!m_open) return false;
  DWORD size = 0;
  return RegQueryValueEx(m_key, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS && size > 0;
}

DWORD RegEntry::GetValue(const char* name, void* buffer, DWORD size) const {
  if (!m_open || !buffer) return 0;
  DWORD got = size;
  if (RegQueryValueEx(m_key, name, nullptr, nullptr, static_cast<BYTE*>(buffer), &got) != ERROR_SUCCESS) return 0;
  return got;
}

DWORD RegEntry::GetValue(const char* name, int index, void* buffer, DWORD size) const {
  return GetValue(IndexedName(name, index).c_str(), buffer, size);
}

bool RegEntry::SetValue(const char* name, const void* data, DWORD size, DWORD type) {
  if (!m_open) return false;
  return RegSetValueEx(m_key, name, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}

bool RegEntry::SetValue(const char* name, int index, const void* data, DWORD size, DWORD type) {
  return SetValue(IndexedName(name, index).c_str(), data, size, type);
}

bool RegEntry::NextValue(char* buffer, DWORD size) {
  if (!m_open || !buffer || size == 0) return false;
  if (RegEnumKey(m_key, m_index, buffer, size) != ERROR_SUCCESS) return false;
  ++m_index;
  return true;
}

bool RegEntry::DeleteKey(const char* name) {
  return m_open && RegDeleteKey(m_key, name) == ERROR_SUCCESS;
}

bool RegEntry::DeleteValue(const char* name) {
  return m_open && RegDeleteValue(m_key, name) == ERROR_SUCCESS;
}

CreateRegEntry::CreateRegEntry(HKEY root, const char* path) {
  if (!OpenWith(root, path, KEY_ALL_ACCESS)) CreateWith(root, path, KEY_ALL_ACCESS);
}

LibraryRegEntry::LibraryRegEntry(const GUID& library) {
  char text[39];
  CGUIDUtils::StringFromGUID(library, text);
  const std::string path = std::string(kProductKeyPath) + "\\Libraries\\" + text;
  OpenWith(HKEY_LOCAL_MACHINE, path.c_str(), KEY_READ);
}
