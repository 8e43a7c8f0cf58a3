/*
 * Gathers helpers that work on the module's version resource, the registry, the file system and
 * the clock. GetInstallDir is the shared base: SetInstallDir and, for relative paths, DeleteTree
 * both start from it and give up when it returns an empty string. DeleteTree settles the full path
 * first and leaves the recursion to DeleteFolder.
 */
#include "base/utils/Utilities.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "base/utils/RegEntry.h"
#include "base/utils/UserData.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/Path.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Resources.h"
#include "platform/win32/WinBase.h"

namespace {

// Reads `digits` hex digits from text[at...], stopping at the text's end.
unsigned long HexField(const char* text, size_t length, size_t at, size_t digits) {
  // Eight digits are the most a caller asks for, and the ninth byte stays zero to end the string.
  // Digits cut off by the text's end are not padded: "1A" read as an 8-digit field gives 0x1A.
  char field[9] = {};
  for (size_t i = 0; i < digits && at + i < length; ++i) field[i] = text[at + i];
  return std::strtoul(field, nullptr, 16);
}

bool IsAbsolute(const char* path) {
  if (path[0] == '\\' || path[0] == '/') return true;
  // "C:\..." is absolute; "C:x" is relative to that drive's current folder.
  return path[0] && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

// Empties the folder depth first, since only an empty folder can be removed. The result of the
// last RemoveDirectory also reports whatever was left behind on the way.
bool DeleteFolder(const std::string& path) {
  WIN32_FIND_DATA found{};
  const std::string pattern = path + "\\*.*";
  HANDLE find = FindFirstFile(pattern.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return RemoveDirectory(path.c_str()) != FALSE;
  bool ok = true;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    const std::string full = path + "\\" + name;
    const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (!folder) {
      DeleteFile(full.c_str());  // a file that stays makes the final removal fail
    } else if (name[0] == '.') {
      continue;
    } else if (link) {
      // Tested before the recursion below, which would otherwise list and delete the contents of
      // the link's target.
      RemoveDirectory(full.c_str());  // the link goes; what it points to stays
    } else if (!DeleteFolder(full)) {
      // The first sub-folder that stays ends the walk, so entries listed after it are not touched.
      ok = false;
      break;
    }
  } while (FindNextFile(find, &found));
  FindClose(find);
  if (!ok) return false;
  return RemoveDirectory(path.c_str()) != FALSE;
}

}  // namespace

bool IsEqualGuid(const GUID& a, const GUID& b) { return a == b; }

bool StringToGUID(const char* text, GUID* guid) {
  if (!text || !guid) return false;
  // Looks at no more than 32 characters, so a longer text is cut and a full-length one needs no
  // terminator.
  const size_t length = strnlen(text, 32);
  guid->Data1 = static_cast<DWORD>(HexField(text, length, 0, 8));
  guid->Data2 = static_cast<WORD>(HexField(text, length, 8, 4));
  guid->Data3 = static_cast<WORD>(HexField(text, length, 12, 4));
  for (size_t i = 0; i < 8; ++i) guid->Data4[i] = static_cast<BYTE>(HexField(text, length, 16 + 2 * i, 2));
  return true;
}

bool GetVersionInfo(char* buffer, size_t size) {
  if (!buffer || size == 0) return false;
  // Written before anything can fail, so every later false return leaves this text in the buffer.
  std::snprintf(buffer, size, "0.0.0.0");
  char self[MAX_PATH];
  if (GetModuleFileName(nullptr, self, sizeof self) == 0) return false;
  HMODULE module = GetModuleHandle(nullptr);
  HRSRC found = FindResource(module, MAKEINTRESOURCE(1), RT_VERSION);
  if (!found) return false;
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  const DWORD length = SizeofResource(module, found);
  if (!data) return false;
  // The fixed part of the version record starts with its signature, aligned to 4 bytes;
  // the file version follows as two double words (most significant first).
  for (DWORD at = 0; at + 16 <= length; at += 4) {
    DWORD words[4];
    std::memcpy(words, data + at, sizeof words);
    if (words[0] != 0xFEEF04BDu) continue;
    const DWORD ms = words[2];
    const DWORD ls = words[3];
    std::snprintf(buffer, size, "%u.%u.%u.%u", ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF);
    return true;
  }
  return false;
}

std::string GetInstallDir() {
  RegEntry product(HKEY_LOCAL_MACHINE, kProductKeyPath);
  // One byte more than the limit passed to GetValue, so the zero fill still ends a value of full
  // length.
  char folder[257] = {};
  if (product.GetValue("Install Dir", folder, 256) == 0 || !folder[0]) return std::string();
  const DWORD attributes = GetFileAttributes(folder);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::string();
  return folder;
}

bool SetInstallDir() {
  const std::string folder = GetInstallDir();
  return !folder.empty() && SetCurrentDirectory(folder.c_str()) != FALSE;
}

bool DeleteTree(const char* path) {
  // An empty path must stop here: joined to the installation folder and stripped of its separator,
  // it would name that whole folder for deletion.
  if (!path || !*path) return false;
  std::string full = path;
  if (!IsAbsolute(path)) {
    const std::string install = GetInstallDir();
    if (install.empty()) return false;
    full = install + "\\" + path;
  }
  while (full.size() > 1 && (full.back() == '\\' || full.back() == '/')) full.pop_back();
  return DeleteFolder(full);
}

bool IsAdmin() {
  if (!RegistryHiveWritable(HKEY_CURRENT_USER) || !RegistryHiveWritable(HKEY_LOCAL_MACHINE)) return false;
  const std::string data = GetUserDataPath();
  // Creating or removing files in a folder takes both write and search permission.
  return !data.empty() && ::access(data.c_str(), W_OK | X_OK) == 0;
}

DWORD GetAccurateTickCount() { return timeGetTime(); }
