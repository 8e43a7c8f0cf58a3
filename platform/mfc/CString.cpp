/*
 * Implements the framework string on top of a std::string, m_str, with int lengths and positions.
 * Most editing methods change m_str in place and return the object, a count or the new length,
 * while the extraction methods build new strings. Positions and counts outside the text are
 * generally clamped, ignored or answered with -1. Construction and assignment from a pointer also
 * accept a resource identifier, which is resolved through LoadString. Callers that write through
 * GetBuffer must call ReleaseBuffer to bring the length back in line with the text.
 */
#include "platform/mfc/CString.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/win32/Resources.h"

namespace {

bool IsResourceId(LPCSTR psz) {
  // Win32 passes integer resource identifiers as pointers whose value fits in 16 bits, so 101 is
  // an identifier here. Null is excluded and treated as no text.
  return psz != nullptr && reinterpret_cast<std::uintptr_t>(psz) < 0x10000u;
}

int Clamp(int value, int low, int high) {
  return value < low ? low : (value > high ? high : value);
}

bool InSet(char ch, LPCSTR set) {
  // strchr also matches the terminator, so without the zero test a zero byte in the text would
  // belong to every set.
  return set != nullptr && ch != '\0' && std::strchr(set, ch) != nullptr;
}

bool IsSpace(char ch) {
  // The cast is needed because passing a negative char to the ctype functions is undefined; the
  // case conversions below do the same.
  return std::isspace(static_cast<unsigned char>(ch)) != 0;
}

int FoldCompare(LPCSTR a, LPCSTR b) {
  for (;; ++a, ++b) {
    const int ca = std::tolower(static_cast<unsigned char>(*a));
    const int cb = std::tolower(static_cast<unsigned char>(*b));
    // Stops at the first difference or at the shared end. For "ab" and "ABC" it reaches 0 against
    // 'c' and returns a negative number.
    if (ca != cb || ca == 0) {
      return ca - cb;
    }
  }
}

template <class Pred>
void StripFront(std::string& s, Pred strip) {
  // Counts first and erases once, so the rest of the string is shifted a single time.
  std::size_t n = 0;
  while (n < s.size() && strip(s[n])) {
    ++n;
  }
  s.erase(0, n);
}

template <class Pred>
void StripBack(std::string& s, Pred strip) {
  while (!s.empty() && strip(s.back())) {
    s.pop_back();
  }
}

LPCSTR OrEmpty(LPCSTR psz) {
  return psz != nullptr ? psz : "";
}

}  // namespace

CString::CString(LPCSTR psz) {
  if (IsResourceId(psz)) {
    // When the resource is not found, the new string stays empty.
    LoadString(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(psz)));
  } else if (psz != nullptr) {
    m_str = psz;
  }
}

CString::CString(LPCSTR pch, int nLength) {
  if (pch != nullptr && nLength > 0) {
    // Copies exactly nLength bytes, zero bytes included, so the caller must supply that many
    // readable bytes.
    m_str.assign(pch, static_cast<std::size_t>(nLength));
  }
}

CString::CString(const unsigned char* psz) : CString(reinterpret_cast<LPCSTR>(psz)) {}

CString::CString(char ch, int nRepeat) {
  if (nRepeat > 0) {
    m_str.assign(static_cast<std::size_t>(nRepeat), ch);
  }
}

CString& CString::operator=(LPCSTR psz) {
  if (IsResourceId(psz)) {
    // LoadString leaves the text alone on failure, so clearing first makes an unknown identifier
    // give an empty string rather than the old value.
    m_str.clear();
    LoadString(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(psz)));
  } else {
    SetString(psz);
  }
  return *this;
}

CString& CString::operator=(const unsigned char* psz) {
  return *this = reinterpret_cast<LPCSTR>(psz);
}

CString& CString::operator=(char ch) {
  m_str.assign(1, ch);
  return *this;
}

char CString::GetAt(int nIndex) const {
  // Reading at the length gives the terminator, as the framework's buffer does.
  if (nIndex < 0 || nIndex > GetLength()) {
    return '\0';
  }
  return m_str.c_str()[nIndex];
}

