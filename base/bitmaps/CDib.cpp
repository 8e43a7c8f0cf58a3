/*
 * Loads bitmaps from files, handles, memory, resources and device bitmaps into one info block
 * (header, then masks or palette) and one block of pixel bytes, and writes them back as BMP files.
 * The loaders share a header check, and the pixel byte count it yields bounds their reads and
 * allocations. Images in file form go through a single parser over a small reading interface. The
 * object's pointers are set only after everything has succeeded, so a failed load leaves nothing
 * half built. Blocks are owned and deleted here, except for a resource used in place, which a flag
 * keeps out of deletion.
 */
#include "base/bitmaps/CDib.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/win32/FileApi.h"
#include "platform/win32/Resources.h"

namespace {

constexpr WORD kBmSignature = 0x4D42;  // "BM"
constexpr DWORD kInfoSize = sizeof(BITMAPINFOHEADER);
constexpr DWORD kMaskBytes = 12;
constexpr DWORD kMaxInfoSize = 124;  // the largest header version
// Far beyond any picture of this program; keeps a lying header from asking for more.
constexpr unsigned long long kMaxImageBytes = 1ull << 30;
// With both sides held to 65536 and 32 bits a pixel, the byte count reaches at most 2^34, so the
// 64-bit products in CheckHeader cannot overflow before they are compared with kMaxImageBytes.
constexpr long long kMaxDimension = 1 << 16;

// Where a bitmap is read from; every read is checked against the bytes there are.
class Source {
 public:
  virtual ~Source() = default;
  virtual unsigned long long Size() const = 0;
  virtual bool ReadAt(unsigned long long offset, void* out, size_t count) = 0;
};

class MemorySource : public Source {
 public:
  // Null data counts as zero bytes, so the parser's first read fails before the pointer is used.
  MemorySource(const void* data, size_t size) : data_(static_cast<const BYTE*>(data)), size_(data ? size : 0) {}
  unsigned long long Size() const override { return size_; }
  bool ReadAt(unsigned long long offset, void* out, size_t count) override {
    // The offset is tested first so that the subtraction cannot wrap. With 100 bytes, a read of 20
    // at offset 90 fails because only 10 remain; adding offset and count instead could overflow.
    if (offset > size_ || count > size_ - offset) return false;
    std::memcpy(out, data_ + offset, count);
    return true;
  }

 private:
  const BYTE* data_;
  size_t size_;
};

class HandleSource : public Source {
 public:
  // The handle's current position becomes offset 0, so a bitmap may begin in the middle of a file.
  // If the position or size cannot be had, the size stays 0 and parsing fails at its first read.
  explicit HandleSource(HANDLE file) : file_(file) {
    LARGE_INTEGER zero{};
    LARGE_INTEGER at{};
    LARGE_INTEGER size{};
    if (SetFilePointerEx(file, zero, &at, FILE_CURRENT) && GetFileSizeEx(file, &size) &&
        size.QuadPart >= at.QuadPart) {
      base_ = at.QuadPart;
      size_ = static_cast<unsigned long long>(size.QuadPart - at.QuadPart);
    }
  }
  unsigned long long Size() const override { return size_; }
  bool ReadAt(unsigned long long offset, void* out, size_t count) override {
    if (offset > size_ || count > size_ - offset) return false;
    LARGE_INTEGER to{};
    to.QuadPart = base_ + static_cast<long long>(offset);
    if (!SetFilePointerEx(file_, to, nullptr, FILE_BEGIN)) return false;
    BYTE* p = static_cast<BYTE*>(out);
    while (count > 0) {
      // ReadFile takes a 32-bit count, so larger reads go in pieces of at most 1 GiB. A piece that
      // comes back short is a failure, not a reason to try again.
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(count, 1u << 30));
      DWORD got = 0;
      if (!ReadFile(file_, p, chunk, &got, nullptr) || got != chunk) return false;
      p += got;
      count -= got;
    }
    return true;
  }

