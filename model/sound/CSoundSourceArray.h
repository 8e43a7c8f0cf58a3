// The document's sound sources held by value, with their stored form and their wiring to
// the audio services and the document; and the undo record that snapshots them.
#pragma once

#include "model/services/PaneCamera.h"
#include "model/sound/CSoundSource.h"
#include "model/undo/ArraySnapshotUndo.h"
#include "platform/mfc/CArray.h"

class CSoundSourceArray : public CArray<CSoundSource, const CSoundSource&> {
 public:
  // The count, then each source's record; loading replaces the contents and moves the load
  // progress on.
  void Serialize(CArchive& ar) override;
  virtual void SetAudioServices(AudioServices* pAudio);
  virtual void SetDocument(CCourseDocumentServices* pDocument);
  // Appends the library of every source's sound that guids does not hold yet; returns the
  // number of sources.
  int CollectLibraryGuids(CArray<GUID, const GUID&>& guids) const;
  // Every source stops and lets its stream go (before saving and compiling).
  void StopAllSounds();
};

class CSoundUndo : public CArraySnapshotUndo<CSoundSourceArray> {
 public:
  using CArraySnapshotUndo::CArraySnapshotUndo;
  using CArraySnapshotUndo::operator=;
};
