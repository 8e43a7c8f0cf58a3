// Animated trees as library blocks hold them (layouts in turfdex/format/TreeRecords.h):
// the tree mesh and motion records that readers fill and writers take, the checked readers,
// and the making of a MotionC from a motion record.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dx/vidshim/SkinnedMeshData.h"
#include "turfdex/format/TreeRecords.h"
#include "turfdex/trees/MotionC.h"

struct TreeMeshData {
  float scale = 1.0f;
  vidshim::SkinnedMeshData mesh;
  std::vector<QuadInfoS> quads;
};

struct MotionJointData {
  std::string name;
  int parent = -1;  // an earlier joint, or -1 for a child of the motion's root
  D3DXMATRIX rest;
};

struct MotionTrackData {
  int joint = 0;
  std::vector<PositionKeyS> positionKeys;
  std::vector<RotationKeyS> rotationKeys;
};

struct MotionData {
  std::vector<MotionJointData> joints;
  std::vector<MotionTrackData> tracks;  // at most MotionC::kMaxFrames
};

struct AnimatedTreeData {
  MotionData motion;
  TreeMeshData mesh;
};

// Each reads a block of `size` bytes; false, with the reason, when a count or name does not
// fit the block, or a mesh refers outside itself. Bytes after the records are padding. A
// motion's joint and track references are checked where they are followed, by BuildMotion.
bool ReadTreeMesh(const BYTE* data, size_t size, TreeMeshData* tree, std::string* error);
bool ReadMotion(const BYTE* data, size_t size, MotionData* motion, std::string* error);
bool ReadAnimatedTree(const BYTE* data, size_t size, AnimatedTreeData* tree, std::string* error);

enum class EffectMapKind { Bump, Shadow };

// An effect texture block that is a map of the given kind: the texture it belongs to and
// its DDS image (inside the block, checked against it). False for any other block.
bool ReadEffectMap(const BYTE* data, size_t size, EffectMapKind kind, int* texture, const BYTE** image,
                   size_t* imageSize);

// The motion's skeleton (joints below a new root, their transforms at rest) and its frames;
// null, with the reason, when the record refers outside itself.
std::unique_ptr<MotionC> BuildMotion(const MotionData& motion, std::string* error);
