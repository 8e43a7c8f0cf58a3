// Prints a library's or compiled course's header, descriptor tables and items, and what a
// compiled course holds in the layouts of turfdex/format/CourseLayout.h: patches, trees and
// structures, holes, hazards, sounds and lights.
//
//   turfdex-dump <file.qcl|file.qcr> [--blocks] [--check]
//
// --blocks also prints every model, animated tree and patch; --check fails when the stored
// digest is not the computed one, an animated tree does not read or a compiled course's
// records are not whole.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "turfdex/format/ContainerRecords.h"
#include "turfdex/format/CourseLayout.h"
#include "turfdex/library/LibraryC.h"
#include "turfdex/trees/TreeBlocks.h"
#include "base/utils/CGUIDUtils.h"

namespace {

// The position in this list is the table number: main uses one index for both the header's
// descTables and these names. A table added to the format needs its name at the matching place.
// One name too few would leave a null pointer for printf's %s, and one too many does not compile.
const char* const kTableNames[kNumDescTables] = {
    "large objects", "small objects", "medium objects", "animated trees", "texture names", "textures",
    "panorama blocks", "medium tree meshes", "(140)", "(144)", "texture info", "object info",
    "structure info", "sound info", "tournament item info", "panorama info", "binary item info", "(176)",
    "(180)", "lie indicators", "structures", "sounds", "generic data", "(200)", "effect textures",
    "minor objects", "minor tree meshes"};

// A null info prints nothing, so callers hand over the library's answer unchecked and absent items
// simply leave no line. The description is the zero-terminated text that starts right after the
// fixed-size head, hence the byte arithmetic on the pointer.
void PrintInfo(const char* label, int i, const tagLayvaneInfo* info, LibraryC& library) {
  if (info == nullptr) {
    return;
  }
  // Starts at 0 because the call's result is ignored: an info for which no size is set is shown
  // with a thumbnail of 0 bytes.
  DWORD thumbnail = 0;
  library.GetThumbnail(info, &thumbnail);
  std::printf("    %s %d: flags %u, value %g, thumbnail %u bytes, \"%s\"\n", label, i, info->flags,
              double(info->value), thumbnail, reinterpret_cast<const char*>(info) + kLayvaneInfoHeadSize);
}

// Takes null for a model the item does not have and prints nothing for it. The precision in the
// format ends the name after 24 characters, so a name that long needs no terminator.
void PrintObject(const char* label, const tagPolyObject* o) {
  if (o == nullptr) {
    return;
  }
  std::printf("      %s \"%.24s\": %d groups, %d points, extent %.1f x %.1f x %.1f\n", label, o->Name(),
              o->numGroups, o->numPoints, double(o->Width()), double(o->Height()), double(o->Depth()));
  for (int g = 0; g < o->numGroups; ++g) {
    std::printf("        group %d: %d triangles, %d points, texture %d\n", g, o->Group(g).numPolys,
                o->Group(g).numPoints, o->Group(g).texture);
  }
}

// Indices come three to a triangle, so 36 of them are shown as 12 triangles. PrintTree uses this
// for the animated mesh and for both lower levels of detail, so the lines can be compared.
void PrintTreeMesh(const char* label, const TreeMeshData& t) {
  std::printf("      %s tree mesh: %zu points, %zu triangles, %zu materials, %zu bones, %zu leaf quads, scale %g\n",
              label, t.mesh.points.size(), t.mesh.indices.size() / 3, t.mesh.ranges.size(), t.mesh.boneNames.size(),
              t.quads.size(), double(t.scale));
}

// The object's animated tree and its medium and minor meshes; false when one present does
// not read.
bool PrintTree(int i, LibraryC& library) {
  long size = 0;
  const BYTE* block = library.GetAnimTree(i, &size);
  // Having no animated tree is not an error, so it must not clear the result that --check looks
  // at. The medium and minor meshes are not looked at either in that case.
  if (block == nullptr) {
    return true;
  }
  std::string error;
  AnimatedTreeData tree;
  std::unique_ptr<MotionC> motion;
  // The order matters: the motion is built from what the read has filled in, so it may run only
  // after a successful read. Both steps report through the same error string, which is why one
  // message serves either failure.
  if (!ReadAnimatedTree(block, size_t(size), &tree, &error) || !(motion = BuildMotion(tree.motion, &error))) {
    std::printf("      animated tree: %s\n", error.c_str());
    return false;
  }
  std::printf("      motion: %zu joints, %d tracks, %u ticks\n", tree.motion.joints.size(), motion->GetNumFrames(),
              motion->GetDuration());
  PrintTreeMesh("animated", tree.mesh);
  bool good = true;
  // The two getters share a signature, so pointers to them let one loop treat both levels alike.
  // Another level needs only a row here.
  const struct {
    const char* label;
    BYTE* (LibraryC::*block)(int, long*);
  } levels[] = {{"medium", &LibraryC::GetMedTreeMesh}, {"minor", &LibraryC::GetMinorTreeMesh}};
  for (const auto& level : levels) {
    // This overwrites the size of the animated block, which is no longer needed once that block
    // has been read.
    const BYTE* mesh = (library.*level.block)(i, &size);
    TreeMeshData data;
    // A level that is absent is passed over without counting as a failure.
    if (mesh == nullptr) {
      continue;
    }
    if (!ReadTreeMesh(mesh, size_t(size), &data, &error)) {
      std::printf("      %s tree mesh: %s\n", level.label, error.c_str());
      // A bad level is remembered but does not end the loop, so a broken medium mesh still lets
      // the minor one be printed.
      good = false;
      continue;
    }
    PrintTreeMesh(level.label, data);
  }
  return good;
}

void PrintPoints(const char* label, const std::vector<D3DVECTOR>& points) {
  // Without points even the label is left out, so callers need not test their lists first.
  if (points.empty()) return;
  std::printf("      %s:", label);
  for (const D3DVECTOR& p : points) std::printf(" (%g, %g, %g)", double(p.x), double(p.y), double(p.z));
  std::printf("\n");
}

// What a course's descriptor holds: none, a library's item, or a block of its own.
void PrintReference(const tagDescriptor* d) {
  if (d == nullptr) return;
  // The null test comes before the size test, since a size of 0 alone is taken to mean an item in
  // another library, named by library index and item number. Any other size means that the bytes
  // are the course's own.
  if (d->IsNull()) {
    std::printf(" (none)");
  } else if (d->size == 0) {
    std::printf(" (library %d item %u)", d->LibraryIndex(), d->location2);
  } else {
    std::printf(" (own block, %u bytes)", d->size);
  }
}

// What a compiled course holds beyond the container's own records; false when a record is
// not whole (the reason is printed).
bool PrintCourse(LibraryC& file, bool blocks) {
  using namespace course_layout;
  const tagCourse* h = file.Header();
  const HeaderView& view = file.View();
  // A broken patch only clears this flag and the listing goes on with the next one, while
  // positions or lights that do not read end the function at once with false.
  bool whole = true;
  for (int i = 0; i < h->numStructures; ++i) {
    std::printf("    course structure %d:", i);
    PrintReference(view.Descriptor(kTableStructures, i));
    std::printf("\n");
  }
  for (int i = 0; i < h->num3DObjects; ++i) {
    std::printf("    course object %d:", i);
    PrintReference(view.Descriptor(kTableLargeObjects, i));
    std::printf("\n");
  }
  std::printf("  patches:\n");
  // Summed over the patches that read whole; a broken one is skipped before it can add anything,
  // so the totals can cover fewer patches than the count printed beside them.
  unsigned long long points = 0, triangles = 0, trees = 0, structures = 0;
  for (int i = 0; i < h->numPatches; ++i) {
    tagPatch* record = view.Patch(i);
    // The block is fetched through the descriptor inside the record, so there is nothing to fetch
    // without a record. A null block also stops the condition below before it dereferences the
    // record.
    BYTE* block = record != nullptr ? file.EnsureBlock(&record->data) : nullptr;
    PatchView patch;
    std::string why;
    if (block == nullptr || !ReadPatch(*record, block, record->data.size, h->num3DObjects, h->numStructures,
                                       h->numTextures, &patch, &why)) {
      // The reason has two sources: the library's last error when there is no block, and the
      // reader's own message when the block is there but does not read.
      std::printf("    patch %d: not whole: %s\n", i, block == nullptr ? file.LastError().c_str() : why.c_str());
      whole = false;
      continue;
    }
    points += record->U16(kPatchPoints);
    triangles += record->U32(kPatchTriangles);
    trees += unsigned(patch.numTrees);
    structures += unsigned(patch.numStructures);
    // The totals above must be added before this test, as the summary line is printed with or
    // without --blocks.
    if (!blocks) continue;
    // The origin is stored unsigned and cast to a signed type for printing, so that a patch west
    // or south of zero reads naturally: FFFFFF38 is shown as -200.
    std::printf("    patch %d: cell %u,%u at (%d, %d), y %g..%g, flags %X, %u points, %u triangles, %d trees, "
                "%d structures, %u reflected\n",
                i, record->U16(kPatchColumn), record->U16(kPatchRow), LONG(record->U32(kPatchOriginX)),
                LONG(record->U32(kPatchOriginZ)), double(PatchFloat(*record, kPatchLowestY)),
                double(PatchFloat(*record, kPatchHighestY)), record->U32(kPatchFlags), record->U16(kPatchPoints),
                record->U32(kPatchTriangles), patch.numTrees, patch.numStructures, record->U16(kPatchReflected));
    for (int t = 0; t < patch.numTrees; ++t) {
      TreeRecord r;
      // The record is copied to a local before its fields are read, so they are read from properly
      // aligned storage wherever the record lies in the block. The structures below are handled
      // the same way.
      std::memcpy(&r, &patch.trees[t], sizeof(r));
      std::printf("      tree: object %u at (%g, %g, %g), height %g, angle %g, flags %X, colour %08X\n", r.object,
                  double(r.x), double(r.y), double(r.z), double(r.height), double(r.angle), r.flags, r.colour);
    }
    for (int t = 0; t < patch.numStructures; ++t) {
      StructureRecord r;
      std::memcpy(&r, &patch.structures[t], sizeof(r));
      std::printf("      structure: %u at (%g, %g, %g), scale %g, angle %g, height %g, flags %X, colour %08X\n",
                  r.structure, double(r.x), double(r.y), double(r.z), double(r.scale), double(r.angle),
                  double(r.height), r.flags, r.colour);
    }
  }
  std::printf("    %llu points, %llu triangles, %llu trees, %llu structures in %u patches\n", points, triangles, trees,
              structures, h->numPatches);

  // One read fills the course values, holes, hazards and sounds together, so a failure here leaves
  // none of them to print, nor are the lights after them reached.
  Positions positions;
  std::string why;
  if (!ReadPositions(view, h->numSounds, &positions, &why)) {
    std::printf("  positions: not whole: %s\n", why.c_str());
    return false;
  }
  std::printf("  course par %g, velocity %g\n", double(positions.values.par), double(positions.values.velocity));
  for (size_t i = 0; i < positions.holes.size(); ++i) {
    const HoleData& hole = positions.holes[i];
    // Unused holes are left out, but the number printed is still the place in the list: with only
    // entries 0 and 2 filled, the lines say hole 0 and hole 2. Out-of-bounds lines or galleries
    // alone do not make a hole count as used.
    if (hole.teeMask == 0 && hole.pins.empty() && hole.pivots.empty() && hole.par == 0) continue;
    std::printf("    hole %zu: par %d, handicap %d, tees %X, %zu pivots, %zu pins, %zu out-of-bounds lines, %zu gallery "
                "sections\n",
                i, hole.par, hole.handicap, hole.teeMask, hole.pivots.size(), hole.pins.size(), hole.outOfBounds.size(),
                hole.galleries.size());
    if (!blocks) continue;
    // The mask only decides whether tees are printed at all; when it is not zero, every entry of
    // the array is listed.
    if (hole.teeMask != 0) PrintPoints("tees", std::vector<D3DVECTOR>(hole.tees.begin(), hole.tees.end()));
    PrintPoints("pivots", hole.pivots);
    PrintPoints("pins", hole.pins);
    for (const HoleData::Line& line : hole.outOfBounds) {
      std::printf("      out of bounds %d: %zu points\n", line.line, line.points.size());
    }
    for (const Turfdex::GallerySection& s : hole.galleries) {
      std::printf("      gallery: (%g, %g) to (%g, %g), %d rows\n", double(s.StartPtX), double(s.StartPtZ),
                  double(s.EndPtX), double(s.EndPtZ), int(s.NumRows));
    }
  }
  for (const HazardData& hazard : positions.hazards) {
    std::printf("    hazard %d: %zu points\n", hazard.index, hazard.points.size());
  }
  for (const SoundData& sound : positions.sounds) {
    std::printf("    sound %d: course sound %d at (%g, %g, %g), radius %g, frequency %g%s\n", sound.index, sound.sound,
                double(sound.position.x), double(sound.position.y), double(sound.position.z), double(sound.radius),
                double(sound.frequency), sound.loops ? ", loops" : "");
  }
  // The lights are the first generic data entry. A course with no such entry has no lights section
  // and is still whole, but once the count is above 0, a null descriptor counts as a failure.
  if (h->numGenericData > 0) {
    tagDescriptor* d = view.Descriptor(kTableGenericData, 0);
    const BYTE* block = d != nullptr && !d->IsNull() ? file.EnsureBlock(d) : nullptr;
    std::vector<StoredLight> lights;
    DWORD edge = 0;
    if (block == nullptr || !ReadLights(block, d->size, &lights, &edge, &why)) {
      std::printf("  lights: not whole: %s\n", block == nullptr ? file.LastError().c_str() : why.c_str());
      return false;
    }
    std::printf("  lights (patch edge %u):\n", edge);
    for (const StoredLight& l : lights) {
      // Every kind other than ambient is labelled directional.
      std::printf("    %s (%g, %g, %g), colour %g %g %g\n", l.kind == kLightAmbient ? "ambient" : "directional",
                  double(l.x), double(l.y), double(l.z), double(l.red), double(l.green), double(l.blue));
    }
  }
  // Reaching this point means positions and any lights have read, so the answer now depends on the
  // patches alone.
  return whole;
}

}  // namespace

