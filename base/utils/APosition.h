// A position of the ground plane: x, height y, z, with tolerant comparisons, horizontal
// distances, heading and pitch. Angles are radians; the heading is 0 along +z.
#pragma once

class APosition {
 public:
  APosition() : x(0), y(0), z(0) {}
  APosition(float px, float pz) : x(px), y(0), z(pz) {}
  // Integer coordinates convert through these too.
  APosition(float px, float py, float pz) : x(px), y(py), z(pz) {}

  void UpdatePosition(float px, float pz) {
    x = px;
    y = 0;
    z = pz;
  }
  void UpdatePosition(float px, float py, float pz) {
    x = px;
    y = py;
    z = pz;
  }
  void UpdatePosition(const APosition& p) { *this = p; }

  // Every component within the absolute value of its tolerance.
  bool Equal(float px, float py, float pz, float tx, float ty, float tz) const;
  // Every component within 1e-5 times this position's component (exact for a zero one).
  bool operator==(const APosition& other) const;
  bool operator!=(const APosition& other) const { return !(*this == other); }

  APosition& operator+=(const APosition& p);
  APosition& operator-=(const APosition& p);
  APosition& operator*=(const APosition& p);
  APosition& operator/=(const APosition& p);
  APosition& operator+=(float s);
  APosition& operator-=(float s);
  APosition& operator*=(float s);
  APosition& operator/=(float s);

  // Height above the other position.
  float DistanceAbove(const APosition& p) const { return y - p.y; }
  // Horizontal distances, on x and z.
  float DistanceFrom(float px, float pz) const;
  float DistanceFrom(const APosition& p) const { return DistanceFrom(p.x, p.z); }
  float Magnitude() const;
  // Unit length, unless the length is 1e-5 or less.
  void Normalize();

  // Turns about the vertical axis: x' = x·cos a − z·sin a, z' = x·sin a + z·cos a.
  void Rotate(float a);
  // The heading of this vector.
  float Rotate() const;
  // Tilts the vector by a in the vertical plane of its heading, keeping the heading.
  void Pitch(float a);
  // The elevation of this vector above the ground plane.
  float Pitch() const;
  // Heading from this position to the other.
  float Angle180(const APosition& p) const { return Angle180(p.x, p.z); }
  float Angle180(float px, float pz) const;

  float x;
  float y;
  float z;
};
