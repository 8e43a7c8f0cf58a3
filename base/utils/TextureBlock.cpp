#include "base/utils/TextureBlock.h"

#include <cstring>
#include <utility>

namespace {

// A size word and the image's signature behind it.
constexpr size_t kFrameBytes = 8;

bool IsDdsMagic(const BYTE* p) { return std::memcmp(p, "DDS ", 4) == 0; }

DWORD ReadDword(const BYTE* p) {
  DWORD v;
  std::memcpy(&v, p, 4);
  return v;
}

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// The one reading of a block. Without a block to fill only the frame must hold: a size
// word that fits may be followed by anything, while a bare image still has to be read
// whole, since its header is all that says where it ends.
bool Read(const BYTE* data, size_t size, TextureBlock* block, std::string* error) {
  if (!data) return Fail(error, "no data");
  if (size < kFrameBytes) return Fail(error, "shorter than a size word and an image signature");
  DWORD word = 0;
  const bool sizeWord = ReadTextureSizeWord(data, size, &word);
  DdsImage dds;
  if (!sizeWord && IsDdsMagic(data)) {
    if (!ParseDdsImage(data, size, &dds, error)) return false;
    if (block) {
      const DdsLevel& last = dds.levels.back();
      block->data = block->image = data;
      block->size = block->imageSize = last.offset + last.bytes;
      block->dds = std::move(dds);
    }
    return true;
  }
  // A block without an image at either place still leads with its size.
  if (!sizeWord) word = ReadDword(data);
  if (word > size - 4) return Fail(error, "size word larger than the block");
  if (!block) return true;
  if (!sizeWord) return Fail(error, "no DDS image after the size word");
  if (!ParseDdsImage(data + 4, word, &dds, error)) return false;
  block->data = data;
  block->size = size_t(word) + 4;
  block->hasSizeWord = true;
  block->image = data + 4;
  block->imageSize = word;
  block->dds = std::move(dds);
  return true;
}

}  // namespace

bool ReadTextureSizeWord(const BYTE* data, size_t size, DWORD* word) {
  if (!data || size < kFrameBytes || !IsDdsMagic(data + 4)) return false;
  if (word) *word = ReadDword(data);
  return true;
}

bool TextureBlockFits(const BYTE* data, size_t size) { return Read(data, size, nullptr, nullptr); }

bool ReadTextureBlock(const BYTE* data, size_t size, TextureBlock* block, std::string* error) {
  TextureBlock read;
  const bool ok = Read(data, size, &read, error);
  *block = std::move(read);
  return ok;
}
