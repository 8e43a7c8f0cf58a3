/*
 * Opening runs through OpenAndMap: it makes a missing file if asked, opens it, hands the handle to
 * TakeFile, extends the file if needed and maps it last. The file, mapping and view live in one
 * shared Handles block, while size, path and write mode belong to each object. Write mode swaps
 * the mapped block for one with a bare handle, so BeginWriteMode, Seek, Read or Write, then
 * EndWriteMode is the order of calls, and pointers are unavailable in between.
 */
#include "base/utils/FileMapperC.h"

#include "platform/win32/FileMapping.h"
#include "platform/win32/Handles.h"

namespace {

bool g_readWrite = false;

}  // namespace

struct FileMapperC::Handles {
  HANDLE file = INVALID_HANDLE_VALUE;
  HANDLE mapping = nullptr;
  BYTE* view = nullptr;

  // Runs when the last object sharing the block lets go. The view goes before its mapping and the
  // mapping before its file; each is tested because opening can stop after any step.
  ~Handles() {
    if (view) UnmapViewOfFile(view);
    if (mapping) CloseHandle(mapping);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }

  // Maps the whole file; a file that cannot be mapped (an empty one) leaves no view.
  void Map() {
    const DWORD protect = g_readWrite ? PAGE_READWRITE : PAGE_READONLY;
    // Zero sizes map the file at its present length, so any extension must be done before this.
    // Only the process-wide switch makes the view writable; a requested size alone opens the
    // handle for writing but leaves the view read-only.
    mapping = CreateFileMapping(file, nullptr, protect, 0, 0, nullptr);
    if (!mapping) return;
    view = static_cast<BYTE*>(MapViewOfFile(mapping, g_readWrite ? FILE_MAP_WRITE : FILE_MAP_READ, 0, 0, 0));
  }
};

FileMapperC::FileMapperC() = default;

// No path is known on this route, so ReOpen, BeginWriteMode and FileExists return false later. A
// null or invalid handle leaves the object empty.
FileMapperC::FileMapperC(HANDLE file) {
  if (!file || file == INVALID_HANDLE_VALUE) return;
  TakeFile(file);
  m_handles->Map();
}

FileMapperC::FileMapperC(const char* fileName, DWORD size) { Create(fileName, size); }

FileMapperC::FileMapperC(const FileMapperC& other)
    : m_handles(other.m_handles),
      m_size(other.m_size),
      m_requestedSize(other.m_requestedSize),
      m_path(other.m_path),
      m_writeMode(other.m_writeMode),
      m_viewBeforeWrite(other.m_viewBeforeWrite) {}

FileMapperC& FileMapperC::operator=(const FileMapperC& other) {
  if (this == &other) return *this;
  m_handles = other.m_handles;
  m_size = other.m_size;
  m_path = other.m_path;
  return *this;
}

FileMapperC::~FileMapperC() = default;

bool FileMapperC::MakeReadWrite(bool readWrite) {
  const bool old = g_readWrite;
  g_readWrite = readWrite;
  return old;
}

// A new block is made rather than the old one changed, so copies keep the file and view they had.
// A size that cannot be read counts as 0.
void FileMapperC::TakeFile(HANDLE file) {
  m_handles = std::make_shared<Handles>();
  m_handles->file = file;
  m_size = GetFileSize(file, nullptr);
  if (m_size == INVALID_FILE_SIZE) m_size = 0;
}

bool FileMapperC::OpensReadWrite() const { return g_readWrite || m_requestedSize > 0; }

HANDLE FileMapperC::File() const { return m_handles ? m_handles->file : INVALID_HANDLE_VALUE; }
BYTE* FileMapperC::View() const { return m_handles ? m_handles->view : nullptr; }

bool FileMapperC::Create(const char* fileName, DWORD size) {
  Close();
  m_path = fileName ? fileName : "";
  m_requestedSize = size;
  m_writeMode = 0;
  if (m_path.empty()) return false;
  return OpenAndMap(true);
}

