/*
 * Reads location files through the Win32 profile calls and turns their tree sections into sizes in
 * inches. ListCourseLocations gives titles without their extension, so a caller puts ".ini" back
 * before LocationFilePath can name the file. ReadLocationTrees takes such a path, reads the count
 * from General, then visits Tree0, Tree1 and so on, with a default for each missing key.
 */
#include "editor/wizard/CourseLocation.h"

#include <cstdio>

#include "base/utils/CGUIDUtils.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/Profile.h"

namespace {

constexpr int kTextLength = 260;

// A missing file, section or key gives an empty string; a value over 259 characters is cut to fit
// the terminator.
CString ReadText(LPCSTR section, LPCSTR key, LPCSTR path) {
  char text[kTextLength] = "";
  ::GetPrivateProfileString(section, key, "", text, sizeof text, path);
  return CString(text);
}

int ReadInt(LPCSTR section, LPCSTR key, int fallback, LPCSTR path) {
  return static_cast<int>(::GetPrivateProfileInt(section, key, fallback, path));
}

}  // namespace

// Spacing drops where the step changes: 9 gives 2160 inches but 10 gives 1200, and 19 gives 2280
// but 20 gives 1200.
float LocationTreeSpacing(int between) {
  if (between < 10) return static_cast<float>(between) * 240.0f;
  if (between < 20) return static_cast<float>(between) * 120.0f;
  return static_cast<float>(between) * 60.0f;
}

std::vector<LocationTree> ReadLocationTrees(const CString& path) {
  std::vector<LocationTree> trees;
  int count = ReadInt("General", "NumTrees", 0, path);
  if (count <= 0) return trees;
  // The count comes from the file: it must not make the wizard read sections for ever.
  if (count > kMaxLocationTrees) count = kMaxLocationTrees;
  for (int i = 0; i < count; ++i) {
    char section[32];
    std::snprintf(section, sizeof section, "Tree%d", i);
    LocationTree tree;
    tree.object = ReadText(section, "Object", path);
    const CString library = ReadText(section, "Library", path);
    // A section without a valid GUID is still added, so an index in the result equals the
    // section's number.
    tree.hasLibrary = !library.IsEmpty() && SUCCEEDED(CGUIDUtils::GUIDFromString(library, tree.library));
    // Feet become inches: the defaults 25 and 5 give 300 and 60.
    tree.height = static_cast<float>(ReadInt(section, "Height", 25, path)) * 12.0f;
    tree.range = static_cast<float>(ReadInt(section, "Range", 5, path)) * 12.0f;
    tree.spacing = LocationTreeSpacing(ReadInt(section, "Between", 40, path));
    trees.push_back(tree);
  }
  return trees;
}

CString LocationFilePath(const CString& catalogFolder, const CString& location) {
  CString path;
  path.Format("%s/Locations/%s", static_cast<LPCSTR>(catalogFolder), static_cast<LPCSTR>(location));
  return path;
}

std::vector<CString> ListCourseLocations(const CString& catalogFolder) {
  std::vector<CString> titles;
  if (catalogFolder.IsEmpty()) return titles;
  WIN32_FIND_DATA found;
  HANDLE find = ::FindFirstFile(LocationFilePath(catalogFolder, "*.ini"), &found);
  if (find == INVALID_HANDLE_VALUE) return titles;
  do {
    const CString name(found.cFileName);
    if (name == "." || name == ".." || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    const int dot = name.ReverseFind('.');
    // Cuts at the last dot, so "a.b.ini" gives "a.b"; a name whose only dot comes first is kept
    // whole.
    titles.push_back(dot > 0 ? name.Left(dot) : name);
  } while (::FindNextFile(find, &found));
  ::FindClose(find);
  return titles;
}
