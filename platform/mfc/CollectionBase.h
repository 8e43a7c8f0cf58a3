// What every collection shares: the opaque iteration position and the one place that
// reports misuse (an index or position that does not name an element).
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"
#include "platform/win32/WinTypes.h"

struct __POSITION {};
typedef __POSITION* POSITION;

// Lists and maps start their walks here; map walks need a value that is not null.
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(static_cast<LONG_PTR>(-1)))

// An index outside the collection is a caller's mistake. Reading or writing past the
// storage would corrupt memory silently, so it throws std::out_of_range with a clear text.
[[noreturn]] void ThrowCollectionIndexError(const char* operation, long long index, long long size);
// A walk or access on an empty list, or through a null position.
[[noreturn]] void ThrowCollectionPositionError(const char* operation);
// A requested size that no allocation can hold: the framework's memory exception.
[[noreturn]] void ThrowCollectionTooLarge();

// Raw storage for count elements of elementSize bytes; an allocation failure raises the
// framework's memory exception, as the framework's collections do.
void* AllocateCollectionBlock(size_t count, size_t elementSize);
void FreeCollectionBlock(void* block);

// The archive operations the collections' Serialize needs, kept out of line so that the
// collection headers do not depend on the archive's definition.
BOOL CollectionArchiveIsStoring(CArchive& ar);
void WriteCollectionCount(CArchive& ar, int nCount);
// A count as the archive stores it; one that no array can hold is a damaged archive.
int ReadCollectionCount(CArchive& ar);
void WriteCollectionBytes(CArchive& ar, const void* p, size_t nBytes);
// Throws the archive's end-of-file exception when fewer bytes are left.
void ReadCollectionBytes(CArchive& ar, void* p, size_t nBytes);
void WriteCollectionString(CArchive& ar, const CString& s);
void ReadCollectionString(CArchive& ar, CString& s);
[[noreturn]] void ThrowCollectionNotSerializable();

// Elements are archived as their bytes when they are plain values, element by element when
// the type has archive operators, and not at all otherwise (a pointer or an object with
// pointers inside would write addresses into a file). Specialize for element types with a
// layout of their own.
template <class TYPE>
void SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount) {
  if (nCount <= 0) return;
  if constexpr (std::is_same_v<TYPE, CString>) {
    for (INT_PTR i = 0; i < nCount; ++i) {
      if (CollectionArchiveIsStoring(ar)) WriteCollectionString(ar, pElements[i]);
      else ReadCollectionString(ar, pElements[i]);
    }
  } else if constexpr (std::is_pointer_v<TYPE>) {
    ThrowCollectionNotSerializable();
  } else if constexpr (std::is_trivially_copyable_v<TYPE>) {
    if (CollectionArchiveIsStoring(ar)) WriteCollectionBytes(ar, pElements, static_cast<size_t>(nCount) * sizeof(TYPE));
    else ReadCollectionBytes(ar, pElements, static_cast<size_t>(nCount) * sizeof(TYPE));
  } else if constexpr (requires(CArchive& a, TYPE& t) {
                         a << t;
                         a >> t;
                       }) {
    for (INT_PTR i = 0; i < nCount; ++i) {
      if (CollectionArchiveIsStoring(ar)) ar << pElements[i];
      else ar >> pElements[i];
    }
  } else {
    ThrowCollectionNotSerializable();
  }
}

namespace collection_detail {

// Moves one element to raw storage and ends the source. Element types that cannot be moved
// are relocated bitwise, which is what the framework always did with every element type.
template <class T>
inline void RelocateOne(T* dst, T* src) {
  if constexpr (std::is_trivially_copyable_v<T> || !std::is_move_constructible_v<T>) {
    std::memcpy(static_cast<void*>(dst), static_cast<const void*>(src), sizeof(T));
  } else {
    ::new (static_cast<void*>(dst)) T(std::move(*src));
    src->~T();
  }
}

// New elements start zero-filled and then constructed, so plain records read as zero.
template <class T>
inline void ConstructRange(T* p, int n) {
  if (n <= 0) return;
  std::memset(static_cast<void*>(p), 0, static_cast<size_t>(n) * sizeof(T));
  if constexpr (!std::is_trivially_default_constructible_v<T>) {
    for (int i = 0; i < n; ++i) ::new (static_cast<void*>(p + i)) T();
  }
}

template <class T>
inline void DestroyRange(T* p, int n) {
  if constexpr (!std::is_trivially_destructible_v<T>) {
    for (int i = 0; i < n; ++i) p[i].~T();
  }
}

// True when the element lives inside [begin, begin + count): an argument that refers into
// the storage must be copied before the storage moves.
template <class T>
inline bool PointsInto(const T* p, const T* begin, int count) {
  std::less<const T*> less;
  return begin != nullptr && !less(p, begin) && less(p, begin + count);
}

// Loading grows an array by chunks that double, so a damaged count runs into the end of
// the archive long before it can ask for an unbounded allocation.
inline int NextLoadChunk(int nDone, int nTotal) {
  const int nChunk = nDone < 4096 ? 4096 : nDone;
  return nTotal - nDone < nChunk ? nTotal - nDone : nChunk;
}

}  // namespace collection_detail
