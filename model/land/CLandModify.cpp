// The detail a hill, bunker or slope needs before its heights change: outlines subdivided
// where the weight changes fast, a temporary triangulation of the shape, random points
// scattered over it where the surface bends, and their hand-over to the terrains.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "base/geometry/GeometryHelpers.h"
#include "base/utils/Random.h"
#include "language/Language.h"
#include "model/land/CLand.h"
#include "model/land/CLandEditor.h"
#include "model/services/CourseDocument.h"
#include "model/services/StatusProgress.h"
#include "model/shapes/CPoly.h"
#include "model/terrain/CTerrain.h"
#include "model/triangulation/Tin.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr UINT kIdsInternalLandError = 59154;
constexpr UINT kIdsTooMuchDetail = 59089;
constexpr float kPi = std::numbers::pi_v<float>;
// A band of no width would make the slope infinite; steeper than this it scatters no more.
constexpr float kMaxSlope = 50.0f;
// CreateDetailPoints raises twice an angle difference to 2.3 and divides by this, so the twos
// cancel: 1 radian gives 1, pi about 13.9.
const float kAngleScale = static_cast<float>(std::pow(2.0, 2.3));

void ShowInternalError(int nCode) {
  CString format;
  GetString(kIdsInternalLandError, format);
  char text[512];
  std::snprintf(text, sizeof text, static_cast<LPCSTR>(format), nCode);
  MB(text, static_cast<UINT>(0), MB_OK | MB_ICONEXCLAMATION);
}

// Frees the network on the early returns below. To hand it on, take p and set it to null, as
// CreateDetailTin does; a copied handle would free it twice.
struct TinHandle {
  TinNetwork* p = nullptr;
  ~TinHandle() {
    if (p != nullptr) TinFree(&p);
  }
};

// The network lies in the ground plane: its second coordinate is the world's z and its altitude
// the world's y.
TerrainVertex PointOf(const TinNode* node) {
  TerrainVertex v{};
  v.x = TinNodeX(node);
  v.y = TinNodeAltitude(node);
  v.z = TinNodeY(node);
  return v;
}

}  // namespace