 private:
  HANDLE file_;
  long long base_ = 0;
  unsigned long long size_ = 0;
};

unsigned long long AbsHeight(LONG height) {
  // Widened before the sign change, because the most negative LONG has no positive counterpart in
  // 32 bits.
  return height < 0 ? static_cast<unsigned long long>(-static_cast<long long>(height))
                    : static_cast<unsigned long long>(height);
}

bool IsRle(const BITMAPINFOHEADER& h) { return h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4; }

// Palette entries a header calls for; -1 when it asks for more than its depth allows.
int PaletteEntries(const BITMAPINFOHEADER& h) {
  // A count of zero means the full table at these depths: 4 bits with biClrUsed 0 gives 16
  // entries, with 10 gives 10, and with 17 gives -1. Above 8 bits zero means no table at all.
  if (h.biBitCount <= 8) {
    const DWORD most = 1u << h.biBitCount;
    if (h.biClrUsed > most) return -1;
    return static_cast<int>(h.biClrUsed ? h.biClrUsed : most);
  }
  return h.biClrUsed > 256 ? -1 : static_cast<int>(h.biClrUsed);
}

// Checks what the header says of the picture; gives the bytes of its pixels.
bool CheckHeader(const BITMAPINFOHEADER& h, unsigned long long* imageBytes) {
  // The width must be positive, while a negative height is allowed and marks a top-down picture;
  // only its magnitude is limited.
  if (h.biWidth <= 0 || h.biWidth > kMaxDimension || h.biHeight == 0 ||
      AbsHeight(h.biHeight) > static_cast<unsigned long long>(kMaxDimension)) {
    return false;
  }
  switch (h.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  switch (h.biCompression) {
    case BI_RGB: break;
    case BI_BITFIELDS: if (h.biBitCount != 16 && h.biBitCount != 32) return false; break;
    // Run-length pictures are kept as they are stored, bottom-up only.
    case BI_RLE8: if (h.biBitCount != 8 || h.biHeight < 0) return false; break;
    case BI_RLE4: if (h.biBitCount != 4 || h.biHeight < 0) return false; break;
    default: return false;
  }
  if (PaletteEntries(h) < 0) return false;
  // A picture 10 pixels wide at 24 bits with 5 rows has rows of 32 bytes, 30 of them pixels, and
  // so needs 160 bytes.
  const unsigned long long full = DibRowBytes(static_cast<unsigned long long>(h.biWidth), h.biBitCount) *
                                  AbsHeight(h.biHeight);
  unsigned long long bytes = full;
  if (IsRle(h)) {
    // The length of run-length data does not follow from the dimensions, so the header has to
    // state it.
    if (h.biSizeImage == 0) return false;
    bytes = h.biSizeImage;
  } else if (h.biSizeImage != 0 && h.biSizeImage < full) {
    // Fewer bytes than rows: every reader of the rows would run past them.
    return false;
  }
  // The upper limit also guarantees that the count fits the 32-bit biSizeImage field and the DWORD
  // sizes used when writing.
  if (bytes == 0 || bytes > kMaxImageBytes) return false;
  *imageBytes = bytes;
  return true;
}

// The header as a loader keeps it beside bits of exactly imageBytes: a larger size from the
// file would send every later reader of the bits (copies, Write) past them.
void KeepImageSize(BITMAPINFOHEADER* h, unsigned long long imageBytes) {
  // A run-length header needs no change, since its biSizeImage is already the count that
  // CheckHeader returned.
  if (!IsRle(*h)) h->biSizeImage = static_cast<DWORD>(imageBytes);
}

// The info block: header, then room for the masks and the whole palette, zero-filled.
BITMAPINFOHEADER* NewInfoBlock(const BITMAPINFOHEADER& h, const void* masks, const RGBQUAD* palette,
                               int paletteCount) {
  const int entries = std::max(PaletteEntries(h), 0);
  // Masks and palette both begin right after the header, so they share an offset. The 12 mask
  // bytes are reserved on top of the palette whatever the compression, which LoadSwapData relies
  // on.
  const size_t size = kInfoSize + kMaskBytes + 4u * static_cast<size_t>(entries);
  // The parentheses zero the block, so palette entries the caller does not supply read as black.
  BYTE* block = new (std::nothrow) BYTE[size]();
  if (!block) return nullptr;
  std::memcpy(block, &h, kInfoSize);
  // The compression decides which of the two sources is used. A caller may therefore pass the same
  // address for both, as the copy assignment does.
  if (h.biCompression == BI_BITFIELDS && masks) {
    std::memcpy(block + kInfoSize, masks, kMaskBytes);
  } else if (palette && paletteCount > 0) {
    std::memcpy(block + kInfoSize, palette, 4u * static_cast<size_t>(std::min(paletteCount, entries)));
  }
  return reinterpret_cast<BITMAPINFOHEADER*>(block);
}

// The block was allocated as a BYTE array and has to be deleted as one. A null pointer is
// accepted.
void DeleteInfoBlock(BITMAPINFOHEADER* info) { delete[] reinterpret_cast<BYTE*>(info); }

struct Parsed {
  // Filled by ParseBmp only when it returns true; the caller then owns info and bits.
  BITMAPFILEHEADER fileHeader{};
  BITMAPINFOHEADER* info = nullptr;
  BYTE* bits = nullptr;
};

// The file loader: file header, info header (or the older 12-byte core header), masks,
// palette, then the pixels at the offset the file header gives.
bool ParseBmp(Source& in, Parsed* out) {
  BITMAPFILEHEADER fh{};
  if (!in.ReadAt(0, &fh, sizeof fh) || fh.bfType != kBmSignature) return false;
  // The first four bytes after the file header give the size of the info header, and that size
  // alone tells which header form follows.
  DWORD headerSize = 0;
  if (!in.ReadAt(sizeof fh, &headerSize, 4)) return false;

  BITMAPINFOHEADER h{};
  DWORD masks[3] = {};
  // Just past the info header: 14 + 40 = 54 for the common form, or 66 once the three masks are
  // stepped over.
  unsigned long long paletteAt = sizeof fh + static_cast<unsigned long long>(headerSize);
  size_t entrySize = 4;
  if (headerSize == sizeof(BITMAPCOREHEADER)) {
    BITMAPCOREHEADER core{};
    if (!in.ReadAt(sizeof fh, &core, sizeof core)) return false;
    h.biWidth = core.bcWidth;
    h.biHeight = core.bcHeight;
    h.biPlanes = core.bcPlanes;
    h.biBitCount = core.bcBitCount;
    h.biCompression = BI_RGB;
    // Palette entries of the core form are blue, green and red only, without a fourth byte.
    entrySize = 3;
  } else if (headerSize >= kInfoSize && headerSize <= kMaxInfoSize) {
    // Later header versions begin with the same 40 bytes, so the first part can be read alike for
    // all of them.
    if (!in.ReadAt(sizeof fh, &h, kInfoSize)) return false;
    if (h.biCompression == BI_BITFIELDS) {
      // After a 40-byte header, or inside the later header versions at the same place.
      if (!in.ReadAt(sizeof fh + kInfoSize, masks, sizeof masks)) return false;
      // In a longer header the masks lie inside headerSize and have been counted already; only
      // after the 40-byte form do they push the palette back.
      if (headerSize == kInfoSize) paletteAt += kMaskBytes;
    }
  } else {
    return false;
  }
  h.biSize = kInfoSize;  // only the 40-byte part is kept

  unsigned long long imageBytes = 0;
  if (!CheckHeader(h, &imageBytes)) return false;
  KeepImageSize(&h, imageBytes);

  const int entries = PaletteEntries(h);
  std::vector<RGBQUAD> palette(static_cast<size_t>(entries));
  // A masked picture gets no palette from the file, even if it states a colour count; its info
  // block carries the masks at that place.
  if (h.biCompression != BI_BITFIELDS && entries > 0) {
    std::vector<BYTE> raw(static_cast<size_t>(entries) * entrySize);
    if (!in.ReadAt(paletteAt, raw.data(), raw.size())) return false;
    for (int i = 0; i < entries; ++i) {
      const BYTE* e = raw.data() + static_cast<size_t>(i) * entrySize;
      palette[static_cast<size_t>(i)] = RGBQUAD{e[0], e[1], e[2], entrySize == 4 ? e[3] : BYTE(0)};
    }
  }
  // Tested before the allocation, so a small file that claims a large picture costs no memory. The
  // offset goes first to keep the subtraction from wrapping.
  if (fh.bfOffBits > in.Size() || imageBytes > in.Size() - fh.bfOffBits) return false;

  BYTE* bits = new (std::nothrow) BYTE[imageBytes];
  if (!bits) return false;
  if (!in.ReadAt(fh.bfOffBits, bits, imageBytes)) {
    delete[] bits;
    return false;
  }
  // The last step that can fail. From here on both blocks are handed over together, and before it
  // the bits must be deleted on the way out.
  BITMAPINFOHEADER* info = NewInfoBlock(h, masks, palette.data(), entries);
  if (!info) {
    delete[] bits;
    return false;
  }
  out->fileHeader = fh;
  out->info = info;
  out->bits = bits;
  return true;
}

}  // namespace

