// The framework's archive: buffered, little-endian binary storage of values, strings
// and objects with their classes, byte for byte in the framework's format.
#pragma once

#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/mfc/CFile.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Exceptions.h"

class CDocument;

class CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

  CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
  // Flushes a storing archive unless bNoFlushOnDelete; errors then are dropped, so
  // code that must know calls Close() itself.
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (m_nMode & load) != 0 ? TRUE : FALSE; }
  BOOL IsStoring() const { return (m_nMode & load) == 0 ? TRUE : FALSE; }
  BOOL IsByteSwapping() const { return FALSE; }
  BOOL IsBufferEmpty() const { return m_nBufPos >= m_nBufLen ? TRUE : FALSE; }
  CFile* GetFile() const { return m_pFile; }

  // The schema of the object being read; a second call answers (UINT)-1.
  UINT GetObjectSchema();
  void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

  // Raw bytes. Read answers how many arrived (fewer only at the end of the data).
  UINT Read(void* lpBuf, UINT nMax);
  void Write(const void* lpBuf, UINT nMax);
  void Flush();
  void Close();
  void Abort();

  // Text lines: WriteString writes the characters only; ReadString(CString&) strips the
  // line end and answers FALSE at the end of the data; the buffer form keeps '\n'.
  void WriteString(LPCTSTR lpsz);
  LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
  BOOL ReadString(CString& rString);

  // What a loading archive still has to read: its buffer and the rest of its file. Readers
  // check a stored length or count against it before they act on it; (ULONGLONG)-1 when the
  // file cannot tell its length.
  ULONGLONG GetBytesLeft() const;

  // Element counts: a WORD, or 0xFFFF and a DWORD for larger counts.
  void WriteCount(DWORD_PTR dwCount);
  DWORD_PTR ReadCount();
  // A count of elements that each take at least nMinElementBytes in the archive: one that
  // the rest of the data cannot hold is damage (the end-of-file exception), found before
  // anyone allocates for it.
  DWORD_PTR ReadCount(UINT nMinElementBytes);

  void WriteObject(const CObject* pOb);
  // Reads an object (or a reference to one read before, or null); pClassRefRequested,
  // when given, is the class the object must derive from.
  CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
  void WriteClass(const CRuntimeClass* pClassRef);
  CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                           DWORD* pObTag = nullptr);
  void SerializeClass(const CRuntimeClass* pClassRef);
  // Enters an object that is not itself archived, so later references to it resolve.
  void MapObject(const CObject* pOb);

  // Fixed-width values. `long` is left out on purpose: it is 4 bytes in the stored files
  // and 8 here, so callers say which width they mean.
  CArchive& operator<<(BYTE by) { return Put(by); }
  CArchive& operator<<(char ch) { return Put(ch); }
  CArchive& operator<<(signed char ch) { return Put(ch); }
  CArchive& operator<<(bool b) { return Put(static_cast<BYTE>(b ? 1 : 0)); }
  CArchive& operator<<(WORD w) { return Put(w); }
  CArchive& operator<<(short w) { return Put(w); }
  CArchive& operator<<(int i) { return Put(static_cast<std::int32_t>(i)); }
  CArchive& operator<<(unsigned int u) { return Put(static_cast<std::uint32_t>(u)); }
  CArchive& operator<<(long long ll) { return Put(static_cast<std::int64_t>(ll)); }
  CArchive& operator<<(unsigned long long ull) { return Put(static_cast<std::uint64_t>(ull)); }
  CArchive& operator<<(float f) { return Put(f); }
  CArchive& operator<<(double d) { return Put(d); }
  CArchive& operator<<(long) = delete;
  CArchive& operator<<(unsigned long) = delete;

  CArchive& operator>>(BYTE& by) { return Get(by); }
  CArchive& operator>>(char& ch) { return Get(ch); }
  CArchive& operator>>(signed char& ch) { return Get(ch); }
  CArchive& operator>>(bool& b);
  CArchive& operator>>(WORD& w) { return Get(w); }
  CArchive& operator>>(short& w) { return Get(w); }
  CArchive& operator>>(int& i) { return Get(i); }
  CArchive& operator>>(unsigned int& u) { return Get(u); }
  CArchive& operator>>(long long& ll) { return Get(ll); }
  CArchive& operator>>(unsigned long long& ull) { return Get(ull); }
  CArchive& operator>>(float& f) { return Get(f); }
  CArchive& operator>>(double& d) { return Get(d); }
  CArchive& operator>>(long&) = delete;
  CArchive& operator>>(unsigned long&) = delete;

  // Pointers that are not objects would otherwise be stored silently as a bool.
  template <typename T>
    requires(!std::is_base_of_v<CObject, std::remove_cv_t<T>>)
  CArchive& operator<<(T*) = delete;

  CDocument* m_pDocument = nullptr;

 private:
  template <typename T>
  CArchive& Put(T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    Write(&value, sizeof value);
    return *this;
  }
  template <typename T>
  CArchive& Get(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    ReadExactly(&value, sizeof value);
    return *this;
  }

  // Reads all nCount bytes or throws the end-of-file archive exception.
  void ReadExactly(void* lpBuf, UINT nCount);
  void FillBuffer();
  void CheckStoring() const;
  void CheckLoading() const;
  [[noreturn]] void Fail(int cause) const;
  void CheckMapCount() const;

  struct LoadEntry {
    CRuntimeClass* pClass;  // set for a class entry
    CObject* pObject;       // set for an object entry (null for the null entry)
    UINT nSchema;
  };

  CFile* m_pFile;
  UINT m_nMode;
  CString m_strFileName;
  std::vector<BYTE> m_buffer;
  std::size_t m_nBufPos = 0;  // next byte to read, or bytes pending when storing
  std::size_t m_nBufLen = 0;  // bytes held when loading
  UINT m_nObjectSchema = static_cast<UINT>(-1);
  DWORD m_nMapCount = 1;
  int m_nDepth = 0;
  std::unordered_map<const void*, DWORD> m_storeMap;
  std::vector<LoadEntry> m_loadArray;
};

// The framework's string form: the length in 1, 3 or 7 bytes (0xFF escapes), then the
// characters without a terminator.
CArchive& operator<<(CArchive& ar, const CString& string);
CArchive& operator<<(CArchive& ar, LPCSTR string);
CArchive& operator>>(CArchive& ar, CString& string);

CArchive& operator<<(CArchive& ar, const CObject* pOb);
CArchive& operator>>(CArchive& ar, CObject*& pOb);
CArchive& operator>>(CArchive& ar, const CObject*& pOb);

// Points, sizes and rectangles as their LONG fields.
CArchive& operator<<(CArchive& ar, const POINT& point);
CArchive& operator>>(CArchive& ar, POINT& point);
CArchive& operator<<(CArchive& ar, const SIZE& size);
CArchive& operator>>(CArchive& ar, SIZE& size);
CArchive& operator<<(CArchive& ar, const RECT& rect);
CArchive& operator>>(CArchive& ar, RECT& rect);