// Halves outline edges where needed and adds a flag, weight and angle for each new point. It must
// run before CreateDetailTin, which reads these. The terrain keeps its old outline until
// ApplyNewOutline; on FALSE, earlier patches may already be subdivided.
BOOL CLand::AddBreaklineDetail(CTerrainPatchArray& patches, float fSlope) {
  // The weight may change by 0.02 / slope along an edge: 0.2 at slope 0.1. With no slope the limit
  // is out of reach, and edges are split just for meeting the shape's box.
  const float threshold = fSlope > 0.0f ? 1.0f / (fSlope / 0.02f) : 1e30f;
  const CFloatRect& rect = m_pOuter->GetBoundingRect();
  const float minLength = std::max(10.0f, 0.025f * rect.GetMinExtent());
  for (int i = 0; i < patches.GetSize(); ++i) {
    CTerrainPatch* pPatch = patches.GetAt(i);
    CTerrain* pTerrain = pPatch->GetCourseTerrain();
    if (pTerrain == nullptr) {
      continue;
    }
    // Refuses from 60001 vertices on, as 60001 + 5535 reaches 65536.
    if (pPatch->GetVertexCount() + 5535 >= 65536) {
      if (g_pCourseDocument != nullptr) g_pCourseDocument->SetHighlightOutline(&pTerrain->GetOutline());
      CheckPointLimit(pPatch->GetVertexCount() + 5535, kIdsTooMuchDetail);
      if (g_pCourseDocument != nullptr) g_pCourseDocument->SetHighlightOutline(nullptr);
      return FALSE;
    }
    // The root terrain's outline is the course's edge: it has no parent breakline to follow a
    // subdivision, so it is left as it is.
    if (pTerrain->GetParent() == nullptr || pTerrain->GetBreaklines().empty()) {
      continue;
    }
    // The index list is closed, its last entry repeating the first, so it has one point less.
    // Those o points are the patch's first vertices.
    const int o = static_cast<int>(pTerrain->GetBreaklines()[0].indices.size()) - 1;
    if (o < 3) {
      continue;
    }
    std::vector<TerrainVertex> list;
    for (int k = 0; k < o; ++k) {
      const TerrainVertex* pVertex = pPatch->GetVertex(k);
      if (pVertex == nullptr) return FALSE;
      list.push_back(*pVertex);
    }
    list.push_back(list.front());
    pPatch->m_weights.resize(std::max(pPatch->m_weights.size(), static_cast<size_t>(o)), 0.0f);
    int nInserted = 0;
    size_t k = 0;
    // A split leaves k where it is, so the first half is tested again. With minLength 10, an edge
    // of 40 split by length alone ends as four of 10, as 10 is not above the limit.
    while (k + 1 < list.size() && nInserted < kMaxOutlinePoints) {
      const TerrainVertex& a = list[k];
      const TerrainVertex& b = list[k + 1];
      const float wa = pPatch->GetWeight(static_cast<int>(k));
      // The closing point is a copy of vertex 0 and has no entry of its own; entry k + 1 would
      // belong to whatever follows the outline.
      const float wb = k + 2 == list.size() ? pPatch->GetWeight(0) : pPatch->GetWeight(static_cast<int>(k + 1));
      const float length = static_cast<float>(DistanceXZ(a.x, a.z, b.x, b.z));
      const bool bSplit = (std::fabs(wa - wb) > threshold && length > 5.0f) ||
                          (rect.IntersectsSegment(a.x, a.z, b.x, b.z) && length > minLength);
      if (!bSplit) {
        ++k;
        continue;
      }
      // a and b refer into list and are invalid after the insert, so the midpoint is worked out
      // first.
      TerrainVertex m = a;
      m.x = (a.x + b.x) / 2.0f;
      m.y = (a.y + b.y) / 2.0f;
      m.z = (a.z + b.z) / 2.0f;
      const BYTE flag = FlagOf(m.Position());
      float angle = 0.0f;
      const float weight = ComputeFalloff(m.Position(), flag, &angle);
      list.insert(list.begin() + static_cast<long>(k + 1), m);
      // Entries are now ahead of the vertices until ReplaceOutline catches up. On the closing
      // edge, k + 1 is the place just behind the last outline entry.
      pPatch->InsertVertexEntries(static_cast<int>(k + 1), weight, flag, angle);
      ++nInserted;
    }
    if (nInserted > 0 && !pPatch->ReplaceOutline(std::move(list))) {
      return FALSE;
    }
  }
  return TRUE;
}

// Walks the closed polygon, starting with the edge from its last point to its first. Each end
// node's user value becomes an index into records, where ModifyTerrain finds its weight and angle:
// 0 and pi on the outer outline, 1 and 0 on the inner. A point shared by two edges gets records
// with the same values.
BOOL CLand::InsertPolygonConstraint(CPoly& polygon, TinNetwork* pTin, float fWeight, std::vector<NodeRecord>& records) {
  const int n = polygon.GetPointCount();
  for (int k = 0; k < n; ++k) {
    const TerrainVertex* a = polygon.GetPoint(k == 0 ? n - 1 : k - 1);
    const TerrainVertex* b = polygon.GetPoint(k);
    TinNode* pA = nullptr;
    TinNode* pB = nullptr;
    if (TinInsertConstraintXYZ(pTin, &pA, &pB, a->x, a->z, a->y, b->x, b->z, b->y, 0) != TIN_OK) {
      return FALSE;
    }
    for (TinNode* pNode : {pA, pB}) {
      if (pNode == nullptr) continue;
      pNode->user = static_cast<int32_t>(records.size());
      records.push_back({fWeight, fWeight == 0.0f ? kPi : 0.0f});
    }
  }
  return TRUE;
}

