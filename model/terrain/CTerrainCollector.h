// The child terrains of a terrain, in insertion order; it owns them.
#pragma once

#include "platform/mfc/CObject.h"
#include "platform/mfc/Collections.h"
#include "model/terrain/CTerrain.h"

class CTerrainCollector : public CObject {
  DECLARE_SERIAL(CTerrainCollector)

 public:
  explicit CTerrainCollector(CTerrain* pOwner = nullptr) : m_pOwner(pOwner) {}
  ~CTerrainCollector() override;
  CTerrainCollector(const CTerrainCollector&) = delete;
  CTerrainCollector& operator=(const CTerrainCollector&) = delete;

  void Serialize(CArchive& ar) override;

  int GetCount() const { return static_cast<int>(m_children.GetSize()); }
  // Child at index, or null when the index is not below the count.
  CTerrain* GetChild(int index) const;
  CTerrain* GetOwner() const { return m_pOwner; }
  void Append(CTerrain* pChild);
  // Null when building the child fails; takes over the vertices and breakline.
  CTerrain* CreateChild(const GUID& library, WORD nTextureIndex, TerrainVertexList& vertices,
                        TerrainBreakline& outline, const CPoly* pOutline, CStatusProgress* pProgress);
  // CreateChild in the argument order of the editing code.
  CTerrain* AddChild(TerrainVertexList& vertices, TerrainBreakline& outline, const CPoly* pOutline,
                     const GUID& library, WORD nTextureIndex, CStatusProgress* pProgress);
  // Takes the child out without deleting it and fills the list with the points that go back
  // to the parent (its descendants' too unless bChildAlone); -1 when it is not here.
  int DetachChild(CTerrain* pChild, TerrainVertexList& points, BOOL bChildAlone);
  BOOL RemoveChild(int index, BOOL bDelete);
  void RemoveAll(BOOL bDelete);

 private:
  CObArray m_children;
  CTerrain* m_pOwner;
};