bool FileMapperC::OpenAndMap(bool create) {
  const bool readWrite = OpensReadWrite();
  // A missing file is made through a separate read-write handle, because the open below takes only
  // existing files and may ask for read access alone.
  if (create && GetFileAttributes(m_path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    HANDLE made = CreateFile(m_path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (made == INVALID_HANDLE_VALUE) return false;
    CloseHandle(made);
  }
  HANDLE file = CreateFile(m_path.c_str(), readWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  TakeFile(file);
  // The file only ever grows here: with 4096 requested, one of 1000 bytes becomes 4096 and one of
  // 9000 stays as it is. If growing fails, the old size stands. The pointer then returns to the
  // start for later reads.
  if (m_requestedSize > m_size && readWrite) {
    if (SetFilePointer(file, static_cast<LONG>(m_requestedSize), nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
        SetEndOfFile(file)) {
      m_size = m_requestedSize;
    }
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  }
  m_handles->Map();
  // True means the file is open, not that it is mapped: an empty file gets here without a view,
  // which IsFileMapped tells.
  return true;
}

BYTE* FileMapperC::GetPointer(DWORD offset) const {
  BYTE* view = View();
  return view ? view + offset : nullptr;
}

BYTE* FileMapperC::GetPointer(DWORD offset, DWORD count) const {
  BYTE* view = View();
  // Subtracting after the offset check avoids a sum that could wrap. With size 100 and offset 90,
  // a count of 10 passes and 20 gives null.
  if (!view || offset > m_size || count > m_size - offset) return nullptr;
  return view + offset;
}

DWORD FileMapperC::Position() const {
  const HANDLE file = File();
  if (file == INVALID_HANDLE_VALUE) return 0;
  const DWORD at = SetFilePointer(file, 0, nullptr, FILE_CURRENT);
  return at == INVALID_SET_FILE_POINTER ? 0 : at;
}

bool FileMapperC::FileExists() const {
  return !m_path.empty() && GetFileAttributes(m_path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool FileMapperC::ReOpen() {
  if (m_path.empty()) return false;
  // The old handle must go first, since its share mode would refuse a second open for writing. The
  // requested size survives Close, so a file that has become shorter is extended again.
  Close();
  return OpenAndMap(false);
}

void FileMapperC::Close() {
  m_handles.reset();
  m_size = 0;
}

bool FileMapperC::Remove() {
  Close();
  return !m_path.empty() && DeleteFile(m_path.c_str());
}

bool FileMapperC::BeginWriteMode(int mode) {
  if (m_path.empty()) return false;
  // Kept only as an address for EndWriteMode to compare; the view itself may be gone after the
  // next line.
  m_viewBeforeWrite = View();
  m_handles.reset();
  // Without read-write access the new handle can only read, and Write returns 0.
  const bool readWrite = OpensReadWrite();
  HANDLE file = CreateFile(m_path.c_str(), readWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ,
                           nullptr, readWrite ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    m_size = 0;
    return false;
  }
  TakeFile(file);
  if (mode == 0) {
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  } else if (mode == 2) {
    SetFilePointer(file, 0, nullptr, FILE_END);
  }
  m_writeMode = 1;
  return true;
}

DWORD FileMapperC::Seek(LONG offset, DWORD origin) {
  const HANDLE file = File();
  if (file == INVALID_HANDLE_VALUE) return INVALID_SET_FILE_POINTER;
  return SetFilePointer(file, offset, nullptr, origin);
}

DWORD FileMapperC::Read(void* buffer, DWORD count) {
  const HANDLE file = File();
  DWORD got = 0;
  if (file == INVALID_HANDLE_VALUE || !buffer || !ReadFile(file, buffer, count, &got, nullptr)) return 0;
  return got;
}

DWORD FileMapperC::Write(const void* buffer, DWORD count) {
  const HANDLE file = File();
  DWORD put = 0;
  if (file == INVALID_HANDLE_VALUE || !buffer || !WriteFile(file, buffer, count, &put, nullptr)) return 0;
  // The size is read back because a write may lengthen the file or fall inside it: 10 bytes at the
  // start of a 100-byte file leave 100.
  const DWORD size = GetFileSize(file, nullptr);
  if (size != INVALID_FILE_SIZE) m_size = size;
  return put;
}

bool FileMapperC::EndWriteMode() {
  if (!m_writeMode) return false;
  m_writeMode = 0;
  const HANDLE file = File();
  if (file != INVALID_HANDLE_VALUE && SetFilePointer(file, static_cast<LONG>(m_size), nullptr, FILE_BEGIN) !=
                                          INVALID_SET_FILE_POINTER) {
    SetEndOfFile(file);
  }
  m_handles.reset();
  if (!OpenAndMap(false)) return false;
  // False here can also follow a successful reopening at another address; pointers must then be
  // fetched again with GetPointer.
  return View() != nullptr && View() == m_viewBeforeWrite;
}

UINT FileMapperC::GetDriveType() const {
  if (m_path.empty()) return DRIVE_UNKNOWN;
  return ::GetDriveType(m_path.c_str());
}