// Triangulates the outlines and the flagged patch vertices, then selects the region around a seed
// point: between the outlines, or around the centre if there is no inner one. The caller owns the
// result. Null means a step failed, and records may then be partly filled.
TinNetwork* CLand::CreateDetailTin(CTerrainPatchArray& patches, std::vector<NodeRecord>& records) {
  long size = (m_pInner != nullptr ? m_pInner->GetPointCount() : 1) + m_pOuter->GetPointCount() + 10;
  for (int i = 0; i < patches.GetSize(); ++i) {
    CTerrainPatch* pPatch = patches.GetAt(i);
    const int n = pPatch->GetVertexCount() + pPatch->GetNewVertexCount();
    for (int k = 0; k < n; ++k) size += pPatch->GetFlag(k) != 0;
  }
  const int grid = size < 5000 ? 10 : size < 10000 ? 30 : size < 100000 ? 70 : 100;
  TinHandle tin;
  if (TinAllocate(&tin.p, static_cast<int32_t>(size), grid) != TIN_OK) {
    return nullptr;
  }
  const CFloatRect& rect = m_pOuter->GetBoundingRect();
  const float zMin = std::min(rect.GetZMin(), rect.GetZMax());
  const float zMax = std::max(rect.GetZMin(), rect.GetZMax());
  if (TinInit(tin.p, rect.GetMinX() - 5.0f, zMin - 5.0f, rect.GetMaxX() + 5.0f, zMax + 5.0f, 0.1f) != TIN_OK) {
    return nullptr;
  }
  if (!InsertPolygonConstraint(*m_pOuter, tin.p, 0.0f, records) ||
      (m_pInner != nullptr && !InsertPolygonConstraint(*m_pInner, tin.p, 1.0f, records))) {
    return nullptr;
  }
  for (int i = 0; i < patches.GetSize(); ++i) {
    CTerrainPatch* pPatch = patches.GetAt(i);
    const int n = pPatch->GetVertexCount() + pPatch->GetNewVertexCount();
    for (int k = 0; k < n; ++k) {
      const TerrainVertex* pVertex = pPatch->GetVertex(k);
      if (pPatch->GetFlag(k) == 0 || pVertex == nullptr) continue;
      TinNode* pNode = nullptr;
      if (TinInsertNode(tin.p, &pNode, pVertex->x, pVertex->z, pVertex->y) == TIN_OK && pNode != nullptr) {
        pNode->user = static_cast<int32_t>(records.size());
        const float angle = k < static_cast<int>(pPatch->m_angles.size()) ? pPatch->m_angles[static_cast<size_t>(k)] : 0.0f;
        records.push_back({pPatch->GetWeight(k), angle});
      }
    }
  }
  float seedX = 0.0f;
  float seedZ = 0.0f;
  if (m_pInner == nullptr) {
    TinNode* pNode = nullptr;
    if (TinInsertNode(tin.p, &pNode, m_centre.x, m_centre.z, m_centre.y) == TIN_OK && pNode != nullptr) {
      pNode->user = static_cast<int32_t>(records.size());
      records.push_back({1.0f, 0.0f});
    }
    seedX = m_centre.x;
    seedZ = m_centre.z;
  } else {
    TerrainVertex p{};
    TerrainVertex q{};
    if (!m_pOuter->FindInnerPoint(&p, &q)) {
      ShowInternalError(3);
      return nullptr;
    }
    seedX = p.x;
    seedZ = p.z;
    // The seed must lie between the outlines. If p is less than 2 from the inner one, the seed
    // moves to halfway between q and the point where the line between q and p meets that outline.
    if (m_pInner->DistanceToOutline(p.Position()) < 2.0f) {
      TerrainVertex hit{};
      if (!m_pInner->FindCrossing(&hit, q, p, FALSE)) {
        ShowInternalError(4);
        return nullptr;
      }
      seedX = (hit.x + q.x) / 2.0f;
      seedZ = (hit.z + q.z) / 2.0f;
    }
  }
  if (TinMarkRegion(tin.p, seedX, seedZ, 0.0f, 128) != TIN_OK || TinSelectMarked(tin.p, 128) != TIN_OK) {
    return nullptr;
  }
  TinNetwork* pResult = tin.p;
  tin.p = nullptr;
  return pResult;
}

