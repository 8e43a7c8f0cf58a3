// DDS images and library texture blocks: the block reader, the DDS parser, and the texture
// loader on the software device (a display of the target's own, as the editor makes one),
// given the real size and, for blocks the reader accepted, no size at all.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/bitmaps/CDib.h"
#include "base/dx/D3DTexture.h"
#include "base/dx/Direct3DWrappers.h"
#include "base/dx/Display.h"
#include "base/utils/TextureBlock.h"
#include "fuzz/FuzzSupport.h"
#include "platform/dx/D3DXTexture.h"
#include "platform/dx/WindowImage.h"
#include "platform/win32/Gdi.h"

namespace {

struct Device {
  int tag = 0;
  HWND window = reinterpret_cast<HWND>(&tag);
  std::shared_ptr<WindowImage> image;
  CDisplay display;
  CDirect3DDevice2 device;
  CDirectDrawSurface z;
  bool ready = false;
};

Device& TheDevice() {
  static Device* d = [] {
    SetDesktopDisplayMode(DesktopDisplayMode{16, 1024, 768});
    auto* made = new Device;
    made->image = CreateWindowImage(made->window, RECT{0, 0, 64, 48});
    made->ready = made->display.Create(made->window, 64, 48, -1) &&
                  made->display.CreateRenderSurfaces(made->device, made->z, 16, 16) &&
                  made->display.Create3D3Device(made->device);
    return made;
  }();
  return *d;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FUZZ_CHECK(TheDevice().ready);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The loader is handed memory it may not write; a copy of exactly the input's size lets
  // the sanitizer see any read past it.
  std::vector<BYTE> copy(data, data + size);
  BYTE* bytes = copy.empty() ? nullptr : copy.data();
  DdsImage dds;
  std::string error;
  ParseDdsImage(bytes, size, &dds, &error);
  TextureBlock block;
  const bool read = ReadTextureBlock(bytes, size, &block, &error);
  FUZZ_CHECK(!read || (block.size <= size && block.image >= bytes && block.image + block.imageSize <= bytes + size));
  {
    CDirect3DTexture texture;
    texture.Load(bytes, static_cast<int>(size), nullptr);
    CDib dib;
    if (texture.GetSurface() != nullptr) texture.ToDib(dib, true);
  }
  // A block the library hands out is read by its own size word.
  if (TextureBlockFits(bytes, size)) {
    CDirect3DTexture texture;
    texture.Load(bytes, -1, nullptr);
  }
  return 0;
}
