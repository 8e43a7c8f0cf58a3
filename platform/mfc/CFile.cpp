/*
 * Implements binary files twice behind one virtual interface: CFile works on a POSIX descriptor,
 * CMemFile on a block of memory with its own position and length. In CFile, m_fd is the whole open
 * state. Open sets it, Close and Abort reset it to -1, and the other methods check it before they
 * touch the descriptor. Names are turned into disk paths just before a system call, while the name
 * as given is kept for status and errors. CMemFile leaves m_fd at -1 and routes growth through
 * GrowFile and release through Free, with m_bAutoDelete telling whether the block is its own.
 */
#include "platform/mfc/CFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <cstdint>

#include "platform/win32/Path.h"

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CMemFile, CFile)

namespace {

// The system calls that take a name get it from here, after their callers have ruled out null.
std::string DiskPath(LPCTSTR name) {
  return ResolveWindowsPath(name);
}

void FillStatus(const struct stat& st, LPCTSTR fullName, CFileStatus& rStatus) {
  rStatus.m_ctime = CTime(st.st_ctime);
  rStatus.m_mtime = CTime(st.st_mtime);
  rStatus.m_atime = CTime(st.st_atime);
  rStatus.m_size = static_cast<ULONGLONG>(st.st_size);
  BYTE attribute = S_ISDIR(st.st_mode) ? CFile::directory : CFile::normal;
  // Read-only needs all three write bits clear: mode 0444 sets the flag, 0644 does not. A
  // directory with mode 0555 ends up as 0x10 | 0x01 = 0x11.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    attribute |= CFile::readOnly;
  }
  rStatus.m_attribute = attribute;
  // Names longer than the field are cut to MAX_PATH - 1 characters, still terminated.
  std::snprintf(rStatus.m_szFullName, sizeof rStatus.m_szFullName, "%s", fullName != nullptr ? fullName : "");
}

// Every operation on a closed file reports the same cause.
void ThrowIfClosed(int fd, const CString& fileName) {
  // No system call has failed at this point, so the OS error is given as -1 and not as an errno.
  if (fd < 0) {
    AfxThrowFileException(CFileException::invalidFile, -1, fileName);
  }
}

}  // namespace

CFile::CFile() = default;

// Open reports failure through a local exception object, and its fields are thrown again from
// here. m_fd is still -1 then, so nothing is left to release.
CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) {
  CFileException error;
  if (!Open(lpszFileName, nOpenFlags, &error)) {
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
  }
}

// Abort is used because it cannot throw. For a CMemFile m_fd is -1 here, and its own destructor
// has already freed the block.
CFile::~CFile() {
  if (m_fd >= 0) {
    Abort();
  }
}

// Closes any file already open, even if the new open then fails. m_fd is set only in the last
// step, so a failed Open leaves the object closed.
BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (m_fd >= 0) {
    Abort();
  }
  m_strFileName = lpszFileName;
  auto fail = [&](int err) {
    if (pError != nullptr) {
      pError->m_cause = CFileException::ErrnoToException(err);
      pError->m_lOsError = err;
      pError->m_strFileName = lpszFileName;
    }
    return FALSE;
  };
  if (lpszFileName == nullptr || *lpszFileName == '\0') {
    return fail(ENOENT);
  }
  int flags = O_CLOEXEC;
  // The low two bits hold the access mode. The value 3 matches no mode and is refused with EINVAL.
  switch (nOpenFlags & 3u) {
    case modeRead:
      flags |= O_RDONLY;
      break;
    case modeWrite:
      flags |= O_WRONLY;
      break;
    case modeReadWrite:
      flags |= O_RDWR;
      break;
    default:
      return fail(EINVAL);
  }
  // modeNoTruncate matters only together with modeCreate: both keep the existing content,
  // modeCreate alone empties the file.
  if ((nOpenFlags & modeCreate) != 0) {
    flags |= O_CREAT;
    if ((nOpenFlags & modeNoTruncate) == 0) {
      flags |= O_TRUNC;
    }
  }
  const std::string path = DiskPath(lpszFileName);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    return fail(errno);
  }
  struct stat st{};
  // POSIX lets a directory be opened for reading, so directories are refused here. st starts
  // zeroed, so after a failed fstat the S_ISDIR test is false and errno is used.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    // Saved before close, which may overwrite errno.
    const int err = S_ISDIR(st.st_mode) ? EACCES : errno;
    ::close(fd);
    return fail(err);
  }
  m_fd = fd;
  return TRUE;
}

