// Plane geometry shared by the course model and the views: distances and equality on x and
// z, point-on-segment and segment crossing with tolerances, the plane through three
// points, headings of screen points, moves and turns about the vertical axis, the
// process-wide cosine table and the check of the point-count limit.
#pragma once

#include "platform/dx/D3DTypes.h"
#include "base/geometry/TerrainVertex.h"

// |a.x − b.x| < tolerance and |a.z − b.z| < tolerance.
bool EqualXZ(const D3DVECTOR& a, const D3DVECTOR& b, float tolerance);

// Distance in the ground plane, in double precision.
double DistanceXZ(const D3DVECTOR& a, const D3DVECTOR& b);
double DistanceXZ(double x1, double z1, double x2, double z2);

// p on the segment from a to b, with a tolerance of 0.01; an end point counts.
bool IsOnSegmentXZ(const D3DVECTOR& p, const D3DVECTOR& a, const D3DVECTOR& b);
bool IsOnSegmentXZ(float px, float pz, float ax, float az, float bx, float bz);

// Segment a (ax1, az1)–(ax2, az2) against segment b. Each parameter along a segment gets
// the tolerance divided by that segment's larger extent; collinear overlapping segments
// intersect, parallel ones on different lines do not.
bool SegmentsIntersect(float ax1, float az1, float ax2, float az2, float bx1, float bz1, float bx2,
                       float bz2, float tolerance);

// a·x + b·y + c·z + d = 0 through the three points, not normalised.
void PlaneFromPoints(const D3DVECTOR& p1, const D3DVECTOR& p2, const D3DVECTOR& p3, float* a, float* b,
                     float* c, float* d);

// Heading from one screen point to another in degrees, 0 ≤ h < 360: 0 along +y, 90 along +x.
float PointAngleDegrees(POINT from, POINT to);

// A vertex at (x + dx, y, z + dz); only its position is set.
TerrainVertex OffsetPoint(const D3DVECTOR& point, float dx, float dz);
void OffsetPoint(D3DVECTOR* point, float dx, float dz);

// Turns about the vertical axis through the origin: x' = cos·x − sin·z, z' = sin·x + cos·z.
D3DVECTOR RotatePointY(const D3DVECTOR& point, float angle);
// Only the position of out is set.
void RotatePointY(const D3DVECTOR& point, float angle, TerrainVertex* out);
// Only x and z change.
void RotatePointY(TerrainVertex* point, float angle);

// x, y and z times the factor.
void ScalePoint(D3DVECTOR* point, float factor);

// Entry i holds cos(0.0001 + i·0.001), so entry (angle·1000) approximates cos(angle) for
// angles from 0 to just over 2π. Built once at start-up, freed at exit.
constexpr int kCosineTableSize = 6285;
void BuildCosineTable();
void FreeCosineTable();
// Null while the table is not built.
const float* GetCosineTable();

// True when the count is below 65536; otherwise shows the string with that id in an OK box
// and answers false.
bool CheckPointLimit(long pointCount, UINT stringId);
