// The framework's ANSI string: a byte string with the framework's indices, clamping rules
// and printf formatting.
#pragma once

#include <cstdarg>
#include <string>

#include "platform/win32/WinTypes.h"

// Holds a byte string in one std::string and puts the MFC string interface, with int indices and
// lengths, on top of it. The formatting templates pass each argument through layvane_format::Arg
// and hand the results to the private FormatInternal. The relational operators all reduce to
// Compare, and the implicit conversion to LPCSTR lets a string stand where a C string is expected.
// GetBuffer gives writable characters, and ReleaseBuffer must follow to settle the length.
class CString;

namespace layvane_format {
// Strings travel through printf's "..." as their characters, as they do in the framework.
template <typename T>
inline const T& Arg(const T& value) {
  // Hands back the same reference, so nothing is copied here; the usual promotions (char to int,
  // float to double, array to pointer) happen when the value enters the "...".
  return value;
}
// Declared ahead of the class because the Format templates call it by its qualified name, which
// finds only overloads declared before them. Without it the generic template would match and a
// whole CString object would go into the "...".
inline LPCSTR Arg(const CString& value);
}  // namespace layvane_format

class CString {
 public:
  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  // A null pointer gives an empty string; a small integer made into a pointer
  // (MAKEINTRESOURCE) loads that string resource.
  CString(LPCSTR psz);  // NOLINT(google-explicit-constructor)
  CString(LPCSTR pch, int nLength);
  CString(const unsigned char* psz);  // NOLINT(google-explicit-constructor)
  explicit CString(char ch, int nRepeat = 1);
  ~CString() = default;

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(LPCSTR psz);
  CString& operator=(const unsigned char* psz);
  CString& operator=(char ch);

  // Counts bytes, so a character that takes two bytes in a multibyte code page adds 2.
  int GetLength() const { return static_cast<int>(m_str.size()); }
  BOOL IsEmpty() const { return m_str.empty() ? TRUE : FALSE; }
  void Empty() { m_str.clear(); }
  // The pointer belongs to this string and is good only until the string is changed or destroyed.
  LPCSTR GetString() const { return m_str.c_str(); }
  // On a temporary, as in (a + b), the pointer lasts only to the end of the full expression, so it
  // must not be stored.
  operator LPCSTR() const { return m_str.c_str(); }  // NOLINT(google-explicit-constructor)

  char GetAt(int nIndex) const;
  void SetAt(int nIndex, char ch);
  // Gives the byte by value, so s[0] = 'x' does not compile; writes go through SetAt.
  char operator[](int nIndex) const { return GetAt(nIndex); }

  CString& operator+=(const CString& s);
  CString& operator+=(LPCSTR psz);
  CString& operator+=(char ch);
  void Append(LPCSTR psz);
  void Append(LPCSTR psz, int nLength);
  void AppendChar(char ch) { m_str.push_back(ch); }
  void SetString(LPCSTR psz);
  void SetString(LPCSTR psz, int nLength);

  // Comparisons: <0, 0, >0 as strcmp; NoCase folds ASCII letters; Collate uses the C locale order.
  int Compare(LPCSTR psz) const;
  int CompareNoCase(LPCSTR psz) const;
  int Collate(LPCSTR psz) const;
  int CollateNoCase(LPCSTR psz) const;

  CString Mid(int nFirst) const;
  CString Mid(int nFirst, int nCount) const;
  CString Left(int nCount) const;
  CString Right(int nCount) const;
  CString SpanIncluding(LPCSTR pszCharSet) const;
  CString SpanExcluding(LPCSTR pszCharSet) const;
  CString Tokenize(LPCSTR pszTokens, int& iStart) const;

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  CString& Trim();
  CString& Trim(char chTarget);
  CString& Trim(LPCSTR pszTargets);
  CString& TrimLeft();
  CString& TrimLeft(char chTarget);
  CString& TrimLeft(LPCSTR pszTargets);
  CString& TrimRight();
  CString& TrimRight(char chTarget);
  CString& TrimRight(LPCSTR pszTargets);

