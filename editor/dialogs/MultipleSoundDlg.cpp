/*
 * Shows the averages of the selected sound sources and writes the user's changes back to the
 * document's list. Opening collects copies of the selected sources, computes their mean height,
 * radius and frequency in ShowAverages, and then records what the controls show. OnOK compares the
 * controls with that record to decide which properties to write, and pushes an undo step if the
 * stored form of the list changed. Lengths are held in inches and converted only for the edits.
 * Both OK and Cancel end in DestroyWindow, after which PostNcDestroy deletes the object.
 */
#include "editor/dialogs/MultipleSoundDlg.h"

#include <cstring>
#include <memory>
#include <vector>

#include "base/bitmaps/CDib.h"
#include "language/Language.h"
#include "model/land/dialogs/CFeaturePropertiesDlg.h"
#include "model/services/CourseDocument.h"
#include "model/terrain/CTerrain.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/DataExchange.h"
#include "turfdex/library/LibraryC.h"

namespace {

// A ground height the terrain does not know stands for the highest ground there is.
constexpr float kUnknownGround = 12000.0f;
// In inches, so 70 yards. It applies only to the window's own audition sound: OK copies the
// library id and index from that sound, not its radius.
constexpr float kNewSoundRadius = 2520.0f;

// Two sources share a sound when both the library GUID and the index within that library match;
// radius, loop and the rest do not count.
bool SameSound(const CSoundSource& a, const CSoundSource& b) {
  GUID ga{}, gb{};
  DWORD ia = 0, ib = 0;
  a.GetSound(ga, ia);
  b.GetSound(gb, ib);
  return ia == ib && std::memcmp(&ga, &gb, sizeof ga) == 0;
}

// The sources as the course file keeps them.
std::vector<BYTE> StoredBytes(const CSoundSourceArray& sources) {
  // Serialize takes a non-const array because it also loads; with a storing archive it serves here
  // to write. The archive buffers its output, so it is closed before the file's length and data
  // are read.
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    const_cast<CSoundSourceArray&>(sources).Serialize(ar);
    ar.Close();
  }
  return std::vector<BYTE>(file.GetData(), file.GetData() + file.GetLength());
}

CString EditText(CWnd* dialog, int id) {
  CString text;
  if (CWnd* w = dialog->GetDlgItem(id)) w->GetWindowText(text);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMultipleSoundDlg, CDialog)
  ON_BN_CLICKED(CMultipleSoundDlg::kApplyLoop, OnApplyLoop)
  ON_BN_CLICKED(CMultipleSoundDlg::kApplyHeight, OnApplyHeight)
  ON_BN_CLICKED(CMultipleSoundDlg::kApplyRadius, OnApplyRadius)
  ON_BN_CLICKED(CMultipleSoundDlg::kApplyFrequency, OnApplyFrequency)
  ON_BN_CLICKED(CMultipleSoundDlg::kPlayCurrent, OnPlayCurrent)
  ON_BN_CLICKED(CMultipleSoundDlg::kStopCurrent, OnStopCurrent)
  ON_BN_CLICKED(CMultipleSoundDlg::kPlayNew, OnPlayNew)
  ON_BN_CLICKED(CMultipleSoundDlg::kStopNew, OnStopNew)
  ON_BN_CLICKED(CMultipleSoundDlg::kNewPicture, OnLibrarian)
END_MESSAGE_MAP()

CMultipleSoundDlg::CMultipleSoundDlg(CWnd* pParent, const CSoundSource* pCurrent)
    : CDialog(IDD, pParent), m_nUnits(InMetric() ? 4 : 2) {
  // A private copy, so playing it stays valid when the document's list moves or drops its
  // elements.
  if (pCurrent != nullptr) m_pCurrent = std::make_unique<CSoundSource>(*pCurrent);
}

CMultipleSoundDlg::~CMultipleSoundDlg() {
  // The buttons let go of the bitmaps before these are deleted, since the window owns the
  // thumbnails and the buttons only show them.
  m_currentPicture.SetPicture(nullptr);
  m_newPicture.SetPicture(nullptr);
  delete m_pCurrentThumbnail;
  delete m_pNewThumbnail;
}

// The object must be on the heap. After FALSE it no longer exists, so the caller must not touch
// the pointer again.
BOOL CMultipleSoundDlg::Open() {
  if (!Create(IDD, m_pParentWnd)) {
    delete this;
    return FALSE;
  }
  ShowWindow(SW_SHOW);
  return TRUE;
}

