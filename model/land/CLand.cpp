/*
 * Raises, lowers or levels the terrain vertices selected by an outer outline and an optional inner
 * one. Flags say where a vertex lies, ComputeFalloff turns flag and position into a weight from 0
 * to 1, and SetupWeights stores the weights in the patches, where MoveTo reads them. Without an
 * inner outline the weights are measured from m_centre, so Prepare has to succeed before they are
 * computed. Flattening uses the flags alone and ignores the weights.
 */
#include "model/land/CLand.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/geometry/GeometryHelpers.h"
#include "model/services/StatusProgress.h"
#include "model/shapes/CPoly.h"

IMPLEMENT_DYNAMIC(CLand, CObject)

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Nearer than this to an outline, the nearest outline point stands in for the ray's.
constexpr float kNearOutline = 5.0f;

TerrainVertex VertexAt(const D3DVECTOR& p) { return TerrainVertex::At(p); }

// The fraction of the way, guarded: a zero length means the point sits on the edge itself.
float Fraction(float part, float whole) {
  if (!(whole > 0.0f)) {
    // A point beyond a zero-length span counts as fully at the outer end, one exactly on it as at
    // the start.
    return part > 0.0f ? 1.0f : 0.0f;
  }
  return part / whole;
}

}  // namespace

float OctagonalDistance(float x1, float z1, float x2, float z2) {
  const float dx = std::fabs(x2 - x1);
  const float dz = std::fabs(z2 - z1);
  return std::max(dx, dz) + 0.342f * std::min(dx, dz);
}

float TableCosine(float fAngle) {
  // One table entry per thousandth of a radian. Angles below 0 read the first entry and angles
  // past the table the last.
  const long index = std::clamp<long>(std::lround(fAngle * 1000.0f), 0, kCosineTableSize - 1);
  if (const float* pTable = GetCosineTable()) {
    return pTable[index];
  }
  return static_cast<float>(std::cos(0.0001 + static_cast<double>(index) * 0.001));
}

// 2 is the full-height zone, 1 the falloff zone, 0 untouched. The inner outline is tested first
// because a point within it can lie inside the outer one too.
BYTE CLand::FlagOf(const D3DVECTOR& point) const {
  if (m_pInner != nullptr && m_pInner->IsInside(point)) {
    return 2;
  }
  if (m_pOuter != nullptr && m_pOuter->IsInside(point)) {
    return 1;
  }
  return 0;
}

BOOL CLand::Prepare() {
  if (m_pOuter == nullptr) {
    return FALSE;
  }
  // With an inner outline the falloff is measured between the two outlines, so no centre is
  // needed.
  if (m_pInner != nullptr) {
    return TRUE;
  }
  return m_pOuter->FindCentrePoint(&m_centre);
}

// Here s is 0 at full height and 1 at the outer outline. At s = 0.25 the slope gives 0.75, the
// hill about 0.854 and the bunker about 0.924. The slope's angle runs from pi down to 0 outward,
// the other two from 0 up to pi.
float CLand::Curve(float s, float* pAngle) const {
  float weight = 0.0f;
  float angle = 0.0f;
  switch (m_falloff) {
    case kSlope:
      weight = 1.0f - s;
      angle = kPi * (1.0f - s);
      break;
    case kHill:
      weight = (1.0f + TableCosine(kPi * s)) / 2.0f;
      angle = kPi * s;
      break;
    case kBunker:
      weight = TableCosine(kPi * s / 2.0f);
      angle = kPi * s;
      break;
  }
  if (pAngle != nullptr) {
    *pAngle = angle;
  }
  // Rounding the angle to a table step can push the cosine slightly below 0 at the bunker's rim,
  // and an s above 1 makes the slope's weight negative.
  return std::clamp(weight, 0.0f, 1.0f);
}