// Exit codes: 2 for a missing file argument, 1 when the file does not open or a --check test
// fails, 0 otherwise. Problems found without --check are printed but do not change the code.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: turfdex-dump <file> [--blocks] [--check]\n");
    return 2;
  }
  bool blocks = false;
  bool check = false;
  // Options may come in any order after the file name; an argument that matches neither is ignored
  // without a message.
  for (int i = 2; i < argc; ++i) {
    blocks = blocks || std::strcmp(argv[i], "--blocks") == 0;
    check = check || std::strcmp(argv[i], "--check") == 0;
  }
  LibraryC library;
  if (!library.Init(argv[1], nullptr)) {
    std::fprintf(stderr, "turfdex-dump: %s: %s\n", argv[1], library.LastError().c_str());
    return 1;
  }
  const tagCourse* h = library.Header();
  char guid[40];
  CGUIDUtils::StringFromGUID(h->guid, guid);
  std::printf("file %s\n", argv[1]);
  std::printf("  version %d%s, GUID %s, name \"%s\"\n", h->GetVersion(), h->IsLayvaneCourse() ? " (editor)" : "",
              guid, library.GetName());
  // Both digests are printed on every run, but they are compared only under --check, near the end.
  std::printf("  digest stored %08X, computed %08X\n", library.GetCRC(), library.ComputeCRC());
  std::printf("  header block %u bytes\n", h->headerSize);
  std::printf("  counts: patches %u, objects %d, tournament items %d, effect textures %d, textures %d,\n"
              "          structures %d, terrain info %d, lie indicators %d, libraries %d, sounds %d,\n"
              "          generic data %d, panorama blocks %d\n",
              h->numPatches, h->num3DObjects, h->numTournItems, h->numEffectTextures, h->numTextures,
              h->numStructures, h->numTerrainInfo, h->numLieIndicators, h->numLibraries, h->numSounds,
              h->numGenericData, h->numPanBlocks);
  std::printf("  extents (%g, %g, %g) - (%g, %g, %g)\n", double(h->MinX()), double(h->MinY()), double(h->MinZ()),
              double(h->MaxX()), double(h->MaxY()), double(h->MaxZ()));
  std::printf("  texture types:");
  for (int t = 0; t < kNumTextureTypes; ++t) {
    std::printf(" %s=%u", GetTextureTypeName(t), h->textureTypes[t]);
  }
  std::printf("\n  tables:\n");
  for (int t = 0; t < kNumDescTables; ++t) {
    // An offset of 0 marks a table the file does not have.
    if (h->descTables[t] != 0) {
      std::printf("    %-22s at %6u, room for %ld\n", kTableNames[t], h->descTables[t], library.View().TableCapacity(t));
    }
  }
  // The bound of 32 limits the index into the header's GUID array whatever count the file states.
  for (int i = 0; i < h->numLibraries && i < 32; ++i) {
    CGUIDUtils::StringFromGUID(h->libGuids[i], guid);
    const char* name = library.View().LibraryName(i);
    std::printf("  library %d: %s \"%s\"\n", i, guid, name != nullptr ? name : "");
  }
  std::printf("  textures:\n");
  for (int i = 0; i < library.GetTextureCount(); ++i) {
    // Any of these three lookups may give null, and its columns then print as 0 instead of
    // dropping the line. Only the first terrain record of a texture is shown.
    const tagTerrainInfoSection* s = library.GetFullTextureInfo(i);
    const tagTerrainInfo* ti = library.GetTerrainInfo(i, 0);
    const tagDescriptor* d = library.GetTextureDescriptor(i);
    std::printf("    %d \"%s\": %u bytes at %u, render props %08X, kinds %08X%s\n", i, library.GetTextureName(i),
                d != nullptr ? d->size : 0, d != nullptr ? d->location : 0, s != nullptr ? s->renderProps : 0,
                ti != nullptr ? ti->typeBits : 0, library.IsTerrainTexture(i) ? ", terrain" : "");
    PrintInfo("info", i, library.GetTextureInfo(i), library);
  }
  std::printf("  objects:\n");
  // Only PrintTree can clear this, and it runs only with --blocks.
  bool trees = true;
  for (int i = 0; i < library.GetObjectCount(); ++i) {
    PrintInfo("object", i, library.GetObjectInfo(i), library);
    if (blocks) {
      PrintObject("small", library.GetSmallObject(i));
      PrintObject("minor", library.GetMinorObject(i));
      PrintObject("medium", library.GetMedObject(i));
      PrintObject("large", library.GetLargeObject(i));
      // The call stands before the && on purpose: the other way round, the first unreadable tree
      // would keep all later ones from being read and printed.
      trees = PrintTree(i, library) && trees;
    }
  }
  std::printf("  structures:\n");
  for (int i = 0; i < library.GetStructInfoCount(); ++i) {
    PrintInfo("structure", i, library.GetStructureInfo(i), library);
    if (blocks) {
      PrintObject("model", library.GetSurfStruct(i));
    }
  }
  std::printf("  sounds:\n");
  for (int i = 0; i < library.GetSoundInfoCount(); ++i) {
    std::printf("    sound %d: %ld bytes\n", i, library.GetSoundSize(i));
    PrintInfo("sound", i, library.GetSoundInfo(i), library);
  }
  std::printf("  panorama blocks:\n");
  for (int i = 0; i < library.GetPanBlockCount(); ++i) {
    PrintInfo("panorama", i, library.GetPanInfo(i), library);
    if (blocks) {
      PrintObject("model", reinterpret_cast<const tagPolyObject*>(library.GetPanBlock(i, false)));
    }
  }
  for (int i = 0; i < library.GetTournInfoCount(); ++i) {
    PrintInfo("tournament item", i, library.GetTournInfo(i), library);
  }
  // A course the editor compiled keeps its own layouts.
  bool whole = true;
  // Plain libraries skip this and stay whole. Either sign of compiled content is enough, so a
  // course with 0 patches but a course info offset is still read.
  if (h->IsLayvaneCourse() && (h->numPatches > 0 || h->courseInfoOffset != 0)) {
    whole = PrintCourse(library, blocks);
  }
  // The checks come after all the printing, so a failing file still gets its full listing. The
  // first test that fails decides the message, in the order records, digest, trees.
  if (check && !whole) {
    std::fprintf(stderr, "turfdex-dump: %s: a record of the compiled course is not whole\n", argv[1]);
    return 1;
  }
  if (check && library.GetCRC() != library.ComputeCRC()) {
    std::fprintf(stderr, "turfdex-dump: %s: the stored digest is not the content's\n", argv[1]);
    return 1;
  }
  if (check && !trees) {
    std::fprintf(stderr, "turfdex-dump: %s: an animated tree does not read\n", argv[1]);
    return 1;
  }
  return 0;
}
