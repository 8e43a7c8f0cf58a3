/*
 * Serves ini files by parsing the whole file into a list of lines on each call and, for a write,
 * putting the edited list back on disk. Reads go through ReadProfile and Lookup, or collect names
 * and pack them with CopyList; nothing is kept between calls. Writes load, edit and replace the
 * file while holding one process-wide mutex, whereas readers take no lock and rely on the rename
 * to show them either the old file or the new one. Lines that an edit does not touch keep their
 * exact bytes, so comments, blank lines and unparsed text survive.
 */
#include "platform/win32/Profile.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/win32/FileApi.h"
#include "platform/win32/FileHandle.h"
#include "platform/win32/Path.h"

namespace {

// Larger files are refused rather than read whole: reads give the defaults and writes
// fail, so nothing of such a file is lost by rewriting it.
constexpr std::size_t kMaxProfileSize = 16u << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Cuts spaces and tabs from both ends; a string of blanks only gives an empty one, because the
// second loop stops at b.
std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool SameName(const std::string& a, const char* b) {
  return ::strcasecmp(a.c_str(), b) == 0;
}

// One physical line. The raw text and line end are what gets written back; kind, name and value
// are derived from raw by ParseLine, so code that changes raw must parse again or later searches
// see the old key.
struct Line {
  enum Kind { kOther, kSection, kKey } kind = kOther;
  std::string raw;   // as in the file, without the line end
  std::string eol;   // "\r\n", "\n" or "" for a last line without one
  std::string name;  // section or key name, trimmed
  std::string value; // key value, trimmed, quotes kept
};

// Callers name sections and keys, and read values, as C strings: a NUL in a damaged file
// ends the text there, so that every name a list gives can be read back.
std::string UpToNul(const std::string& s) { return s.substr(0, s.find('\0')); }

// Derives kind, name and value from raw. Comments, blank lines, lines without '=' and lines with
// an empty key name stay kOther, which lookups pass over but Text still writes out.
void ParseLine(Line* line) {
  std::string s = line->raw;
  // Parse moves a '\r' into the line end only when a '\n' follows, so a last line may still carry
  // one here; it must not become part of the value.
  if (!s.empty() && s.back() == '\r') s.pop_back();
  const std::string t = Trim(s);
  line->kind = Line::kOther;
  if (t.empty() || t[0] == ';') return;
  if (t[0] == '[') {
    // Text after the bracket is ignored and a missing bracket takes the rest of the line: "[ Main
    // ] x" and "[Main" both name the section "Main".
    const std::size_t close = t.find(']');
    line->kind = Line::kSection;
    line->name = Trim(UpToNul(t.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
    return;
  }
  // The first '=' splits the line, so later ones belong to the value: "a = b = c" gives the key
  // "a" and the value "b = c".
  const std::size_t eq = t.find('=');
  if (eq == std::string::npos) return;
  line->name = Trim(UpToNul(t.substr(0, eq)));
  if (line->name.empty()) return;
  line->kind = Line::kKey;
  line->value = Trim(UpToNul(t.substr(eq + 1)));
}

// The file as an ordered list of lines. Sections are not stored as objects: a section is the index
// range from its header to the next header, so inserting or erasing lines invalidates any index or
// end held from before.
struct Profile {
  std::vector<Line> lines;

  void Parse(const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
      const std::size_t nl = text.find('\n', pos);
      Line line;
      if (nl == std::string::npos) {
        line.raw = text.substr(pos);
        pos = text.size();
      } else {
        line.raw = text.substr(pos, nl - pos);
        line.eol = "\n";
        pos = nl + 1;
      }
      // Windows line ends are recorded per line, so a file that mixes both kinds is written back
      // with each line's own ending.
      if (!line.raw.empty() && line.raw.back() == '\r' && !line.eol.empty()) {
        line.raw.pop_back();
        line.eol = "\r\n";
      }
      ParseLine(&line);
      lines.push_back(std::move(line));
    }
  }

  // Exact inverse of Parse for unedited lines: raw plus line end gives back the bytes that were
  // read.
  std::string Text() const {
    std::string out;
    for (const Line& l : lines) out += l.raw + l.eol;
    return out;
  }

  // Line end for new lines: the one the file already uses, CRLF for a new file.
  std::string Eol() const {
    for (const Line& l : lines)
      if (!l.eol.empty()) return l.eol;
    return "\r\n";
  }

  // First section of that name: index of its header, or -1. end = one past its last line.
  long FindSection(const char* app, std::size_t* end) const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // A section without a name cannot be listed, so it cannot be asked for either.
      if (lines[i].kind == Line::kSection && !lines[i].name.empty() && SameName(lines[i].name, app)) {
        // A section runs up to the next header of any name. When a name appears twice, lookups see
        // the first section only.
        std::size_t j = i + 1;
        while (j < lines.size() && lines[j].kind != Line::kSection) ++j;
        *end = j;
        return static_cast<long>(i);
      }
    }
    return -1;
  }

