// What the terrain actions and undo records ask of the plan view: to build a terrain object
// from a land or path shape, and a point inside the object that shape makes, by which the
// terrain it goes into (and later the object itself) is found again. The plan view
// implements it.
#pragma once

#include <memory>

#include "platform/win32/WinTypes.h"

class CAreaShape;
class CPathShape;
class CTerrain;
struct TerrainVertex;

class CTerrainShapeBuilder {
 public:
  CTerrainShapeBuilder();
  // A copy is a builder of its own: references to the original do not reach it.
  CTerrainShapeBuilder(const CTerrainShapeBuilder& other);
  CTerrainShapeBuilder& operator=(const CTerrainShapeBuilder&) { return *this; }
  virtual ~CTerrainShapeBuilder();

  // Fill the empty terrain from the shape; FALSE when it cannot be built.
  virtual BOOL BuildTerrainFromShape(CAreaShape& shape, CTerrain& terrain) = 0;
  virtual BOOL BuildTerrainFromPath(CPathShape& shape, CTerrain& terrain) = 0;
  // A point inside the object the shape makes; FALSE when there is none.
  virtual BOOL FindPointInsideShape(CAreaShape& shape, TerrainVertex& point) = 0;
  virtual BOOL GetPathDropPoint(CPathShape& shape, TerrainVertex& point) = 0;

 private:
  friend class CTerrainShapeBuilderRef;
  std::shared_ptr<CTerrainShapeBuilder*> m_pSelf;
};

// A reference to a builder that may close while the reference lives (an undo record
// outlives the view that made its edit).
class CTerrainShapeBuilderRef {
 public:
  CTerrainShapeBuilderRef() = default;
  explicit CTerrainShapeBuilderRef(CTerrainShapeBuilder* pBuilder);
  // Null once the builder is gone.
  CTerrainShapeBuilder* Get() const;

 private:
  std::weak_ptr<CTerrainShapeBuilder*> m_pSelf;
};
