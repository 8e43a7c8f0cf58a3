/*
 * Moves bytes between a CFile and a memory buffer, and builds on that the storing and loading of
 * counts, strings, classes and linked objects. Classes and objects share one numbering in which 0
 * means null: storing finds a number by pointer in m_storeMap, loading finds an entry by number in
 * m_loadArray. Both directions must hand out numbers in the same order, so the places that add
 * entries when writing and when reading have to be changed together. Nested objects come back into
 * WriteObject and ReadObject through their Serialize.
 */
#include "platform/mfc/CArchive.h"

#include <algorithm>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the archive writes the host's byte order");

namespace {

// A 16-bit tag opens each stored object or class: 0 is null, 0xFFFF announces a class description,
// the top bit marks a class already described, and 0x7FFF says that a 32-bit number follows. Other
// values are object numbers.
constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr DWORD kBigClassTag = 0x80000000u;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kMaxMapCount = 0x3FFFFFFEu;
// Longest class name a stored class description may carry.
constexpr WORD kMaxClassNameLength = 64;
// Objects nest through their Serialize; a damaged file must not run the stack out.
constexpr int kMaxObjectDepth = 1000;
// Long strings are read in pieces, so a damaged length costs no more memory than the data has.
constexpr std::size_t kStringChunk = 64 * 1024;

// For code outside the archive's members: the exception names the archive's file.
[[noreturn]] void ThrowArchiveError(CArchive& ar, int cause) {
  AfxThrowArchiveException(cause, ar.GetFile() != nullptr ? ar.GetFile()->GetFilePath() : CString());
}

}  // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile), m_nMode(nMode) {
  if (m_pFile != nullptr) {
    m_strFileName = m_pFile->GetFilePath();
  }
  // At least 128 bytes, even for a zero or negative request.
  m_buffer.resize(static_cast<std::size_t>(std::max(nBufSize, 128)));
  // Entry 0 stands for null, so the first class or object loaded gets number 1.
  m_loadArray.push_back(LoadEntry{nullptr, nullptr, 0});
}

CArchive::~CArchive() {
  if (m_pFile == nullptr) {
    return;
  }
  if ((m_nMode & bNoFlushOnDelete) != 0) {
    Abort();
    return;
  }
  try {
    // A CException from the last flush is dropped, since it must not leave a destructor. Call
    // Close beforehand to learn of a write error.
    Close();
  } catch (CException* e) {
    e->Delete();
    Abort();
  }
}

void CArchive::Fail(int cause) const {
  AfxThrowArchiveException(cause, m_strFileName);
}

void CArchive::CheckStoring() const {
  if (m_pFile == nullptr) {
    Fail(CArchiveException::genericException);
  }
  if (!IsStoring()) {
    Fail(CArchiveException::readOnly);
  }
}

void CArchive::CheckLoading() const {
  if (m_pFile == nullptr) {
    Fail(CArchiveException::genericException);
  }
  if (!IsLoading()) {
    Fail(CArchiveException::writeOnly);
  }
}

// Asking for the schema uses it up: a second call for the same object gets UINT(-1).
UINT CArchive::GetObjectSchema() {
  const UINT schema = m_nObjectSchema;
  m_nObjectSchema = static_cast<UINT>(-1);
  return schema;
}

// Overwrites the buffer, so it may run only when everything in it has been handed out. A length of
// 0 afterwards means the end of the file.
void CArchive::FillBuffer() {
  m_nBufPos = 0;
  m_nBufLen = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
}

// Returns fewer bytes than asked for when the file runs out, without throwing. With 100 bytes left
// in a 4096-byte buffer, a request for 5000 copies those 100 and reads the other 4900 directly.
UINT CArchive::Read(void* lpBuf, UINT nMax) {
  CheckLoading();
  BYTE* out = static_cast<BYTE*>(lpBuf);
  UINT done = 0;
  while (done < nMax) {
    if (m_nBufPos >= m_nBufLen) {
      const UINT left = nMax - done;
      if (left >= m_buffer.size()) {
        // Large blocks go straight from the file.
        const UINT n = m_pFile->Read(out + done, left);
        done += n;
        break;
      }
      FillBuffer();
      if (m_nBufLen == 0) {
        break;
      }
    }
    const std::size_t n = std::min<std::size_t>(nMax - done, m_nBufLen - m_nBufPos);
    std::memcpy(out + done, m_buffer.data() + m_nBufPos, n);
    m_nBufPos += n;
    done += static_cast<UINT>(n);
  }
  return done;
}

