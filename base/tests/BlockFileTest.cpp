/*
 * Exercises TBFile on real files in a temporary folder, from plain stream handling up to packed
 * blocks. Bytes are written through a TBFile or planted by hand, then read back through a second
 * TBFile. Plain standard streams look at or create the raw contents, so a mistake made alike in
 * reading and writing cannot cancel itself out. New blocks start with a method byte that has 0x80
 * set, then a packed size and an unpacked size, both little-endian; the packed size counts the
 * four bytes of the unpacked size.
 */
#include "base/utils/TBFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "base/tests/TempFolder.h"

namespace {

class BlockFile : public TempFolderTest {
 protected:
  std::vector<BYTE> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(BlockFile, OpenCloseAndOwnership) {
  TBFile f;
  EXPECT_FALSE(f.IsOpen());
  // An object without a stream answers each query with a fixed value instead of failing: -1 for
  // Close and Tell, 0 for Size and true for Eof.
  EXPECT_EQ(f.Close(), -1);
  EXPECT_EQ(f.Tell(), -1);
  EXPECT_EQ(f.Size(), 0);
  EXPECT_TRUE(f.Eof());
  EXPECT_FALSE(f.Open("", "wb"));
  EXPECT_FALSE(TBFile::Exist(Path("a.bin").c_str()));
  ASSERT_TRUE(f.Open(Path("a.bin").c_str(), "wb"));
  EXPECT_FALSE(f.Open(Path("b.bin").c_str(), "wb"));  // already open
  EXPECT_TRUE(TBFile::Exist(Path("a.bin").c_str()));

  // Moving hands the stream over; only the new owner closes it.
  TBFile g(std::move(f));
  // Reading f after the move is deliberate: the moved-from object must be left closed, not merely
  // unspecified.
  EXPECT_FALSE(f.IsOpen());
  EXPECT_TRUE(g.IsOpen());
  EXPECT_EQ(g.Close(), 0);
}

TEST_F(BlockFile, TypedValuesAreLittleEndianAndRawDataIsScrambled) {
  const std::string path = Path("t.bin");
  {
    // The scope closes the file before FileBytes reads it, so nothing is still waiting in a
    // buffer.
    TBFile f(path.c_str(), "wb");
    EXPECT_TRUE(f.WriteInt8(0x12));
    EXPECT_TRUE(f.WriteInt16(0x3456));
    EXPECT_TRUE(f.WriteInt32(0x789ABCDEu));
    // A long takes four bytes in the file, whatever its width on the host: -2 becomes FE FF FF FF.
    EXPECT_TRUE(f.Write(static_cast<long>(-2)));
    const BYTE raw[5] = {1, 2, 3, 4, 5};
    EXPECT_EQ(f.Write(raw, 5), 5u);
    // WriteString leaves out the terminator, so the next line adds it. ReadString later counts it
    // and returns 3 for the same text.
    EXPECT_EQ(f.WriteString("hi"), 2u);
    EXPECT_EQ(f.WriteInt8(0), true);
  }
  const std::vector<BYTE> bytes = FileBytes(path);
  ASSERT_EQ(bytes.size(), 1u + 2 + 4 + 4 + 5 + 3);
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 11),
            (std::vector<BYTE>{0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78, 0xFE, 0xFF, 0xFF, 0xFF}));
  // The raw bytes are stored changed, and the odd last byte keeps its place.
  EXPECT_NE(std::vector<BYTE>(bytes.begin() + 11, bytes.begin() + 15), (std::vector<BYTE>{1, 2, 3, 4}));
  EXPECT_EQ(bytes[15], 5);

