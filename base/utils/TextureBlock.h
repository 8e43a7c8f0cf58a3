// A library texture block: a DDS image with a 4-byte word in front giving its size, or the
// bare image. The size word is there exactly when the next four bytes are "DDS ". The
// course data library reads its blocks through this, and so do the texture loader and the
// scene renderer's recoder, so all of them agree on where a block's bytes end.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

#include "platform/dx/D3DXTexture.h"
#include "platform/win32/WinTypes.h"

// For data handed over as a bare pointer: the block itself says how long it is (its size
// word, or a bare image's header). Only for blocks that a read with their real size has
// accepted, as the course data library does before it hands a texture out.
inline constexpr size_t kTextureBlockOwnSize = std::numeric_limits<size_t>::max();

// A texture block checked against its bytes.
struct TextureBlock {
  const BYTE* data = nullptr;  // the block; null when it could not be read
  size_t size = 0;             // its bytes: 4 + the size word, or the bare image's header and levels
  bool hasSizeWord = false;
  const BYTE* image = nullptr;  // at "DDS "
  size_t imageSize = 0;         // what the size word counts, or the bare image's header and levels
  DdsImage dds;                 // the image's description and levels; offsets count from image

  bool IsValid() const { return data != nullptr; }
};

// The size word of a block of `size` bytes: true, with its value, when the block has one.
bool ReadTextureSizeWord(const BYTE* data, size_t size, DWORD* word);

// Whether the course data library may hand the block out: its size word fits it (a block
// that does not start with "DDS " leads with one, whatever follows), or its bare image does.
// Less than reading it: what follows a size word need not be an image.
bool TextureBlockFits(const BYTE* data, size_t size);

// Reads the block of `size` bytes (or kTextureBlockOwnSize): true when its size word fits
// and a whole DDS image follows it, or it is a whole bare image. False with a reason
// otherwise, `block` then left invalid.
bool ReadTextureBlock(const BYTE* data, size_t size, TextureBlock* block, std::string* error);
