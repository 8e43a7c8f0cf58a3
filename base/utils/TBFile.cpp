#include "base/utils/TBFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/utils/TBCrush.h"
#include "platform/win32/Path.h"

namespace {

// Bit positions that the two bytes of each pair exchange.
constexpr BYTE kScrambleMask = 0x5A;

// Its own inverse: bits exchanged, bytes of each pair swapped, pairs in reverse order; an
// odd last byte stays as it is.
void Scramble(BYTE* data, DWORD size) {
  const DWORD pairs = size / 2;
  for (DWORD i = 0; i < pairs; ++i) {
    BYTE& a = data[2 * i];
    BYTE& b = data[2 * i + 1];
    const BYTE na = static_cast<BYTE>((a & ~kScrambleMask) | (b & kScrambleMask));
    const BYTE nb = static_cast<BYTE>((b & ~kScrambleMask) | (a & kScrambleMask));
    a = nb;
    b = na;
  }
  for (DWORD i = 0; i < pairs / 2; ++i) {
    std::swap(data[2 * i], data[2 * (pairs - 1 - i)]);
    std::swap(data[2 * i + 1], data[2 * (pairs - 1 - i) + 1]);
  }
}

// The most a TBCrush stream of `packed` bytes can honestly unpack to: 66 bytes per
// two-byte token.
DWORD MaxUnpacked(DWORD packed) {
  const unsigned long long most = static_cast<unsigned long long>(packed) * 33 + 66;
  return static_cast<DWORD>(std::min<unsigned long long>(most, std::numeric_limits<DWORD>::max()));
}

}  // namespace

TBFile::TBFile(const char* path, const char* mode) {
  if (path && *path) Open(path, mode);
}

TBFile::~TBFile() { Close(); }

TBFile::TBFile(TBFile&& other) noexcept
    : m_windowStart(other.m_windowStart),
      m_windowLength(other.m_windowLength),
      m_windowPosition(other.m_windowPosition),
      m_reserved(other.m_reserved),
      m_file(other.m_file) {
  other.Clear();
}

TBFile& TBFile::operator=(TBFile&& other) noexcept {
  if (this != &other) {
    Close();
    m_windowStart = other.m_windowStart;
    m_windowLength = other.m_windowLength;
    m_windowPosition = other.m_windowPosition;
    m_reserved = other.m_reserved;
    m_file = other.m_file;
    other.Clear();
  }
  return *this;
}

void TBFile::Clear() {
  m_windowStart = 0;
  m_windowLength = 0;
  m_windowPosition = 0;
  m_reserved = 0;
  m_file = nullptr;
}

bool TBFile::Open(const char* path, const char* mode) {
  if (m_file || !path || !*path || !mode) return false;
  const std::string resolved = ResolveWindowsPath(path);
  m_file = std::fopen(resolved.c_str(), mode);
  return m_file != nullptr;
}

int TBFile::Close() {
  if (!m_file) return -1;
  const int result = std::fclose(m_file);
  Clear();
  return result;
}

