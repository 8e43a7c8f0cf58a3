// Drawing of the terrain tree: one textured triangle list per terrain, whole subtrees culled
// by outline, and only the triangles that reach the updated part of a pane on a partial redraw.
#include <new>
#include <vector>

#include "platform/mfc/Exceptions.h"
#include "render/renderer/GenRender.h"
#include "render/renderer/TerrainDrawSelection.h"
#include "model/services/CourseDocument.h"
#include "model/services/TerrainDrawState.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/CTerrainCollector.h"
#include "model/terrain/CTerrainTextureLookup.h"
#include "model/terrain/TerrainObject.h"
#include "model/objects/CLibObject.h"
#include "model/objects/CLibObjectInfo.h"

// The renderer reads the triangle array as consecutive 16-bit corner indices.
static_assert(sizeof(TerrainTriangle) == 3 * sizeof(unsigned short));

bool CTerrain::IsVisible(GenRender* pRenderer, CPoly& view) {
  if (g_bTerrainTopView) return !m_outline.IsDisjoint(view);
  if (pRenderer == nullptr) return true;
  const float y = g_pCourseDocument != nullptr ? g_pCourseDocument->GetLowestTerrainHeight() : 0.0f;
  return !m_outline.IsApartTransformed(view, pRenderer->GetViewMatrix(), y);
}

void CTerrain::Render(const D3DVECTOR& position, const D3DVECTOR& direction, GenRender* pRenderer, float roll,
                      const CRect& update, CPoly& view) {
  if (pRenderer == nullptr || m_triangles.empty()) return;
  if (!IsVisible(pRenderer, view)) return;

  CFloatRect bounds = m_outline.GetBoundingRect();
  CRect rect = bounds.GetCRect();
  rect.NormalizeRect();

  // The override texture shares one cache entry for every terrain.
  BYTE* pTexture = nullptr;
  GUID key{};
  int nKeyIndex = 0;
  if (g_pTerrainOverrideTexture != nullptr) {
    pTexture = g_pTerrainOverrideTexture;
  } else {
    key = m_textureLibrary;
    nKeyIndex = m_nTextureIndex;
    CTerrainTextureLookup* pLookup = g_pCourseDocument != nullptr ? g_pCourseDocument->GetTextureLookup() : nullptr;
    if (pLookup != nullptr) pTexture = pLookup->GetTexture(m_textureLibrary, m_nTextureIndex);
  }

  // A terrain without a texture is left out, but its children are still drawn.
  if (pTexture != nullptr) {
    auto* pIndices = reinterpret_cast<unsigned short*>(m_triangles.data());
    const auto draw = [&](unsigned short* pList, int nTriangles) {
      pRenderer->SetTexture(pTexture, key, nKeyIndex);
      pRenderer->SetPolys(pList, nTriangles);
      pRenderer->SetPoints(m_vertices.data(), static_cast<int>(m_vertices.size()));
      pRenderer->Render(direction, position, roll);
    };
    CRect cut;
    switch (ChooseTerrainDraw(rect, update, &cut)) {
      case TerrainDraw::Whole:
        draw(pIndices, static_cast<int>(m_triangles.size()));
        break;
      case TerrainDraw::Nothing:
        // The children lie inside this terrain's rectangle.
        return;
      case TerrainDraw::Partial: {
        std::vector<unsigned short> listed;
        int nListed = 0;
        try {
          nListed = SelectTrianglesReaching(m_vertices.data(), static_cast<int>(m_vertices.size()), pIndices,
                                            static_cast<int>(m_triangles.size()), cut, listed);
        } catch (const std::bad_alloc&) {
          AfxThrowMemoryException();
        }
        if (nListed > 0) {
          draw(listed.data(), nListed);
          // The renderer must not keep pointing into the array freed below.
          pRenderer->SetPolys(nullptr, 0);
        }
        break;
      }
    }
  }

  const int nChildren = GetChildCount();
  for (int k = 0; k < nChildren; ++k) {
    CTerrain* pChild = GetChild(k);
    if (pChild != nullptr) pChild->Render(position, direction, pRenderer, roll, update, view);
  }
}

void CTerrain::RenderObjects(const CRect& update, GenRender* pRenderer, CPoly& view) {
  if (pRenderer == nullptr) return;
  if (m_objects.GetSize() > 0) {
    if (!IsVisible(pRenderer, view)) return;
    if (!update.IsRectEmpty()) {
      CFloatRect bounds = m_outline.GetBoundingRect();
      CRect rect = bounds.GetCRect();
      rect.NormalizeRect();
      CRect overlap;
      if (!overlap.IntersectRect(&rect, &update)) return;
    }
    for (int k = 0; k < m_objects.GetSize(); ++k) {
      auto* pObject = dynamic_cast<CTerrainObject*>(m_objects.GetAt(k));
      if (pObject == nullptr) continue;
      if (g_bTerrainTopView)
        pObject->RenderTopView(pRenderer);
      else
        pObject->Render(pRenderer);
    }
  }
  for (int k = 0; k < GetChildCount(); ++k) {
    if (CTerrain* pChild = GetChild(k)) pChild->RenderObjects(update, pRenderer, view);
  }
}

bool CTerrain::HasObjectsOfKind(bool bWithChildren, int nKind) {
  for (int k = 0; k < m_objects.GetSize(); ++k) {
    if (nKind == CTerrainObject::kOther) return true;
    auto* pObject = dynamic_cast<CTerrainObject*>(m_objects.GetAt(k));
    if (pObject == nullptr) continue;
    // Course objects are known by their library item, structures by what they are placed as.
    const auto* pPlaced = dynamic_cast<const CLibObject*>(pObject);
    if (nKind == CTerrainObject::kTree && pPlaced != nullptr) {
      const CLibObjectInfo* pInfo = pPlaced->GetObjectInfo();
      if (pInfo != nullptr && pInfo->m_nKind == CLibObjectInfo::kCourseObject) return true;
    } else if (pObject->GetKind() == nKind) {
      return true;
    }
  }
  if (!bWithChildren) return false;
  for (int k = 0; k < GetChildCount(); ++k) {
    CTerrain* pChild = GetChild(k);
    if (pChild != nullptr && pChild->HasObjectsOfKind(true, nKind)) return true;
  }
  return false;
}
