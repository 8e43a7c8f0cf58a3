#include "platform/win32/Path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name ignoring ASCII case; the smallest one by
// byte order when several do, so the answer does not depend on directory order.
bool FindCaseInsensitive(const std::string& folder, const std::string& name, std::string* found) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  std::vector<std::string> matches;
  while (const dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, name.c_str()) == 0) matches.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  if (matches.empty()) return false;
  *found = *std::min_element(matches.begin(), matches.end());
  return true;
}

}  // namespace

std::string PosixPathFromWindows(const char* path) {
  if (!path) return {};
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  const bool drive = out.size() >= 2 && out[1] == ':' &&
                     ((out[0] >= 'A' && out[0] <= 'Z') || (out[0] >= 'a' && out[0] <= 'z'));
  if (drive) out.erase(0, 2);
  return out;
}

std::string ResolvePathCase(const std::string& path) {
  if (path.empty()) return path;
  std::string done;        // resolved prefix, always ending without a trailing '/' unless root
  std::size_t pos = 0;
  if (path[0] == '/') {
    done.push_back('/');  // not operator=: g++ 12 warns falsely on that under the sanitizers
    pos = 1;
  }
  while (pos <= path.size()) {
    const std::size_t slash = path.find('/', pos);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    const std::string part = path.substr(pos, end - pos);
    const std::string folder = done;
    if (!done.empty() && done.back() != '/') done += '/';
    if (part.empty() || part == "." || part == ".." || Exists(done + part)) {
      done += part;
    } else {
      std::string match;
      if (!FindCaseInsensitive(folder, part, &match)) {
        done += path.substr(pos);  // the first missing component and the rest, as spelled
        return done;
      }
      done += match;
    }
    if (slash == std::string::npos) break;
    pos = slash + 1;
    if (pos == path.size()) {
      done += '/';  // keep a trailing separator
      break;
    }
  }
  return done;
}

std::string ResolveWindowsPath(const char* path) {
  return ResolvePathCase(PosixPathFromWindows(path));
}

const char* FindLastPathSeparator(const char* path) {
  if (!path) return nullptr;
  const char* last = nullptr;
  for (const char* p = path; *p; ++p) {
    if (*p == '\\' || *p == '/') last = p;
  }
  return last;
}

char* FindLastPathSeparator(char* path) {
  return const_cast<char*>(FindLastPathSeparator(static_cast<const char*>(path)));
}