unsigned long long DibRowBytes(unsigned long long width, unsigned bitsPerPixel) {
  // Rounds the bits of a row up to whole 32-bit units: 3 pixels at 24 bits are 72 bits, (72 + 31)
  // / 32 is 3, so the row takes 12 bytes.
  return (width * bitsPerPixel + 31) / 32 * 4;
}

// The constructors drop the result of Load, so a caller learns of a failure through IsEmpty.
CDib::CDib(LPCSTR fileName) { Load(fileName); }
// The close flag still has its default here, so a valid handle given to this constructor is closed
// after the load, whether or not the load succeeded.
CDib::CDib(HANDLE file) { Load(file); }
CDib::CDib(UINT resourceId, HINSTANCE module) { Load(resourceId, module); }
CDib::CDib(HBITMAP bitmap, HDC dc) { Load(bitmap, dc); }
CDib::CDib(const void* image, size_t size) { Load(image, size); }

// The member initialisers have already set both pointers to null, so the Free inside the
// assignment has nothing to delete.
CDib::CDib(const CDib& other) { *this = other; }

CDib& CDib::operator=(const CDib& other) {
  if (this == &other) return *this;
  // Must come before the members are copied, because Free clears the file header. It also means
  // that a failed allocation further down leaves this bitmap empty rather than with its old
  // picture.
  Free();
  m_fileHeader = other.m_fileHeader;
  m_closeHandle = other.m_closeHandle;
  if (!other.m_pInfo) return *this;
  const BITMAPINFOHEADER& h = *other.m_pInfo;
  const BYTE* after = reinterpret_cast<const BYTE*>(other.m_pInfo) + kInfoSize;
  // The new block is owned even when the source points into a resource, since Free has cleared the
  // resource flag and the flag is not copied.
  BITMAPINFOHEADER* info = NewInfoBlock(h, after, reinterpret_cast<const RGBQUAD*>(after), other.ColorsUsed());
  if (!info) return *this;
  BYTE* bits = nullptr;
  if (other.m_pBits) {
    bits = new (std::nothrow) BYTE[other.ImageSize()];
    if (!bits) {
      DeleteInfoBlock(info);
      return *this;
    }
    // ImageSize gives the same count for allocation and copy, and the loaders keep it no larger
    // than the bits really held.
    std::memcpy(bits, other.m_pBits, other.ImageSize());
  }
  m_pInfo = info;
  m_pBits = bits;
  return *this;
}

