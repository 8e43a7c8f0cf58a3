// A cart path or a stream: an open chain of control points along which a band of a given
// width is laid. The shape's curve is the closed outline of that band around the centre
// line, an open cubic B-spline through the points.
#pragma once

#include "model/shapes/CSplineShape.h"
#include "model/shapes/ShapeArchive.h"
#include "platform/win32/WinTypes.h"

class CShapeSegment {
 public:
  CShapeSegment() = default;
  CShapeSegment(const CShapePoint& start, const CShapePoint& end) : m_start(start), m_end(end) {}

  void Translate(const CShapePoint& offset);
  // The unit normal to the left of the direction of travel; zero for a segment of no length.
  CShapePoint Normal() const;
  // Where the two cross, within 1.0 inch; FALSE, pPoint untouched, when they do not or are
  // parallel.
  BOOL Intersect(const CShapeSegment& other, CShapePoint* pPoint) const;

  CShapePoint m_start;
  CShapePoint m_end;
};

class CPathShape : public CSplineShape {
 public:
  static constexpr float kDefaultWidth = 216.0f;
  // Points of the centre line: 99 samples and the last control point.
  static constexpr int kCentreLinePoints = 100;

  CPathShape() = default;
  CPathShape(const CPathShape& other);
  CPathShape(CPathShape&& other) noexcept;
  CPathShape& operator=(const CPathShape& other);
  ~CPathShape() override = default;

  void Serialize(CArchive& ar) override;
  CCurvePointArray* BuildCurve(CPaneCamera* pCamera, bool bRebuild) override;
  // A copy of each selected point moved halfway towards the next one (the last point towards
  // the one before it).
  BOOL DuplicateSelectedPoints() override;
  // A copy of the point moved halfway towards the next one, after it; for the last point,
  // halfway towards the one before, before it.
  BOOL InsertPointBefore(int nIndex) override;

  using PointArray = CArray<CShapePoint, const CShapePoint&>;
  // The centre line of the band; empty under 2 points.
  void BuildCentreLine(PointArray& line) const;
  // The ring round a centre line of at least 2 points at fHalfWidth to both sides: each
  // side's segments mitred where neighbours cross and joined end to start where they do not,
  // then points within 1 inch on both axes of the one before dropped.
  static void BuildBandOutline(const PointArray& line, float fHalfWidth, PointArray& band);

  WORD SetTexture(const GUID& library, WORD nIndex) { return m_texture.Set(library, nIndex); }
  void GetTexture(GUID& library, WORD& nIndex) const { m_texture.Get(library, nIndex); }
  float GetWidth() const { return m_fWidth; }
  void SetWidth(float fWidth) { m_fWidth = fWidth; }
  float GetDerivedWidth() const { return m_fDerivedWidth; }
  void SetDerivedWidth(float fWidth) { m_fDerivedWidth = fWidth; }

 private:
  void CopyPathFields(const CPathShape& other);
  // Inserts a copy of point k moved halfway towards its neighbour in the chain.
  void InsertHalfwayCopy(int k);

  ShapeTexture m_texture;
  float m_fWidth = kDefaultWidth;
  float m_fDerivedWidth = 0.0f;
};
