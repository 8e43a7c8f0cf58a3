// The block decompressor: TBUnCrush into buffers of several sizes, and the block file's
// reader in both of its forms; every packed block that unpacks packs and unpacks again to
// the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/utils/TBCrush.h"
#include "base/utils/TBFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (DWORD room : {0u, 1u, 64u, 4096u, 1u << 20}) {
    std::vector<BYTE> out(room + 1);
    const DWORD n = TBUnCrush(data, static_cast<DWORD>(size), out.data(), room);
    FUZZ_CHECK(n <= room);
    if (n == 0) continue;
    std::vector<BYTE> packed(TBCrushBound(n));
    const DWORD p = TBCrush(packed.data(), out.data(), n);
    FUZZ_CHECK(p > 0 && p <= packed.size());
    std::vector<BYTE> again(n + 1);
    FUZZ_CHECK(TBUnCrush(packed.data(), p, again.data(), n) == n);
    FUZZ_CHECK(std::equal(again.begin(), again.begin() + n, out.begin()));
  }
  const std::string path = fuzz::InputFile(data, size, ".tb");
  for (bool old : {false, true}) {
    TBFile file;
    if (!file.Open(path.c_str(), "rb")) continue;
    for (int block = 0; block < 8 && !file.Eof(); ++block) {
      void* buffer = nullptr;
      const DWORD n = file.Uncompress(&buffer, old ? 4096 : 0, old);
      std::free(buffer);
      if (n == 0) break;
    }
    file.Close();
  }
  return 0;
}
