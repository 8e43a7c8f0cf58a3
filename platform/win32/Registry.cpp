/*
 * Implements the registry calls on two hive files, one for the user and one for the machine.
 * Public functions work through a Call object, which holds the process mutex, turns the HKEY into
 * a stored path, opens a session on the hive and walks to the key. Changes are made on the key
 * tree and then written by Commit before the function returns. Handles are numbers in a shared
 * table that map to names, not to tree nodes, so the path is walked again on each use.
 */
#include "platform/win32/Registry.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/win32/RegistryStore.h"

#include "platform/win32/MessageBox.h"

using layvane::registry::HiveFile;
using layvane::registry::Key;
using layvane::registry::Value;

namespace {

// Mask for the rights an open key can hold: the predefined keys carry all of it, and RightsFor
// cuts requests down to it.
constexpr REGSAM kAllRights = 0x3F;
using layvane::registry::kMaxKeyDepth;
using layvane::registry::kMaxKeyNameLength;

// These values index both the hives array and kRootNames, so the orders must agree.
enum HiveIndex { kUser = 0, kMachine = 1, kHiveCount = 2 };

const char* const kRootNames[kHiveCount] = {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};

// What a handle stands for. It keeps names because tree nodes can disappear between calls; if a
// key is deleted and created again under the same path, an old handle finds the new one. The
// rights are fixed when the key is opened.
struct OpenKey {
  int hive = 0;
  std::vector<std::string> path;  // names below the hive root
  REGSAM rights = 0;
};

// Everything here is guarded by the mutex, which a Call holds for its lifetime. Handle numbers
// only count up, so a closed handle is not mistaken for a newer key.
struct State {
  std::mutex mutex;
  std::unique_ptr<HiveFile> hives[kHiveCount];
  std::map<std::uintptr_t, OpenKey> handles;
  std::uintptr_t nextHandle = 0x10000;
};

// Never destroyed, so keys closed from static destructors still find it.
State& Registry() {
  static State* state = new State;
  return *state;
}

std::string EnvDir(const char* name) {
  const char* value = std::getenv(name);
  // Relative XDG locations are invalid by definition and are ignored.
  if (value && value[0] == '/') return value;
  return {};
}

// Falls back from HOME to the user database and then to /tmp, so the result is not empty even in a
// bare environment.
std::string HomeDir() {
  if (const char* home = std::getenv("HOME"); home && home[0]) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

// With LAYVANE_HOME set to /data the user hive is /data/registry/user.reg. Without it the two
// hives go to different base folders, by default ~/.config/layvane and ~/.local/share/layvane.
std::string HiveLocation(int hive) {
  const char* file = hive == kUser ? "user.reg" : "machine.reg";
  if (const char* home = std::getenv("LAYVANE_HOME"); home && home[0]) {
    return std::string(home) + "/registry/" + file;
  }
  std::string base = EnvDir(hive == kUser ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME");
  if (base.empty()) base = HomeDir() + (hive == kUser ? "/.config" : "/.local/share");
  return base + "/layvane/" + file;
}

// Created on first use, which is also when the environment is read: later changes to it have no
// effect until the hive object is dropped. The caller must hold the mutex.
HiveFile& Hive(State& s, int hive) {
  if (!s.hives[hive]) s.hives[hive] = std::make_unique<HiveFile>(kRootNames[hive], HiveLocation(hive));
  return *s.hives[hive];
}

// Returns -1 for anything but the two supported roots; Resolve then looks the value up as an
// ordinary handle.
int PredefinedHive(HKEY key) {
  if (key == HKEY_CURRENT_USER) return kUser;
  if (key == HKEY_LOCAL_MACHINE) return kMachine;
  return -1;
}

// Expands generic access bits into key rights and drops bits outside the mask. A request of 0
// yields a handle that Open refuses for any operation.
REGSAM RightsFor(REGSAM desired) {
  REGSAM rights = desired & kAllRights;
  if (desired & 0x80000000u) rights |= KEY_READ & kAllRights;     // generic read
  if (desired & 0x40000000u) rights |= KEY_WRITE & kAllRights;    // generic write
  if (desired & 0x20000000u) rights |= KEY_EXECUTE & kAllRights;  // generic execute
  if (desired & 0x12000000u) rights |= kAllRights;                // generic all, maximum allowed
  return rights;
}

// Headless, the message-box point writes the text to standard error itself.
void Report(const std::vector<std::string>& reports) {
  for (const std::string& text : reports) {
    MessageBox(nullptr, text.c_str(), "Registry", MB_OK | MB_ICONERROR);
  }
}

// One registry call: holds the process lock, at most one hive's file lock, and shows what went
// wrong with a hive only after both are released (a message box may well use the registry).
class Call {
 public:
  Call() : lock_(Registry().mutex) {}
  // The mutex is not recursive, so reporting before the unlock would deadlock as soon as a message
  // box handler touched the registry. For the same reason a thread must not create a second Call
  // while one is alive.
  ~Call() {
    if (hive_) hive_->End();
    lock_.unlock();
    Report(reports_);
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  // Copies the record out, so callers can extend the path without altering the handle's own entry.
  bool Resolve(HKEY key, OpenKey* out) {
    const int hive = PredefinedHive(key);
    if (hive >= 0) {
      *out = OpenKey{hive, {}, kAllRights};
      return true;
    }
    const auto it = Registry().handles.find(reinterpret_cast<std::uintptr_t>(key));
    if (it == Registry().handles.end()) return false;
    *out = it->second;
    return true;
  }

  // Locks the hive and finds the key; ERROR_KEY_DELETED when it went away since it was opened.
  LONG Begin(const OpenKey& at, Key** key) {
    hive_ = &Hive(Registry(), at.hive);
    const LONG rc = hive_->Begin(&reports_);
    if (rc != ERROR_SUCCESS) {
      // Clearing the pointer keeps the destructor from ending a session that never began; reports
      // gathered by the failed attempt are still shown.
      hive_ = nullptr;
      return rc;
    }
    Key* k = &hive_->root();
    for (const std::string& name : at.path) {
      k = k->FindSubkey(name);
      if (!k) return ERROR_KEY_DELETED;
    }
    *key = k;
    return ERROR_SUCCESS;
  }

  // Resolve, rights check and Begin in one, for calls that work on the key the handle names.
  LONG Open(HKEY handle, REGSAM right, Key** key) {
    // The handle and its rights are checked before the hive is touched, so a refused call takes no
    // file lock.
    OpenKey at;
    if (!Resolve(handle, &at)) return ERROR_INVALID_HANDLE;
    if (!(at.rights & right)) return ERROR_ACCESS_DENIED;
    return Begin(at, key);
  }

  // Valid only after a successful Begin, which is what sets the hive pointer.
  LONG Commit() { return hive_->Commit(); }

  // The table is shared, so this relies on the lock that the Call object holds.
  HKEY NewHandle(OpenKey key) {
    State& s = Registry();
    const std::uintptr_t id = s.nextHandle;
    s.nextHandle += 4;
    s.handles.emplace(id, std::move(key));
    return reinterpret_cast<HKEY>(id);
  }

 private:
  std::unique_lock<std::mutex> lock_;
  // Set from a successful Begin until destruction; null means there is no session to end.
  HiveFile* hive_ = nullptr;
  std::vector<std::string> reports_;
};

// Splits "A\B\C"; empty parts (doubled or trailing separators) are skipped.
LONG SplitPath(LPCSTR subKey, std::vector<std::string>* parts) {
  // A null or empty subkey gives no parts, which means the key itself. Only the backslash
  // separates: "A/B" is one name. On an error the list may be partly filled and must not be used.
  parts->clear();
  if (!subKey) return ERROR_SUCCESS;
  std::string_view rest(subKey);
  while (!rest.empty()) {
    const size_t sep = rest.find('\\');
    const std::string_view part = rest.substr(0, sep);
    if (!part.empty()) {
      if (part.size() > kMaxKeyNameLength) return ERROR_INVALID_PARAMETER;
      for (char c : part) {
        // The hive file is line-based; control characters in key names have no place there.
        if (static_cast<unsigned char>(c) < 0x20) return ERROR_INVALID_PARAMETER;
      }
      parts->emplace_back(part);
    }
    if (sep == std::string_view::npos) break;
    rest.remove_prefix(sep + 1);
  }
  return ERROR_SUCCESS;
}

// A null name and an empty one both select the key's unnamed value.
std::string_view ValueName(LPCSTR name) {
  return name ? std::string_view(name) : std::string_view();
}

// The length goes in as buffer capacity with the terminator and comes out without it: "Run" needs
// 4 and reports 3. When the buffer is too small, neither it nor the length is changed.
LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD length) {
  if (*length < name.size() + 1) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *length = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// A null data pointer with a size asks for the size alone and succeeds. If 8 bytes are stored and
// the caller offers 4, nothing is copied, the size becomes 8 and ERROR_MORE_DATA is returned; the
// type is filled in either way.
LONG CopyData(const Value& v, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  if (type) *type = v.type;
  if (!dataSize) return ERROR_SUCCESS;
  const DWORD needed = static_cast<DWORD>(v.data.size());
  if (data) {
    if (*dataSize < needed) {
      *dataSize = needed;
      return ERROR_MORE_DATA;
    }
    if (needed) std::memcpy(data, v.data.data(), needed);
  }
  *dataSize = needed;
  return ERROR_SUCCESS;
}

LONG CreateKey(HKEY key, LPCSTR subKey, REGSAM desired, PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  Call call;
  OpenKey parent;
  if (!call.Resolve(key, &parent)) return ERROR_INVALID_HANDLE;
  std::vector<std::string> parts;
  if (const LONG rc = SplitPath(subKey, &parts); rc != ERROR_SUCCESS) return rc;
  // Counts the full depth from the hive root, not just the new parts, and does so before anything
  // is locked or changed.
  if (parent.path.size() + parts.size() > kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
  Key* k = nullptr;
  if (const LONG rc = call.Begin(parent, &k); rc != ERROR_SUCCESS) return rc;

  // Walks down as far as keys exist. For "A\B\C" with only A present, existing stops at 1, and B
  // and C are added beneath A.
  size_t existing = 0;
  for (; existing < parts.size(); ++existing) {
    Key* next = k->FindSubkey(parts[existing]);
    if (!next) break;
    k = next;
  }
  const bool create = existing < parts.size();
  if (create) {
    // The right to create is needed only if something is missing; opening an existing key this way
    // does not require it. Nothing has been added yet when the call is refused.
    if (!(parent.rights & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    for (size_t i = existing; i < parts.size(); ++i) k = k->AddSubkey(parts[i]);
    // The handle is made only after the commit succeeds, so a failed write leaves the result
    // untouched.
    if (const LONG rc = call.Commit(); rc != ERROR_SUCCESS) return rc;
  }
  OpenKey opened{parent.hive, parent.path, RightsFor(desired)};
  opened.path.insert(opened.path.end(), parts.begin(), parts.end());
  *result = call.NewHandle(std::move(opened));
  if (disposition) *disposition = create ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

// Same walk as CreateKey but it never adds or commits. A missing part of subKey is
// ERROR_FILE_NOT_FOUND, whereas a parent that has vanished comes back from Begin as
// ERROR_KEY_DELETED.
LONG OpenExisting(HKEY key, LPCSTR subKey, REGSAM desired, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  Call call;
  OpenKey parent;
  if (!call.Resolve(key, &parent)) return ERROR_INVALID_HANDLE;
  std::vector<std::string> parts;
  if (const LONG rc = SplitPath(subKey, &parts); rc != ERROR_SUCCESS) return rc;
  Key* k = nullptr;
  if (const LONG rc = call.Begin(parent, &k); rc != ERROR_SUCCESS) return rc;
  for (const std::string& part : parts) {
    k = k->FindSubkey(part);
    if (!k) return ERROR_FILE_NOT_FOUND;
  }
  OpenKey opened{parent.hive, parent.path, RightsFor(desired)};
  opened.path.insert(opened.path.end(), parts.begin(), parts.end());
  *result = call.NewHandle(std::move(opened));
  return ERROR_SUCCESS;
}

}  // namespace

// Key class, options and security attributes are accepted but have no effect: a key is stored the
// same way whatever they say.
LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD /*reserved*/, LPSTR /*keyClass*/,
                    DWORD /*options*/, REGSAM desired, const void* /*securityAttributes*/,
                    PHKEY result, LPDWORD disposition) {
  return CreateKey(key, subKey, desired, result, disposition);
}

LONG RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result) {
  // An empty subkey hands back the same handle without a new table entry, so closing either copy
  // closes both. The temporary Call holds the lock just for the lookup.
  if (result && (!subKey || !*subKey)) {
    OpenKey unused;
    if (!Call().Resolve(key, &unused)) return ERROR_INVALID_HANDLE;
    *result = key;
    return ERROR_SUCCESS;
  }
  return CreateKey(key, subKey, KEY_ALL_ACCESS, result, nullptr);
}

LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD /*options*/, REGSAM desired, PHKEY result) {
  return OpenExisting(key, subKey, desired, result);
}

LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result) {
  if (result && (!subKey || !*subKey)) {
    OpenKey unused;
    if (!Call().Resolve(key, &unused)) return ERROR_INVALID_HANDLE;
    *result = key;
    return ERROR_SUCCESS;
  }
  return OpenExisting(key, subKey, KEY_ALL_ACCESS, result);
}

// Predefined keys have no table entry and closing them does nothing. A second close of an ordinary
// handle fails, because its number is not given out again.
LONG RegCloseKey(HKEY key) {
  if (PredefinedHive(key) >= 0) return ERROR_SUCCESS;
  Call call;
  return Registry().handles.erase(reinterpret_cast<std::uintptr_t>(key)) ? ERROR_SUCCESS
                                                                         : ERROR_INVALID_HANDLE;
}

LONG RegFlushKey(HKEY key) {
  // Every change is already on disk when the call that made it returns.
  OpenKey unused;
  return Call().Resolve(key, &unused) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD /*reserved*/, LPDWORD type, LPBYTE data,
                     LPDWORD dataSize) {
  // A buffer without a size cannot be bounded, so it is refused before any lock is taken.
  if (data && !dataSize) return ERROR_INVALID_PARAMETER;
  Call call;
  Key* k = nullptr;
  if (const LONG rc = call.Open(key, KEY_QUERY_VALUE, &k); rc != ERROR_SUCCESS) return rc;
  const Value* v = k->FindValue(ValueName(valueName));
  if (!v) return ERROR_FILE_NOT_FOUND;
  return CopyData(*v, type, data, dataSize);
}

LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD /*reserved*/, DWORD type, const BYTE* data,
                   DWORD dataSize) {
  if (!data && dataSize) return ERROR_INVALID_PARAMETER;
  Call call;
  Key* k = nullptr;
  if (const LONG rc = call.Open(key, KEY_SET_VALUE, &k); rc != ERROR_SUCCESS) return rc;
  std::vector<BYTE> bytes(data, data + dataSize);
  const std::string_view name = ValueName(valueName);
  // Writing an identical value skips the commit, so programs that save unchanged settings cause no
  // file write. The type has to match too, since the same bytes may be stored under another type.
  if (const Value* old = k->FindValue(name); old && old->type == type && old->data == bytes) {
    return ERROR_SUCCESS;
  }
  k->SetValue(name, type, std::move(bytes));
  return call.Commit();
}

LONG RegDeleteValue(HKEY key, LPCSTR valueName) {
  Call call;
  Key* k = nullptr;
  if (const LONG rc = call.Open(key, KEY_SET_VALUE, &k); rc != ERROR_SUCCESS) return rc;
  if (!k->DeleteValue(ValueName(valueName))) return ERROR_FILE_NOT_FOUND;
  return call.Commit();
}

// Callers count the index up from 0 until ERROR_NO_MORE_ITEMS. Each call looks at the current
// tree, so deleting a key shifts those after it down by one; a deleting loop should stay at index
// 0 or count downwards.
LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD /*reserved*/,
                  LPSTR keyClass, LPDWORD classLength, LPFILETIME lastWriteTime) {
  if (!name || !nameLength) return ERROR_INVALID_PARAMETER;
  Call call;
  Key* k = nullptr;
  if (const LONG rc = call.Open(key, KEY_ENUMERATE_SUB_KEYS, &k); rc != ERROR_SUCCESS) return rc;
  // This check must come first: advancing the iterator past the end would be undefined.
  if (index >= k->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  const Key& sub = *std::next(k->subkeys.begin(), index)->second;
  if (const LONG rc = CopyName(sub.name, name, nameLength); rc != ERROR_SUCCESS) return rc;
  // Class names and write times are not recorded, so they are reported as empty and zero.
  if (classLength) {
    if (keyClass && *classLength) keyClass[0] = '\0';
    *classLength = 0;
  }
  if (lastWriteTime) *lastWriteTime = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

// The length is passed by value, so the caller gets only the null-ended name and not its length.
LONG RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameLength) {
  return RegEnumKeyEx(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumValue(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameLength,
                  LPDWORD /*reserved*/, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  if (!valueName || !valueNameLength || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  Call call;
  Key* k = nullptr;
  if (const LONG rc = call.Open(key, KEY_QUERY_VALUE, &k); rc != ERROR_SUCCESS) return rc;
  if (index >= k->values.size()) return ERROR_NO_MORE_ITEMS;
  const Value& v = k->values[index];
  // The name is copied before the data, so when the data buffer is too small the name and its
  // length have already been filled in.
  if (const LONG rc = CopyName(v.name, valueName, valueNameLength); rc != ERROR_SUCCESS) return rc;
  return CopyData(v, type, data, dataSize);
}

LONG RegQueryInfoKey(HKEY key, LPSTR keyClass, LPDWORD classLength, LPDWORD /*reserved*/,
                     LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                     LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                     LPDWORD securityDescriptorSize, LPFILETIME lastWriteTime) {
  Call call;
  Key* k = nullptr;
  if (const LONG rc = call.Open(key, KEY_QUERY_VALUE, &k); rc != ERROR_SUCCESS) return rc;
  // Name lengths leave out the terminator: if the longest is 7, RegEnumKeyEx needs a buffer of 8.
  // Value sizes are in bytes, and each output pointer may be null.
  DWORD longestKey = 0, longestName = 0, largestValue = 0;
  for (const auto& [folded, sub] : k->subkeys) {
    longestKey = std::max(longestKey, static_cast<DWORD>(sub->name.size()));
  }
  for (const Value& v : k->values) {
    longestName = std::max(longestName, static_cast<DWORD>(v.name.size()));
    largestValue = std::max(largestValue, static_cast<DWORD>(v.data.size()));
  }
  if (classLength) {
    if (keyClass && *classLength) keyClass[0] = '\0';
    *classLength = 0;
  }
  if (subKeys) *subKeys = static_cast<DWORD>(k->subkeys.size());
  if (maxSubKeyLength) *maxSubKeyLength = longestKey;
  if (maxClassLength) *maxClassLength = 0;
  if (values) *values = static_cast<DWORD>(k->values.size());
  if (maxValueNameLength) *maxValueNameLength = longestName;
  if (maxValueLength) *maxValueLength = largestValue;
  if (securityDescriptorSize) *securityDescriptorSize = 0;
  if (lastWriteTime) *lastWriteTime = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

LONG RegDeleteKey(HKEY key, LPCSTR subKey) {
  if (!subKey) return ERROR_INVALID_PARAMETER;
  Call call;
  OpenKey at;
  if (!call.Resolve(key, &at)) return ERROR_INVALID_HANDLE;
  std::vector<std::string> parts;
  if (const LONG rc = SplitPath(subKey, &parts); rc != ERROR_SUCCESS) return rc;
  // The session is opened on the parent, since that is where the entry is removed. A handle on A
  // with the subkey "B\C" opens A\B and deletes C; an empty subkey deletes the key the handle
  // itself names.
  OpenKey target = at;
  target.path.insert(target.path.end(), parts.begin(), parts.end());
  if (target.path.empty()) return ERROR_ACCESS_DENIED;  // a hive root cannot go
  const std::string last = target.path.back();
  target.path.pop_back();
  Key* parent = nullptr;
  if (const LONG rc = call.Begin(target, &parent); rc != ERROR_SUCCESS) {
    // If the caller named a path, a missing step in it means "not found"; with an empty subkey it
    // was the handle's own path that went away.
    return rc == ERROR_KEY_DELETED && !parts.empty() ? ERROR_FILE_NOT_FOUND : rc;
  }
  const Key* victim = parent->FindSubkey(last);
  if (!victim) return ERROR_FILE_NOT_FOUND;
  // Only a key without subkeys can go, so a tree has to be deleted from the bottom up.
  if (!victim->subkeys.empty()) return ERROR_ACCESS_DENIED;
  // The map is keyed by folded name, so the caller's spelling must be folded or the erase would
  // find nothing.
  parent->subkeys.erase(layvane::registry::FoldName(last));
  return call.Commit();
}

std::string RegistryHivePath(HKEY root) {
  const int hive = PredefinedHive(root);
  if (hive < 0) return {};
  // Taken for the mutex alone, since Hive may create the object; no session on the file is begun.
  Call call;
  return Hive(Registry(), hive).path();
}

bool RegistryHiveWritable(HKEY root) {
  const int hive = PredefinedHive(root);
  if (hive < 0) return false;
  Call call;
  return Hive(Registry(), hive).Writable();
}

void ResetRegistryForTests() {
  Call call;
  // Dropping the hives makes the next use read the environment again. The handle counter is
  // deliberately left running by this function, so handles from before the reset stay invalid
  // instead of matching new keys.
  State& s = Registry();
  for (auto& hive : s.hives) hive.reset();
  s.handles.clear();
}
