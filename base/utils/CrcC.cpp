#include "base/utils/CrcC.h"

#include <array>

namespace {

// Eight tables let the loop take eight bytes a step; the first is the classic byte table.
using CrcTables = std::array<std::array<DWORD, 256>, 8>;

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
  // Eight bytes at a time give the same register as eight single steps.
  while (length >= 8) {
    const DWORD lo = crc ^ (static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 |
                            static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[3]) << 24);
    const DWORD hi = static_cast<DWORD>(p[4]) | static_cast<DWORD>(p[5]) << 8 | static_cast<DWORD>(p[6]) << 16 |
                     static_cast<DWORD>(p[7]) << 24;
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
          t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    p += 8;
    length -= 8;
  }
  while (length--) crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF];
  return crc;
}
