// The editor's registry entry of a course: an opened key and the course's GUID. The course
// data library has its own entry class of the same name; this one lives in the editor's
// namespace so the program can hold both.
#pragma once

#include "base/utils/RegEntry.h"
#include "platform/win32/WinTypes.h"

namespace Layvane {

class CourseRegEntry : public RegEntry {
 public:
  // Opens "<key path>\{GUID}" below the root for reading.
  CourseRegEntry(const GUID& course, HKEY root, const char* keyPath);
  CourseRegEntry(const CourseRegEntry& other) = default;
  CourseRegEntry& operator=(const CourseRegEntry& other) = default;

  const GUID& GetCourseGuid() const { return m_course; }

 private:
  GUID m_course;
};

}  // namespace Layvane
