// How strongly each point of a land shape follows an elevation change: a weight from 0
// (unchanged) to 1 (moves by the full height), from the outline of the shape (and of an inner
// shape when two are used) and the falloff curve of the tool. It weights the selected
// vertices of the terrain patches and the editor's preview grid, moves the weighted vertices
// and flattens areas; ModifyTerrain first works the detail the new surface needs into the
// terrains.
#pragma once

#include <vector>

#include "base/geometry/TerrainVertex.h"
#include "model/services/CTerrainPatch.h"
#include "platform/dx/D3DTypes.h"
#include "platform/mfc/CObject.h"
#include "platform/win32/WinTypes.h"

class CLandEditor;
class CPoly;
class CStatusProgress;
struct TinNetwork;

class CLand : public CObject {
  DECLARE_DYNAMIC(CLand)

 public:
  enum Falloff { kSlope, kHill, kBunker };
  enum FlattenMode { kFlattenAverage = 0, kFlattenMaximum = 1, kFlattenMinimum = 2, kFlattenContour = 3 };
  // The most detail points one change scatters, and the most outline points it inserts into
  // one terrain's outline.
  static constexpr int kMaxDetailPoints = 5000;
  static constexpr int kMaxOutlinePoints = 5000;

  CLand() = default;
  ~CLand() override = default;
  void Serialize(CArchive&) override {}
  void AssertValid() const override {}
  void Dump(CDumpContext&) const override {}

  void SetInnerPolygon(CPoly* pInner) { m_pInner = pInner; }
  void SetOuterPolygon(CPoly* pOuter) { m_pOuter = pOuter; }
  CPoly* GetInnerPolygon() const { return m_pInner; }
  CPoly* GetOuterPolygon() const { return m_pOuter; }
  void SetFalloff(Falloff falloff) { m_falloff = falloff; }
  Falloff GetFalloff() const { return m_falloff; }
  const D3DVECTOR& GetCentrePoint() const { return m_centre; }

  BOOL Prepare();
  // The weight of a point with its selection flag, and its falloff angle.
  float ComputeFalloff(const D3DVECTOR& point, BYTE byFlag, float* pAngle);
  BOOL Apply(CTerrainPatchArray& patches, float fHeight, CStatusProgress* pProgress, CLandEditor* pEditor);
  void SetupWeights(CTerrainPatchArray& patches, CStatusProgress* pProgress);
  void ComputePointWeights(const std::vector<TerrainVertex>& points, std::vector<float>& weights,
                           const std::vector<DWORD>& flags);
  BOOL MoveTo(float fHeight, CTerrainPatchArray& patches);
  void Flatten(CTerrainPatchArray& patches, int nMode);
  float FlattenHeight(CTerrainPatchArray& patches, int nMode);
  void GetHeightRange(float* pHighest, float* pLowest, CTerrainPatchArray& patches);

  // The detail of the change: outline subdivision, the detail triangulation, scattered points
  // and their hand-over to the terrains.
  BOOL ModifyTerrain(CTerrainPatchArray& patches, float fHeight, CStatusProgress* pProgress, CLandEditor* pEditor);
  BOOL AddBreaklineDetail(CTerrainPatchArray& patches, float fSlope);

  // The per-node record of the detail triangulation.
  struct NodeRecord {
    float weight;
    float angle;
  };
  TinNetwork* CreateDetailTin(CTerrainPatchArray& patches, std::vector<NodeRecord>& records);
  BOOL InsertPolygonConstraint(CPoly& polygon, TinNetwork* pTin, float fWeight, std::vector<NodeRecord>& records);
  // The points one detail triangle gets; nSpread etc. as the modification works them out.
  struct Spread {
    float difference;
    float middle;
    float angleDifference;
  };
  std::vector<TerrainVertex> CreateDetailPoints(const TerrainVertex corners[3], const NodeRecord nodes[3],
                                                Spread spread, const D3DVECTOR& sun, float fAreaRatio,
                                                long* pCounter, float fSlope);

  // The selection flag of a ground point: 2 inside the inner polygon, 1 inside the outer one.
  BYTE FlagOf(const D3DVECTOR& point) const;

 private:
  float Curve(float s, float* pAngle) const;

  CPoly* m_pInner = nullptr;
  CPoly* m_pOuter = nullptr;
  D3DVECTOR m_centre{0.0f, 0.0f, 0.0f};
  float m_fCurrentHeight = 0.0f;
  float m_fPreviousHeight = 0.0f;
  Falloff m_falloff = kSlope;
};

// Ground-plane distance as the land tools measure it: the larger of |dx| and |dz| plus 0.342
// times the smaller.
float OctagonalDistance(float x1, float z1, float x2, float z2);
// cos(angle) from the process-wide cosine table at the nearest entry, clamped to its ends.
float TableCosine(float fAngle);
