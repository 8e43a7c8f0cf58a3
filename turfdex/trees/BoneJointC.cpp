/*
 * Links, searches, resets and poses a skeleton of joints. AddJoint hands a joint over to its
 * parent, whose destructor later frees it. ResetMatrix and outside code set the joint and
 * animation transforms, and UpdateFrames turns them into combined ones, which stay stale after a
 * change until it runs again.
 */
#include "turfdex/trees/BoneJointC.h"

#include <cstring>
#include <utility>
#include <vector>

BoneJointC::BoneJointC() {
  D3DXMatrixIdentity(&m_JointTransform);
  D3DXMatrixIdentity(&m_AnimationTransform);
  D3DXMatrixIdentity(&m_RestTransform);
  D3DXMatrixIdentity(&m_CombinedTransform);
}

BoneJointC::~BoneJointC() {
  delete[] m_pName;
  // Unlink everything below and after this joint, then delete it one joint at a time.
  std::vector<BoneJointC*> pending;
  if (m_pFirstChild != nullptr) {
    pending.push_back(m_pFirstChild);
  }
  if (m_pNextSibling != nullptr) {
    pending.push_back(m_pNextSibling);
  }
  while (!pending.empty()) {
    BoneJointC* joint = pending.back();
    pending.pop_back();
    if (joint->m_pFirstChild != nullptr) {
      // Links are cleared before the delete below, so the nested destructor finds nothing to
      // follow: no recursion, and no joint is deleted twice.
      pending.push_back(std::exchange(joint->m_pFirstChild, nullptr));
    }
    if (joint->m_pNextSibling != nullptr) {
      pending.push_back(std::exchange(joint->m_pNextSibling, nullptr));
    }
    delete joint;
  }
}

void BoneJointC::SetName(const char* name) {
  delete[] m_pName;
  m_pName = nullptr;
  if (name != nullptr) {
    const size_t length = std::strlen(name);
    m_pName = new char[length + 1];
    std::memcpy(m_pName, name, length + 1);
  }
}

void BoneJointC::AddJoint(BoneJointC* joint) {
  if (joint == nullptr) {
    return;
  }
  if (m_pFirstChild == nullptr) {
    m_pFirstChild = joint;
  } else {
    // With children A, B, C, adding D gives A, D, B, C. The new joint's own sibling link is
    // overwritten here, so it must not arrive with siblings attached.
    joint->m_pNextSibling = m_pFirstChild->m_pNextSibling;
    m_pFirstChild->m_pNextSibling = joint;
  }
}

BoneJointC* BoneJointC::FindFrame(const char* name) {
  if (name == nullptr) {
    return nullptr;
  }
  std::vector<BoneJointC*> pending{this};
  while (!pending.empty()) {
    BoneJointC* joint = pending.back();
    pending.pop_back();
    if (joint->m_pName != nullptr && std::strcmp(joint->m_pName, name) == 0) {
      return joint;
    }
    // The sibling waits until the child's whole subtree has been searched.
    if (joint->m_pNextSibling != nullptr) {
      pending.push_back(joint->m_pNextSibling);
    }
    // Pushed last and so popped first, which puts children ahead of siblings.
    if (joint->m_pFirstChild != nullptr) {
      pending.push_back(joint->m_pFirstChild);
    }
  }
  return nullptr;
}

void BoneJointC::ResetMatrix() {
  std::vector<BoneJointC*> pending{this};
  while (!pending.empty()) {
    BoneJointC* joint = pending.back();
    pending.pop_back();
    // The combined transform is left as it was; UpdateFrames must run before it shows the rest
    // pose.
    joint->m_JointTransform = joint->m_RestTransform;
    D3DXMatrixIdentity(&joint->m_AnimationTransform);
    if (joint->m_pNextSibling != nullptr) {
      pending.push_back(joint->m_pNextSibling);
    }
    if (joint->m_pFirstChild != nullptr) {
      pending.push_back(joint->m_pFirstChild);
    }
  }
}

bool BoneJointC::UpdateFrames(BoneJointC* joint, const D3DXMATRIX& parent) {
  if (joint == nullptr) {
    return false;
  }
  // Each entry is a joint with the combined matrix of its parent, which is final by then.
  std::vector<std::pair<BoneJointC*, const D3DXMATRIX*>> pending{{joint, &parent}};
  while (!pending.empty()) {
    // Copies the entry, since the pop destroys the original.
    auto [j, p] = pending.back();
    pending.pop_back();
    D3DXMATRIX m;
    // The parent's combined matrix already holds the parent's animation, so that movement carries
    // down to every descendant.
    D3DXMatrixMultiply(&m, &j->m_JointTransform, p);
    D3DXMatrixMultiply(&j->m_CombinedTransform, &m, &j->m_AnimationTransform);
    // Walks the children's sibling links but never those of the starting joint, so its siblings
    // keep their old combined matrices.
    for (BoneJointC* child = j->m_pFirstChild; child != nullptr; child = child->m_pNextSibling) {
      // Points into the joint, not into the stack, so it stays valid when the vector grows.
      pending.emplace_back(child, &j->m_CombinedTransform);
    }
  }
  return true;
}
