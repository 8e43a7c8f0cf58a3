// What a pane sees, as the terrain tree's visibility test takes it: a top-down pane's ground
// rectangle, and a perspective pane's field as a wedge in the viewer's space.
#pragma once

class CPoly;
class GenRender;

// The ground rectangle from (minX, minZ) to (maxX, maxZ), closed.
void PlanViewPolygon(float minX, float minZ, float maxX, float maxZ, CPoly* view);
// The renderer's field of view out to its far plane, a little wider than the screen so that
// terrains at its edges stay; from just behind the eye, closed.
void PerspectiveWedge(const GenRender& renderer, CPoly* view);
