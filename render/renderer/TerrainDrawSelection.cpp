/*
 * Picks how much of a terrain to redraw, then lists the triangles a partial redraw needs; the cut
 * from the first step is the filter of the second.
 */
#include "render/renderer/TerrainDrawSelection.h"

#include <algorithm>

TerrainDraw ChooseTerrainDraw(CRect terrain, const CRect& update, CRect* cut) {
  terrain.NormalizeRect();
  if (update.IsRectEmpty()) return TerrainDraw::Whole;
  if (terrain.left >= update.left && terrain.right <= update.right && terrain.top >= update.top &&
      terrain.bottom <= update.bottom)
    return TerrainDraw::Whole;
  CRect part;
  // Rectangles that merely share an edge have an empty intersection, so 0 to 100 against 100 to
  // 200 gives Nothing.
  if (!part.IntersectRect(&terrain, &update)) return TerrainDraw::Nothing;
  if (cut) *cut = part;
  return TerrainDraw::Partial;
}

int SelectTrianglesReaching(const TerrainVertex* vertices, int vertexCount, const unsigned short* triangles,
                            int triangleCount, const CRect& cut, std::vector<unsigned short>& out) {
  if (!vertices || !triangles) return 0;
  int listed = 0;
  for (int t = 0; t < triangleCount; ++t) {
    const unsigned short* c = triangles + 3 * size_t(t);
    if (c[0] >= vertexCount || c[1] >= vertexCount || c[2] >= vertexCount) continue;
    const TerrainVertex& a = vertices[c[0]];
    const TerrainVertex& b = vertices[c[1]];
    const TerrainVertex& d = vertices[c[2]];
    // Boxes are compared, not the triangles themselves, so some extra ones get in: corners (0,0),
    // (10,0) and (0,10) reach a cut starting at (8,8) although the triangle does not.
    if (std::min({a.x, b.x, d.x}) <= float(cut.right) && std::max({a.x, b.x, d.x}) >= float(cut.left) &&
        std::min({a.z, b.z, d.z}) <= float(cut.bottom) && std::max({a.z, b.z, d.z}) >= float(cut.top)) {
      out.insert(out.end(), c, c + 3);
      ++listed;
    }
  }
  return listed;
}