  // Searches lines [begin, end) and returns the first match, so of duplicate keys the upper one
  // wins. Callers start one past the header.
  long FindKey(std::size_t begin, std::size_t end, const char* key) const {
    for (std::size_t i = begin; i < end; ++i)
      if (lines[i].kind == Line::kKey && SameName(lines[i].name, key)) return static_cast<long>(i);
    return -1;
  }
};

enum class LoadResult { kOk, kMissing, kTooLarge, kError };

// Reads and parses the file in one go. The profile is filled only on kOk; the error number is set
// for kMissing and kError but not for kTooLarge, which callers must handle by itself.
LoadResult LoadProfile(const std::string& path, Profile* profile, int* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = errno;
    // A path whose parent is not a directory counts as missing too. The writer treats kMissing as
    // an empty profile to start from, while kError stops it.
    return errno == ENOENT || errno == ENOTDIR ? LoadResult::kMissing : LoadResult::kError;
  }
  struct stat st;
  // Only regular files are read; a directory opens fine for reading, so it has to be turned away
  // here, with EISDIR.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return LoadResult::kError;
  }
  std::string text;
  char buffer[1 << 15];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      *error = errno;
      ::close(fd);
      return LoadResult::kError;
    }
    if (n == 0) break;
    // Checked before appending, so the text held in memory never passes the limit, even if the
    // file grows while it is being read.
    if (text.size() + static_cast<std::size_t>(n) > kMaxProfileSize) {
      ::close(fd);
      return LoadResult::kTooLarge;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  profile->Parse(text);
  return LoadResult::kOk;
}

// Readers cannot tell a missing, oversized or unreadable file from an empty one: each yields no
// lines, and so the caller's defaults.
Profile ReadProfile(LPCSTR fileName) {
  Profile profile;
  int error = 0;
  if (LoadProfile(ProfileFilePath(fileName), &profile, &error) != LoadResult::kOk) profile.lines.clear();
  return profile;
}

