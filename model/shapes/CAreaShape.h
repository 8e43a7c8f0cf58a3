// A closed spline shape that covers ground: a land shape, a hazard or the course perimeter,
// with the terrain texture it is painted with when it becomes terrain.
#pragma once

#include "model/shapes/CSplineShape.h"
#include "model/shapes/ShapeArchive.h"
#include "platform/win32/WinTypes.h"

class CAreaShape : public CSplineShape {
 public:
  CAreaShape();
  CAreaShape(const CAreaShape& other);
  CAreaShape(CAreaShape&& other) noexcept;
  CAreaShape& operator=(const CAreaShape& other);
  ~CAreaShape() override = default;

  void Serialize(CArchive& ar) override;

  WORD SetTexture(const GUID& library, WORD nIndex) { return m_texture.Set(library, nIndex); }
  void GetTexture(GUID& library, WORD& nIndex) const { m_texture.Get(library, nIndex); }

  DWORD GetStoredColor() const { return m_dwStoredColor; }
  DWORD GetSpare() const { return m_dwSpare; }
  void SetSpare(DWORD dwSpare) { m_dwSpare = dwSpare; }
  // The hole the New Course Wizard made the shape for; -1 for none. Not stored.
  int GetWizardHole() const { return m_nWizardHole; }
  void SetWizardHole(int nHole) { m_nWizardHole = nHole; }

 private:
  void CopyAreaFields(const CAreaShape& other);

  ShapeTexture m_texture;
  // Kept from the curve colour and stored; nothing else reads it.
  DWORD m_dwStoredColor;
  // Stored and loaded unchanged.
  DWORD m_dwSpare = 0;
  int m_nWizardHole = -1;
};