void CString::SetAt(int nIndex, char ch) {
  // The terminator's position is refused here, although GetAt can read it.
  if (nIndex >= 0 && nIndex < GetLength()) {
    m_str[static_cast<std::size_t>(nIndex)] = ch;
  }
}

CString& CString::operator+=(const CString& s) {
  m_str += s.m_str;
  return *this;
}

CString& CString::operator+=(LPCSTR psz) {
  Append(psz);
  return *this;
}

CString& CString::operator+=(char ch) {
  m_str.push_back(ch);
  return *this;
}

void CString::Append(LPCSTR psz) {
  if (psz != nullptr) {
    m_str += psz;
  }
}

void CString::Append(LPCSTR psz, int nLength) {
  if (psz != nullptr && nLength > 0) {
    // Stops at a zero byte within nLength, so appending "abc" with length 10 adds three
    // characters. The counted SetString and constructor do not stop there.
    m_str.append(psz, strnlen(psz, static_cast<std::size_t>(nLength)));
  }
}

// Unlike assignment from a pointer, this does not treat small values as resource identifiers.
void CString::SetString(LPCSTR psz) {
  if (psz == nullptr) {
    m_str.clear();
  } else {
    m_str = psz;  // std::string handles psz pointing into m_str itself
  }
}

void CString::SetString(LPCSTR psz, int nLength) {
  if (psz == nullptr || nLength <= 0) {
    m_str.clear();
  } else {
    m_str.assign(psz, static_cast<std::size_t>(nLength));
  }
}

int CString::Compare(LPCSTR psz) const {
  // A null argument compares as an empty string, and the comparison ends at the first zero byte.
  return std::strcmp(m_str.c_str(), OrEmpty(psz));
}

int CString::CompareNoCase(LPCSTR psz) const {
  return FoldCompare(m_str.c_str(), OrEmpty(psz));
}

int CString::Collate(LPCSTR psz) const {
  return std::strcoll(m_str.c_str(), OrEmpty(psz));
}

int CString::CollateNoCase(LPCSTR psz) const {
  // Both sides are lowered in copies, so neither this string nor the argument changes.
  CString a(*this);
  CString b(psz);
  a.MakeLower();
  b.MakeLower();
  return std::strcoll(a.m_str.c_str(), b.m_str.c_str());
}

CString CString::Mid(int nFirst) const {
  // A negative start is counted as 0, which also keeps the subtraction from overflowing. A start
  // past the end gives a negative count, which the other overload clamps to 0.
  return Mid(nFirst, GetLength() - std::max(nFirst, 0));
}

CString CString::Mid(int nFirst, int nCount) const {
  const int len = GetLength();
  nFirst = Clamp(nFirst, 0, len);
  // Limited by what remains after the clamped start: on "hello", Mid(3, 10) gives "lo". A negative
  // start does not shorten the count, so Mid(-2, 3) gives "hel".
  nCount = Clamp(nCount, 0, len - nFirst);
  return CString(m_str.data() + nFirst, nCount);
}

CString CString::Left(int nCount) const {
  return CString(m_str.data(), Clamp(nCount, 0, GetLength()));
}

CString CString::Right(int nCount) const {
  const int len = GetLength();
  nCount = Clamp(nCount, 0, len);
  return CString(m_str.data() + (len - nCount), nCount);
}

CString CString::SpanIncluding(LPCSTR pszCharSet) const {
  int n = 0;
  // A null set contains nothing, so the result is empty; SpanExcluding with a null set returns the
  // whole string.
  while (n < GetLength() && InSet(m_str[static_cast<std::size_t>(n)], pszCharSet)) {
    ++n;
  }
  return Left(n);
}

CString CString::SpanExcluding(LPCSTR pszCharSet) const {
  int n = 0;
  while (n < GetLength() && !InSet(m_str[static_cast<std::size_t>(n)], pszCharSet)) {
    ++n;
  }
  return Left(n);
}

