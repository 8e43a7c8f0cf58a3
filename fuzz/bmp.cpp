// Bitmaps: the BMP file reader, thumbnail records (swap data) and the resource form; what
// loads is copied, written and read back to the same picture, and drawn through the
// platform's StretchDIBits (which expands run-length pictures) into a small image.
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/bitmaps/CDib.h"
#include "fuzz/FuzzSupport.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/GdiObjects.h"

namespace {

bool SamePicture(const CDib& a, const CDib& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() && a.Bpp() == b.Bpp() &&
         a.ColorsUsed() == b.ColorsUsed() && a.ImageSize() == b.ImageSize() &&
         std::memcmp(a.Bits(), b.Bits(), a.ImageSize()) == 0;
}

void Exercise(CDib& dib) {
  if (dib.IsEmpty()) return;
  const CDib copy(dib);
  FUZZ_CHECK(SamePicture(copy, dib));
  const std::string path = fuzz::InputFile(nullptr, 0, ".bmp");
  FUZZ_CHECK(dib.Write(path.c_str()));
  const CDib back(path.c_str());
  FUZZ_CHECK(!back.IsEmpty());
  FUZZ_CHECK(SamePicture(back, dib));
  RGBQUAD palette[4];
  dib.GetPaletteEntries(0, 4, palette);
  // Drawn whole into a small image: the platform reads every row the header promises.
  static std::vector<BYTE> pixels(32 * 32 * 4);
  const PixelView view{pixels.data(), 32, 32, 32 * 4, PixelMasks::Xrgb8888()};
  HDC dc = CreatePixelDeviceContext(view, POINT{0, 0}, [] {});
  const int height = dib.Height() < 0 ? -dib.Height() : dib.Height();
  StretchDIBits(dc, 0, 0, 32, 32, 0, 0, dib.Width(), height, dib.Bits(),
                reinterpret_cast<const BITMAPINFO*>(dib.Info()), DIB_RGB_COLORS, SRCCOPY);
  DeleteDC(dc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CDib file(data, size);
  Exercise(file);
  CDib swap;
  swap.LoadSwapData(data, size);
  Exercise(swap);
  CDib thumbnail;
  thumbnail.LoadThumbnail(data, size);
  return 0;
}
