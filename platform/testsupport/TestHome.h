// Test support: the registry and state of a test process live in a folder of its own, so that
// tests run side by side share no settings. The registry keeps its location once used, so the
// folder stays for the whole process and goes when it ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class TestHome {
 public:
  // The first call makes the folder, named after prefix, and points LAYVANE_HOME at it; later
  // calls keep it.
  static const std::filesystem::path& Use(const char* prefix = "layvane-home") {
    static TestHome home(prefix);
    return home.folder_;
  }

 private:
  explicit TestHome(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) {
      folder_ = pattern;
      ::setenv("LAYVANE_HOME", folder_.c_str(), 1);
    }
  }
  ~TestHome() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  std::filesystem::path folder_;
};
