// One undo step made of several actions (a drag that moves shapes of several kinds, say).
// The record owns its actions: destroying it destroys every one.
#pragma once

#include "platform/mfc/CArray.h"
#include "model/undo/CUndoAction.h"

class COwningObArray : public CTypedPtrArray<CPtrArray, CUndoAction*> {
 public:
  COwningObArray() = default;
  COwningObArray(const COwningObArray&) = delete;
  COwningObArray& operator=(const COwningObArray&) = delete;
  ~COwningObArray() override {
    for (int k = 0; k < GetSize(); ++k) {
      delete GetAt(k);
    }
    RemoveAll();
  }
};
