#include "base/registry/CourseRegEntry.h"

#include <string>

#include "base/utils/CGUIDUtils.h"

namespace Layvane {

CourseRegEntry::CourseRegEntry(const GUID& course, HKEY root, const char* keyPath) : m_course(course) {
  char text[39];
  CGUIDUtils::StringFromGUID(course, text);
  const std::string path = std::string(keyPath ? keyPath : "") + "\\" + text;
  OpenWith(root, path.c_str(), KEY_READ);
}

}  // namespace Layvane
