/*
 * Implements file mappings as kernel objects over mmap, with one process-wide registry of live
 * mappings, names and views. CreateFileMapping turns a file handle, or a fresh memfd when there is
 * no file, into a MappingObject with its own descriptor; MapViewOfFile maps part of it and records
 * the view; UnmapViewOfFile and FlushViewOfFile find that view again by address. A view shares
 * ownership of its mapping, so the object can outlive its handle. The registry mutex is not
 * recursive and the MappingObject destructor takes it, so the last reference to a mapping must not
 * be dropped while it is held.
 */
#include "platform/win32/FileMapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/win32/FileHandle.h"

namespace {

class MappingObject;

struct MappingRegistry {
  std::mutex mutex;
  // Live mappings per file, for the truncation check.
  std::multimap<std::pair<dev_t, ino_t>, ULONGLONG> fileMappings;
  // Weak references, so a name alone keeps no mapping alive; an expired entry counts as a free
  // name.
  std::map<std::string, std::weak_ptr<MappingObject>> names;
  // The address handed out may lie inside the first mapped page, so the base and length that
  // munmap needs are kept apart from it.
  struct View {
    void* mapBase;
    std::size_t mapLength;
    std::shared_ptr<MappingObject> mapping;
  };
  std::map<const void*, View> views;  // by the address handed out
};

// Allocated once and never freed, so a mapping destroyed during process exit still finds the mutex
// and the tables.
MappingRegistry& Registry() {
  static MappingRegistry* registry = new MappingRegistry;
  return *registry;
}

class MappingObject : public KernelObject {
 public:
  MappingObject(int fd, ULONGLONG size, DWORD protect, bool isFile, dev_t dev, ino_t ino)
      : fd_(fd), size_(size), protect_(protect), isFile_(isFile), key_(dev, ino) {
    // A memory mapping has no file that could be cut, so it stays out of the table and entry_ is
    // left unset; the destructor makes the same test.
    if (isFile_) {
      std::lock_guard<std::mutex> lock(Registry().mutex);
      entry_ = Registry().fileMappings.emplace(key_, size_);
    }
  }
  ~MappingObject() override {
    {
      MappingRegistry& r = Registry();
      std::lock_guard<std::mutex> lock(r.mutex);
      if (isFile_) r.fileMappings.erase(entry_);
      // The name is free again, unless a new mapping has taken it meanwhile.
      if (!name.empty()) {
        auto it = r.names.find(name);
        // The reference count is already zero when the destructor runs, so this object's own entry
        // reads as expired; a live entry belongs to a newer mapping.
        if (it != r.names.end() && it->second.expired()) r.names.erase(it);
      }
    }
    ::close(fd_);
  }
  int fd() const { return fd_; }
  ULONGLONG size() const { return size_; }
  DWORD protect() const { return protect_; }
  std::string name;

 private:
  int fd_;
  ULONGLONG size_;
  DWORD protect_;
  bool isFile_;
  std::pair<dev_t, ino_t> key_;
  std::multimap<std::pair<dev_t, ino_t>, ULONGLONG>::iterator entry_;
};

HANDLE FailHandle(DWORD error) {
  SetLastError(error);
  return nullptr;  // CreateFileMapping fails with null, not INVALID_HANDLE_VALUE
}

}  // namespace

// Mappings of one file can differ in size: with 4096 and 10000 bytes mapped the answer is 10000.
unsigned long long MappedSizeOfFile(unsigned long long device, unsigned long long inode) {
  MappingRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  ULONGLONG largest = 0;
  auto range = r.fileMappings.equal_range({static_cast<dev_t>(device), static_cast<ino_t>(inode)});
  for (auto it = range.first; it != range.second; ++it) largest = std::max(largest, it->second);
  return largest;
}

