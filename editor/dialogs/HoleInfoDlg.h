// The modeless Define Hole Information dialog of the hole information tool: the hole or
// practice area and what to edit of it, the instruction for the next click on the plan, the
// lengths from each tee in use with the par, the pin count, and the out-of-bounds and gallery
// lines with the gallery density. It edits the document's hole positions record.
#pragma once

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Controls.h"

class CCoursePositionInfo;
class CHoleInfoTool;
class CTerrain;
struct D3DVECTOR;
struct NMHDR;

// The dialog's holes: 1..18, then the practice areas.
enum : int { kHoleDrivingRange = 19, kHolePuttingGreen = 20, kHoleChippingArea = 21 };
// Its modes for holes 1..18.
enum : int { kHoleModeShotPath = 0, kHoleModePins = 1, kHoleModeOutOfBounds = 2, kHoleModeGallery = 3 };

// What the next click places (steps 1..19), from the first matching rule; the lines are the
// hole's current out-of-bounds line and gallery section, 0-based.
int HolePlacementStep(const CCoursePositionInfo& info, int hole, int mode, const bool teeChecked[5],
                      int outOfBoundsLine, int galleryLine);
// The instruction of a step (a string of the text library).
UINT HoleInstructionId(int step);
// The length texts of the five tee sets and the par text of a hole 1..18: a set whose box is
// unchecked shows nothing, the par is that of the first checked set (0 with none). Practice
// areas show nothing at all.
void FormatHoleLengths(const CCoursePositionInfo& info, int hole, const bool teeChecked[5], CString lengths[5],
                       CString& par);

class CHoleInfoDlg : public CDialog {
 public:
  enum : UINT {
    IDD = 171,
    kClose = 1,
    kHoleEdit = 1089,
    kHoleSpin = 1090,
    kInstructions = 1092,
    kTournamentLength = 1093,
    kProLength = 1095,
    kBackLength = 1096,
    kMiddleLength = 1097,
    kForwardLength = 1098,
    kTournamentBox = 1106,  // .. 1110 forward
    kShotPathMode = 1112,
    kPinMode = 1113,
    kPinText = 1114,
    kOutOfBoundsMode = 1115,
    kGalleryMode = 1116,
    kParLabel = 1127,
    kPar = 1128,
    kOutOfBoundsEdit = 1129,
    kOutOfBoundsSpin = 1130,
    kNewOutOfBounds = 1131,
    kTeeLabel = 1132,
    kLengthLabel = 1133,
    kOutOfBoundsLabel = 1134,
    kDeleteOutOfBounds = 1135,
    kSectionLabel = 1136,
    kSectionEdit = 1137,
    kSectionSpin = 1138,
    kNewSection = 1139,
    kDeleteSection = 1140,
    kDensity = 1253,
    kDensityLabel = 1254,
    kDensityText = 1255,
  };
  static constexpr int kDefaultDensity = 50;

  explicit CHoleInfoDlg(CHoleInfoTool* tool);
  // Creates the window, centres and shows it; false when it cannot be made.
  BOOL Open();

  BOOL OnInitDialog() override;
  // Close, Escape and the window's close button all end the tool.
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // A click on empty ground over the terrain object: the point of the current step.
  void PlacePoint(const D3DVECTOR& ground, CTerrain* terrain);
  int GetPlacementStep();
  void UpdateInstructions();
  void UpdateLengths();
  // Puts the hole, the mode and the current lines into the document.
  void StoreState();
  // After a change of the positions: step, instruction, lengths and the plan view's overlay.
  void Refresh();

  int GetHole() const { return m_nHole; }
  int GetMode() const { return m_nMode; }
  int GetStep() const { return m_nStep; }
  bool IsTeeChecked(int set) const { return set >= 0 && set < 5 && m_bTeeChecked[set]; }
  // The current lines of the hole (1..18), 0-based; 0 for a practice area.
  int CurrentOutOfBoundsLine(int hole) const;
  int CurrentGalleryLine(int hole) const;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void PostNcDestroy() override;

  afx_msg void OnHoleSpin(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnTeeBox(UINT nID);
  afx_msg void OnShotPathMode();
  afx_msg void OnPinMode();
  afx_msg void OnOutOfBoundsMode();
  afx_msg void OnGalleryMode();
  afx_msg void OnOutOfBoundsSpin(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnNewOutOfBounds();
  afx_msg void OnDeleteOutOfBounds();
  afx_msg void OnSectionSpin(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnNewSection();
  afx_msg void OnDeleteSection();
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  DECLARE_MESSAGE_MAP()

 private:
  CCoursePositionInfo* Positions() const;
  bool IsPracticeArea() const { return m_nHole > 18; }
  // Every tee box checked, except those of sets whose stored tee is (-1, ?, -1).
  void InitTeeChecks();
  void EnableHoleControls(bool enable);
  void EnableOutOfBoundsControls(bool enable);
  void EnableGalleryControls(bool enable);
  // The controls of the mode and of the hole, as they should be enabled now.
  void ApplyMode();
  // The hole has at least one out-of-bounds line and one gallery section.
  void EnsureLines();
  // The spins, their texts, the slider and the hole text from the current hole.
  void ShowHole();
  void ShowLines();
  void ShowDensity();
  // New and Delete of a line group by the current line.
  void EnableLineButtons(bool gallery);
  // The current line moves by one within the hole's lines.
  void StepLine(bool gallery, int direction);
  void NewLine(bool gallery);
  void DeleteLine(bool gallery);
  void SetMode(int mode);
  void Enable(UINT id, bool enable);

  CHoleInfoTool* m_pTool;
  short m_nHole = 1;
  short m_nOutOfBoundsLine[18] = {};
  short m_nGalleryLine[18] = {};
  int m_nMode = 0;
  int m_nStep = 0;
  bool m_bTeeChecked[5] = {true, true, true, true, true};

  CSpinButtonCtrl m_holeSpin;
  CSpinButtonCtrl m_outOfBoundsSpin;
  CSpinButtonCtrl m_sectionSpin;
  CSliderCtrl m_density;
};
