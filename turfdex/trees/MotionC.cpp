/*
 * Poses a skeleton at a given time through a list of animated joints. AddAnimationFrame appends
 * the joints, and the first one added also supplies the root translation. Animate wraps the time
 * to the longest joint's duration and passes it on to each enabled joint.
 */
#include "turfdex/trees/MotionC.h"

#include <algorithm>

MotionC::MotionC() : m_pRoot(new BoneJointC) { m_Frames.reserve(kMaxFrames); }

MotionC::~MotionC() {
  if (m_bOwnsSkeleton) {
    delete m_pRoot;
  }
}

bool MotionC::AddAnimationFrame(MotionJointC* joint) {
  // The frame array holds kMaxFrames; a motion that names more is cut there.
  if (joint == nullptr || int(m_Frames.size()) >= kMaxFrames) {
    // A refused joint is not taken over and stays the caller's to free.
    return false;
  }
  m_Frames.emplace_back(joint);
  return true;
}

BoneJointC* MotionC::FindFrame(const char* name) { return m_pRoot != nullptr ? m_pRoot->FindFrame(name) : nullptr; }

D3DXVECTOR3 MotionC::GetRootTranslation(int i) const {
  if (m_Frames.empty() || i < 0 || size_t(i) >= m_Frames[0]->PositionKeys().size()) {
    return D3DXVECTOR3(0, 0, 0);
  }
  return m_Frames[0]->PositionKeys()[size_t(i)].vPosition;
}

MotionJointC* MotionC::GetFrame(int i) const {
  return (i >= 0 && size_t(i) < m_Frames.size()) ? m_Frames[size_t(i)].get() : nullptr;
}

DWORD MotionC::GetDuration() const {
  DWORD duration = 0;
  for (const auto& frame : m_Frames) {
    duration = std::max(duration, frame->GetDuration());
  }
  return duration;
}

void MotionC::Animate(DWORD time) {
  const DWORD duration = GetDuration();
  // Guards the remainder against division by zero. With a duration of 1000, time 2500 becomes 500
  // and time 1000 becomes 0.
  if (duration > 0) {
    time %= duration;
  }
  for (const auto& frame : m_Frames) {
    if (frame->m_bAnimate != 0) {
      frame->Animate(time);
    }
  }
}
