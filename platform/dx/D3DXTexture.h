// Texture utilities: initialisation, loading one surface from another with format
// conversion (block compression through libsquish), and a checked reader of DDS
// images held in memory.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/dx/DDraw.h"

struct IDirect3DDevice7;

enum D3DX_FILTERTYPE : DWORD {
  D3DX_FT_POINT = 0x01,
  D3DX_FT_LINEAR = 0x02,
  D3DX_FT_DEFAULT = 0xFFFFFFFFu,
};

#define D3DXERR_INVALIDDATA MAKE_DDHRESULT(2901)
#define D3DXERR_NOTINITIALIZED MAKE_DDHRESULT(2902)

// Counted: every D3DXInitialize needs its D3DXUninitialize.
HRESULT D3DXInitialize();
HRESULT D3DXUninitialize();

// Fills one level of the destination chain from the source surface: levels are counted
// from 1 for the top (0 means the top as well). Null rectangles mean whole surfaces; sizes
// that differ are point-sampled. Any RGB or block-compressed format on either side.
HRESULT D3DXLoadTextureFromSurface(IDirect3DDevice7* device, LPDIRECTDRAWSURFACE7 texture, DWORD mipMap,
                                   LPDIRECTDRAWSURFACE7 source, RECT* sourceRect, RECT* destRect,
                                   D3DX_FILTERTYPE filter);

// One level of a DDS image: where its pixels lie in the image and how many bytes.
struct DdsLevel {
  DWORD width = 0;
  DWORD height = 0;
  size_t offset = 0;
  size_t bytes = 0;
};

// A DDS image checked against its bytes: the description (surface pointer cleared) and
// every level, the top first.
struct DdsImage {
  DDSURFACEDESC2 desc{};
  std::vector<DdsLevel> levels;
};

// Reads the image that starts at "DDS "; false with a reason when any header field
// disagrees with the data.
bool ParseDdsImage(const BYTE* data, size_t size, DdsImage* image, std::string* error);

// Bytes of one level of the format: blocks for the DXT formats, packed rows otherwise;
// 0 for a format that is neither.
size_t DdsLevelBytes(const DDPIXELFORMAT& format, DWORD width, DWORD height);

// Decodes one 4 x 4 block of a DXT format into 0xAARRGGBB texels, row by row.
bool DecodeDxtBlock(DWORD fourCC, const BYTE* block, DWORD out[16]);
// Encodes 16 0xAARRGGBB texels; mask bit i says texel i is inside the image.
bool EncodeDxtBlock(DWORD fourCC, const DWORD in[16], int mask, BYTE* block);
