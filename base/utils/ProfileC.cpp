/*
 * Reads and writes INI settings, with overflow.ini in the temporary directory as a second file
 * behind the named one. ProfileC asks ReadText with a marker as the default; getting the marker
 * back counts as a missing key and sends the lookup to the overflow file. A write goes there when
 * the named file refuses it. CachedProfileC answers ReadText from a per-file table, filled on
 * first use and dropped on each write through it. The typed getters and writers sit on top of
 * these calls.
 */
#include "base/utils/ProfileC.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/utils/ForceLocale.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/Profile.h"

namespace {

constexpr int kIntMarker = 16666;
constexpr char kTextMarker[] = "@!$";

// An empty result means that no usable temporary path was found, and the callers test for it
// before using the name. Trailing separators are removed so that exactly one precedes the file
// name.
std::string OverflowFileName() {
  char temp[MAX_PATH + 1] = {};
  const DWORD n = GetTempPath(sizeof temp, temp);
  if (n == 0 || n >= sizeof temp) return std::string();
  std::string name(temp, n);
  while (!name.empty() && (name.back() == '\\' || name.back() == '/')) name.pop_back();
  return name + "\\overflow.ini";
}

std::string Lower(std::string s) {
  // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
  // have.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const char* text) {
  std::string s = text ? text : "";
  const auto blank = [](unsigned char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  size_t start = 0;
  while (start < s.size() && blank(s[start])) ++start;
  return s.substr(start);
}

// A list of null-terminated names ending in an extra null, read whole whatever its length.
std::vector<std::string> ReadList(const char* section, const char* file) {
  std::vector<char> buffer(4096);
  for (;;) {
    const DWORD n = ::GetPrivateProfileStringA(section, nullptr, "", buffer.data(),
                                               static_cast<DWORD>(buffer.size()), file);
    // For a list the platform reports a cut-off result as size − 2, so n + 2 equal to the size
    // means the buffer was too small. It then grows fourfold from 4096 bytes; at 64 MiB the list
    // is taken as it stands.
    if (n + 2 < buffer.size() || buffer.size() >= (1u << 26)) {
      std::vector<std::string> names;
      for (const char* p = buffer.data(); *p; p += std::strlen(p) + 1) names.emplace_back(p);
      return names;
    }
    buffer.resize(buffer.size() * 4);
  }
}

// size must be at least 1, as size − 1 would wrap around at 0; the callers check this. Longer text
// is cut, and copied excludes the terminating null.
void CopyOut(const std::string& text, char* buffer, DWORD size, DWORD* copied) {
  const size_t n = std::min<size_t>(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  *copied = static_cast<DWORD>(n);
}

// The number at the start of the text; false when there is none.
bool ParseProfileFloat(const char* text, float* value) {
  char* end = nullptr;
  *value = text ? static_cast<float>(strtod_l(text, &end, ClassicLocale())) : 0.0f;
  // "1.5m" yields 1.5 and true; "abc" or a null text yields 0 and false.
  return text && end != text;
}

}  // namespace

float ProfileTextToFloat(const char* text) {
  float value = 0.0f;
  ParseProfileFloat(text, &value);
  return value;
}

// A missing key arrives as rule.missingText and is parsed like stored text. Empty text and text
// without a leading number have separate results, so a caller can tell the two apart.
float ReadProfileFloat(const ProfileTextRead& read, const ProfileNumberRule& rule) {
  std::vector<char> text(std::max<DWORD>(rule.bufferSize, 1), '\0');
  read(rule.missingText, text.data(), static_cast<DWORD>(text.size()));
  text.back() = '\0';
  if (text[0] == '\0') return rule.emptyValue;
  float value = 0.0f;
  return ParseProfileFloat(text.data(), &value) ? value : rule.noNumberValue;
}

float ReadProfileFloat(const char* section, const char* key, const char* file, const ProfileNumberRule& rule) {
  return ReadProfileFloat(
      [&](const char* missingText, char* buffer, DWORD size) {
        ::GetPrivateProfileStringA(section, key, missingText, buffer, size, file);
      },
      rule);
}

// The overflow path is fixed for the object's lifetime here, whereas GetOverflowName and
// DeleteOverflowIni work it out afresh.
ProfileC::ProfileC(const char* fileName) : m_fileName(fileName ? fileName : ""), m_overflowName(OverflowFileName()) {}

DWORD ProfileC::ReadText(const char* section, const char* key, const char* defaultValue, char* buffer, DWORD size,
                         const char* file) {
  // The leading :: selects the platform function; without it the call would reach the member of
  // the same name, which itself calls ReadText.
  return ::GetPrivateProfileStringA(section, key, defaultValue, buffer, size, file);
}

UINT ProfileC::GetPrivateProfileIntA(const char* section, const char* key, int defaultValue, const char* file) {
  // Through the text read, so that a cached profile answers it too; the number rules are
  // those of the platform's integer read: leading digits, optional sign.
  char text[64];
  char marker[16];
  std::snprintf(marker, sizeof marker, "%d", kIntMarker);
  ReadText(section, key, marker, text, sizeof text, file);
  const std::string s = Trim(text);
  if (s == marker) {
    // When the named file is the overflow file itself, a second lookup could add nothing, so the
    // default is returned directly.
    if (m_overflowName.empty() || m_overflowName == (file ? file : "")) return static_cast<UINT>(defaultValue);
    return ::GetPrivateProfileIntA(section, key, defaultValue, m_overflowName.c_str());
  }
  // "42abc" gives 42 and text without digits gives 0. A negative number passes through UINT and is
  // restored by the cast in GetInt.
  return static_cast<UINT>(std::strtol(s.c_str(), nullptr, 10));
}

DWORD ProfileC::GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                         char* buffer, DWORD size, const char* file) {
  if (!buffer || size == 0) return 0;
  // Room for the marker whatever the caller's buffer.
  std::vector<char> text(std::max<DWORD>(size, sizeof kTextMarker));
  const DWORD n = ReadText(section, key, kTextMarker, text.data(), static_cast<DWORD>(text.size()), file);
  // Any other reply, an empty value included, counts as present and hides an entry in the overflow
  // file.
  if (std::strcmp(text.data(), kTextMarker) != 0) {
    DWORD copied = 0;
    CopyOut(std::string(text.data(), n), buffer, size, &copied);
    return copied;
  }
  const char* fallback = defaultValue ? defaultValue : "";
  if (m_overflowName.empty()) {
    DWORD copied = 0;
    CopyOut(fallback, buffer, size, &copied);
    return copied;
  }
  return ::GetPrivateProfileStringA(section, key, fallback, buffer, size, m_overflowName.c_str());
}

bool ProfileC::WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file) {
  if (::WritePrivateProfileStringA(section, key, value, file)) return true;
  return !m_overflowName.empty() && ::WritePrivateProfileStringA(section, key, value, m_overflowName.c_str());
}