float CLand::ComputeFalloff(const D3DVECTOR& p, BYTE byFlag, float* pAngle) {
  if (pAngle != nullptr) {
    *pAngle = 0.0f;
  }
  if (byFlag == 0 || m_pOuter == nullptr) {
    return 0.0f;
  }
  if (byFlag == 2) {
    return 1.0f;
  }
  const TerrainVertex at = VertexAt(p);
  TerrainVertex edge{};
  float s = 0.0f;
  if (m_pInner == nullptr) {
    const D3DVECTOR& c = m_centre;
    // At the centre itself there is no direction in which to cast a ray to the outline.
    if (std::fabs(p.x - c.x) <= 0.01f && std::fabs(p.z - c.z) <= 0.01f) {
      return 1.0f;
    }
    D3DVECTOR nearest;
    const float d = m_pOuter->DistanceToOutline(p, &nearest);
    if (d > kNearOutline) {
      m_pOuter->FindCrossing(&edge, VertexAt(c), at, FALSE);
    } else {
      edge = VertexAt(nearest);
    }
    // A y of exactly -1 is read as no crossing found, and the point then gets no weight.
    if (edge.y == -1.0f) {
      return 0.0f;
    }
    if (m_falloff == kHill) {
      // For a point on the ray, the ratio along one axis equals the ratio along the ray. The
      // longer axis keeps the divisor away from 0: centre (0, 0), edge (30, 40) and point (15, 20)
      // give 20 / 40 = 0.5.
      const float dx = std::fabs(edge.x - c.x);
      const float dz = std::fabs(edge.z - c.z);
      s = dx <= dz ? Fraction(std::fabs(c.z - p.z), dz) : Fraction(std::fabs(c.x - p.x), dx);
    } else {
      s = Fraction(OctagonalDistance(c.x, c.z, p.x, p.z), OctagonalDistance(c.x, c.z, edge.x, edge.z));
    }
  } else {
    D3DVECTOR nearInner;
    D3DVECTOR nearOuter;
    const float dIn = m_pInner->DistanceToOutline(p, &nearInner);
    const float dOut = m_pOuter->DistanceToOutline(p, &nearOuter);
    if (dIn > kNearOutline && dOut > kNearOutline) {
      // The ray starts at the nearest inner point and passes through p, so s is the share of the
      // gap already crossed: 20 out of 80 gives 0.25.
      m_pOuter->FindCrossing(&edge, VertexAt(nearInner), at, FALSE);
      if (edge.y == -1.0f) {
        return 0.0f;
      }
    } else {
      edge = VertexAt(nearOuter);
    }
    s = Fraction(dIn, OctagonalDistance(nearInner.x, nearInner.z, edge.x, edge.z));
  }
  return Curve(s, pAngle);
}

void CLand::SetupWeights(CTerrainPatchArray& patches, CStatusProgress* pProgress) {
  if (m_pOuter == nullptr) {
    return;
  }
  const int nPatches = static_cast<int>(patches.GetSize());
  // Integer division: with more patches than progress units the share is 0 and the bar stays put
  // during this loop.
  const int nStep = pProgress != nullptr && nPatches > 0 ? pProgress->m_nStep / nPatches : 0;
  for (int i = 0; i < nPatches; ++i) {
    CTerrainPatch* pPatch = patches.GetAt(i);
    const int n = pPatch->GetVertexCount() + pPatch->GetNewVertexCount();
    // The arrays cover new vertices as well and never shrink. Entries with flag 0 are not
    // rewritten, so readers must check the flag before using a weight.
    pPatch->m_weights.resize(std::max<size_t>(pPatch->m_weights.size(), static_cast<size_t>(n)), 0.0f);
    pPatch->m_angles.resize(std::max<size_t>(pPatch->m_angles.size(), static_cast<size_t>(n)), 0.0f);
    for (int k = 0; k < n; ++k) {
      const BYTE flag = pPatch->GetFlag(k);
      const TerrainVertex* pVertex = pPatch->GetVertex(k);
      if (flag == 0 || pVertex == nullptr) {
        continue;
      }
      float angle = 0.0f;
      pPatch->m_weights[static_cast<size_t>(k)] = ComputeFalloff(pVertex->Position(), flag, &angle);
      pPatch->m_angles[static_cast<size_t>(k)] = angle;
    }
    if (pProgress != nullptr) {
      pProgress->SetPos(pProgress->GetPos() + nStep);
    }
  }
}

void CLand::ComputePointWeights(const std::vector<TerrainVertex>& points, std::vector<float>& weights,
                                const std::vector<DWORD>& flags) {
  for (size_t k = 0; k < points.size(); ++k) {
    // A point without a flag counts as outside and still gets a 0, so one weight is appended per
    // point.
    const BYTE flag = k < flags.size() ? static_cast<BYTE>(flags[k]) : 0;
    weights.push_back(ComputeFalloff(points[k].Position(), flag, nullptr));
  }
}

BOOL CLand::Apply(CTerrainPatchArray& patches, float fHeight, CStatusProgress* pProgress, CLandEditor* pEditor) {
  if (m_pOuter == nullptr) {
    return FALSE;
  }
  m_fCurrentHeight = 0.0f;
  m_fPreviousHeight = 0.0f;
  const int nStep = pProgress != nullptr ? pProgress->m_nStep : 0;
  if (pProgress != nullptr) {
    // A third of the progress goes to the weights and two thirds to ModifyTerrain: 30 units split
    // into 10 and 20.
    pProgress->m_nStep = nStep / 3;
  }
  SetupWeights(patches, pProgress);
  if (pProgress != nullptr) {
    pProgress->m_nStep = nStep * 2 / 3;
  }
  return ModifyTerrain(patches, fHeight, pProgress, pEditor);
}

