/*
 * Backs the collection templates with out-of-line helpers for errors, raw memory and archive
 * access, and serializes the collections that hold CObject pointers. Each Serialize here calls the
 * base first, then lets IsStoring pick the direction. The stored form is a count followed by that
 * many objects, with the key ahead of each object in a map, so the reading and writing branches
 * must change together. Counts and raw bytes pass through range and length checks on loading, and
 * these end in archive exceptions.
 */
#include "platform/mfc/Collections.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/Exceptions.h"

// Throws a standard exception, not a framework one, so a handler for framework exceptions alone
// does not see it. Operation "GetAt" with index 5 and size 3 reads "collection GetAt: index 5
// outside a collection of 3 elements".
void ThrowCollectionIndexError(const char* operation, long long index, long long size) {
  throw std::out_of_range(std::string("collection ") + operation + ": index " + std::to_string(index) +
                          " outside a collection of " + std::to_string(size) + " elements");
}

void ThrowCollectionPositionError(const char* operation) {
  throw std::out_of_range(std::string("collection ") + operation + ": no element at this position");
}

void ThrowCollectionTooLarge() { AfxThrowMemoryException(); }

void ThrowCollectionNotSerializable() { AfxThrowNotSupportedException(); }

void* AllocateCollectionBlock(size_t count, size_t elementSize) {
  // Dividing avoids the overflow that the product could hit: with a 64-bit size_t, 2^61 + 1
  // elements of 8 bytes would wrap to a request for 8 bytes. The zero test keeps the division
  // valid.
  if (elementSize != 0 && count > std::numeric_limits<size_t>::max() / elementSize) ThrowCollectionTooLarge();
  try {
    // The bytes are raw, with no constructor run. A request for zero bytes still yields a block
    // that has to be freed.
    return ::operator new(count * elementSize);
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}

// Runs no destructors, so the elements must be destroyed or moved out first. Null is accepted.
void FreeCollectionBlock(void* block) { ::operator delete(block); }

BOOL CollectionArchiveIsStoring(CArchive& ar) { return ar.IsStoring(); }

void WriteCollectionCount(CArchive& ar, int nCount) { ar.WriteCount(static_cast<DWORD_PTR>(nCount)); }

int ReadCollectionCount(CArchive& ar) {
  const DWORD_PTR nCount = ar.ReadCount();
  // Tested while still unsigned, because a count such as 0x80000000 would turn negative in the
  // cast to int.
  if (nCount > static_cast<DWORD_PTR>(std::numeric_limits<int>::max()))
    AfxThrowArchiveException(CArchiveException::badIndex);
  return static_cast<int>(nCount);
}

void WriteCollectionBytes(CArchive& ar, const void* p, size_t nBytes) {
  const BYTE* pBytes = static_cast<const BYTE*>(p);
  while (nBytes > 0) {
    // Write takes a UINT length while nBytes may be wider, so large blocks go in pieces:
    // 0x50000000 bytes become 0x40000000 and then 0x10000000.
    const UINT nPiece = nBytes > 0x40000000u ? 0x40000000u : static_cast<UINT>(nBytes);
    ar.Write(pBytes, nPiece);
    pBytes += nPiece;
    nBytes -= nPiece;
  }
}

void ReadCollectionBytes(CArchive& ar, void* p, size_t nBytes) {
  BYTE* pBytes = static_cast<BYTE*>(p);
  while (nBytes > 0) {
    const UINT nPiece = nBytes > 0x40000000u ? 0x40000000u : static_cast<UINT>(nBytes);
    // On a short read the buffer already holds whatever arrived before the exception.
    if (ar.Read(pBytes, nPiece) != nPiece) AfxThrowArchiveException(CArchiveException::endOfFile);
    pBytes += nPiece;
    nBytes -= nPiece;
  }
}



void WriteCollectionString(CArchive& ar, const CString& s) { ar << s; }

void ReadCollectionString(CArchive& ar, CString& s) { ar >> s; }

IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)

void CObArray::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    WriteCollectionCount(ar, m_nSize);
    for (int i = 0; i < m_nSize; ++i) ar.WriteObject(m_pData[i]);
  } else {
    // Objects read before a failure stay in the array, so their owner can still free them.
    LoadElements(ar, [&ar](CObject** p, int n) {
      for (int i = 0; i < n; ++i) p[i] = ar.ReadObject(nullptr);
    });
  }
}

void CObList::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    WriteCollectionCount(ar, m_nCount);
    for (CNode* p = m_pNodeHead; p != nullptr; p = p->pNext) ar.WriteObject(p->data);
  } else {
    // Head-to-tail writing and AddTail together preserve the order. Loading appends to whatever
    // the list already holds, and objects read before a failure stay in it.
    for (int n = ReadCollectionCount(ar); n > 0; --n) AddTail(ar.ReadObject(nullptr));
  }
}

void CMapStringToOb::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    WriteCollectionCount(ar, m_nCount);
    // GetNextAssoc advances pos itself, hence the empty step of the loop.
    for (POSITION pos = GetStartPosition(); pos != nullptr;) {
      CString key;
      CObject* pOb = nullptr;
      GetNextAssoc(pos, key, pOb);
      ar << key;
      ar.WriteObject(pOb);
    }
  } else {
    for (int n = ReadCollectionCount(ar); n > 0; --n) {
      CString key;
      ar >> key;
      CObject* pOb = ar.ReadObject(nullptr);
      // Setting by key makes the walk order of the stored map irrelevant. Entries already in the
      // map stay unless a loaded key equals theirs.
      SetAt(key, pOb);
    }
  }
}
