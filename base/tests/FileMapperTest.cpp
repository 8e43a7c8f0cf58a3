/*
 * Checks a file mapper that shows a file as memory and can switch to writing through the file
 * handle. Opening maps the file at once, BeginWriteMode drops the view and moves to the end of the
 * file, and EndWriteMode maps the result again. Copies share one view, which lasts as long as one
 * of them holds it. Whether plain opens give a writable view depends on a process-wide switch. The
 * files lie in the folder supplied by TempFolderTest.
 */
#include "base/utils/FileMapperC.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/tests/TempFolder.h"

namespace {

class FileMapper : public TempFolderTest {
 protected:
  void WriteText(const std::string& path, const std::string& text) {
    // Binary mode keeps the length equal to the text, and the stream closes on return, so the
    // bytes are on file before anything maps it.
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
};

TEST_F(FileMapper, MapsForReadingAndCreatesMissingFiles) {
  const std::string path = Path("a.bin");
  WriteText(path, "hello world");
  FileMapperC map(path.c_str());
  ASSERT_TRUE(map.IsFileMapped());
  EXPECT_EQ(map.GetSize(), 11u);
  EXPECT_EQ(0, memcmp(map.GetPointer(6), "world", 5));
  // The range may end exactly at the file size: 6 + 5 = 11 is accepted, 6 + 6 = 12 is not. An
  // offset past the end is refused even for length 0.
  EXPECT_NE(map.GetPointer(6, 5), nullptr);
  EXPECT_EQ(map.GetPointer(6, 6), nullptr);
  EXPECT_EQ(map.GetPointer(12, 0), nullptr);
  EXPECT_TRUE(map.FileExists());
  EXPECT_NE(map.GetDriveType(), static_cast<UINT>(DRIVE_UNKNOWN));

  // A missing file is made even for reading; empty, it has no view.
  const std::string missing = Path("new.bin");
  FileMapperC empty(missing.c_str());
  EXPECT_TRUE(std::filesystem::exists(missing));
  EXPECT_FALSE(empty.IsFileMapped());
  EXPECT_EQ(empty.GetPointer(0), nullptr);

  // A requested size extends the file before it is mapped.
  FileMapperC sized(Path("sized.bin").c_str(), 64);
  EXPECT_EQ(sized.GetSize(), 64u);
  EXPECT_EQ(std::filesystem::file_size(Path("sized.bin")), 64u);
  ASSERT_TRUE(sized.IsFileMapped());
  EXPECT_EQ(sized.GetPointer(63)[0], 0);

  FileMapperC none;
  EXPECT_FALSE(none.FileExists());
  EXPECT_FALSE(none.IsFileMapped());
  EXPECT_EQ(none.GetDriveType(), static_cast<UINT>(DRIVE_UNKNOWN));
  EXPECT_FALSE(none.EndWriteMode());
}

TEST_F(FileMapper, WriteModeAppendsAndMapsAgain) {
  const std::string path = Path("w.bin");
  WriteText(path, "0123");
  // The size of 1 is below the 4 bytes present and does not shorten the file.
  FileMapperC map(path.c_str(), 1);  // a size asks for a writable file
  ASSERT_TRUE(map.IsFileMapped());
  ASSERT_TRUE(map.BeginWriteMode(2));
  EXPECT_FALSE(map.IsFileMapped());
  EXPECT_TRUE(map.IsInWriteMode());
  // Writing starts behind the old content, so 4 + 2 + 3 gives the 9 bytes found later, although
  // only 2 were announced.
  EXPECT_EQ(map.Position(), 4u);
  EXPECT_EQ(map.Write("ab", 2), 2u);
  EXPECT_EQ(map.Write("cde", 3), 3u);
  map.EndWriteMode();
  ASSERT_TRUE(map.IsFileMapped());
  EXPECT_EQ(map.GetSize(), 9u);
  EXPECT_EQ(0, memcmp(map.GetPointer(0), "0123abcde", 9));

  // Reading through the handle at a position, as block loads do.
  ASSERT_TRUE(map.BeginWriteMode(0));
  char buffer[3] = {};
  EXPECT_EQ(map.Seek(4, FILE_BEGIN), 4u);
  EXPECT_EQ(map.Read(buffer, 3), 3u);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  EXPECT_TRUE(map.EndWriteMode() || map.IsFileMapped());
}

TEST_F(FileMapper, CopiesShareTheViewUntilTheLastOneGoes) {
  const std::string path = Path("c.bin");
  WriteText(path, "shared");
  FileMapperC* original = new FileMapperC(path.c_str());
  FileMapperC copy(*original);
  EXPECT_EQ(copy.GetPointer(0), original->GetPointer(0));
  delete original;
  ASSERT_TRUE(copy.IsFileMapped());
  EXPECT_EQ(0, memcmp(copy.GetPointer(0), "shared", 6));

  FileMapperC other(Path("d.bin").c_str(), 8);
  other = copy;
  EXPECT_EQ(other.GetPointer(0), copy.GetPointer(0));
  copy.Close();
  EXPECT_FALSE(copy.IsFileMapped());
  EXPECT_EQ(0, memcmp(other.GetPointer(0), "shared", 6));

  // After the assignment, other stands for c.bin, so that file is removed and not d.bin.
  EXPECT_TRUE(other.Remove());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(FileMapper, ReadWriteSwitchMakesTheViewWritable) {
  const std::string path = Path("rw.bin");
  WriteText(path, "abc");
  // The switch affects every later mapper, so the old setting is kept and put back below.
  const bool old = FileMapperC::MakeReadWrite(true);
  {
    FileMapperC map(path.c_str());
    ASSERT_TRUE(map.IsFileMapped());
    map.GetPointer(0)[0] = 'X';
  }
  EXPECT_EQ(FileMapperC::MakeReadWrite(old), true);
  std::ifstream in(path, std::ios::binary);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "Xbc");
}

}  // namespace
