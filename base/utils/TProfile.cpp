/*
 * Reads and writes the keys of one ini section, through the private-profile calls when the
 * constructor was given a path and through the main profile otherwise. The constructor settles
 * that choice and the file name once, and the other methods only look them up.
 */
#include "base/utils/TProfile.h"

#include "platform/win32/FileApi.h"
#include "platform/win32/Profile.h"

TProfile::TProfile(const char* section, const char* path) : m_section(section ? section : "") {
  if (!path) return;
  // The pointer decides, not the text: an empty path still counts as a path.
  m_hasPath = true;
  m_path = path;
  OFSTRUCT of{};
  if (OpenFile(path, &of, OF_EXIST) != HFILE_ERROR) m_path = of.szPathName;
}

int TProfile::GetInt(const char* key, int defaultValue) const {
  if (!m_hasPath) return static_cast<int>(GetProfileInt(m_section.c_str(), key, defaultValue));
  return static_cast<int>(GetPrivateProfileIntA(m_section.c_str(), key, defaultValue, m_path.c_str()));
}

bool TProfile::GetString(const char* key, char* buffer, DWORD size, const char* defaultValue) const {
  if (!buffer || size == 0) return false;
  const DWORD n = m_hasPath
                      ? GetPrivateProfileStringA(m_section.c_str(), key, defaultValue, buffer, size, m_path.c_str())
                      : GetProfileString(m_section.c_str(), key, defaultValue, buffer, size);
  // The count includes a copied default, so a missing key with a non-empty default also gives
  // true.
  return n > 0;
}

bool TProfile::WriteInt(const char* key, int value) { return WriteString(key, std::to_string(value).c_str()); }

bool TProfile::WriteString(const char* key, const char* text) {
  if (!m_hasPath) return WriteProfileString(m_section.c_str(), key, text) != FALSE;
  return WritePrivateProfileStringA(m_section.c_str(), key, text, m_path.c_str()) != FALSE;
}

void TProfile::Flush() {
  if (m_hasPath) WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_path.c_str());
}
