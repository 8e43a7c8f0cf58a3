/*
 * Feeds small RIFF images to the mmio calls and checks where descending, reading, seeking and
 * ascending end up. Chunk and Riff build the images in strings, and OpenMemory opens such a string
 * for reading; one test goes through a file on disk instead, by name and by an already open
 * handle. A search inside a parent uses the MMCKINFO that the descent into that parent filled in,
 * so the RIFF chunk is entered first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/mm/MMSystem.h"
#include "platform/testsupport/DSoundWaveOutput.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/Handles.h"

namespace {

// Appends the value low byte first, as RIFF stores its sizes, whatever the byte order of the
// machine.
void Put32(std::string* s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The size field counts the body without its pad byte. "abc" gives 4 + 4 + 3 + 1 = 12 bytes with a
// size of 3.
std::string Chunk(const char* id, const std::string& body, bool pad = true) {
  std::string s(id, 4);
  Put32(&s, static_cast<uint32_t>(body.size()));
  s += body;
  if (pad && (body.size() & 1)) s.push_back('\0');
  return s;
}

// The form type is part of the body, so it adds four to the RIFF size.
std::string Riff(const char* form, const std::string& body) {
  return Chunk("RIFF", std::string(form, 4) + body);
}

// Takes the string by reference because pchBuffer points into it. The caller keeps it alive and
// unresized until the handle is closed.
HMMIO OpenMemory(std::string& image) {
  MMIOINFO info{};
  info.fccIOProc = FOURCC_MEM;
  info.pchBuffer = image.data();
  info.cchBuffer = static_cast<LONG>(image.size());
  return mmioOpen(nullptr, &info, MMIO_READ);
}

TEST(MmioTest, DescendFindsChunksPastOddSizedOnesInsideTheirParent) {
  // Offsets: form type at 8, "junk" at 12, "fmt " at 24, "data" at 38, end at 52. Every body has
  // an odd length, so a search that forgets a pad byte misses the next header.
  std::string image = Riff("WAVE", Chunk("junk", "abc") + Chunk("fmt ", "12345") + Chunk("data", "DATA!"));
  HMMIO mmio = OpenMemory(image);
  ASSERT_NE(mmio, nullptr);
  MMCKINFO riff{};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  ASSERT_EQ(mmioDescend(mmio, &riff, nullptr, MMIO_FINDRIFF), 0u);
  EXPECT_EQ(riff.dwDataOffset, 8u);
  EXPECT_EQ(riff.cksize, image.size() - 8);

  MMCKINFO chunk{};
  chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
  ASSERT_EQ(mmioDescend(mmio, &chunk, &riff, MMIO_FINDCHUNK), 0u);
  EXPECT_EQ(chunk.cksize, 5u);
  char text[8] = {};
  EXPECT_EQ(mmioRead(mmio, text, 5), 5);
  EXPECT_STREQ(text, "12345");
  // Five bytes were read from 32, which leaves the position at 37. Ascending also steps over the
  // pad byte to 38, where "data" starts.
  ASSERT_EQ(mmioAscend(mmio, &chunk, 0), 0u);

  MMCKINFO data{};
  data.ckid = mmioFOURCC('d', 'a', 't', 'a');
  ASSERT_EQ(mmioDescend(mmio, &data, &riff, MMIO_FINDCHUNK), 0u);
  EXPECT_EQ(mmioRead(mmio, text, 8), 6) << "reads stop at the end of the image (here after the pad byte)";
  EXPECT_EQ(mmioRead(mmio, text, 8), 0);

  // Nothing more below the parent.
  ASSERT_EQ(mmioSeek(mmio, static_cast<LONG>(riff.dwDataOffset + 4), SEEK_SET), 12);
  MMCKINFO missing{};
  missing.ckid = mmioFOURCC('c', 'u', 'e', ' ');
  EXPECT_EQ(mmioDescend(mmio, &missing, &riff, MMIO_FINDCHUNK), static_cast<MMRESULT>(MMIOERR_CHUNKNOTFOUND));
  EXPECT_EQ(mmioSeek(mmio, -1, SEEK_SET), -1);
  // The refused seek before this did no harm to the handle: seeking to the end still gives 52.
  EXPECT_EQ(mmioSeek(mmio, 0, SEEK_END), static_cast<LONG>(image.size()));
  EXPECT_EQ(mmioClose(mmio, 0), 0u);
}

TEST(MmioTest, ChunkSizesThatOverrunTheParentOrTheDataAreRejected) {
  struct Case {
    const char* name;
    std::string image;
    bool findInside;
  };
  std::string overParent = Riff("WAVE", Chunk("fmt ", "1234"));
  // Byte 16 is the low byte of the "fmt " size: 8 for the RIFF header, 4 for the form type, 4 for
  // the chunk id.
  overParent[16] = 100;  // "fmt " claims 100 bytes inside a 12-byte parent
  std::string truncated = Riff("WAVE", Chunk("data", std::string(64, 'x')));
  // The whole image has 84 bytes and a RIFF size of 76; after the cut 32 bytes follow the header.
  truncated.resize(40);  // RIFF claims more than there is
  std::string shortHeader = "RIF";
  std::string riffTooSmall = "RIFF";
  Put32(&riffTooSmall, 2);
  riffTooSmall += "WA";
  const Case cases[] = {
      {"chunk past its parent", overParent, true},
      {"RIFF past the end", truncated, false},
      {"no room for a header", shortHeader, false},
      {"RIFF without room for its form type", riffTooSmall, false},
  };
  for (const Case& c : cases) {
    // The cases are const and OpenMemory needs a string it can point into for writing, so each
    // round works on a copy.
    std::string image = c.image;
    HMMIO mmio = OpenMemory(image);
    ASSERT_NE(mmio, nullptr) << c.name;
    MMCKINFO riff{};
    MMRESULT r = mmioDescend(mmio, &riff, nullptr, 0);
    // Here the RIFF chunk itself is sound and must open; the error has to come from the descent
    // into its child.
    if (c.findInside) {
      ASSERT_EQ(r, 0u) << c.name;
      MMCKINFO fmt{};
      fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
      r = mmioDescend(mmio, &fmt, &riff, MMIO_FINDCHUNK);
    }
    EXPECT_EQ(r, static_cast<MMRESULT>(MMIOERR_INVALIDFILE)) << c.name;
    mmioClose(mmio, 0);
  }
}

TEST(MmioTest, OpensNamedFilesAndBorrowedHandles) {
  const std::string path = sound_test::TempPath("mmio-test") + ".riff";
  std::string image = Riff("TEST", Chunk("abcd", "xy"));
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(image.data(), 1, image.size(), f);
    std::fclose(f);
  }
  std::string name = path;
  HMMIO named = mmioOpen(name.data(), nullptr, MMIO_READ | MMIO_ALLOCBUF);
  ASSERT_NE(named, nullptr);
  MMCKINFO riff{};
  ASSERT_EQ(mmioDescend(named, &riff, nullptr, 0), 0u);
  EXPECT_EQ(riff.fccType, mmioFOURCC('T', 'E', 'S', 'T'));
  mmioClose(named, 0);

  std::string absent = path + ".absent";
  MMIOINFO failed{};
  // A failed open returns null and leaves the reason in wErrorRet of the caller's info.
  EXPECT_EQ(mmioOpen(absent.data(), &failed, MMIO_READ), nullptr);
  EXPECT_EQ(failed.wErrorRet, static_cast<UINT>(MMIOERR_CANNOTOPEN));

  HANDLE file = CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  MMIOINFO info{};
  info.fccIOProc = FOURCC_DOS;
  // With FOURCC_DOS and no name, the open file handle travels in adwInfo[0].
  info.adwInfo[0] = reinterpret_cast<DWORD_PTR>(file);
  HMMIO borrowed = mmioOpen(nullptr, &info, MMIO_READ);
  ASSERT_NE(borrowed, nullptr);
  MMCKINFO chunk{};
  chunk.ckid = mmioFOURCC('a', 'b', 'c', 'd');
  ASSERT_EQ(mmioDescend(borrowed, &riff, nullptr, 0), 0u);
  ASSERT_EQ(mmioDescend(borrowed, &chunk, &riff, MMIO_FINDCHUNK), 0u);
  char two[2];
  EXPECT_EQ(mmioRead(borrowed, two, 2), 2);
  // MMIO_FHOPEN ends the mmio handle but leaves the file handle open, so its size can still be
  // asked below.
  mmioClose(borrowed, MMIO_FHOPEN);
  // The handle is still the caller's.
  DWORD size = GetFileSize(file, nullptr);
  EXPECT_EQ(size, image.size());
  EXPECT_TRUE(CloseHandle(file));
  std::remove(path.c_str());
}

}  // namespace
