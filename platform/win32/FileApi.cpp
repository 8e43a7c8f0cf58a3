/*
 * Carries out Win32-style file, folder, search and path calls with POSIX system calls. Names are
 * turned into POSIX paths first, and a failing call's errno is translated by WinErrorFromErrno or
 * ErrorForPath and stored as the last error. Open files and searches are registered as kernel
 * objects, so later calls look the handle up before they touch the descriptor or the listing.
 * Copies and moves between devices share CopyOpenFile, which fills a temporary file and renames it
 * into place. Truncating calls first ask MappedSizeOfFile whether a live view stands in the way.
 */
#include "platform/win32/FileApi.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/win32/FileHandle.h"
#include "platform/win32/FileMapping.h"
#include "platform/win32/Path.h"
#include "platform/win32/Resources.h"

namespace {

bool StatOk(const std::string& path, struct stat* st) {
  return ::stat(path.c_str(), st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return StatOk(path, &st) && S_ISDIR(st.st_mode);
}

// Works on the text alone: "/a/b/" gives "/a", "/a" gives "/", and a bare "name" gives ".", so the
// result can always be passed to a system call.
std::string ParentOf(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const std::size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

// Unlike ParentOf, trailing slashes are not stripped: "/a/b" gives "b" but "/a/" gives an empty
// string.
std::string LastComponent(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Windows tells "no such file" from "no such folder on the way".
DWORD MissingError(const std::string& path) {
  return IsDirectory(ParentOf(path)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// Used where the path is at hand. ENOENT alone needs the second look at the parent folder; the
// other codes translate without it.
DWORD ErrorForPath(int error, const std::string& path) {
  if (error == ENOENT) return MissingError(path);
  return WinErrorFromErrno(error);
}

// Sets the last error and answers FALSE in one expression, so callers can write return Fail(...).
// The argument is evaluated first, which means errno is read before anything here can change it.
BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The read-only attribute is the owner's write bit. Checked explicitly so that it also
// holds for a process that the kernel would let write anyway.
bool IsReadOnly(const struct stat& st) {
  return !S_ISDIR(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

// st describes what a link points to (or the link itself when it dangles).
DWORD AttributesOf(const struct stat& st, bool isLink) {
  DWORD attributes = 0;
  if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if (IsReadOnly(st)) attributes |= FILE_ATTRIBUTE_READONLY;
  if (isLink) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  // FILE_ATTRIBUTE_NORMAL stands for "nothing else set" and is never combined with the other bits.
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

// FILETIME counts 100-nanosecond ticks from 1601, and 11644473600 is the number of seconds from
// there to 1970. A timespec of 1 s and 500 ns therefore gives 11644473601 * 10000000 + 5 ticks,
// split into two 32-bit halves.
FILETIME FileTimeFrom(const struct timespec& ts) {
  const ULONGLONG ticks = (static_cast<ULONGLONG>(ts.tv_sec) + 11644473600ULL) * 10000000ULL +
                          static_cast<ULONGLONG>(ts.tv_nsec) / 100;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(ticks);
  ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return ft;
}

// rename() that fails with EEXIST instead of replacing.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // EINVAL and ENOSYS mean that the flag or the call is unsupported. Another error, EEXIST
  // included, is the real answer and stays in errno for the caller.
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // File systems without the flag: a hard link is just as exclusive.
  if (::link(from.c_str(), to.c_str()) != 0) return -1;
  ::unlink(from.c_str());
  return 0;
}

// Copies the file src (already open) to dst through a temporary file beside dst, so that
// dst is never seen half-written. dst must not be a folder.
DWORD CopyOpenFile(int in, const struct stat& srcStat, const std::string& dst, bool replace) {
  // The temporary file lies in the destination's own folder because rename() works only within one
  // file system. mkstemp overwrites the X's in place, so temp afterwards holds the real name.
  std::string temp = ParentOf(dst) + "/." + LastComponent(dst) + ".XXXXXX";
  const int out = ::mkstemp(temp.data());
  if (out < 0) return ErrorForPath(errno, dst);
  DWORD error = NO_ERROR;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0) {
      // A signal interrupted the read before it delivered data, so it is simply tried again.
      if (errno == EINTR) continue;
      error = ERROR_READ_FAULT;
      break;
    }
    if (n == 0) break;
    if (!WriteAllToFd(out, buffer.data(), static_cast<std::size_t>(n))) {
      error = WinErrorFromErrno(errno);
      break;
    }
  }
  if (error == NO_ERROR) {
    ::fchmod(out, srcStat.st_mode & 07777);
    // The times are set after the last write, since writing would move the last-write time forward
    // again.
    const struct timespec times[2] = {srcStat.st_atim, srcStat.st_mtim};
    ::futimens(out, times);  // a copy keeps the last-write time, as on Windows
    // The data is flushed before the rename below, so the destination's name does not come to
    // stand for contents that failed to reach the disk.
    if (::fsync(out) != 0) error = WinErrorFromErrno(errno);
  }
  // close() can report a late write error. It counts only when nothing failed earlier, so the
  // first error is the one returned.
  if (::close(out) != 0 && error == NO_ERROR) error = WinErrorFromErrno(errno);
  if (error == NO_ERROR) {
    // Without replace, a destination that appeared while the copy ran is left as it is and
    // reported as ERROR_FILE_EXISTS.
    const int rc = replace ? ::rename(temp.c_str(), dst.c_str()) : RenameNoReplace(temp, dst);
    if (rc != 0) error = errno == EEXIST ? ERROR_FILE_EXISTS : ErrorForPath(errno, dst);
  }
  // After a successful rename the temporary name is gone. On failure it must be removed here, or a
  // hidden file would stay behind in the folder.
  if (error != NO_ERROR) ::unlink(temp.c_str());
  return error;
}

// DOS wildcard match ignoring ASCII case: '*' any run, '?' one character.
bool WildcardMatch(const char* pattern, const char* name) {
  const char* starP = nullptr;
  const char* starN = nullptr;
  while (*name) {
    if (*pattern == '*') {
      starP = ++pattern;
      starN = name;
    } else if (*pattern == '?' ||
               (*pattern && std::tolower(static_cast<unsigned char>(*pattern)) ==
                                std::tolower(static_cast<unsigned char>(*name)))) {
      ++pattern;
      ++name;
    } else if (starP) {
      pattern = starP;
      name = ++starN;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

// Windows' extra rules: "x.*" also matches a name without extension, "x." only such names.
bool FindPatternMatches(const std::string& pattern, const std::string& name) {
  if (WildcardMatch(pattern.c_str(), name.c_str())) return true;
  const bool hasDot = name.find('.') != std::string::npos;
  if (hasDot) return false;
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0)
    return WildcardMatch(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
  return false;
}

// A search's complete listing, gathered when the search starts. next is the index of the entry
// that the following FindNextFile hands out.
class FindObject : public KernelObject {
 public:
  std::vector<WIN32_FIND_DATA> entries;
  std::size_t next = 0;
};

bool FillFindData(const std::string& folder, const std::string& name, WIN32_FIND_DATA* data) {
  // The name and its terminator must fit in cFileName. FindFirstFile leaves out an entry for which
  // this function answers false.
  if (name.size() >= MAX_PATH) return false;  // not representable
  const std::string full = folder == "/" ? "/" + name : folder + "/" + name;
  struct stat st;
  struct stat lst;
  // lstat looks at the entry itself and stat at what it points to. Both are needed to report a
  // link's target together with the reparse-point attribute.
  const bool haveLink = ::lstat(full.c_str(), &lst) == 0;
  if (!StatOk(full, &st)) {
    if (!haveLink) return false;
    st = lst;  // a dangling link
  }
  std::memset(data, 0, sizeof *data);
  data->dwFileAttributes = AttributesOf(st, haveLink && S_ISLNK(lst.st_mode));
  // The creation time comes from the inode change time, as in GetFileTime, so a search and an open
  // handle agree.
  data->ftCreationTime = FileTimeFrom(st.st_ctim);
  data->ftLastAccessTime = FileTimeFrom(st.st_atim);
  data->ftLastWriteTime = FileTimeFrom(st.st_mtim);
  if (!S_ISDIR(st.st_mode)) {
    // A size of 5 GiB (0x140000000) is stored as high 1 and low 0x40000000. Folders keep the zero
    // from the memset.
    const ULONGLONG size = static_cast<ULONGLONG>(st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
  }
  std::memcpy(data->cFileName, name.c_str(), name.size() + 1);
  return true;
}

// The result has two meanings. When the text fits, it is the length without the terminator;
// otherwise it is the size needed with the terminator, and the buffer is untouched. "/tmp/" with a
// buffer of 6 returns 5, with a buffer of 5 it returns 6.
DWORD CopyOut(const std::string& text, DWORD bufferLength, LPSTR buffer) {
  if (buffer == nullptr || bufferLength <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

// Joins the path to the working folder without looking at the disk. A leading "./" is dropped, but
// ".." parts stay. If the working folder can't be read, the path comes back as it was.
std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) return path;
  std::string out = cwd;
  if (out.back() != '/') out += '/';
  return out + (path.compare(0, 2, "./") == 0 ? path.substr(2) : path);
}

}  // namespace

// write() may accept fewer bytes than asked, so the loop continues with the rest. On false, errno
// still tells the reason and part of the data may already be written.
bool WriteAllToFd(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

FileHandleObject::~FileHandleObject() {
  if (fd_ >= 0) ::close(fd_);
}

// Removes just the name. The descriptor stays open until the destructor, and POSIX keeps an
// unlinked file's data until its last descriptor is closed.
void FileHandleObject::OnClose() {
  if (deleteOnClose_) ::unlink(path_.c_str());
}

// Translates without knowing the operation, so callers handle the cases that depend on it: ENOENT
// goes through ErrorForPath where a path is known, and calls that want ERROR_FILE_EXISTS for
// EEXIST test for it themselves.
DWORD WinErrorFromErrno(int error) {
  switch (error) {
    case 0: return NO_ERROR;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY: return ERROR_BUSY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ELOOP: return ERROR_INVALID_NAME;
    case EFBIG: return ERROR_DISK_FULL;
    default: return ERROR_GEN_FAILURE;
  }
}

// Opens in three stages: the disposition becomes flags, a loop opens or creates the file while
// learning which of the two happened, and truncation follows on the open file. Failure is
// INVALID_HANDLE_VALUE, not null, with the reason in the last error.
HANDLE CreateFile(LPCSTR fileName, DWORD desiredAccess, DWORD /*shareMode*/, LPSECURITY_ATTRIBUTES /*security*/,
                  DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE /*templateFile*/) {
  if (fileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::string path = ResolveWindowsPath(fileName);
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const bool readable = (desiredAccess & (GENERIC_READ | GENERIC_ALL)) != 0;
  const bool writable = (desiredAccess & (GENERIC_WRITE | GENERIC_ALL)) != 0;
  bool create = false, truncate = false, mustExist = false, mustBeNew = false;
  switch (creationDisposition) {
    case CREATE_NEW: create = mustBeNew = true; break;
    case CREATE_ALWAYS: create = truncate = true; break;
    case OPEN_EXISTING: mustExist = true; break;
    case OPEN_ALWAYS: create = true; break;
    case TRUNCATE_EXISTING:
      // Truncating an existing file requires write access here, whereas CREATE_ALWAYS accepts a
      // read-only request and is dealt with at the truncation below.
      if (!writable) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
      }
      mustExist = truncate = true;
      break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
  }
  // A request for neither reading nor writing still opens with O_RDONLY, but the handle object
  // records both rights as false, so ReadFile and WriteFile refuse it.
  int flags = (readable && writable) ? O_RDWR : writable ? O_WRONLY : O_RDONLY;
  flags |= O_CLOEXEC;
  if (flagsAndAttributes & FILE_FLAG_WRITE_THROUGH) flags |= O_DSYNC;
  // The mode matters only when a file is created. A new 0444 file can still be written through the
  // descriptor that created it.
  const mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;

  int fd = -1;
  bool existed = false;
  // The file is first opened without O_CREAT, then created with O_EXCL, so existed is known for
  // certain. If another process creates the file between the two steps, EEXIST sends the loop back
  // to open it; if it is deleted in between, ENOENT leads on to creating it.
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    if (!mustBeNew) {
      struct stat st;
      if (StatOk(path, &st)) {
        if (S_ISDIR(st.st_mode)) {
          SetLastError(ERROR_ACCESS_DENIED);  // folders open only through the folder calls
          return INVALID_HANDLE_VALUE;
        }
        // Checked before open(), because a privileged process would be let through by the kernel.
        // CREATE_ALWAYS on a read-only file is refused even when write access was not asked for.
        if ((writable || truncate) && IsReadOnly(st)) {
          SetLastError(ERROR_ACCESS_DENIED);
          return INVALID_HANDLE_VALUE;
        }
      }
      fd = ::open(path.c_str(), flags);
      if (fd >= 0) {
        existed = true;
        break;
      }
      if (errno != ENOENT || mustExist) {
        SetLastError(ErrorForPath(errno, path));
        return INVALID_HANDLE_VALUE;
      }
    }
    if (create) {
      fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
      // EEXIST is a reason to retry unless the file had to be new. In that case it is the final
      // answer, ERROR_FILE_EXISTS.
      if (fd < 0 && !(errno == EEXIST && !mustBeNew)) {
        SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorForPath(errno, path));
        return INVALID_HANDLE_VALUE;
      }
    }
  }
  // Reached when every round found the name absent on opening and taken on creating.
  if (fd < 0) {
    SetLastError(ERROR_GEN_FAILURE);
    return INVALID_HANDLE_VALUE;
  }
  // A file just created is already empty. O_TRUNC is not among the open flags, so a file with a
  // live mapping can be refused before its contents are lost.
  if (truncate && existed) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && MappedSizeOfFile(st.st_dev, st.st_ino) > 0) {
      ::close(fd);
      SetLastError(ERROR_USER_MAPPED_FILE);
      return INVALID_HANDLE_VALUE;
    }
    // ftruncate() needs a descriptor open for writing, so a handle without write access has its
    // file truncated by path.
    const int rc = writable ? ::ftruncate(fd, 0) : ::truncate(path.c_str(), 0);
    if (rc != 0) {
      const DWORD error = WinErrorFromErrno(errno);
      ::close(fd);
      SetLastError(error);
      return INVALID_HANDLE_VALUE;
    }
  }
  HANDLE handle = RegisterKernelObject(std::make_shared<FileHandleObject>(
      fd, readable, writable, path, (flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0));
  // The last error is meaningful on success too: it tells the caller of CREATE_ALWAYS or
  // OPEN_ALWAYS whether the file was there before.
  SetLastError(existed && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS)
                   ? ERROR_ALREADY_EXISTS
                   : NO_ERROR);
  return handle;
}

// Loops until the request is filled or the file ends, so a short count means end of file. When an
// error follows some successful reads, the call fails but bytesRead still holds what was placed in
// the buffer. The file position moves along, and overlapped requests are rejected.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
  if (bytesRead) *bytesRead = 0;
  if (overlapped || (buffer == nullptr && bytesToRead > 0)) return Fail(ERROR_INVALID_PARAMETER);
  auto f = LookupKernelObjectAs<FileHandleObject>(file);
  if (!f) return FALSE;
  if (!f->readable()) return Fail(ERROR_ACCESS_DENIED);
  char* out = static_cast<char*>(buffer);
  DWORD total = 0;
  while (total < bytesToRead) {
    const ssize_t n = ::read(f->fd(), out + total, bytesToRead - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (bytesRead) *bytesRead = total;
      return Fail(WinErrorFromErrno(errno));
    }
    if (n == 0) break;  // end of file: success with fewer bytes
    total += static_cast<DWORD>(n);
  }
  if (bytesRead) *bytesRead = total;
  return TRUE;
}

// Mirrors ReadFile: partial writes are continued, and on failure bytesWritten tells how much went
// out before the error. A null buffer is accepted when the count is zero.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped) {
  if (bytesWritten) *bytesWritten = 0;
  if (overlapped || (buffer == nullptr && bytesToWrite > 0)) return Fail(ERROR_INVALID_PARAMETER);
  auto f = LookupKernelObjectAs<FileHandleObject>(file);
  if (!f) return FALSE;
  if (!f->writable()) return Fail(ERROR_ACCESS_DENIED);
  const char* in = static_cast<const char*>(buffer);
  DWORD total = 0;
  while (total < bytesToWrite) {
    const ssize_t n = ::write(f->fd(), in + total, bytesToWrite - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (bytesWritten) *bytesWritten = total;
      return Fail(WinErrorFromErrno(errno));
    }
    total += static_cast<DWORD>(n);
  }
  if (bytesWritten) *bytesWritten = total;
  return TRUE;
}

namespace {

// New absolute position, or -1 with the last error set.
LONGLONG SeekTo(const FileHandleObject& f, LONGLONG distance, DWORD moveMethod) {
  LONGLONG base = 0;
  if (moveMethod == FILE_CURRENT) {
    // Moving by zero from the current position reports it without changing it. SeekTo itself never
    // moves the file; its callers do so once they accept the target.
    base = ::lseek(f.fd(), 0, SEEK_CUR);
  } else if (moveMethod == FILE_END) {
    struct stat st;
    base = ::fstat(f.fd(), &st) == 0 ? st.st_size : -1;
  } else if (moveMethod != FILE_BEGIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (base < 0) {
    SetLastError(WinErrorFromErrno(errno));
    return -1;
  }
  // At position 10, a distance of -20 would give -10 and is refused. A target beyond the end is
  // allowed, as lseek() permits it.
  if ((distance < 0 && base + distance < 0)) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return -1;
  }
  return base + distance;
}

}  // namespace

DWORD SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod) {
  auto f = LookupKernelObjectAs<FileHandleObject>(file);
  if (!f) return INVALID_SET_FILE_POINTER;
  // With a high part, the low half must pass through DWORD so that its sign does not spread into
  // the upper bits: high -1 and low -10 join to 0xFFFFFFFFFFFFFFF6, which is -10. Without a high
  // part, the low value is itself signed and is widened as such.
  const LONGLONG distance =
      distanceToMoveHigh
          ? static_cast<LONGLONG>((static_cast<ULONGLONG>(static_cast<DWORD>(*distanceToMoveHigh)) << 32) |
                                  static_cast<DWORD>(distanceToMove))
          : static_cast<LONGLONG>(distanceToMove);
  const LONGLONG target = SeekTo(*f, distance, moveMethod);
  if (target < 0) return INVALID_SET_FILE_POINTER;
  // Without a high part the result must fit the 32-bit answer.
  if (!distanceToMoveHigh && target >= static_cast<LONGLONG>(INVALID_SET_FILE_POINTER)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // The move comes after the checks, so a refused request leaves the position where it was.
  if (::lseek(f->fd(), target, SEEK_SET) < 0) {
    SetLastError(WinErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceToMoveHigh) *distanceToMoveHigh = static_cast<LONG>(static_cast<ULONGLONG>(target) >> 32);
  const DWORD low = static_cast<DWORD>(target);
  // A position such as 0x1FFFFFFFF has the failure value as its low half. A caller who gets that
  // value must look at the last error.
  if (low == INVALID_SET_FILE_POINTER) SetLastError(NO_ERROR);  // tells a real position from a failure
  return low;
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distanceToMove, LARGE_INTEGER* newFilePointer, DWORD moveMethod) {
  auto f = LookupKernelObjectAs<FileHandleObject>(file);
  if (!f) return FALSE;
  // The 64-bit target needs no range check against a 32-bit answer, so only a negative result from
  // SeekTo means failure.
  const LONGLONG target = SeekTo(*f, distanceToMove.QuadPart, moveMethod);
  if (target < 0) return FALSE;
  if (::lseek(f->fd(), target, SEEK_SET) < 0) return Fail(WinErrorFromErrno(errno));
  if (newFilePointer) newFilePointer->QuadPart = target;
  return TRUE;
}

// Makes the current position the file's size, cutting or extending it. With size 8192, position
// 4096 and 8192 bytes mapped, the call fails; growing the file is not held back by a view.
BOOL SetEndOfFile(HANDLE file) {
  auto f = LookupKernelObjectAs<FileHandleObject>(file);
  if (!f) return FALSE;
  if (!f->writable()) return Fail(ERROR_ACCESS_DENIED);
  const off_t pos = ::lseek(f->fd(), 0, SEEK_CUR);
  struct stat st;
  if (pos < 0 || ::fstat(f->fd(), &st) != 0) return Fail(WinErrorFromErrno(errno));
  // Pages of a live view must not vanish under it.
  if (pos < st.st_size && static_cast<ULONGLONG>(pos) < MappedSizeOfFile(st.st_dev, st.st_ino))
    return Fail(ERROR_USER_MAPPED_FILE);
  if (::ftruncate(f->fd(), pos) != 0) return Fail(WinErrorFromErrno(errno));
  return TRUE;
}

// INVALID_FILE_SIZE can also be the low half of a real size, so the last error is cleared in that
// case. A caller that passes no high pointer gets the low 32 bits alone.
DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh) {
  auto f = LookupKernelObjectAs<FileHandleObject>(file);
  if (!f) return INVALID_FILE_SIZE;
  struct stat st;
  if (::fstat(f->fd(), &st) != 0) {
    SetLastError(WinErrorFromErrno(errno));
    return INVALID_FILE_SIZE;
  }
  const ULONGLONG size = static_cast<ULONGLONG>(st.st_size);
  if (fileSizeHigh) *fileSizeHigh = static_cast<DWORD>(size >> 32);
  const DWORD low = static_cast<DWORD>(size);
  if (low == INVALID_FILE_SIZE) SetLastError(NO_ERROR);
  return low;
}

BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* fileSize) {
  auto f = LookupKernelObjectAs<FileHandleObject>(file);
  if (!f) return FALSE;
  if (!fileSize) return Fail(ERROR_INVALID_PARAMETER);
  struct stat st;
  if (::fstat(f->fd(), &st) != 0) return Fail(WinErrorFromErrno(errno));
  fileSize->QuadPart = st.st_size;
  return TRUE;
}

// Requires write access, although fsync() itself would accept a descriptor opened for reading.
BOOL FlushFileBuffers(HANDLE file) {
  auto f = LookupKernelObjectAs<FileHandleObject>(file);
  if (!f) return FALSE;
  if (!f->writable()) return Fail(ERROR_ACCESS_DENIED);
  if (::fsync(f->fd()) != 0) return Fail(WinErrorFromErrno(errno));
  return TRUE;
}

BOOL GetFileTime(HANDLE file, LPFILETIME creationTime, LPFILETIME lastAccessTime, LPFILETIME lastWriteTime) {
  auto f = LookupKernelObjectAs<FileHandleObject>(file);
  if (!f) return FALSE;
  struct stat st;
  if (::fstat(f->fd(), &st) != 0) return Fail(WinErrorFromErrno(errno));
  if (creationTime) *creationTime = FileTimeFrom(st.st_ctim);
  if (lastAccessTime) *lastAccessTime = FileTimeFrom(st.st_atim);
  if (lastWriteTime) *lastWriteTime = FileTimeFrom(st.st_mtim);
  return TRUE;
}

BOOL DeleteFile(LPCSTR fileName) {
  if (!fileName) return Fail(ERROR_INVALID_PARAMETER);
  const std::string path = ResolveWindowsPath(fileName);
  struct stat st;
  // lstat makes a link count as itself, so deleting it leaves its target alone, even when that
  // target is a folder.
  if (::lstat(path.c_str(), &st) != 0) return Fail(ErrorForPath(errno, path));
  if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  // unlink() goes by the folder's permissions, not the file's own, so without this test a
  // read-only file would be deleted. Links are left out because their mode bits say nothing about
  // write protection.
  if (S_ISREG(st.st_mode) && IsReadOnly(st)) return Fail(ERROR_ACCESS_DENIED);
  if (::unlink(path.c_str()) != 0) return Fail(ErrorForPath(errno, path));
  return TRUE;
}

namespace {

// The destination of a copy or move: the existing entry when one matches ignoring case,
// except that an entry which is the source itself (a change of case only) gives the
// name as spelled.
std::string DestinationPath(LPCSTR name, const struct stat& src) {
  const std::string resolved = ResolveWindowsPath(name);
  struct stat st;
  // When "Report.txt" is to become "report.txt", the lookup finds the source itself. Returning
  // that spelling would make the rename do nothing, so the parent is joined with the name as
  // given.
  if (::lstat(resolved.c_str(), &st) == 0 && st.st_dev == src.st_dev && st.st_ino == src.st_ino) {
    const std::string posix = PosixPathFromWindows(name);
    const std::string spelled = LastComponent(posix);
    if (LastComponent(resolved) != spelled) return ParentOf(resolved) + "/" + spelled;
  }
  return resolved;
}

}  // namespace

BOOL CopyFile(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists) {
  if (!existingFileName || !newFileName) return Fail(ERROR_INVALID_PARAMETER);
  const std::string src = ResolveWindowsPath(existingFileName);
  const int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(ErrorForPath(errno, src));
  struct stat srcStat;
  if (::fstat(in, &srcStat) != 0 || S_ISDIR(srcStat.st_mode)) {
    ::close(in);
    return Fail(ERROR_ACCESS_DENIED);
  }
  const std::string dst = ResolveWindowsPath(newFileName);
  struct stat dstStat;
  DWORD error = NO_ERROR;
  // The order decides which error is reported: failIfExists wins over the other two. Copying a
  // file onto itself is refused. lstat is used here because the final rename replaces a link
  // itself, not its target.
  if (::lstat(dst.c_str(), &dstStat) == 0) {
    if (failIfExists) error = ERROR_FILE_EXISTS;
    else if (dstStat.st_dev == srcStat.st_dev && dstStat.st_ino == srcStat.st_ino) error = ERROR_SHARING_VIOLATION;
    else if (S_ISDIR(dstStat.st_mode) || IsReadOnly(dstStat)) error = ERROR_ACCESS_DENIED;
  }
  // failIfExists is passed on as well, so a destination created after the check above is still not
  // overwritten.
  if (error == NO_ERROR) error = CopyOpenFile(in, srcStat, dst, !failIfExists);
  ::close(in);
  if (error != NO_ERROR) return Fail(error);
  return TRUE;
}

// Tries a rename first and falls back to copy and delete when source and destination lie on
// different devices. Links are moved as links, since lstat describes the source.
BOOL MoveFileEx(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  if (!existingFileName) return Fail(ERROR_INVALID_PARAMETER);
  if (!newFileName || (flags & MOVEFILE_DELAY_UNTIL_REBOOT)) return Fail(ERROR_NOT_SUPPORTED);
  const std::string src = ResolveWindowsPath(existingFileName);
  struct stat srcStat;
  if (::lstat(src.c_str(), &srcStat) != 0) return Fail(ErrorForPath(errno, src));
  const std::string dst = DestinationPath(newFileName, srcStat);
  const bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
  struct stat dstStat;
  // A destination that is the source itself does not count as existing; otherwise a change of case
  // would be refused as a collision.
  const bool dstExists = ::lstat(dst.c_str(), &dstStat) == 0 &&
                         !(dstStat.st_dev == srcStat.st_dev && dstStat.st_ino == srcStat.st_ino);
  if (dstExists) {
    if (!replace) return Fail(ERROR_ALREADY_EXISTS);
    // Replacement is for a file over a file. With a folder on either side it is refused, although
    // rename() would let a folder replace an empty one.
    if (S_ISDIR(dstStat.st_mode) || S_ISDIR(srcStat.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  }
  const int rc = replace ? ::rename(src.c_str(), dst.c_str()) : RenameNoReplace(src, dst);
  if (rc == 0) return TRUE;
  if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
  if (errno != EXDEV) return Fail(ErrorForPath(errno, dst));
  // The fallback needs the caller's consent and a regular file; folders, links and special files
  // are not moved across devices.
  if (!(flags & MOVEFILE_COPY_ALLOWED) || !S_ISREG(srcStat.st_mode)) return Fail(ERROR_NOT_SAME_DEVICE);
  const int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(ErrorForPath(errno, src));
  // The source is removed only after the copy is complete and in place, so a failure on the way
  // leaves it where it was.
  const DWORD error = CopyOpenFile(in, srcStat, dst, replace);
  ::close(in);
  if (error != NO_ERROR) return Fail(error);
  ::unlink(src.c_str());
  return TRUE;
}

// Without the replace flag an existing destination makes the move fail, but crossing to another
// device is allowed.
BOOL MoveFile(LPCSTR existingFileName, LPCSTR newFileName) {
  return MoveFileEx(existingFileName, newFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL CreateDirectory(LPCSTR pathName, LPSECURITY_ATTRIBUTES /*security*/) {
  if (!pathName) return Fail(ERROR_INVALID_PARAMETER);
  const std::string path = ResolveWindowsPath(pathName);
  if (path.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  if (::mkdir(path.c_str(), 0777) != 0) {
    // For mkdir(), ENOENT means that a folder on the way is missing, never the new folder itself,
    // so the parent need not be examined.
    return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : WinErrorFromErrno(errno));
  }
  return TRUE;
}

BOOL RemoveDirectory(LPCSTR pathName) {
  if (!pathName) return Fail(ERROR_INVALID_PARAMETER);
  const std::string path = ResolveWindowsPath(pathName);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return Fail(ErrorForPath(errno, path));
  if (S_ISLNK(st.st_mode)) {
    // A link to a folder is removed as the link; what it points to stays.
    if (!IsDirectory(path)) return Fail(ERROR_DIRECTORY);
    if (::unlink(path.c_str()) != 0) return Fail(WinErrorFromErrno(errno));
    return TRUE;
  }
  if (!S_ISDIR(st.st_mode)) return Fail(ERROR_DIRECTORY);
  if (::rmdir(path.c_str()) != 0) {
    // POSIX lets rmdir() report a folder with contents as either EEXIST or ENOTEMPTY; both become
    // ERROR_DIR_NOT_EMPTY.
    return Fail(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : WinErrorFromErrno(errno));
  }
  return TRUE;
}

DWORD GetFileAttributes(LPCSTR fileName) {
  if (!fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  const std::string path = ResolveWindowsPath(fileName);
  struct stat lst;
  if (path.empty() || ::lstat(path.c_str(), &lst) != 0) {
    SetLastError(path.empty() ? ERROR_PATH_NOT_FOUND : ErrorForPath(errno, path));
    return INVALID_FILE_ATTRIBUTES;
  }
  struct stat st;
  // A dangling link has no target to describe, so its own data is used and the call still
  // succeeds.
  if (!StatOk(path, &st)) st = lst;
  return AttributesOf(st, S_ISLNK(lst.st_mode));
}

// Of the attributes, only read-only has an effect. Setting it clears every write bit (0666 becomes
// 0444), while clearing it gives back the owner's alone (0444 becomes 0644), so the round trip
// does not restore group and other rights.
BOOL SetFileAttributes(LPCSTR fileName, DWORD attributes) {
  if (!fileName) return Fail(ERROR_INVALID_PARAMETER);
  const std::string path = ResolveWindowsPath(fileName);
  struct stat st;
  if (!StatOk(path, &st)) return Fail(ErrorForPath(errno, path));
  if (S_ISDIR(st.st_mode)) return TRUE;  // folders keep their permissions
  const mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (st.st_mode & ~static_cast<mode_t>(0222))
                                                            : (st.st_mode | S_IWUSR);
  if (::chmod(path.c_str(), mode & 07777) != 0) return Fail(WinErrorFromErrno(errno));
  return TRUE;
}

HFILE OpenFile(LPCSTR fileName, LPOFSTRUCT openBuffer, UINT style) {
  if (!fileName || !openBuffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HFILE_ERROR;
  }
  std::memset(openBuffer, 0, sizeof *openBuffer);
  openBuffer->cBytes = sizeof(OFSTRUCT);
  openBuffer->fFixedDisk = 1;
  const std::string path = ResolveWindowsPath(fileName);
  // Stores the code in the caller's structure as well as in the last error. The structure is
  // filled before the file is touched, so the full path is there even after a failure.
  auto fail = [&](DWORD error) {
    openBuffer->nErrCode = static_cast<WORD>(error);
    SetLastError(error);
    return HFILE_ERROR;
  };
  const std::string full = AbsolutePath(path);
  std::snprintf(openBuffer->szPathName, sizeof openBuffer->szPathName, "%s", full.c_str());
  // Delete and exist requests leave no file open: the 1 they return signals success and is not a
  // handle to close.
  if (style & OF_DELETE) return DeleteFile(fileName) ? 1 : fail(GetLastError());
  if (style & OF_EXIST) {
    struct stat st;
    if (!StatOk(path, &st)) return fail(ErrorForPath(errno, path));
    if (S_ISDIR(st.st_mode)) return fail(ERROR_ACCESS_DENIED);
    return 1;
  }
  const DWORD access = (style & OF_READWRITE) ? (GENERIC_READ | GENERIC_WRITE)
                       : (style & OF_WRITE)   ? GENERIC_WRITE
                                              : GENERIC_READ;
  const DWORD disposition = (style & 0x1000u /* OF_CREATE */) ? CREATE_ALWAYS : OPEN_EXISTING;
  HANDLE h = CreateFile(fileName, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return fail(GetLastError());
  return static_cast<HFILE>(reinterpret_cast<UINT_PTR>(h));
}

// Judges by the type of the file system that holds the path; a null path means the current folder.
// Types not listed count as fixed, and a path that can't be examined gives DRIVE_NO_ROOT_DIR.
UINT GetDriveType(LPCSTR rootPathName) {
  const std::string path = rootPathName ? ResolveWindowsPath(rootPathName) : std::string(".");
  struct statfs fs;
  if (::statfs(path.empty() ? "/" : path.c_str(), &fs) != 0) return DRIVE_NO_ROOT_DIR;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x9660:       // ISO 9660
    case 0x15013346:   // UDF
      return DRIVE_CDROM;
    case 0x6969:       // NFS
    case 0x517B:       // SMB
    case 0xFF534D42:   // CIFS
    case 0xFE534D42:   // SMB2
      return DRIVE_REMOTE;
    default:
      return DRIVE_FIXED;
  }
}

// Reads, filters and sorts the whole folder at once, so files added or removed later do not affect
// a running search. A handle is created only when there is at least one result, and FindClose must
// release it.
HANDLE FindFirstFile(LPCSTR fileName, LPWIN32_FIND_DATA findData) {
  if (!fileName || !findData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::string posix = PosixPathFromWindows(fileName);
  const std::size_t slash = posix.rfind('/');
  const std::string pattern = slash == std::string::npos ? posix : posix.substr(slash + 1);
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : posix.substr(0, slash);
  folder = ResolvePathCase(folder);
  if (pattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : WinErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  std::vector<std::string> names;
  const bool root = folder == "/";
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (root && (name == "." || name == "..")) continue;  // a drive's root has neither
    if (FindPatternMatches(pattern, name)) names.push_back(name);
  }
  ::closedir(dir);
  // "." and ".." first, then by name ignoring case, as a listing on Windows reads.
  auto rank = [](const std::string& n) { return n == "." ? 0 : n == ".." ? 1 : 2; };
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    const int c = ::strcasecmp(a.c_str(), b.c_str());
    // Names that differ only in case compare as equal without case, so the exact comparison
    // settles their order and keeps the listing the same from run to run.
    return c != 0 ? c < 0 : a < b;
  });
  auto find = std::make_shared<FindObject>();
  for (const std::string& name : names) {
    WIN32_FIND_DATA data;
    // An entry that vanished after the folder was read, or whose name is too long, is dropped
    // without failing the search.
    if (FillFindData(folder, name, &data)) find->entries.push_back(data);
  }
  if (find->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *findData = find->entries[0];
  // The first entry is already in the caller's hands, so the next call starts with the second.
  find->next = 1;
  SetLastError(NO_ERROR);
  return RegisterKernelObject(std::move(find));
}

BOOL FindNextFile(HANDLE findFile, LPWIN32_FIND_DATA findData) {
  auto find = LookupKernelObjectAs<FindObject>(findFile);
  if (!find) return FALSE;
  if (!findData) return Fail(ERROR_INVALID_PARAMETER);
  if (find->next >= find->entries.size()) return Fail(ERROR_NO_MORE_FILES);
  *findData = find->entries[find->next++];
  return TRUE;
}

BOOL FindClose(HANDLE findFile) {
  // The lookup asks for a search object before anything is closed, so a file's handle passed here
  // by mistake is refused instead of closed.
  if (!LookupKernelObjectAs<FindObject>(findFile)) return FALSE;
  return CloseHandle(findFile);
}

DWORD GetTempPath(DWORD bufferLength, LPSTR buffer) {
  std::string path = "/tmp";
  const char* env = std::getenv("TMPDIR");
  // TMPDIR is used only when it is absolute and names an existing folder; otherwise "/tmp" stands.
  if (env && env[0] == '/' && IsDirectory(env)) path = env;
  // The result ends in a slash so that a file name can be appended directly.
  if (path.back() != '/') path += '/';
  return CopyOut(path, bufferLength, buffer);
}

// A nonzero unique only composes the name and creates nothing. With zero, a free number is
// searched for and an empty file is left behind to reserve the name. The result is the number
// used, or 0 on failure.
UINT GetTempFileName(LPCSTR pathName, LPCSTR prefixString, UINT unique, LPSTR tempFileName) {
  if (!pathName || !tempFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string folder = PosixPathFromWindows(pathName);
  if (folder.empty()) folder = ".";
  if (folder.back() != '/') folder += '/';
  const std::string prefix = std::string(prefixString ? prefixString : "").substr(0, 3);
  // The number is cut to 16 bits, so at most four hex digits follow the prefix: prefix "abcdef"
  // and number 0x1A2B3 give "abcA2B3.TMP".
  auto nameFor = [&](UINT n) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", n & 0xFFFFu);
    return folder + prefix + hex + ".TMP";
  };
  auto store = [&](const std::string& name) {
    if (name.size() >= MAX_PATH) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      return false;
    }
    std::memcpy(tempFileName, name.c_str(), name.size() + 1);
    return true;
  };
  if (unique != 0) return store(nameFor(unique)) ? (unique & 0xFFFFu) : 0;
  // Process id and time merely spread the starting points. Uniqueness comes from CREATE_NEW in the
  // loop, which fails if the name is taken.
  UINT n = (static_cast<UINT>(::getpid()) ^ static_cast<UINT>(std::time(nullptr))) & 0xFFFFu;
  for (UINT tries = 0; tries < 0x10000u; ++tries, n = (n + 1) & 0xFFFFu) {
    // Zero is skipped because as a return value it means failure.
    if (n == 0) continue;
    const std::string name = nameFor(n);
    if (name.size() >= MAX_PATH) break;
    HANDLE h = CreateFile(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      return store(name) ? n : 0;
    }
    // A taken name is worth another try; other errors, such as a missing folder, would meet the
    // next number too.
    if (GetLastError() != ERROR_FILE_EXISTS) return 0;
  }
  if (GetLastError() == NO_ERROR || GetLastError() == ERROR_FILE_EXISTS) SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size) {
  // Null is the program, whose path the resource registry already holds.
  const std::string path = GetModulePathForHandle(module);
  if (path.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (!fileName || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // A path exactly as long as the buffer is cut as well, since the terminator needs a place.
  // "/bin/app" with size 5 stores "/bin" and returns 5, so a result equal to the size signals
  // truncation.
  if (path.size() >= size) {
    // Truncated and terminated, returning the buffer size.
    std::memcpy(fileName, path.data(), size - 1);
    fileName[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(fileName, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

DWORD GetCurrentDirectory(DWORD bufferLength, LPSTR buffer) {
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) {
    SetLastError(WinErrorFromErrno(errno));
    return 0;
  }
  // A buffer that is too small is no error here: CopyOut answers with the size needed, which a
  // caller can allocate before trying again.
  return CopyOut(cwd, bufferLength, buffer);
}

BOOL SetCurrentDirectory(LPCSTR pathName) {
  if (!pathName) return Fail(ERROR_INVALID_PARAMETER);
  const std::string path = ResolveWindowsPath(pathName);
  if (path.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  // The working folder belongs to the whole process, so a successful change affects relative paths
  // in all threads.
  if (::chdir(path.c_str()) != 0) return Fail(errno == ENOTDIR ? ERROR_DIRECTORY : ErrorForPath(errno, path));
  return TRUE;
}

// Reports through errno and -1 like the C runtime, not through the last error. Bit 2 asks for
// writing and bit 4 for reading, so 6 tests both and 0 tests existence alone.
int _access(const char* path, int mode) {
  if (!path) {
    errno = EINVAL;
    return -1;
  }
  const std::string resolved = ResolveWindowsPath(path);
  int how = F_OK;
  if (mode & 2) how |= W_OK;
  if (mode & 4) how |= R_OK;
  if (::access(resolved.c_str(), how) != 0) return -1;
  struct stat st;
  // access() grants a privileged user writing regardless of the mode bits, so the read-only
  // attribute is tested separately, in line with CreateFile.
  if ((mode & 2) && StatOk(resolved, &st) && IsReadOnly(st)) {
    errno = EACCES;
    return -1;
  }
  return 0;
}
