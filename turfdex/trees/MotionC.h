// A motion: a skeleton (owned unless shared) and the key frames of its joints, one
// MotionJointC each, at most kMaxFrames of them.
#pragma once

#include <memory>
#include <vector>

#include "turfdex/trees/BoneJointC.h"
#include "turfdex/trees/MotionJointC.h"

class MotionC {
 public:
  static constexpr int kMaxFrames = 1000;

  // A new, nameless root joint with identity transforms, owned by the motion; no frames.
  MotionC();
  ~MotionC();
  MotionC(const MotionC&) = delete;
  MotionC& operator=(const MotionC&) = delete;

  // Takes the motion joint as the next frame; false once kMaxFrames are held, the motion
  // joint then staying the caller's.
  bool AddAnimationFrame(MotionJointC* joint);
  // The skeleton's FindFrame from the root; null without a skeleton.
  BoneJointC* FindFrame(const char* name);
  // The position of key i of the first motion joint; zero when there is no such key.
  D3DXVECTOR3 GetRootTranslation(int i) const;

  // The skeleton's transforms at a time in ticks, which wraps at the motion's duration.
  void Animate(DWORD time);
  // The last key time over all frames.
  DWORD GetDuration() const;

  BoneJointC* GetRoot() const { return m_pRoot; }
  int GetNumFrames() const { return int(m_Frames.size()); }
  MotionJointC* GetFrame(int i) const;

 private:
  BoneJointC* m_pRoot;
  bool m_bOwnsSkeleton = true;
  std::vector<std::unique_ptr<MotionJointC>> m_Frames;
};
