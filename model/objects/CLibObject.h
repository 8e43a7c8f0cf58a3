// A library object placed on a course: its item (an index into the object manager's table of
// identities), its position, height, rotation and flag, its footprint and hit test, its
// seating on the ground and its drawing. The terrain whose object list holds it owns it.
#pragma once

#include <cstdint>

#include "base/geometry/CFloatRect.h"
#include "model/terrain/TerrainObject.h"
#include "platform/dx/D3DTypes.h"
#include "platform/mfc/CObject.h"
#include "platform/win32/WinTypes.h"

class CArchive;
class CDC;
class CGroundPane;
class CLibObjectInfo;
class CPen;
class CTerrain;
class GenRender;
class LibraryC;
struct tagPolyObject;

// Where an object stands and how it is shaped: what a move, rotation or property change
// saves and an undo puts back.
struct ObjectPlacement {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float height = 0.0f;
  float rotation = 0.0f;
  BYTE flag = 0;
  float rangeLow = 0.0f;
  float rangeHigh = 0.0f;

  bool operator==(const ObjectPlacement&) const = default;
};

// The height an object of the model shows at scale 1; a flat (or missing) model counts as 1
// inch, so that scales stay finite.
float ModelHeight(const tagPolyObject* pModel);

class CLibObject : public CObject, public CTerrainObject {
  DECLARE_SERIAL(CLibObject)

 public:
  // Height of a point that no terrain answers for.
  static constexpr float kOffTerrainHeight = 12000.0f;

  CLibObject();
  // Finds or adds the item's identity in the object manager's table.
  CLibObject(const GUID& library, int nIndex, LibraryC* pLibrary, int nKind, const D3DVECTOR* pPosition = nullptr);
  ~CLibObject() override;
  CLibObject(const CLibObject&) = delete;
  CLibObject& operator=(const CLibObject&) = delete;

  // 36 bytes: info index, x, y, z, height, rotation, flag (32-bit), range high, range low.
  void Serialize(CArchive& ar) override;
  void AssertValid() const override {}
  void Dump(CDumpContext&) const override {}

  int GetKind() const override { return kOther; }
  // The base height becomes the lowest ground within 2 inches of the position.
  virtual void SeatOnTerrain();
  virtual int GetObjectSize() const { return 0; }
  void Render(GenRender* pRenderer) override;
  void RenderTopView(GenRender* pRenderer) override { Render(pRenderer); }
  virtual tagPolyObject* GetLargeObject() { return nullptr; }
  virtual tagPolyObject* GetSmallObject() { return nullptr; }

  // The identity table entry; null when the index names none.
  CLibObjectInfo* GetObjectInfo() const;
  LibraryC* GetLibrary() const;
  // Height / model height of the large model.
  float GetScale();

  void SetRandomRotation();
  // Turns the position about the centre and adds the angle (degrees) to the rotation.
  void Rotate(float fCentreX, float fCentreZ, float fDegrees);

  // The four corners of the base square; with a terrain each corner's y is the ground there.
  // False (corners untouched) when the object has no large model.
  BOOL GetFootprint(CTerrain* pTerrain, D3DVECTOR corners[4]);
  // Empty without a footprint.
  CFloatRect GetFootprintRect();
  BOOL HitTest(float x, float z);
  void DrawFootprint(CGroundPane* pPane, CDC* pDC, CPen* pPen);
  void DrawFootprintMoved(CGroundPane* pPane, CDC* pDC, CPen* pPen, float dx, float dz);
  void DrawFootprintRotated(CGroundPane* pPane, CDC* pDC, CPen* pPen, const D3DVECTOR& centre, float fDegrees);
  // Drops the object from its terrain's list; false when it has no terrain or is not there.
  BOOL RemoveFromTerrain();
  // Factor of the library x large model height, within 12..1440 inches.
  float GetDefaultHeight();

  ObjectPlacement GetPlacement() const;
  void SetPlacement(const ObjectPlacement& placement);
  D3DVECTOR GetPosition() const { return D3DVECTOR(m_x, m_y, m_z); }

  // A number no other object of this process has had; undo records name objects by it, so
  // that an object deleted meanwhile is never touched through a stale pointer.
  std::uint64_t GetSerial() const { return m_nSerial; }
  // The living object of that number, or null.
  static CLibObject* FromSerial(std::uint64_t nSerial);

  int m_nInfoIndex = -1;
  CTerrain* m_pTerrain = nullptr;
  float m_x = 0.0f;
  float m_y = kOffTerrainHeight;
  float m_z = 0.0f;
  float m_fHeight = -1.0f;
  float m_fRotation = 0.0f;
  BYTE m_byFlag = 0;
  float m_fRangeLow = 99999.9f;
  float m_fRangeHigh = -99999.9f;

 private:
  void DrawOutline(CGroundPane* pPane, CDC* pDC, CPen* pPen, const D3DVECTOR corners[4]);

  std::uint64_t m_nSerial;
};

// A structure (club house, stand, ...): drawn and sized by its surface model.
class CHouse : public CLibObject {
  DECLARE_SERIAL(CHouse)

 public:
  CHouse() = default;
  CHouse(const GUID& library, int nIndex, LibraryC* pLibrary, const D3DVECTOR* pPosition = nullptr);

  int GetKind() const override { return kStructure; }
  int GetObjectSize() const override { return 61; }
  tagPolyObject* GetLargeObject() override;
  tagPolyObject* GetSmallObject() override { return GetLargeObject(); }
};

// A tree or other course object, placed in numbers: its low-detail model with the texture
// colourised, and that model's top view from above.
class CTree : public CLibObject {
  DECLARE_SERIAL(CTree)

 public:
  CTree() = default;
  CTree(const GUID& library, int nIndex, LibraryC* pLibrary, const D3DVECTOR* pPosition = nullptr);

  int GetKind() const override { return kTree; }
  int GetObjectSize() const override { return 61; }
  void Render(GenRender* pRenderer) override;
  void RenderTopView(GenRender* pRenderer) override;
  tagPolyObject* GetLargeObject() override;
  tagPolyObject* GetSmallObject() override;

 private:
  void ColorizeTexture(GenRender* pRenderer, tagPolyObject* pModel);
};
