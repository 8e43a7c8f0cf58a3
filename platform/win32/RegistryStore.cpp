#include "platform/win32/RegistryStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "platform/win32/FileHandle.h"
#include "platform/win32/Registry.h"
#include "platform/win32/WinError.h"

namespace layvane::registry {

namespace {

constexpr std::string_view kHeader = "Layvane Registry Hive 1";
constexpr size_t kWrapColumn = 76;

const char kHexDigits[] = "0123456789abcdef";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

bool IsComment(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == ';';
}

// Well-formed UTF-8 keeps the file readable in any editor; other bytes go out as hex.
bool IsUtf8(const BYTE* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    const BYTE c = p[i];
    size_t extra = 0;
    DWORD cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= n) return false;
    for (size_t k = 1; k <= extra; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    static const DWORD kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

void AppendQuoted(std::string* out, const char* p, size_t n) {
  out->push_back('"');
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    switch (c) {
      case '\\': *out += "\\\\"; break;
      case '"': *out += "\\\""; break;
      case '\n': *out += "\\n"; break;
      case '\r': *out += "\\r"; break;
      case '\t': *out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          *out += "\\x";
          out->push_back(kHexDigits[c >> 4]);
          out->push_back(kHexDigits[c & 15]);
        } else {
          out->push_back(static_cast<char>(c));
        }
    }
  }
  out->push_back('"');
}

// A REG_SZ that is exactly one terminated string can be shown as text and read back the same.
bool IsPlainString(const Value& v) {
  const auto& d = v.data;
  if (v.type != REG_SZ || d.empty() || d.back() != 0) return false;
  for (size_t i = 0; i + 1 < d.size(); ++i) {
    if (d[i] == 0) return false;
  }
  return IsUtf8(d.data(), d.size() - 1);
}

void AppendValue(std::string* out, const Value& v) {
  const size_t lineStart = out->size();
  if (v.name.empty()) {
    out->push_back('@');
  } else {
    AppendQuoted(out, v.name.data(), v.name.size());
  }
  out->push_back('=');
  if (IsPlainString(v)) {
    AppendQuoted(out, reinterpret_cast<const char*>(v.data.data()), v.data.size() - 1);
  } else if (v.type == REG_DWORD && v.data.size() == 4) {
    char buf[16];
    const DWORD d = static_cast<DWORD>(v.data[0]) | (static_cast<DWORD>(v.data[1]) << 8) |
                    (static_cast<DWORD>(v.data[2]) << 16) | (static_cast<DWORD>(v.data[3]) << 24);
    std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<unsigned>(d));
    *out += buf;
  } else {
    if (v.type == REG_BINARY) {
      *out += "hex:";
    } else {
      char buf[24];
      std::snprintf(buf, sizeof buf, "hex(%x):", static_cast<unsigned>(v.type));
      *out += buf;
    }
    size_t column = out->size() - lineStart;
    for (size_t i = 0; i < v.data.size(); ++i) {
      out->push_back(kHexDigits[v.data[i] >> 4]);
      out->push_back(kHexDigits[v.data[i] & 15]);
      column += 2;
      if (i + 1 < v.data.size()) {
        out->push_back(',');
        ++column;
        if (column >= kWrapColumn) {
          *out += "\\\n  ";
          column = 2;
        }
      }
    }
  }
  out->push_back('\n');
}

void AppendKey(std::string* out, const Key& key, const std::string& path, bool isRoot) {
  if (!isRoot || !key.values.empty()) {
    *out += '[';
    *out += path;
    *out += "]\n";
    for (const Value& v : key.values) AppendValue(out, v);
    out->push_back('\n');
  }
  for (const auto& [folded, sub] : key.subkeys) {
    AppendKey(out, *sub, path + "\\" + sub->name, false);
  }
}

// Reads a quoted string starting at s[*pos] == '"'; leaves *pos after the closing quote.
bool ReadQuoted(std::string_view s, size_t* pos, std::string* out, std::string* why) {
  size_t i = *pos + 1;
  out->clear();
  while (i < s.size()) {
    const char c = s[i];
    if (c == '"') {
      *pos = i + 1;
      return true;
    }
    if (c != '\\') {
      out->push_back(c);
      ++i;
      continue;
    }
    if (i + 1 >= s.size()) break;
    const char e = s[i + 1];
    switch (e) {
      case '\\': out->push_back('\\'); i += 2; break;
      case '"': out->push_back('"'); i += 2; break;
      case 'n': out->push_back('\n'); i += 2; break;
      case 'r': out->push_back('\r'); i += 2; break;
      case 't': out->push_back('\t'); i += 2; break;
      case 'x': {
        const int hi = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        const int lo = i + 3 < s.size() ? HexDigit(s[i + 3]) : -1;
        if (hi < 0 || lo < 0) {
          *why = "bad \\x escape";
          return false;
        }
        out->push_back(static_cast<char>(hi * 16 + lo));
        i += 4;
        break;
      }
      default:
        *why = "unknown escape";
        return false;
    }
  }
  *why = "unterminated string";
  return false;
}

