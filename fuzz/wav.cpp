// WAV sounds and RIFF files: the WAV reader from memory and from a file, read to its end and
// again after a rewind (the same bytes both times), and a walk over every chunk of the RIFF
// tree, which must stay inside the data.
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/sound/CWaveFile.h"
#include "fuzz/FuzzSupport.h"
#include "platform/mm/MMSystem.h"

namespace {

std::vector<BYTE> ReadAll(CWaveFile& wave) {
  std::vector<BYTE> out;
  BYTE chunk[4096];
  for (int reads = 0; reads < 1 << 16; ++reads) {
    const DWORD n = wave.Read(chunk, sizeof chunk);
    if (n == 0) break;
    FUZZ_CHECK(n <= sizeof chunk);
    out.insert(out.end(), chunk, chunk + n);
  }
  return out;
}

void Walk(HMMIO mmio, const MMCKINFO* parent, int depth, LONG size) {
  MMCKINFO chunk;
  for (int n = 0; n < 256; ++n) {
    std::memset(&chunk, 0, sizeof chunk);
    if (mmioDescend(mmio, &chunk, parent, 0) != 0) return;
    FUZZ_CHECK(chunk.dwDataOffset <= static_cast<DWORD>(size) && chunk.cksize <= static_cast<DWORD>(size) - chunk.dwDataOffset);
    if ((chunk.ckid == FOURCC_RIFF || chunk.ckid == FOURCC_LIST) && depth < 8) {
      Walk(mmio, &chunk, depth + 1, size);
    } else {
      char bytes[64];
      mmioRead(mmio, bytes, sizeof bytes);
    }
    if (mmioAscend(mmio, &chunk, 0) != 0) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<BYTE> copy(data, data + size);
  {
    CWaveFile wave;
    if (wave.OpenMemory(copy.empty() ? nullptr : copy.data(), static_cast<DWORD>(copy.size()))) {
      FUZZ_CHECK(wave.GetFormat() != nullptr);
      wave.GetSilenceByte();
      const std::vector<BYTE> first = ReadAll(wave);
      FUZZ_CHECK(first.size() <= wave.GetDataSize());
      if (wave.Rewind()) FUZZ_CHECK(ReadAll(wave) == first);
    }
  }
  {
    const std::string path = fuzz::InputFile(data, size, ".wav");
    CWaveFile wave;
    if (wave.Open(path.c_str())) ReadAll(wave);
  }
  if (!copy.empty()) {
    MMIOINFO info;
    std::memset(&info, 0, sizeof info);
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = reinterpret_cast<char*>(copy.data());
    info.cchBuffer = static_cast<LONG>(copy.size());
    HMMIO mmio = mmioOpen(nullptr, &info, MMIO_READ);
    if (mmio != nullptr) {
      Walk(mmio, nullptr, 0, static_cast<LONG>(copy.size()));
      mmioClose(mmio, 0);
    }
  }
  return 0;
}
