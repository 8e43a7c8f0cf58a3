// The framework's hash maps: the template, the named pointer and word maps and the
// typed-pointer wrapper. A walk visits the buckets in order and, inside a bucket, the newest
// entry first, as the framework's maps do.
#pragma once

#include "platform/mfc/CollectionBase.h"

// The framework's hash of integer and pointer keys: the value without its low four bits.
template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key) {
  // Keys that differ only in the low four bits share a hash: 0x10 to 0x1F all give 1, and the key
  // comparison tells them apart. With 17 buckets, 0x1234 gives 0x123, which is 291, and lands in
  // bucket 2.
  if constexpr (std::is_pointer_v<ARG_KEY>) {
    return static_cast<UINT>(reinterpret_cast<UINT_PTR>(key) >> 4);
  } else {
    return static_cast<UINT>(static_cast<UINT_PTR>(key) >> 4);
  }
}

// Strings hash by their characters (times 33 plus the character, as the framework does).
template <>
inline UINT HashKey<LPCSTR>(LPCSTR key) {
  // "ab" gives 97, then 97 * 33 + 98 = 3299. The unsigned arithmetic wraps on long strings. A null
  // key hashes like an empty one, to 0.
  UINT nHash = 0;
  if (key != nullptr) {
    while (*key) nHash = (nHash << 5) + nHash + static_cast<unsigned char>(*key++);
  }
  return nHash;
}
template <>
inline UINT HashKey<const CString&>(const CString& key) {
  // Uses the character hash, so a CString and an LPCSTR with the same text reach the same bucket.
  return HashKey<LPCSTR>(key.GetString());
}

// Equality of a stored key and an argument key; overloaded where the two types differ.
template <class KEY, class ARG_KEY>
inline bool CompareElements(const KEY* pElement1, const ARG_KEY* pElement2) {
  return *pElement1 == *pElement2;
}

// An array of buckets, each the head of a singly linked chain of CAssoc nodes that the map owns.
// The array is allocated on the first insertion or by InitHashTable, so m_pHashTable may be null
// and has to be tested before a bucket is read. Nodes do not move, so a value reference stays
// valid across insertions and rehashing until its entry is removed.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
 protected:
  struct CAssoc {
    CAssoc* pNext;
    // The full hash, kept so that rehashing and walking need not hash the key again and lookups
    // compare keys only when the hashes agree.
    UINT nHashValue;
    KEY key;
    VALUE value;
  };

 public:
  // Nodes are allocated one at a time, so the block size is accepted and not needed.
  explicit CMap(INT_PTR /*nBlockSize*/ = 10) {}
  CMap(const CMap&) = delete;
  CMap& operator=(const CMap&) = delete;
  ~CMap() override { RemoveAll(); }

  // The count as the archive stores it, then each key and its value (SerializeElements).
  void Serialize(CArchive& ar) override;

  int GetCount() const { return m_nCount; }
  int GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }
  UINT GetHashTableSize() const { return m_nHashTableSize; }

  // Unlike operator[], a miss adds nothing and leaves rValue as it was.
  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    const CAssoc* pAssoc = Find(key);
    if (pAssoc == nullptr) return FALSE;
    rValue = pAssoc->value;
    return TRUE;
  }

  // The value for key, added default-constructed (zero for plain types) when missing.
  VALUE& operator[](ARG_KEY key);
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
  BOOL RemoveKey(ARG_KEY key);
  void RemoveAll();

  // The marker makes GetNextAssoc look for the first entry itself; null for an empty map ends a
  // walk before it starts.
  POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;

  // Sets the number of buckets (the framework's default is 17); entries already in the map
  // are redistributed.
  void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE);

 protected:
  CAssoc** m_pHashTable = nullptr;
  UINT m_nHashTableSize = 17;
  int m_nCount = 0;

 private:
  UINT Bucket(UINT nHash) const { return nHash % m_nHashTableSize; }
  const CAssoc* Find(ARG_KEY key) const {
    if (m_pHashTable == nullptr) return nullptr;
    const UINT nHash = HashKey<ARG_KEY>(key);
    for (const CAssoc* p = m_pHashTable[Bucket(nHash)]; p != nullptr; p = p->pNext) {
      if (p->nHashValue == nHash && CompareElements(&p->key, &key)) return p;
    }
    return nullptr;
  }
  void AllocTable(UINT nHashSize) {
    m_pHashTable = static_cast<CAssoc**>(AllocateCollectionBlock(nHashSize, sizeof(CAssoc*)));
    std::memset(static_cast<void*>(m_pHashTable), 0, sizeof(CAssoc*) * nHashSize);
    m_nHashTableSize = nHashSize;
  }
  // The caller unlinks the node and adjusts m_nCount.
  static void FreeAssoc(CAssoc* p) {
    collection_detail::DestroyRange(&p->key, 1);
    collection_detail::DestroyRange(&p->value, 1);
    FreeCollectionBlock(p);
  }
};