// Scatters points over one triangle: more where the weight is far from one half, the angle changes
// much, the sides are of like length and the slope is steep. Points get x, z and a colour here;
// ModifyTerrain fills in y. pCounter gathers the total over the triangles, which is checked
// against the cap there.
std::vector<TerrainVertex> CLand::CreateDetailPoints(const TerrainVertex corners[3], const NodeRecord nodes[3],
                                                     Spread spread, const D3DVECTOR& sun, float fAreaRatio,
                                                     long* pCounter, float fSlope) {
  std::vector<TerrainVertex> points;
  float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
  PlaneFromPoints(corners[0].Position(), corners[1].Position(), corners[2].Position(), &a, &b, &c, &d);
  const float norm = std::sqrt(a * a + b * b + c * c);
  float shade = norm > 0.0f ? (a * sun.x + b * sun.y + c * sun.z) / norm : 0.0f;
  shade = std::clamp(shade, 0.0f, 1.0f);
  float shortest = 1e30f;
  float longest = 0.0f;
  for (int e = 0; e < 3; ++e) {
    const TerrainVertex& p = corners[e];
    const TerrainVertex& q = corners[(e + 1) % 3];
    const float length = OctagonalDistance(p.x, p.z, q.x, q.z);
    shortest = std::min(shortest, length);
    longest = std::max(longest, length);
  }
  if (!(longest > 0.0f)) {
    return points;
  }
  // Corners of equal weight can hide a bend, as when all three lie on one outline. The edge
  // midpoints are then weighed against corner 0 and the largest difference is used; below 0.005
  // the triangle gets no points.
  if (std::fabs(spread.difference) < 0.01f) {
    for (int e = 0; e < 3; ++e) {
      const TerrainVertex& p = corners[e];
      const TerrainVertex& q = corners[(e + 1) % 3];
      const D3DVECTOR m((p.x + q.x) / 2.0f, 0.0f, (p.z + q.z) / 2.0f);
      float angle = 0.0f;
      const float w = ComputeFalloff(m, FlagOf(m), &angle);
      if (std::fabs(w - nodes[0].weight) > spread.difference) {
        spread.difference = std::fabs(w - nodes[0].weight);
        spread.middle = (w + nodes[0].weight) / 2.0f;
        spread.angleDifference = std::fabs(nodes[0].angle - angle);
      }
    }
    if (spread.difference < 0.005f) {
      return points;
    }
  }
  const float r = shortest / longest;
  // Maps the weights at both ends of the spread from 0..1 to -1..1; m is their mean distance from
  // half weight. From 0.6 to 1 gives 0.2 and 1, so m is 0.6; from 0 to 1 gives -1 and 1, so m is
  // 0.5.
  const float s1 = 2.0f * (spread.middle - spread.difference / 2.0f) - 1.0f;
  const float s2 = 2.0f * (spread.middle + spread.difference / 2.0f) - 1.0f;
  const float m = s1 * s2 < 0.0f ? (std::fabs(s1) + std::fabs(s2)) / 4.0f : std::fabs(s1 + s2) / 2.0f;
  const float p = static_cast<float>(std::pow(2.0 * spread.angleDifference, 2.3)) / kAngleScale;
  // With m 0.5, an angle difference of 1, r 0.8 and slope 0.5 this is 0.5 * 1 * 0.8 * 0.5 * 40 = 8
  // points. The finite test and the clamp come before the cast, which is undefined for a value
  // that a long cannot hold.
  const double count = std::trunc(static_cast<double>(m) * p * r * fSlope * 40.0);
  long n = std::isfinite(count) ? static_cast<long>(std::clamp(count, 0.0, static_cast<double>(kMaxDetailPoints))) : 0;
  // A sliver has a small r and would get nothing, so one with more than a thousandth of the band's
  // area gets a single point.
  if (n < 1 && r < 0.1f && fAreaRatio > 0.001f) {
    n = 1;
  }
  const BYTE grey = static_cast<BYTE>(std::trunc(shade * 255.0f));
  for (long k = 0; k < n; ++k) {
    float r1 = rn();
    float r2 = rn();
    // Pairs beyond the diagonal are folded back into the triangle: 0.8 and 0.6 become 0.2 and 0.4,
    // leaving 0.4 for corner 0.
    if (r1 + r2 > 1.0f) {
      r1 = 1.0f - r1;
      r2 = 1.0f - r2;
    }
    TerrainVertex v{};
    v.x = (1.0f - r1 - r2) * corners[0].x + r1 * corners[1].x + r2 * corners[2].x;
    v.z = (1.0f - r1 - r2) * corners[0].z + r1 * corners[1].z + r2 * corners[2].z;
    v.diffuse = 0xFF000000u | (DWORD(grey) << 16) | (DWORD(grey) << 8) | DWORD(grey);
    points.push_back(v);
  }
  *pCounter += n;
  return points;
}