// fHeight is an offset from the starting ground, not an absolute height. Only the difference from
// the last call is added: at weight 0.5, moving to 100 and then 60 adds 50 and takes back 20,
// leaving 30. The weights must therefore stay the same between calls.
BOOL CLand::MoveTo(float fHeight, CTerrainPatchArray& patches) {
  m_fPreviousHeight = m_fCurrentHeight;
  const float delta = fHeight - m_fPreviousHeight;
  m_fCurrentHeight = fHeight;
  for (int i = 0; i < patches.GetSize(); ++i) {
    CTerrainPatch* pPatch = patches.GetAt(i);
    for (int k = 0; k < pPatch->GetVertexCount(); ++k) {
      if (pPatch->GetFlag(k) == 0) {
        continue;
      }
      if (TerrainVertex* pVertex = pPatch->GetVertex(k)) {
        pVertex->y += delta * pPatch->GetWeight(k);
      }
    }
  }
  return TRUE;
}

// Contour mode has no single height and is handled in Flatten. With nothing selected, maximum and
// minimum answer their start values of -1e10 and 1e10.
float CLand::FlattenHeight(CTerrainPatchArray& patches, int nMode) {
  double sum = 0.0;
  long count = 0;
  float highest = -1e10f;
  float lowest = 1e10f;
  for (int i = 0; i < patches.GetSize(); ++i) {
    CTerrainPatch* pPatch = patches.GetAt(i);
    for (int k = 0; k < pPatch->GetVertexCount(); ++k) {
      const TerrainVertex* pVertex = pPatch->GetVertex(k);
      if (pPatch->GetFlag(k) == 0 || pVertex == nullptr) {
        continue;
      }
      sum += pVertex->y;
      ++count;
      highest = std::max(highest, pVertex->y);
      lowest = std::min(lowest, pVertex->y);
    }
  }
  switch (nMode) {
    case kFlattenAverage:
      // Nothing selected: no vertex takes the value, so any value will do.
      return count > 0 ? static_cast<float>(sum / static_cast<double>(count)) : 0.0f;
    case kFlattenMaximum:
      return highest;
    case kFlattenMinimum:
      return lowest;
    default:
      return 0.0f;
  }
}

void CLand::Flatten(CTerrainPatchArray& patches, int nMode) {
  if (m_pOuter == nullptr) {
    return;
  }
  if (nMode == kFlattenContour) {
    const TerrainVertex* pFirst = m_pOuter->GetPointCount() > 0 ? m_pOuter->GetPoint(0) : nullptr;
    if (pFirst == nullptr) {
      return;
    }
    const TerrainVertex p0 = *pFirst;
    for (int i = 0; i < patches.GetSize(); ++i) {
      CTerrainPatch* pPatch = patches.GetAt(i);
      for (int k = 0; k < pPatch->GetVertexCount(); ++k) {
        TerrainVertex* pVertex = pPatch->GetVertex(k);
        if (pPatch->GetFlag(k) == 0 || pVertex == nullptr) {
          continue;
        }
        TerrainVertex edge{};
        // The ray runs from the first outline point through the vertex to the outline, and the
        // height is interpolated between both ends: heights 100 and 200, 50 apart, give 140 at
        // distance 20. A vertex without a crossing keeps its height.
        m_pOuter->FindCrossing(&edge, p0, *pVertex, FALSE);
        if (edge.y == -1.0f) {
          continue;
        }
        const double d1 = DistanceXZ(p0.x, p0.z, edge.x, edge.z);
        // Guards the division below when the crossing coincides with the first point.
        if (d1 <= 0.001) {
          pVertex->y = p0.y;
        } else {
          const double dv = DistanceXZ(p0.x, p0.z, pVertex->x, pVertex->z);
          pVertex->y = p0.y + static_cast<float>((edge.y - p0.y) * dv / d1);
        }
      }
    }
    return;
  }
  // Taken over all patches before any vertex is written, so the result does not depend on patch
  // order.
  const float height = FlattenHeight(patches, nMode);
  for (int i = 0; i < patches.GetSize(); ++i) {
    CTerrainPatch* pPatch = patches.GetAt(i);
    for (int k = 0; k < pPatch->GetVertexCount(); ++k) {
      TerrainVertex* pVertex = pPatch->GetVertex(k);
      if (pPatch->GetFlag(k) != 0 && pVertex != nullptr) {
        pVertex->y = height;
      }
    }
  }
}

// Counts new vertices too, unlike FlattenHeight. With nothing selected the highest comes back as
// -1e8 and the lowest as 1e8, so highest below lowest means empty. Both pointers must be valid.
void CLand::GetHeightRange(float* pHighest, float* pLowest, CTerrainPatchArray& patches) {
  float highest = -1e8f;
  float lowest = 1e8f;
  for (int i = 0; i < patches.GetSize(); ++i) {
    CTerrainPatch* pPatch = patches.GetAt(i);
    const int n = pPatch->GetVertexCount() + pPatch->GetNewVertexCount();
    for (int k = 0; k < n; ++k) {
      const TerrainVertex* pVertex = pPatch->GetVertex(k);
      if (pPatch->GetFlag(k) != 0 && pVertex != nullptr) {
        highest = std::max(highest, pVertex->y);
        lowest = std::min(lowest, pVertex->y);
      }
    }
  }
  *pHighest = highest;
  *pLowest = lowest;
}
