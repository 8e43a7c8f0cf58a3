/*
 * Reads, writes and copies the old placed objects of one terrain object. A record owns the objects
 * in its two lists through plain pointers, so copies are deep and Free is the one place that
 * deletes them. Loading goes through LoadList, which enters each object in a set shared by the
 * caller's records to keep ownership single. The layout of C3DObject depends on
 * g_fCourseFileVersion, which must be set before it is serialized.
 */
#include "model/convert/ConvertRecord.h"

#include <cmath>
#include <cstring>

#include "model/services/FileVersion.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/Exceptions.h"

IMPLEMENT_SERIAL(C2DObject, CObject, 1)
IMPLEMENT_SERIAL(C3DObject, CObject, 1)

namespace {

[[noreturn]] void Damaged() { AfxThrowArchiveException(CArchiveException::badIndex); }

// The smallest stored object: a class back-reference tag.
constexpr UINT kMinObjectBytes = 2;

template <class T>
void StoreList(CArchive& ar, const std::vector<T*>& objects) {
  ar.WriteCount(objects.size());
  for (const T* p : objects) ar.WriteObject(p);
}

template <class T>
void LoadList(CArchive& ar, const CRuntimeClass* pClass, std::vector<T*>& objects,
              std::unordered_set<const CObject*>& owned) {
  const DWORD_PTR nCount = ar.ReadCount(kMinObjectBytes);
  for (DWORD_PTR k = 0; k < nCount; ++k) {
    // An archive returns the same pointer for a repeated object, which is why the address is
    // enough to detect a duplicate.
    CObject* pObject = ar.ReadObject(pClass);
    // A back-reference to an object read before would be owned twice.
    if (pObject == nullptr || !owned.insert(pObject).second) Damaged();
    objects.push_back(static_cast<T*>(pObject));
  }
}

}  // namespace

void C2DObject::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_x << m_y << m_z << m_fHeight << DWORD(0) << m_nInfoIndex;
    return;
  }
  DWORD ignored = 0;
  ar >> m_x >> m_y >> m_z >> m_fHeight >> ignored >> m_nInfoIndex;
  // A NaN height would fail every comparison in the converter's HeightClass and be taken for the
  // tallest class.
  if (!std::isfinite(m_x) || !std::isfinite(m_y) || !std::isfinite(m_z) || !std::isfinite(m_fHeight)) Damaged();
}

C3DObject::C3DObject() {
  const float fDefault = 12000.0f;
  static_assert(sizeof fDefault == sizeof m_words[1]);
  // The word receives the bit pattern of the float, not the integer 12000.
  std::memcpy(&m_words[1], &fDefault, sizeof fDefault);
}

C3DObject::C3DObject(const C3DObject& other) : CObject() { *this = other; }

C3DObject& C3DObject::operator=(const C3DObject& other) {
  if (this == &other) return *this;
  m_guid = other.m_guid;
  m_dwValue = other.m_dwValue;
  m_bFlag = other.m_bFlag;
  for (int k = 0; k < kWords; ++k) m_words[k] = other.m_words[k];
  m_dwExtra = other.m_dwExtra;
  m_poly = other.m_poly;
  m_tail[0] = other.m_tail[0];
  m_tail[1] = other.m_tail[1];
  return *this;
}

void C3DObject::Serialize(CArchive& ar) {
  const float v = g_fCourseFileVersion;
  // The margins absorb rounding of the float version: 1.0 has neither part, 1.06 has the ninth
  // word only, and 1.07 has the polygon and its two words as well.
  const bool bExtra = v > 1.0f + 0.01f;
  const bool bPoly = v > 1.06f + 0.001f;
  if (ar.IsStoring()) {
    ar.Write(&m_guid, sizeof m_guid);
    // Bit 31 comes from m_bFlag alone: value 5 with the flag set is stored as 0x80000005.
    ar << ((m_dwValue & ~kFlagBit) | (m_bFlag ? kFlagBit : 0u));
    for (DWORD w : m_words) ar << w;
    if (bExtra) ar << m_dwExtra;
    if (bPoly) {
      m_poly.Serialize(ar);
      ar << m_tail[0] << m_tail[1];
    }
    return;
  }
  // Read reports a short count instead of throwing, so the end of the data has to be tested here.
  if (ar.Read(&m_guid, sizeof m_guid) != sizeof m_guid) AfxThrowArchiveException(CArchiveException::endOfFile);
  DWORD value = 0;
  ar >> value;
  m_bFlag = (value & kFlagBit) != 0 ? TRUE : FALSE;
  m_dwValue = value & ~kFlagBit;
  for (DWORD& w : m_words) ar >> w;
  if (bExtra) ar >> m_dwExtra;
  if (bPoly) {
    m_poly.Serialize(ar);
    ar >> m_tail[0] >> m_tail[1];
  }
}

CConvertRecord::CConvertRecord(const CConvertRecord& other) : m_dwValue(other.m_dwValue) { *this = other; }


CConvertRecord& CConvertRecord::operator=(const CConvertRecord& other) {
  if (this == &other) return *this;
  // Built aside first, so a failed copy leaves this record as it was.
  std::vector<C2DObject*> flat;
  std::vector<C3DObject*> solid;
  try {
    for (const C2DObject* p : other.m_2DObjects) flat.push_back(p != nullptr ? new C2DObject(*p) : nullptr);
    for (const C3DObject* p : other.m_3DObjects) solid.push_back(p != nullptr ? new C3DObject(*p) : nullptr);
  } catch (...) {
    for (C2DObject* p : flat) delete p;
    for (C3DObject* p : solid) delete p;
    throw;
  }
  // Only after both copies succeeded are the old objects deleted; the swaps that follow cannot
  // throw.
  Free();
  m_dwValue = other.m_dwValue;
  m_dwStoredValue = other.m_dwStoredValue;
  m_2DObjects.swap(flat);
  m_3DObjects.swap(solid);
  return *this;
}

CConvertRecord::~CConvertRecord() { Free(); }

void CConvertRecord::Free() {
  for (C2DObject* p : m_2DObjects) delete p;
  for (C3DObject* p : m_3DObjects) delete p;
  // Cleared because Free runs again in the destructor and must not meet deleted pointers.
  m_2DObjects.clear();
  m_3DObjects.clear();
}

void CConvertRecord::Store(CArchive& ar) const {
  ar << m_dwStoredValue;
  StoreList(ar, m_2DObjects);
  StoreList(ar, m_3DObjects);
}

// Replaces the lists but leaves m_dwValue, which comes from the constructor and not from the
// archive.
void CConvertRecord::Load(CArchive& ar, std::unordered_set<const CObject*>& owned) {
  Free();
  ar >> m_dwStoredValue;
  LoadList(ar, RUNTIME_CLASS(C2DObject), m_2DObjects, owned);
  LoadList(ar, RUNTIME_CLASS(C3DObject), m_3DObjects, owned);
}
