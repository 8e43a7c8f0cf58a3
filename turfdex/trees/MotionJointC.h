// The key frames of one joint of a motion: position keys (a time and a position) and
// rotation keys (a time and a quaternion), both in ticks. At a given time the keys give the
// joint's transform: the rotation, then the translation to the position, each taken from
// the rest transform while the joint has no keys of that kind.
#pragma once

#include <vector>

#include "platform/dx/D3DXMath.h"
#include "platform/win32/WinTypes.h"

class BoneJointC;

#pragma pack(push, 1)
struct PositionKeyS {
  DWORD dwTime;
  D3DXVECTOR3 vPosition;
};
struct RotationKeyS {
  DWORD dwTime;
  D3DXQUATERNION qRotation;
};
#pragma pack(pop)
static_assert(sizeof(PositionKeyS) == 16);
static_assert(sizeof(RotationKeyS) == 20);

class MotionJointC {
 public:
  MotionJointC() = default;

  // The joint the keys move (not owned; the motion's skeleton owns it).
  void SetJoint(BoneJointC* joint) { m_pJoint = joint; }
  BoneJointC* GetJoint() const { return m_pJoint; }

  std::vector<PositionKeyS>& PositionKeys() { return m_PositionKeys; }
  std::vector<RotationKeyS>& RotationKeys() { return m_RotationKeys; }
  const std::vector<PositionKeyS>& PositionKeys() const { return m_PositionKeys; }
  const std::vector<RotationKeyS>& RotationKeys() const { return m_RotationKeys; }

  // The last key time; 0 without keys.
  DWORD GetDuration() const;
  // Sets the joint's transform for the time: keys are interpolated between the two around
  // it (linearly, rotations along the shorter arc), held before the first and after the last.
  void Animate(DWORD time) const;

  // Set after construction; a motion skips joints whose flag is clear.
  BYTE m_bAnimate = 1;

 private:
  std::vector<PositionKeyS> m_PositionKeys;
  std::vector<RotationKeyS> m_RotationKeys;
  BoneJointC* m_pJoint = nullptr;
};
