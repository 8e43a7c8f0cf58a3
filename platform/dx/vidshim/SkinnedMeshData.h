// What a skinned mesh of the Direct3D 9 wrapper stand-in is made from: bind-pose points
// with up to four bone influences, triangles, attribute ranges (one per material) and the
// bones' names and offset matrices (mesh space to bone space).
#pragma once

#include <string>
#include <vector>

#include "platform/dx/D3DXMath.h"
#include "platform/win32/WinTypes.h"

namespace vidshim {

inline constexpr int kMaxInfluences = 4;
// Bone indices are bytes.
inline constexpr size_t kMaxBones = 256;
// Indices are 16-bit.
inline constexpr size_t kMaxPoints = 65536;

struct SkinVertex {
  D3DXVECTOR3 position{0, 0, 0};
  D3DXVECTOR3 normal{0, 1, 0};
  DWORD diffuse = 0xFFFFFFFFu;
  float u = 0, v = 0;
  BYTE bones[kMaxInfluences] = {};
  // Relative weights: each influence counts weight / (sum of the weights); all zero means
  // the first bone alone.
  BYTE weights[kMaxInfluences] = {};
};

// One material's part of the mesh: its triangles, which use only its own run of points.
struct AttributeRange {
  int texture = -1;  // the material's texture number, -1 for none
  DWORD firstTriangle = 0;
  DWORD triangleCount = 0;
  DWORD firstVertex = 0;
  DWORD vertexCount = 0;
};

struct SkinnedMeshData {
  std::vector<SkinVertex> points;
  std::vector<WORD> indices;  // three per triangle
  std::vector<AttributeRange> ranges;
  std::vector<std::string> boneNames;
  std::vector<D3DXMATRIX> boneOffsets;  // one per bone name
};

// True when every index, range and bone reference of the mesh lies inside it; false with
// the first fault found otherwise. A mesh without bones is drawn as it stands.
bool ValidateSkinnedMesh(const SkinnedMeshData& mesh, std::string* error);

}  // namespace vidshim
