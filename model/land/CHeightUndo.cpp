#include "model/land/CHeightUndo.h"

#include "model/services/CourseDocument.h"
#include "model/terrain/CTerrain.h"

int CHeightUndo::AddBlock(std::unique_ptr<CHeightBlock> pBlock) {
  m_blocks.push_back(std::move(pBlock));
  return static_cast<int>(m_blocks.size()) - 1;
}

BOOL CHeightUndo::Apply(BOOL) {
  if (m_pRoot == nullptr) {
    return FALSE;
  }
  // Found by identity, not by the point it was recorded at: a terrain that has since been
  // replaced by another under the same point must not receive these heights.
  std::vector<CTerrain*> terrains;
  for (const std::unique_ptr<CHeightBlock>& pBlock : m_blocks) {
    CTerrain* pTerrain = m_pRoot->FindByIdentity(pBlock->GetTerrainIdentity());
    if (pTerrain == nullptr || pTerrain->IsModified()) {
      return FALSE;
    }
    for (DWORD index : pBlock->GetIndices()) {
      if (index >= pTerrain->GetVertices().size()) {
        return FALSE;
      }
    }
    terrains.push_back(pTerrain);
  }
  for (size_t b = 0; b < m_blocks.size(); ++b) {
    CTerrain* pTerrain = terrains[b];
    TerrainVertexList& vertices = pTerrain->GetVertices();
    const CHeightBlock& block = *m_blocks[b];
    for (size_t k = 0; k < block.GetIndices().size(); ++k) {
      vertices[block.GetIndices()[k]].y = block.GetHeights()[k];
    }
    pTerrain->ComputeLighting();
    pTerrain->ReattachObjects(nullptr);
    if (m_bMark) {
      pTerrain->SetModified();
    }
  }
  if (g_pCourseDocument != nullptr) {
    g_pCourseDocument->RedrawCameras(nullptr, 0, false);
  }
  return TRUE;
}