void CFile::ThrowErrno(int nErrno) const {
  CFileException::ThrowErrno(nErrno, m_strFileName);
}

// Loops because one read may return less than asked: for 100 bytes, a result of 60 is followed by
// a request for 40. The loop ends early only at end of file or with an exception, and the
// exception does not say how many bytes had already arrived.
UINT CFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) {
    return 0;
  }
  if (m_fd < 0 || lpBuf == nullptr) {
    AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
  }
  UINT done = 0;
  while (done < nCount) {
    const ssize_t n = ::read(m_fd, static_cast<char*>(lpBuf) + done, nCount - done);
    if (n < 0) {
      // A signal interrupted the call before it moved any data, so the same request is repeated.
      if (errno == EINTR) {
        continue;
      }
      ThrowErrno(errno);
    }
    if (n == 0) {
      break;
    }
    done += static_cast<UINT>(n);
  }
  return done;
}

// Returns only when all nCount bytes are written. When it throws, part of the data may already be
// in the file and the position has moved by that part.
void CFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) {
    return;
  }
  if (m_fd < 0 || lpBuf == nullptr) {
    AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
  }
  UINT done = 0;
  while (done < nCount) {
    const ssize_t n = ::write(m_fd, static_cast<const char*>(lpBuf) + done, nCount - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      ThrowErrno(errno);
    }
    // A write that makes no progress would loop forever, so it is reported as a full disk.
    if (n == 0) {
      AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName);
    }
    done += static_cast<UINT>(n);
  }
}

// The result is the new offset from the start: -4 from the end of a 100-byte file gives 96.
// Offsets past the end are accepted and negative results are refused.
ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
  ThrowIfClosed(m_fd, m_strFileName);
  int whence = SEEK_SET;
  if (nFrom == current) {
    whence = SEEK_CUR;
  } else if (nFrom == end) {
    whence = SEEK_END;
  } else if (nFrom != begin) {
    AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
  }
  const off_t pos = ::lseek(m_fd, static_cast<off_t>(lOff), whence);
  if (pos < 0) {
    AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
  }
  return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetPosition() const {
  ThrowIfClosed(m_fd, m_strFileName);
  const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
  if (pos < 0) {
    ThrowErrno(errno);
  }
  return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const {
  ThrowIfClosed(m_fd, m_strFileName);
  struct stat st{};
  if (::fstat(m_fd, &st) != 0) {
    ThrowErrno(errno);
  }
  return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG dwNewLen) {
  ThrowIfClosed(m_fd, m_strFileName);
  // The range test comes first because a larger value would turn negative as off_t. It also skips
  // ftruncate, so errno means nothing in that case and EFBIG is reported.
  if (dwNewLen > static_cast<ULONGLONG>(LLONG_MAX) || ::ftruncate(m_fd, static_cast<off_t>(dwNewLen)) != 0) {
    ThrowErrno(dwNewLen > static_cast<ULONGLONG>(LLONG_MAX) ? EFBIG : errno);
  }
}

void CFile::Flush() {
  if (m_fd < 0) {
    return;
  }
  // fsync answers EINVAL or EROFS for descriptors that cannot be synchronised, such as pipes. That
  // is not treated as a failed flush.
  if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS) {
    ThrowErrno(errno);
  }
}

void CFile::Close() {
  if (m_fd < 0) {
    return;
  }
  const int fd = m_fd;
  // Cleared before the call so that the object counts as closed even when ThrowErrno leaves this
  // method. On Linux the descriptor is gone after EINTR too, and a second close could hit a
  // descriptor opened meanwhile by another thread.
  m_fd = -1;
  if (::close(fd) != 0 && errno != EINTR) {
    ThrowErrno(errno);
  }
}

