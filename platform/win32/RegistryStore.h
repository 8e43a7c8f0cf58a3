// Private to the registry: the key tree of one hive, its text form, and the file that holds it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/WinTypes.h"

namespace layvane::registry {

// The Windows limits; the depth limit also keeps the recursive tree walks shallow.
constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kMaxKeyDepth = 512;

// The comparison form of a key or value name; upper case, so names sort as on Windows.
std::string FoldName(std::string_view name);

struct Value {
  std::string name;  // as first written
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct Key {
  std::string name;  // as first created
  std::map<std::string, std::unique_ptr<Key>> subkeys;  // by folded name
  std::vector<Value> values;                           // in the order they were made

  Key* FindSubkey(std::string_view name) const;
  Key* AddSubkey(std::string_view name);  // returns the existing one when present
  Value* FindValue(std::string_view name);
  void SetValue(std::string_view name, DWORD type, std::vector<BYTE> data);
  bool DeleteValue(std::string_view name);
};

struct ParseError {
  size_t line = 0;
  std::string message;
};

// The hive text. rootName ("HKEY_CURRENT_USER") opens every section header.
std::string FormatHive(const Key& root, std::string_view rootName);
// Fills an empty root from the text; false with the first fault on damaged text.
bool ParseHive(std::string_view text, std::string_view rootName, Key* root, ParseError* error);

// One hive file, shared with other processes: every access takes an exclusive advisory lock
// on a lock file beside it and re-reads the file when another process replaced it.
class HiveFile {
 public:
  HiveFile(std::string rootName, std::string path);
  ~HiveFile();
  HiveFile(const HiveFile&) = delete;
  HiveFile& operator=(const HiveFile&) = delete;

  const std::string& path() const { return path_; }
  bool Writable() const;

  // Locks and brings the tree up to date. Returns ERROR_SUCCESS or the error for the caller;
  // a damaged file is set aside and its report appended to reports (to show once unlocked).
  LONG Begin(std::vector<std::string>* reports);
  Key& root() { return *root_; }
  // Writes the tree atomically; on failure the tree is re-read next time.
  LONG Commit();
  void End();

 private:
  bool LoadIfChanged(std::vector<std::string>* reports, LONG* error);
  void SetAside(const ParseError& fault, std::vector<std::string>* reports);
  void Forget();
  // The tree now reflects the file open as fd (kept open), described by st.
  void Pin(int fd, const struct stat& st);

  std::string rootName_;
  std::string path_;
  std::unique_ptr<Key> root_;
  int lockFd_ = -1;
  // The file version the tree came from, held open so its inode cannot be reused by a later
  // version that would then look unchanged.
  int pinnedFd_ = -1;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  off_t size_ = 0;
  long long mtimeNs_ = 0;
  bool known_ = false;    // the tree reflects the file (or its absence)
  bool present_ = false;  // the file existed when last looked at
  bool unusable_ = false;  // damaged and could not be set aside: never write over it
};

}  // namespace layvane::registry
