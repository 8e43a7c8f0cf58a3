// A poly object from a skinned mesh of the wrapper, as the mesh stands now (its bind pose
// until its first update).
#pragma once

#include "turfdex/format/ContainerRecords.h"

namespace vidshim {
class CSkinMesh;
}

// One group per attribute range: the range's points (position; the vertex colour when the
// vertex format has one, else white; the first texture pair from the vertex's last two
// floats; the second pair 0), its triangles counted from its own first point and its texture.
// The extents start at the first point and widen by every point. Null for a mesh without
// ranges or whose buffers do not hold what its ranges name; free with DestroyPolyObject.
tagPolyObject* PolyObjectFromMesh(const vidshim::CSkinMesh& mesh);
