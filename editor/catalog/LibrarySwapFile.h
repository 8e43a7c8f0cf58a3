// The thumbnail cache of one library: the pictures of its textures and objects, made the first
// time its catalog page is built and read back every later time.
//
// Layout (little-endian): a 16-bit record count, the records, then a stamp of the library
// file the records were made from. A record: item index (32 bits), item kind (32 bits, 1 or
// 2), the full image's width and height (16 bits each), the unplayable and free-drop bytes,
// a 40-byte bitmap header with three 32-bit colour masks, the pixel bytes. The stamp: the tag
// "LSW1", the library file's size (64 bits) and its modification time (64 bits, nanoseconds).
//
// A file whose records do not fill it exactly up to the stamp, whose stamp does not match the
// library, or whose record count disagrees with its records is made again: it is damage, an
// interrupted write, or a library changed under the same GUID.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/Guid.h"
#include "platform/win32/WinTypes.h"

class CDib;
class LibraryC;

class CLibrarySwapFile {
 public:
  static constexpr size_t kRecordHead = 14;
  static constexpr size_t kBitmapHeader = 52;
  static constexpr size_t kStampSize = 20;
  static constexpr size_t npos = static_cast<size_t>(-1);
  // No cache of ours is larger; a bigger file is not one.
  static constexpr size_t kLargestFile = size_t(256) << 20;

  struct Record {
    DWORD index = 0;
    DWORD kind = 0;
    WORD width = 0;
    WORD height = 0;
    BYTE unplayable = 0;
    BYTE freeDrop = 0;
    // Offset of the 52-byte header in the bytes, and what it and its pixels take.
    size_t header = 0;
    size_t size = 0;
  };

  struct Stamp {
    uint64_t size = 0;
    int64_t time = 0;
    bool operator==(const Stamp& o) const { return size == o.size && time == o.time; }
  };

  // The stamp of a library file; zero when it cannot be read.
  static Stamp StampOf(const std::string& libraryPath);
  // The cache file of a library: <guid>.lsw in the folder of the texture thumbnail cache.
  static std::string PathFor(const GUID& library);

  // Checks every record against the bytes; false, with nothing kept, for a file that is not
  // a whole cache of ours.
  static bool Parse(const std::vector<BYTE>& bytes, std::vector<Record>* records, Stamp* stamp,
                    std::string* why = nullptr);

  // Reads the file; false (nothing kept) when it is missing, damaged or stale for `expected`.
  bool Read(const std::string& path, const Stamp& expected);
  // Starts a new cache in memory; records are appended to it.
  void BeginWrite();
  bool IsWriting() const { return m_bWriting; }
  // Appends a record with a thumbnail made from the picture; false when it cannot be made.
  bool Append(DWORD index, DWORD kind, WORD width, WORD height, BYTE unplayable, BYTE freeDrop,
              const BYTE* header, size_t headerAndPixels);
  // Writes the count and the stamp and puts the file in place whole; the records become the
  // ones read. False when the file could not be written (the records stay usable).
  bool Commit(const std::string& path, const Stamp& stamp);

  size_t GetRecordCount() const { return m_records.size(); }
  const Record& GetRecord(size_t i) const { return m_records[i]; }
  const BYTE* Data() const { return m_bytes.data(); }
  const std::vector<BYTE>& Bytes() const { return m_bytes; }

  // The record after the last one matched while a page is built (npos: none).
  size_t m_nExpected = npos;

 private:
  std::vector<BYTE> m_bytes;
  std::vector<Record> m_records;
  bool m_bWriting = false;
};

// Fits a picture into a box keeping its sides' ratio (truncated sides, at least 1).
void FitIntoBox(int width, int height, int boxWidth, int boxHeight, int* outWidth, int* outHeight);
