#include "turfdex/registry/CourseInfoC.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "base/utils/CGUIDUtils.h"
#include "base/utils/ProfileC.h"
#include "base/utils/UserData.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Registry.h"

const char kCoursesKeyPath[] = "Software\\Vornix\\Quelvor 06\\Courses";
const char kLibrariesKeyPath[] = "Software\\Vornix\\Quelvor 06\\Libraries";

namespace {

constexpr char kOldCoursesKeyPath[] = "Software\\Vornix\\Quelvor 2004\\Courses";
constexpr char kOldLibrariesKeyPath[] = "Software\\Vornix\\Quelvor 2004\\Libraries";
constexpr DWORD kStringBufferSize = 260;

std::string GuidText(const GUID& guid) {
  char text[40] = {};
  CGUIDUtils::StringFromGUID(guid, text);
  return text;
}

// A string value as stored, cut at its first zero (stored strings need not be terminated).
bool ReadString(const RegEntry& entry, const char* name, std::string& out) {
  char buffer[kStringBufferSize + 1] = {};
  const DWORD read = entry.GetValue(name, buffer, kStringBufferSize);
  if (read == 0) {
    return false;
  }
  buffer[read] = 0;
  out = buffer;
  return true;
}

bool ReadDword(const RegEntry& entry, const char* name, DWORD& out) {
  DWORD value = 0;
  if (entry.GetValue(name, &value, sizeof(value)) != sizeof(value)) {
    return false;
  }
  out = value;
  return true;
}

void CopyOut(const std::string& text, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) {
    return;
  }
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
}

// Position of the first case-insensitive occurrence of `needle`, or npos.
size_t FindNoCase(const std::string& text, const char* needle) {
  const size_t n = std::strlen(needle);
  for (size_t i = 0; i + n <= text.size(); ++i) {
    if (strncasecmp(text.c_str() + i, needle, n) == 0) {
      return i;
    }
  }
  return std::string::npos;
}

}  // namespace

CourseRegEntry::CourseRegEntry(const GUID& guid, const char* keyPath) : m_guid(guid) {
  const std::string name = GuidText(guid);
  const struct {
    HKEY root;
    std::string path;
  } places[] = {
      {HKEY_LOCAL_MACHINE, std::string(keyPath != nullptr ? keyPath : "") + "\\" + name},
      {HKEY_CURRENT_USER, std::string(keyPath != nullptr ? keyPath : "") + "\\" + name},
      {HKEY_LOCAL_MACHINE, std::string(kOldCoursesKeyPath) + "\\" + name},
      {HKEY_LOCAL_MACHINE, std::string(kOldLibrariesKeyPath) + "\\" + name},
  };
  for (const auto& place : places) {
    if (Open(place.root, place.path.c_str())) {
      m_root = place.root;
      m_path = place.path;
      return;
    }
  }
}

bool CourseInfoC::ReadRequired(CourseRegEntry& entry, const char* name, std::string& out) const {
  return ReadString(entry, name, out);
}

void CourseInfoC::ReadOptional(CourseRegEntry& entry, const char* name, std::string& out) const {
  if (!ReadString(entry, name, out)) {
    out.clear();
  }
}

bool CourseInfoC::Init(const GUID& guid) {
  CourseRegEntry entry(guid, kCoursesKeyPath);
  return Init(entry, guid);
}

bool CourseInfoC::Init(CourseRegEntry& entry, const GUID& guid) {
  m_guid = guid;
  if (!ReadRequired(entry, "Name", m_name) || !ReadRequired(entry, "Filename", m_fileName)) {
    return false;
  }
  // The file name keeps its case: on this system a lower-cased path may name no file.
  ReadOptional(entry, "Picture", m_picture);
  ReadOptional(entry, "Music", m_music);
  ReadOptional(entry, "AVI", m_avi);
  ReadOptional(entry, "Text", m_text);
  ReadOptional(entry, "Audio", m_audio);
  ReadOptional(entry, "Flag", m_flag);
  ReadOptional(entry, "Logo", m_logo);
  DWORD inHouse = 0;
  m_inHouse = ReadDword(entry, "InHouse", inHouse) && inHouse == 1;
  ReadDword(entry, "IsFullSwap", m_fullSwap);
  ReadDword(entry, "SwapFileSize", m_swapSize);
  return true;
}

bool CourseInfoC::WriteDword(const char* name, DWORD value) const {
  CourseRegEntry found(m_guid, kCoursesKeyPath);
  if (!found.DoesKeyExist()) {
    return false;
  }
  RegEntry writable(found.FoundRoot(), found.FoundPath().c_str());
  return writable.DoesKeyExist() && writable.SetValue(name, &value, sizeof(value), REG_BINARY);
}