HANDLE CreateFileMapping(HANDLE file, LPSECURITY_ATTRIBUTES /*attributes*/, DWORD protect, DWORD maximumSizeHigh,
                         DWORD maximumSizeLow, LPCSTR name) {
  // Flags above the low byte are dropped: SEC_COMMIT with PAGE_READWRITE, 0x08000004, leaves 0x04.
  const DWORD page = protect & 0xFFu;
  const bool writable = page == PAGE_READWRITE || page == PAGE_EXECUTE_READWRITE;
  if (page != PAGE_READONLY && page != PAGE_READWRITE && page != PAGE_WRITECOPY && page != PAGE_EXECUTE_READ &&
      page != PAGE_EXECUTE_READWRITE)
    return FailHandle(ERROR_INVALID_PARAMETER);
  const ULONGLONG requested = (static_cast<ULONGLONG>(maximumSizeHigh) << 32) | maximumSizeLow;

  if (name && *name) {
    MappingRegistry& r = Registry();
    std::shared_ptr<MappingObject> existing;
    {
      std::lock_guard<std::mutex> lock(r.mutex);
      auto it = r.names.find(name);
      if (it != r.names.end()) existing = it->second.lock();
    }
    if (existing) {
      HANDLE h = RegisterKernelObject(existing);
      // Tells the caller that the mapping is a shared one; the file, size and protection passed in
      // play no part then.
      SetLastError(ERROR_ALREADY_EXISTS);
      return h;
    }
  }

  int fd = -1;
  ULONGLONG size = requested;
  bool isFile = false;
  struct stat st {};
  if (file == INVALID_HANDLE_VALUE) {
    if (requested == 0) return FailHandle(ERROR_INVALID_PARAMETER);
    fd = ::memfd_create("layvane-mapping", MFD_CLOEXEC);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(requested)) != 0) {
      // errno is read before close, which may change it.
      const DWORD error = errno == ENOSPC || errno == EFBIG ? ERROR_NOT_ENOUGH_MEMORY : WinErrorFromErrno(errno);
      if (fd >= 0) ::close(fd);
      return FailHandle(error);
    }
  } else {
    auto f = LookupKernelObjectAs<FileHandleObject>(file);
    if (!f) return FailHandle(ERROR_INVALID_HANDLE);
    // mmap needs a readable descriptor even for a shared view that is meant for writing.
    if (!f->readable() || (writable && !f->writable())) return FailHandle(ERROR_ACCESS_DENIED);
    if (::fstat(f->fd(), &st) != 0) return FailHandle(WinErrorFromErrno(errno));
    const ULONGLONG fileSize = static_cast<ULONGLONG>(st.st_size);
    // Size 0 means the whole file at its present length; bytes added later are not covered.
    if (requested == 0) {
      if (fileSize == 0) return FailHandle(ERROR_FILE_INVALID);  // an empty file cannot be mapped
      size = fileSize;
    } else if (requested > fileSize) {
      if (!writable) return FailHandle(ERROR_NOT_ENOUGH_MEMORY);
      // The file grows at once, because touching pages past its end would fault: a file of 10000
      // bytes asked for 20000 becomes 20000 long.
      if (::ftruncate(f->fd(), static_cast<off_t>(requested)) != 0) return FailHandle(ERROR_DISK_FULL);
    }
    // The mapping closes its descriptor in its destructor, so it needs a duplicate rather than the
    // one the file handle uses.
    fd = ::fcntl(f->fd(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return FailHandle(WinErrorFromErrno(errno));
    isFile = true;
  }
  auto mapping = std::make_shared<MappingObject>(fd, size, page, isFile, st.st_dev, st.st_ino);
  if (name && *name) {
    mapping->name = name;
    std::lock_guard<std::mutex> lock(Registry().mutex);
    Registry().names[name] = mapping;
  }
  HANDLE h = RegisterKernelObject(mapping);
  SetLastError(NO_ERROR);
  return h;
}

LPVOID MapViewOfFile(HANDLE fileMappingObject, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                     SIZE_T numberOfBytesToMap) {
  auto mapping = LookupKernelObjectAs<MappingObject>(fileMappingObject);
  if (!mapping) return nullptr;
  const DWORD page = mapping->protect();
  const bool mappingWritable = page == PAGE_READWRITE || page == PAGE_EXECUTE_READWRITE;
  // FILE_MAP_ALL_ACCESS contains the FILE_MAP_COPY bit, so the exact value is excluded and counts
  // as a shared, writable view.
  const bool copy = (desiredAccess & FILE_MAP_COPY) != 0 && desiredAccess != FILE_MAP_ALL_ACCESS;
  const bool write = !copy && (desiredAccess & FILE_MAP_WRITE) != 0;
  if (write && !mappingWritable) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const ULONGLONG offset = (static_cast<ULONGLONG>(fileOffsetHigh) << 32) | fileOffsetLow;
  // Subtracting instead of adding offset and length keeps the test from overflowing; the first
  // half ensures the difference is above zero.
  if (offset >= mapping->size() || numberOfBytesToMap > mapping->size() - offset) {
    SetLastError(ERROR_ACCESS_DENIED);  // the view would reach past the mapping
    return nullptr;
  }
  const std::size_t length = numberOfBytesToMap ? numberOfBytesToMap : static_cast<std::size_t>(mapping->size() - offset);
  const ULONGLONG pageSize = static_cast<ULONGLONG>(::sysconf(_SC_PAGESIZE));
  // mmap takes page-aligned offsets. With 4096-byte pages, offset 5000 is mapped from 4096 and the
  // caller gets base + 904.
  const ULONGLONG alignedOffset = offset - offset % pageSize;
  const std::size_t delta = static_cast<std::size_t>(offset - alignedOffset);
  // Writes to a copy view stay in private pages, so it may be writable although the mapping is
  // read-only.
  const int prot = (write || copy) ? (PROT_READ | PROT_WRITE) : PROT_READ;
  void* base = ::mmap(nullptr, length + delta, prot, copy ? MAP_PRIVATE : MAP_SHARED, mapping->fd(),
                      static_cast<off_t>(alignedOffset));
  if (base == MAP_FAILED) {
    SetLastError(errno == ENOMEM ? ERROR_NOT_ENOUGH_MEMORY : WinErrorFromErrno(errno));
    return nullptr;
  }
  void* view = static_cast<char*>(base) + delta;
  std::lock_guard<std::mutex> lock(Registry().mutex);
  Registry().views[view] = {base, length + delta, mapping};
  return view;
}

BOOL UnmapViewOfFile(LPCVOID baseAddress) {
  // Declared outside the lock's scope, because dropping the last reference runs the MappingObject
  // destructor, which locks the same mutex.
  MappingRegistry::View view;
  {
    MappingRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.views.find(baseAddress);
    if (it == r.views.end()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    view = std::move(it->second);
    // The entry goes before munmap: once unmapped, the address can be given to another thread's
    // view, whose entry would then be erased.
    r.views.erase(it);
  }
  ::munmap(view.mapBase, view.mapLength);
  return TRUE;  // the mapping goes with its last view or handle (view.mapping drops here)
}

BOOL FlushViewOfFile(LPCVOID baseAddress, SIZE_T numberOfBytesToFlush) {
  void* start = nullptr;
  std::size_t length = 0;
  {
    MappingRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const char* address = static_cast<const char*>(baseAddress);
    // The address may point anywhere into a view, so the ranges are searched instead of looking up
    // the key.
    for (const auto& [handedOut, v] : r.views) {
      const char* begin = static_cast<const char*>(v.mapBase);
      const char* end = begin + v.mapLength;
      if (address >= begin && address < end) {
        const std::size_t pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        // msync wants a page-aligned start. For 100 bytes at distance 5000 with 4096-byte pages,
        // from is 4096, upto 5100 and the length 1004.
        const std::size_t from = static_cast<std::size_t>(address - begin) / pageSize * pageSize;
        const std::size_t upto = numberOfBytesToFlush
                                     ? std::min<std::size_t>(static_cast<std::size_t>(address - begin) + numberOfBytesToFlush, v.mapLength)
                                     : v.mapLength;
        start = const_cast<char*>(begin) + from;
        length = upto - from;
        break;
      }
    }
  }
  if (!start) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  if (::msync(start, length, MS_SYNC) != 0) {
    SetLastError(WinErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}