// Walks the string one token per call, with iStart as the cursor. Runs of delimiters are skipped,
// so empty tokens are not reported. An iStart of -1 on return means no token was found, which
// tells the end apart from a result.
CString CString::Tokenize(LPCSTR pszTokens, int& iStart) const {
  const int len = GetLength();
  if (iStart < 0 || iStart >= len) {
    iStart = -1;
    return CString();
  }
  int begin = iStart;
  while (begin < len && InSet(m_str[static_cast<std::size_t>(begin)], pszTokens)) {
    ++begin;
  }
  if (begin >= len) {
    iStart = -1;
    return CString();
  }
  int end = begin;
  while (end < len && !InSet(m_str[static_cast<std::size_t>(end)], pszTokens)) {
    ++end;
  }
  // Steps over the delimiter and may land one past the length. In "a,,b" split at commas, iStart
  // goes 0, 2, 5; the next call sees 5 beyond length 4 and sets -1.
  iStart = end + 1;
  return Mid(begin, end - begin);
}

CString& CString::MakeUpper() {
  for (char& c : m_str) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : m_str) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_str.begin(), m_str.end());
  return *this;
}

CString& CString::Trim() {
  // Trimming the tail first leaves fewer characters to shift when the front is erased.
  return TrimRight().TrimLeft();
}
CString& CString::Trim(char chTarget) {
  return TrimRight(chTarget).TrimLeft(chTarget);
}
CString& CString::Trim(LPCSTR pszTargets) {
  return TrimRight(pszTargets).TrimLeft(pszTargets);
}

CString& CString::TrimLeft() {
  StripFront(m_str, IsSpace);
  return *this;
}
CString& CString::TrimLeft(char chTarget) {
  StripFront(m_str, [chTarget](char c) { return c == chTarget; });
  return *this;
}
CString& CString::TrimLeft(LPCSTR pszTargets) {
  StripFront(m_str, [pszTargets](char c) { return InSet(c, pszTargets); });
  return *this;
}

CString& CString::TrimRight() {
  StripBack(m_str, IsSpace);
  return *this;
}
CString& CString::TrimRight(char chTarget) {
  StripBack(m_str, [chTarget](char c) { return c == chTarget; });
  return *this;
}
CString& CString::TrimRight(LPCSTR pszTargets) {
  StripBack(m_str, [pszTargets](char c) { return InSet(c, pszTargets); });
  return *this;
}

int CString::Replace(char chOld, char chNew) {
  // Replacing a character by itself reports 0, even when it occurs.
  if (chOld == chNew) {
    return 0;
  }
  int count = 0;
  for (char& c : m_str) {
    if (c == chOld) {
      c = chNew;
      ++count;
    }
  }
  return count;
}

int CString::Replace(LPCSTR pszOld, LPCSTR pszNew) {
  // An empty pattern would match at every position without advancing pos, and the loop would not
  // end.
  if (pszOld == nullptr || *pszOld == '\0') {
    return 0;
  }
  const std::string from(pszOld);
  const std::string to(OrEmpty(pszNew));
  std::string out;
  int count = 0;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t hit = m_str.find(from, pos);
    if (hit == std::string::npos) {
      break;
    }
    out.append(m_str, pos, hit - pos);
    out += to;
    // The search goes on in the original text after the match, so inserted text is not searched
    // again. Replacing "a" by "aa" in "aba" gives "aabaa" and a count of 2.
    pos = hit + from.size();
    ++count;
  }
  if (count > 0) {
    out.append(m_str, pos, std::string::npos);
    m_str.swap(out);
  }
  return count;
}

int CString::Remove(char ch) {
  const std::size_t before = m_str.size();
  // std::remove only moves the kept characters forward; erase then cuts off the leftover tail.
  m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
  return static_cast<int>(before - m_str.size());
}

int CString::Insert(int nIndex, char ch) {
  // A negative index inserts at the front and one past the end appends.
  nIndex = Clamp(nIndex, 0, GetLength());
  m_str.insert(static_cast<std::size_t>(nIndex), 1, ch);
  return GetLength();
}

int CString::Insert(int nIndex, LPCSTR psz) {
  nIndex = Clamp(nIndex, 0, GetLength());
  if (psz != nullptr) {
    const std::string copy(psz);  // psz may point into this string
    m_str.insert(static_cast<std::size_t>(nIndex), copy);
  }
  return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
  const int len = GetLength();
  nIndex = std::max(nIndex, 0);
  if (nCount > 0 && nIndex < len) {
    // Deleting 10 characters from index 3 of "hello" removes just the last two.
    nCount = std::min(nCount, len - nIndex);
    m_str.erase(static_cast<std::size_t>(nIndex), static_cast<std::size_t>(nCount));
  }
  return GetLength();
}

