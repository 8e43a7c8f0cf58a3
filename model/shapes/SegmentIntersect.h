// Crossing of two segments of the ground plane (x and z) by the quick rejection tests of
// bounding boxes and then of the two line parameters, as the shapes' corner and band
// builders need it.
#pragma once

struct SegmentXZ {
  float x1, z1, x2, z2;
};

// True when a and b cross: the bounding boxes may miss each other by up to fBoxTolerance
// on each axis and the two parameter numerators may fall outside their range by up to
// fParamTolerance. Segments whose denominator is below fParamTolerance in magnitude count
// as parallel and do not cross. pX and pZ receive the crossing of the two lines, and are
// left alone when there is none.
bool IntersectSegmentsXZ(const SegmentXZ& a, const SegmentXZ& b, float fBoxTolerance, float fParamTolerance,
                         float* pX, float* pZ);