bool ReadHexBytes(std::string_view body, std::vector<BYTE>* out, std::string* why) {
  out->clear();
  if (body.empty()) return true;
  size_t i = 0;
  while (true) {
    if (i + 2 > body.size()) {
      *why = "bad hex byte";
      return false;
    }
    const int hi = HexDigit(body[i]);
    const int lo = HexDigit(body[i + 1]);
    if (hi < 0 || lo < 0) {
      *why = "bad hex byte";
      return false;
    }
    out->push_back(static_cast<BYTE>(hi * 16 + lo));
    i += 2;
    if (i == body.size()) return true;
    if (body[i] != ',') {
      *why = "expected a comma between hex bytes";
      return false;
    }
    ++i;
  }
}

std::string_view StripCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::string FoldName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

Key* Key::FindSubkey(std::string_view name) const {
  const auto it = subkeys.find(FoldName(name));
  return it == subkeys.end() ? nullptr : it->second.get();
}

Key* Key::AddSubkey(std::string_view name) {
  auto& slot = subkeys[FoldName(name)];
  if (!slot) {
    slot = std::make_unique<Key>();
    slot->name = std::string(name);
  }
  return slot.get();
}

Value* Key::FindValue(std::string_view name) {
  const std::string folded = FoldName(name);
  for (Value& v : values) {
    if (v.name.size() == folded.size() && FoldName(v.name) == folded) return &v;
  }
  return nullptr;
}

void Key::SetValue(std::string_view name, DWORD type, std::vector<BYTE> data) {
  if (Value* v = FindValue(name)) {
    v->type = type;
    v->data = std::move(data);
    return;
  }
  values.push_back(Value{std::string(name), type, std::move(data)});
}

bool Key::DeleteValue(std::string_view name) {
  const std::string folded = FoldName(name);
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (FoldName(it->name) == folded) {
      values.erase(it);
      return true;
    }
  }
  return false;
}

std::string FormatHive(const Key& root, std::string_view rootName) {
  std::string out(kHeader);
  out += "\n\n";
  AppendKey(&out, root, std::string(rootName), true);
  return out;
}