bool TBFile::Exist(const char* path) {
  if (!path || !*path) return false;
  struct stat st {};
  return ::stat(ResolveWindowsPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool TBFile::SetWindow(long start, long length) {
  if (!m_file || start < 0 || length < 0) return false;
  m_windowStart = start;
  m_windowLength = length;
  m_windowPosition = 0;
  return std::fseek(m_file, start, SEEK_SET) == 0;
}

long TBFile::Tell() const {
  if (!m_file) return -1;
  const long at = std::ftell(m_file);
  if (m_windowLength == 0 || at < 0) return at;
  return std::clamp(at - m_windowStart, 0L, m_windowLength);
}

int TBFile::Seek(long offset, int origin) {
  if (!m_file) return -1;
  if (m_windowLength == 0) return std::fseek(m_file, offset, origin);
  long base = 0;
  if (origin == SEEK_CUR) {
    base = Tell();
  } else if (origin == SEEK_END) {
    base = m_windowLength;
  } else if (origin != SEEK_SET) {
    return -1;
  }
  // Widened so that a far offset clamps instead of wrapping.
  const long long target = std::clamp(static_cast<long long>(base) + offset, 0LL,
                                      static_cast<long long>(m_windowLength));
  m_windowPosition = static_cast<long>(target);
  return std::fseek(m_file, m_windowStart + m_windowPosition, SEEK_SET);
}

long TBFile::Size() const {
  if (!m_file) return 0;
  if (m_windowLength != 0) return m_windowLength;
  const long at = std::ftell(m_file);
  if (at < 0 || std::fseek(m_file, 0, SEEK_END) != 0) return 0;
  const long size = std::ftell(m_file);
  std::fseek(m_file, at, SEEK_SET);
  return size < 0 ? 0 : size;
}

bool TBFile::Eof() const {
  if (!m_file) return true;
  if (m_windowLength != 0) return Tell() >= m_windowLength;
  return std::feof(m_file) != 0;
}

long TBFile::Remaining() const {
  if (!m_file) return 0;
  const long at = Tell();
  const long size = Size();
  return at < 0 || at >= size ? 0 : size - at;
}

DWORD TBFile::ReadRaw(void* buffer, DWORD size) {
  if (!m_file || !buffer || size == 0) return 0;
  if (m_windowLength != 0) size = static_cast<DWORD>(std::min<long>(size, Remaining()));
  const DWORD got = static_cast<DWORD>(std::fread(buffer, 1, size, m_file));
  if (m_windowLength != 0) m_windowPosition = Tell();
  return got;
}

DWORD TBFile::WriteRaw(const void* buffer, DWORD size) {
  if (!m_file || !buffer || size == 0) return 0;
  const DWORD put = static_cast<DWORD>(std::fwrite(buffer, 1, size, m_file));
  if (m_windowLength != 0) m_windowPosition = Tell();
  return put;
}

DWORD TBFile::Read(void* buffer, DWORD size) {
  const DWORD got = ReadRaw(buffer, size);
  Scramble(static_cast<BYTE*>(buffer), got);
  return got;
}

DWORD TBFile::Write(const void* buffer, DWORD size) {
  if (!m_file || !buffer || size == 0) return 0;
  std::vector<BYTE> copy(static_cast<const BYTE*>(buffer), static_cast<const BYTE*>(buffer) + size);
  Scramble(copy.data(), size);
  return WriteRaw(copy.data(), size);
}

bool TBFile::ReadInt8(BYTE& value) { return ReadRaw(&value, 1) == 1; }

bool TBFile::ReadInt16(WORD& value) {
  BYTE b[2];
  if (ReadRaw(b, 2) != 2) return false;
  value = static_cast<WORD>(b[0] | b[1] << 8);
  return true;
}

bool TBFile::ReadInt32(DWORD& value) {
  BYTE b[4];
  if (ReadRaw(b, 4) != 4) return false;
  value = static_cast<DWORD>(b[0]) | static_cast<DWORD>(b[1]) << 8 | static_cast<DWORD>(b[2]) << 16 |
          static_cast<DWORD>(b[3]) << 24;
  return true;
}

bool TBFile::WriteInt8(BYTE value) { return WriteRaw(&value, 1) == 1; }

bool TBFile::WriteInt16(WORD value) {
  const BYTE b[2] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8)};
  return WriteRaw(b, 2) == 2;
}

bool TBFile::WriteInt32(DWORD value) {
  const BYTE b[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                     static_cast<BYTE>(value >> 24)};
  return WriteRaw(b, 4) == 4;
}

bool TBFile::Read(char& value) {
  BYTE b = 0;
  if (!ReadInt8(b)) return false;
  value = static_cast<char>(b);
  return true;
}

bool TBFile::Read(short& value) {
  WORD w = 0;
  if (!ReadInt16(w)) return false;
  value = static_cast<short>(w);
  return true;
}

// A long is 4 bytes in the file whatever its width in memory.
bool TBFile::Read(long& value) {
  DWORD d = 0;
  if (!ReadInt32(d)) return false;
  value = static_cast<LONG>(d);
  return true;
}

bool TBFile::Write(char value) { return WriteInt8(static_cast<BYTE>(value)); }
bool TBFile::Write(short value) { return WriteInt16(static_cast<WORD>(value)); }
bool TBFile::Write(long value) { return WriteInt32(static_cast<DWORD>(value)); }

