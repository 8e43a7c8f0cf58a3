// The parts of an area that a set of covering rectangles leaves uncovered, as a list of
// disjoint rectangles. The panes use it to paint only what no other pane covers.
#pragma once

#include "platform/mfc/CArray.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/Geometry.h"

using CRectPtrArray = CTypedPtrArray<CPtrArray, CRect*>;
using CRectPtrList = CTypedPtrList<CPtrList, CRect*>;

// A list of CRect pointers that it allocates and owns.
class CRectInverse : public CPtrList {
 public:
  CRectInverse() : CPtrList(10) {}
  // Covers are subtracted from the last element to the first.
  CRectInverse(const CRect& area, const CRectPtrArray& covers);
  // Covers are subtracted from head to tail.
  CRectInverse(const CRect& area, const CRectPtrList& covers);
  CRectInverse(const CRect& area, const CRect& cover);
  ~CRectInverse() override;

  void ReCreateInverse(const CRect& area, const CRectPtrArray& covers);
  void ReCreateInverse(const CRect& area, const CRectPtrList& covers);
  void ReCreateInverse(const CRect& area, const CRect& cover);

  // Subtracts one more cover from the rectangles of the list.
  void CheckRect(const CRect& cover);

  // ReduceInverse(*this, 1.0): merges only pairs that tile their union exactly or overlap.
  void ReduceInverse();
  // Replaces pairs of rectangles by their union whenever the union's area is at most
  // factor × the sum of their areas. The list holds CRect pointers allocated with new.
  static void ReduceInverse(CPtrList& list, double factor);

  // Deletes every rectangle and empties the list.
  void RemoveAll();

 private:
  void Reset(const CRect& area);
};
