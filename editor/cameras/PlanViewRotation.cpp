// The centre the Rotate tool turns the selection about.
#include "base/geometry/CFloatRect.h"
#include "editor/cameras/CourseViewCamera.h"
#include "editor/view/ViewDocument.h"
#include "model/objects/CObjectManager.h"
#include "model/shapes/ShapeArrays.h"

namespace {

// Every point of each shape that has a selected point: the shape turns whole about the centre.
template <class Shapes>
void ExtendBySelectedShapes(CFloatRect& bounds, Shapes* shapes) {
  if (!shapes) return;
  for (int k = 0; k < shapes->GetSize(); ++k) {
    const CShapeBase& shape = (*shapes)[k];
    if (!shape.HasSelectedPoints()) continue;
    for (int p = 0; p < shape.GetSize(); ++p) bounds.Extend(shape[p]);
  }
}

}  // namespace

void CCourseViewCamera::SetRotationCentre() {
  CFloatRect bounds;
  bounds.SetEmpty();
  if (CObjectManager* objects = Objects()) bounds.Extend(objects->GetSelectionRect());
  ExtendBySelectedShapes(bounds, LandShapes());
  ExtendBySelectedShapes(bounds, m_pDocument ? m_pDocument->GetHazardShapes() : nullptr);
  ExtendBySelectedShapes(bounds, Paths());
  // Sounds and the perimeter do not move the centre; with nothing else to go by, the pane's
  // own centre serves.
  float x = m_vPosition.x, z = m_vPosition.z;
  if (!bounds.IsDegenerate()) bounds.GetCenter(&x, &z);
  m_vRotationCentre = D3DVECTOR(x, 12000.0f, z);
  D3DVECTOR screen;
  WorldToScreen(x, GroundAt(x, z), z, screen, true);
  m_fRotationCentreX = screen.x;
  m_fRotationCentreY = screen.y;
  RefreshOverlay();
}