int CString::Find(char ch, int nStart) const {
  if (nStart < 0) {
    nStart = 0;
  }
  if (nStart >= GetLength()) {
    return -1;
  }
  const std::size_t hit = m_str.find(ch, static_cast<std::size_t>(nStart));
  return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::Find(LPCSTR pszSub, int nStart) const {
  if (pszSub == nullptr) {
    return -1;
  }
  if (nStart < 0) {
    nStart = 0;
  }
  // A start equal to the length is allowed, unlike in the character search, so an empty substring
  // is found there.
  if (nStart > GetLength()) {
    return -1;
  }
  // Up to the first zero byte, as a C search would see it.
  const char* base = m_str.c_str();
  const char* hit = std::strstr(base + nStart, pszSub);
  return hit == nullptr ? -1 : static_cast<int>(hit - base);
}

int CString::ReverseFind(char ch) const {
  const std::size_t hit = m_str.rfind(ch);
  return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::FindOneOf(LPCSTR pszCharSet) const {
  for (std::size_t i = 0; i < m_str.size(); ++i) {
    if (InSet(m_str[i], pszCharSet)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void CString::FormatInternal(LPCSTR pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  FormatV(pszFormat, args);
  va_end(args);
}

void CString::FormatV(LPCSTR pszFormat, va_list args) {
  // Formatting then appends to an empty string, so a null format or a formatting error leaves the
  // result empty.
  m_str.clear();
  AppendFormatV(pszFormat, args);
}

void CString::AppendFormatV(LPCSTR pszFormat, va_list args) {
  if (pszFormat == nullptr) {
    return;
  }
  va_list copy;
  // The first vsnprintf uses up the list it is given, so it works on a copy and args stays fresh
  // for the second pass.
  va_copy(copy, args);
  char small[256];
  const int needed = std::vsnprintf(small, sizeof small, pszFormat, copy);
  va_end(copy);
  if (needed < 0) {
    return;
  }
  // The needed length excludes the terminator, so 255 characters still fit in the 256-byte buffer
  // while 256 go to the heap buffer of 257.
  if (static_cast<std::size_t>(needed) < sizeof small) {
    m_str.append(small, static_cast<std::size_t>(needed));
    return;
  }
  std::vector<char> big(static_cast<std::size_t>(needed) + 1);
  std::vsnprintf(big.data(), big.size(), pszFormat, args);
  m_str.append(big.data(), static_cast<std::size_t>(needed));
}

BOOL CString::LoadString(UINT nID) {
  std::string text;
  // m_str is assigned only on success, so a failed load keeps the previous text.
  if (FindStringInResourceChain(nID, &text)) {
    m_str = text;
    return TRUE;
  }
  return FALSE;
}

LPSTR CString::GetBuffer(int nMinBufLength) {
  if (nMinBufLength > GetLength()) {
    // The length itself grows, padded with zero bytes. "abc" with a minimum of 10 has length 10
    // until ReleaseBuffer finds the first zero byte and cuts it back to 3.
    m_str.resize(static_cast<std::size_t>(nMinBufLength));
  }
  return m_str.data();
}

LPSTR CString::GetBuffer() {
  return m_str.data();
}

LPSTR CString::GetBufferSetLength(int nNewLength) {
  m_str.resize(static_cast<std::size_t>(std::max(nNewLength, 0)));
  return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength) {
  if (nNewLength < 0) {
    // A negative length means to measure up to the first zero byte, without looking past the
    // current size.
    m_str.resize(strnlen(m_str.c_str(), m_str.size()));
  } else {
    // Can shorten the string but not lengthen it beyond the buffer handed out.
    m_str.resize(std::min(static_cast<std::size_t>(nNewLength), m_str.size()));
  }
}

void CString::Preallocate(int nLength) {
  if (nLength > 0) {
    // Reserves capacity only; the length and the text stay the same.
    m_str.reserve(static_cast<std::size_t>(nLength));
  }
}

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, LPCSTR b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(LPCSTR a, const CString& b) {
  // Goes through the pointer constructor, so a null left side counts as empty and a resource
  // identifier is loaded.
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, char b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(char a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