void CFile::Abort() {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
}

CString CFile::GetFileName() const {
  LPCSTR name = m_strFileName;
  LPCSTR sep = FindLastPathSeparator(name);
  return CString(sep != nullptr ? sep + 1 : name);
}

CString CFile::GetFileTitle() const {
  CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  // A dot in first place is not taken as the start of an extension: ".profile" stays whole,
  // "data.bin" gives "data" and "a.tar.gz" gives "a.tar".
  return dot > 0 ? name.Left(dot) : name;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const {
  if (m_fd < 0) {
    return FALSE;
  }
  struct stat st{};
  if (::fstat(m_fd, &st) != 0) {
    return FALSE;
  }
  FillStatus(st, m_strFileName, rStatus);
  return TRUE;
}

BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus) {
  if (lpszFileName == nullptr) {
    return FALSE;
  }
  struct stat st{};
  if (::stat(DiskPath(lpszFileName).c_str(), &st) != 0) {
    return FALSE;
  }
  // Stores the name as the caller wrote it, not the resolved disk path.
  FillStatus(st, lpszFileName, rStatus);
  return TRUE;
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
  if (lpszOldName == nullptr || lpszNewName == nullptr) {
    AfxThrowFileException(CFileException::badPath, EINVAL, lpszOldName);
  }
  const std::string from = DiskPath(lpszOldName);
  const std::string to = DiskPath(lpszNewName);
  // The flag makes the check and the rename one atomic step in the kernel. An existing target
  // fails with EEXIST, the same error the fallback below sets.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return;
  }
  int err = errno;
  if (err == EINVAL || err == ENOSYS) {
    // File systems without the no-replace flag: keep the refusal, accept the small race.
    struct stat st{};
    if (::stat(to.c_str(), &st) == 0) {
      err = EEXIST;
    } else if (::rename(from.c_str(), to.c_str()) == 0) {
      return;
    } else {
      err = errno;
    }
  }
  CFileException::ThrowErrno(err, lpszOldName);
}

void CFile::Remove(LPCTSTR lpszFileName) {
  if (lpszFileName == nullptr) {
    AfxThrowFileException(CFileException::badPath, EINVAL, lpszFileName);
  }
  if (::unlink(DiskPath(lpszFileName).c_str()) != 0) {
    CFileException::ThrowErrno(errno, lpszFileName);
  }
}

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {
  Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() {
  Free();
}

// Returns to the state of a new, empty file; only m_nGrowBytes survives. m_bAutoDelete goes back
// to true so that the next block, allocated by GrowFile, is freed here.
void CMemFile::Free() {
  if (m_bAutoDelete) {
    std::free(m_lpBuffer);
  }
  m_lpBuffer = nullptr;
  m_nBufferSize = 0;
  m_nFileSize = 0;
  m_nPosition = 0;
  m_bAutoDelete = true;
}

// The caller keeps ownership of lpBuffer and must keep it alive while it is attached. With 64
// bytes and a step of 0 the length is 64 at once. With a step of 16 the length is 0, the first 64
// bytes go into the caller's block, and byte 65 moves the file to its own block of 80.
void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
  Free();
  m_nGrowBytes = nGrowBytes;
  m_lpBuffer = lpBuffer;
  m_nBufferSize = lpBuffer != nullptr ? nBufferSize : 0;
  // A fixed block is a file of that size; a growable one starts empty.
  m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
  m_bAutoDelete = false;
}

BYTE* CMemFile::Detach() {
  BYTE* block = m_lpBuffer;
  // Cleared first so that Free resets the fields without releasing the block being handed out.
  // Free also zeroes the length, so a caller who needs it must ask before detaching.
  m_lpBuffer = nullptr;
  m_bAutoDelete = true;
  Free();
  return block;
}

BOOL CMemFile::Open(LPCTSTR, UINT, CFileException* pError) {
  if (pError != nullptr) {
    pError->m_cause = CFileException::genericException;
  }
  return FALSE;  // a memory file has no name to open
}

