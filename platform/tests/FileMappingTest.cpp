/*
 * Exercises file mappings from opening a file to unmapping its last view, and checks the error
 * code a refused call leaves behind. A file handle gives a mapping, the mapping gives views, and
 * later steps close the earlier handles to show that a view stands without them. Contents and
 * sizes are also checked on disk, so a change made in memory must reach the file, or stay out of
 * it for a copy-on-write view. The last test has no file at all and shares memory through a name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/tests/FileTestFolder.h"
#include "platform/win32/FileMapping.h"

namespace {

// Creates a missing file but leaves an existing one's contents alone, so the tests can fill a file
// first and open it here. The caller closes the handle.
HANDLE OpenRw(const std::string& path) {
  return CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

TEST(FileMapping, ViewsReadAndWriteTheFileAndOutliveTheirHandles) {
  TempFolder dir;
  const std::string path = dir / "swap.lsw";
  // The marker starts at byte 10000, which is 2 * 4096 + 1808 and so not on a page boundary
  // either.
  TempFolder::Write(path, std::string(10000, 'a') + "TAIL");
  HANDLE file = OpenRw(path);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE mapping = CreateFileMapping(file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  EXPECT_TRUE(CloseHandle(file));  // the mapping keeps the file
  char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  // Any offset works, not only multiples of the granularity.
  const char* tail = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 10000, 4));
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(std::string(tail, 4), "TAIL");
  EXPECT_TRUE(CloseHandle(mapping));  // and each view keeps the mapping
  // Both handles are closed by now. The edit goes through one view and is read through the other,
  // so the two must show the same bytes.
  std::memcpy(view + 10000, "EDIT", 4);
  EXPECT_EQ(std::string(tail, 4), "EDIT");
  // A length of 0 flushes from the given address to the end of the view.
  EXPECT_TRUE(FlushViewOfFile(view, 0));
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_TRUE(UnmapViewOfFile(tail));
  // The address no longer belongs to a view, so a second unmapping fails instead of being ignored.
  EXPECT_FALSE(UnmapViewOfFile(tail));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
  // Comparing the whole rest of the file also proves that its length stayed 10004.
  EXPECT_EQ(TempFolder::Read(path).substr(10000), "EDIT");
}

TEST(FileMapping, SizesAccessAndEmptyFiles) {
  TempFolder dir;
  TempFolder::Write(dir / "empty", "");
  HANDLE empty = OpenRw(dir / "empty");
  // Sizes of 0 mean the file's own size, and an empty file leaves nothing to map.
  EXPECT_EQ(CreateFileMapping(empty, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_INVALID));
  EXPECT_EQ(CreateFileMapping(empty, nullptr, PAGE_READONLY, 0, 100, nullptr), nullptr);  // read-only cannot grow
  // A writable mapping larger than the file extends it.
  HANDLE grown = CreateFileMapping(empty, nullptr, PAGE_READWRITE, 0, 4096, nullptr);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(std::filesystem::file_size(dir / "empty"), 4096u);
  // 4000 + 97 is 4097, one byte more than the mapping holds.
  EXPECT_EQ(MapViewOfFile(grown, FILE_MAP_READ, 0, 4000, 97), nullptr);  // past the end
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // A length of 0 means up to the end, and from offset 4096 that is no bytes at all.
  EXPECT_EQ(MapViewOfFile(grown, FILE_MAP_READ, 0, 4096, 0), nullptr);
  CloseHandle(grown);
  CloseHandle(empty);

  TempFolder::Write(dir / "data", "contents");
  HANDLE ro = CreateFile((dir / "data").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  // A mapping cannot grant more than its file handle does, and this one was opened for reading
  // only.
  EXPECT_EQ(CreateFileMapping(ro, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  HANDLE m = CreateFileMapping(ro, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(MapViewOfFile(m, FILE_MAP_WRITE, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // A copy-on-write view may be changed without touching the file.
  char* copy = static_cast<char*>(MapViewOfFile(m, FILE_MAP_COPY, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  copy[0] = 'C';
  EXPECT_TRUE(UnmapViewOfFile(copy));
  EXPECT_EQ(TempFolder::Read(dir / "data"), "contents");
  CloseHandle(m);
  CloseHandle(ro);
  // The closed handle's old value must be refused, not found again.
  EXPECT_EQ(MapViewOfFile(m, FILE_MAP_READ, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(FileMapping, MappedFileCannotBeCutUnderItsViews) {
  TempFolder dir;
  const std::string path = dir / "cache";
  TempFolder::Write(path, std::string(8192, 'x'));
  HANDLE file = OpenRw(path);
  HANDLE m = CreateFileMapping(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  const char* view = static_cast<const char*>(MapViewOfFile(m, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  CloseHandle(m);
  // Byte 100 lies inside the 8192 mapped bytes, so cutting there would pull memory from under the
  // view, which still counts although its mapping handle is closed.
  SetFilePointer(file, 100, nullptr, FILE_BEGIN);
  EXPECT_FALSE(SetEndOfFile(file));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_USER_MAPPED_FILE));
  // CREATE_ALWAYS would empty the file, so it is refused for the same reason as the cut.
  EXPECT_EQ(CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_USER_MAPPED_FILE));
  EXPECT_EQ(view[8191], 'x');
  // Growing is fine; once the last view goes the file may be cut.
  SetFilePointer(file, 9000, nullptr, FILE_BEGIN);
  EXPECT_TRUE(SetEndOfFile(file));
  EXPECT_TRUE(UnmapViewOfFile(view));
  SetFilePointer(file, 100, nullptr, FILE_BEGIN);
  EXPECT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(GetFileSize(file, nullptr), 100u);
  CloseHandle(file);
}

TEST(FileMapping, MemoryMappingsAndNames) {
  // Without a file there is no size to fall back on, so 0 is an error here.
  EXPECT_EQ(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
  HANDLE a = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 65536, "shared-block");
  ASSERT_NE(a, nullptr);
  // Success also sets the last error, as that is how a caller tells a new mapping from one that
  // already had the name.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  HANDLE b = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 65536, "shared-block");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  char* va = static_cast<char*>(MapViewOfFile(a, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  char* vb = static_cast<char*>(MapViewOfFile(b, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_TRUE(va && vb);
  // The last of the 65536 bytes is zero: fresh memory starts cleared to its end.
  EXPECT_EQ(va[65535], 0);
  std::strcpy(va, "seen");
  EXPECT_STREQ(vb, "seen");
  UnmapViewOfFile(va);
  UnmapViewOfFile(vb);
  CloseHandle(a);
  CloseHandle(b);
  // With its last handle gone the name is free: the next mapping of that name is a new one.
  HANDLE c = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "shared-block");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  char* vc = static_cast<char*>(MapViewOfFile(c, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(vc, nullptr);
  // The "seen" written earlier is gone, so this is new memory and not the old block found again.
  EXPECT_EQ(vc[0], 0);
  UnmapViewOfFile(vc);
  CloseHandle(c);
}
