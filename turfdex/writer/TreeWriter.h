// The file forms of animated trees (layouts in turfdex/format/TreeRecords.h): tree meshes,
// motions, animated-tree blocks and the bump and shadow maps of textures.
#pragma once

#include "turfdex/trees/TreeBlocks.h"
#include "turfdex/writer/LibraryWriter.h"

// Names longer than a record holds are cut to fit.
Bytes SerializeTreeMesh(const TreeMeshData& tree);
Bytes SerializeMotion(const MotionData& motion);
Bytes SerializeAnimatedTree(const AnimatedTreeData& tree);
// An effect texture that is a map of a texture of the same container; image is a texture
// block (a size word and a DDS file, or the DDS file alone).
Bytes SerializeEffectMap(EffectMapKind kind, int texture, const Bytes& image);