// Enlarges the capacity only; length and position are left to the callers. Sizes go up in whole
// steps: from 0 with a step of 1024, a request for 2500 gives 3072. Each throw happens before a
// field changes, so the old content survives a failed allocation. Pointers taken from GetData are
// stale after a move.
void CMemFile::GrowFile(std::size_t dwNewLen) {
  if (dwNewLen <= m_nBufferSize) {
    return;
  }
  if (m_nGrowBytes == 0) {
    AfxThrowMemoryException();
  }
  std::size_t newSize = m_nBufferSize;
  while (newSize < dwNewLen) {
    // Stops the sum from wrapping around, which would also keep the loop from ending.
    if (newSize > SIZE_MAX - m_nGrowBytes) {
      AfxThrowMemoryException();
    }
    newSize += m_nGrowBytes;
  }
  if (m_bAutoDelete) {
    void* grown = std::realloc(m_lpBuffer, newSize);
    if (grown == nullptr) {
      AfxThrowMemoryException();
    }
    m_lpBuffer = static_cast<BYTE*>(grown);
  } else {
    // A caller's block is never reallocated: move to a block of our own.
    BYTE* own = static_cast<BYTE*>(std::malloc(newSize));
    if (own == nullptr) {
      AfxThrowMemoryException();
    }
    if (m_nFileSize > 0) {
      std::memcpy(own, m_lpBuffer, m_nFileSize);
    }
    m_lpBuffer = own;
    m_bAutoDelete = true;
  }
  m_nBufferSize = newSize;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
  // A seek may have left the position past the end. Returning here keeps the subtraction below
  // from wrapping.
  if (nCount == 0 || m_nPosition >= m_nFileSize) {
    return 0;
  }
  const std::size_t n = std::min<std::size_t>(nCount, m_nFileSize - m_nPosition);
  std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
  m_nPosition += n;
  return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) {
    return;
  }
  const std::size_t endPos = m_nPosition + nCount;
  // Grows before anything is written, so an exception leaves content, length and position as they
  // were.
  GrowFile(endPos);
  // With length 10 and position 20, writing 4 bytes zeroes bytes 10 to 19 and makes the length 24.
  if (m_nPosition > m_nFileSize) {
    std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);  // a gap left by a seek
  }
  std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
  m_nPosition = endPos;
  if (m_nPosition > m_nFileSize) {
    m_nFileSize = m_nPosition;
  }
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
  LONGLONG base = 0;
  if (nFrom == current) {
    base = static_cast<LONGLONG>(m_nPosition);
  } else if (nFrom == end) {
    base = static_cast<LONGLONG>(m_nFileSize);
  } else if (nFrom != begin) {
    AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
  }
  LONGLONG target = 0;
  // Refuses both an overflowing sum and a target before the start. A target past the end is fine
  // and allocates nothing until Write.
  if (__builtin_add_overflow(base, lOff, &target) || target < 0) {
    AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
  }
  m_nPosition = static_cast<std::size_t>(target);
  return static_cast<ULONGLONG>(target);
}

void CMemFile::SetLength(ULONGLONG dwNewLen) {
  // The limit keeps the length representable as a LONGLONG, which Seek relies on when it counts
  // from the end.
  if (dwNewLen > SIZE_MAX / 2) {
    AfxThrowMemoryException();
  }
  const std::size_t len = static_cast<std::size_t>(dwNewLen);
  if (len > m_nBufferSize) {
    GrowFile(len);
  }
  if (len > m_nFileSize) {
    // Shrinking keeps the block and its old bytes, so they must be cleared when the length grows
    // again: 10, then 4, then 8 zeroes bytes 4 to 7.
    std::memset(m_lpBuffer + m_nFileSize, 0, len - m_nFileSize);
  }
  m_nFileSize = len;
  // Pulls the position back to the new end. CFile::SetLength leaves the descriptor's offset alone.
  if (m_nPosition > len) {
    m_nPosition = len;
  }
}

// Drops the content. The object stays usable as an empty file if its growth step is not 0.
void CMemFile::Close() {
  Free();
}
