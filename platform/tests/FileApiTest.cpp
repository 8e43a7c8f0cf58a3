/*
 * Checks the Windows file functions against a POSIX file system: results, last-error codes and
 * what is really left on disk. Each test works in its own TempFolder and usually makes a call,
 * reads GetLastError at once, and then looks at the folder through TempFolder or std::filesystem,
 * so the functions under test are not their own witnesses. Paths go in both as POSIX paths and,
 * through Win, as drive paths with backslashes. Names must match in any case while the stored
 * spelling is kept.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/tests/FileTestFolder.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/Resources.h"

namespace {

// Turns "/tmp/a/b" into "C:\tmp\a\b", so that the call under test has to drop the drive and turn
// the separators back.
std::string Win(const std::string& posix) {
  std::string s = posix;
  for (char& c : s)
    if (c == '/') c = '\\';
  return "C:" + s;
}

HANDLE Open(const std::string& path, DWORD access, DWORD disposition) {
  return CreateFile(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Reads the folder without the API under test, so the names appear in the case in which they are
// stored. A set makes the comparison independent of directory order.
std::set<std::string> ListFolder(const std::string& path) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(path)) names.insert(e.path().filename().string());
  return names;
}

}  // namespace

TEST(FileApi, CreateDispositionsFollowWindows) {
  struct Case {
    DWORD disposition;
    bool exists;
    bool ok;
    DWORD error;
    std::size_t sizeAfter;  // of a 5-byte file when it existed
  };
  // Success does not mean NO_ERROR: CREATE_ALWAYS and OPEN_ALWAYS on an existing file return a
  // handle and still report ERROR_ALREADY_EXISTS. The size tells them apart, as the first empties
  // the 5 bytes and the second keeps them.
  const Case cases[] = {
      {CREATE_NEW, false, true, NO_ERROR, 0},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, 5},
      {CREATE_ALWAYS, false, true, NO_ERROR, 0},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, 0},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, 0},
      {OPEN_EXISTING, true, true, NO_ERROR, 5},
      {OPEN_ALWAYS, false, true, NO_ERROR, 0},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, 5},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, 0},
      {TRUNCATE_EXISTING, true, true, NO_ERROR, 0},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    const std::string file = dir / "a.bin";
    if (c.exists) TempFolder::Write(file, "hello");
    // A value that no row expects, so the NO_ERROR rows prove that a successful open resets the
    // last error.
    SetLastError(12345);
    HANDLE h = Open(file, GENERIC_READ | GENERIC_WRITE, c.disposition);
    // Fetched before anything else runs, because closing the handle or another call could replace
    // it.
    const DWORD error = GetLastError();
    SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << " exists " << c.exists);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.ok);
    EXPECT_EQ(error, static_cast<DWORD>(c.error));
    if (h != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(h));
    }
    // A refused open must leave the disk alone: CREATE_NEW on an existing file keeps its 5 bytes,
    // and OPEN_EXISTING on a missing one must not create it.
    if (c.ok || c.exists) {
      EXPECT_EQ(std::filesystem::file_size(file), c.sizeAfter);
    } else {
      EXPECT_FALSE(std::filesystem::exists(file));
    }
  }
}

TEST(FileApi, OpenErrorsAndAccessChecks) {
  TempFolder dir;
  // A missing parent folder gives the path error; a missing file in an existing folder gives
  // ERROR_FILE_NOT_FOUND instead.
  EXPECT_EQ(Open(dir / "no/such/file", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(Open(dir.path(), GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Truncating needs write access. The file does not exist either, so this also fixes the order:
  // the arguments are judged before the disk is searched.
  EXPECT_EQ(Open(dir / "x", GENERIC_READ, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  TempFolder::Write(dir / "ro.txt", "keep");
  ASSERT_TRUE(SetFileAttributes((dir / "ro.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributes((dir / "ro.txt").c_str()), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(Open(dir / "ro.txt", GENERIC_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Only read access is asked for, but CREATE_ALWAYS would empty the file, so the read-only
  // attribute must still refuse it.
  EXPECT_EQ(Open(dir / "ro.txt", GENERIC_READ, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(DeleteFile((dir / "ro.txt").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(TempFolder::Read(dir / "ro.txt"), "keep");
  // Mode 0 asks only whether the file exists, 2 asks for write access and 6 for read and write.
  EXPECT_NE(_access((dir / "ro.txt").c_str(), 0), -1);
  EXPECT_EQ(_access((dir / "ro.txt").c_str(), 2), -1);
  // Clearing the attribute is what lets the deletion below succeed.
  ASSERT_TRUE(SetFileAttributes((dir / "ro.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(_access((dir / "ro.txt").c_str(), 6), 0);
  EXPECT_TRUE(DeleteFile((dir / "ro.txt").c_str()));

  HANDLE r = Open(dir / "w.bin", GENERIC_READ, CREATE_NEW);
  ASSERT_NE(r, INVALID_HANDLE_VALUE);
  // Starts at a wrong value, so the 0 expected below shows that a failed write resets the count.
  DWORD n = 7;
  EXPECT_FALSE(WriteFile(r, "x", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(n, 0u);
  EXPECT_TRUE(CloseHandle(r));
  // The handle value is stale from here on; closing or reading through it must be refused with
  // ERROR_INVALID_HANDLE.
  EXPECT_FALSE(CloseHandle(r));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(ReadFile(r, &n, 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(FileApi, ReadWriteSeekAndTruncate) {
  TempFolder dir;
  HANDLE h = Open(dir / "data.bin", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "0123456789", 10, &n, nullptr));
  EXPECT_EQ(n, 10u);
  DWORD high = 99;
  EXPECT_EQ(GetFileSize(h, &high), 10u);
  EXPECT_EQ(high, 0u);

  // Four bytes back from the end of 10 is position 6, so the read below gets 4 of the 16 bytes it
  // asks for.
  EXPECT_EQ(SetFilePointer(h, -4, nullptr, FILE_END), 6u);
  char buf[16] = {};
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));  // short read at the end is success
  EXPECT_EQ(std::string(buf, n), "6789");
  // At the end of the file a read succeeds with a count of 0; that is how a caller recognises the
  // end.
  ASSERT_TRUE(ReadFile(h, buf, 4, &n, nullptr));
  EXPECT_EQ(n, 0u);

  EXPECT_EQ(SetFilePointer(h, 3, nullptr, FILE_BEGIN), 3u);
  EXPECT_EQ(SetFilePointer(h, 2, nullptr, FILE_CURRENT), 5u);
  // Position 5 minus 6 would be -1, before the start of the file.
  EXPECT_EQ(SetFilePointer(h, -6, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 5u);  // a failed seek does not move
  // Cuts at the current position, which is still 5 only because the failed seek did not move it.
  ASSERT_TRUE(SetEndOfFile(h));
  EXPECT_EQ(GetFileSize(h, nullptr), 5u);

  // A 64-bit position through the high part; the low part 0xFFFFFFFF is not a failure.
  LONG hi = 0;
  // INVALID_SET_FILE_POINTER has the same value as a low part of 0xFFFFFFFF, so only the last
  // error tells them apart. It is set to a failure first to show that the seek clears it.
  SetLastError(ERROR_GEN_FAILURE);
  // With a high part given, -1 is no step backwards but the low 32 bits: high 0 and low 0xFFFFFFFF
  // make position 4294967295.
  EXPECT_EQ(SetFilePointer(h, -1, &hi, FILE_BEGIN), 0xFFFFFFFFu);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_EQ(hi, 0);
  // The high part counts units of 2^32, so 1 and 16 give position 4294967312. The call also writes
  // the resulting high part back.
  hi = 1;
  EXPECT_EQ(SetFilePointer(h, 16, &hi, FILE_BEGIN), 16u);
  EXPECT_EQ(hi, 1);
  LARGE_INTEGER pos{};
  LARGE_INTEGER zero{};
  // Moving by zero from the current position is the way to read the full 64-bit position.
  ASSERT_TRUE(SetFilePointerEx(h, zero, &pos, FILE_CURRENT));
  EXPECT_EQ(pos.QuadPart, (1LL << 32) + 16);
  EXPECT_TRUE(FlushFileBuffers(h));
  EXPECT_TRUE(CloseHandle(h));
  // Seeking beyond the end does not grow the file without a write, so the 5 bytes left by the cut
  // are all there is.
  EXPECT_EQ(TempFolder::Read(dir / "data.bin"), "01234");
}

TEST(FileApi, WindowsPathsFindEntriesInAnyCase) {
  TempFolder dir;
  ASSERT_TRUE(CreateDirectory(Win(dir / "Courses").c_str(), nullptr));
  // The folder is found as "Courses" despite the other spelling, while the new file keeps the case
  // it was created with.
  HANDLE h = Open(Win(dir / "COURSES/Hole1.CRS"), GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_EQ(ListFolder(dir / "Courses"), std::set<std::string>{"Hole1.CRS"});
  h = Open(Win(dir / "courses/hole1.crs"), GENERIC_READ, OPEN_EXISTING);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  // A name that differs only in case counts as taken, although the file system below might allow
  // both.
  EXPECT_FALSE(CreateDirectory(Win(dir / "courses").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(GetFileAttributes(Win(dir / "COURSES").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes(Win(dir / "courses/HOLE1.crs").c_str()), FILE_ATTRIBUTE_NORMAL);
}

TEST(FileApi, CopyAndMoveNeverLeaveHalfFiles) {
  TempFolder dir;
  TempFolder::Write(dir / "doc.lyc", "new contents");
  TempFolder::Write(dir / "doc.bak", "old");
  // TRUE forbids replacing. DOC.BAK must be recognised as the existing doc.bak, or a second file
  // would appear beside it.
  EXPECT_FALSE(CopyFile((dir / "doc.lyc").c_str(), (dir / "DOC.BAK").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(TempFolder::Read(dir / "doc.bak"), "old");
  ASSERT_TRUE(CopyFile((dir / "doc.lyc").c_str(), (dir / "DOC.BAK").c_str(), FALSE));
  EXPECT_EQ(TempFolder::Read(dir / "doc.bak"), "new contents");
  EXPECT_EQ(ListFolder(dir.path()), (std::set<std::string>{"doc.bak", "doc.lyc"}));  // no temp left
  // Both names mean the same file. The copy must be refused before anything is written, or the
  // source could be lost.
  EXPECT_FALSE(CopyFile((dir / "doc.lyc").c_str(), (dir / "DOC.lyc").c_str(), FALSE));
  EXPECT_EQ(TempFolder::Read(dir / "doc.lyc"), "new contents");
  EXPECT_FALSE(CopyFile((dir / "missing").c_str(), (dir / "x").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(CopyFile((dir / "doc.lyc").c_str(), (dir / "nofolder/x").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  // Plain MoveFile does not replace an existing target; the next call has to ask for that with
  // MOVEFILE_REPLACE_EXISTING.
  EXPECT_FALSE(MoveFile((dir / "doc.lyc").c_str(), (dir / "Doc.Bak").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  ASSERT_TRUE(MoveFileEx((dir / "doc.lyc").c_str(), (dir / "Doc.Bak").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(ListFolder(dir.path()), std::set<std::string>{"doc.bak"});  // the existing name is kept
  // The target name matches the source itself here, so it must not count as already existing.
  ASSERT_TRUE(MoveFile((dir / "doc.bak").c_str(), (dir / "Doc.BAK").c_str()));  // a change of case
  EXPECT_EQ(ListFolder(dir.path()), std::set<std::string>{"Doc.BAK"});
  EXPECT_FALSE(MoveFile((dir / "gone").c_str(), (dir / "x").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(FileApi, FolderCreationAndRemoval) {
  TempFolder dir;
  // Only the last folder of a path is created; a missing parent is an error.
  EXPECT_FALSE(CreateDirectory((dir / "a/b").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  ASSERT_TRUE(CreateDirectory((dir / "a").c_str(), nullptr));
  TempFolder::Write(dir / "a/f", "x");
  EXPECT_FALSE(RemoveDirectory((dir / "A").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  // Each removal call refuses the other's kind with its own code: RemoveDirectory on a file gives
  // ERROR_DIRECTORY, DeleteFile on a folder gives ERROR_ACCESS_DENIED.
  EXPECT_FALSE(RemoveDirectory((dir / "a/f").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  EXPECT_FALSE(DeleteFile((dir / "a").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  // A link to a folder goes as the link; the folder behind it stays whole.
  std::filesystem::create_directory_symlink(dir / "a", dir / "link");
  // The link reports as a folder with the reparse flag added, so a caller walking a tree can avoid
  // following it.
  EXPECT_EQ(GetFileAttributes((dir / "link").c_str()), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
  ASSERT_TRUE(RemoveDirectory((dir / "link").c_str()));
  EXPECT_EQ(TempFolder::Read(dir / "a/f"), "x");

  ASSERT_TRUE(DeleteFile((dir / "a/F").c_str()));
  EXPECT_FALSE(DeleteFile((dir / "a/F").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(RemoveDirectory((dir / "a").c_str()));
  EXPECT_EQ(GetFileAttributes((dir / "a").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // Here the parent a/b is missing too, which changes the error from file not found to path not
  // found.
  EXPECT_EQ(GetFileAttributes((dir / "a/b/c").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(FileApi, FindListsMatchesIgnoringCaseInOrder) {
  TempFolder dir;
  TempFolder::Write(dir / "b.BMP", "12345");
  TempFolder::Write(dir / "a.bmp", "1");
  TempFolder::Write(dir / "readme", "");
  TempFolder::Write(dir / "c.bmpx", "");
  std::filesystem::create_directory(dir / "Sub");

  // Collects the names a pattern yields and the error that ended the search: from FindFirstFile if
  // nothing matched, otherwise from the last FindNextFile. That error is read before FindClose can
  // change it.
  auto list = [&](const std::string& pattern, DWORD* error) {
    std::vector<std::string> names;
    WIN32_FIND_DATA fd;
    HANDLE h = FindFirstFile(Win(dir / pattern).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) {
      *error = GetLastError();
      return names;
    }
    do names.push_back(fd.cFileName);
    while (FindNextFile(h, &fd));
    *error = GetLastError();
    EXPECT_TRUE(FindClose(h));
    return names;
  };
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
    DWORD error;
  };
  // "*.*" and "readme.*" also match a name without a dot. "*.bmp" leaves out c.bmpx, while
  // "?.Bmp*" takes it because the star also covers the final x. Names come sorted without regard
  // to case, so Sub follows readme.
  const Case cases[] = {
      {"*.*", {".", "..", "a.bmp", "b.BMP", "c.bmpx", "readme", "Sub"}, ERROR_NO_MORE_FILES},
      {"*", {".", "..", "a.bmp", "b.BMP", "c.bmpx", "readme", "Sub"}, ERROR_NO_MORE_FILES},
      {"*.bmp", {"a.bmp", "b.BMP"}, ERROR_NO_MORE_FILES},
      {"?.Bmp*", {"a.bmp", "b.BMP", "c.bmpx"}, ERROR_NO_MORE_FILES},
      {"README", {"readme"}, ERROR_NO_MORE_FILES},
      {"readme.*", {"readme"}, ERROR_NO_MORE_FILES},
      {"*.txt", {}, ERROR_FILE_NOT_FOUND},
      {"missing/*.*", {}, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    DWORD error = 0;
    EXPECT_EQ(list(c.pattern, &error), c.names) << c.pattern;
    EXPECT_EQ(error, c.error) << c.pattern;
  }

  WIN32_FIND_DATA fd;
  // A pattern without wildcards looks up one entry. The 5 bytes are those of b.BMP, found under
  // another spelling.
  HANDLE h = FindFirstFile((dir / "B.bmp").c_str(), &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(fd.nFileSizeLow, 5u);
  EXPECT_EQ(fd.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  FindClose(h);
  h = FindFirstFile((dir / "sub").c_str(), &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(fd.cFileName, "Sub");
  EXPECT_EQ(fd.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  FindClose(h);
}

TEST(FileApi, BufferRulesOfProcessFolders) {
  char small[4];
  // When the buffer is too small the result is the size needed, terminator included; on success it
  // is the length without it. Hence need is len + 1.
  const DWORD need = GetTempPath(sizeof small, small);
  char buf[MAX_PATH];
  const DWORD len = GetTempPath(sizeof buf, buf);
  EXPECT_EQ(need, len + 1);
  EXPECT_EQ(buf[len - 1], '/');

  TempFolder dir;
  // The current folder belongs to the whole process, so it is saved here and restored below,
  // before the temporary folder goes away.
  char old[MAX_PATH * 4];
  ASSERT_GT(GetCurrentDirectory(sizeof old, old), 0u);
  ASSERT_TRUE(SetCurrentDirectory(Win(dir.path()).c_str()));
  char cwd[MAX_PATH * 4];
  const DWORD cwdLen = GetCurrentDirectory(sizeof cwd, cwd);
  // Both sides are resolved first, since the temporary path may lead through a symbolic link.
  EXPECT_EQ(std::filesystem::canonical(cwd), std::filesystem::canonical(dir.path()));
  // A buffer of cwdLen bytes lacks just the place for the terminator, so the call must ask for one
  // byte more.
  EXPECT_EQ(GetCurrentDirectory(cwdLen, cwd), cwdLen + 1);
  ASSERT_TRUE(SetCurrentDirectory(old));
  EXPECT_FALSE(SetCurrentDirectory((dir / "nothing").c_str()));

  char exe[MAX_PATH * 4];
  const DWORD exeLen = GetModuleFileName(nullptr, exe, sizeof exe);
  ASSERT_GT(exeLen, 0u);
  EXPECT_TRUE(std::filesystem::exists(exe));
  char cut[5];
  // This function cuts the path instead of returning the size needed: 5 bytes hold 4 characters
  // and the terminator, and the result is the buffer size.
  EXPECT_EQ(GetModuleFileName(nullptr, cut, sizeof cut), 5u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::string(cut), std::string(exe, 4));

  // A registered module answers with the file its code lies in; a stray handle fails.
  HMODULE module = RegisterResourceModule("file-api-test-module", nullptr, 0);
  char modulePath[MAX_PATH * 4];
  ASSERT_GT(GetModuleFileName(module, modulePath, sizeof modulePath), 0u);
  EXPECT_EQ(std::filesystem::canonical(modulePath), std::filesystem::canonical(exe));
  EXPECT_EQ(GetModuleFileName(reinterpret_cast<HMODULE>(0x1234), modulePath, sizeof modulePath), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(FileApi, ExistenceTestsAndTemporaryNames) {
  TempFolder dir;
  TempFolder::Write(dir / "Profile.INI", "");
  OFSTRUCT of;
  EXPECT_NE(OpenFile(Win(dir / "profile.ini").c_str(), &of, OF_EXIST), HFILE_ERROR);
  // The structure returns the stored spelling as a POSIX path, not the name that was passed in.
  EXPECT_EQ(std::string(of.szPathName), dir / "Profile.INI");
  EXPECT_EQ(OpenFile((dir / "none.ini").c_str(), &of, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, ERROR_FILE_NOT_FOUND);

  char name[MAX_PATH];
  // A unique number of 0 makes the call choose a free name and create the file, which is why the
  // second call must give another one.
  const UINT a = GetTempFileName(dir.path().c_str(), "swp", 0, name);
  ASSERT_NE(a, 0u);
  const std::string first = name;
  // Reuses the name buffer, so the first result had to be copied before this call.
  ASSERT_NE(GetTempFileName(dir.path().c_str(), "swp", 0, name), 0u);
  EXPECT_NE(first, name);
  EXPECT_TRUE(std::filesystem::exists(first));
  EXPECT_TRUE(std::filesystem::exists(name));
  EXPECT_EQ(std::filesystem::path(first).filename().string().substr(0, 3), "swp");
  EXPECT_EQ(GetDriveType("C:\\"), static_cast<UINT>(DRIVE_FIXED));
  EXPECT_EQ(GetDriveType((dir / "nowhere/at/all").c_str()), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
}

TEST(FileApi, DeleteOnCloseRemovesTheFile) {
  TempFolder dir;
  HANDLE h = CreateFile((dir / "t.tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE,
                        nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // The file exists while its handle is open; closing that handle is what removes it, with no
  // DeleteFile call.
  EXPECT_TRUE(std::filesystem::exists(dir / "t.tmp"));
  CloseHandle(h);
  EXPECT_FALSE(std::filesystem::exists(dir / "t.tmp"));
}
