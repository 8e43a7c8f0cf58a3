/*
 * Creates, stores, loads and releases the child terrains of one owner. The array holds plain
 * pointers and frees nothing itself, so a child is deleted explicitly by RemoveChild or RemoveAll
 * when bDelete is set. DetachChild, or a removal without bDelete, leaves the child to the caller.
 */
#include "model/terrain/CTerrainCollector.h"

#include <memory>

#include "platform/mfc/CArchive.h"

IMPLEMENT_SERIAL(CTerrainCollector, CObject, 0)

CTerrainCollector::~CTerrainCollector() { RemoveAll(TRUE); }

CTerrain* CTerrainCollector::GetChild(int index) const {
  if (index < 0 || index >= m_children.GetSize()) {
    return nullptr;
  }
  return static_cast<CTerrain*>(m_children.GetAt(index));
}

void CTerrainCollector::Append(CTerrain* pChild) { m_children.Add(pChild); }

void CTerrainCollector::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The count comes first because loading has no other way to know how many children follow.
    ar << static_cast<DWORD>(m_children.GetSize());
    for (int k = 0; k < m_children.GetSize(); ++k) {
      GetChild(k)->Serialize(ar);
    }
    return;
  }
  DWORD nCount = 0;
  ar >> nCount;
  for (DWORD k = 0; k < nCount; ++k) {
    // Appended before reading, so a failed read leaves it to the collector to free.
    CTerrain* pChild = new CTerrain(m_pOwner);
    m_children.Add(pChild);
    pChild->Serialize(ar);
  }
}

CTerrain* CTerrainCollector::CreateChild(const GUID& library, WORD nTextureIndex, TerrainVertexList& vertices,
                                         TerrainBreakline& outline, const CPoly* pOutline,
                                         CStatusProgress* pProgress) {
  std::unique_ptr<CTerrain> pChild;
  try {
    pChild = std::make_unique<CTerrain>(m_pOwner);
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  if (!pChild->CreateFromOutline(library, nTextureIndex, vertices, outline, pOutline, pProgress)) {
    return nullptr;
  }
  // The smart pointer lets go only after Add has returned, so a child is still freed if growing
  // the array throws.
  m_children.Add(pChild.get());
  return pChild.release();
}

BOOL CTerrainCollector::RemoveChild(int index, BOOL bDelete) {
  if (index < 0 || index >= m_children.GetSize()) {
    return FALSE;
  }
  CTerrain* pChild = GetChild(index);
  // Taken out before the delete, so the list never holds a pointer to a freed terrain.
  m_children.RemoveAt(index);
  if (bDelete) {
    delete pChild;
  }
  return TRUE;
}

void CTerrainCollector::RemoveAll(BOOL bDelete) {
  if (bDelete) {
    for (int k = 0; k < m_children.GetSize(); ++k) {
      delete m_children.GetAt(k);
    }
  }
  m_children.RemoveAll();
}

CTerrain* CTerrainCollector::AddChild(TerrainVertexList& vertices, TerrainBreakline& outline, const CPoly* pOutline,
                                      const GUID& library, WORD nTextureIndex, CStatusProgress* pProgress) {
  return CreateChild(library, nTextureIndex, vertices, outline, pOutline, pProgress);
}

// Returns the position the child had. When the child is not found, points is left untouched.
int CTerrainCollector::DetachChild(CTerrain* pChild, TerrainVertexList& points, BOOL bChildAlone) {
  int index = -1;
  for (int k = 0; k < m_children.GetSize(); ++k) {
    if (GetChild(k) == pChild) {
      index = k;
      break;
    }
  }
  if (index < 0) {
    return -1;
  }
  const BOOL bWithChildren = bChildAlone ? FALSE : TRUE;
  try {
    // Counting and collecting get the same flag, so the space reserved here is meant for exactly
    // the points gathered below.
    points.clear();
    points.reserve(pChild->CountReturnPoints(bWithChildren));
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  pChild->CollectReturnPoints(points, bWithChildren);
  pChild->MarkModified(bWithChildren);
  m_children.RemoveAt(index);
  return index;
}
