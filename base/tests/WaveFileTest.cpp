/*
 * Checks the wave reader against files produced by the sox command-line tool, which must be
 * installed for these tests to pass. Each sound is also decoded to raw samples by sox, and the
 * reader's data must match those byte for byte. The other cases edit a good file in memory, adding
 * chunks or damaging single fields, with small helpers that find, build and patch RIFF chunks.
 * Sounds are opened from memory, by name and by handle.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/tests/TempFolder.h"
#include "base/sound/CWaveFile.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/Handles.h"

namespace {

using Bytes = std::vector<char>;

// A file that cannot be opened gives an empty result.
Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Copied with memcpy because the offset need not be aligned. The bytes are taken in host order, so
// this reads RIFF fields correctly on a little-endian machine.
uint32_t Le32(const Bytes& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, &b[at], 4);
  return v;
}

void SetLe32(Bytes* b, size_t at, uint32_t v) {
  std::memcpy(&(*b)[at], &v, 4);
}

// Offset of a top-level chunk's header inside a RIFF file.
size_t FindChunk(const Bytes& b, const char* id) {
  // Skips "RIFF", the size and the form type, 4 bytes each.
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    if (std::memcmp(&b[pos], id, 4) == 0) return pos;
    uint32_t size = Le32(b, pos + 4);
    // A chunk of odd size is followed by a pad byte that its size does not count: a size of 5
    // advances 8 + 5 + 1 = 14. Without it each later header would be missed by one byte.
    pos += 8 + size + (size & 1);
  }
  return std::string::npos;
}

// Builds the header, the body and, for an odd body, the pad byte. "12345" gives a size field of 5
// and 14 bytes in all. The id must have at least four characters.
Bytes Chunk(const char* id, const std::string& body) {
  Bytes c(id, id + 4);
  Bytes size(4);
  uint32_t n = static_cast<uint32_t>(body.size());
  std::memcpy(size.data(), &n, 4);
  c.insert(c.end(), size.begin(), size.end());
  c.insert(c.end(), body.begin(), body.end());
  if (n & 1) c.push_back('\0');
  return c;
}

class WaveFileTest : public TempFolderTest {
 protected:
  // A sound made by sox, and its raw samples as sox itself decodes them.
  void Make(const std::string& name, const std::string& options, Bytes* file, Bytes* raw) {
    const std::string wav = Path(name + ".wav");
    const std::string pcm = Path(name + ".raw");
    const std::string make = "sox -q -n " + options + " '" + wav + "' synth 0.1 sine 440 2>&1";
    // ASSERT macros return from the function and so need a void one, which is why the results go
    // out through pointers.
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    const std::string decode = "sox -q '" + wav + "' -t raw '" + pcm + "' 2>&1";
    ASSERT_EQ(std::system(decode.c_str()), 0) << decode;
    *file = ReadAll(wav);
    *raw = ReadAll(pcm);
  }
};

TEST_F(WaveFileTest, ReadsSoxFilesOfEveryPlainLayout) {
  struct Case {
    const char* name;
    const char* options;
    WORD channels, bits;
    DWORD rate;
  };
  const Case cases[] = {
      {"u8-mono", "-r 11025 -b 8 -e unsigned-integer -c 1", 1, 8, 11025},
      {"u8-stereo", "-r 8000 -b 8 -e unsigned-integer -c 2", 2, 8, 8000},
      {"s16-mono", "-r 22050 -b 16 -e signed-integer -c 1", 1, 16, 22050},
      {"s16-stereo", "-r 44100 -b 16 -e signed-integer -c 2", 2, 16, 44100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file, raw;
    Make(c.name, c.options, &file, &raw);
    CWaveFile wave;
    ASSERT_TRUE(wave.OpenMemory(file.data(), static_cast<DWORD>(file.size())));
    const WAVEFORMATEX* f = wave.GetFormat();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(f->nChannels, c.channels);
    EXPECT_EQ(f->wBitsPerSample, c.bits);
    EXPECT_EQ(f->nSamplesPerSec, c.rate);
    EXPECT_EQ(f->cbSize, 0);
    EXPECT_EQ(wave.GetDataSize(), raw.size());
    // Milliseconds rounded to nearest: 1103 bytes at 11025 a second give (1103000 + 5512) / 11025
    // = 100.
    EXPECT_EQ(wave.GetDuration(), (raw.size() * 1000 + wave.GetAvgDataRate() / 2) / wave.GetAvgDataRate());
    EXPECT_NEAR(wave.GetDuration(), 100, 1);
    // 8-bit samples are unsigned with their middle at 128; 16-bit ones are signed and rest at 0.
    EXPECT_EQ(wave.GetSilenceByte(), c.bits == 8 ? 128 : 0);
    Bytes got(raw.size());
    EXPECT_EQ(wave.Read(got.data(), static_cast<DWORD>(got.size())), raw.size());
    EXPECT_EQ(got, raw);
  }
}

TEST_F(WaveFileTest, SkipsExtraAndOddSizedChunksAndReadsByNameAndHandle) {
  Bytes file, raw;
  // 1103 one-byte frames: an odd-sized data chunk with its pad byte.
  Make("odd", "-r 11025 -b 8 -e unsigned-integer -c 1", &file, &raw);
  // The pad byte is the point of this test, so an even count would make it prove nothing.
  ASSERT_EQ(raw.size() % 2, 1u);
  // Extra chunks before the format and between format and data.
  Bytes junk = Chunk("junk", "odd");
  // The length is given because the text has zero bytes in it: three fields of 4, then "hello" and
  // its terminator, make 18.
  Bytes list = Chunk("LIST", std::string("INFOICMT\x05\0\0\0hello\0", 18));
  size_t fmt = FindChunk(file, "fmt ");
  size_t data = FindChunk(file, "data");
  ASSERT_NE(data, std::string::npos);
  // The later position is filled first; inserting before the format chunk first would shift the
  // data chunk and make its offset stale.
  file.insert(file.begin() + static_cast<long>(data), list.begin(), list.end());
  file.insert(file.begin() + static_cast<long>(fmt), junk.begin(), junk.end());
  Bytes cue = Chunk("cue ", "12345");
  // A chunk has to start at an even offset, so a file that ends on an odd one is padded first.
  if (file.size() % 2) file.push_back('\0');
  file.insert(file.end(), cue.begin(), cue.end());
  // The RIFF size leaves out its own 8-byte header, and it must cover the inserted chunks.
  SetLe32(&file, 4, static_cast<uint32_t>(file.size() - 8));
  const std::string path = Path("Extra Chunks.WAV");
  WriteAll(path, file);

  CWaveFile byName;
  ASSERT_TRUE(byName.Open(path.c_str()));
  EXPECT_EQ(byName.GetDataSize(), raw.size());
  // Read stops at the data left; after a rewind all of it comes again.
  Bytes part(raw.size() - 3);
  EXPECT_EQ(byName.Read(part.data(), static_cast<DWORD>(part.size())), part.size());
  char tail[16];
  // Sixteen bytes are asked for, but only the 3 held back above remain.
  EXPECT_EQ(byName.Read(tail, sizeof tail), 3u);
  EXPECT_EQ(std::memcmp(tail, raw.data() + part.size(), 3), 0);
  EXPECT_EQ(byName.Read(tail, sizeof tail), 0u);
  EXPECT_EQ(byName.GetNumBytesRead(), raw.size());
  ASSERT_TRUE(byName.Rewind());
  EXPECT_EQ(byName.GetNumBytesRead(), 0u);
  Bytes all(raw.size());
  EXPECT_EQ(byName.Read(all.data(), static_cast<DWORD>(all.size())), raw.size());
  EXPECT_EQ(all, raw);

  HANDLE handle = CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  {
    // The inner block destroys the reader before the handle is used again, so its destructor is
    // tested as well.
    CWaveFile byHandle;
    ASSERT_TRUE(byHandle.OpenHandle(handle, 4096));
    EXPECT_EQ(byHandle.GetDataSize(), raw.size());
  }
  // Closing the reader left the caller's handle open.
  EXPECT_EQ(GetFileSize(handle, nullptr), file.size());
  EXPECT_TRUE(CloseHandle(handle));
}

TEST_F(WaveFileTest, KeepsExtraFormatBytesOfOtherFormats) {
  Bytes file, raw;
  // For 24-bit samples sox writes a format with extra bytes and a tag other than PCM; the
  // assertions below confirm both before the bytes are compared.
  Make("s24", "-r 8000 -b 24 -e signed-integer -c 2", &file, &raw);
  size_t fmt = FindChunk(file, "fmt ");
  ASSERT_NE(fmt, std::string::npos);
  CWaveFile wave;
  ASSERT_TRUE(wave.OpenMemory(file.data(), static_cast<DWORD>(file.size())));
  const WAVEFORMATEX* f = wave.GetFormat();
  ASSERT_NE(f->wFormatTag, WAVE_FORMAT_PCM);
  ASSERT_GT(f->cbSize, 0);
  // The extra bytes follow the 18-byte header, exactly as in the file.
  EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(f) + 18, &file[fmt + 8 + 18], f->cbSize), 0);
  EXPECT_EQ(wave.GetDataSize(), raw.size());
}

TEST_F(WaveFileTest, DamagedFilesAreRejectedWithTheirCode) {
  Bytes good, raw;
  Make("good", "-r 8000 -b 16 -e signed-integer -c 1", &good, &raw);
  const size_t fmt = FindChunk(good, "fmt ");
  const size_t data = FindChunk(good, "data");

  struct Case {
    const char* name;
    Bytes bytes;
    MMRESULT code;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", Bytes(), MMIOERR_INVALIDFILE});
  // Ten bytes end in the middle of the form type at offset 8.
  cases.push_back({"header cut short", Bytes(good.begin(), good.begin() + 10), MMIOERR_INVALIDFILE});
  Bytes avi = good;
  std::memcpy(&avi[8], "AVI ", 4);
  cases.push_back({"not a WAVE form", avi, MMIOERR_INVALIDFILE});
  Bytes cut = good;
  // Keeps 100 bytes of samples while the data chunk still claims its full size. The RIFF size is
  // corrected next, so that claim is the only thing wrong.
  cut.resize(data + 8 + 100);
  SetLe32(&cut, 4, static_cast<uint32_t>(cut.size() - 8));
  cases.push_back({"data chunk longer than the file", cut, MMIOERR_INVALIDFILE});
  Bytes shortFmt = good;
  // Eight bytes cannot hold the 16 that a plain PCM format needs.
  SetLe32(&shortFmt, fmt + 4, 8);
  cases.push_back({"format chunk too small", shortFmt, MMIOERR_CANNOTREAD});
  Bytes noRate = good;
  // The average byte rate lies 8 bytes into the format, after the 8-byte chunk header. Durations
  // are divided by it, so zero cannot be accepted.
  SetLe32(&noRate, fmt + 8 + 8, 0);
  cases.push_back({"no byte rate", noRate, MMIOERR_INVALIDFILE});
  Bytes hugeFmt = good;
  SetLe32(&hugeFmt, fmt + 4, 0x7FFFFFF0u);
  cases.push_back({"format chunk past the file", hugeFmt, MMIOERR_INVALIDFILE});
  Bytes extraPastChunk = good;
  extraPastChunk[fmt + 8] = 2;  // not PCM: an extra-size field is read...
  extraPastChunk[fmt + 8 + 1] = 0;
  SetLe32(&extraPastChunk, fmt + 4, 18);
  // The inserted extra size is 0x40, or 64 bytes, but an 18-byte chunk ends right after that
  // field, so no extra bytes belong to it.
  extraPastChunk.insert(extraPastChunk.begin() + static_cast<long>(fmt + 8 + 16), {'\x40', '\x00'});
  SetLe32(&extraPastChunk, 4, static_cast<uint32_t>(extraPastChunk.size() - 8));
  cases.push_back({"extra format bytes past the chunk", extraPastChunk, MMIOERR_CANNOTREAD});
  Bytes noise(200);
  // A fixed pattern, so each run sees the same bytes; it begins 11, 48, 85 and cannot pass for
  // "RIFF".
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 37 + 11);
  cases.push_back({"noise", noise, MMIOERR_INVALIDFILE});

  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWaveFile wave;
    char none = 0;
    // An empty vector may return a null pointer, so a real byte is passed instead and the size of
    // 0 is what gets rejected.
    EXPECT_FALSE(wave.OpenMemory(c.bytes.empty() ? &none : c.bytes.data(), static_cast<DWORD>(c.bytes.size())));
    EXPECT_EQ(wave.GetError(), c.code);
    // After a failed open the object exposes no format and reads nothing.
    EXPECT_EQ(wave.GetFormat(), nullptr);
    char b[4];
    EXPECT_EQ(wave.Read(b, 4), 0u);
  }

  CWaveFile missing;
  EXPECT_FALSE(missing.Open(Path("absent.wav").c_str()));
  EXPECT_EQ(missing.GetError(), static_cast<MMRESULT>(MMIOERR_CANNOTOPEN));

  // Without a data chunk the sound opens, empty.
  Bytes noData(good.begin(), good.begin() + static_cast<long>(data));
  // The size is corrected to match the cut, so the file is well formed and merely lacks a data
  // chunk.
  SetLe32(&noData, 4, static_cast<uint32_t>(noData.size() - 8));
  CWaveFile empty;
  ASSERT_TRUE(empty.OpenMemory(noData.data(), static_cast<DWORD>(noData.size())));
  EXPECT_EQ(empty.GetDataSize(), 0u);
  EXPECT_EQ(empty.GetDuration(), 0u);
}

}  // namespace