// The frequency slider is only attached here; its position is read by hand in OnOK. Each range
// check follows the exchange of its own edit, as MFC requires, so that a bad value puts the focus
// back on that edit.
void CMultipleSoundDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kRadiusSpin, m_radiusSpin);
  DDX_Control(pDX, kHeightSpin, m_heightSpin);
  DDX_Control(pDX, kFrequency, m_frequency);
  DDX_Control(pDX, kCurrentPicture, m_currentPicture);
  DDX_Control(pDX, kNewPicture, m_newPicture);
  DDX_Check(pDX, kApplyLoop, m_bApplyLoop);
  DDX_Check(pDX, kApplyHeight, m_bApplyHeight);
  DDX_Check(pDX, kApplyRadius, m_bApplyRadius);
  DDX_Check(pDX, kApplyFrequency, m_bApplyFrequency);
  DDX_Check(pDX, kLoop, m_bLoop);
  DDX_Text(pDX, kHeightEdit, m_fHeight);
  DDV_MinMaxFloat(pDX, m_fHeight, 0.0f, kMaxLength);
  DDX_Text(pDX, kRadiusEdit, m_fRadius);
  DDV_MinMaxFloat(pDX, m_fRadius, 0.0f, kMaxLength);
  DDX_Radio(pDX, kInches, m_nUnits);
}

BOOL CMultipleSoundDlg::OnInitDialog() {
  // The base call attaches the slider, spins and picture buttons through the data exchange; none
  // of them can be used before it.
  CDialog::OnInitDialog();
  m_frequency.SetRange(0, 100);
  m_frequency.SetPos(m_nFrequency);
  m_frequency.SendMessage(TBM_SETTICFREQ, 5, 0);
  m_radiusSpin.SendMessage(UDM_SETRANGE32, 0, 5000);
  m_heightSpin.SendMessage(UDM_SETRANGE32, 0, 5000);
  ShowUnitRadios(this);
  CollectSelection();
  // With several different sounds selected there is no single current sound to audition.
  if (!m_bSameSound) {
    GetDlgItem(kPlayCurrent)->EnableWindow(FALSE);
    GetDlgItem(kStopCurrent)->EnableWindow(FALSE);
  } else if (m_pCurrent) {
    if (m_pHost != nullptr) m_pCurrent->SetDocument(m_pHost->GetSoundDocument());
    m_currentPicture.SetPicture(nullptr);
    m_pCurrentThumbnail = m_pCurrent->GetThumbnail(m_pCurrentThumbnail);
    m_currentPicture.SetPicture(m_pCurrentThumbnail);
    m_currentPicture.Invalidate();
  }
  ShowAverages();
  // Recorded last, because CollectSelection may tick the loop box and ShowAverages fills the edits
  // and the frequency. OnOK measures the user's changes against these values.
  m_shownHeight = EditText(this, kHeightEdit);
  m_shownRadius = EditText(this, kRadiusEdit);
  m_nOpenedUnits = m_nUnits;
  m_bOpenedLoop = m_bLoop;
  m_nOpenedFrequency = m_nFrequency;
  return TRUE;
}

void CMultipleSoundDlg::CollectSelection() {
  m_selection.RemoveAll();
  m_bSameSound = 1;
  CSoundSourceArray* pSources = m_pHost != nullptr ? m_pHost->GetSoundSources() : nullptr;
  if (pSources == nullptr) return;
  int nLooping = 0;
  for (INT_PTR i = 0; i < pSources->GetSize(); ++i) {
    const CSoundSource& s = (*pSources)[i];
    if (!s.IsSelected()) continue;
    // Comparing with the first selected source is enough: if each one equals the first, they all
    // equal each other.
    if (m_selection.GetSize() > 0 && !SameSound(m_selection[0], s)) m_bSameSound = 0;
    if (s.GetLoop() == 1) ++nLooping;
    m_selection.Add(s);
  }
  const int n = GetSelectionCount();
  // With several sources each property stays disabled until its apply box is ticked. With one
  // source or none, all apply boxes are ticked and locked, and the fields can be edited at once.
  if (n >= 2) {
    for (UINT id : {kHeightEdit, kRadiusEdit, kLoop, kFrequency}) GetDlgItem(static_cast<int>(id))->EnableWindow(FALSE);
    for (UINT id : {kInches, kFeet, kYards, kCentimetres, kMetres}) GetDlgItem(static_cast<int>(id))->EnableWindow(FALSE);
  } else {
    m_bApplyLoop = m_bApplyHeight = m_bApplyRadius = m_bApplyFrequency = 1;
    for (UINT id : {kApplyLoop, kApplyHeight, kApplyRadius, kApplyFrequency}) {
      CheckDlgButton(static_cast<int>(id), BST_CHECKED);
      GetDlgItem(static_cast<int>(id))->EnableWindow(FALSE);
    }
  }
  // The loop box starts ticked only if every selected source loops; two looping out of three leave
  // it clear.
  if (n > 0 && nLooping == n) {
    m_bLoop = 1;
    CheckDlgButton(kLoop, BST_CHECKED);
  }
}

