/*
 * Stores and loads the sources in array order and passes services, document and stop requests on
 * to each element. A load sizes the array first and then lets every element read its own record,
 * so the count and the records must be written and read in the same order.
 */
#include "model/sound/CSoundSourceArray.h"

#include "model/shapes/ShapeArrays.h"
#include "platform/mfc/CArchive.h"

void CSoundSourceArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
    for (int k = 0; k < GetSize(); ++k) ElementAt(k).Serialize(ar);
    return;
  }
  const DWORD_PTR nCount = ar.ReadCount(CSoundSource::kStoredBytes);
  SetSize(static_cast<int>(nCount));
  for (int k = 0; k < GetSize(); ++k) ElementAt(k).Serialize(ar);
  StepLoadProgress(ar);
}

void CSoundSourceArray::SetAudioServices(AudioServices* pAudio) {
  for (int k = 0; k < GetSize(); ++k) ElementAt(k).SetAudioServices(pAudio);
}

void CSoundSourceArray::SetDocument(CCourseDocumentServices* pDocument) {
  for (int k = 0; k < GetSize(); ++k) ElementAt(k).SetDocument(pDocument);
}

int CSoundSourceArray::CollectLibraryGuids(CArray<GUID, const GUID&>& guids) const {
  for (int k = 0; k < GetSize(); ++k) {
    GUID library{};
    DWORD nIndex = 0;
    GetAt(k).GetSound(library, nIndex);
    bool bKnown = false;
    // The search covers libraries added earlier in this walk, so three sources from two new
    // libraries add two entries while the result is 3.
    for (int j = 0; j < guids.GetSize() && !bKnown; ++j) bKnown = guids[j] == library;
    if (!bKnown) guids.Add(library);
  }
  return GetSize();
}

void CSoundSourceArray::StopAllSounds() {
  for (int k = 0; k < GetSize(); ++k) ElementAt(k).Stop();
}
