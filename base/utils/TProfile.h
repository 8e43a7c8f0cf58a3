// One section of a private-profile (ini) file; with no path, the main profile file.
#pragma once

#include <string>

#include "platform/win32/WinTypes.h"

class TProfile {
 public:
  // When the path names an existing file its full path is kept, else the path as given.
  TProfile(const char* section, const char* path = nullptr);

  int GetInt(const char* key, int defaultValue) const;
  // True when a non-empty text was read.
  bool GetString(const char* key, char* buffer, DWORD size, const char* defaultValue = "") const;
  bool WriteInt(const char* key, int value);
  bool WriteString(const char* key, const char* text);
  // Writes out what the platform keeps of the file; nothing without a path.
  void Flush();

  const std::string& GetSection() const { return m_section; }
  const std::string& GetPath() const { return m_path; }
  bool HasPath() const { return m_hasPath; }

 private:
  std::string m_section;
  std::string m_path;
  bool m_hasPath = false;
};