// Turns a short read into an endOfFile exception, so the caller need not compare counts.
void CArchive::ReadExactly(void* lpBuf, UINT nCount) {
  if (Read(lpBuf, nCount) != nCount) {
    Fail(CArchiveException::endOfFile);
  }
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
  CheckStoring();
  if (nMax == 0) {
    return;
  }
  const BYTE* in = static_cast<const BYTE*>(lpBuf);
  if (m_nBufPos + nMax > m_buffer.size()) {
    // Waiting bytes go out first, or a large block written directly would land ahead of them. With
    // 100 bytes waiting in a 4096-byte buffer, a write of 4000 flushes and is then buffered, while
    // one of 5000 goes straight to the file.
    Flush();
    if (nMax >= m_buffer.size()) {
      m_pFile->Write(in, nMax);
      return;
    }
  }
  std::memcpy(m_buffer.data() + m_nBufPos, in, nMax);
  m_nBufPos += nMax;
}

void CArchive::Flush() {
  if (m_pFile == nullptr) {
    return;
  }
  if (IsStoring()) {
    if (m_nBufPos > 0) {
      const UINT n = static_cast<UINT>(m_nBufPos);
      // Cleared before the write, so that if it throws, a later flush does not send the same bytes
      // twice.
      m_nBufPos = 0;
      m_pFile->Write(m_buffer.data(), n);
    }
  } else if (m_nBufPos < m_nBufLen) {
    // Give back what was read ahead, so the file stands where the archive does.
    m_pFile->Seek(-static_cast<LONGLONG>(m_nBufLen - m_nBufPos), CFile::current);
    m_nBufPos = m_nBufLen = 0;
  }
}

// Only lets go of the CFile, which stays open for its owner. If Flush throws, the archive is still
// attached to the file.
void CArchive::Close() {
  if (m_pFile == nullptr) {
    return;
  }
  Flush();
  m_pFile = nullptr;
}

// Lets go without flushing: stored bytes still in the buffer are lost, and a loading file stays
// where the read-ahead left it.
void CArchive::Abort() {
  m_pFile = nullptr;
  m_nBufPos = m_nBufLen = 0;
}

CArchive& CArchive::operator>>(bool& b) {
  BYTE by = 0;
  Get(by);
  b = by != 0;
  return *this;
}

// Writes neither a length nor a terminator, so the text needs its own newline for ReadString to
// find its end.
void CArchive::WriteString(LPCTSTR lpsz) {
  if (lpsz != nullptr) {
    Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
  }
}

// Keeps the newline, unlike the CString overload, and drops carriage returns, which take no room.
// For "ab" followed by CR and LF, nMax 4 gives "ab" with the newline; nMax 3 gives "ab" and leaves
// CR and LF for the next call. With nMax 1 nothing is read and null comes back.
LPTSTR CArchive::ReadString(LPTSTR lpsz, UINT nMax) {
  if (lpsz == nullptr || nMax == 0) {
    return nullptr;
  }
  UINT n = 0;
  char ch = 0;
  while (n + 1 < nMax && Read(&ch, 1) == 1) {
    if (ch == '\r') {
      continue;
    }
    lpsz[n++] = ch;
    if (ch == '\n') {
      break;
    }
  }
  lpsz[n] = '\0';
  return n == 0 ? nullptr : lpsz;
}

BOOL CArchive::ReadString(CString& rString) {
  rString.Empty();
  char ch = 0;
  // Tells an empty line (TRUE with an empty string) from the end of the data (FALSE).
  bool any = false;
  while (Read(&ch, 1) == 1) {
    any = true;
    if (ch == '\n') {
      break;
    }
    if (ch != '\r') {
      rString += ch;
    }
  }
  return any ? TRUE : FALSE;
}

