#pragma once
// The registry and state of a test process live in a folder of its own, so that tests run side
// by side share no settings. The registry keeps its location once used, so the folder stays
// for the whole process and goes when it ends.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class EditorTestHome {
 public:
  static void Use() { static EditorTestHome home; }

 private:
  EditorTestHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "editor-home-XXXXXX").string();
    if (::mkdtemp(pattern.data())) {
      folder_ = pattern;
      ::setenv("LAYVANE_HOME", folder_.c_str(), 1);
    }
  }
  ~EditorTestHome() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  std::filesystem::path folder_;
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
