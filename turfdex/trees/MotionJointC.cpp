#include "turfdex/trees/MotionJointC.h"

#include <algorithm>

#include "turfdex/trees/BoneJointC.h"

namespace {

// The key at or before the time and the fraction of the way to the next one. Keys are in
// time order (the motion reader checks it); out of order they still give a key of the array
// and a fraction in 0 .. 1.
template <typename Key>
size_t Bracket(const std::vector<Key>& keys, DWORD time, float* fraction) {
  *fraction = 0;
  size_t k = 0;
  while (k + 1 < keys.size() && keys[k + 1].dwTime <= time) {
    ++k;
  }
  if (k + 1 < keys.size() && time > keys[k].dwTime) {
    *fraction = float(time - keys[k].dwTime) / float(keys[k + 1].dwTime - keys[k].dwTime);
  }
  return k;
}

}  // namespace

DWORD MotionJointC::GetDuration() const {
  DWORD duration = 0;
  for (const PositionKeyS& k : m_PositionKeys) {
    duration = std::max(duration, k.dwTime);
  }
  for (const RotationKeyS& k : m_RotationKeys) {
    duration = std::max(duration, k.dwTime);
  }
  return duration;
}

void MotionJointC::Animate(DWORD time) const {
  if (m_pJoint == nullptr || (m_PositionKeys.empty() && m_RotationKeys.empty())) {
    return;
  }
  D3DXMATRIX m = m_pJoint->m_RestTransform;
  float f = 0;
  if (!m_RotationKeys.empty()) {
    const size_t k = Bracket(m_RotationKeys, time, &f);
    D3DXQUATERNION q = m_RotationKeys[k].qRotation;
    if (f > 0) {
      D3DXQuaternionSlerp(&q, &m_RotationKeys[k].qRotation, &m_RotationKeys[k + 1].qRotation, f);
    }
    D3DXQuaternionNormalize(&q, &q);
    D3DXMATRIX r;
    D3DXMatrixRotationQuaternion(&r, &q);
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        m.m[row][col] = r.m[row][col];
      }
    }
  }
  if (!m_PositionKeys.empty()) {
    const size_t k = Bracket(m_PositionKeys, time, &f);
    D3DXVECTOR3 p = m_PositionKeys[k].vPosition;
    if (f > 0) {
      D3DXVec3Lerp(&p, &m_PositionKeys[k].vPosition, &m_PositionKeys[k + 1].vPosition, f);
    }
    m.m[3][0] = p.x;
    m.m[3][1] = p.y;
    m.m[3][2] = p.z;
  }
  m_pJoint->m_JointTransform = m;
}
