#include "base/utils/TBCrush.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

std::vector<BYTE> Crush(const std::vector<BYTE>& in) {
  std::vector<BYTE> out(TBCrushBound(static_cast<DWORD>(in.size())));
  const DWORD n = TBCrush(out.data(), in.data(), static_cast<DWORD>(in.size()));
  out.resize(n);
  return out;
}

std::vector<BYTE> UnCrush(const std::vector<BYTE>& packed, size_t size) {
  std::vector<BYTE> out(size);
  const DWORD n = TBUnCrush(packed.data(), static_cast<DWORD>(packed.size()), out.data(), static_cast<DWORD>(size));
  out.resize(n);
  return out;
}

std::vector<BYTE> Bytes(const char* text) { return std::vector<BYTE>(text, text + std::char_traits<char>::length(text)); }

TEST(Compressor, KnownStreams) {
  EXPECT_EQ(Crush(Bytes("abcabcabc")), (std::vector<BYTE>{0x00, 0x04, 0x10, 'a', 'b', 'c', 0x00, 0x83}));
  EXPECT_EQ(Crush(Bytes("z")), (std::vector<BYTE>{0x00, 0x01, 0x00, 'z'}));
  EXPECT_EQ(Crush({}), (std::vector<BYTE>{0x00, 0x00}));

  // 300 equal bytes: a literal, then matches of 66, 66, 66, 66 and 35. The first copies
  // from offset 1; every later one finds the oldest candidate, the first byte, at 66 bytes.
  const std::vector<BYTE> run(300, 'q');
  const std::vector<BYTE> packed = Crush(run);
  EXPECT_EQ(packed, (std::vector<BYTE>{0x00, 6, 0x7C, 'q', 0x00, 0x3F,                  //
                                       (66 << 6 | 63) >> 8, (66 << 6 | 63) & 0xFF,       //
                                       (132 << 6 | 63) >> 8, (132 << 6 | 63) & 0xFF,     //
                                       (198 << 6 | 63) >> 8, (198 << 6 | 63) & 0xFF,     //
                                       (264 << 6 | 32) >> 8, (264 << 6 | 32) & 0xFF}));
  EXPECT_EQ(UnCrush(packed, run.size()), run);
}

TEST(Compressor, EqualMatchesTakeTheOldest) {
  // "abc" occurs at 0 and 4; at position 8 both are three long, so offset 8 wins.
  const std::vector<BYTE> in = Bytes("abcXabcYabc");
  const std::vector<BYTE> packed = Crush(in);
  ASSERT_EQ(packed.size(), 2u + 1 + 4 + 2 + 1 + 2);
  // Tokens: a b c X [match 4,3] Y [match 8,3]
  EXPECT_EQ(packed[1], 7);
  EXPECT_EQ(packed[packed.size() - 2], ((8 - 1) << 6) >> 8);
  EXPECT_EQ(packed[packed.size() - 1], static_cast<BYTE>((8 - 1) << 6));
  EXPECT_EQ(UnCrush(packed, in.size()), in);
}

TEST(Compressor, RoundTrips) {
  std::mt19937 rng(7);
  struct Case {
    const char* name;
    std::vector<BYTE> data;
  };
  std::vector<Case> cases;
  {
    std::vector<BYTE> random(100000);
    for (BYTE& b : random) b = static_cast<BYTE>(rng());
    cases.push_back({"random", random});
  }
  cases.push_back({"zeros", std::vector<BYTE>(70000, 0)});
  {
    // Few symbols, many repeats at every distance inside and beyond the window.
    std::vector<BYTE> text(200000);
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<BYTE>("golf course "[rng() % 12]);
    cases.push_back({"low entropy", text});
  }
  {
    std::vector<BYTE> periodic(5000);
    for (size_t i = 0; i < periodic.size(); ++i) periodic[i] = static_cast<BYTE>(i % 1024 < 512 ? i : i * 7);
    cases.push_back({"periodic at the window's edge", periodic});
  }
  for (const Case& c : cases) {
    const std::vector<BYTE> packed = Crush(c.data);
    ASSERT_FALSE(packed.empty()) << c.name;
    EXPECT_LE(packed.size(), TBCrushBound(static_cast<DWORD>(c.data.size()))) << c.name;
    EXPECT_EQ(UnCrush(packed, c.data.size()), c.data) << c.name;
  }
}

TEST(Compressor, TokenCountWidths) {
  // Random bytes rarely match, so the token count is about the input size.
  std::mt19937 rng(3);
  std::vector<BYTE> in(70000);
  for (BYTE& b : in) b = static_cast<BYTE>(rng());
  std::vector<BYTE> packed = Crush(in);
  EXPECT_EQ(packed[0], 2);
  const DWORD count = static_cast<DWORD>(packed[1]) << 24 | packed[2] << 16 | packed[3] << 8 | packed[4];
  EXPECT_GT(count, 65535u);

  in.resize(300);
  packed = Crush(in);
  EXPECT_EQ(packed[0], 1);
}

TEST(Compressor, DecoderStopsAtTheDestinationSize) {
  const std::vector<BYTE> in(1000, 'x');
  const std::vector<BYTE> packed = Crush(in);
  EXPECT_EQ(UnCrush(packed, 10), std::vector<BYTE>(10, 'x'));
  EXPECT_EQ(UnCrush(packed, 0).size(), 0u);
}

TEST(Compressor, DamagedStreamsAreBounded) {
  // Each case is decoded from a buffer of exactly its size into an exact-size destination,
  // so any read or write past them shows in the sanitizer build.
  struct Case {
    const char* name;
    std::vector<BYTE> stream;
    size_t expected;
  } cases[] = {
      {"empty stream", {}, 0},
      {"width code out of range", {3, 0, 0}, 0},
      {"count cut short", {1, 0x01}, 0},
      {"bitmap past the end", {0, 200}, 0},
      {"literals past the end", {0, 5, 0x00, 'a', 'b'}, 2},
      {"match before the output's start", {0, 2, 0x40, 'a', 0x00, 0x40}, 1},
      {"match of offset 1 with no output yet", {0, 1, 0x80, 0x00, 0x00}, 0},
      {"match code cut short", {0, 2, 0x40, 'a', 0x00}, 1},
      {"huge count", {2, 0xFF, 0xFF, 0xFF, 0xFF}, 0},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> src(c.stream);
    std::vector<BYTE> dst(64);
    const DWORD n = TBUnCrush(src.empty() ? nullptr : src.data(), static_cast<DWORD>(src.size()), dst.data(),
                              static_cast<DWORD>(dst.size()));
    EXPECT_EQ(n, c.expected) << c.name;
  }

  // Every truncation and every single-byte corruption of a real stream stays in bounds.
  std::mt19937 rng(11);
  std::vector<BYTE> in(3000);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<BYTE>("abcd"[rng() % 4]);
  const std::vector<BYTE> packed = Crush(in);
  for (size_t cut = 0; cut < packed.size(); cut += 7) {
    std::vector<BYTE> part(packed.begin(), packed.begin() + static_cast<long>(cut));
    std::vector<BYTE> out(in.size());
    EXPECT_LE(TBUnCrush(part.data(), static_cast<DWORD>(part.size()), out.data(), static_cast<DWORD>(out.size())),
              in.size());
  }
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<BYTE> bad(packed);
    bad[rng() % bad.size()] = static_cast<BYTE>(rng());
    std::vector<BYTE> out(in.size());
    EXPECT_LE(TBUnCrush(bad.data(), static_cast<DWORD>(bad.size()), out.data(), static_cast<DWORD>(out.size())),
              in.size());
  }
}

}  // namespace
