#include "base/utils/CrcC.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// The plain one-byte-a-step form, to check the faster loop against.
DWORD SlowCrc(const BYTE* p, size_t n) {
  DWORD crc = 0xFFFFFFFFu;
  while (n--) {
    crc ^= *p++;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return crc;
}

TEST(Crc, KnownValues) {
  struct Case {
    const char* text;
    DWORD crc;
  } cases[] = {
      {"", 0xFFFFFFFFu},
      {"abc", 0xCADBBE3Du},
      {"123456789", 0x340BC6D9u},  // the complement of the usual 0xCBF43926
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CrcC::MakeCRC(c.text, std::strlen(c.text)), c.crc) << c.text;
    EXPECT_EQ(CrcC(c.text, std::strlen(c.text)), CrcC(c.crc)) << c.text;
  }
  EXPECT_EQ(CrcC().GetValue(), 0u);
}

TEST(Crc, EveryLengthAndAlignmentMatchesTheByteLoop) {
  std::mt19937 rng(1);
  std::vector<BYTE> data(300);
  for (BYTE& b : data) b = static_cast<BYTE>(rng());
  for (size_t start = 0; start < 4; ++start) {
    for (size_t n = 0; n + start <= data.size(); ++n) {
      EXPECT_EQ(CrcC::MakeCRC(data.data() + start, n), SlowCrc(data.data() + start, n)) << start << " " << n;
    }
  }
}

// Long buffers take the wide loop many times over; lengths around its step and its tail.
TEST(Crc, LongBuffersMatchTheByteLoop) {
  std::mt19937 rng(2);
  std::vector<BYTE> data(70000);
  for (BYTE& b : data) b = static_cast<BYTE>(rng());
  for (size_t n : {1023u, 1024u, 1025u, 4095u, 4096u, 4111u, 65536u, 69999u}) {
    EXPECT_EQ(CrcC::MakeCRC(data.data() + 1, n), SlowCrc(data.data() + 1, n)) << n;
  }
}

}  // namespace