// The all-ones value of each width is the escape to the next wider one. A count of 65534 takes 2
// bytes; 65535 takes 6, the WORD 0xFFFF and then a DWORD.
void CArchive::WriteCount(DWORD_PTR dwCount) {
  if (dwCount < 0xFFFFu) {
    *this << static_cast<WORD>(dwCount);
    return;
  }
  *this << static_cast<WORD>(0xFFFF);
  if (dwCount < 0xFFFFFFFFu) {
    *this << static_cast<DWORD>(dwCount);
    return;
  }
  *this << static_cast<DWORD>(0xFFFFFFFFu);
  *this << static_cast<unsigned long long>(dwCount);
}

// Adds the unread part of the buffer to what lies past the file position: with a 1000-byte file
// read up to 600 and 50 bytes unread in the buffer, 450 are left. An unknown amount is given as
// the largest value, so limits compared with it refuse nothing.
ULONGLONG CArchive::GetBytesLeft() const {
  const ULONGLONG unknown = static_cast<ULONGLONG>(-1);
  if (!IsLoading() || m_pFile == nullptr) {
    return unknown;
  }
  ULONGLONG length = 0, position = 0;
  try {
    length = m_pFile->GetLength();
    position = m_pFile->GetPosition();
  } catch (CException* e) {
    e->Delete();
    return unknown;
  }
  const ULONGLONG inFile = length > position ? length - position : 0;
  return inFile + (m_nBufLen - m_nBufPos);
}

DWORD_PTR CArchive::ReadCount() {
  WORD wCount = 0;
  *this >> wCount;
  if (wCount != 0xFFFF) {
    return wCount;
  }
  DWORD dwCount = 0;
  *this >> dwCount;
  if (dwCount != 0xFFFFFFFFu) {
    return dwCount;
  }
  unsigned long long qwCount = 0;
  *this >> qwCount;
  return static_cast<DWORD_PTR>(qwCount);
}

DWORD_PTR CArchive::ReadCount(UINT nMinElementBytes) {
  const DWORD_PTR nCount = ReadCount();
  // Refuses a damaged count before the caller sets memory aside for it, dividing because a product
  // could overflow. With 100 bytes left and elements of at least 8, a count of 12 passes and 13
  // throws. A minimum of 0 turns the check off.
  if (nMinElementBytes > 0 && nCount > GetBytesLeft() / nMinElementBytes) {
    Fail(CArchiveException::endOfFile);
  }
  return nCount;
}

void CArchive::CheckMapCount() const {
  if (m_nMapCount >= kMaxMapCount) {
    Fail(CArchiveException::badIndex);
  }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
  CheckStoring();
  if (pClassRef == nullptr) {
    Fail(CArchiveException::badClass);
  }
  if (pClassRef->m_wSchema == 0xFFFFu) {
    AfxThrowNotSupportedException();  // the class was not declared serializable
  }
  auto found = m_storeMap.find(pClassRef);
  if (found != m_storeMap.end()) {
    const DWORD nClassIndex = found->second;
    // 0x7FFE is the largest index for the short form, because 0x7FFF with the class bit would read
    // as the new-class tag 0xFFFF. Larger ones carry the class bit in bit 31 of a DWORD.
    if (nClassIndex < kBigObjectTag) {
      *this << static_cast<WORD>(kClassTag | nClassIndex);
    } else {
      *this << kBigObjectTag;
      *this << static_cast<DWORD>(kBigClassTag | nClassIndex);
    }
    return;
  }
  *this << kNewClassTag;
  pClassRef->Store(*this);
  CheckMapCount();
  // Numbered after the description is written, as ReadClass adds its entry after Load.
  m_storeMap[pClassRef] = m_nMapCount++;
}

void CArchive::WriteObject(const CObject* pOb) {
  CheckStoring();
  if (pOb == nullptr) {
    *this << kNullTag;
    return;
  }
  // Objects are told apart by address, so one met again is stored as its number alone, which keeps
  // shared and circular links. An object must stay alive until storing ends, or a new one at its
  // address would be taken for it.
  auto found = m_storeMap.find(pOb);
  if (found != m_storeMap.end()) {
    const DWORD nObIndex = found->second;
    if (nObIndex < kBigObjectTag) {
      *this << static_cast<WORD>(nObIndex);
    } else {
      *this << kBigObjectTag;
      *this << nObIndex;
    }
    return;
  }
  WriteClass(pOb->GetRuntimeClass());
  CheckMapCount();
  // Entered before its data, so that references back to it from inside resolve.
  m_storeMap[pOb] = m_nMapCount++;
  const_cast<CObject*>(pOb)->Serialize(*this);
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef) {
  if (IsStoring()) {
    WriteClass(pClassRef);
  } else {
    ReadClass(pClassRef, nullptr, nullptr);
  }
}

