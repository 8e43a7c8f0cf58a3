#pragma once
// The editor tests' process home (see TestHome) and folders of their own for the files they write.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/registry/CRegistry.h"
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
    if (path_.empty()) return;
    ForgetLibrariesIn(path_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  EditorTestFolder(const EditorTestFolder&) = delete;
  EditorTestFolder& operator=(const EditorTestFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  // The libraries registered from the folder go with it: a later document of the same
  // process would otherwise ask, without end, for them to be inserted.
  static void ForgetLibrariesIn(const std::filesystem::path& folder) {
    CRegistry libraries(HKEY_LOCAL_MACHINE, "Libraries");
    CStringArray keys;
    if (!libraries.Valid() || !libraries.EnumKeys(keys)) return;
    for (int i = 0; i < keys.GetSize(); ++i) {
      CString file;
      if (!libraries.OpenKey(keys[i], FALSE)) continue;
      libraries.GetString("FileName", file);
      libraries.CloseKey();
      if (std::string(file).rfind(folder.string() + "/", 0) == 0) libraries.DeleteKey(keys[i]);
    }
  }

  std::filesystem::path path_;
};
