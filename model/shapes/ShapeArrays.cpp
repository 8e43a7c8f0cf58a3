/*
 * Loads and stores whole arrays of shapes and runs the operations that touch every element.
 * Serialize handles the count and leaves each element's format to the element itself, so both
 * directions must keep the same order. Orientation, ordered insertion and the crossing test rely
 * on the shapes' own methods for each decision.
 */
#include "model/shapes/ShapeArrays.h"

#include "model/services/StatusProgress.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"

namespace {

// The least a stored area or path shape takes: the count, three colours, the texture
// reference and two more words.
constexpr UINT kMinStoredShapeBytes = 2 + 12 + 2 + 16 + 8;

}  // namespace

void StepLoadProgress(CArchive& ar) {
  if (g_pLoadProgress != nullptr && ar.GetFile() != nullptr) {
    g_pLoadProgress->SetPos(static_cast<int>(ar.GetFile()->GetPosition()));
  }
}

template <class Shape>
void CShapeArrayOf<Shape>::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(this->GetSize()));
    for (int k = 0; k < this->GetSize(); ++k) this->ElementAt(k).Serialize(ar);
    return;
  }
  const DWORD_PTR nCount = ar.ReadCount(kMinStoredShapeBytes);
  this->SetSize(static_cast<int>(nCount));
  for (int k = 0; k < this->GetSize(); ++k) this->ElementAt(k).Serialize(ar);
  StepLoadProgress(ar);
}

// Serialize is defined in this source file, so the element types that use it have to be
// instantiated here for the other sources to link.
template class CShapeArrayOf<CAreaShape>;
template class CShapeArrayOf<CPathShape>;

void CAreaShapeArray::OrientShapes() {
  for (int k = 0; k < GetSize(); ++k) {
    if (ElementAt(k).IsClockwise()) ElementAt(k).ReversePoints();
  }
}

int CAreaShapeArray::InsertOrdered(const CAreaShape& shape) {
  // The copy is taken first because shape may refer to an element of this very array, which the
  // insertion can move or overwrite.
  const CAreaShape candidate(shape);
  for (int k = 0; k < GetSize(); ++k) {
    if (ElementAt(k).SortsBefore(candidate)) {
      InsertAt(k, CAreaShape());
      ElementAt(k) = candidate;
      return k;
    }
  }
  const int nIndex = GetSize();
  SetSize(nIndex + 1);
  ElementAt(nIndex) = candidate;
  return nIndex;
}

BOOL CHazardShapeArray::HasCrossingOutline() {
  for (int k = 0; k < GetSize(); ++k) {
    CPoly outline(TRUE, FALSE, TRUE, FALSE, TRUE);
    if (!ElementAt(k).GetOutline(outline, nullptr)) return TRUE;
  }
  return FALSE;
}
