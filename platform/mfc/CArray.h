// The framework's growable arrays: the by-value template, its typed-pointer wrapper and the
// named arrays of pointers and integers.
#pragma once

#include "platform/mfc/CollectionBase.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
  static_assert(alignof(TYPE) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
                "array storage is not aligned for this element type");

 public:
  CArray() = default;
  CArray(const CArray&) = delete;
  CArray& operator=(const CArray&) = delete;
  ~CArray() override { RemoveAll(); }

  // The count as the archive stores it, then the elements (SerializeElements).
  void Serialize(CArchive& ar) override;

  int GetSize() const { return m_nSize; }
  int GetCount() const { return m_nSize; }
  BOOL IsEmpty() const { return m_nSize == 0; }
  int GetUpperBound() const { return m_nSize - 1; }

  // Grows or shrinks to nNewSize elements; nGrowBy (when not -1) becomes the growth step.
  void SetSize(int nNewSize, int nGrowBy = -1);
  void FreeExtra();
  void RemoveAll() { SetSize(0, -1); }

  const TYPE& GetAt(int nIndex) const { return m_pData[CheckedIndex("GetAt", nIndex)]; }
  TYPE& GetAt(int nIndex) { return m_pData[CheckedIndex("GetAt", nIndex)]; }
  void SetAt(int nIndex, ARG_TYPE newElement) { m_pData[CheckedIndex("SetAt", nIndex)] = newElement; }
  const TYPE& ElementAt(int nIndex) const { return m_pData[CheckedIndex("ElementAt", nIndex)]; }
  TYPE& ElementAt(int nIndex) { return m_pData[CheckedIndex("ElementAt", nIndex)]; }
  const TYPE& operator[](int nIndex) const { return m_pData[CheckedIndex("operator[]", nIndex)]; }
  TYPE& operator[](int nIndex) { return m_pData[CheckedIndex("operator[]", nIndex)]; }

  const TYPE* GetData() const { return m_pData; }
  TYPE* GetData() { return m_pData; }

  void SetAtGrow(int nIndex, ARG_TYPE newElement);
  int Add(ARG_TYPE newElement) {
    const int nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
  }
  int Append(const CArray& src);
  void Copy(const CArray& src);

  void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1);
  void RemoveAt(int nIndex, int nCount = 1);
  void InsertAt(int nStartIndex, const CArray* pNewArray);

 protected:
  TYPE* m_pData = nullptr;
  int m_nSize = 0;
  int m_nMaxSize = 0;
  int m_nGrowBy = 0;

 private:
  int CheckedIndex(const char* operation, int nIndex) const {
    if (nIndex < 0 || nIndex >= m_nSize) ThrowCollectionIndexError(operation, nIndex, m_nSize);
    return nIndex;
  }
  static int AddCounts(int a, int b) {
    if (b > 0 && a > 0x7FFFFFFF - b) ThrowCollectionTooLarge();
    return a + b;
  }
  // Capacity for at least nNewSize elements, by the framework's growth rule.
  void Reserve(int nNewSize);
  // Room for nCount default elements at nIndex (growing the array when nIndex is past the end).
  void InsertGap(int nIndex, int nCount);

 protected:
  // Reads a count and then the elements chunk by chunk through readChunk(first, count).
  template <class ReadChunk>
  void LoadElements(CArchive& ar, ReadChunk&& readChunk) {
    const int nCount = ReadCollectionCount(ar);
    SetSize(0, -1);
    for (int nDone = 0; nDone < nCount;) {
      const int nChunk = collection_detail::NextLoadChunk(nDone, nCount);
      SetSize(nDone + nChunk, -1);
      readChunk(m_pData + nDone, nChunk);
      nDone += nChunk;
    }
  }
  void Reallocate(int nNewMax);
};

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Reallocate(int nNewMax) {
  TYPE* pNewData = static_cast<TYPE*>(AllocateCollectionBlock(static_cast<size_t>(nNewMax), sizeof(TYPE)));
  for (int i = 0; i < m_nSize; ++i) collection_detail::RelocateOne(pNewData + i, m_pData + i);
  FreeCollectionBlock(m_pData);
  m_pData = pNewData;
  m_nMaxSize = nNewMax;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Reserve(int nNewSize) {
  if (nNewSize <= m_nMaxSize) return;
  if (m_pData == nullptr) {
    Reallocate(nNewSize > m_nGrowBy ? nNewSize : m_nGrowBy);
    return;
  }
  int nGrowBy = m_nGrowBy;
  if (nGrowBy == 0) {
    // No step given: grow by an eighth of the size, at least 4 and at most 1024.
    nGrowBy = m_nSize / 8;
    nGrowBy = nGrowBy < 4 ? 4 : (nGrowBy > 1024 ? 1024 : nGrowBy);
  }
  int nNewMax = m_nMaxSize <= 0x7FFFFFFF - nGrowBy ? m_nMaxSize + nGrowBy : 0x7FFFFFFF;
  if (nNewMax < nNewSize) nNewMax = nNewSize;
  Reallocate(nNewMax);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(int nNewSize, int nGrowBy) {
  if (nNewSize < 0) ThrowCollectionIndexError("SetSize", nNewSize, m_nSize);
  if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
  if (nNewSize == 0) {
    collection_detail::DestroyRange(m_pData, m_nSize);
    FreeCollectionBlock(m_pData);
    m_pData = nullptr;
    m_nSize = m_nMaxSize = 0;
    return;
  }
  if (nNewSize > m_nSize) {
    Reserve(nNewSize);
    collection_detail::ConstructRange(m_pData + m_nSize, nNewSize - m_nSize);
  } else {
    collection_detail::DestroyRange(m_pData + nNewSize, m_nSize - nNewSize);
  }
  m_nSize = nNewSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra() {
  if (m_nSize == m_nMaxSize) return;
  if (m_nSize == 0) {
    FreeCollectionBlock(m_pData);
    m_pData = nullptr;
    m_nMaxSize = 0;
    return;
  }
  Reallocate(m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(int nIndex, ARG_TYPE newElement) {
  if (nIndex < 0) ThrowCollectionIndexError("SetAtGrow", nIndex, m_nSize);
  if (nIndex >= m_nSize) {
    if (collection_detail::PointsInto(&newElement, m_pData, m_nSize)) {
      // The argument lives in the storage that is about to move.
      TYPE copy{};
      copy = newElement;
      SetSize(AddCounts(nIndex, 1), -1);
      m_pData[nIndex] = copy;
      return;
    }
    SetSize(AddCounts(nIndex, 1), -1);
  }
  m_pData[nIndex] = newElement;
}

template <class TYPE, class ARG_TYPE>
int CArray<TYPE, ARG_TYPE>::Append(const CArray& src) {
  const int nOldSize = m_nSize;
  if (this == &src) {
    SetSize(AddCounts(m_nSize, nOldSize));
    for (int i = 0; i < nOldSize; ++i) m_pData[nOldSize + i] = m_pData[i];
    return nOldSize;
  }
  SetSize(AddCounts(m_nSize, src.m_nSize));
  for (int i = 0; i < src.m_nSize; ++i) m_pData[nOldSize + i] = src.m_pData[i];
  return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src) {
  if (this == &src) return;
  SetSize(src.m_nSize);
  for (int i = 0; i < src.m_nSize; ++i) m_pData[i] = src.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertGap(int nIndex, int nCount) {
  if (nIndex >= m_nSize) {
    // Past the end: the array grows to cover the new elements.
    SetSize(AddCounts(nIndex, nCount), -1);
    return;
  }
  const int nOldSize = m_nSize;
  Reserve(AddCounts(m_nSize, nCount));
  for (int i = nOldSize - 1; i >= nIndex; --i) collection_detail::RelocateOne(m_pData + i + nCount, m_pData + i);
  collection_detail::ConstructRange(m_pData + nIndex, nCount);
  m_nSize = nOldSize + nCount;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nIndex, ARG_TYPE newElement, int nCount) {
  if (nIndex < 0) ThrowCollectionIndexError("InsertAt", nIndex, m_nSize);
  if (nCount < 0) ThrowCollectionIndexError("InsertAt (count)", nCount, m_nSize);
  if (nCount == 0) return;
  if (collection_detail::PointsInto(&newElement, m_pData, m_nSize)) {
    // The argument lives in the storage that is about to move.
    TYPE copy{};
    copy = newElement;
    InsertGap(nIndex, nCount);
    for (int i = 0; i < nCount; ++i) m_pData[nIndex + i] = copy;
    return;
  }
  InsertGap(nIndex, nCount);
  for (int i = 0; i < nCount; ++i) m_pData[nIndex + i] = newElement;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(int nIndex, int nCount) {
  if (nIndex < 0 || nCount < 0 || nIndex > m_nSize || nCount > m_nSize - nIndex)
    ThrowCollectionIndexError("RemoveAt", nIndex, m_nSize);
  if (nCount == 0) return;
  collection_detail::DestroyRange(m_pData + nIndex, nCount);
  for (int i = nIndex + nCount; i < m_nSize; ++i) collection_detail::RelocateOne(m_pData + i - nCount, m_pData + i);
  m_nSize -= nCount;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nStartIndex, const CArray* pNewArray) {
  if (pNewArray == nullptr) ThrowCollectionPositionError("InsertAt (null array)");
  if (nStartIndex < 0) ThrowCollectionIndexError("InsertAt", nStartIndex, m_nSize);
  if (pNewArray->m_nSize == 0) return;
  if (pNewArray == this) {
    // Inserting an array into itself: take a snapshot first, the storage is about to move.
    CArray snapshot;
    snapshot.Copy(*this);
    InsertAt(nStartIndex, &snapshot);
    return;
  }
  InsertGap(nStartIndex, pNewArray->m_nSize);
  for (int i = 0; i < pNewArray->m_nSize; ++i) m_pData[nStartIndex + i] = pNewArray->m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (CollectionArchiveIsStoring(ar)) {
    WriteCollectionCount(ar, m_nSize);
    SerializeElements<TYPE>(ar, m_pData, m_nSize);
  } else {
    LoadElements(ar, [&ar](TYPE* p, int n) { SerializeElements<TYPE>(ar, p, n); });
  }
}

// Arrays of untyped pointers and of plain values; the value arrays archive as the count and
// then the values, little-endian.
class CPtrArray : public CArray<void*, void*> {
  DECLARE_DYNAMIC(CPtrArray)
};
class CDWordArray : public CArray<DWORD, DWORD> {
  DECLARE_SERIAL(CDWordArray)
};
class CWordArray : public CArray<WORD, WORD> {
  DECLARE_SERIAL(CWordArray)
};
class CByteArray : public CArray<BYTE, BYTE> {
  DECLARE_SERIAL(CByteArray)
};
class CUIntArray : public CArray<UINT, UINT> {
  DECLARE_DYNAMIC(CUIntArray)
};
// Archived as the count and then each string in the archive's string form.
class CStringArray : public CArray<CString, const CString&> {
  DECLARE_SERIAL(CStringArray)
};

// An array of objects; archived as the count and then each object with its run-time class,
// so that loading creates objects of the stored classes.
class CObArray : public CArray<CObject*, CObject*> {
  DECLARE_SERIAL(CObArray)
 public:
  void Serialize(CArchive& ar) override;
};

// An array of pointers of one type over one of the named pointer arrays.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
  using Base = BASE_CLASS;
  using BaseElement = std::remove_reference_t<decltype(std::declval<BASE_CLASS&>().GetAt(0))>;

 public:
  TYPE GetAt(int nIndex) const { return static_cast<TYPE>(Base::GetAt(nIndex)); }
  TYPE& ElementAt(int nIndex) { return reinterpret_cast<TYPE&>(Base::ElementAt(nIndex)); }
  void SetAt(int nIndex, TYPE ptr) { Base::SetAt(nIndex, ptr); }
  void SetAtGrow(int nIndex, TYPE newElement) { Base::SetAtGrow(nIndex, newElement); }
  int Add(TYPE newElement) { return Base::Add(newElement); }
  int Append(const CTypedPtrArray& src) { return Base::Append(src); }
  void Copy(const CTypedPtrArray& src) { Base::Copy(src); }
  void InsertAt(int nIndex, TYPE newElement, int nCount = 1) { Base::InsertAt(nIndex, newElement, nCount); }
  void InsertAt(int nStartIndex, CTypedPtrArray* pNewArray) { Base::InsertAt(nStartIndex, pNewArray); }
  TYPE operator[](int nIndex) const { return static_cast<TYPE>(Base::operator[](nIndex)); }
  TYPE& operator[](int nIndex) { return reinterpret_cast<TYPE&>(Base::operator[](nIndex)); }
  TYPE* GetData() { return reinterpret_cast<TYPE*>(Base::GetData()); }
  const TYPE* GetData() const { return reinterpret_cast<const TYPE*>(Base::GetData()); }

 private:
  static_assert(std::is_pointer_v<BaseElement>, "a typed pointer array needs an array of pointers");
};