bool ParseHive(std::string_view text, std::string_view rootName, Key* root, ParseError* error) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      if (start < text.size()) lines.push_back(StripCr(text.substr(start)));
      break;
    }
    lines.push_back(StripCr(text.substr(start, end - start)));
    start = end + 1;
  }

  const std::string foldedRoot = FoldName(rootName);
  bool headerSeen = false;
  Key* current = nullptr;
  auto fail = [&](size_t index, std::string message) {
    error->line = index + 1;
    error->message = std::move(message);
    return false;
  };

  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (IsBlank(line) || IsComment(line)) continue;
    if (!headerSeen) {
      if (line != kHeader) return fail(i, "not a registry hive (no header line)");
      headerSeen = true;
      continue;
    }
    if (line.front() == '[') {
      if (line.size() < 2 || line.back() != ']') return fail(i, "key header without ']'");
      const std::string_view path = line.substr(1, line.size() - 2);
      size_t start = 0;
      bool first = true;
      size_t depth = 0;
      current = root;
      while (true) {
        const size_t sep = path.find('\\', start);
        const std::string_view part =
            path.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start);
        if (first) {
          if (FoldName(part) != foldedRoot) return fail(i, "key outside this hive");
          first = false;
        } else {
          if (part.empty() || part.size() > kMaxKeyNameLength) return fail(i, "bad key name");
          if (++depth > kMaxKeyDepth) return fail(i, "keys nested too deeply");
          for (char c : part) {
            if (static_cast<unsigned char>(c) < 0x20) return fail(i, "control character in a key name");
          }
          current = current->AddSubkey(part);
        }
        if (sep == std::string_view::npos) break;
        start = sep + 1;
      }
      continue;
    }
    if (line.front() != '"' && line.front() != '@') return fail(i, "unexpected line");
    if (!current) return fail(i, "value before any key");

    std::string name;
    std::string why;
    size_t pos = 0;
    if (line.front() == '@') {
      pos = 1;
    } else if (!ReadQuoted(line, &pos, &name, &why)) {
      return fail(i, why);
    }
    if (pos >= line.size() || line[pos] != '=') return fail(i, "expected '=' after the value name");
    ++pos;
    const std::string_view rest = line.substr(pos);

    if (!rest.empty() && rest.front() == '"') {
      std::string text;
      size_t at = 0;
      if (!ReadQuoted(rest, &at, &text, &why)) return fail(i, why);
      if (at != rest.size()) return fail(i, "text after the string");
      std::vector<BYTE> data(text.begin(), text.end());
      data.push_back(0);
      current->SetValue(name, REG_SZ, std::move(data));
    } else if (rest.substr(0, 6) == "dword:") {
      const std::string_view digits = rest.substr(6);
      if (digits.size() != 8) return fail(i, "a dword needs eight hex digits");
      DWORD d = 0;
      for (char c : digits) {
        const int h = HexDigit(c);
        if (h < 0) return fail(i, "bad hex digit in a dword");
        d = (d << 4) | static_cast<DWORD>(h);
      }
      current->SetValue(name, REG_DWORD,
                        {static_cast<BYTE>(d), static_cast<BYTE>(d >> 8),
                         static_cast<BYTE>(d >> 16), static_cast<BYTE>(d >> 24)});
    } else if (rest.substr(0, 3) == "hex") {
      DWORD type = REG_BINARY;
      size_t at = 3;
      if (at < rest.size() && rest[at] == '(') {
        const size_t close = rest.find(')', at);
        if (close == std::string_view::npos || close == at + 1 || close - at - 1 > 8) {
          return fail(i, "bad value type");
        }
        type = 0;
        for (size_t k = at + 1; k < close; ++k) {
          const int h = HexDigit(rest[k]);
          if (h < 0) return fail(i, "bad value type");
          type = (type << 4) | static_cast<DWORD>(h);
        }
        at = close + 1;
      }
      if (at >= rest.size() || rest[at] != ':') return fail(i, "expected ':' after hex");
      std::string body(rest.substr(at + 1));
      const size_t firstLine = i;
      while (!body.empty() && body.back() == '\\') {
        body.pop_back();
        if (++i >= lines.size()) return fail(firstLine, "hex data continues past the end");
        std::string_view next = lines[i];
        const size_t lead = next.find_first_not_of(" \t");
        next = lead == std::string_view::npos ? std::string_view() : next.substr(lead);
        body += next;
      }
      std::vector<BYTE> data;
      if (!ReadHexBytes(body, &data, &why)) return fail(firstLine, why);
      current->SetValue(name, type, std::move(data));
    } else {
      return fail(i, "unknown value form");
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------

namespace {

long long MtimeNs(const struct stat& st) {
  return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

std::string DirName(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool MakeDirs(const std::string& dir) {
  struct stat st{};
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::string parent = DirName(dir);
  if (parent != dir && !MakeDirs(parent)) return false;
  return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

bool ReadAll(int fd, std::string* text) {
  text->clear();
  char buf[65536];
  while (true) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    text->append(buf, static_cast<size_t>(n));
  }
}

}  // namespace

HiveFile::HiveFile(std::string rootName, std::string path)
    : rootName_(std::move(rootName)), path_(std::move(path)), root_(std::make_unique<Key>()) {}

HiveFile::~HiveFile() {
  End();
  if (pinnedFd_ >= 0) close(pinnedFd_);
}

void HiveFile::Forget() {
  known_ = false;
  if (pinnedFd_ >= 0) close(pinnedFd_);
  pinnedFd_ = -1;
}

void HiveFile::Pin(int fd, const struct stat& st) {
  Forget();
  pinnedFd_ = fd;
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  size_ = st.st_size;
  mtimeNs_ = MtimeNs(st);
  known_ = true;
  present_ = true;
  unusable_ = false;
}

bool HiveFile::Writable() const {
  const std::string dir = DirName(path_);
  if (!MakeDirs(dir) || access(dir.c_str(), W_OK | X_OK) != 0) return false;
  return access(path_.c_str(), W_OK) == 0 || errno == ENOENT;
}

LONG HiveFile::Begin(std::vector<std::string>* reports) {
  End();
  if (MakeDirs(DirName(path_))) {
    lockFd_ = open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ >= 0) {
      while (flock(lockFd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
          close(lockFd_);
          lockFd_ = -1;
          break;
        }
      }
    }
  }
  // Without the lock (a folder we may not write) reading still works: files are only ever
  // replaced whole by rename, so a reader never sees half a file. Commit refuses, though.
  LONG error = ERROR_SUCCESS;
  if (!LoadIfChanged(reports, &error)) {
    End();
    return error;
  }
  return ERROR_SUCCESS;
}

void HiveFile::End() {
  if (lockFd_ >= 0) close(lockFd_);  // closing releases the lock
  lockFd_ = -1;
}

bool HiveFile::LoadIfChanged(std::vector<std::string>* reports, LONG* error) {
  struct stat st{};
  if (stat(path_.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      *error = ERROR_CANTREAD;
      return false;
    }
    if (!known_ || present_) {
      Forget();
      root_ = std::make_unique<Key>();
      known_ = true;
      present_ = false;
    }
    unusable_ = false;
    return true;
  }
  const bool sameFile = st.st_dev == dev_ && st.st_ino == ino_ && st.st_size == size_ &&
                        MtimeNs(st) == mtimeNs_;
  if (known_ && present_ && sameFile) return true;
  if (unusable_ && sameFile) {
    *error = ERROR_REGISTRY_CORRUPT;
    return false;
  }

  const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  std::string text;
  struct stat fst{};
  if (fd < 0 || fstat(fd, &fst) != 0 || !ReadAll(fd, &text)) {
    if (fd >= 0) close(fd);
    *error = ERROR_CANTREAD;
    return false;
  }
  auto fresh = std::make_unique<Key>();
  ParseError fault;
  if (!ParseHive(text, rootName_, fresh.get(), &fault)) {
    close(fd);
    Forget();
    dev_ = fst.st_dev;
    ino_ = fst.st_ino;
    size_ = fst.st_size;
    mtimeNs_ = MtimeNs(fst);
    SetAside(fault, reports);
    if (unusable_) {
      *error = ERROR_REGISTRY_CORRUPT;
      return false;
    }
    root_ = std::make_unique<Key>();
    known_ = true;
    present_ = false;
    return true;
  }
  root_ = std::move(fresh);
  Pin(fd, fst);
  return true;
}

void HiveFile::SetAside(const ParseError& fault, std::vector<std::string>* reports) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string aside = path_ + ".damaged-" + stamp;
  struct stat st{};
  for (int n = 2; lstat(aside.c_str(), &st) == 0 && n < 1000; ++n) {
    aside = path_ + ".damaged-" + stamp + "-" + std::to_string(n);
  }

  std::string report = "The registry file " + path_ + " is damaged (line " +
                       std::to_string(fault.line) + ": " + fault.message + ").";
  if (lockFd_ >= 0 && lstat(aside.c_str(), &st) != 0 && rename(path_.c_str(), aside.c_str()) == 0) {
    report += " It was kept as " + aside + " and the settings start empty.";
    unusable_ = false;
  } else {
    report += " It could not be set aside (" + std::string(std::strerror(errno)) +
              "), so it is left untouched and no settings can be changed.";
    unusable_ = true;
  }
  reports->push_back(std::move(report));
}

LONG HiveFile::Commit() {
  if (lockFd_ < 0) return ERROR_ACCESS_DENIED;
  const std::string text = FormatHive(*root_, rootName_);
  const std::string temp = path_ + ".tmp-" + std::to_string(getpid());
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    Forget();
    return ERROR_CANTWRITE;
  }
  struct stat old{};
  if (pinnedFd_ >= 0 && fstat(pinnedFd_, &old) == 0) (void)fchmod(fd, old.st_mode & 07777);
  if (!WriteAllToFd(fd, text.data(), text.size()) || fsync(fd) != 0 || rename(temp.c_str(), path_.c_str()) != 0) {
    close(fd);
    unlink(temp.c_str());
    Forget();
    return ERROR_CANTWRITE;
  }
  const int dirFd = open(DirName(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  struct stat st{};
  if (fstat(fd, &st) != 0) {
    close(fd);
    Forget();
    return ERROR_SUCCESS;  // written; the next access simply reads it again
  }
  Pin(fd, st);
  return ERROR_SUCCESS;
}

}  // namespace layvane::registry