DWORD TBFile::ReadString(char* buffer, DWORD size) {
  if (!m_file || !buffer || size == 0) return 0;
  DWORD count = 0;
  while (count < size) {
    BYTE b = 0;
    if (!ReadInt8(b)) break;
    buffer[count++] = static_cast<char>(b);
    if (b == 0) break;
  }
  return count;
}

DWORD TBFile::WriteString(const char* text, DWORD size) {
  if (!m_file || !text) return 0;
  size_t length = std::strlen(text);
  if (size != 0) length = std::min<size_t>(length, size);
  return WriteRaw(text, static_cast<DWORD>(length));
}

int TBFile::Printf(const char* format, ...) {
  if (!m_file || !format) return -1;
  va_list args;
  va_start(args, format);
  const int result = std::vfprintf(m_file, format, args);
  va_end(args);
  if (m_windowLength != 0) m_windowPosition = Tell();
  return result;
}

DWORD TBFile::Compress(const void* data, DWORD size, int method) {
  if (!m_file || !data || method < 0 || method > 3 || method == 1 || method == 2) return 0;
  std::vector<BYTE> packed;
  DWORD packedSize = 0;
  if (size != 0) {
    try {
      packed.resize(std::max<size_t>(2 * static_cast<size_t>(size), std::max<size_t>(1024, TBCrushBound(size))));
    } catch (const std::bad_alloc&) {
      return 0;
    }
    if (method == 0) {
      std::memcpy(packed.data(), data, size);
      packedSize = size;
    } else {
      packedSize = TBCrush(packed.data(), data, size);
      if (packedSize == 0) return 0;
    }
  }
  if (!WriteInt8(static_cast<BYTE>(method | 0x80)) || !WriteInt32(packedSize + 4) || !WriteInt32(size)) return 0;
  if (packedSize != 0 && WriteRaw(packed.data(), packedSize) != packedSize) return 0;
  return packedSize;
}

DWORD TBFile::Uncompress(void** buffer, DWORD sizeLimit, bool acceptOldForm) {
  if (!m_file || !buffer) return 0;
  BYTE b = 0;
  if (!ReadInt8(b)) return 0;
  const int method = b & 127;
  if (method >= 4) {
    Seek(-1, SEEK_CUR);
    return 0;
  }
  DWORD packed = 0;
  DWORD unpacked = 0;
  if (!acceptOldForm || (b & 0x80)) {
    DWORD packedPlus4 = 0;
    if (!ReadInt32(packedPlus4) || !ReadInt32(unpacked) || packedPlus4 < 4) return 0;
    packed = packedPlus4 - 4;
  } else {
    if (!ReadInt32(packed)) return 0;
    unpacked = sizeLimit;
  }
  // A caller's buffer of unknown length cannot take the size the file claims.
  if (*buffer && sizeLimit == 0) return 0;
  if (sizeLimit != 0 && sizeLimit < unpacked) unpacked = sizeLimit;
  if (packed == 0 || unpacked == 0 || method == 1 || method == 2) return 0;
  // Sizes come from the file: they must fit what is left of it and what the packing can
  // produce before anything is allocated.
  if (static_cast<long long>(packed) > Remaining()) return 0;
  if (method == 0 ? unpacked > packed : unpacked > MaxUnpacked(packed)) return 0;

  std::vector<BYTE> source;
  try {
    source.resize(packed);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (ReadRaw(source.data(), packed) != packed) return 0;

  BYTE* target = static_cast<BYTE*>(*buffer);
  const bool own = target == nullptr;
  if (own) {
    target = static_cast<BYTE*>(std::malloc(unpacked));
    if (!target) return 0;
  }
  DWORD produced = 0;
  if (method == 0) {
    std::memcpy(target, source.data(), unpacked);
    produced = unpacked;
  } else {
    produced = TBUnCrush(source.data(), packed, target, unpacked);
  }
  if (produced != unpacked) {
    if (own) std::free(target);
    return 0;
  }
  *buffer = target;
  return unpacked;
}
