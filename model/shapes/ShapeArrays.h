// The document's land shapes, hazards and paths, held by value in order, with their stored
// form and the few whole-array operations the document, the terrain actions, the undo
// snapshots and the compiler need.
#pragma once

#include "model/shapes/CAreaShape.h"
#include "model/shapes/CPathShape.h"
#include "platform/mfc/CArray.h"

class CArchive;

// After an array of the course file has loaded: the load progress, when there is one, moves
// on to where the file has got to.
void StepLoadProgress(CArchive& ar);

// The count, then each element in its own stored form; loading replaces the contents and
// then moves the load progress on to where the file has got to.
template <class Shape>
class CShapeArrayOf : public CArray<Shape, const Shape&> {
 public:
  void Serialize(CArchive& ar) override;
};

class CAreaShapeArray : public CShapeArrayOf<CAreaShape> {
 public:
  // Reverses every shape whose points run clockwise.
  virtual void OrientShapes();
  // Inserts a copy before the first shape that SortsBefore says it goes before (so at the
  // end, as things are); returns its index.
  virtual int InsertOrdered(const CAreaShape& shape);
};

class CLandShapeArray : public CAreaShapeArray {};

class CHazardShapeArray : public CAreaShapeArray {
 public:
  // TRUE at the first hazard whose outline crosses itself (it cannot be built).
  BOOL HasCrossingOutline();
};

class CPathShapeArray : public CShapeArrayOf<CPathShape> {};
