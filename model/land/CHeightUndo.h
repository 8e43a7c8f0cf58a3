// The undo action of the land tools: the heights a hill, bunker, slope, flatten, smooth or
// roughen is about to change, terrain by terrain, as (vertex index, old height) pairs. It
// records indices, so it refuses a terrain whose vertices were rebuilt since.
#pragma once

#include <memory>
#include <vector>

#include "base/geometry/TerrainVertex.h"
#include "model/undo/CUndoAction.h"
#include "platform/win32/WinTypes.h"

class CTerrain;

// The heights of one terrain.
class CHeightBlock {
 public:
  CHeightBlock(DWORD nTerrainIdentity, const TerrainVertex& keyPoint)
      : m_nTerrainIdentity(nTerrainIdentity), m_keyPoint(keyPoint) {}
  virtual ~CHeightBlock() = default;

  int AddEntry(DWORD nIndex, float fHeight) {
    m_indices.push_back(nIndex);
    m_heights.push_back(fHeight);
    return static_cast<int>(m_indices.size()) - 1;
  }
  DWORD GetTerrainIdentity() const { return m_nTerrainIdentity; }
  const TerrainVertex& GetKeyPoint() const { return m_keyPoint; }
  const std::vector<DWORD>& GetIndices() const { return m_indices; }
  const std::vector<float>& GetHeights() const { return m_heights; }

 private:
  DWORD m_nTerrainIdentity;
  TerrainVertex m_keyPoint;
  std::vector<DWORD> m_indices;
  std::vector<float> m_heights;
};

class CHeightUndo : public CUndoAction {
 public:
  // The root terrain whose tree the blocks are found in, and whether an undo marks the
  // terrains modified (so that an older record of them no longer applies).
  CHeightUndo(CTerrain* pRoot, BOOL bMark) : m_pRoot(pRoot), m_bMark(bMark) {}
  ~CHeightUndo() override = default;

  // Answers the index of the block in the action.
  int AddBlock(std::unique_ptr<CHeightBlock> pBlock);
  int GetBlockCount() const { return static_cast<int>(m_blocks.size()); }
  const CHeightBlock& GetBlock(int k) const { return *m_blocks[static_cast<size_t>(k)]; }

  // Puts the recorded heights back. FALSE, and nothing changed, when a terrain is gone, was
  // rebuilt since the recording, or no longer has a recorded index.
  BOOL Apply(BOOL bUndo) override;
  CUndoAction& operator=(const CUndoAction&) override { return *this; }

 private:
  CTerrain* m_pRoot;
  BOOL m_bMark;
  std::vector<std::unique_ptr<CHeightBlock>> m_blocks;
};
