// The terrain's list of placed objects and the walks over it.
#include <algorithm>

#include "model/objects/CLibObject.h"
#include "model/objects/CLibObjectInfo.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/CTerrainCollector.h"

namespace {

// Gives null for a null entry and for one that is not a CLibObject, so callers test the result
// before using it.
CLibObject* ObjectAt(CObArray& list, int k) { return dynamic_cast<CLibObject*>(list.GetAt(k)); }

// Kind 2 takes every object, 0 and 1 those of that object kind, anything else none.
bool PassesKind(const CLibObject& object, int nKind) {
  if (nKind == CTerrainObject::kOther) return true;
  return (nKind == CTerrainObject::kTree || nKind == CTerrainObject::kStructure) && object.GetKind() == nKind;
}

// The kind comes from the library item, not from the object's own GetKind() that PassesKind
// compares. An object without item info gives -1.
int ItemKind(const CLibObject& object) {
  const CLibObjectInfo* pInfo = object.GetObjectInfo();
  return pInfo != nullptr ? pInfo->m_nKind : -1;
}

}  // namespace

void CTerrain::AddObject(CLibObject* pObject) {
  if (pObject == nullptr) return;
  // RemoveObject refuses an object whose m_pTerrain is another terrain, so the back pointer has to
  // be set whenever an object enters the list.
  pObject->m_pTerrain = this;
  m_objects.Add(pObject);
}

BOOL CTerrain::RemoveObject(CLibObject* pObject) {
  // Takes the object out without deleting it, so the caller must keep or free it. Comparing the
  // back pointer first saves the search for objects of other terrains.
  if (pObject == nullptr || pObject->m_pTerrain != this || m_objects.GetSize() == 0) return FALSE;
  for (int k = 0; k < m_objects.GetSize(); ++k) {
    if (m_objects.GetAt(k) == pObject) {
      m_objects.RemoveAt(k);
      return TRUE;
    }
  }
  return FALSE;
}

void CTerrain::DeleteObjectsOutside() {
  // Walks backwards because RemoveAt shifts the later entries down: after entry 3 of 0 to 4 goes,
  // old entry 4 sits at 3, already checked, and k moves on to 2.
  for (int k = static_cast<int>(m_objects.GetSize()) - 1; k >= 0; --k) {
    CObject* pEntry = m_objects.GetAt(k);
    CLibObject* pObject = dynamic_cast<CLibObject*>(pEntry);
    // An entry that is not a CLibObject has no position to test and is deleted too, which is why
    // the delete goes through pEntry.
    if (pObject != nullptr && m_outline.IsInside(pObject->GetPosition())) continue;
    m_objects.RemoveAt(k);
    delete pEntry;
  }
}

// Hands the objects over undeleted, this terrain's before its children's. Their m_pTerrain still
// names the old terrain until AddObject sets it again.
void CTerrain::TakeAllObjects(CObArray& objects, BOOL bWithChildren) {
  for (int k = 0; k < m_objects.GetSize(); ++k) objects.Add(m_objects.GetAt(k));
  m_objects.RemoveAll();
  if (!bWithChildren) return;
  for (int k = 0; k < GetChildCount(); ++k) {
    if (CTerrain* pChild = GetChild(k)) pChild->TakeAllObjects(objects, TRUE);
  }
}

void CTerrain::MoveObjectsToChild(CTerrain* pChild) {
  // Moving to itself would never end: each object found would be appended again to the list being
  // walked.
  if (pChild == nullptr || pChild == this) return;
  // k advances only when an entry stays. If A leaves A, B, C, then B slides to index 0 and must be
  // looked at there.
  for (int k = 0; k < m_objects.GetSize();) {
    CLibObject* pObject = ObjectAt(m_objects, k);
    // The child needs its triangles and grid by now; without them FindTriangle finds nothing and
    // every object stays here.
    if (pObject != nullptr && pChild->FindTriangle(pObject->m_x, pObject->m_z) != kNoTriangle) {
      m_objects.RemoveAt(k);
      pChild->AddObject(pObject);
    } else {
      ++k;
    }
  }
}