  TBFile f(path.c_str(), "rb");
  BYTE b = 0;
  WORD w = 0;
  DWORD d = 0;
  long l = 0;
  EXPECT_TRUE(f.ReadInt8(b));
  EXPECT_TRUE(f.ReadInt16(w));
  EXPECT_TRUE(f.ReadInt32(d));
  EXPECT_TRUE(f.Read(l));
  EXPECT_EQ(b, 0x12);
  EXPECT_EQ(w, 0x3456);
  EXPECT_EQ(d, 0x789ABCDEu);
  EXPECT_EQ(l, -2);
  BYTE raw[5] = {};
  EXPECT_EQ(f.Read(raw, 5), 5u);
  EXPECT_EQ(std::vector<BYTE>(raw, raw + 5), (std::vector<BYTE>{1, 2, 3, 4, 5}));
  char text[8] = {};
  EXPECT_EQ(f.ReadString(text, sizeof text), 3u);
  EXPECT_STREQ(text, "hi");
  EXPECT_EQ(f.ReadString(text, 0), 0u);  // no limit given, nothing read
}

TEST_F(BlockFile, WindowLimitsPositionsAndReads) {
  const std::string path = Path("w.bin");
  std::vector<BYTE> data(100);
  // Each byte holds its own offset, so a value read tells where in the file it came from.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i);
  WriteBytes(path, data);

  TBFile f(path.c_str(), "rb");
  EXPECT_EQ(f.Size(), 100);
  // From here positions count from the window's start: position 0 is file offset 10, and the size
  // is 20 rather than 100.
  ASSERT_TRUE(f.SetWindow(10, 20));
  EXPECT_EQ(f.Size(), 20);
  EXPECT_EQ(f.Tell(), 0);
  BYTE v = 0;
  EXPECT_TRUE(f.ReadInt8(v));
  EXPECT_EQ(v, 10);
  f.Seek(-5, SEEK_END);
  EXPECT_EQ(f.Tell(), 15);
  // Seeks are clamped to the window: 15 + 1000 ends at 20, and -1000 from the start ends at 0.
  f.Seek(1000, SEEK_CUR);
  EXPECT_EQ(f.Tell(), 20);
  EXPECT_TRUE(f.Eof());
  f.Seek(-1000, SEEK_SET);
  EXPECT_EQ(f.Tell(), 0);
  f.Seek(18, SEEK_SET);
  BYTE buffer[10] = {};
  // Position 18 is file offset 28, so the file still has 72 bytes, but the window has 20 - 18 = 2.
  // The following one-byte read then fails at the window's end.
  EXPECT_EQ(f.Read(buffer, 10), 2u);  // what is left of the window
  EXPECT_FALSE(f.ReadInt8(v));
}

TEST_F(BlockFile, BlocksRoundTrip) {
  const std::string path = Path("c.bin");
  std::mt19937 rng(5);
  std::vector<BYTE> text(20000);
  // Random picks from a few letters repeat often, so the data is sure to shrink; the fixed seed
  // keeps it the same in each run.
  for (BYTE& b : text) b = static_cast<BYTE>("fairway "[rng() % 8]);
  {
    TBFile f(path.c_str(), "wb");
    EXPECT_EQ(f.Compress(text.data(), 5, 0), 5u);
    const DWORD packed = f.Compress(text.data(), static_cast<DWORD>(text.size()), 3);
    EXPECT_GT(packed, 0u);
    EXPECT_LT(packed, text.size());
    // Zero is returned for the empty block as well as for the two refusals below. Only the empty
    // block leaves a header in the file, which the last check of this test confirms by finding
    // nothing after it.
    EXPECT_EQ(f.Compress(text.data(), 0, 3), 0u);
    EXPECT_EQ(f.Compress(text.data(), 10, 1), 0u);  // no packing for this method
    EXPECT_EQ(f.Compress(nullptr, 10, 0), 0u);
  }
  const std::vector<BYTE> bytes = FileBytes(path);
  // Method 0 stores the bytes as they are: 0x80 is the flag with method 0, 9 is 4 + 5, and 5 is
  // the unpacked size.
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 9), (std::vector<BYTE>{0x80, 9, 0, 0, 0, 5, 0, 0, 0}));

  TBFile f(path.c_str(), "rb");
  void* out = nullptr;
  // A null pointer on entry makes Uncompress allocate the result, which the caller frees with
  // std::free.
  EXPECT_EQ(f.Uncompress(&out, 0, false), 5u);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(0, memcmp(out, text.data(), 5));
  std::free(out);

  // Into the caller's buffer of the right size.
  std::vector<BYTE> mine(text.size());
  void* p = mine.data();
  // With a buffer supplied, the second argument states its size and the pointer stays as it was.
  EXPECT_EQ(f.Uncompress(&p, static_cast<DWORD>(mine.size()), false), text.size());
  EXPECT_EQ(p, mine.data());
  EXPECT_EQ(mine, text);

  // The empty block: a header with sizes 4 and 0, which unpacks to nothing.
  out = nullptr;
  EXPECT_EQ(f.Uncompress(&out, 0, false), 0u);
  EXPECT_EQ(out, nullptr);
  EXPECT_TRUE(f.Eof() || f.Tell() == static_cast<long>(bytes.size()));
}

