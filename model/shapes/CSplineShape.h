// The shape whose curve is a closed cubic B-spline through its control-point ring, sampled
// at a fixed resolution and draped on the terrain.
#pragma once

#include "model/shapes/CShapeBase.h"

class CSplineShape : public CShapeBase {
 public:
  static constexpr int kDefaultResolution = 41;
  // The order of the curve: cubic.
  static constexpr int kOrder = 4;

  CSplineShape() = default;
  CSplineShape(const CSplineShape& other);
  CSplineShape(CSplineShape&& other) noexcept;
  ~CSplineShape() override = default;

  CCurvePointArray* BuildCurve(CPaneCamera* pCamera, bool bRebuild) override;
  int GetCurvePoints(CCurvePointArray& screenPoints, CPaneCamera* pCamera) override;

  // Whether the shape goes before the other in the document's ordered lists: never, so new
  // shapes are appended.
  virtual BOOL SortsBefore(const CSplineShape& other) const;
  // The curve has resolution - 1 points; returns the previous value.
  virtual int SetResolution(int nResolution);
  virtual int GetResolution() const { return m_nResolution; }
  // Cox-de Boor basis value N(i, k) at t over integer knots.
  virtual float BasisFunction(int i, int k, const int* pKnots, float t) const;
  // The clamped uniform knot vector for n + 1 control points: n + k + 1 knots.
  virtual void ComputeKnots(int* pKnots, int n, int k) const;
  // x and z of the curve of control points 0..n at t.
  virtual void EvaluateCurvePoint(const int* pKnots, int n, int k, float t, const CShapePoint* pControl,
                                  CShapePoint& result) const;

 protected:
  // The point's height for a curve: the terrain's with a camera, 0 without.
  static float CurveHeightAt(CPaneCamera* pCamera, float x, float z);

  int m_nResolution = kDefaultResolution;
};