// Removes one pair of matching quotes. Trimming happened earlier, so blanks inside the quotes
// survive: '" x "' gives " x ". A lone quote or a mismatched pair is left as it is.
std::string StripQuotes(const std::string& v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

bool Lookup(const Profile& profile, const char* app, const char* key, std::string* value) {
  std::size_t end = 0;
  const long section = profile.FindSection(app, &end);
  if (section < 0) return false;
  const long k = profile.FindKey(static_cast<std::size_t>(section) + 1, end, key);
  if (k < 0) return false;
  *value = StripQuotes(profile.lines[static_cast<std::size_t>(k)].value);
  return true;
}

// Keeps the first spelling of a name and drops later ones that differ only in ASCII case, in line
// with lookups, which would not tell them apart.
void AddDistinct(std::vector<std::string>* items, const std::string& name) {
  if (name.empty()) return;  // an empty name would end the list it stands in
  for (const std::string& item : *items)
    if (::strcasecmp(item.c_str(), name.c_str()) == 0) return;
  items->push_back(name);
}

// Packs names as null-ended strings plus a closing null. Size must be at least 1, which the caller
// checks. With size 10 and the names "ab" and "cdefgh", the first takes 3 bytes; the second needs
// 7 and 3 + 7 exceeds 9, so "cdefg" is copied, bytes 8 and 9 become null and 8 is returned.
DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size) {
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  DWORD pos = 0;
  for (const std::string& item : items) {
    const std::size_t need = item.size() + 1;
    if (pos + need > size - 1) {  // the final null must still fit
      // An earlier name may have filled the buffer to its last byte: nothing of this one fits.
      const std::size_t avail = pos < size - 2 ? size - 2 - pos : 0;
      std::memcpy(buffer + pos, item.data(), std::min(avail, item.size()));
      buffer[size - 2] = '\0';
      buffer[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + pos, item.c_str(), need);
    pos += static_cast<DWORD>(need);
  }
  buffer[pos] = '\0';
  // An empty list still needs two nulls, since callers stop at the empty string; size is at least
  // 2 here because 1 was handled above.
  if (pos == 0) buffer[1] = '\0';
  return pos;
}

// Truncates to size - 1 characters, so size must not be 0. "abcdef" into 4 bytes stores "abc" and
// returns 3.
DWORD CopyValue(const std::string& value, LPSTR buffer, DWORD size) {
  const std::size_t n = std::min<std::size_t>(value.size(), size - 1);
  std::memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
  return static_cast<DWORD>(n);
}

// Looked up afresh on each call, so a changed environment takes effect at once. A relative
// XDG_CONFIG_HOME is ignored; with HOME set to /home/user the result is then
// /home/user/.config/layvane.
std::string ProfileFolder() {
  const char* home = std::getenv("LAYVANE_HOME");
  if (home && *home) return std::string(home) + "/profiles";
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/layvane";
  const char* user = std::getenv("HOME");
  return std::string(user && *user ? user : "/tmp") + "/.config/layvane";
}

// A relative name (or none, meaning win.ini) lives in the per-user profile folder.
bool IsInProfileFolder(LPCSTR fileName) {
  // Tested after the conversion, so "C:\x.ini" becomes "/x.ini" and counts as absolute, while
  // "sub\x.ini" stays in the profile folder.
  return PosixPathFromWindows(fileName ? fileName : "win.ini").compare(0, 1, "/") != 0;
}

// Replaces path with text through a temporary file beside it. A link at path is replaced,
// not followed: profile files may sit in shared folders such as the temporary one.
DWORD WriteAtomically(const std::string& target, const std::string& text) {
  // The temporary file must share the target's folder, because rename cannot cross file systems.
  // "x.ini" gives the folder "." and "/x.ini" gives "/", where the plain substring would be empty.
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = folder + "/." + name + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return errno == ENOENT ? ERROR_PATH_NOT_FOUND : WinErrorFromErrno(errno);
  // mkstemp creates the file readable by its owner only, so the mode is set explicitly: that of
  // the regular file being replaced, or 0644 for a new file or a replaced link.
  struct stat st;
  ::fchmod(fd, ::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : 0644);
  DWORD error = NO_ERROR;
  // The data is flushed before the rename; otherwise a crash could leave the new name pointing at
  // an incomplete file. Each later step runs or reports only while no earlier error is held, so
  // the first error is the one returned.
  if (!WriteAllToFd(fd, text.data(), text.size()) || ::fsync(fd) != 0) error = WinErrorFromErrno(errno);
  if (::close(fd) != 0 && error == NO_ERROR) error = WinErrorFromErrno(errno);
  if (error == NO_ERROR && ::rename(temp.c_str(), target.c_str()) != 0) error = WinErrorFromErrno(errno);
  // On failure the target has not been replaced, and only the temporary file has to go.
  if (error != NO_ERROR) ::unlink(temp.c_str());
  return error;
}

std::mutex& WriteMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

std::string ProfileFilePath(LPCSTR fileName) {
  const std::string posix = PosixPathFromWindows(fileName ? fileName : "win.ini");
  return ResolvePathCase(IsInProfileFolder(fileName) ? ProfileFolder() + "/" + posix : posix);
}

DWORD GetPrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultValue, LPSTR returnedString,
                               DWORD size, LPCSTR fileName) {
  // CopyList and CopyValue compute size - 1, which would wrap around for 0.
  if (!returnedString || size == 0) return 0;
  const Profile profile = ReadProfile(fileName);
  if (!appName) {
    std::vector<std::string> sections;
    for (const Line& l : profile.lines)
      if (l.kind == Line::kSection) AddDistinct(&sections, l.name);
    return CopyList(sections, returnedString, size);
  }
  if (!keyName) {
    std::vector<std::string> keys;
    std::size_t end = 0;
    const long section = profile.FindSection(appName, &end);
    if (section >= 0) {
      for (std::size_t i = static_cast<std::size_t>(section) + 1; i < end; ++i)
        if (profile.lines[i].kind == Line::kKey) AddDistinct(&keys, profile.lines[i].name);
    }
    return CopyList(keys, returnedString, size);
  }
  std::string value;
  if (!Lookup(profile, appName, keyName, &value)) {
    // A default only loses its trailing blanks; leading blanks and quotes stay, unlike in a value
    // from the file.
    value = defaultValue ? defaultValue : "";
    while (!value.empty() && IsBlank(value.back())) value.pop_back();
  }
  return CopyValue(value, returnedString, size);
}

// An absent or empty value gives the default, but text without leading digits gives 0: "12abc"
// reads as 12 and "abc" as 0.
UINT GetPrivateProfileIntA(LPCSTR appName, LPCSTR keyName, INT defaultValue, LPCSTR fileName) {
  if (!appName || !keyName) return static_cast<UINT>(defaultValue);
  std::string value;
  if (!Lookup(ReadProfile(fileName), appName, keyName, &value) || value.empty())
    return static_cast<UINT>(defaultValue);
  // Leading digits with an optional sign; anything else reads as 0.
  std::size_t i = 0;
  bool negative = false;
  if (value[0] == '-' || value[0] == '+') {
    negative = value[0] == '-';
    ++i;
  }
  // Unsigned arithmetic makes overflow wrap instead of being undefined. "-5" returns 0u - 5, which
  // a caller converting back to INT sees as -5.
  UINT result = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) result = result * 10u + UINT(value[i] - '0');
  return negative ? 0u - result : result;
}