TEST_F(BlockFile, UncompressRefusesWhatItCannotTrust) {
  // Each file breaks one rule. In the stored case, packed size 6 leaves 6 - 4 = 2 data bytes
  // against a huge unpacked size. In the short stream, the four bytes 0, 1, 0, 'a' hold one
  // literal, yet the header claims 9 bytes.
  struct Case {
    const char* name;
    std::vector<BYTE> file;
    DWORD limit;
    bool callerBuffer;
  } cases[] = {
      {"method byte 4 or more", {0x84, 9, 0, 0, 0, 1, 0, 0, 0, 'x'}, 0, false},
      {"packed size beyond the file", {0x80, 0xFF, 0xFF, 0xFF, 0x7F, 4, 0, 0, 0, 'a'}, 0, false},
      {"packed size below 4", {0x83, 2, 0, 0, 0, 4, 0, 0, 0}, 0, false},
      {"stored block longer unpacked than packed", {0x80, 6, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x0F, 'a', 'b'}, 0, false},
      {"unpacked size no stream can give", {0x83, 8, 0, 0, 0, 0, 0, 0, 0x40, 0, 1, 0, 'a'}, 0, false},
      {"stream shorter than it claims", {0x83, 8, 0, 0, 0, 9, 0, 0, 0, 0, 1, 0, 'a'}, 0, false},
      {"caller's buffer without a size", {0x80, 5, 0, 0, 0, 1, 0, 0, 0, 'a'}, 0, true},
      {"truncated header", {0x83, 8, 0}, 0, false},
  };
  for (const Case& c : cases) {
    const std::string path = Path("bad.bin");
    WriteBytes(path, c.file);
    TBFile f(path.c_str(), "rb");
    BYTE mine[4] = {};
    void* p = c.callerBuffer ? mine : nullptr;
    // A refusal must leave the caller's pointer alone, so no half-filled allocation is handed
    // back.
    void* const before = p;
    EXPECT_EQ(f.Uncompress(&p, c.limit, false), 0u) << c.name;
    EXPECT_EQ(p, before) << c.name;
  }

  // A byte of 4 or more is not a block: the stream steps back onto it.
  const std::string path = Path("next.bin");
  // Without its top bit 0x90 is 0x10, which is not below 4.
  WriteBytes(path, {0x90, 1, 2});
  TBFile f(path.c_str(), "rb");
  void* p = nullptr;
  EXPECT_EQ(f.Uncompress(&p, 0, false), 0u);
  EXPECT_EQ(f.Tell(), 0);
}

TEST_F(BlockFile, OldBlocksUnpackTheSizeLimit) {
  const std::string path = Path("old.bin");
  // The old form has neither the 0x80 flag nor an unpacked size: a method byte, the data length 3,
  // then the data. The limit therefore sets the output size, and 2 yields "ab".
  WriteBytes(path, {0x00, 3, 0, 0, 0, 'a', 'b', 'c'});
  TBFile f(path.c_str(), "rb");
  void* p = nullptr;
  EXPECT_EQ(f.Uncompress(&p, 2, true), 2u);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(0, memcmp(p, "ab", 2));
  std::free(p);
}

}  // namespace