CDib::~CDib() { Free(); }

void CDib::Free() {
  // Resource memory belongs to its module and must not be deleted here.
  if (!m_inResource) {
    DeleteInfoBlock(m_pInfo);
    delete[] m_pBits;
  }
  m_pInfo = nullptr;
  m_pBits = nullptr;
  // Without this reset, blocks allocated by the next load would be taken for resource memory and
  // never deleted. The close flag is left alone, so that setting lasts from one load to the next.
  m_inResource = 0;
  m_fileHeader = BITMAPFILEHEADER{};
}

// Moves the picture over without copying. The other bitmap must be a different object, since Free
// runs on this one first; its pointers are then cleared so that its destructor does not delete
// what was taken.
void CDib::Adopt(CDib& other) {
  Free();
  m_fileHeader = other.m_fileHeader;
  m_pInfo = other.m_pInfo;
  m_pBits = other.m_pBits;
  m_inResource = other.m_inResource;
  other.m_pInfo = nullptr;
  other.m_pBits = nullptr;
  other.m_inResource = 0;
}

int CDib::ByteWidth() const {
  if (!m_pInfo) return 0;
  // A negative width is raised to zero, as it would turn into a huge value when made unsigned.
  return static_cast<int>(DibRowBytes(static_cast<unsigned long long>(std::max<LONG>(m_pInfo->biWidth, 0)),
                                      m_pInfo->biBitCount));
}

