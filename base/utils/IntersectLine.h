// Crossing of two line segments of the plane.
#pragma once

// Where the crossing of IntersectLine lies.
enum IntersectFlag {
  kNoIntersection = 0,     // outside a segment, or parallel
  kIntersectInside = 1,    // inside both segments
  kIntersectFirst1 = 2,    // at the first point of segment 1
  kIntersectSecond1 = 3,   // at the second point of segment 1
  kIntersectFirst2 = 4,    // at the first point of segment 2
  kIntersectSecond2 = 5,   // at the second point of segment 2
};

// Segment 1 runs from (x1, y1) to (x2, y2), segment 2 from (x3, y3) to (x4, y4); the
// tolerance is 0.001 throughout. Unless the segments are parallel, the crossing of the two
// lines is written to (x, y), also when it lies outside a segment.
IntersectFlag IntersectLine(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                            double y4, double& x, double& y);