// A null result means that the tag named an object, whose number is left in *pObTag. Otherwise the
// class is returned, and for an object its data follows in the archive.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag) {
  CheckLoading();
  // Asking for CObject asks for any object; other classes must be serializable.
  if (pClassRefRequested == RUNTIME_CLASS(CObject)) {
    pClassRefRequested = nullptr;
  }
  if (pClassRefRequested != nullptr && pClassRefRequested->m_wSchema == 0xFFFFu) {
    AfxThrowNotSupportedException();
  }
  WORD wTag = 0;
  *this >> wTag;
  DWORD obTag = 0;
  if (wTag == kBigObjectTag) {
    *this >> obTag;
  } else {
    // Moves the class bit from bit 15 to bit 31, so that both tag forms are tested alike: 0x8005
    // becomes 0x80000005, and 0x0005 stays 5.
    obTag = (static_cast<DWORD>(wTag & kClassTag) << 16) | (wTag & ~kClassTag);
  }
  if ((obTag & kBigClassTag) == 0) {
    // A reference to an object read before (or null); the caller resolves it.
    if (pObTag == nullptr) {
      Fail(CArchiveException::badIndex);
    }
    *pObTag = obTag;
    return nullptr;
  }

  CRuntimeClass* pClassRef = nullptr;
  UINT nSchema = 0;
  if (wTag == kNewClassTag) {
    pClassRef = CRuntimeClass::Load(*this, &nSchema);
    if (pClassRef == nullptr) {
      Fail(CArchiveException::badClass);
    }
    // The versionable flag is masked off before comparing. A class that has it accepts another
    // stored schema and must deal with it in Serialize; the rest need an exact match.
    const UINT ownSchema = pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA;
    if (ownSchema != nSchema && (pClassRef->m_wSchema & VERSIONABLE_SCHEMA) == 0) {
      Fail(CArchiveException::badSchema);
    }
    CheckMapCount();
    m_loadArray.push_back(LoadEntry{pClassRef, nullptr, nSchema});
    ++m_nMapCount;
  } else {
    const DWORD nClassIndex = obTag & ~kBigClassTag;
    // Entries without a class belong to objects, or to null at 0, and cannot answer a class tag.
    if (nClassIndex == 0 || nClassIndex >= m_loadArray.size() || m_loadArray[nClassIndex].pClass == nullptr) {
      Fail(CArchiveException::badIndex);
    }
    pClassRef = m_loadArray[nClassIndex].pClass;
    nSchema = m_loadArray[nClassIndex].nSchema;
  }
  if (pClassRefRequested != nullptr && !pClassRef->IsDerivedFrom(pClassRefRequested)) {
    Fail(CArchiveException::badClass);
  }
  if (pSchema != nullptr) {
    *pSchema = nSchema;
  } else {
    // With no place given for it, the schema waits here for GetObjectSchema.
    m_nObjectSchema = nSchema;
  }
  if (pObTag != nullptr) {
    *pObTag = obTag;
  }
  return pClassRef;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
  UINT nSchema = 0;
  DWORD obTag = 0;
  CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
  if (pClassRef == nullptr) {
    if (obTag == 0) {
      return nullptr;
    }
    // A back reference must name an object entry, never a class entry.
    if (obTag >= m_loadArray.size() || m_loadArray[obTag].pObject == nullptr) {
      Fail(CArchiveException::badIndex);
    }
    CObject* pOb = m_loadArray[obTag].pObject;
    // An object read earlier may have been asked for as another class, so it is checked against
    // this request as well.
    if (pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested)) {
      Fail(CArchiveException::badClass);
    }
    return pOb;
  }
  if (m_nDepth >= kMaxObjectDepth) {
    Fail(CArchiveException::genericException);
  }
  CObject* pOb = pClassRef->CreateObject();
  if (pOb == nullptr) {
    Fail(CArchiveException::badClass);  // the class cannot be created from a file
  }
  CheckMapCount();
  // Kept as an index, because nested reads grow m_loadArray and can move its entries. In a fresh
  // archive the first object has its class at 1 and itself at 2; if it nests nothing, a second
  // object of that class is tagged 0x8001 and becomes 3.
  const std::size_t entry = m_loadArray.size();
  m_loadArray.push_back(LoadEntry{nullptr, pOb, nSchema});
  ++m_nMapCount;
  // A nested read sets a schema of its own; restoring this one lets the outer Serialize still ask
  // for its schema after reading a child.
  const UINT nSchemaSave = m_nObjectSchema;
  m_nObjectSchema = nSchema;
  ++m_nDepth;
  try {
    pOb->Serialize(*this);
  } catch (...) {
    --m_nDepth;
    m_nObjectSchema = nSchemaSave;
    // Nobody else holds the half-read object: it goes, and no later reference can reach it.
    m_loadArray[entry].pObject = nullptr;
    delete pOb;
    throw;
  }
  --m_nDepth;
  m_nObjectSchema = nSchemaSave;
  return pOb;
}