int CDib::ColorsUsed() const {
  if (!m_pInfo) return 0;
  // An explicit count wins over the depth and is capped at 256, so a 24-bit picture with a colour
  // count reports a table too.
  if (m_pInfo->biClrUsed) return static_cast<int>(std::min<DWORD>(m_pInfo->biClrUsed, 256));
  switch (m_pInfo->biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

DWORD CDib::ImageSize() const {
  if (!m_pInfo) return 0;
  // The field can be zero for a resource used in place, whose header is not rewritten; the size is
  // then worked out from the rows.
  if (m_pInfo->biSizeImage) return m_pInfo->biSizeImage;
  return static_cast<DWORD>(static_cast<unsigned long long>(ByteWidth()) * AbsHeight(m_pInfo->biHeight));
}

void CDib::GetPaletteEntries(int first, int count, RGBQUAD* entries) const {
  if (!m_pInfo || !entries || first < 0 || count <= 0) return;
  const int colors = ColorsUsed();
  if (first >= colors) return;
  // With 256 colours, first 250 and count 10, six entries are copied. The rest of the caller's
  // array is left as it was.
  count = std::min(count, colors - first);
  std::memcpy(entries, reinterpret_cast<const BYTE*>(m_pInfo) + kInfoSize + 4u * static_cast<size_t>(first),
              4u * static_cast<size_t>(count));
}

BOOL CDib::Load(LPCSTR fileName) {
  Free();
  if (!fileName) return FALSE;
  HANDLE file = CreateFile(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  HandleSource in(file);
  Parsed parsed;
  const bool ok = ParseBmp(in, &parsed);
  // Closed before the result is looked at, so both outcomes release the file. The parsed blocks
  // are copies and do not need it.
  CloseHandle(file);
  if (!ok) return FALSE;
  m_fileHeader = parsed.fileHeader;
  m_pInfo = parsed.info;
  m_pBits = parsed.bits;
  return TRUE;
}

BOOL CDib::Load(HANDLE file) {
  Free();
  if (!file || file == INVALID_HANDLE_VALUE) return FALSE;
  HandleSource in(file);
  Parsed parsed;
  const bool ok = ParseBmp(in, &parsed);
  // Applies to failed loads as well. When the handle is kept open after a success, it stands just
  // past the pixels, because they are the last thing the parser reads.
  if (m_closeHandle) CloseHandle(file);
  if (!ok) return FALSE;
  m_fileHeader = parsed.fileHeader;
  m_pInfo = parsed.info;
  m_pBits = parsed.bits;
  return TRUE;
}

BOOL CDib::Load(const void* image, size_t size) {
  Free();
  MemorySource in(image, size);
  Parsed parsed;
  if (!ParseBmp(in, &parsed)) return FALSE;
  m_fileHeader = parsed.fileHeader;
  m_pInfo = parsed.info;
  m_pBits = parsed.bits;
  return TRUE;
}

BOOL CDib::LoadThumbnail(const void* image, size_t size) {
  if (!image || size < 2 || std::memcmp(image, "BM", 2) != 0) return FALSE;
  // Loading into a local first is what keeps the previous picture on failure, as Load empties its
  // own object before it parses.
  CDib loaded;
  if (!loaded.Load(image, size)) return FALSE;
  Adopt(loaded);
  return TRUE;
}

BOOL CDib::Load(UINT resourceId, HINSTANCE module) {
  Free();
  LPCSTR name = MAKEINTRESOURCE(resourceId);
  if (!module) module = AfxFindResourceHandle(name, RT_BITMAP);
  HRSRC found = FindResource(module, name, RT_BITMAP);
  if (!found) return FALSE;
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  const size_t size = SizeofResource(module, found);
  if (!data || size < kInfoSize) return FALSE;

  BITMAPINFOHEADER h;
  std::memcpy(&h, data, kInfoSize);
  unsigned long long imageBytes = 0;
  // The size is compared first because the other fields of h mean something else in a shorter
  // header. A biSizeImage larger than the rows need also rules out use in place: ImageSize would
  // report it, and the resource cannot be corrected where it lies.
  const bool plain = h.biSize == kInfoSize && CheckHeader(h, &imageBytes) &&
                     (IsRle(h) || h.biSizeImage == 0 || h.biSizeImage == imageBytes);
  if (plain) {
    // The packed form: header, masks or palette, bits; used in place.
    const size_t before = kInfoSize + (h.biCompression == BI_BITFIELDS ? kMaskBytes
                                                                       : 4u * static_cast<size_t>(PaletteEntries(h)));
    // A 4-bit picture with 16 colours has its pixels at 40 + 64 = 104. Comparing that with the
    // size first keeps the subtraction from wrapping.
    if (before > size || imageBytes > size - before) return FALSE;
    m_pInfo = reinterpret_cast<BITMAPINFOHEADER*>(const_cast<BYTE*>(data));
    m_pBits = const_cast<BYTE*>(data) + before;
    // Makes Free leave both pointers alone. No file header exists on this path, so m_fileHeader
    // stays zeroed.
    m_inResource = 1;
    return TRUE;
  }
  // Any other header form is widened into a copy of our own, through the file loader on a
  // file header made for it.
  std::vector<BYTE> image(sizeof(BITMAPFILEHEADER) + size);
  BITMAPFILEHEADER fh{};
  fh.bfType = kBmSignature;
  fh.bfSize = static_cast<DWORD>(image.size());
  DWORD headerSize = 0;
  std::memcpy(&headerSize, data, 4);
  // Adds up what lies ahead of the pixels, since a resource has no file header to state their
  // offset.
  size_t before = headerSize;
  if (headerSize == sizeof(BITMAPCOREHEADER) && size >= headerSize) {
    BITMAPCOREHEADER core;
    std::memcpy(&core, data, sizeof core);
    // Three bytes for each of 2^n colours: 768 at 8 bits, 6 at 1 bit.
    before += (core.bcBitCount <= 8 ? 3u << core.bcBitCount : 0u);
  } else {
    // Longer headers hold the masks within their own size, so only the 40-byte form adds them.
    if (h.biCompression == BI_BITFIELDS && headerSize == kInfoSize) before += kMaskBytes;
    const int entries = h.biBitCount <= 8 || h.biClrUsed ? PaletteEntries(h) : 0;
    before += 4u * static_cast<size_t>(std::max(entries, 0));
  }
  fh.bfOffBits = static_cast<DWORD>(sizeof fh + before);
  std::memcpy(image.data(), &fh, sizeof fh);
  std::memcpy(image.data() + sizeof fh, data, size);
  // The offset worked out above needs no check here, because the parser tests it against the image
  // size. The pixels are copied there too, so the vector may go away on return.
  return Load(image.data(), image.size());
}

BOOL CDib::LoadSwapData(const void* record, size_t available) {
  Free();
  if (!record || available < kInfoSize + kMaskBytes) return FALSE;
  const BYTE* p = static_cast<const BYTE*>(record);
  BITMAPINFOHEADER h;
  std::memcpy(&h, p, kInfoSize);
  unsigned long long imageBytes = 0;
  if (h.biSize != kInfoSize || !CheckHeader(h, &imageBytes)) return FALSE;
  // The minimum tested on entry already covers the 52 bytes subtracted here.
  if (imageBytes > available - (kInfoSize + kMaskBytes)) return FALSE;
  KeepImageSize(&h, imageBytes);
  BYTE* bits = new (std::nothrow) BYTE[imageBytes];
  if (!bits) return FALSE;
  std::memcpy(bits, p + kInfoSize + kMaskBytes, imageBytes);
  // The record's masks come along whatever the compression: they are its 52-byte header.
  BITMAPINFOHEADER* info = NewInfoBlock(h, nullptr, nullptr, 0);
  if (!info) {
    delete[] bits;
    return FALSE;
  }
  // Fits at every depth, because NewInfoBlock reserves these 12 bytes even when there is no
  // palette.
  std::memcpy(reinterpret_cast<BYTE*>(info) + kInfoSize, p + kInfoSize, kMaskBytes);
  m_pInfo = info;
  m_pBits = bits;
  return TRUE;
}

BOOL CDib::Write(HANDLE file) {
  if (!m_pInfo || !m_pBits || !file || file == INVALID_HANDLE_VALUE) return FALSE;
  LARGE_INTEGER zero{};
  LARGE_INTEGER start{};
  // Offsets in the file header count from here and not from the start of the file, so a bitmap can
  // be appended to other data.
  if (!SetFilePointerEx(file, zero, &start, FILE_CURRENT)) return FALSE;
  auto put = [&](const void* data, DWORD size) {
    DWORD written = 0;
    // A write that stores fewer bytes than asked counts as a failure.
    return WriteFile(file, data, size, &written, nullptr) && written == size;
  };
  auto position = [&]() {
    LARGE_INTEGER at{};
    SetFilePointerEx(file, zero, &at, FILE_CURRENT);
    return at.QuadPart - start.QuadPart;
  };

  // Written with zero sizes first to hold its place, then again at the end, when the pixel offset
  // and total size are known from the handle's positions.
  BITMAPFILEHEADER fh{};
  fh.bfType = kBmSignature;
  BITMAPINFOHEADER h = *m_pInfo;
  h.biSize = kInfoSize;
  if (!put(&fh, sizeof fh) || !put(&h, kInfoSize)) return FALSE;
  const BYTE* after = reinterpret_cast<const BYTE*>(m_pInfo) + kInfoSize;
  // The masks go with every BI_BITFIELDS picture: without them no reader can take it. The
  // colour table goes with every other one that has one, deeper pictures with a colour count
  // too, since readers skip that many entries before the pixels.
  if (h.biCompression == BI_BITFIELDS) {
    if (!put(after, kMaskBytes)) return FALSE;
  } else if (!put(after, 4u * static_cast<DWORD>(ColorsUsed()))) {
    return FALSE;
  }
  // An 8-bit picture with 256 colours gives 14 + 40 + 1024 = 1078.
  fh.bfOffBits = static_cast<DWORD>(position());
  const bool bitsWritten = put(m_pBits, ImageSize());
  LARGE_INTEGER end{};
  SetFilePointerEx(file, zero, &end, FILE_CURRENT);
  fh.bfSize = static_cast<DWORD>(end.QuadPart - start.QuadPart);
  bool headerWritten = SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && put(&fh, sizeof fh);
  // The seek stands first in the condition so that it runs even if the header rewrite failed; the
  // handle is then put back behind the data.
  headerWritten = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && headerWritten;
  if (bitsWritten && headerWritten) m_fileHeader = fh;
  return bitsWritten && headerWritten ? TRUE : FALSE;
}

BOOL CDib::Write(LPCSTR fileName) {
  if (!fileName || !m_pInfo) return FALSE;
  // The temporary file sits beside the target, so the final move stays within one directory. The
  // process id keeps two processes writing the same name from sharing it.
  const std::string temp = std::string(fileName) + ".tmp" + std::to_string(getpid());
  HANDLE file = CreateFile(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  // The data are flushed before the move, so the final name is not given to a file whose contents
  // are still waiting to be stored.
  const bool written = Write(file) && FlushFileBuffers(file);
  const bool closed = CloseHandle(file) != FALSE;
  if (written && closed && MoveFileEx(temp.c_str(), fileName, MOVEFILE_REPLACE_EXISTING)) return TRUE;
  // Reached after any failed step once the temporary file exists; the file under the final name
  // has not been replaced.
  DeleteFile(temp.c_str());
  return FALSE;
}

BOOL CDib::Load(HBITMAP bitmap, HDC dc) {
  Free();
  if (!bitmap || !dc) return FALSE;
  // Room for the header and its masks or palette, as the query fills them in.
  alignas(4) BYTE query[kInfoSize + kMaskBytes + 4 * 256] = {};
  BITMAPINFO* asked = reinterpret_cast<BITMAPINFO*>(query);
  asked->bmiHeader.biSize = kInfoSize;
  // With no bits pointer GetDIBits only describes the bitmap. That answer sizes the buffers for
  // the second call, which fetches the rows.
  if (!GetDIBits(dc, bitmap, 0, 0, nullptr, asked, DIB_RGB_COLORS)) return FALSE;
  BITMAPINFOHEADER h = asked->bmiHeader;
  unsigned long long imageBytes = 0;
  // Run-length answers are refused because the rows fetched below need a size that follows from
  // the dimensions.
  if (!CheckHeader(h, &imageBytes) || IsRle(h)) return FALSE;
  KeepImageSize(&h, imageBytes);
  BITMAPINFOHEADER* info = NewInfoBlock(h, query + kInfoSize, reinterpret_cast<const RGBQUAD*>(query + kInfoSize),
                                        std::max(PaletteEntries(h), 0));
  if (!info) return FALSE;
  BYTE* bits = new (std::nothrow) BYTE[imageBytes];
  if (!bits) {
    DeleteInfoBlock(info);
    return FALSE;
  }
  const UINT lines = static_cast<UINT>(AbsHeight(h.biHeight));
  // The return value is the number of rows copied, so anything but the full height is treated as a
  // failure and both blocks are deleted.
  if (GetDIBits(dc, bitmap, 0, lines, bits, reinterpret_cast<BITMAPINFO*>(info), DIB_RGB_COLORS) !=
      static_cast<int>(lines)) {
    delete[] bits;
    DeleteInfoBlock(info);
    return FALSE;
  }
  m_pInfo = info;
  m_pBits = bits;
  return TRUE;
}

BOOL CDDbmp::LoadFromDib(CDib& other) {
  if (other.IsEmpty() || !other.Bits()) return FALSE;
  HDC screen = GetDC(nullptr);
  if (!screen) return FALSE;
  HBITMAP bitmap = CreateDIBitmap(screen, other.Info(), CBM_INIT, other.Bits(),
                                  reinterpret_cast<const BITMAPINFO*>(other.Info()), DIB_RGB_COLORS);
  // Load copies the pixels out, so the device bitmap can be deleted straight afterwards whatever
  // the result.
  const BOOL loaded = bitmap ? Load(bitmap, screen) : FALSE;
  if (bitmap) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  ReleaseDC(nullptr, screen);
  return loaded;
}
