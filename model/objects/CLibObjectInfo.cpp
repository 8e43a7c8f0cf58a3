/*
 * Keeps a library item's identity (GUID, index and kind) apart from the loaded library it belongs
 * to. Loading restores the identity and leaves the library pointer null; until a caller sets it,
 * the model and thumbnail getters answer null. Matches compares the identity alone, so a resolved
 * and an unresolved entry for one item count as equal.
 */
#include "model/objects/CLibObjectInfo.h"

#include <memory>

#include "base/bitmaps/CDib.h"
#include "model/services/ObjectServices.h"
#include "platform/mfc/CArchive.h"
#include "turfdex/library/LibraryC.h"

IMPLEMENT_SERIAL(CLibObjectInfo, CObject, 1)

CLibObjectInfo::CLibObjectInfo(const GUID& library, int nIndex, LibraryC* pLibrary, int nKind)
    : m_library(library), m_nIndex(nIndex), m_pLibrary(pLibrary), m_nKind(nKind) {}

void CLibObjectInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<DWORD>(m_library.Data1) << m_library.Data2 << m_library.Data3;
    for (BYTE b : m_library.Data4) ar << b;
    ar << static_cast<DWORD>(m_nIndex) << static_cast<DWORD>(m_nKind);
    return;
  }
  DWORD data1 = 0;
  ar >> data1 >> m_library.Data2 >> m_library.Data3;
  m_library.Data1 = data1;
  for (BYTE& b : m_library.Data4) ar >> b;
  DWORD index = 0;
  DWORD kind = 0;
  ar >> index >> kind;
  // The value is unsigned, so a stored -1 arrives as 4294967295 and fails here just as 3 does.
  if (kind > kPlain) AfxThrowArchiveException(CArchiveException::badIndex);
  m_nIndex = static_cast<int>(index);
  m_nKind = static_cast<int>(kind);
  m_pLibrary = nullptr;
}

bool CLibObjectInfo::Matches(const GUID& library, int nIndex, int nKind) const {
  return m_nKind == nKind && m_nIndex == nIndex && IsEqualGUID(m_library, library) != FALSE;
}

tagPolyObject* CLibObjectInfo::GetLargeModel() const {
  if (m_pLibrary == nullptr) return nullptr;
  return m_nKind == kStructure ? m_pLibrary->GetSurfStruct(m_nIndex) : m_pLibrary->GetLargeObject(m_nIndex);
}

tagPolyObject* CLibObjectInfo::GetSmallModel() const {
  if (m_pLibrary == nullptr) return nullptr;
  return m_nKind == kStructure ? m_pLibrary->GetSurfStruct(m_nIndex) : m_pLibrary->GetSmallObject(m_nIndex);
}

CDib* CLibObjectInfo::GetThumbnail(CDib* pDib) const {
  // Ownership is taken at once, so that each early return deletes the caller's bitmap; the release
  // at the end hands it back.
  std::unique_ptr<CDib> pResult(pDib);
  if (m_nKind != kCourseObject || m_pLibrary == nullptr) return nullptr;
  tagPolyObject* pSmall = m_pLibrary->GetSmallObject(m_nIndex);
  if (pSmall == nullptr || pSmall->numGroups <= 0) return nullptr;
  const LONG texture = pSmall->Group(0).texture;
  // Checked before the cast to WORD, which would turn 65536 into texture 0.
  if (texture < 0 || texture > 0xFFFF) return nullptr;
  BYTE* pImage = m_pLibrary->GetTexture(static_cast<WORD>(texture));
  if (pImage == nullptr) return nullptr;
  if (!pResult) pResult = std::make_unique<CDib>();
  IDirect3DDevice7* pDevice = g_pObjectEditor != nullptr ? g_pObjectEditor->GetCourseViewDevice() : nullptr;
  if (!pResult->LoadObject(pImage, pDevice)) return nullptr;
  return pResult.release();
}
