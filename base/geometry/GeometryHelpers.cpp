/*
 * Provides tolerant geometry on the x-z plane, where the vector overloads mostly unpack their
 * arguments and defer to one shared formula. The cosine table is the only state kept between
 * calls: BuildCosineTable has to run before GetCosineTable returns anything but null, and
 * FreeCosineTable invalidates pointers obtained earlier.
 */
#include "base/geometry/GeometryHelpers.h"

#include <algorithm>
#include <cmath>

#include "platform/win32/MessageBox.h"

namespace {

constexpr float kOnSegmentTolerance = 0.01f;
// Stands for the slope of a vertical line, so two vertical directions compare as equal without a
// division by zero.
constexpr float kSteep = 1e30f;

float* g_cosineTable = nullptr;

}  // namespace

bool EqualXZ(const D3DVECTOR& a, const D3DVECTOR& b, float tolerance) {
  return std::fabs(a.x - b.x) < tolerance && std::fabs(a.z - b.z) < tolerance;
}

double DistanceXZ(const D3DVECTOR& a, const D3DVECTOR& b) {
  return DistanceXZ(a.x, a.z, b.x, b.z);
}

double DistanceXZ(double x1, double z1, double x2, double z2) {
  const double dx = x1 - x2;
  const double dz = z1 - z2;
  return std::sqrt(dx * dx + dz * dz);
}

bool IsOnSegmentXZ(const D3DVECTOR& p, const D3DVECTOR& a, const D3DVECTOR& b) {
  return IsOnSegmentXZ(p.x, p.z, a.x, a.z, b.x, b.z);
}

bool IsOnSegmentXZ(float px, float pz, float ax, float az, float bx, float bz) {
  const float t = kOnSegmentTolerance;
  if ((std::fabs(px - ax) < t && std::fabs(pz - az) < t) || (std::fabs(px - bx) < t && std::fabs(pz - bz) < t)) {
    return true;
  }
  const float slopePA = std::fabs(px - ax) >= t ? (pz - az) / (px - ax) : kSteep;
  const float slopeAB = std::fabs(ax - bx) >= t ? (az - bz) / (ax - bx) : kSteep;
  // The tolerance applies to the slope here, not to the distance from the line: for a segment from
  // (0, 0) to (10, 0), the point (5, 0.04) has slope 0.008 and passes.
  if (std::fabs(slopePA - slopeAB) >= t) {
    return false;
  }
  // The range is tested on the axis along which the segment extends further. On a vertical segment
  // both x limits coincide, and a strict test on x would reject every point.
  if (std::fabs(slopeAB) <= 1.0f) {
    return px > std::min(ax, bx) && px < std::max(ax, bx);
  }
  return pz > std::min(az, bz) && pz < std::max(az, bz);
}

bool SegmentsIntersect(float ax1, float az1, float ax2, float az2, float bx1, float bz1, float bx2,
                       float bz2, float tolerance) {
  const double t = tolerance;
  // Besides being a cheap early exit, the box tests are what separates collinear segments lying
  // apart, which the parallel case below cannot tell from overlapping ones.
  if (std::max(ax1, ax2) < std::min(bx1, bx2) - t || std::max(bx1, bx2) < std::min(ax1, ax2) - t) {
    return false;
  }
  if (std::max(az1, az2) < std::min(bz1, bz2) - t || std::max(bz1, bz2) < std::min(az1, az2) - t) {
    return false;
  }
  const double dax = double(ax2) - ax1;
  const double daz = double(az2) - az1;
  const double bdx = double(bx1) - bx2;  // b1 − b2
  const double bdz = double(bz1) - bz2;
  const double wx = double(ax1) - bx1;
  const double wz = double(az1) - bz1;
  // Solves a1 + s·(a2 − a1) = b1 + r·(b2 − b1) by Cramer's rule. For a from (0, 0) to (10, 0) and
  // b from (4, −5) to (4, 5), den is 100, numS 40 and numR 50, so s = 0.4 and r = 0.5.
  const double den = daz * bdx - bdz * dax;
  const double numS = wx * bdz - wz * bdx;
  const double numR = wz * dax - wx * daz;
  if (den == 0.0) {
    // Parallel: only segments on one line (both parameters 0/0) meet, their boxes overlapping.
    return numS == 0.0 && numR == 0.0;
  }
  const double s = numS / den;
  const double r = numR / den;
  // Converts the tolerance from a length to a share of the segment: 0.01 on an extent of 10 lets s
  // run from −0.001 to 1.001. Neither extent can be 0 here, as a segment without length makes den
  // 0 and has already returned.
  const double ta = t / std::max(std::fabs(dax), std::fabs(daz));
  const double tb = t / std::max(std::fabs(bdx), std::fabs(bdz));
  return s >= -ta && s <= 1.0 + ta && r >= -tb && r <= 1.0 + tb;
}

