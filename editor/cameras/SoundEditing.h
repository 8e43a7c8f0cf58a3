// The plan view's state for editing sound sources: the source its SoundPopup was opened on,
// and the Sound Properties window with the host through which that window reaches the view.
#pragma once

#include "editor/dialogs/MultipleSoundDlg.h"
#include "platform/mfc/Geometry.h"

class CCourseViewCamera;

// What the Sound Properties window asks of the plan view that opened it. It reads the
// document's list afresh on every call, so it never holds an element that an insertion or
// a deletion could move.
class CPlanViewSoundHost : public CSoundDialogHost {
 public:
  explicit CPlanViewSoundHost(CCourseViewCamera& view) : m_view(view) {}
  CSoundSourceArray* GetSoundSources() override;
  CCourseDocumentServices* GetSoundDocument() override;
  CTerrain* GetSoundTerrain() override;
  CPaneCamera* GetSoundPane() override;
  AudioServices* GetSoundAudio() override;
  void RedrawSounds() override;
  void ShowLibrarian() override;
  void OnSoundDialogClosed(CMultipleSoundDlg* pDialog) override;

  // The open window, or null.
  CMultipleSoundDlg* m_pDialog = nullptr;

 private:
  CCourseViewCamera& m_view;
};

struct SoundEditingState {
  explicit SoundEditingState(CCourseViewCamera& view) : host(view) {}
  // An open window closes with the view, as Cancel would close it.
  ~SoundEditingState();
  SoundEditingState(const SoundEditingState&) = delete;
  SoundEditingState& operator=(const SoundEditingState&) = delete;

  // The SoundPopup's source (its index in the document's list; -1: none) and click point.
  int nContextIndex = -1;
  CPoint ptContext{0, 0};
  CPlanViewSoundHost host;
};