bool CourseInfoC::IsFullSwap(DWORD value) {
  m_fullSwap = value;
  return WriteDword("IsFullSwap", value);
}

bool CourseInfoC::SwapSize(DWORD value) {
  m_swapSize = value;
  return WriteDword("SwapFileSize", value);
}

char* CourseInfoC::GetSwapPath(char* buffer, size_t size) {
  CopyOut("", buffer, size);
  RegEntry product(HKEY_LOCAL_MACHINE, kProductKeyPath);
  std::string path;
  if (!ReadString(product, "SwapFiles", path)) {
    std::string target;
    if (!ReadString(product, "LAYV_TARGET", target)) {
      return buffer;
    }
    path = target + "\\SwapFiles";
    // Stored with its terminator, as every string value.
    product.SetValue("SwapFiles", path.c_str(), DWORD(path.size() + 1), REG_SZ);
  }
  if (::GetFileAttributes(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    ::CreateDirectory(path.c_str(), nullptr);
  }
  CopyOut(path, buffer, size);
  return buffer;
}

char* CourseInfoC::GetSwapFile(char* buffer, size_t size) const {
  char folder[MAX_PATH] = {};
  GetSwapPath(folder, sizeof(folder));
  CopyOut(std::string(folder) + "\\" + GuidText(m_guid) + ".swp", buffer, size);
  return buffer;
}

char* CourseInfoC::GetStatsFile(char* buffer, const GUID& guid, size_t size) {
  CopyOut(GetUserDataPath() + "\\Courses\\" + GuidText(guid) + ".sta", buffer, size);
  return buffer;
}

std::string CourseInfoC::GetDefaultsFile() const { return DefaultsFileOf(m_fileName); }

std::string CourseInfoC::DefaultsFileOf(const std::string& fileName) {
  std::string name = fileName;
  size_t at = FindNoCase(name, ".qcr");
  if (at == std::string::npos) {
    at = FindNoCase(name, ".qcl");
  }
  if (at != std::string::npos) {
    name.replace(at, 4, ".ini");
  }
  return name;
}

int CourseInfoC::DefaultInt(const char* section, const char* key, int fallback) const {
  return int(::GetPrivateProfileInt(section, key, fallback, GetDefaultsFile().c_str()));
}

float CourseInfoC::DefaultFloat(const char* section, const char* key, const ProfileNumberRule& rule) const {
  return ReadProfileFloat(section, key, GetDefaultsFile().c_str(), rule);
}

bool CourseInfoC::IsPanLocked() const { return DefaultInt("PanEditing", "LockedPan", 0) != 0; }

int CourseInfoC::GetHolePanId(int hole) const {
  char section[32];
  std::snprintf(section, sizeof(section), "HOLE %d", hole);
  return DefaultInt(section, "HolePanId", 0);
}

int CourseInfoC::GetPanRotation(int hole) const {
  char section[32];
  std::snprintf(section, sizeof(section), "HOLE %d", hole);
  return DefaultInt(section, "PanRotate", 0);
}

float CourseInfoC::GetSkyDomeScaleX() const { return DefaultFloat("SkyDome", "ScaleX", {"1", 100, 0.0f, 0.0f}); }
float CourseInfoC::GetSkyDomeScaleZ() const { return DefaultFloat("SkyDome", "ScaleZ", {"1", 100, 0.0f, 0.0f}); }
float CourseInfoC::GetSkyDomeYOffset() const { return DefaultFloat("SkyDome", "YOffset", {"0", 100, 0.0f, 0.0f}); }
int CourseInfoC::GetDefaultSkydome() const { return DefaultInt("Conditions", "Skydome", 1); }
int CourseInfoC::GetDefaultGreenCond() const { return DefaultInt("Conditions", "GreenCond", 3); }
int CourseInfoC::GetDefaultRoughLength() const { return DefaultInt("Conditions", "RoughLength", 2); }
int CourseInfoC::GetDefaultWindSpeed() const { return DefaultInt("Conditions", "WindSpeed", 1); }

float CourseInfoC::GetTreeBoneScale() const {
  return DefaultFloat("Conditions", "TreeAnimScale", {"36", 255, 1.0f, 0.0f});
}

bool LibraryInfoC::Init(const GUID& guid) {
  CourseRegEntry entry(guid, kLibrariesKeyPath);
  return Init(entry, guid);
}

bool LibraryInfoC::Init(CourseRegEntry& entry, const GUID& guid) {
  m_guid = guid;
  return ReadRequired(entry, "Name", m_name) && ReadRequired(entry, "Filename", m_fileName);
}