// Numbers an object without storing its data, so that later links to it resolve. Storing and
// loading must call this at the same point, or the numbers after it no longer agree.
void CArchive::MapObject(const CObject* pOb) {
  if (IsStoring()) {
    if (pOb != nullptr && m_storeMap.find(pOb) == m_storeMap.end()) {
      CheckMapCount();
      m_storeMap[pOb] = m_nMapCount++;
    }
  } else {
    CheckMapCount();
    m_loadArray.push_back(LoadEntry{nullptr, const_cast<CObject*>(pOb), 0});
    ++m_nMapCount;
  }
}

// Writes the schema, the name's length and the name without a terminator, in the order Load reads
// them. The cast to 16 bits leaves out the versionable flag.
void CRuntimeClass::Store(CArchive& ar) const {
  const WORD nLen = static_cast<WORD>(std::strlen(m_lpszClassName));
  ar << static_cast<WORD>(m_wSchema);
  ar << nLen;
  ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
  WORD wSchema = 0;
  WORD nLen = 0;
  ar >> wSchema;
  ar >> nLen;
  // Checked before the read, because the name goes into a fixed array. A length of 63 passes and
  // 64 throws.
  if (nLen >= kMaxClassNameLength) {
    ThrowArchiveError(ar, CArchiveException::badClass);
  }
  char name[kMaxClassNameLength + 1];
  if (ar.Read(name, nLen) != nLen) {
    ThrowArchiveError(ar, CArchiveException::endOfFile);
  }
  name[nLen] = '\0';
  if (pwSchemaNum != nullptr) {
    *pwSchemaNum = wSchema;
  }
  return FromName(name);
}

CObject* AfxReadObject(CArchive& ar, const CRuntimeClass* pClassRefRequested) {
  return ar.ReadObject(pClassRefRequested);
}

// The length takes one byte below 255, otherwise 0xFF and a WORD, or 0xFF, 0xFFFF and a DWORD. A
// text of 300 characters starts with the bytes FF 2C 01.
CArchive& operator<<(CArchive& ar, const CString& string) {
  const std::size_t nLength = static_cast<std::size_t>(string.GetLength());
  if (nLength < 255) {
    ar << static_cast<BYTE>(nLength);
  } else if (nLength < 0xFFFE) {
    // 0xFFFE is kept for the marker of wide-character strings.
    ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(nLength);
  } else {
    ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(nLength);
  }
  ar.Write(string.GetString(), static_cast<UINT>(nLength));
  return ar;
}

// A null pointer is stored as an empty string and so reads back as one.
CArchive& operator<<(CArchive& ar, LPCSTR string) {
  return ar << CString(string != nullptr ? string : "");
}