// Without a polygon, reseats all trees of this terrain alone. With one, reseats the trees inside
// its bounding rectangle, not its exact shape, and goes on into the children even if this
// terrain's own rectangle misses it.
void CTerrain::ReattachObjects(const CPoly* pPolygon) {
  CFloatRect bounds;
  if (pPolygon != nullptr) bounds = pPolygon->GetBoundingRect();
  const bool bMeets = pPolygon == nullptr || bounds.Intersects(m_outline.GetBoundingRect());
  if (bMeets) {
    for (int k = 0; k < m_objects.GetSize(); ++k) {
      CLibObject* pObject = ObjectAt(m_objects, k);
      if (pObject == nullptr || pObject->GetKind() != CTerrainObject::kTree) continue;
      if (pPolygon != nullptr && !bounds.Contains(pObject->GetPosition())) continue;
      pObject->SeatOnTerrain();
    }
  }
  if (pPolygon == nullptr) return;
  for (int k = 0; k < GetChildCount(); ++k) {
    if (CTerrain* pChild = GetChild(k)) pChild->ReattachObjects(pPolygon);
  }
}

int CTerrain::CountObjects(int nKind) const {
  // Counts raw entries, including those that are not a CLibObject. Children are not counted for
  // any kind.
  if (nKind == CTerrainObject::kOther) return static_cast<int>(m_objects.GetSize());
  int n = 0;
  for (int k = 0; k < m_objects.GetSize(); ++k) {
    const CLibObject* pObject = dynamic_cast<const CLibObject*>(m_objects.GetAt(k));
    if (pObject != nullptr && ItemKind(*pObject) == nKind) ++n;
  }
  return n;
}

// Where objects overlap, the first in list order wins, and this terrain's own come before its
// children's. The height of the point is not used.
CLibObject* CTerrain::FindObjectAt(const D3DVECTOR& point) {
  for (int k = 0; k < m_objects.GetSize(); ++k) {
    CLibObject* pObject = ObjectAt(m_objects, k);
    if (pObject != nullptr && pObject->HitTest(point.x, point.z)) return pObject;
  }
  for (int k = 0; k < GetChildCount(); ++k) {
    CTerrain* pChild = GetChild(k);
    if (CLibObject* pFound = pChild != nullptr ? pChild->FindObjectAt(point) : nullptr) return pFound;
  }
  return nullptr;
}

void CTerrain::CollectObjectsInRect(const CRect& rect, CObArray& objects, int nKind) {
  // A rectangle with no width and no height means no limit. One with only a single zero extent
  // finds nothing, because no x lies strictly between 5 and 5.
  const bool bAll = rect.left == rect.right && rect.top == rect.bottom;
  // The corners may come in any order: left 30 and right 10 give x0 = 10 and x1 = 30. An object at
  // x = 10 is then left out, since the borders do not count.
  const float x0 = static_cast<float>(std::min(rect.left, rect.right));
  const float x1 = static_cast<float>(std::max(rect.left, rect.right));
  const float z0 = static_cast<float>(std::min(rect.top, rect.bottom));
  const float z1 = static_cast<float>(std::max(rect.top, rect.bottom));
  for (int k = 0; k < m_objects.GetSize(); ++k) {
    CLibObject* pObject = ObjectAt(m_objects, k);
    if (pObject == nullptr || !PassesKind(*pObject, nKind)) continue;
    if (bAll || (x0 < pObject->m_x && pObject->m_x < x1 && z0 < pObject->m_z && pObject->m_z < z1)) {
      objects.Add(pObject);
    }
  }
  for (int k = 0; k < GetChildCount(); ++k) {
    if (CTerrain* pChild = GetChild(k)) pChild->CollectObjectsInRect(rect, objects, nKind);
  }
}

// Judges an object by its position alone, so one that merely reaches into the polygon is not
// taken. Finds are appended; what the array already holds stays.
void CTerrain::CollectObjectsInPolygon(const CPoly& polygon, CObArray& objects, int nKind) {
  for (int k = 0; k < m_objects.GetSize(); ++k) {
    CLibObject* pObject = ObjectAt(m_objects, k);
    if (pObject != nullptr && PassesKind(*pObject, nKind) && polygon.IsInside(pObject->GetPosition())) {
      objects.Add(pObject);
    }
  }
  for (int k = 0; k < GetChildCount(); ++k) {
    if (CTerrain* pChild = GetChild(k)) pChild->CollectObjectsInPolygon(polygon, objects, nKind);
  }
}

// Matches the library index whatever the object's kind, through the whole subtree.
void CTerrain::CollectObjectsOfItem(int nInfoIndex, CObArray& objects) {
  for (int k = 0; k < m_objects.GetSize(); ++k) {
    CLibObject* pObject = ObjectAt(m_objects, k);
    if (pObject != nullptr && pObject->m_nInfoIndex == nInfoIndex) objects.Add(pObject);
  }
  for (int k = 0; k < GetChildCount(); ++k) {
    if (CTerrain* pChild = GetChild(k)) pChild->CollectObjectsOfItem(nInfoIndex, objects);
  }
}