int ProfileC::GetInt(const char* section, const char* key, int defaultValue) {
  return static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, m_fileName.c_str()));
}

bool ProfileC::GetString(const char* section, const char* key, char* buffer, DWORD size) {
  if (!buffer || size == 0) return false;
  // False for a missing key and for an empty value alike.
  return GetPrivateProfileStringA(section, key, "", buffer, size, m_fileName.c_str()) > 0 && buffer[0] != '\0';
}

bool ProfileC::GetSubString(const char* section, const char* key, int index, char* buffer, DWORD size) {
  // Key "Item" with index 3 reads "Item3".
  const std::string name = std::string(key ? key : "") + std::to_string(index);
  return GetString(section, name.c_str(), buffer, size);
}

float ProfileC::GetFloat(const char* section, const char* key) {
  return ReadProfileFloat(
      [&](const char* missingText, char* buffer, DWORD size) {
        // Goes through the member read, so the cache and the overflow file apply, unlike the free
        // ReadProfileFloat that takes a file name.
        GetPrivateProfileStringA(section, key, missingText, buffer, size, m_fileName.c_str());
      },
      {"0.0", 256, 0.0f, 0.0f});
}

// count is 3 or 4, and out must hold that many floats. They are zeroed first, so GetPosition and
// Get4Tuple can copy them out even when the result is false.
bool ProfileC::GetTuple(const char* section, const char* key, float* out, int count) {
  for (int i = 0; i < count; ++i) out[i] = 0.0f;
  const std::string zeros = count == 3 ? "0,0,0" : "0,0,0,0";
  char text[256];
  GetPrivateProfileStringA(section, key, zeros.c_str(), text, sizeof text, m_fileName.c_str());
  // Text equal to the zeros default returns false, whether the key is missing or stored that way.
  if (zeros == text) return false;
  std::vector<float> numbers;
  for (const char* p = text;;) {
    // No splitting is needed because parsing stops at the comma. This relies on the classic
    // locale: with a decimal comma, "1,2" would read as one number.
    numbers.push_back(ProfileTextToFloat(p));
    p = std::strchr(p, ',');
    if (!p || static_cast<int>(numbers.size()) == count) break;
    ++p;
  }
  if (count == 3 && numbers.size() == 2) {
    // "x,z": a ground position without a height.
    out[0] = numbers[0];
    out[2] = numbers[1];
  } else {
    for (size_t i = 0; i < numbers.size(); ++i) out[i] = numbers[i];
  }
  return true;
}

