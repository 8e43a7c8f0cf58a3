// Translation of texts stored in courses and libraries through an optional ini file named by
// the string table. The exported TranslateCourseString uses one process-wide translator.
#pragma once

#include <functional>
#include <string>

#include "platform/win32/WinTypes.h"

class CourseTextTranslator {
 public:
  static constexpr int kResultSize = 360;

  // fileNameText answers the table's translation switch: a file name, or "0" for none.
  explicit CourseTextTranslator(std::function<std::string()> fileNameText);

  // The translation, or the text itself; an empty text for a null or empty one. The answer
  // may be the translator's buffer, overwritten by the next call.
  LPCSTR Translate(LPCSTR text);

  // How often the install folder was looked up (it is decided once per translator).
  int InstallDirLookups() const { return installDirLookups_; }

 private:
  std::function<std::string()> fileNameText_;
  std::string path_;  // empty until decided; starts with "0" when translation is off
  char result_[kResultSize] = {};
  int installDirLookups_ = 0;
};