  int Replace(char chOld, char chNew);
  int Replace(LPCSTR pszOld, LPCSTR pszNew);
  int Remove(char ch);
  int Insert(int nIndex, char ch);
  int Insert(int nIndex, LPCSTR psz);
  int Delete(int nIndex, int nCount = 1);

  int Find(char ch, int nStart = 0) const;
  int Find(LPCSTR pszSub, int nStart = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(LPCSTR pszCharSet) const;

  template <typename... Args>
  void Format(LPCSTR pszFormat, const Args&... args) {
    FormatInternal(pszFormat, layvane_format::Arg(args)...);
  }
  template <typename... Args>
  void Format(UINT nFormatID, const Args&... args) {
    // When the id has no string resource, format stays empty and the arguments meet an empty
    // pattern.
    CString format;
    format.LoadString(nFormatID);
    FormatInternal(format.GetString(), layvane_format::Arg(args)...);
  }
  template <typename... Args>
  void AppendFormat(LPCSTR pszFormat, const Args&... args) {
    // Formatting goes to a separate string first, so an argument may point into this one: with s
    // holding "ab", s.AppendFormat("%s", s) reads "ab" before m_str grows and leaves "abab".
    CString more;
    more.FormatInternal(pszFormat, layvane_format::Arg(args)...);
    m_str += more.m_str;
  }
  void FormatV(LPCSTR pszFormat, va_list args);
  void AppendFormatV(LPCSTR pszFormat, va_list args);

  // The string resource of this id from the resource chain; FALSE (string unchanged)
  // when there is none.
  BOOL LoadString(UINT nID);

  // Direct access to the characters. The buffer holds at least nMinBufLength characters
  // and a terminator; ReleaseBuffer(-1) takes the length up to the first zero byte.
  LPSTR GetBuffer(int nMinBufLength);
  LPSTR GetBuffer();
  LPSTR GetBufferSetLength(int nNewLength);
  void ReleaseBuffer(int nNewLength = -1);
  void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength); }
  LPSTR LockBuffer() { return GetBuffer(); }
  // Does nothing, so the length is not taken anew after writing through LockBuffer; ReleaseBuffer
  // does that.
  void UnlockBuffer() {}
  void FreeExtra() { m_str.shrink_to_fit(); }
  void Preallocate(int nLength);
  // Leaves out the terminator, and may exceed GetLength even for an empty string.
  int GetAllocLength() const { return static_cast<int>(m_str.capacity()); }

  const std::string& str() const { return m_str; }

 private:
  // C varargs carry no types, so each argument must match its conversion in pszFormat: a 64-bit
  // value needs %lld, not %d.
  void FormatInternal(LPCSTR pszFormat, ...);

  std::string m_str;
};

inline LPCSTR layvane_format::Arg(const CString& value) {
  return value.GetString();
}

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCSTR b);
CString operator+(LPCSTR a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
inline bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
inline bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CString& a, LPCSTR b) { return a.Compare(b) != 0; }
inline bool operator!=(LPCSTR a, const CString& b) { return b.Compare(a) != 0; }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, LPCSTR b) { return a.Compare(b) < 0; }
// Compare is a member, so the operands swap and the test is mirrored: for "a" < b with b holding
// "b", b.Compare("a") is positive and the answer is true.
inline bool operator<(LPCSTR a, const CString& b) { return b.Compare(a) > 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, LPCSTR b) { return a.Compare(b) > 0; }
inline bool operator>(LPCSTR a, const CString& b) { return b.Compare(a) < 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator<=(const CString& a, LPCSTR b) { return a.Compare(b) <= 0; }
inline bool operator<=(LPCSTR a, const CString& b) { return b.Compare(a) >= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
inline bool operator>=(const CString& a, LPCSTR b) { return a.Compare(b) >= 0; }
inline bool operator>=(LPCSTR a, const CString& b) { return b.Compare(a) <= 0; }

// Hash for unordered containers keyed by CString.
template <>
struct std::hash<CString> {
  // Hashes the stored bytes without case folding, so a container that should treat "Abc" and "abc"
  // as one key needs its own hash and equality.
  std::size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
