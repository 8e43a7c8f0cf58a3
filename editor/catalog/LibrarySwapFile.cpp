/*
 * Builds, checks, loads and saves the thumbnail records of one library. Read takes in a whole
 * file, has Parse check it and keeps it only when its stamp equals the expected one; writing runs
 * BeginWrite, then Append for each picture, then Commit. In both directions m_bytes holds the
 * file's image, and the records hold offsets into it, so they stay right when the buffer moves.
 * After Commit the records can be looked up just as after Read.
 */
#include "editor/catalog/LibrarySwapFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/utils/CGUIDUtils.h"
#include "model/land/dialogs/CTexturePickerCombo.h"

namespace {

constexpr char kStampTag[4] = {'L', 'S', 'W', '1'};

// Built byte by byte, so neither alignment nor the machine's byte order matters: 01 02 00 00 gives
// 513.
DWORD ReadDword(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
WORD ReadWord(const BYTE* p) { return WORD(p[0] | p[1] << 8); }
uint64_t ReadQword(const BYTE* p) { return uint64_t(ReadDword(p)) | uint64_t(ReadDword(p + 4)) << 32; }

// Low byte first, as the readers above expect: 0x0102 in two bytes goes out as 02 01.
void Put(std::vector<BYTE>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(BYTE(v >> (8 * i)));
}

bool Fail(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}

}  // namespace

CLibrarySwapFile::Stamp CLibrarySwapFile::StampOf(const std::string& libraryPath) {
  Stamp stamp;
  struct stat info {};
  if (libraryPath.empty() || ::stat(libraryPath.c_str(), &info) != 0) return stamp;
  stamp.size = uint64_t(info.st_size);
  // Seconds and nanoseconds in one number: 5 s and 7 ns give 5000000007.
  stamp.time = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return stamp;
}

std::string CLibrarySwapFile::PathFor(const GUID& library) {
  char text[40] = {};
  CGUIDUtils::StringFromGUID(library, text);
  return (std::filesystem::path(texture_cache::SwapFolder()) / (std::string(text) + ".lsw")).string();
}

bool CLibrarySwapFile::Parse(const std::vector<BYTE>& bytes, std::vector<Record>* records, Stamp* stamp,
                             std::string* why) {
  // The list is emptied at once, but new records and the stamp are handed over only after the last
  // check passes.
  records->clear();
  // The smallest file is 2 + 20 = 22 bytes with a count of 0. This also makes end at least 2, so
  // the subtraction in the loop starts from a valid offset.
  if (bytes.size() < 2 + kStampSize) return Fail(why, "too short");
  if (bytes.size() > kLargestFile) return Fail(why, "too long");
  const size_t end = bytes.size() - kStampSize;
  if (std::memcmp(bytes.data() + end, kStampTag, sizeof kStampTag) != 0) return Fail(why, "no stamp");
  const size_t count = ReadWord(bytes.data());
  std::vector<Record> found;
  size_t at = 2;
  for (size_t k = 0; k < count; ++k) {
    // Compares what is left instead of adding to the offset: at never passes end, so the
    // difference cannot wrap. The same 66 bytes cover the subtraction in the pixel check below.
    if (end - at < kRecordHead + kBitmapHeader) return Fail(why, "record past the end");
    Record r;
    const BYTE* p = bytes.data() + at;
    r.index = ReadDword(p);
    r.kind = ReadDword(p + 4);
    r.width = ReadWord(p + 8);
    r.height = ReadWord(p + 10);
    r.unplayable = p[12];
    r.freeDrop = p[13];
    if (r.kind != 1 && r.kind != 2) return Fail(why, "bad item kind");
    if (r.unplayable > 1 || r.freeDrop > 1) return Fail(why, "bad flag byte");
    r.header = at + kRecordHead;
    const size_t n = texture_cache::ThumbnailPixelBytes(bytes.data() + r.header);
    if (n == 0) return Fail(why, "bad bitmap header");
    if (end - r.header - kBitmapHeader < n) return Fail(why, "pixels past the end");
    r.size = kBitmapHeader + n;
    // The first record has its header at 2 + 14 = 16; with 8192 pixel bytes its size is 52 + 8192
    // = 8244 and the next record starts at 8260.
    at = r.header + r.size;
    found.push_back(r);
  }
  // What an interrupted or foreign write leaves: records the count does not name.
  if (at != end) return Fail(why, "record count does not match the file");
  stamp->size = ReadQword(bytes.data() + end + 4);
  stamp->time = int64_t(ReadQword(bytes.data() + end + 12));
  *records = std::move(found);
  return true;
}

bool CLibrarySwapFile::Read(const std::string& path, const Stamp& expected) {
  // Everything is reset first, so a failed read leaves an empty cache that is not writing.
  m_bytes.clear();
  m_records.clear();
  m_bWriting = false;
  m_nExpected = npos;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // Tested before loading, so an oversized file is not pulled into memory.
  if (ec || size > kLargestFile) return false;
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::vector<BYTE> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  std::vector<Record> records;
  Stamp stamp;
  if (!Parse(bytes, &records, &stamp) || !(stamp == expected)) return false;
  m_bytes = std::move(bytes);
  m_records = std::move(records);
  return true;
}

void CLibrarySwapFile::BeginWrite() {
  // Two bytes held for the record count, which Commit fills in.
  m_bytes.assign(2, 0);
  m_records.clear();
  m_bWriting = true;
  m_nExpected = npos;
}

// The checks all come before the first byte is added, so a refused record leaves the buffer whole.
// The kind must be 1 or 2, since Parse refuses a file with another one.
bool CLibrarySwapFile::Append(DWORD index, DWORD kind, WORD width, WORD height, BYTE unplayable, BYTE freeDrop,
                              const BYTE* header, size_t headerAndPixels) {
  // The count is 16 bits; a library with more pictures keeps the rest uncached.
  if (!m_bWriting || m_records.size() >= 0xFFFF || header == nullptr || headerAndPixels < kBitmapHeader) return false;
  const size_t n = texture_cache::ThumbnailPixelBytes(header);
  if (n == 0 || headerAndPixels - kBitmapHeader < n) return false;
  // The stamp is counted in advance, so the file Commit writes still passes the size limit on
  // reading.
  if (m_bytes.size() + kRecordHead + kBitmapHeader + n + kStampSize > kLargestFile) return false;
  Record r;
  r.index = index;
  r.kind = kind;
  r.width = width;
  r.height = height;
  // Parse accepts only 0 and 1 here, so other values are brought down to 1.
  r.unplayable = unplayable ? 1 : 0;
  r.freeDrop = freeDrop ? 1 : 0;
  Put(m_bytes, index, 4);
  Put(m_bytes, kind, 4);
  Put(m_bytes, width, 2);
  Put(m_bytes, height, 2);
  m_bytes.push_back(r.unplayable);
  m_bytes.push_back(r.freeDrop);
  r.header = m_bytes.size();
  r.size = kBitmapHeader + n;
  // Copies only the header and the pixels it calls for; surplus bytes from the caller are left
  // out.
  m_bytes.insert(m_bytes.end(), header, header + r.size);
  m_records.push_back(r);
  return true;
}

bool CLibrarySwapFile::Commit(const std::string& path, const Stamp& stamp) {
  if (!m_bWriting) return false;
  // Cleared first, so a second call returns false instead of adding another stamp.
  m_bWriting = false;
  m_nExpected = npos;
  // Low byte first: 300 records are stored as 44 and 1.
  m_bytes[0] = BYTE(m_records.size());
  m_bytes[1] = BYTE(m_records.size() >> 8);
  m_bytes.insert(m_bytes.end(), kStampTag, kStampTag + sizeof kStampTag);
  Put(m_bytes, stamp.size, 8);
  Put(m_bytes, uint64_t(stamp.time), 8);
  return texture_cache::ReplaceFileWith(path, m_bytes);
}

void FitIntoBox(int width, int height, int boxWidth, int boxHeight, int* outWidth, int* outHeight) {
  // A picture without a size takes the whole box.
  if (width <= 0 || height <= 0) {
    *outWidth = std::max(boxWidth, 1);
    *outHeight = std::max(boxHeight, 1);
    return;
  }
  // The picture's longer side sets the factor: 128x64 in a 64x64 box gives 0.5 and 64x32. For
  // 200x1 the height comes to 0.32, is cut to 0 and raised to 1.
  const double factor = width < height ? double(boxHeight) / height : double(boxWidth) / width;
  *outWidth = std::max(1, int(width * factor));
  *outHeight = std::max(1, int(height * factor));
}
