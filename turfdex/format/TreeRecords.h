// Byte layouts of animated trees in library blocks: skinned tree meshes, motions, the
// animated-tree block that holds one of each, and the bump and shadow maps of their textures. Packed and little-endian; every count is
// checked against the block by the reader (turfdex/trees/TreeBlocks.h).
#pragma once

#include "platform/win32/WinTypes.h"

#pragma pack(push, 1)

inline constexpr int kTreeNameBytes = 32;  // zero-terminated inside
inline constexpr WORD kTreeLayoutVersion = 1;

// A skinned tree mesh: this head, then the materials, bones, points, triangles and quads.
struct tagTreeMeshHead {
  char tag[4];  // "LVSM"
  WORD version;
  WORD reserved;
  float scale;  // the tree's scale at this level of detail
  DWORD numPoints;
  DWORD numTriangles;
  DWORD numMaterials;
  DWORD numBones;
  DWORD numQuads;
};
static_assert(sizeof(tagTreeMeshHead) == 32);

struct tagTreeMaterial {
  LONG texture;  // texture number in the tree's library, -1 for none
  DWORD firstTriangle;
  DWORD triangleCount;
  DWORD firstVertex;
  DWORD vertexCount;
};
static_assert(sizeof(tagTreeMaterial) == 20);

struct tagTreeBone {
  char name[kTreeNameBytes];
  float offset[16];  // mesh space to bone space, row vectors
};
static_assert(sizeof(tagTreeBone) == 96);

struct tagTreePoint {
  float position[3];
  float normal[3];
  DWORD diffuse;  // A8R8G8B8
  float u, v;
  BYTE bones[4];
  BYTE weights[4];  // relative; all zero: the first bone alone
};
static_assert(sizeof(tagTreePoint) == 44);

// A leaf quad: its centre, its size and the bone it moves with.
struct QuadInfoS {
  float x, y, z;
  float size;
  DWORD bone;
};
static_assert(sizeof(QuadInfoS) == 20);

// A motion: this head, the joints, then per track its head and keys.
struct tagMotionHead {
  char tag[4];  // "LVMO"
  WORD version;
  WORD reserved;
  DWORD numJoints;
  DWORD numTracks;
};
static_assert(sizeof(tagMotionHead) == 16);

struct tagMotionJoint {
  char name[kTreeNameBytes];
  LONG parent;  // an earlier joint, or -1 for a child of the motion's root
  float rest[16];
};
static_assert(sizeof(tagMotionJoint) == 100);

// Followed by its position keys (16 bytes each) and rotation keys (20 bytes each).
struct tagMotionTrack {
  DWORD joint;
  DWORD numPositionKeys;
  DWORD numRotationKeys;
};
static_assert(sizeof(tagMotionTrack) == 12);

// An animated tree: this head, the motion of motionSize bytes, then the tree mesh.
struct tagAnimatedTreeHead {
  char tag[4];  // "LVAT"
  DWORD motionSize;
};
static_assert(sizeof(tagAnimatedTreeHead) == 8);

// An effect texture that is the bump map or shadow map of one of its container's textures:
// this head, then a texture block (a size word and a DDS image, or the image alone).
struct tagEffectMapHead {
  char tag[4];   // "BUMP" or "SHDW"
  LONG texture;  // the texture it belongs to
};
static_assert(sizeof(tagEffectMapHead) == 8);

#pragma pack(pop)
