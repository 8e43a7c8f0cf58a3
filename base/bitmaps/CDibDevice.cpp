// Bitmaps decoded from library textures through a Direct3D texture on a device.
#include "base/bitmaps/CDib.h"
#include "base/dx/D3DTexture.h"

BOOL CDib::LoadTexture(BYTE* image, IDirect3DDevice7* device, bool clearTransparent) {
  CDirect3DTexture texture;
  texture.Load(image, -1, device);
  return texture.ToDib(*this, clearTransparent);
}

BOOL CDib::LoadObject(BYTE* image, IDirect3DDevice7* device) { return LoadTexture(image, device, true); }
