// The compiled course's entry in the machine-wide courses key, where the game and the course
// data library look courses up by GUID.
#include <strings.h>

#include <string>
#include <vector>

#include "base/registry/CRegistry.h"
#include "base/utils/CGUIDUtils.h"
#include "editor/compile/CourseCompilerDlg.h"
#include "editor/doc/LayvaneDoc.h"
#include "language/Language.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Registry.h"

namespace {

constexpr UINT kStrRemoveOldRegistration = 59130;
constexpr char kCourseExtension[] = ".lyc";

// A string value whole, however long; false when it is missing or not text.
bool ReadText(HKEY key, LPCSTR name, std::string& text) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) return false;
  std::vector<char> buffer(size + 1, '\0');
  if (RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS)
    return false;
  // Stored text need not end in a terminator; the buffer has one more zero byte.
  text.assign(buffer.data());
  return true;
}

// With its terminator, uncut: a long path stays the path of the file.
bool WriteText(HKEY key, LPCSTR name, const std::string& text) {
  return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

}  // namespace

CString CCourseCompilerDlg::RegisteredName(const CString& courseName, const CString& title) {
  if (!courseName.IsEmpty()) return courseName;
  const std::string text(title);
  const size_t n = sizeof(kCourseExtension) - 1;
  if (text.size() >= n && strcasecmp(text.c_str() + text.size() - n, kCourseExtension) == 0)
    return CString(text.substr(0, text.size() - n).c_str());
  return title;
}

bool CCourseCompilerDlg::RegisterCourse(const char* pszPath) {
  char guidText[40] = {};
  CGUIDUtils::StringFromGUID(m_pDocument->m_guidCourse, guidText);
  const std::string path(pszPath);

  CRegistry courses(HKEY_LOCAL_MACHINE, "Courses");
  if (!courses.Valid()) return false;
  CStringArray keys;
  courses.EnumKeys(keys);
  bool removed = true;
  for (int i = 0; i < keys.GetSize(); ++i) {
    // Key names are compared as the store compares them, without regard to case.
    if (strcasecmp(keys[i], guidText) == 0 || !courses.OpenKey(keys[i], FALSE)) continue;
    std::string file;
    const bool sameFile = ReadText(courses.GetCurrentKey(), "Filename", file) && file == path;
    courses.CloseKey();
    if (!sameFile) continue;
    CString question;
    GetString(kStrRemoveOldRegistration, question);
    CWnd* main = AfxGetMainWnd();
    if (::MessageBox(main != nullptr ? main->m_hWnd : nullptr, question, "Layvane", MB_YESNO | MB_ICONQUESTION) ==
            IDYES &&
        !courses.DeleteKey(keys[i]))
      removed = false;
  }

  if (!courses.OpenKey(guidText, TRUE)) return false;
  const HKEY key = courses.GetCurrentKey();
  bool written = WriteText(key, "Name", std::string(RegisteredName(m_pDocument->m_strName, m_pDocument->GetTitle()))) &&
                 WriteText(key, "Filename", path);
  // The game's own extras, set by hand or by an installer, stay as they are.
  for (LPCSTR extra : {"AVI", "Music", "Picture"}) {
    std::string value;
    if (!ReadText(key, extra, value)) value.clear();
    written = WriteText(key, extra, value) && written;
  }
  courses.CloseKey();
  return written && removed;
}