// ShowAverages subtracts this height and OnOK adds it back, so both must use the same fallback or
// an unchanged height would move the source.
float CMultipleSoundDlg::GroundHeight(float x, float z) const {
  CTerrain* pTerrain = m_pHost != nullptr ? m_pHost->GetSoundTerrain() : nullptr;
  if (pTerrain == nullptr) return kUnknownGround;
  const float y = pTerrain->GetElevation(x, 0.0f, z, TRUE, nullptr);
  return y == -1.0f ? kUnknownGround : y;
}

void CMultipleSoundDlg::ShowAverages() {
  const int n = GetSelectionCount();
  if (n == 0) return;
  double height = 0.0, radius = 0.0;
  int frequency = 0;
  for (int i = 0; i < n; ++i) {
    const CSoundSource& s = m_selection[i];
    const D3DVECTOR& p = s.GetPosition();
    height += p.y - GroundHeight(p.x, p.z);
    radius += s.GetRadius();
    frequency += s.GetFrequency();
  }
  // The exact means are kept in inches because the edits cut off the fraction: a mean of 100
  // inches is 2.78 yards and shows as 2. The frequency mean is also cut to a whole number, 50 and
  // 55 giving 52.
  m_fMeanHeightInches = static_cast<float>(height / n);
  m_fMeanRadiusInches = static_cast<float>(radius / n);
  const float scale = InMetric() ? 0.0254f : 0.027777778f;
  m_fHeight = m_fMeanHeightInches * scale;
  m_fRadius = m_fMeanRadiusInches * scale;
  CString text;
  text.Format("%d", static_cast<int>(m_fHeight));
  SetDlgItemText(kHeightEdit, text);
  text.Format("%d", static_cast<int>(m_fRadius));
  SetDlgItemText(kRadiusEdit, text);
  m_nFrequency = frequency / n;
  m_frequency.SetPos(m_nFrequency);
}

void CMultipleSoundDlg::EnableUnitRadios(BOOL bEnable) {
  const bool metric = InMetric();
  if (metric) {
    for (UINT id : {kCentimetres, kMetres}) GetDlgItem(static_cast<int>(id))->EnableWindow(bEnable);
  } else {
    for (UINT id : {kInches, kFeet, kYards}) GetDlgItem(static_cast<int>(id))->EnableWindow(bEnable);
  }
}

void CMultipleSoundDlg::OnApplyLoop() {
  // Asks the button itself, since m_bApplyLoop is not updated until OnOK calls UpdateData.
  GetDlgItem(kLoop)->EnableWindow(IsDlgButtonChecked(kApplyLoop) == BST_CHECKED);
}

void CMultipleSoundDlg::OnApplyFrequency() {
  GetDlgItem(kFrequency)->EnableWindow(IsDlgButtonChecked(kApplyFrequency) == BST_CHECKED);
}

void CMultipleSoundDlg::OnApplyHeight() {
  const BOOL on = IsDlgButtonChecked(kApplyHeight) == BST_CHECKED;
  GetDlgItem(kHeightEdit)->EnableWindow(on);
  EnableUnitRadios(on);
}

void CMultipleSoundDlg::OnApplyRadius() {
  const BOOL on = IsDlgButtonChecked(kApplyRadius) == BST_CHECKED;
  GetDlgItem(kRadiusEdit)->EnableWindow(on);
  EnableUnitRadios(on);
}

void CMultipleSoundDlg::OnPlayCurrent() {
  if (g_bSoundAvailable && m_pCurrent) m_pCurrent->Play();
}

void CMultipleSoundDlg::OnStopCurrent() {
  if (g_bSoundAvailable && m_pCurrent) m_pCurrent->Stop();
}

void CMultipleSoundDlg::OnPlayNew() {
  if (g_bSoundAvailable && m_bNewSoundChosen) m_newSound.Play();
}

void CMultipleSoundDlg::OnStopNew() {
  if (g_bSoundAvailable && m_bNewSoundChosen) m_newSound.Stop();
}

// Picking happens in the host's librarian; the choice comes back through SetNewSound.
void CMultipleSoundDlg::OnLibrarian() {
  if (m_pHost != nullptr) m_pHost->ShowLibrarian();
}

void CMultipleSoundDlg::SetNewSound(LibraryC* pLibrary, DWORD nIndex) {
  if (pLibrary == nullptr) return;
  m_newSound.SetSound(pLibrary->GetId(), nIndex);
  m_newSound.SetRadius(kNewSoundRadius);
  if (m_pHost != nullptr) {
    m_newSound.SetAudioServices(m_pHost->GetSoundAudio());
    m_newSound.SetDocument(m_pHost->GetSoundDocument());
  }
  // The button is detached first because GetThumbnail is handed the bitmap it was showing.
  m_newPicture.SetPicture(nullptr);
  m_pNewThumbnail = m_newSound.GetThumbnail(m_pNewThumbnail);
  m_newPicture.SetPicture(m_pNewThumbnail);
  if (m_newPicture.m_hWnd != nullptr) m_newPicture.Invalidate();
  m_bNewSoundChosen = 1;
}

