#include "terrain/CTerrain.h"
#include "terrain/CTerrainCollector.h"
#include "terrain/CTinBuilder.h"

BOOL CTerrain::Triangulate(CTerrainPatch*, CStatusProgress*) { return FALSE; }
BOOL CTerrain::CreateFromOutline(const GUID&, WORD, TerrainVertexList&, TerrainBreakline&, const CPoly*,
                                 CStatusProgress*) {
  return FALSE;
}
CTerrain* CTerrain::InsertTerrain(CTerrain*, BOOL) { return nullptr; }
CTerrain* CTerrain::InsertOutline(const GUID&, WORD, const TerrainVertexList&, BOOL) { return nullptr; }
BOOL CTerrain::InsertChild(CTerrain*) { return FALSE; }
BOOL CTerrain::AddVertices(const TerrainVertexList&, CTerrainPatch*, CStatusProgress*, BOOL) { return FALSE; }
void CTerrain::DistributePoints(TerrainVertexList&) {}
void CTerrain::AddCrossingPoints(TerrainVertexList&) {}
void CTerrain::ThinPoints(TerrainVertexList&, float) {}
void CTerrain::RebuildOutlineFromBreakline() {}
void CTerrain::RenumberBreaklines() {}
void CTerrain::ShowRefusal(const CPoly*, UINT, bool) {}
void CTerrain::WriteFailureDump(size_t) {}
