#include "base/utils/TBCrush.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr DWORD kWindow = 1024;
constexpr DWORD kMinMatch = 3;
constexpr DWORD kMaxMatch = 66;

void PutBigEndian(BYTE*& out, DWORD value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) *out++ = static_cast<BYTE>(value >> (8 * i));
}

}  // namespace

DWORD TBCrush(void* destination, const void* source, DWORD size) {
  if (!destination || (!source && size)) return 0;
  const BYTE* in = static_cast<const BYTE*>(source);
  try {
    // Positions of each byte value in increasing order; `first` skips the ones that have
    // left the window for good.
    std::array<std::vector<DWORD>, 256> buckets;
    std::array<size_t, 256> first{};
    {
      std::array<DWORD, 256> counts{};
      for (DWORD i = 0; i < size; ++i) ++counts[in[i]];
      for (int v = 0; v < 256; ++v) buckets[v].reserve(counts[v]);
      for (DWORD i = 0; i < size; ++i) buckets[in[i]].push_back(i);
    }
    std::vector<BYTE> flags((static_cast<size_t>(size) + 7) / 8, 0);
    std::vector<BYTE> tokens;
    tokens.reserve(size);

    DWORD count = 0;
    DWORD p = 0;
    while (p < size) {
      DWORD bestLength = 0;
      DWORD bestOffset = 0;
      if (p > 0) {
        const DWORD limit = std::min<DWORD>(kMaxMatch, size - p);
        const std::vector<DWORD>& bucket = buckets[in[p]];
        size_t& start = first[in[p]];
        while (start < bucket.size() && bucket[start] < p && p - bucket[start] > kWindow) ++start;
        for (size_t k = start; k < bucket.size(); ++k) {
          const DWORD c = bucket[k];
          if (c >= p) break;
          DWORD length = 1;
          while (length < limit && in[c + length] == in[p + length]) ++length;
          // Only a strictly longer match wins, so the oldest of equal ones stays.
          if (length > bestLength) {
            bestLength = length;
            bestOffset = p - c;
            if (length == kMaxMatch) break;
          }
        }
      }
      if (bestLength >= kMinMatch) {
        flags[count / 8] |= static_cast<BYTE>(0x80u >> (count % 8));
        const DWORD code = ((bestOffset - 1) << 6) | (bestLength - kMinMatch);
        tokens.push_back(static_cast<BYTE>(code >> 8));
        tokens.push_back(static_cast<BYTE>(code));
        p += bestLength;
      } else {
        tokens.push_back(in[p]);
        ++p;
      }
      ++count;
    }

    BYTE* out = static_cast<BYTE*>(destination);
    const int width = count < 256 ? 0 : count < 65536 ? 1 : 2;
    *out++ = static_cast<BYTE>(width);
    PutBigEndian(out, count, width == 0 ? 1 : width == 1 ? 2 : 4);
    const size_t flagBytes = (static_cast<size_t>(count) + 7) / 8;
    if (flagBytes) std::memcpy(out, flags.data(), flagBytes);
    out += flagBytes;
    if (!tokens.empty()) std::memcpy(out, tokens.data(), tokens.size());
    out += tokens.size();
    return static_cast<DWORD>(out - static_cast<BYTE*>(destination));
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

DWORD TBUnCrush(const void* source, DWORD sourceSize, void* destination, DWORD destinationSize) {
  if (!source || !destination || sourceSize < 1) return 0;
  const BYTE* in = static_cast<const BYTE*>(source);
  BYTE* out = static_cast<BYTE*>(destination);
  const BYTE width = in[0];
  if (width > 2) return 0;
  const size_t countBytes = width == 0 ? 1 : width == 1 ? 2 : 4;
  if (sourceSize < 1 + countBytes) return 0;
  DWORD count = 0;
  for (size_t i = 0; i < countBytes; ++i) count = (count << 8) | in[1 + i];

  const size_t flagStart = 1 + countBytes;
  const size_t dataStart = flagStart + (static_cast<size_t>(count) + 7) / 8;
  if (dataStart > sourceSize) return 0;

  size_t at = dataStart;
  DWORD written = 0;
  for (DWORD t = 0; t < count && written < destinationSize; ++t) {
    const bool match = in[flagStart + t / 8] & (0x80u >> (t % 8));
    if (!match) {
      if (at >= sourceSize) break;
      out[written++] = in[at++];
      continue;
    }
    if (sourceSize - at < 2) break;
    const DWORD code = static_cast<DWORD>(in[at]) << 8 | in[at + 1];
    at += 2;
    const DWORD offset = (code >> 6) + 1;
    if (offset > written) break;
    const DWORD length = std::min<DWORD>((code & 63) + kMinMatch, destinationSize - written);
    // Byte by byte: a match may overlap the bytes it is producing.
    for (DWORD i = 0; i < length; ++i, ++written) out[written] = out[written - offset];
  }
  return written;
}
