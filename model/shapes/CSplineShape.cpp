/*
 * Turns a shape's control points into a closed curve on the ground and projects that curve to the
 * screen. BuildCurve makes a ring of n + 2 points, computes its knots once, then evaluates every
 * sample as a sum of ring points weighted by BasisFunction. The result is kept in m_curve, which
 * GetCurvePoints asks for without a rebuild, so after a change to the points or the resolution the
 * old curve is returned until it is emptied or a rebuild is requested.
 */
#include "model/shapes/CSplineShape.h"

#include <vector>

CSplineShape::CSplineShape(const CSplineShape& other) : CShapeBase(other), m_nResolution(other.m_nResolution) {}

// Moving the base leaves the members of this class in other alone, so m_nResolution can still be
// read afterwards.
CSplineShape::CSplineShape(CSplineShape&& other) noexcept
    : CShapeBase(std::move(other)), m_nResolution(other.m_nResolution) {}

BOOL CSplineShape::SortsBefore(const CSplineShape&) const { return FALSE; }

int CSplineShape::SetResolution(int nResolution) {
  const int nPrevious = m_nResolution;
  m_nResolution = nResolution;
  return nPrevious;
}

void CSplineShape::ComputeKnots(int* pKnots, int n, int k) const {
  // For n = 4 and k = 4 the knots are 0 0 0 0 1 2 2 2 2: k equal knots at each end pin the curve
  // to its first and last control point.
  for (int i = 0; i <= n + k; ++i) {
    if (i < k) {
      pKnots[i] = 0;
    } else if (i <= n) {
      pKnots[i] = i - k + 1;
    } else {
      pKnots[i] = n - k + 2;
    }
  }
}

float CSplineShape::BasisFunction(int i, int k, const int* pKnots, float t) const {
  // The half-open span gives 0 everywhere at the very last knot, so callers must keep t below it.
  if (k == 1) return (pKnots[i] <= t && t < pKnots[i + 1]) ? 1.0f : 0.0f;
  float value = 0.0f;
  // Coincident knots leave their term out.
  const int left = pKnots[i + k - 1] - pKnots[i];
  if (left != 0) value += (t - pKnots[i]) / left * BasisFunction(i, k - 1, pKnots, t);
  const int right = pKnots[i + k] - pKnots[i + 1];
  if (right != 0) value += (pKnots[i + k] - t) / right * BasisFunction(i + 1, k - 1, pKnots, t);
  return value;
}

void CSplineShape::EvaluateCurvePoint(const int* pKnots, int n, int k, float t, const CShapePoint* pControl,
                                      CShapePoint& result) const {
  result.x = 0.0f;
  result.z = 0.0f;
  for (int j = 0; j <= n; ++j) {
    const float b = BasisFunction(j, k, pKnots, t);
    result.x += b * pControl[j].x;
    result.z += b * pControl[j].z;
  }
}

float CSplineShape::CurveHeightAt(CPaneCamera* pCamera, float x, float z) {
  return pCamera != nullptr ? GroundHeightAt(pCamera, x, z) : 0.0f;
}

CCurvePointArray* CSplineShape::BuildCurve(CPaneCamera* pCamera, bool bRebuild) {
  if (!bRebuild && !m_curve.IsEmpty()) return &m_curve;
  const int n = m_nSize;
  if (n < 3 || m_nResolution < 2) return nullptr;
  // The ring starts and ends halfway between the last and the first point, so the closed
  // curve has no seam at a control point.
  std::vector<CShapePoint> ring;
  ring.reserve(static_cast<size_t>(n) + 2);
  const CShapePoint seam = Midpoint(n - 1, 0);
  ring.push_back(seam);
  for (int k = 0; k < n; ++k) ring.push_back(m_pData[k]);
  ring.push_back(seam);
  const int nLast = n + 1;
  std::vector<int> knots(static_cast<size_t>(nLast + kOrder + 1));
  ComputeKnots(knots.data(), nLast, kOrder);

  CCurvePointArray samples;
  samples.SetSize(m_nResolution - 1);
  for (int s = 0; s < m_nResolution - 1; ++s) {
    // The last knot is n - 1, and s stops one step short of it. With 3 points and resolution 41, t
    // runs from 0 to 1.95; t = 2 would be the seam again.
    const float t = static_cast<float>(s) * static_cast<float>(n - 1) / static_cast<float>(m_nResolution - 1);
    CShapePoint p;
    EvaluateCurvePoint(knots.data(), nLast, kOrder, t, ring.data(), p);
    samples[s] = D3DVECTOR{p.x, CurveHeightAt(pCamera, p.x, p.z), p.z};
  }
  SetCurve(samples);
  return m_curve.IsEmpty() ? nullptr : &m_curve;
}

int CSplineShape::GetCurvePoints(CCurvePointArray& screenPoints, CPaneCamera* pCamera) {
  screenPoints.RemoveAll();
  const CCurvePointArray* pCurve = BuildCurve(pCamera, false);
  if (pCurve == nullptr || pCamera == nullptr) return 0;
  screenPoints.SetSize(pCurve->GetSize());
  for (int k = 0; k < pCurve->GetSize(); ++k) {
    const D3DVECTOR& p = (*pCurve)[k];
    D3DVECTOR& s = screenPoints[k];
    pCamera->WorldToScreen(p.x, p.y, p.z, s.x, s.y, s.z, k == 0);
  }
  return screenPoints.GetSize();
}