// The coefficients a, b and c are the cross product (p2 − p1) × (p3 − p1), so swapping two points
// flips all four signs. The points (0, 5, 0), (1, 5, 0) and (0, 5, 1) give 0, −1, 0 and 5, that is
// y = 5.
void PlaneFromPoints(const D3DVECTOR& p1, const D3DVECTOR& p2, const D3DVECTOR& p3, float* a, float* b,
                     float* c, float* d) {
  const float x1 = p1.x, y1 = p1.y, z1 = p1.z;
  const float x2 = p2.x, y2 = p2.y, z2 = p2.z;
  const float x3 = p3.x, y3 = p3.y, z3 = p3.z;
  *a = y1 * (z2 - z3) + y2 * (z3 - z1) + y3 * (z1 - z2);
  *b = z1 * (x2 - x3) + z2 * (x3 - x1) + z3 * (x1 - x2);
  *c = x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2);
  *d = -x1 * (y2 * z3 - y3 * z2) - x2 * (y3 * z1 - y1 * z3) - x3 * (y1 * z2 - y2 * z1);
}

float PointAngleDegrees(POINT from, POINT to) {
  const double dx = double(to.x) - from.x;
  const double dy = double(to.y) - from.y;
  // Handled apart to avoid dividing by zero; two identical points give 90.
  if (dy == 0.0) {
    return dx >= 0.0 ? 90.0f : 270.0f;
  }
  float angle = static_cast<float>(std::atan(dx / dy) * 57.29578);
  // The arctangent covers only −90 to 90, so the half turn is restored from the sign of dy: an
  // offset of (−1, −1) gives 45 + 180 = 225, and (−1, 1) gives −45 + 360 = 315.
  if (dy < 0.0) {
    angle += 180.0f;
  }
  if (angle < 0.0f) {
    angle += 360.0f;
  }
  return angle;
}

TerrainVertex OffsetPoint(const D3DVECTOR& point, float dx, float dz) {
  TerrainVertex v{};
  v.x = point.x + dx;
  v.y = point.y;
  v.z = point.z + dz;
  return v;
}

void OffsetPoint(D3DVECTOR* point, float dx, float dz) {
  point->x += dx;
  point->z += dz;
}

// The angle is in radians; a quarter turn takes (1, y, 0) to (0, y, 1).
D3DVECTOR RotatePointY(const D3DVECTOR& point, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return D3DVECTOR(c * point.x - s * point.z, point.y, s * point.x + c * point.z);
}

void RotatePointY(const D3DVECTOR& point, float angle, TerrainVertex* out) {
  const D3DVECTOR r = RotatePointY(point, angle);
  out->x = r.x;
  out->y = r.y;
  out->z = r.z;
}

void RotatePointY(TerrainVertex* point, float angle) {
  const D3DVECTOR r = RotatePointY(point->Position(), angle);
  point->x = r.x;
  point->z = r.z;
}

void ScalePoint(D3DVECTOR* point, float factor) {
  *point *= factor;
}

void BuildCosineTable() {
  // A repeated call keeps the existing table, so pointers already handed out stay valid.
  if (g_cosineTable != nullptr) {
    return;
  }
  g_cosineTable = new float[kCosineTableSize];
  // Each entry from its own angle: a running float sum drifts and would skip indices.
  for (int i = 0; i < kCosineTableSize; ++i) {
    // The last entry, 6284, stands for the angle 6.2841, just past 2π (about 6.2832), so the index
    // 6283 of a full turn still lies inside the table.
    g_cosineTable[i] = static_cast<float>(std::cos(0.0001 + i * 0.001));
  }
}

void FreeCosineTable() {
  delete[] g_cosineTable;
  // Resetting to null makes a second call harmless and lets BuildCosineTable build the table anew.
  g_cosineTable = nullptr;
}

const float* GetCosineTable() {
  return g_cosineTable;
}

bool CheckPointLimit(long pointCount, UINT stringId) {
  if (pointCount < 65536) {
    return true;
  }
  // The box is modal, so the caller gets its answer only after the user has closed it.
  AfxMessageBox(stringId, MB_OK);
  return false;
}
