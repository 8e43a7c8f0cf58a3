#include "model/terrain/ViewPolygons.h"

#include <cmath>

#include "model/shapes/CPoly.h"
#include "render/renderer/GenRender.h"

void PlanViewPolygon(float minX, float minZ, float maxX, float maxZ, CPoly* view) {
  view->RemoveAll();
  view->AddPoint(D3DVECTOR(minX, 0, minZ));
  view->AddPoint(D3DVECTOR(maxX, 0, minZ));
  view->AddPoint(D3DVECTOR(maxX, 0, maxZ));
  view->AddPoint(D3DVECTOR(minX, 0, maxZ));
  view->Close(FALSE);
}

void PerspectiveWedge(const GenRender& r, CPoly* view) {
  // The view matrix leaves x on the projection's scale, so the screen's edges are the lines
  // x = +-z tan(fov / 2) aspect; a little wider keeps terrains at the edge.
  const float aspect = r.Height() > 0 ? float(r.Width()) / float(r.Height()) : 1.0f;
  const float far = r.GetFarPlane();
  const float half = far * std::tan(r.GetFieldOfView() / 2) * aspect * 1.1f;
  view->RemoveAll();
  view->AddPoint(D3DVECTOR(0, 0, -r.GetNearPlane()));
  view->AddPoint(D3DVECTOR(half, 0, far));
  view->AddPoint(D3DVECTOR(-half, 0, far));
  view->Close(FALSE);
}