// Runs the steps in order: subdivide outlines, triangulate, scatter points, thin them, assign them
// to patches, write to the terrains. The progress range is shared out as 5, 5, 15 and 75 percent.
// A FALSE from a later step can leave patches or terrains already changed.
BOOL CLand::ModifyTerrain(CTerrainPatchArray& patches, float fHeight, CStatusProgress* pProgress, CLandEditor* pEditor) {
  if (patches.GetSize() == 0 || m_pOuter == nullptr) {
    return FALSE;
  }
  const int nStep = pProgress != nullptr ? pProgress->m_nStep : 0;
  const int n5 = nStep * 5 / 100;
  const int n15 = nStep * 15 / 100;
  const int n75 = nStep * 75 / 100;
  const auto advance = [pProgress](int n) {
    if (pProgress != nullptr) pProgress->SetPos(pProgress->GetPos() + n);
  };
  randomize();

  const float band = m_pInner != nullptr ? m_pInner->MinDistanceTo(*m_pOuter) : m_pOuter->DistanceToOutline(m_centre);
  float bandArea = m_pOuter->GetArea() - (m_pInner != nullptr ? m_pInner->GetArea() : 0.0f);
  float slope = 0.0f;
  if (fHeight != 0.0f) {
    slope = band > 0.0f ? std::min(std::fabs(fHeight / band), kMaxSlope) : kMaxSlope;
  }

  if (!AddBreaklineDetail(patches, slope)) {
    return FALSE;
  }
  advance(n5);

  std::vector<NodeRecord> records;
  TinHandle tin;
  tin.p = CreateDetailTin(patches, records);
  if (tin.p == nullptr || tin.p->triangles->working.count == 0) {
    ShowInternalError(2);
    return FALSE;
  }
  advance(n5);

  D3DVECTOR sun(0.0f, -1.0f, 0.0f);
  if (g_pCourseDocument != nullptr) g_pCourseDocument->GetLightDirection(&sun);
  std::vector<std::vector<TerrainVertex>> lists;
  long nTotal = 0;
  const int nTriangles = tin.p->triangles->working.count;
  const int nTriangleStep = nTriangles > 0 ? n15 / nTriangles : 0;
  const auto recordOf = [&](const TinNode* pNode) -> NodeRecord {
    if (pNode->user >= 0 && static_cast<size_t>(pNode->user) < records.size()) {
      return records[static_cast<size_t>(pNode->user)];
    }
    // A node the triangulation made itself: weighted where it lies.
    NodeRecord r{};
    const D3DVECTOR p(TinNodeX(pNode), 0.0f, TinNodeY(pNode));
    r.weight = ComputeFalloff(p, FlagOf(p), &r.angle);
    return r;
  };
  for (const TinTriangle* t = tin.p->triangles->working.head; t != nullptr; t = t->next) {
    TerrainVertex corners[3];
    NodeRecord nodes[3];
    for (int e = 0; e < 3; ++e) {
      corners[e] = PointOf(t->node[e]);
      nodes[e] = recordOf(t->node[e]);
    }
    const float signedArea = (corners[1].x - corners[0].x) * (corners[2].z - corners[0].z) -
                             (corners[1].z - corners[0].z) * (corners[2].x - corners[0].x);
    const float areaRatio = bandArea > 0.0f ? signedArea / bandArea : 0.0f;
    // Starts below zero so that the first edge replaces it even with a difference of 0. Weights 0,
    // 0, 1 with angles pi, pi, 0 give difference 1, middle 0.5 and angle difference pi.
    Spread spread{-1.0f, 0.0f, 0.0f};
    for (int e = 0; e < 3; ++e) {
      const NodeRecord& p = nodes[e];
      const NodeRecord& q = nodes[(e + 1) % 3];
      const float difference = std::fabs(p.weight - q.weight);
      if (difference > spread.difference) {
        spread = {difference, (p.weight + q.weight) / 2.0f, std::fabs(p.angle - q.angle)};
      }
    }
    std::vector<TerrainVertex> points = CreateDetailPoints(corners, nodes, spread, sun, areaRatio, &nTotal, slope);
    if (!points.empty()) lists.push_back(std::move(points));
    advance(nTriangleStep);
  }
  TinFree(&tin.p);

  if (nTotal > kMaxDetailPoints) {
    const double keep = static_cast<double>(kMaxDetailPoints) / static_cast<double>(nTotal);
    // Each list keeps its share rounded down, so that no more than the cap remain in all.
    for (std::vector<TerrainVertex>& list : lists) {
      // At twice the cap, a list of 7 keeps 3 and a list of 1 keeps none.
      list.resize(std::min(list.size(), static_cast<size_t>(std::trunc(static_cast<double>(list.size()) * keep))));
    }
    if (pEditor != nullptr) pEditor->InsertShapeOutlines(sun, m_falloff == kBunker);
  }

  for (const std::vector<TerrainVertex>& list : lists) {
    for (TerrainVertex point : list) {
      CTerrainPatch* pTarget = nullptr;
      // There is no break: the last patch that holds the point wins. CollectPatches adds a parent
      // before its children, so a child is preferred to its parent.
      for (int i = 0; i < patches.GetSize(); ++i) {
        CTerrainSurface* pSurface = patches.GetAt(i)->GetTerrain();
        if (pSurface != nullptr && pSurface->FindTriangle(point.x, point.z) != CTerrainSurface::kNoTriangle) {
          pTarget = patches.GetAt(i);
        }
      }
      if (pTarget == nullptr) continue;
      // Puts the point on the surface as it is now, before the heights change.
      point.y = pTarget->GetTerrain()->GetElevation(point.x, point.y, point.z, FALSE, nullptr);
      const BYTE flag = FlagOf(point.Position());
      float angle = 0.0f;
      const float weight = ComputeFalloff(point.Position(), flag, &angle);
      pTarget->AddVertexWithEntries(point, flag, weight, angle);
    }
  }

  if (pProgress != nullptr) pProgress->m_nStep = n75 / static_cast<int>(patches.GetSize());
  // The outlines go in before the points: ApplyNewOutline also rewrites entries in the parent's
  // patch and marks it changed, which ApplyNewPoints must see before it triangulates the parent.
  for (int i = 0; i < patches.GetSize(); ++i) {
    if (!patches.GetAt(i)->ApplyNewOutline(patches)) return FALSE;
  }
  for (int i = 0; i < patches.GetSize(); ++i) {
    if (!patches.GetAt(i)->ApplyNewPoints(pProgress)) return FALSE;
  }
  return TRUE;
}
