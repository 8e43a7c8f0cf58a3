// Which part of one terrain a pane redraws: the whole terrain when the update rectangle is
// empty or holds the terrain's rectangle, nothing when the two are apart, otherwise only the
// triangles whose bounding boxes reach the updated part (all in ground inches, x and z).
#pragma once

#include <vector>

#include "base/geometry/TerrainVertex.h"
#include "platform/mfc/Geometry.h"

enum class TerrainDraw { Whole, Partial, Nothing };

// `terrain` is normalised first; `cut` receives the part to redraw for a partial draw.
TerrainDraw ChooseTerrainDraw(CRect terrain, const CRect& update, CRect* cut);

// Appends the three corner indices of every triangle, in index order, whose corners' bounding
// box reaches `cut` (bounds included); triangles with a corner outside the vertex array are
// left out. Returns the number of triangles listed.
int SelectTrianglesReaching(const TerrainVertex* vertices, int vertexCount, const unsigned short* triangles,
                            int triangleCount, const CRect& cut, std::vector<unsigned short>& out);