namespace {

// The length that follows a string's prefix; a wide-character marker sets *pCharSize to 2.
std::size_t ReadStringLength(CArchive& ar, int* pCharSize) {
  *pCharSize = 1;
  BYTE bLen = 0;
  ar >> bLen;
  if (bLen < 0xFF) {
    return bLen;
  }
  WORD wLen = 0;
  ar >> wLen;
  if (wLen == 0xFFFE) {
    *pCharSize = 2;
    // After the wide marker a new length prefix starts, again with one byte: FF FE FF 05 means
    // five characters of two bytes each.
    ar >> bLen;
    if (bLen < 0xFF) {
      return bLen;
    }
    ar >> wLen;
  }
  if (wLen < 0xFFFF) {
    return wLen;
  }
  DWORD dwLen = 0;
  ar >> dwLen;
  if (dwLen < 0xFFFFFFFFu) {
    return dwLen;
  }
  // Strings of 4 GB and more cannot be held by a CString; the file is damaged.
  ThrowArchiveError(ar, CArchiveException::genericException);
}

}  // namespace

CArchive& operator>>(CArchive& ar, CString& string) {
  int nCharSize = 1;
  const std::size_t nLength = ReadStringLength(ar, &nCharSize);
  const std::size_t nBytes = nLength * static_cast<std::size_t>(nCharSize);
  // A length beyond the end of the data is refused before anything is read for it.
  if (nBytes > ar.GetBytesLeft()) {
    ThrowArchiveError(ar, CArchiveException::endOfFile);
  }
  std::string bytes;
  while (bytes.size() < nBytes) {
    const std::size_t piece = std::min(kStringChunk, nBytes - bytes.size());
    const std::size_t old = bytes.size();
    bytes.resize(old + piece);
    if (ar.Read(bytes.data() + old, static_cast<UINT>(piece)) != piece) {
      ThrowArchiveError(ar, CArchiveException::endOfFile);
    }
  }
  if (nCharSize == 2) {
    // Wide characters narrow to one byte each; those beyond one byte become '?'.
    std::string narrow;
    narrow.reserve(nLength);
    for (std::size_t i = 0; i < nLength; ++i) {
      const unsigned lo = static_cast<unsigned char>(bytes[2 * i]);
      const unsigned hi = static_cast<unsigned char>(bytes[2 * i + 1]);
      // The low byte comes first: 41 00 becomes 'A', while AC 20 becomes '?'.
      narrow.push_back(hi == 0 ? static_cast<char>(lo) : '?');
    }
    bytes.swap(narrow);
  }
  // Set only once all bytes are in, so a failed read leaves the caller's string as it was.
  string.SetString(bytes.data(), static_cast<int>(bytes.size()));
  return ar;
}

CArchive& operator<<(CArchive& ar, const CObject* pOb) {
  ar.WriteObject(pOb);
  return ar;
}

// Accepts an object of whatever class; a caller that needs a certain one passes it to ReadObject
// instead.
CArchive& operator>>(CArchive& ar, CObject*& pOb) {
  pOb = ar.ReadObject(nullptr);
  return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& pOb) {
  pOb = ar.ReadObject(nullptr);
  return ar;
}

CArchive& operator<<(CArchive& ar, const POINT& point) {
  return ar << static_cast<int>(point.x) << static_cast<int>(point.y);
}
CArchive& operator>>(CArchive& ar, POINT& point) {
  // Read into int, the type that was stored, since the POINT members may have another integer
  // type.
  int x = 0;
  int y = 0;
  ar >> x >> y;
  point.x = x;
  point.y = y;
  return ar;
}
CArchive& operator<<(CArchive& ar, const SIZE& size) {
  return ar << static_cast<int>(size.cx) << static_cast<int>(size.cy);
}
CArchive& operator>>(CArchive& ar, SIZE& size) {
  int cx = 0;
  int cy = 0;
  ar >> cx >> cy;
  size.cx = cx;
  size.cy = cy;
  return ar;
}
CArchive& operator<<(CArchive& ar, const RECT& rect) {
  return ar << static_cast<int>(rect.left) << static_cast<int>(rect.top) << static_cast<int>(rect.right)
            << static_cast<int>(rect.bottom);
}
CArchive& operator>>(CArchive& ar, RECT& rect) {
  // Filled in stored order: left, top, right, bottom.
  int v[4] = {};
  ar >> v[0] >> v[1] >> v[2] >> v[3];
  rect.left = v[0];
  rect.top = v[1];
  rect.right = v[2];
  rect.bottom = v[3];
  return ar;
}
