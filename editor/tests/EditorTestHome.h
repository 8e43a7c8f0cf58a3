#pragma once
// The editor tests' process home (see TestHome) and folders of their own for the files they write.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/testsupport/TestHome.h"

class EditorTestHome {
 public:
  static void Use() { TestHome::Use("editor-home"); }
};

// A folder of the test's own for the files it writes, inside the test home's process; it goes
// with everything in it.
class EditorTestFolder {
 public:
  explicit EditorTestFolder(const char* name = "editor-files") {
    EditorTestHome::Use();
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~EditorTestFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  EditorTestFolder(const EditorTestFolder&) = delete;
  EditorTestFolder& operator=(const EditorTestFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};
