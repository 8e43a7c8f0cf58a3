#pragma once
// Orientation and in-circle tests whose sign is always exact: a floating-point filter answers
// the clear cases and expansion arithmetic settles the rest, so degenerate and cocircular
// inputs can never produce inverted or overlapping triangles.

// > 0 when c lies left of the directed line a->b, < 0 right of it, 0 on it.
double TinOrient(double ax, double ay, double bx, double by, double cx, double cy);

// > 0 when d lies strictly inside the circle through a, b, c (counterclockwise), < 0 outside,
// 0 on the circle.
double TinInCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                   double dy);
