// A rectangle of the ground plane (x and z; y is height), bounding polygons, shapes,
// objects, selections and views.
#pragma once

#include "platform/dx/D3DTypes.h"
#include "platform/mfc/Geometry.h"

class CFloatRect {
 public:
  // Leaves the bounds unset: call SetEmpty or assign before use.
  CFloatRect() {}
  // Stored as passed.
  CFloatRect(float xMin, float zMax, float xMax, float zMin);
  // In the manner of an integer rectangle: z max is the larger of top and bottom.
  CFloatRect(int left, int top, int right, int bottom);
  CFloatRect(const CFloatRect& other) = default;
  CFloatRect& operator=(const CFloatRect& other) = default;
  virtual ~CFloatRect() = default;

  // The z bounds as stored, without ordering.
  virtual float GetZMax() const { return m_fZMax; }
  virtual void SetZMax(float z) { m_fZMax = z; }
  virtual float GetZMin() const { return m_fZMin; }
  virtual void SetZMin(float z) { m_fZMin = z; }

  // Edges included; false for an empty rectangle.
  bool Contains(D3DVECTOR point) const;
  // Width or depth below 0.01.
  bool IsDegenerate() const;
  bool IsEmpty() const;
  // The larger and the smaller of the two x values, whatever their order.
  float GetMaxX() const;
  float GetMinX() const;
  // 0 for an empty rectangle.
  float GetWidth() const;
  float GetDepth() const;
  float GetMaxExtent() const;
  float GetMinExtent() const;
  void GetCenter(float* x, float* z) const;
  // True unless the two are apart on x or on z by a gap of 0.01 or more.
  bool Intersects(const CFloatRect& other) const;
  // True when the segment crosses an edge or lies inside (tolerance 0.01).
  bool IntersectsSegment(float x1, float z1, float x2, float z2) const;
  // Left = smaller x, top = smaller z, right = larger x + 1, bottom = larger z + 1, each
  // truncated toward zero; also kept in the rectangle's integer cache.
  CRect GetCRect();

  // x min = z min = +1e10, x max = z max = −1e10.
  void SetEmpty();
  // Grows to hold the point; assumes ordered (or empty) bounds.
  void Extend(float x, float z);
  void Extend(const D3DVECTOR& point) { Extend(point.x, point.z); }
  // Any point record with x and z (shape control points, terrain vertices).
  template <class Point>
  void Extend(const Point& point) {
    Extend(static_cast<float>(point.x), static_cast<float>(point.z));
  }
  // By the other's (x min, z max) and (x max, z min) corners; an empty rectangle adds
  // nothing.
  void Extend(const CFloatRect& other);

  float m_fXMin;
  float m_fZMax;
  float m_fXMax;
  float m_fZMin;
  RECT m_rcInt;

 private:
  float GetMaxZ() const;
  float GetMinZ() const;
};
