// The framework's doubly linked lists: the by-value template, the named pointer list and
// the typed-pointer wrapper. A POSITION is the address of a node.
#pragma once

#include "platform/mfc/CollectionBase.h"

// Each node is its own block, linked both ways and owned by the list. A node keeps its address
// until it is removed, so positions and element references survive insertions and the removal of
// other nodes. Insertions end in InsertNode and single removals in FreeNode, which keep the links,
// the two ends and the count in step.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
 protected:
  // Allocated as raw storage, so data is constructed and destroyed by hand. pNext is null in the
  // tail and pPrev is null in the head.
  struct CNode {
    CNode* pNext;
    CNode* pPrev;
    TYPE data;
  };

 public:
  // The block size is kept for callers that pass one; nodes are allocated one at a time.
  // Nodes are allocated one at a time, so the block size is accepted and not needed.
  explicit CList(INT_PTR /*nBlockSize*/ = 10) {}
  // A member-wise copy would leave two lists freeing the same nodes.
  CList(const CList&) = delete;
  CList& operator=(const CList&) = delete;
  ~CList() override { RemoveAll(); }

  // The count as the archive stores it, then the elements from head to tail.
  void Serialize(CArchive& ar) override;

  int GetCount() const { return m_nCount; }
  int GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  // NonEmpty throws before the null end pointer of an empty list can be followed.
  TYPE& GetHead() { return NonEmpty("GetHead")->m_pNodeHead->data; }
  const TYPE& GetHead() const { return NonEmpty("GetHead")->m_pNodeHead->data; }
  TYPE& GetTail() { return NonEmpty("GetTail")->m_pNodeTail->data; }
  const TYPE& GetTail() const { return NonEmpty("GetTail")->m_pNodeTail->data; }

  TYPE RemoveHead();
  TYPE RemoveTail();

  // A null neighbour tells InsertNode that the new node becomes that end of the list. In an empty
  // list both are null, so the node becomes head and tail at once.
  POSITION AddHead(ARG_TYPE newElement) { return ToPosition(InsertNode(nullptr, m_pNodeHead, newElement)); }
  POSITION AddTail(ARG_TYPE newElement) { return ToPosition(InsertNode(m_pNodeTail, nullptr, newElement)); }
  void AddHead(const CList* pNewList);
  void AddTail(const CList* pNewList);

  void RemoveAll();

  POSITION GetHeadPosition() const { return ToPosition(m_pNodeHead); }
  POSITION GetTailPosition() const { return ToPosition(m_pNodeTail); }

  // Returns the element at the position and moves the position on, to null after the tail. To
  // remove elements during a walk, copy the position before the call and pass the copy to
  // RemoveAt; the advanced one stays good.
  TYPE& GetNext(POSITION& rPosition) {
    CNode* pNode = Node("GetNext", rPosition);
    rPosition = ToPosition(pNode->pNext);
    return pNode->data;
  }
  const TYPE& GetNext(POSITION& rPosition) const {
    const CNode* pNode = Node("GetNext", rPosition);
    rPosition = ToPosition(pNode->pNext);
    return pNode->data;
  }
  TYPE& GetPrev(POSITION& rPosition) {
    CNode* pNode = Node("GetPrev", rPosition);
    rPosition = ToPosition(pNode->pPrev);
    return pNode->data;
  }
  const TYPE& GetPrev(POSITION& rPosition) const {
    const CNode* pNode = Node("GetPrev", rPosition);
    rPosition = ToPosition(pNode->pPrev);
    return pNode->data;
  }

  TYPE& GetAt(POSITION position) { return Node("GetAt", position)->data; }
  const TYPE& GetAt(POSITION position) const { return Node("GetAt", position)->data; }
  void SetAt(POSITION position, ARG_TYPE newElement) { Node("SetAt", position)->data = newElement; }
  void RemoveAt(POSITION position);

  POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
  POSITION InsertAfter(POSITION position, ARG_TYPE newElement);

  // Searches from the element after startAfter (or from the head) by operator==.
  POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const;
  // The position of the element at a zero-based index, or null when there is none.
  POSITION FindIndex(INT_PTR nIndex) const;

 protected:
  // Both ends are null exactly when m_nCount is 0.
  CNode* m_pNodeHead = nullptr;
  CNode* m_pNodeTail = nullptr;
  int m_nCount = 0;

 private:
  static POSITION ToPosition(const CNode* pNode) {
    return reinterpret_cast<POSITION>(const_cast<CNode*>(pNode));
  }
  const CList* NonEmpty(const char* operation) const {
    if (m_nCount == 0) ThrowCollectionPositionError(operation);
    return this;
  }
  CList* NonEmpty(const char* operation) {
    if (m_nCount == 0) ThrowCollectionPositionError(operation);
    return this;
  }
  // The framework trusts a position blindly; a null one at least fails clearly here.
  static CNode* Node(const char* operation, POSITION position) {
    // Tests for null and the start marker. A position ends with its node, so callers must drop it
    // once that node is removed.
    if (position == nullptr || position == BEFORE_START_POSITION) ThrowCollectionPositionError(operation);
    return reinterpret_cast<CNode*>(position);
  }
  CNode* InsertNode(CNode* pPrev, CNode* pNext, ARG_TYPE newElement);
  void FreeNode(CNode* pNode);
};

