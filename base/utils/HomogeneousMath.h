// Homogeneous points, vectors and 4×4 matrices in the column convention: vectors are
// columns multiplied from the right (M · v), the translation is the fourth column, and
// A * B is the plain product A · B. Used when converting courses of the older format;
// never mix these with the row-vector matrices of MatrixHelpers.h.
#pragma once

class quadruple {
 public:
  quadruple() : x(0), y(0), z(0), w(0) {}
  quadruple(float qx, float qy, float qz, float qw) : x(qx), y(qy), z(qz), w(qw) {}

  // Index 0..3 is x, y, z, w; other indices read 0 and write nothing.
  float GetElement(int i) const;
  void SetElement(int i, float value);
  float GetX() const { return x; }
  float GetY() const { return y; }
  float GetZ() const { return z; }
  float GetW() const { return w; }

  // Bit-for-bit equality of all four floats.
  bool operator==(const quadruple& other) const;
  bool operator!=(const quadruple& other) const { return !(*this == other); }

  float x;
  float y;
  float z;
  float w;
};

class point_4 : public quadruple {
 public:
  point_4() : quadruple(0, 0, 0, 1) {}
  point_4(float px, float py, float pz) : quadruple(px, py, pz, 1) {}
  point_4(float px, float py, float pz, float pw) : quadruple(px, py, pz, pw) {}

  // x, y, z divided by w; w is kept.
  point_4& Homogenize();
};

class vector_4 : public quadruple {
 public:
  vector_4() = default;
  vector_4(float vx, float vy, float vz) : quadruple(vx, vy, vz, 0) {}
  vector_4(float vx, float vy, float vz, float vw) : quadruple(vx, vy, vz, vw) {}

  // x, y, z divided by their length; w is kept.
  vector_4& Normalize();
};

vector_4 operator-(const vector_4& a, const vector_4& b);
vector_4 operator+(const vector_4& a, const vector_4& b);
vector_4 operator-(const vector_4& v);
vector_4 operator*(const vector_4& v, float s);
vector_4 operator*(float s, const vector_4& v);
point_4 operator+(const point_4& p, const vector_4& v);
point_4 operator-(const point_4& p, const vector_4& v);
point_4 operator+(const vector_4& v, const point_4& p);
vector_4 CrossProduct(const vector_4& a, const vector_4& b);
float DotProduct(const vector_4& a, const vector_4& b);

class matrix_4x4 {
 public:
  // The identity.
  matrix_4x4();

  // Row and column from 0.
  float GetElement(int row, int column) const { return m[row][column]; }
  matrix_4x4& SetElement(int row, int column, float value) {
    m[row][column] = value;
    return *this;
  }

  // M := M · R, R the rotation about the axis: about x it turns y towards z, about z it
  // turns x towards y, and about y (columns 0 and 2 in the pattern of x) x towards z.
  matrix_4x4& ConcatenateXRotation(float a);
  matrix_4x4& ConcatenateYRotation(float a);
  matrix_4x4& ConcatenateZRotation(float a);
  // M := M · T, T the translation by t along the axis.
  matrix_4x4& ConcatenateXTranslation(float t);
  matrix_4x4& ConcatenateYTranslation(float t);
  matrix_4x4& ConcatenateZTranslation(float t);

  float m[4][4];

 private:
  matrix_4x4& ConcatenateRotation(int first, int second, float a);
  matrix_4x4& ConcatenateTranslation(int axis, float t);
};

matrix_4x4 operator*(const matrix_4x4& a, const matrix_4x4& b);
vector_4 operator*(const matrix_4x4& m, const vector_4& v);
point_4 operator*(const matrix_4x4& m, const point_4& p);

// The viewing transform of an eye looking along n with up hint v: a translation by −eye,
// then the rows u = v × n, w = u × n and n (none of them normalised).
class view_transform : public matrix_4x4 {
 public:
  view_transform(const point_4& eye, const vector_4& n, const vector_4& v);
};
