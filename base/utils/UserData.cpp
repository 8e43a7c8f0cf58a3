/*
 * Picks the per-user data folder from the environment and creates it. The buffer form calls the
 * string form and takes an empty string as its failure.
 */
#include "base/utils/UserData.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <pwd.h>
#include <unistd.h>

namespace {

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

}  // namespace

std::string GetUserDataPath() {
  std::string path;
  if (const char* home = std::getenv("LAYVANE_HOME"); home && *home) {
    path = std::string(home) + "/userdata";
  } else if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
    path = std::string(data) + "/layvane";
  } else {
    path = HomeFolder() + "/.local/share/layvane";
  }
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // This check decides, not the error of the creation: a folder that was already there passes, a
  // plain file in its place does not.
  if (!std::filesystem::is_directory(path, ec)) return std::string();
  return path;
}

bool GetUserDataPath(char* buffer, size_t size) {
  if (!buffer || size == 0) return false;
  const std::string path = GetUserDataPath();
  // The extra byte is for the terminator: a 10-character path needs a size of 11.
  if (path.empty() || path.size() + 1 > size) {
    buffer[0] = '\0';
    return false;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return true;
}
