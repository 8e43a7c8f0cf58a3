// The framework archive and its collections: objects with class tags and back references
// (of two classes of the target's own, one holding further objects), strings, counts and
// every collection's Serialize. Every object the read made is freed whatever happened, and
// a read that ends cleanly leaves nothing behind that it did not hand over.
#include <cstdint>
#include <set>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CMap.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Collections.h"
#include "platform/mfc/Exceptions.h"

// Each live instance is known, so that what a read leaves is freed after it.
std::set<CObject*>& Live() {
  static std::set<CObject*> live;
  return live;
}

class CFuzzLeaf : public CObject {
  DECLARE_SERIAL(CFuzzLeaf)

 public:
  CFuzzLeaf() { Live().insert(this); }
  ~CFuzzLeaf() override { Live().erase(this); }
  void Serialize(CArchive& ar) override {
    if (ar.IsLoading()) ar >> m_value >> m_text;
  }
  DWORD m_value = 0;
  CString m_text;
};

// Holds other objects without owning them: the file may name one object twice.
class CFuzzNode : public CObject {
  DECLARE_SERIAL(CFuzzNode)

 public:
  CFuzzNode() { Live().insert(this); }
  ~CFuzzNode() override { Live().erase(this); }
  void Serialize(CArchive& ar) override {
    if (!ar.IsLoading()) return;
    CObject* first = nullptr;
    ar >> first;
    m_children.Serialize(ar);
    m_names.Serialize(ar);
  }
  CObArray m_children;
  CStringList m_names;
};

IMPLEMENT_SERIAL(CFuzzLeaf, CObject, 1)
IMPLEMENT_SERIAL(CFuzzNode, CObject, VERSIONABLE_SCHEMA | 2)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<BYTE> copy(data, data + size);
  CMemFile file(copy.empty() ? nullptr : copy.data(), static_cast<UINT>(copy.size()));
  try {
    CArchive ar(&file, CArchive::load);
    CObject* object = nullptr;
    ar >> object;
    CString text;
    ar >> text;
    (void)ar.ReadCount();
    CDWordArray dwords;
    dwords.Serialize(ar);
    CWordArray words;
    words.Serialize(ar);
    CStringArray strings;
    strings.Serialize(ar);
    CObList objects;
    objects.Serialize(ar);
    CMap<DWORD, DWORD, CString, const CString&> map;
    map.Serialize(ar);
    ar >> object;
  } catch (CException* e) {
    e->Delete();
  }
  while (!Live().empty()) delete *Live().begin();
  return 0;
}