// Reading a missing key through this operator adds it. The new entry is linked only after its key
// and value are built, so an exception before that leaves the entries and the count unchanged.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key) {
  if (CAssoc* pFound = const_cast<CAssoc*>(Find(key))) return pFound->value;
  if (m_nCount == 0x7FFFFFFF) ThrowCollectionTooLarge();
  if (m_pHashTable == nullptr) AllocTable(m_nHashTableSize);
  const UINT nHash = HashKey<ARG_KEY>(key);
  CAssoc* pAssoc = static_cast<CAssoc*>(AllocateCollectionBlock(1, sizeof(CAssoc)));
  try {
    collection_detail::ConstructRange(&pAssoc->key, 1);
    pAssoc->key = key;
    collection_detail::ConstructRange(&pAssoc->value, 1);
  } catch (...) {
    FreeCollectionBlock(pAssoc);
    throw;
  }
  pAssoc->nHashValue = nHash;
  CAssoc*& head = m_pHashTable[Bucket(nHash)];
  pAssoc->pNext = head;
  head = pAssoc;
  ++m_nCount;
  return pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key) {
  if (m_pHashTable == nullptr) return FALSE;
  const UINT nHash = HashKey<ARG_KEY>(key);
  // ppAssoc points at the link that leads to the current node, either the bucket slot or the
  // previous node's pNext, so unlinking the first node needs no special case.
  for (CAssoc** ppAssoc = &m_pHashTable[Bucket(nHash)]; *ppAssoc != nullptr; ppAssoc = &(*ppAssoc)->pNext) {
    CAssoc* pAssoc = *ppAssoc;
    if (pAssoc->nHashValue == nHash && CompareElements(&pAssoc->key, &key)) {
      *ppAssoc = pAssoc->pNext;
      FreeAssoc(pAssoc);
      --m_nCount;
      return TRUE;
    }
  }
  return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll() {
  if (m_pHashTable != nullptr) {
    for (UINT i = 0; i < m_nHashTableSize; ++i) {
      for (CAssoc* p = m_pHashTable[i]; p != nullptr;) {
        CAssoc* pNext = p->pNext;
        FreeAssoc(p);
        p = pNext;
      }
    }
    // The bucket array goes too, but m_nHashTableSize stays, so the next insertion allocates the
    // same number of buckets.
    FreeCollectionBlock(m_pHashTable);
    m_pHashTable = nullptr;
  }
  m_nCount = 0;
}

// The position names the entry that this call returns, and its successor is found before
// returning. A caller may therefore remove the entry just returned and go on, but must not remove
// the one the position now names.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
  if (rNextPosition == nullptr || m_pHashTable == nullptr) ThrowCollectionPositionError("GetNextAssoc");
  const CAssoc* pAssoc = reinterpret_cast<const CAssoc*>(rNextPosition);
  UINT nBucket = 0;
  if (rNextPosition == BEFORE_START_POSITION) {
    pAssoc = nullptr;
    for (; nBucket < m_nHashTableSize && pAssoc == nullptr; ++nBucket) pAssoc = m_pHashTable[nBucket];
    if (pAssoc == nullptr) ThrowCollectionPositionError("GetNextAssoc");
  }
  const CAssoc* pNext = pAssoc->pNext;
  if (pNext == nullptr) {
    // At the end of a chain, the stored hash gives the current bucket and the search goes on from
    // the next one. If the remaining buckets are empty, pNext stays null and the walk ends.
    for (nBucket = Bucket(pAssoc->nHashValue) + 1; nBucket < m_nHashTableSize && pNext == nullptr; ++nBucket)
      pNext = m_pHashTable[nBucket];
  }
  rNextPosition = reinterpret_cast<POSITION>(const_cast<CAssoc*>(pNext));
  rKey = pAssoc->key;
  rValue = pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT nHashSize, BOOL bAllocNow) {
  // Bucket divides by the size, so 0 is refused.
  if (nHashSize == 0) ThrowCollectionIndexError("InitHashTable", 0, m_nCount);
  if (m_pHashTable == nullptr) {
    // Without bAllocNow just the size is noted, and operator[] allocates the array on the first
    // insertion. Once a table exists, bAllocNow has no effect.
    if (bAllocNow) AllocTable(nHashSize); else m_nHashTableSize = nHashSize;
    return;
  }
  CAssoc** pOld = m_pHashTable;
  const UINT nOldSize = m_nHashTableSize;
  // Replaces both the array and m_nHashTableSize, so the old values are saved above and Bucket
  // already uses the new size below. Going from 17 buckets to 7, an entry with hash 20 moves from
  // bucket 3 to bucket 6.
  AllocTable(nHashSize);
  for (UINT i = 0; i < nOldSize; ++i) {
    for (CAssoc* p = pOld[i]; p != nullptr;) {
      CAssoc* pNext = p->pNext;
      CAssoc*& head = m_pHashTable[Bucket(p->nHashValue)];
      p->pNext = head;
      head = p;
      p = pNext;
    }
  }
  FreeCollectionBlock(pOld);
}