bool ProfileC::GetPosition(const char* section, const char* key, float& x, float& y, float& z) {
  float v[3];
  const bool ok = GetTuple(section, key, v, 3);
  x = v[0];
  y = v[1];
  z = v[2];
  return ok;
}

bool ProfileC::Get4Tuple(const char* section, const char* key, float& a, float& b, float& c, float& d) {
  float v[4];
  const bool ok = GetTuple(section, key, v, 4);
  a = v[0];
  b = v[1];
  c = v[2];
  d = v[3];
  return ok;
}

bool ProfileC::WriteInt(const char* section, const char* key, int value) {
  return WritePrivateProfileStringA(section, key, std::to_string(value).c_str(), m_fileName.c_str());
}

bool ProfileC::WriteString(const char* section, const char* key, const char* text) {
  return WritePrivateProfileStringA(section, key, text, m_fileName.c_str());
}

bool ProfileC::WritePosition(const char* section, const char* key, float x, float y, float z) {
  char text[128];
  {
    // Numbers must be written with a decimal point, since a decimal comma would be taken for a
    // separator by GetTuple. The inner block ends the ForceLocale object before the file is
    // written.
    ForceLocale c;
    std::snprintf(text, sizeof text, "%f,%f,%f", x, y, z);
  }
  return WritePrivateProfileStringA(section, key, text, m_fileName.c_str());
}

// The caller owns the returned array and releases it with delete[]; it is null when there is no
// temporary path.
void ProfileC::GetOverflowName(char** name) {
  if (!name) return;
  const std::string overflow = OverflowFileName();
  if (overflow.empty()) {
    *name = nullptr;
    return;
  }
  *name = new char[overflow.size() + 1];
  std::memcpy(*name, overflow.c_str(), overflow.size() + 1);
}

bool ProfileC::DeleteOverflowIni() {
  const std::string overflow = OverflowFileName();
  return !overflow.empty() && DeleteFile(overflow.c_str());
}

// Reads every section and key of the file once; later calls return the stored table, so changes
// made outside this object are not noticed until an entry is dropped. The reference points into
// m_files and must not be used after a write erases that entry.
const CachedProfileC::FileCache& CachedProfileC::Load(const std::string& file) {
  auto found = m_files.find(file);
  if (found != m_files.end()) return found->second;
  FileCache cache;
  for (const std::string& section : ReadList(nullptr, file.c_str())) {
    for (const std::string& key : ReadList(section.c_str(), file.c_str())) {
      std::vector<char> value(4096);
      for (;;) {
        const DWORD n = ::GetPrivateProfileStringA(section.c_str(), key.c_str(), "", value.data(),
                                                   static_cast<DWORD>(value.size()), file.c_str());
        // A single value that was cut off is reported as size − 1, one more than for a list, hence
        // n + 1 here against n + 2 in ReadList.
        if (n + 1 < value.size() || value.size() >= (1u << 24)) break;
        value.resize(value.size() * 4);
      }
      // Lower-cased, trimmed names make lookups ignore case and outer blanks; ReadText must build
      // its key the same way. emplace keeps the first of duplicate names.
      cache.values.emplace(std::make_pair(Lower(Trim(section.c_str())), Lower(Trim(key.c_str()))), value.data());
    }
  }
  return m_files.emplace(file, std::move(cache)).first->second;
}

DWORD CachedProfileC::ReadText(const char* section, const char* key, const char* defaultValue, char* buffer,
                               DWORD size, const char* file) {
  if (!buffer || size == 0) return 0;
  // A null section or key asks the platform for a list of names, which the table does not serve,
  // so such reads go to the file.
  if (!section || !key || !file) return ProfileC::ReadText(section, key, defaultValue, buffer, size, file);
  const FileCache& cache = Load(file);
  auto found = cache.values.find(std::make_pair(Lower(Trim(section)), Lower(Trim(key))));
  DWORD copied = 0;
  // A missing key gives the default with its trailing blanks cut, as the file read does.
  std::string fallback = defaultValue ? defaultValue : "";
  while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t')) fallback.pop_back();
  CopyOut(found != cache.values.end() ? found->second : fallback, buffer, size, &copied);
  return copied;
}

bool CachedProfileC::WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                                const char* file) {
  // Dropped whatever the outcome of the write, so the next read loads the file again.
  m_files.erase(file ? file : "");
  return ProfileC::WritePrivateProfileStringA(section, key, value, file);
}
