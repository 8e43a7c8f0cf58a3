#include "platform/win32/Guid.h"

#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<bool> g_simulateFailure{false};

// Fills the whole buffer from getrandom, riding out interruptions and short reads.
bool FillRandom(unsigned char* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    // May return fewer bytes than asked for, so each round continues behind what has already
    // arrived.
    ssize_t n = getrandom(out + done, size - done, 0);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

int HexValue(int c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Parses exactly "{8-4-4-4-12}" from any character type.
template <typename Char>
bool ParseBraced(const Char* text, GUID* guid) {
  // A dot stands for a hex digit, anything else must match literally. The 8+4+4+4+12 dots fill the
  // 32 nibbles exactly.
  static const char kShape[] = "{........-....-....-....-............}";
  if (text == nullptr || guid == nullptr) {
    return false;
  }
  unsigned char nibbles[32];
  size_t count = 0;
  for (size_t i = 0; kShape[i] != '\0'; ++i) {
    auto c = static_cast<unsigned long>(text[i]);
    // Stops at the terminator, so a short text is never read past its end.
    if (c == 0) {
      return false;
    }
    if (kShape[i] == '.') {
      // Characters beyond ASCII, including negative ones that the cast made huge, are turned away
      // before HexValue.
      int v = c < 0x80 ? HexValue(static_cast<int>(c)) : -1;
      if (v < 0) {
        return false;
      }
      nibbles[count++] = static_cast<unsigned char>(v);
    } else if (c != static_cast<unsigned char>(kShape[i])) {
      return false;
    }
  }
  // Index 38, just behind the closing brace, must be the terminator; trailing characters make the
  // text invalid.
  if (text[sizeof(kShape) - 1] != 0) {
    return false;
  }
  // Joins nibbles with the most significant first, so the digits 1, 2, 3, 4 give 0x1234. Hyphens
  // were never stored, so Data4 simply takes pairs from nibble 16 on.
  auto take = [&](size_t first, size_t digits) {
    unsigned long v = 0;
    for (size_t i = 0; i < digits; ++i) {
      v = (v << 4) | nibbles[first + i];
    }
    return v;
  };
  GUID g;
  g.Data1 = static_cast<DWORD>(take(0, 8));
  g.Data2 = static_cast<WORD>(take(8, 4));
  g.Data3 = static_cast<WORD>(take(12, 4));
  for (size_t i = 0; i < 8; ++i) {
    g.Data4[i] = static_cast<BYTE>(take(16 + 2 * i, 2));
  }
  *guid = g;
  return true;
}

}  // namespace

HRESULT CoCreateGuid(GUID* guid) {
  if (guid == nullptr) {
    return E_INVALIDARG;
  }
  unsigned char bytes[sizeof(GUID)];
  if (g_simulateFailure.load() || !FillRandom(bytes, sizeof(bytes))) {
    return E_FAIL;
  }
  GUID g;
  std::memcpy(&g, bytes, sizeof(g));
  // Data3 0xABCD becomes 0x4BCD, and below Data4[0] 0xFF becomes 0xBF. In text the third group
  // therefore starts with 4 and the fourth with 8, 9, A or B.
  g.Data3 = static_cast<WORD>((g.Data3 & 0x0FFF) | 0x4000);  // version 4: random
  g.Data4[0] = static_cast<BYTE>((g.Data4[0] & 0x3F) | 0x80);  // RFC 4122 variant
  *guid = g;
  return S_OK;
}

std::string GuidToString(REFGUID guid) {
  // 38 characters and the terminator. The fixed zero-padded widths are what lets ParseBraced read
  // the text back.
  char text[39];
  std::snprintf(text, sizeof(text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(guid.Data1), static_cast<unsigned>(guid.Data2),
                static_cast<unsigned>(guid.Data3), guid.Data4[0], guid.Data4[1], guid.Data4[2],
                guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  return text;
}

bool GuidFromString(const char* text, GUID* guid) {
  return ParseBraced(text, guid);
}

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int bufferMax) {
  std::string text = GuidToString(guid);
  int needed = static_cast<int>(text.size()) + 1;
  // Checked before any write, so a buffer that is too small is left untouched.
  if (buffer == nullptr || bufferMax < needed) {
    return 0;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    buffer[i] = static_cast<OLECHAR>(text[i]);
  }
  buffer[text.size()] = 0;
  return needed;
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
  return ParseBraced(text, clsid) ? S_OK : CO_E_CLASSSTRING;
}

HRESULT IIDFromString(LPCOLESTR text, LPIID iid) {
  return ParseBraced(text, iid) ? S_OK : E_INVALIDARG;
}

HRESULT CoInitialize(LPVOID) {
  return S_OK;
}

HRESULT CoInitializeEx(LPVOID, DWORD) {
  return S_OK;
}

void CoUninitialize() {}

LPVOID CoTaskMemAlloc(SIZE_T size) {
  // malloc(0) may return null, which a caller would take for lack of memory; one byte avoids that.
  return std::malloc(size != 0 ? size : 1);
}

void CoTaskMemFree(LPVOID memory) {
  std::free(memory);
}

void SimulateGuidRandomSourceFailure(bool fail) {
  g_simulateFailure.store(fail);
}
