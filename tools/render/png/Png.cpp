/*
 * Turns 0xXXRRGGBB pixels into a PNG file and a PNG file back into pixels, with zlib doing the
 * compression and the checksums. Write builds the whole file in memory as signature, IHDR, one
 * IDAT and IEND, and only then touches the disk. Image::Read goes the other way: it walks the
 * chunks, joins the IDAT data, inflates it and undoes the row filters. Failures in both go through
 * Fail, which fills the optional error text and returns false.
 */
#include "tools/render/png/Png.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace png {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Pictures larger than this are not the tool's; refusing them bounds what a damaged header
// can make the reader allocate.
constexpr uint32_t kMaxSide = 16384;

// Most significant byte first, as PNG stores its integers: 0x00000102 goes out as 0, 0, 1, 2.
void PutBig32(std::vector<unsigned char>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

uint32_t Big32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The length counts the data alone, while the CRC covers the type and the data; start is therefore
// taken after the length has been appended. Empty data is valid and gives the 12-byte IEND.
void PutChunk(std::vector<unsigned char>& out, const char type[4], const std::vector<unsigned char>& data) {
  PutBig32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBig32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// Picks the neighbour closest to a + b - c, ties going to a, then b. The order of the tests is
// part of the format. With a = 100, b = 120, c = 110 the estimate is 110, the distances are 10, 10
// and 0, and c is taken.
int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

}  // namespace

bool Write(const std::string& path, int width, int height, const std::vector<uint32_t>& xrgb, std::string* error) {
  if (width <= 0 || height <= 0 || xrgb.size() != size_t(width) * size_t(height))
    return Fail(error, "the picture has no pixels");
  // Each row: filter type 0, then R, G, B.
  std::vector<unsigned char> raw;
  raw.reserve(size_t(height) * (size_t(width) * 3 + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = xrgb[size_t(y) * size_t(width) + size_t(x)];
      raw.push_back(static_cast<unsigned char>(p >> 16));
      raw.push_back(static_cast<unsigned char>(p >> 8));
      raw.push_back(static_cast<unsigned char>(p));
    }
  }
  // compressBound gives the worst case, so the buffer is large enough for any input; compress2
  // then replaces packedSize with the length really used.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
    return Fail(error, "the picture could not be compressed");
  packed.resize(packedSize);

  std::vector<unsigned char> file(std::begin(kSignature), std::end(kSignature));
  std::vector<unsigned char> header;
  PutBig32(header, uint32_t(width));
  PutBig32(header, uint32_t(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, truecolour, deflate, no filter set, no interlace
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", packed);
  PutChunk(file, "IEND", {});

  const std::string temporary = path + ".part";
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) return Fail(error, "cannot write " + path);
  const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // Buffered bytes may reach the disk only on closing, so a full disk can show up here although
  // fwrite succeeded. The file is closed even after a short write.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return Fail(error, "cannot write " + path);
  }
  return true;
}

bool Image::Read(const std::string& path, std::string* error) {
  *this = Image();
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot open " + path);
  const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) return Fail(error, path + " is not a PNG file");

  uint32_t width = 0, height = 0;
  int channels = 0;
  std::vector<unsigned char> packed;
  bool ended = false;
  // Here at stays within the file size, so the subtractions cannot wrap. The 12 bytes are length,
  // type and CRC around the data. Only IEND ends the loop; whatever follows it is ignored.
  for (size_t at = 8; !ended;) {
    if (file.size() - at < 12) return Fail(error, path + " is cut short");
    const uint32_t length = Big32(&file[at]);
    // Compared by subtraction, because adding 12 to a length near 2^32 could overflow.
    if (length > file.size() - at - 12) return Fail(error, path + " has a chunk past its end");
    const unsigned char* type = &file[at + 4];
    const unsigned char* data = type + 4;
    if (Big32(data + length) != uint32_t(crc32(0, type, length + 4))) return Fail(error, path + " has a damaged chunk");
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (length != 13) return Fail(error, path + " has a bad header");
      width = Big32(data);
      height = Big32(data + 4);
      const int depth = data[8], colour = data[9];
      channels = colour == 2 ? 3 : (colour == 6 ? 4 : 0);
      if (depth != 8 || channels == 0 || data[10] != 0 || data[11] != 0 || data[12] != 0)
        return Fail(error, path + " is not an 8-bit non-interlaced RGB or RGBA picture");
      if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return Fail(error, path + " has a picture size out of range");
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // The picture data is one zlib stream that may be split over several IDAT chunks, so the
      // pieces are joined before inflating.
      packed.insert(packed.end(), data, data + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      ended = true;
    }
    at += size_t(length) + 12;
  }
  if (channels == 0) return Fail(error, path + " has no header");

  const size_t stride = size_t(width) * size_t(channels);
  std::vector<unsigned char> raw(size_t(height) * (stride + 1));
  uLongf rawSize = static_cast<uLongf>(raw.size());
  // The stream must fill the buffer exactly; one that inflates to fewer bytes is refused by the
  // size comparison.
  if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size())
    return Fail(error, path + " has damaged picture data");

  // The row above the first one counts as zeros.
  std::vector<unsigned char> previous(stride, 0);
  m_pixels.resize(size_t(width) * size_t(height));
  for (uint32_t y = 0; y < height; ++y) {
    unsigned char* row = &raw[size_t(y) * (stride + 1)];
    const int filter = row[0];
    unsigned char* line = row + 1;
    // The row is restored in place from left to right, so a is already a finished byte, one whole
    // pixel back. In the first pixel a and c are 0.
    for (size_t i = 0; i < stride; ++i) {
      const int a = i >= size_t(channels) ? line[i - channels] : 0, b = previous[i],
                c = i >= size_t(channels) ? previous[i - channels] : 0;
      int add;
      switch (filter) {
        case 0: add = 0; break;
        case 1: add = a; break;
        case 2: add = b; break;
        case 3: add = (a + b) / 2; break;
        case 4: add = Paeth(a, b, c); break;
        default: *this = Image(); return Fail(error, path + " has an unknown row filter");
      }
      // The cast keeps the sum modulo 256, as the filters require: 250 + 10 gives 4.
      line[i] = static_cast<unsigned char>(line[i] + add);
    }
    for (uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = line + size_t(x) * size_t(channels);
      m_pixels[size_t(y) * width + x] = 0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    previous.assign(line, line + stride);
  }
  // The width is set last of all, after every row has decoded, since isNull goes by it.
  m_width = int(width);
  m_height = int(height);
  return true;
}

}  // namespace png