void CMultipleSoundDlg::OnOK() {
  // Compares text, not numbers: an untouched edit showing 2 for a mean of 2.78 yards must not
  // count as a typed 2.
  const bool heightTyped = EditText(this, kHeightEdit) != m_shownHeight;
  const bool radiusTyped = EditText(this, kRadiusEdit) != m_shownRadius;
  // A number that cannot be read or is out of range leaves the window open with nothing applied.
  if (!UpdateData(TRUE)) return;
  const bool unitChanged = m_nUnits != m_nOpenedUnits;
  const bool single = GetSelectionCount() < 2;
  CCourseDocumentServices* pDocument = m_pHost != nullptr ? m_pHost->GetSoundDocument() : nullptr;
  CSoundSourceArray* pSources = m_pHost != nullptr ? m_pHost->GetSoundSources() : nullptr;
  if (pDocument != nullptr) pDocument->SetBusy(FALSE);
  if (pSources != nullptr) {
    // Taken before anything is applied; kept only when OK changed what the course stores, so
    // that an OK with nothing changed does not push the last real edit out of the undo stack.
    auto undo = std::make_unique<CSoundUndo>(pSources, m_pHost->GetSoundPane());
    m_nFrequency = m_frequency.GetPos();
    // What a field writes: the typed number in its unit; an untouched field writes nothing
    // for one source and the exact mean for several, never the rounded number it showed.
    // No unit ticked counts as inches.
    const double perUnit = m_nUnits >= 0 ? InchesPerUnit(m_nUnits) : 1.0;
    // A new unit alone counts as a change of both lengths: a shown 2 switched from yards to feet
    // is written as 2 feet.
    const bool heightChanged = heightTyped || unitChanged;
    const bool radiusChanged = radiusTyped || unitChanged;
    const bool writeHeight = m_bApplyHeight && !(single && !heightChanged);
    const bool writeRadius = m_bApplyRadius && !(single && !radiusChanged);
    const bool writeLoop = m_bApplyLoop && !(single && m_bLoop == m_bOpenedLoop);
    const bool writeFrequency = m_bApplyFrequency && !(single && m_nFrequency == m_nOpenedFrequency);
    // Several sources at 100 and 200 inches with height ticked but untouched are both set to 150.
    const float height = heightChanged ? static_cast<float>(m_fHeight * perUnit) : m_fMeanHeightInches;
    const float radius = radiusChanged ? static_cast<float>(m_fRadius * perUnit) : m_fMeanRadiusInches;
    GUID guid{};
    DWORD index = 0;
    if (m_bNewSoundChosen) m_newSound.GetSound(guid, index);
    for (INT_PTR i = 0; i < pSources->GetSize(); ++i) {
      CSoundSource& s = (*pSources)[i];
      if (!s.IsSelected()) continue;
      if (m_bNewSoundChosen) s.SetSound(guid, index);
      if (writeLoop) s.SetLoop(m_bLoop ? 1 : 0);
      if (writeFrequency) s.SetFrequency(static_cast<BYTE>(m_nFrequency));
      if (writeHeight) {
        D3DVECTOR p = s.GetPosition();
        // The height is added to the ground under each source, so sources on a slope follow it: 72
        // inches over ground at 500 gives 572.
        p.y = GroundHeight(p.x, p.z) + height;
        s.SetPosition(p);
      }
      if (writeRadius) s.SetRadius(radius);
    }
    m_pHost->RedrawSounds();
    // Comparing the serialized lists catches any stored difference, whichever field caused it. On
    // a match the unique_ptr discards the snapshot; otherwise release hands it to the undo stack.
    if (pDocument != nullptr && StoredBytes(undo->GetSnapshot()) != StoredBytes(*pSources)) {
      pDocument->PushUndo(undo.release());
      pDocument->SetModifiedFlag(TRUE);
    }
  }
  // A modeless window must be destroyed, as the base OnOK would only hide it. The object is
  // deleted during this call, so no member may be used after it.
  DestroyWindow();
}

void CMultipleSoundDlg::OnCancel() {
  CCourseDocumentServices* pDocument = m_pHost != nullptr ? m_pHost->GetSoundDocument() : nullptr;
  if (pDocument != nullptr) pDocument->SetBusy(FALSE);
  DestroyWindow();
}

void CMultipleSoundDlg::PostNcDestroy() {
  // The host is told while the object still exists, so that it can drop its pointer before the
  // deletion.
  if (m_pHost != nullptr) m_pHost->OnSoundDialogClosed(this);
  delete this;
}
