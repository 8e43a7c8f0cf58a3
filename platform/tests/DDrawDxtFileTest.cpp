/*
 * Loads texture files written by a separate encoder, copies their blocks into a compressed
 * surface, blits that into an ARGB surface and compares the result with the formula behind the
 * image. Block compression loses detail, so the test limits the worst and the mean channel error
 * instead of asking for equal pixels. Without the data files it is skipped.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/tests/DDrawTestSupport.h"

namespace {

using ddtest::Desc;

// The source image the encoder was given (see data/ddraw/README.md).
DWORD SourcePixel(int x, int y) {
  // Colours on one line through colour space, which the block formats can hold.
  DWORD t = x + y;
  // Coordinates run from 0 to 15, so t reaches 30 and the channels stay within a byte: red up to
  // 248, green down to 15, blue up to 136. Alpha is 255 on the left half and runs from 8 to 248
  // down the right half.
  DWORD r = 8 + 8 * t, g = 255 - 8 * t, b = 4 * t + 16, a = x < 8 ? 255 : y * 16 + 8;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

std::vector<BYTE> ReadData(const std::string& name) {
  const char* root = std::getenv("LAYVANE_TEST_DATA");
  // An unset variable and a file that cannot be opened both end in an empty vector, which the test
  // takes as a reason to skip.
  if (!root) return {};
  std::ifstream in(std::string(root) + "/ddraw/" + name, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Channel(DWORD argb, int shift) {
  return static_cast<int>((argb >> shift) & 0xFF);
}

class DDrawDxtFile : public ddtest::DirectDrawTest {};

TEST_F(DDrawDxtFile, DecodesWhatAnIndependentEncoderWrote) {
  struct Case {
    const char* file;
    DWORD fourCC;
    int colourTolerance;
    int alphaTolerance;  // negative: alpha not compared
  };
  for (const Case& c : {Case{"dxt1.dds", kFourCC_DXT1, 12, -1}, Case{"dxt5.dds", kFourCC_DXT5, 12, 6}}) {
    std::vector<BYTE> file = ReadData(c.file);
    if (file.empty()) GTEST_SKIP() << "test data not found (LAYVANE_TEST_DATA)";
    // The four letters and a header of 124 bytes come before the blocks, hence the 128 here and
    // below.
    ASSERT_GE(file.size(), 128u) << c.file;
    ASSERT_EQ(std::string(file.begin(), file.begin() + 4), "DDS ");
    DDSURFACEDESC2 header;
    std::memcpy(&header, file.data() + 4, sizeof(header));
    ASSERT_EQ(header.dwSize, 124u);
    ASSERT_EQ(header.ddpfPixelFormat.dwSize, 32u);
    ASSERT_EQ(header.ddpfPixelFormat.dwFourCC, c.fourCC) << c.file;
    ASSERT_EQ(header.dwWidth, 16u);

    IDirectDrawSurface7* dxt = Make(Desc(0x1800, 16, 16, ddtest::FourCC(c.fourCC)));
    DDSURFACEDESC2 d;
    std::memset(&d, 0, sizeof(d));
    d.dwSize = sizeof(d);
    ASSERT_EQ(dxt->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    // 16x16 pixels are 16 blocks, 128 bytes in DXT1 and 256 in DXT5. Equality also means that the
    // file holds a single level.
    ASSERT_EQ(file.size() - 128, d.dwLinearSize) << c.file;
    std::memcpy(static_cast<BYTE*>(d.lpSurface), file.data() + 128, d.dwLinearSize);
    dxt->Unlock(nullptr);

    IDirectDrawSurface7* out = Make(Desc(0x1800, 16, 16, ddtest::Argb8888()));
    ASSERT_EQ(out->Blt(nullptr, dxt, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    int worst = 0, worstAlpha = 0;
    long total = 0;
    int compared = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        DWORD want = SourcePixel(x, y), got = Pixel(out, x, y);
        if (c.alphaTolerance < 0 && x >= 8) continue;  // one-bit alpha keeps no colour for clear pixels
        for (int shift : {0, 8, 16}) {
          int e = std::abs(Channel(want, shift) - Channel(got, shift));
          worst = std::max(worst, e);
          total += e;
        }
        ++compared;
        if (c.alphaTolerance >= 0) worstAlpha = std::max(worstAlpha, std::abs(Channel(want, 24) - Channel(got, 24)));
      }
    EXPECT_LE(worst, c.colourTolerance) << c.file;
    // Three channels were added up per compared pixel. The mean catches a small shift across the
    // image that the limit on the worst error would let through.
    EXPECT_LE(total / (3.0 * compared), 4.0) << c.file << " mean error";
    if (c.alphaTolerance >= 0) {
      EXPECT_LE(worstAlpha, c.alphaTolerance) << c.file;
    }
    dxt->Release();
    out->Release();
  }
}

}  // namespace
