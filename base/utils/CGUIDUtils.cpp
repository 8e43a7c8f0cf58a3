/*
 * Creates GUIDs and converts them to and from the braced text form, in narrow and wide characters.
 * The wide formatter goes through the narrow one, and the narrow parser through the wide one, so
 * each direction has a single implementation. Parsing walks a pointer through the text, two digits
 * to a byte, and stores a result only once the closing brace is found.
 */
#include "base/utils/CGUIDUtils.h"

#include <cstdio>
#include <cstring>

#include "platform/win32/Guid.h"

namespace {

// The text form never runs longer than this; more is not a GUID.
constexpr int kAnsiLimit = 39;
// Larger than the narrow limit, so text too long for a GUID is still cut at 39 characters by the
// wide parser.
constexpr int kWideLimit = 78;

}  // namespace

bool CGUIDUtils::CreateGUID(GUID& guid) {
  GUID fresh{};
  if (CoCreateGuid(&fresh) != S_OK) {
    guid = GUID_NULL;
    return false;
  }
  guid = fresh;
  return true;
}

// The caller's buffer needs 39 characters: 32 digits, 4 hyphens, 2 braces and the terminator. The
// returned 38 leaves the terminator out.
int CGUIDUtils::StringFromGUID(const GUID& guid, char* text) {
  if (!text) return 0;
  std::snprintf(text, 39, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", static_cast<unsigned>(guid.Data1),
                guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  return 38;
}

int CGUIDUtils::StringFromGUID(const GUID& guid, wchar_t* text) {
  if (!text) return 0;
  char narrow[39];
  StringFromGUID(guid, narrow);
  AnsiToWide(text, narrow, 39);
  return 38;
}

bool CGUIDUtils::IsEmpty(const GUID& guid) { return guid == GUID_NULL; }

bool CGUIDUtils::IsEqualGuid(const GUID& a, const GUID& b) { return a == b; }

// Any character that is not a hex digit counts as 0, so wrong digits do not make the parse fail.
BYTE CGUIDUtils::GetDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<BYTE>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<BYTE>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<BYTE>(c - 'a' + 10);
  return 0;
}

// Moves the caller's pointer on, so successive calls read successive fields. One hyphen is skipped
// before each byte: "-89AB" with bytes = 2 gives 0x89AB.
DWORD CGUIDUtils::ConvertField(const char*& text, const char* end, int bytes) {
  DWORD value = 0;
  for (int i = 0; i < bytes; ++i) {
    if (text < end && *text == '-') ++text;
    for (int d = 0; d < 2; ++d) {
      // Past the end of the text the digits read as 0, as a terminator would.
      const char c = text < end ? *text++ : '\0';
      value = (value << 4) | GetDigit(c);
    }
  }
  return value;
}

HRESULT CGUIDUtils::GUIDFromString(const wchar_t* text, GUID& guid) {
  if (!text) return E_FAIL;
  char narrow[kAnsiLimit + 1];
  WideToAnsi(narrow, text, kAnsiLimit + 1);
  const char* p = narrow;
  const char* end = narrow + std::strlen(narrow);
  // Without an opening brace guid is left untouched, whereas a missing closing brace below sets it
  // to GUID_NULL.
  if (*p != '{') return E_FAIL;
  ++p;
  GUID parsed{};
  parsed.Data1 = ConvertField(p, end, 4);
  parsed.Data2 = static_cast<WORD>(ConvertField(p, end, 2));
  parsed.Data3 = static_cast<WORD>(ConvertField(p, end, 2));
  for (BYTE& b : parsed.Data4) b = static_cast<BYTE>(ConvertField(p, end, 1));
  if (p >= end || *p != '}') {
    guid = GUID_NULL;
    return E_FAIL;
  }
  guid = parsed;
  return S_OK;
}

HRESULT CGUIDUtils::GUIDFromString(const char* text, GUID& guid) {
  if (!text) return E_FAIL;
  wchar_t wide[kWideLimit + 1];
  AnsiToWide(wide, text, kWideLimit + 1);
  return GUIDFromString(wide, guid);
}

// Writes at most length - 1 characters and then a terminator, and returns the count without it;
// null text gives an empty string.
int CGUIDUtils::AnsiToWide(wchar_t* out, const char* text, int length) {
  if (!out || length <= 0) return 0;
  int n = 0;
  if (text) {
    // The step through unsigned char keeps bytes above 0x7F positive: 0xE9 becomes 0x00E9 instead
    // of a sign-extended value.
    for (; n < length - 1 && text[n]; ++n) out[n] = static_cast<wchar_t>(static_cast<unsigned char>(text[n]));
  }
  out[n] = L'\0';
  return n;
}

int CGUIDUtils::WideToAnsi(char* out, const wchar_t* text, int length) {
  if (!out || length <= 0) return 0;
  int n = 0;
  if (text) {
    for (; n < length - 1 && text[n]; ++n) {
      const wchar_t c = text[n];
      // wchar_t may be signed, hence the test against 0. Characters above 0xFF have no single-byte
      // form here and become '?', as 0x20AC does.
      out[n] = c >= 0 && c <= 0xFF ? static_cast<char>(c) : '?';
    }
  }
  out[n] = '\0';
  return n;
}
