/*
 * Adds a texture and a stored colour to a closed spline shape and carries them through copying,
 * moving and the archive. Copies take the stored colour afresh from their own curve colour, while
 * a move takes over the source's.
 */
#include "model/shapes/CAreaShape.h"

#include "model/shapes/ShapeArchive.h"
#include "platform/mfc/CArchive.h"

CAreaShape::CAreaShape() : m_dwStoredColor(m_crCurve) {}

CAreaShape::CAreaShape(const CAreaShape& other) : CSplineShape(other), m_dwStoredColor(m_crCurve) {
  CopyAreaFields(other);
}

CAreaShape::CAreaShape(CAreaShape&& other) noexcept
    : CSplineShape(std::move(other)),
      m_texture(other.m_texture),
      m_dwStoredColor(other.m_dwStoredColor),
      m_dwSpare(other.m_dwSpare),
      m_nWizardHole(other.m_nWizardHole) {}

CAreaShape& CAreaShape::operator=(const CAreaShape& other) {
  if (&other == this) return *this;
  CopyFrom(other);
  m_nResolution = other.m_nResolution;
  CopyAreaFields(other);
  return *this;
}

void CAreaShape::CopyAreaFields(const CAreaShape& other) {
  m_texture = other.m_texture;
  m_nWizardHole = other.m_nWizardHole;
  m_dwStoredColor = m_crCurve;
}

// The base data, texture, colour and spare value must be read in exactly the order they are
// written.
void CAreaShape::Serialize(CArchive& ar) {
  CShapeBase::Serialize(ar);
  m_texture.Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_dwStoredColor << m_dwSpare;
  } else {
    ar >> m_dwStoredColor >> m_dwSpare;
  }
}