// Links a new node between two adjacent nodes, or at an end where one is null. The element is
// complete before any neighbour points to its node, so an exception while it is copied leaves the
// list unchanged.
template <class TYPE, class ARG_TYPE>
typename CList<TYPE, ARG_TYPE>::CNode* CList<TYPE, ARG_TYPE>::InsertNode(CNode* pPrev, CNode* pNext,
                                                                       ARG_TYPE newElement) {
  // This is the largest int; one more element would overflow m_nCount.
  if (m_nCount == 0x7FFFFFFF) ThrowCollectionTooLarge();
  CNode* pNode = static_cast<CNode*>(AllocateCollectionBlock(1, sizeof(CNode)));
  pNode->pPrev = pPrev;
  pNode->pNext = pNext;
  try {
    collection_detail::ConstructRange(&pNode->data, 1);
    pNode->data = newElement;
  } catch (...) {
    FreeCollectionBlock(pNode);
    throw;
  }
  // At an end, the list's own head or tail pointer takes the place of the missing neighbour's
  // link.
  if (pPrev) pPrev->pNext = pNode; else m_pNodeHead = pNode;
  if (pNext) pNext->pPrev = pNode; else m_pNodeTail = pNode;
  ++m_nCount;
  return pNode;
}

// Unlinks while the node's links are still readable, then destroys and frees it. Removing the only
// node writes null to both ends. The node must belong to this list.
template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::FreeNode(CNode* pNode) {
  if (pNode->pPrev) pNode->pPrev->pNext = pNode->pNext; else m_pNodeHead = pNode->pNext;
  if (pNode->pNext) pNode->pNext->pPrev = pNode->pPrev; else m_pNodeTail = pNode->pPrev;
  collection_detail::DestroyRange(&pNode->data, 1);
  FreeCollectionBlock(pNode);
  --m_nCount;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveHead() {
  CNode* pNode = NonEmpty("RemoveHead")->m_pNodeHead;
  // The value is moved out first because FreeNode destroys the element.
  TYPE value(std::move(pNode->data));
  FreeNode(pNode);
  return value;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveTail() {
  CNode* pNode = NonEmpty("RemoveTail")->m_pNodeTail;
  TYPE value(std::move(pNode->data));
  FreeNode(pNode);
  return value;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddHead(const CList* pNewList) {
  if (pNewList == nullptr) ThrowCollectionPositionError("AddHead (null list)");
  // From the tail, so the added elements keep their order; counted, so a list added to
  // itself adds its original elements once.
  const CNode* p = pNewList->m_pNodeTail;
  // Adding [3, 4] to the head of [1, 2] inserts 4 and then 3, giving [3, 4, 1, 2].
  for (int n = pNewList->m_nCount; n > 0; --n) {
    const CNode* pPrev = p->pPrev;
    AddHead(p->data);
    p = pPrev;
  }
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddTail(const CList* pNewList) {
  if (pNewList == nullptr) ThrowCollectionPositionError("AddTail (null list)");
  const CNode* p = pNewList->m_pNodeHead;
  // The count is read once at the start. When a list is added to itself its tail keeps moving
  // away, so a loop that ran until null would not end; for [1, 2], two steps give [1, 2, 1, 2].
  for (int n = pNewList->m_nCount; n > 0; --n) {
    const CNode* pNext = p->pNext;
    AddTail(p->data);
    p = pNext;
  }
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAll() {
  // Neighbours are not relinked, since the whole chain goes; the ends and the count are reset
  // afterwards. pNext has to be read before its block is freed.
  CNode* p = m_pNodeHead;
  while (p != nullptr) {
    CNode* pNext = p->pNext;
    collection_detail::DestroyRange(&p->data, 1);
    FreeCollectionBlock(p);
    p = pNext;
  }
  m_pNodeHead = m_pNodeTail = nullptr;
  m_nCount = 0;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position) {
  FreeNode(Node("RemoveAt", position));
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement) {
  // A null position means the head here and the tail in InsertAfter; any other position goes
  // through the check in Node.
  if (position == nullptr) return AddHead(newElement);
  CNode* pOld = Node("InsertBefore", position);
  return ToPosition(InsertNode(pOld->pPrev, pOld, newElement));
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement) {
  if (position == nullptr) return AddTail(newElement);
  CNode* pOld = Node("InsertAfter", position);
  return ToPosition(InsertNode(pOld, pOld->pNext, newElement));
}

// startAfter itself is not compared, so passing the last result continues the search. In [5, 7,
// 5], Find(5) returns the first node, a call from there the third, and a call from that one null.
template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const {
  const CNode* pNode = startAfter == nullptr ? m_pNodeHead : Node("Find", startAfter)->pNext;
  for (; pNode != nullptr; pNode = pNode->pNext) {
    if (pNode->data == searchValue) return ToPosition(pNode);
  }
  return nullptr;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::FindIndex(INT_PTR nIndex) const {
  if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
  const CNode* pNode = m_pNodeHead;
  while (nIndex-- > 0) pNode = pNode->pNext;
  return ToPosition(pNode);
}

// Both branches must handle the same sequence: base class part, count, elements. Loading appends
// to what the list already holds, so empty it first if only the archived elements are wanted.
template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (CollectionArchiveIsStoring(ar)) {
    WriteCollectionCount(ar, m_nCount);
    for (CNode* p = m_pNodeHead; p != nullptr; p = p->pNext) SerializeElements<TYPE>(ar, &p->data, 1);
  } else {
    for (int n = ReadCollectionCount(ar); n > 0; --n) {
      TYPE newData{};
      SerializeElements<TYPE>(ar, &newData, 1);
      AddTail(newData);
    }
  }
}

// DECLARE_DYNAMIC gives run-time type information only; the lists below use DECLARE_SERIAL, so an
// archive can also create them by class.
class CPtrList : public CList<void*, void*> {
  DECLARE_DYNAMIC(CPtrList)
 public:
  explicit CPtrList(INT_PTR nBlockSize = 10) : CList<void*, void*>(nBlockSize) {}
};

// A list of objects; archived as the count and then each object with its run-time class.
class CObList : public CList<CObject*, CObject*> {
  DECLARE_SERIAL(CObList)
 public:
  explicit CObList(INT_PTR nBlockSize = 10) : CList<CObject*, CObject*>(nBlockSize) {}
  void Serialize(CArchive& ar) override;
};

class CStringList : public CList<CString, const CString&> {
  DECLARE_SERIAL(CStringList)
 public:
  explicit CStringList(INT_PTR nBlockSize = 10) : CList<CString, const CString&>(nBlockSize) {}
};

// A list of pointers of one type over one of the named pointer lists.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
  using Base = BASE_CLASS;

 public:
  // Declaring a name here hides every base overload of it, which is why both forms of AddHead and
  // AddTail appear. RemoveAt, RemoveAll, Find and FindIndex are used as inherited.
  explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

  // The non-const form views the stored slot itself as a TYPE, so assigning through it replaces
  // the list's element. This relies on TYPE having the same representation as the base's pointer.
  // The const form converts a copy.
  TYPE& GetHead() { return reinterpret_cast<TYPE&>(Base::GetHead()); }
  TYPE GetHead() const { return static_cast<TYPE>(Base::GetHead()); }
  TYPE& GetTail() { return reinterpret_cast<TYPE&>(Base::GetTail()); }
  TYPE GetTail() const { return static_cast<TYPE>(Base::GetTail()); }
  TYPE RemoveHead() { return static_cast<TYPE>(Base::RemoveHead()); }
  TYPE RemoveTail() { return static_cast<TYPE>(Base::RemoveTail()); }
  POSITION AddHead(TYPE newElement) { return Base::AddHead(newElement); }
  POSITION AddTail(TYPE newElement) { return Base::AddTail(newElement); }
  void AddHead(CTypedPtrList* pNewList) { Base::AddHead(pNewList); }
  void AddTail(CTypedPtrList* pNewList) { Base::AddTail(pNewList); }
  TYPE& GetNext(POSITION& rPosition) { return reinterpret_cast<TYPE&>(Base::GetNext(rPosition)); }
  TYPE GetNext(POSITION& rPosition) const { return static_cast<TYPE>(Base::GetNext(rPosition)); }
  TYPE& GetPrev(POSITION& rPosition) { return reinterpret_cast<TYPE&>(Base::GetPrev(rPosition)); }
  TYPE GetPrev(POSITION& rPosition) const { return static_cast<TYPE>(Base::GetPrev(rPosition)); }
  TYPE& GetAt(POSITION position) { return reinterpret_cast<TYPE&>(Base::GetAt(position)); }
  TYPE GetAt(POSITION position) const { return static_cast<TYPE>(Base::GetAt(position)); }
  void SetAt(POSITION position, TYPE newElement) { Base::SetAt(position, newElement); }
  POSITION InsertBefore(POSITION position, TYPE newElement) { return Base::InsertBefore(position, newElement); }
  POSITION InsertAfter(POSITION position, TYPE newElement) { return Base::InsertAfter(position, newElement); }
};
