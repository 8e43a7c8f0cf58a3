// The modeless Sound Properties window: height above the ground, radius, loop, frequency and
// the library sound of the plan view's selected sound sources, applied on OK as one undoable
// step. It keeps no pointer into the document's list, which moves its elements whenever a
// source is inserted, deleted or dropped: the sound it auditions is a copy of its own, and OK
// applies to the sources selected in the list at that moment.
#pragma once

#include <memory>

#include "editor/dialogs/PictureButton.h"
#include "model/sound/CSoundSourceArray.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Controls.h"

class AudioServices;
class CCourseDocumentServices;
class CDib;
class CMultipleSoundDlg;
class CPaneCamera;
class CTerrain;
class LibraryC;

// What the window needs of the plan view that opens it.
class CSoundDialogHost {
 public:
  virtual ~CSoundDialogHost() = default;
  virtual CSoundSourceArray* GetSoundSources() = 0;
  virtual CCourseDocumentServices* GetSoundDocument() = 0;
  virtual CTerrain* GetSoundTerrain() { return nullptr; }
  virtual CPaneCamera* GetSoundPane() { return nullptr; }
  virtual AudioServices* GetSoundAudio() { return nullptr; }
  virtual void RedrawSounds() {}
  virtual void ShowLibrarian() {}
  // The window is gone; the host forgets it.
  virtual void OnSoundDialogClosed(CMultipleSoundDlg* /*pDialog*/) {}
};

class CMultipleSoundDlg : public CDialog {
 public:
  enum : UINT {
    IDD = 274,
    kLoop = 1120,
    kRadiusEdit = 1122,
    kRadiusSpin = 1123,
    kHeightEdit = 1124,
    kHeightSpin = 1125,
    kFrequency = 1145,
    kPlayCurrent = 1174,
    kPlayNew = 1175,
    kNewPicture = 1176,
    kStopCurrent = 1177,
    kStopNew = 1178,
    kApplyLoop = 1179,
    kCurrentPicture = 1180,
    kApplyHeight = 1186,
    kApplyRadius = 1187,
    kApplyFrequency = 1188,
    kInches = 1000,
    kFeet = 1001,
    kYards = 1089,
    kCentimetres = 1147,
    kMetres = 1148,
  };
  static constexpr float kMaxLength = 5000.0f;

  // pCurrent: the source the window was opened for (copied), or null.
  CMultipleSoundDlg(CWnd* pParent, const CSoundSource* pCurrent);
  ~CMultipleSoundDlg() override;

  void SetHost(CSoundDialogHost* pHost) { m_pHost = pHost; }
  // Creates the window and shows it; false (the object deleted) when it cannot be made.
  BOOL Open();
  // A library sound picked while the window is open becomes the new sound.
  void SetNewSound(LibraryC* pLibrary, DWORD nIndex);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  int GetSelectionCount() const { return static_cast<int>(m_selection.GetSize()); }
  BOOL IsSameSound() const { return m_bSameSound; }

  int m_bApplyLoop = 0;
  int m_bApplyHeight = 0;
  int m_bApplyRadius = 0;
  int m_bApplyFrequency = 0;
  int m_bLoop = 0;
  float m_fHeight = 0.0f;
  float m_fRadius = 0.0f;
  int m_nUnits;
  int m_nFrequency = 50;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void PostNcDestroy() override;
  void CollectSelection();
  void ShowAverages();
  // The unit radios of the current unit system.
  void EnableUnitRadios(BOOL bEnable);
  float GroundHeight(float x, float z) const;

  afx_msg void OnApplyLoop();
  afx_msg void OnApplyHeight();
  afx_msg void OnApplyRadius();
  afx_msg void OnApplyFrequency();
  afx_msg void OnPlayCurrent();
  afx_msg void OnStopCurrent();
  afx_msg void OnPlayNew();
  afx_msg void OnStopNew();
  afx_msg void OnLibrarian();
  DECLARE_MESSAGE_MAP()

  CSpinButtonCtrl m_radiusSpin;
  CSpinButtonCtrl m_heightSpin;
  CSliderCtrl m_frequency;
  CPictureButton m_currentPicture;
  CPictureButton m_newPicture;
  CSoundDialogHost* m_pHost = nullptr;
  std::unique_ptr<CSoundSource> m_pCurrent;
  CSoundSource m_newSound;
  BYTE m_bNewSoundChosen = 0;
  BYTE m_bSameSound = 1;
  CDib* m_pCurrentThumbnail = nullptr;
  CDib* m_pNewThumbnail = nullptr;
  CSoundSourceArray m_selection;
  // What the window showed on opening, so that OK writes only what the user changed: the
  // edits show whole numbers of a unit, the members keep the exact means.
  CString m_shownHeight;
  CString m_shownRadius;
  int m_nOpenedUnits = 0;
  int m_bOpenedLoop = 0;
  int m_nOpenedFrequency = 0;
  float m_fMeanHeightInches = 0.0f;
  float m_fMeanRadiusInches = 0.0f;
};
