// A private-profile (ini) file with an overflow file: settings that cannot be written to
// the main file go to "overflow.ini" in the temporary folder, and reads that miss in the
// main file look there. A main-file value of 16666 or "@!$" marks a miss, so those two
// values cannot be stored in the main file.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "platform/win32/WinTypes.h"

class ProfileC {
 public:
  explicit ProfileC(const char* fileName);
  virtual ~ProfileC() = default;

  int GetInt(const char* section, const char* key, int defaultValue);
  // True when a non-empty text was read.
  bool GetString(const char* section, const char* key, char* buffer, DWORD size);
  // The key named key followed by the decimal index.
  bool GetSubString(const char* section, const char* key, int index, char* buffer, DWORD size);
  float GetFloat(const char* section, const char* key);
  // "x,y,z" (two numbers give x and z); false for "0,0,0". Outputs start at 0.
  bool GetPosition(const char* section, const char* key, float& x, float& y, float& z);
  bool Get4Tuple(const char* section, const char* key, float& a, float& b, float& c, float& d);

  // To the main file, else to the overflow file; true when either write worked.
  bool WriteInt(const char* section, const char* key, int value);
  bool WriteString(const char* section, const char* key, const char* text);
  bool WritePosition(const char* section, const char* key, float x, float y, float z);

  const std::string& GetFileName() const { return m_fileName; }

  // A new[] copy of the overflow file name (null without a temporary folder); the caller
  // deletes it with delete[].
  static void GetOverflowName(char** name);
  static bool DeleteOverflowIni();

 protected:
  // The reads and write of the rules above for a file named by the caller; a key in
  // neither file reads as the caller's default. Virtual so that a cached profile can answer
  // reads from memory.
  virtual UINT GetPrivateProfileIntA(const char* section, const char* key, int defaultValue, const char* file);
  virtual DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                         char* buffer, DWORD size, const char* file);
  virtual bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                          const char* file);

  // Reads the raw text of one file with no fallback.
  virtual DWORD ReadText(const char* section, const char* key, const char* defaultValue, char* buffer,
                         DWORD size, const char* file);

 private:
  // Three or four comma-separated numbers with the marker rule; false for all zeros.
  bool GetTuple(const char* section, const char* key, float* out, int count);

  std::string m_fileName;
  std::string m_overflowName;
};

// A ProfileC that reads each file once and answers later reads from memory; a write
// through it drops what it holds of that file.
class CachedProfileC : public ProfileC {
 public:
  explicit CachedProfileC(const char* fileName) : ProfileC(fileName) {}

 protected:
  DWORD ReadText(const char* section, const char* key, const char* defaultValue, char* buffer, DWORD size,
                 const char* file) override;
  bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                  const char* file) override;

 private:
  struct FileCache {
    // Keys and sections compare ignoring ASCII case, as in the files themselves.
    std::map<std::pair<std::string, std::string>, std::string> values;
  };
  const FileCache& Load(const std::string& file);

  std::map<std::string, FileCache> m_files;
};

// Locale-independent number text of the profile files; 0 when it holds no number.
float ProfileTextToFloat(const char* text);

// How one reader of the profile files reads a number key: the text a missing key reads as,
// the buffer the value is read into (a longer value is cut to fit), and the numbers of an
// empty value and of one that does not start with a number.
struct ProfileNumberRule {
  const char* missingText;
  DWORD bufferSize;
  float emptyValue;
  float noNumberValue;
};

// Fills buffer (size bytes) with the key's text, or with missingText where the key is missing.
using ProfileTextRead = std::function<void(const char* missingText, char* buffer, DWORD size)>;

// The one read of a number from a profile file, through the caller's text read (a ProfileC's
// marker and overflow rule, or the file itself) and by the caller's rule.
float ReadProfileFloat(const ProfileTextRead& read, const ProfileNumberRule& rule);
// The same, straight from the file.
float ReadProfileFloat(const char* section, const char* key, const char* file, const ProfileNumberRule& rule);
