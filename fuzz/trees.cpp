// The animated-tree blocks of an object library (the first byte chooses): an animated tree
// (its motion and mesh), a tree mesh alone, or a bump or shadow map. A motion that reads is
// built, posed at its start, middle and end, and drives the mesh that reads, which is then
// skinned and turned into a poly object.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "turfdex/trees/PolyObjectFromMesh.h"
#include "turfdex/trees/TreeBlocks.h"
#include "turfdex/trees/TreeSkinnedMeshC.h"
#include "turfdex/writer/TreeWriter.h"

namespace {

void Skin(const TreeMeshData& data, MotionC* motion, bool newStyle) {
  TreeSkinnedMeshC tree(nullptr, newStyle);
  std::string error;
  if (!tree.Load(data, &error)) return;
  tree.BindMotion(motion);
  for (int b = -1; b <= int(data.mesh.boneNames.size()); ++b) tree.GetBoneMatrix(b);
  if (motion != nullptr) {
    const DWORD duration = motion->GetDuration();
    for (DWORD t : {DWORD(0), duration / 2, duration, duration + 1}) {
      motion->Animate(t);
      tree.Update(motion);
    }
  } else {
    tree.Update(nullptr);
  }
  if (const vidshim::CSkinMesh* skin = tree.GetSkinMesh()) DestroyPolyObject(PolyObjectFromMesh(*skin));
}

// Reads a block of one kind; what reads whole writes in the same form and reads back to the
// same bytes.
template <class Data, class Read, class Write>
bool ReadsBack(Read read, Write write, const BYTE* block, size_t bytes, Data* data) {
  std::string error;
  if (!read(block, bytes, data, &error)) return false;
  const Bytes written = write(*data);
  Data again;
  FUZZ_CHECK(read(written.data(), written.size(), &again, &error));
  FUZZ_CHECK(write(again) == written);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const BYTE* block = data + 1;
  const size_t bytes = size - 1;
  const bool newStyle = (data[0] & 4) != 0;
  std::string error;
  switch (data[0] % 4) {
    case 0: {
      AnimatedTreeData tree;
      if (!ReadsBack(ReadAnimatedTree, SerializeAnimatedTree, block, bytes, &tree)) break;
      std::unique_ptr<MotionC> motion = BuildMotion(tree.motion, &error);
      Skin(tree.mesh, motion.get(), newStyle);
      break;
    }
    case 1: {
      TreeMeshData mesh;
      if (!ReadsBack(ReadTreeMesh, SerializeTreeMesh, block, bytes, &mesh)) break;
      Skin(mesh, nullptr, newStyle);
      break;
    }
    case 2: {
      MotionData motion;
      if (!ReadsBack(ReadMotion, SerializeMotion, block, bytes, &motion)) break;
      if (std::unique_ptr<MotionC> built = BuildMotion(motion, &error)) {
        built->Animate(built->GetDuration() / 2);
        for (int i = -1; i <= built->GetNumFrames(); ++i) built->GetRootTranslation(i);
      }
      break;
    }
    default: {
      int texture = 0;
      const BYTE* image = nullptr;
      size_t imageSize = 0;
      for (EffectMapKind kind : {EffectMapKind::Bump, EffectMapKind::Shadow}) {
        if (!ReadEffectMap(block, bytes, kind, &texture, &image, &imageSize)) continue;
        FUZZ_CHECK(image >= block && imageSize <= bytes && size_t(image - block) <= bytes - imageSize);
        volatile BYTE sink = 0;
        for (size_t i = 0; i < imageSize; ++i) sink = sink ^ image[i];
      }
      break;
    }
  }
  return 0;
}
