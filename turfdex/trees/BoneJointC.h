// One joint of a tree's skeleton: a name, its first child and next sibling (the children of
// a joint form a list through their sibling links) and four transforms. Every walk over a
// skeleton keeps its own stack, so neither a deep skeleton nor a long run of siblings, as a
// damaged file may hold, can exhaust the call stack.
#pragma once

#include "platform/dx/D3DXMath.h"

class BoneJointC {
 public:
  BoneJointC();
  // Destroys the first child and the next sibling too: the whole subtree and the following
  // siblings.
  ~BoneJointC();
  BoneJointC(const BoneJointC&) = delete;
  BoneJointC& operator=(const BoneJointC&) = delete;

  // The new joint becomes the first child when there is none, else the second.
  void AddJoint(BoneJointC* joint);
  // Depth first: this joint, its children, then its following siblings; the first joint
  // whose name equals the text exactly, null when none.
  BoneJointC* FindFrame(const char* name);
  // For this joint, its following siblings and all their children: the joint transform
  // becomes the rest transform, the animation transform the identity.
  void ResetMatrix();
  // Combined transforms of this joint and everything below it: joint x parent x animation.
  static bool UpdateFrames(BoneJointC* joint, const D3DXMATRIX& parent);

  void SetName(const char* name);
  const char* GetName() const { return m_pName; }
  BoneJointC* GetFirstChild() const { return m_pFirstChild; }
  BoneJointC* GetNextSibling() const { return m_pNextSibling; }

  D3DXMATRIX m_JointTransform;
  D3DXMATRIX m_AnimationTransform;
  D3DXMATRIX m_RestTransform;
  D3DXMATRIX m_CombinedTransform;

 private:
  char* m_pName = nullptr;
  BoneJointC* m_pFirstChild = nullptr;
  BoneJointC* m_pNextSibling = nullptr;
};