BOOL WritePrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR value, LPCSTR fileName) {
  if (!appName) {
    if (!keyName && !value) return TRUE;  // a flush: nothing is cached
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string path = ProfileFilePath(fileName);
  // Held from the load to the rename: two threads writing different keys would otherwise start
  // from the same old text, and the later rename would drop the other's change.
  std::lock_guard<std::mutex> lock(WriteMutex());
  Profile profile;
  int loadError = 0;
  const LoadResult loaded = LoadProfile(path, &profile, &loadError);
  if (loaded == LoadResult::kTooLarge) {
    SetLastError(ERROR_FILE_TOO_LARGE);
    return FALSE;
  }
  if (loaded == LoadResult::kError) {
    SetLastError(WinErrorFromErrno(loadError));
    return FALSE;
  }
  bool changed = false;
  std::size_t end = 0;
  long section = profile.FindSection(appName, &end);
  if (!keyName) {
    // Every section of that name goes, header and all.
    while (section >= 0) {
      profile.lines.erase(profile.lines.begin() + section, profile.lines.begin() + static_cast<long>(end));
      changed = true;
      section = profile.FindSection(appName, &end);
    }
  } else if (!value) {
    if (section >= 0) {
      long k;
      // Removes duplicates of the key as well; otherwise the next one down would surface in later
      // reads. The end index shrinks with each erased line so the search stays inside this
      // section.
      while ((k = profile.FindKey(static_cast<std::size_t>(section) + 1, end, keyName)) >= 0) {
        profile.lines.erase(profile.lines.begin() + k);
        --end;
        changed = true;
      }
    }
  } else {
    const std::string eol = profile.Eol();
    // A last line without a line end would run together with whatever is added after it.
    if (!profile.lines.empty() && profile.lines.back().eol.empty()) profile.lines.back().eol = eol;
    if (section < 0) {
      // A new section goes at the end of the file. Its key range starts out empty, so the search
      // below finds nothing and the key is inserted directly after the header.
      Line header;
      header.raw = std::string("[") + appName + "]";
      header.eol = eol;
      ParseLine(&header);
      profile.lines.push_back(header);
      section = static_cast<long>(profile.lines.size()) - 1;
      end = profile.lines.size();
    }
    const long k = profile.FindKey(static_cast<std::size_t>(section) + 1, end, keyName);
    if (k >= 0) {
      Line& line = profile.lines[static_cast<std::size_t>(k)];
      line.raw = line.name + "=" + value;  // the key keeps its spelling in the file
      ParseLine(&line);
    } else {
      // After the section's last non-blank line, so blank separators stay between sections.
      std::size_t at = end;
      // With the header at 0, a key at 1, a blank line at 2 and the next header at 3, end is 3 and
      // the new key goes in at 2. The lower bound keeps it below its own header.
      while (at > static_cast<std::size_t>(section) + 1 && Trim(profile.lines[at - 1].raw).empty() &&
             profile.lines[at - 1].kind == Line::kOther)
        --at;
      Line line;
      line.raw = Trim(keyName) + "=" + value;
      line.eol = eol;
      ParseLine(&line);
      profile.lines.insert(profile.lines.begin() + static_cast<long>(at), line);
    }
    changed = true;
  }
  // Deleting something that is not there succeeds without rewriting the file, or creating one.
  if (!changed) return TRUE;
  // Only the profile folder is created on demand, not the folder of an absolute path. A failure
  // here is not reported directly; it shows up when the temporary file cannot be created.
  if (loaded == LoadResult::kMissing && IsInProfileFolder(fileName)) {
    std::error_code ec;
    std::filesystem::create_directories(ProfileFolder(), ec);
  }
  const DWORD error = WriteAtomically(path, profile.Text());
  if (error != NO_ERROR) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

DWORD GetProfileString(LPCSTR appName, LPCSTR keyName, LPCSTR defaultValue, LPSTR returnedString, DWORD size) {
  // The null file name selects win.ini, here and in the two calls below.
  return GetPrivateProfileStringA(appName, keyName, defaultValue, returnedString, size, nullptr);
}

UINT GetProfileInt(LPCSTR appName, LPCSTR keyName, INT defaultValue) {
  return GetPrivateProfileIntA(appName, keyName, defaultValue, nullptr);
}

BOOL WriteProfileString(LPCSTR appName, LPCSTR keyName, LPCSTR value) {
  return WritePrivateProfileStringA(appName, keyName, value, nullptr);
}
