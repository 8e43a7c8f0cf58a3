#include "utils/CrcC.h"

#include <array>

namespace {

// Four tables let the loop take four bytes a step; the first is the classic byte table.
using CrcTables = std::array<std::array<DWORD, 256>, 4>;

CrcTables MakeTables() {
  CrcTables t{};
  for (DWORD i = 0; i < 256; ++i) {
    DWORD c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    t[0][i] = c;
  }
  for (DWORD i = 0; i < 256; ++i) {
    for (size_t k = 1; k < t.size(); ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  }
  return t;
}

const CrcTables& Tables() {
  static const CrcTables tables = MakeTables();
  return tables;
}

}  // namespace

DWORD CrcC::MakeCRC(const void* data, size_t length) {
  DWORD crc = 0xFFFFFFFFu;
  if (!data) return crc;
  const CrcTables& t = Tables();
  const BYTE* p = static_cast<const BYTE*>(data);
  // Four bytes at a time give the same register as four single steps.
  while (length >= 4) {
    crc ^= static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
    crc = t[3][crc & 0xFF] ^ t[2][(crc >> 8) & 0xFF] ^ t[1][(crc >> 16) & 0xFF] ^ t[0][crc >> 24];
    p += 4;
    length -= 4;
  }
  while (length--) crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF];
  return crc;
}
