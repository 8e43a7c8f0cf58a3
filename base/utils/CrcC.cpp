#include "base/utils/CrcC.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LAYVANE_CRC_CLMUL 1
#include <immintrin.h>
#endif

namespace {

// Sixteen tables let the loop take sixteen bytes a step; the first is the classic byte table.
using CrcTables = std::array<std::array<DWORD, 256>, 16>;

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

inline DWORD Load32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
         static_cast<DWORD>(p[3]) << 24;
}

// Sixteen bytes at a time give the same register as sixteen single steps.
DWORD TableCrc(DWORD crc, const BYTE* p, size_t length) {
  const CrcTables& t = Tables();
  while (length >= 16) {
    const DWORD a = crc ^ Load32(p), b = Load32(p + 4), c = Load32(p + 8), d = Load32(p + 12);
    crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
          t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
          t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^ t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^
          t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^ t[0][d >> 24];
    p += 16;
    length -= 16;
  }
  while (length--) crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF];
  return crc;
}

#ifdef LAYVANE_CRC_CLMUL

// Carry-less multiplication folds the data 64 bytes a step into four 128-bit remainders of the
// same residue, then into one; the table finishes those 16 bytes and the tail. The constants are
// x^k mod P (bit-reflected) for the fold distances of 512 + 32 +- 32 and 128 + 32 +- 32 bits.
__attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
  const __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
  const __m128i hi = _mm_clmulepi64_si128(x, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

__attribute__((target("pclmul,sse2"))) DWORD ClmulCrc(DWORD crc, const BYTE* p, size_t length) {
  const __m128i k512 = _mm_set_epi64x(0x01c6e41596LL, 0x0154442bd4LL);
  const __m128i k128 = _mm_set_epi64x(0x00ccaa009eLL, 0x01751997d0LL);
  auto load = [](const BYTE* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
  __m128i x0 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x1 = load(p + 16), x2 = load(p + 32), x3 = load(p + 48);
  p += 64;
  length -= 64;
  while (length >= 64) {
    x0 = Fold(x0, k512, load(p));
    x1 = Fold(x1, k512, load(p + 16));
    x2 = Fold(x2, k512, load(p + 32));
    x3 = Fold(x3, k512, load(p + 48));
    p += 64;
    length -= 64;
  }
  __m128i x = Fold(x0, k128, x1);
  x = Fold(x, k128, x2);
  x = Fold(x, k128, x3);
  while (length >= 16) {
    x = Fold(x, k128, load(p));
    p += 16;
    length -= 16;
  }
  BYTE rest[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(rest), x);
  return TableCrc(TableCrc(0, rest, sizeof rest), p, length);
}

bool HasClmul() {
  static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
  return has;
}

#endif

}  // namespace

DWORD CrcC::MakeCRC(const void* data, size_t length) {
  DWORD crc = 0xFFFFFFFFu;
  if (!data) return crc;
  const BYTE* p = static_cast<const BYTE*>(data);
#ifdef LAYVANE_CRC_CLMUL
  if (length >= 64 && HasClmul()) return ClmulCrc(crc, p, length);
#endif
  return TableCrc(crc, p, length);
}
