/*
 * Checks the file classes on real files in a temporary folder and on blocks of memory. The disk
 * tests share a fixture that gives each test an empty folder and clears it away afterwards; files
 * are closed by leaving a scope before the next step opens them again. Failures arrive in two
 * ways: Open fills in an exception object it is given, while the constructor and the other
 * operations throw a pointer that the handler must release with Delete. ADD_FAILURE after a call
 * that should throw catches the case where it returns normally.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/mfc/CFile.h"

namespace fs = std::filesystem;

namespace {

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs side by side apart. Removing the folder first
    // clears what an interrupted run with the same id may have left.
    dir = fs::temp_directory_path() /
          ("layvane-cfile-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const char* name) const { return (dir / name).string(); }
  fs::path dir;
};

int OpenCause(const std::string& path, UINT flags) {
  CFile file;
  CFileException error;
  if (file.Open(path.c_str(), flags, &error)) {
    // A successful open answers -1, so it cannot pass for one of the expected causes.
    return -1;
  }
  return error.m_cause;
}

}  // namespace

TEST_F(FileTest, OpenReportsCausesAndCreateTruncatesUnlessTold) {
  EXPECT_EQ(OpenCause(Path("missing.bin"), CFile::modeRead), CFileException::fileNotFound);
  // Creating a file does not create its folders, and a missing folder is reported like a missing
  // file.
  EXPECT_EQ(OpenCause(Path("no/such/dir/x.bin"), CFile::modeCreate | CFile::modeWrite), CFileException::fileNotFound);
  EXPECT_EQ(OpenCause(dir.string(), CFile::modeRead), CFileException::accessDenied);
  EXPECT_EQ(OpenCause("", CFile::modeRead), CFileException::fileNotFound);

  const std::string path = Path("data.bin");
  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    file.Write("0123456789", 10);
  }
  {
    // With modeNoTruncate the ten bytes survive modeCreate, so the two appended at the end make
    // twelve.
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
    EXPECT_EQ(file.GetLength(), 10u);
    file.SeekToEnd();
    file.Write("AB", 2);
  }
  {
    CFile file(path.c_str(), CFile::modeRead);
    char buf[20] = {};
    // Asks for 20 bytes and gets the 12 there are. The buffer began as zeros, so what was read is
    // also a terminated string.
    EXPECT_EQ(file.Read(buf, sizeof buf), 12u);  // short only at the end
    EXPECT_STREQ(buf, "0123456789AB");
    EXPECT_EQ(file.Read(buf, 4), 0u);
    // 12 - 3 is 9. Reading one byte there gives '9' and moves the position to 10.
    EXPECT_EQ(file.Seek(-3, CFile::end), 9u);
    EXPECT_EQ(file.Read(buf, 1), 1u);
    EXPECT_EQ(buf[0], '9');
    EXPECT_EQ(file.GetPosition(), 10u);
    EXPECT_EQ(file.GetFileName(), "data.bin");
    EXPECT_EQ(file.GetFileTitle(), "data");
    try {
      // From position 10 this would land at -90.
      file.Seek(-100, CFile::current);
      ADD_FAILURE() << "seek before the start";
    } catch (CFileException* e) {
      EXPECT_EQ(e->m_cause, CFileException::badSeek);
      e->Delete();
    }
    try {
      file.Write("x", 1);
      ADD_FAILURE() << "write to a read-only file";
    } catch (CFileException* e) {
      EXPECT_NE(e->m_cause, CFileException::none);
      // The exception names the file, so a report can tell the user which one failed.
      EXPECT_EQ(e->m_strFileName, path.c_str());
      e->Delete();
    }
  }
  {
    // The same modes without modeNoTruncate empty the file that is already there.
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(file.GetLength(), 0u);
    file.SetLength(5);
    EXPECT_EQ(file.GetLength(), 5u);
  }
  try {
    CFile file(Path("missing.bin").c_str(), CFile::modeRead);
    ADD_FAILURE() << "the constructor opens or throws";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    e->Delete();
  }
}

TEST_F(FileTest, WindowsPathsFindFilesRegardlessOfCase) {
  fs::create_directories(dir / "Courses");
  std::ofstream(dir / "Courses" / "Hole1.CRS") << "abc";
  // The last two parts differ from the disk in case and are joined by backslashes, so the name has
  // to be matched against the folder's entries.
  const std::string windowsPath = dir.string() + "\\courses\\HOLE1.crs";
  CFile file;
  ASSERT_TRUE(file.Open(windowsPath.c_str(), CFile::modeRead | CFile::typeBinary));
  EXPECT_EQ(file.GetLength(), 3u);
  // The path is reported as the caller spelled it, not as it was found on disk.
  EXPECT_EQ(file.GetFilePath(), windowsPath.c_str());
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(windowsPath.c_str(), status));
  EXPECT_EQ(status.m_size, 3u);
  EXPECT_EQ(status.m_attribute & CFile::directory, 0);
  EXPECT_GT(status.m_mtime.GetTime(), 0);
  // A missing file is an ordinary answer here, given as false and not thrown.
  EXPECT_FALSE(CFile::GetStatus(Path("nothing").c_str(), status));
}

TEST_F(FileTest, RenameKeepsAnExistingTargetAndRemoveReportsMissingFiles) {
  std::ofstream(Path("a.txt")) << "a";
  std::ofstream(Path("b.txt")) << "b";
  try {
    CFile::Rename(Path("a.txt").c_str(), Path("b.txt").c_str());
    ADD_FAILURE() << "rename over an existing file";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::accessDenied);
    e->Delete();
  }
  std::ifstream b(Path("b.txt"));
  // The refused rename must also have left the target's contents alone.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(b), {}), "b");
  CFile::Rename(Path("a.txt").c_str(), Path("c.txt").c_str());
  EXPECT_TRUE(fs::exists(Path("c.txt")));
  EXPECT_FALSE(fs::exists(Path("a.txt")));
  CFile::Remove(Path("c.txt").c_str());
  EXPECT_FALSE(fs::exists(Path("c.txt")));
  try {
    CFile::Remove(Path("c.txt").c_str());
    ADD_FAILURE() << "removing a missing file";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    e->Delete();
  }
}

TEST(MemFile, GrowsSeeksAndHandsOverItsBlock) {
  // 100 integers of 4 bytes need 400 bytes, far more than one step of 16, so the block has to grow
  // many times and keep its contents.
  CMemFile file(16);
  for (int i = 0; i < 100; ++i) {
    file.Write(&i, sizeof i);
  }
  EXPECT_EQ(file.GetLength(), 400u);
  // Seeking past the end is allowed. The write then sets the length: 500 + 1 is 501.
  file.Seek(500, CFile::begin);
  file.Write("z", 1);
  EXPECT_EQ(file.GetLength(), 501u);
  file.SeekToBegin();
  int value = -1;
  file.Seek(4 * 42, CFile::begin);
  EXPECT_EQ(file.Read(&value, sizeof value), sizeof value);
  EXPECT_EQ(value, 42);
  char gap[100];
  file.Seek(400, CFile::begin);
  EXPECT_EQ(file.Read(gap, sizeof gap), 100u);
  EXPECT_EQ(gap[0], 0);  // the gap a seek left reads as zeros
  EXPECT_EQ(gap[99], 0);
  char last = 0;
  EXPECT_EQ(file.Read(&last, 1), 1u);
  EXPECT_EQ(last, 'z');
  EXPECT_EQ(file.Read(&last, 1), 0u);
  // The position was 501 after the last read; shortening the file pulls it back to the new end.
  file.SetLength(8);
  EXPECT_EQ(file.GetPosition(), 8u);
  // Detach hands the block to the caller, who frees it with std::free, and leaves the file empty.
  // The 8 bytes kept are the integers 0 and 1, so byte 4 is the low byte of 1.
  BYTE* block = file.Detach();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[4], 1);
  std::free(block);
  EXPECT_EQ(file.GetLength(), 0u);
}

TEST(MemFile, CallersBlocksAreNeverReallocated) {
  BYTE fixed[4] = {1, 2, 3, 4};
  // Without a growth step the block counts as contents, so the length is 4 from the start and
  // cannot rise.
  CMemFile file(fixed, sizeof fixed);
  EXPECT_EQ(file.GetLength(), 4u);
  file.SeekToEnd();
  try {
    file.Write("x", 1);
    ADD_FAILURE() << "a fixed block cannot grow";
  } catch (CMemoryException* e) {
    e->Delete();
  }
  file.SeekToBegin();
  // Writing inside the block is allowed and goes straight into the caller's array.
  file.Write("\x09", 1);
  EXPECT_EQ(fixed[0], 9);

  BYTE growable[4] = {};
  // With a growth step of 8 the same kind of block counts as empty room, so the length starts at
  // 0.
  CMemFile grows(growable, sizeof growable, 8);
  EXPECT_EQ(grows.GetLength(), 0u);
  grows.Write("abcdef", 6);  // moves to a block of its own
  EXPECT_EQ(grows.GetLength(), 6u);
  EXPECT_EQ(0, std::memcmp(grows.GetData(), "abcdef", 6));
  EXPECT_EQ(growable[0], 0);  // the caller's block is left alone
  try {
    grows.Seek(-1, CFile::begin);
    ADD_FAILURE() << "seek before the start";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::badSeek);
    e->Delete();
  }
}
