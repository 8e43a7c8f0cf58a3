/*
 * Both methods multiply this matrix in place from the right, so with row vectors the new step acts
 * last.
 */
#include "base/math/MathTypes.h"

CMatrix4* CMatrix4::Translate(float tx, float ty, float tz) {
  dx81::D3DXMATRIX t;
  d3dx::D3DXMatrixTranslation(&t, tx, ty, tz);
  d3dx::D3DXMatrixMultiply(this, this, &t);
  return this;
}

CMatrix4* CMatrix4::Scale(float sx, float sy, float sz) {
  dx81::D3DXMATRIX s;
  d3dx::D3DXMatrixScaling(&s, sx, sy, sz);
  d3dx::D3DXMatrixMultiply(this, this, &s);
  return this;
}
