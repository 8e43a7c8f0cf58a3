// The placed objects of a terrain object in the older product's courses: flat sprites
// (C2DObject), which the import turns into trees, and solid objects (C3DObject), which it
// reads past. One CConvertRecord holds a terrain object's lists until the objects are
// converted.
#pragma once

#include <unordered_set>
#include <vector>

#include "model/shapes/CPoly.h"
#include "platform/mfc/CObject.h"
#include "platform/win32/WinTypes.h"

class CArchive;

class C2DObject : public CObject {
  DECLARE_SERIAL(C2DObject)

 public:
  C2DObject() = default;
  C2DObject(float x, float y, float z, float fHeight, DWORD nInfoIndex)
      : m_x(x), m_y(y), m_z(z), m_fHeight(fHeight), m_nInfoIndex(nInfoIndex) {}
  C2DObject(const C2DObject&) = default;
  C2DObject& operator=(const C2DObject&) = default;

  // Six words: x, y, z, height, a word stored as 0 and not read back, the info index.
  void Serialize(CArchive& ar) override;
  void AssertValid() const override {}
  void Dump(CDumpContext&) const override {}

  float m_x = 0.0f;
  float m_y = 0.0f;
  float m_z = 0.0f;
  BYTE m_bySelected = 0;  // not stored
  float m_fHeight = 0.0f;
  DWORD m_dwUnused = 0;
  // The sprite kind's entry in the course's old object info table.
  DWORD m_nInfoIndex = 0;
  DWORD m_dwTransient = 0;  // not stored
};

class C3DObject : public CObject {
  DECLARE_SERIAL(C3DObject)

 public:
  static constexpr DWORD kFlagBit = 0x80000000u;
  static constexpr int kWords = 8;

  C3DObject();
  C3DObject(const C3DObject& other);
  C3DObject& operator=(const C3DObject& other);

  // The GUID, the flagged value, eight words, then by file version a ninth word and a
  // polygon with two more words. Their meaning is the older product's; they are kept as read.
  void Serialize(CArchive& ar) override;
  void AssertValid() const override {}
  void Dump(CDumpContext&) const override {}

  GUID m_guid{};
  DWORD m_dwValue = 0;  // the low 31 bits
  BOOL m_bFlag = FALSE;  // bit 31
  DWORD m_words[kWords] = {};
  DWORD m_dwExtra = 0;
  CPoly m_poly;
  DWORD m_tail[2] = {};
};

class CConvertRecord {
 public:
  explicit CConvertRecord(DWORD dwValue = 0) : m_dwValue(dwValue) {}
  CConvertRecord(const CConvertRecord& other);
  CConvertRecord& operator=(const CConvertRecord& other);
  ~CConvertRecord();

  // A stored word, then the 2D objects and then the 3D objects, each list in the framework's
  // object-array form: an element count, then every object with its class tag.
  void Store(CArchive& ar) const;
  // Reads the stored word and the two lists. Every object read is entered in the
  // set; an entry that is null, of another class, or an object already in the set is damage.
  // What was read before an exception stays with the record, which frees it.
  void Load(CArchive& ar, std::unordered_set<const CObject*>& owned);

  // The caller's value: the terrain object the record came with.
  DWORD m_dwValue;
  DWORD m_dwStoredValue = 0;
  std::vector<C2DObject*> m_2DObjects;
  std::vector<C3DObject*> m_3DObjects;

 private:
  void Free();
};
