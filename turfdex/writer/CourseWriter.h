// The parts of a compiled course that the container leaves open, in the layouts of
// turfdex/format/CourseLayout.h: the position information (holes, hazards, sounds and the
// course values), a patch's data block and its record, and the light record.
#pragma once

#include <vector>

#include "turfdex/format/CourseLayout.h"
#include "turfdex/writer/LibraryWriter.h"

// The position information record with everything it names behind it; its offsets count
// from its own start, so it can be placed anywhere in the header block.
Bytes SerializePositions(const course_layout::Positions& positions);

// What a patch holds, to be laid out as its data block.
struct PatchContent {
  int column = 0, row = 0;
  LONG originX = 0, originZ = 0;  // the grid cell's corner
  DWORD flags = 0;
  tagPolyObject* terrain = nullptr;  // groups by texture; null for none (not owned)
  std::vector<course_layout::TreeRecord> trees;
  std::vector<course_layout::StructureRecord> structures;
};

// The data block of a patch and its record (whose descriptor the container writer fills).
Bytes SerializePatch(const PatchContent& content, tagPatch* record);

Bytes SerializeLights(const std::vector<course_layout::StoredLight>& lights, DWORD patchEdge);