// Loading adds to the entries already present; an archived key that is already in the map gets the
// archived value through SetAt.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (CollectionArchiveIsStoring(ar)) {
    WriteCollectionCount(ar, m_nCount);
    if (m_pHashTable == nullptr) return;
    for (UINT i = 0; i < m_nHashTableSize; ++i) {
      for (CAssoc* p = m_pHashTable[i]; p != nullptr; p = p->pNext) {
        SerializeElements<KEY>(ar, &p->key, 1);
        SerializeElements<VALUE>(ar, &p->value, 1);
      }
    }
  } else {
    for (int n = ReadCollectionCount(ar); n > 0; --n) {
      KEY newKey{};
      VALUE newValue{};
      SerializeElements<KEY>(ar, &newKey, 1);
      SerializeElements<VALUE>(ar, &newValue, 1);
      SetAt(newKey, newValue);
    }
  }
}

// Pointer maps are not archived (the framework's are not either: addresses mean nothing
// in a file); the string-to-object and string-to-string maps are.
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
  DECLARE_DYNAMIC(CMapPtrToPtr)
 public:
  explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
  DECLARE_DYNAMIC(CMapWordToPtr)
 public:
  explicit CMapWordToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
  DECLARE_DYNAMIC(CMapPtrToWord)
 public:
  explicit CMapPtrToWord(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
// Keys are passed as LPCSTR but stored as CString, so the map keeps its own copy of the text.
class CMapStringToPtr : public CMap<CString, LPCSTR, void*, void*> {
  DECLARE_DYNAMIC(CMapStringToPtr)
 public:
  explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
class CMapStringToOb : public CMap<CString, LPCSTR, CObject*, CObject*> {
  DECLARE_SERIAL(CMapStringToOb)
 public:
  explicit CMapStringToOb(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
  void Serialize(CArchive& ar) override;
};
class CMapStringToString : public CMap<CString, LPCSTR, CString, LPCSTR> {
  DECLARE_SERIAL(CMapStringToString)
 public:
  explicit CMapStringToString(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};

// A map whose values (and, for pointer-keyed bases, keys) are pointers of given types.
template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
  using Base = BASE_CLASS;

 public:
  explicit CTypedPtrMap(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

  // The base fills a void* first, so rValue is written only on a hit.
  BOOL Lookup(KEY key, VALUE& rValue) const {
    void* pValue = nullptr;
    if (!Base::Lookup(key, pValue)) return FALSE;
    rValue = static_cast<VALUE>(pValue);
    return TRUE;
  }
  VALUE& operator[](KEY key) { return reinterpret_cast<VALUE&>(Base::operator[](key)); }
  void SetAt(KEY key, VALUE newValue) { Base::SetAt(key, newValue); }
  BOOL RemoveKey(KEY key) { return Base::RemoveKey(key); }
  void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const {
    // This is the base map's own key type; over CMapWordToPtr it is WORD. The base call needs a
    // variable of exactly that type for its reference parameter, and the key is converted to KEY
    // afterwards.
    std::remove_cv_t<std::remove_reference_t<decltype(KeyOf(std::declval<const Base&>()))>> key{};
    void* pValue = nullptr;
    Base::GetNextAssoc(rPosition, key, pValue);
    rKey = static_cast<KEY>(key);
    rValue = static_cast<VALUE>(pValue);
  }

 private:
  // Used only inside decltype, which does not evaluate the call, so it needs no body.
  template <class K, class AK, class V, class AV>
  static K KeyOf(const CMap<K, AK, V, AV>&);
};
