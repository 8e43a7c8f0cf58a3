// What the terrain tree asks of an object standing on one of its terrains: its kind and its
// drawing, in 3D or from above. The placed library objects implement it; a terrain keeps
// them in its object list, which owns them.
#pragma once

class GenRender;

class CTerrainObject {
 public:
  // The placed-object kinds: 0 a tree (course object), 1 a structure, 2 any other object.
  enum Kind { kTree = 0, kStructure = 1, kOther = 2 };

  virtual ~CTerrainObject() = default;
  virtual int GetKind() const = 0;
  virtual void Render(GenRender* pRenderer) = 0;
  virtual void RenderTopView(GenRender* pRenderer) = 0;
};
