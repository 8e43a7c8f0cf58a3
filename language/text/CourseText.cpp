#include <string>

#include "language/Language.h"
#include "language/text/CourseTextTranslator.h"
#include "language/resources/resource.h"
#include "language/text/internal/LanguageInternal.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Registry.h"

using language_detail::TextOrMark;

namespace {

const char kProductKey[] = "Software\\Vornix\\Quelvor 06";
const char kInstallDirValue[] = "InstallDir";
const char kSection[] = "CourseText";

bool ReadInstallDir(std::string* out) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  char buffer[CourseTextTranslator::kResultSize] = {};
  DWORD type = 0;
  DWORD size = sizeof(buffer) - 1;  // room for a terminator the value may lack
  LONG result = RegQueryValueEx(key, kInstallDirValue, nullptr, &type,
                                reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  out->assign(buffer);
  return !out->empty();
}

bool IsFolder(const std::string& path) {
  DWORD attributes = GetFileAttributes(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::string& path) {
  DWORD attributes = GetFileAttributes(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

CourseTextTranslator::CourseTextTranslator(std::function<std::string()> fileNameText)
    : fileNameText_(std::move(fileNameText)) {}

LPCSTR CourseTextTranslator::Translate(LPCSTR text) {
  static const char kEmpty[] = "";
  if (!text || !*text) return kEmpty;

  if (path_.empty()) {
    path_ = fileNameText_();
    if (path_.empty()) return text;  // nothing decided yet; asked again next time
    if (path_[0] == '0') return text;
    std::string folder;
    ++installDirLookups_;
    if (!ReadInstallDir(&folder) || !IsFolder(folder)) {
      path_.insert(path_.begin(), '0');  // off for the rest of the run
    } else {
      // Composed as a string: a long install folder cannot overrun anything.
      path_ = folder + "\\" + path_;
    }
  }
  if (path_[0] == '0' || !IsFile(path_)) return text;

  GetPrivateProfileString(kSection, text, text, result_, kResultSize, path_.c_str());
  return result_;
}

LPCSTR TranslateCourseString(LPCSTR text) {
  static CourseTextTranslator* translator =
      new CourseTextTranslator([] { return TextOrMark(IDS_TRANSLATION_FILE); });
  return translator->Translate(text);
}

void ShowAboutBox(LPCSTR text) {
  CString about;
  about.Format("%s\n", text ? text : "");
  CatString(IDS_ABOUT_NOTICE, about);
  AfxMessageBox(about, MB_OK);
}

bool HasLargeButtons() {
  return TextOrMark(IDS_LARGE_BUTTONS).rfind('1', 0) == 0;
}
