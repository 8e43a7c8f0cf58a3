// The plan view's editing of sound sources: selection, hover, the drag that moves sources and
// resizes radii, rotation, deletion, duplication, placing a library sound, playing, the
// SoundPopup and the Sound Properties window.
#include <cmath>
#include <memory>

#include "base/geometry/GeometryHelpers.h"
#include "editor/cameras/CourseViewCamera.h"
#include "editor/catalog/LibraryItem.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/view/ViewDocument.h"
#include "language/Language.h"
#include "model/undo/COwningObArray.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"
#include "turfdex/library/LibraryC.h"

namespace {
constexpr UINT kPopupMenus = 130;
constexpr int kSoundPopup = 7;
constexpr UINT kStrMultipleSounds = 59145;
// A placed library sound carries this far (inches).
constexpr float kPlacedRadius = 2520.0f;
}  // namespace

CSoundSourceArray* CCourseViewCamera::SoundSources() {
  return m_pDocument ? m_pDocument->GetSoundSources() : nullptr;
}

int CCourseViewCamera::GetSoundCount() {
  CSoundSourceArray* sources = SoundSources();
  return sources ? int(sources->GetSize()) : 0;
}

// ---- selection and hover ----

namespace {
// Runs the test on every source, in list order; whether any answered true.
template <class Test>
bool AnySource(CSoundSourceArray* sources, Test test) {
  bool any = false;
  if (!sources) return false;
  for (INT_PTR i = 0; i < sources->GetSize(); ++i)
    if (test((*sources)[i])) any = true;
  return any;
}

// The index of the first source whose test holds, or -1.
template <class Test>
int FirstSource(CSoundSourceArray* sources, Test test) {
  if (!sources) return -1;
  for (INT_PTR i = 0; i < sources->GetSize(); ++i)
    if (test((*sources)[i])) return int(i);
  return -1;
}
}  // namespace

bool CCourseViewCamera::SelectSoundAt(const CPoint& point) {
  // A source's icon is tried before its circle, and both before the next source.
  return FirstSource(SoundSources(), [&](CSoundSource& s) {
           return s.SelectIfHit(point, this) || s.SelectRadiusIfHit(point, this);
         }) >= 0;
}

bool CCourseViewCamera::SelectSoundsInRect(const CRect& rect) {
  return AnySource(SoundSources(), [&](CSoundSource& s) { return s.SelectInScreenRect(rect, this) != FALSE; });
}

bool CCourseViewCamera::SelectSoundsInLasso(const CScreenPointArray& points) {
  return AnySource(SoundSources(), [&](CSoundSource& s) { return s.SelectInLasso(points, this) != FALSE; });
}

bool CCourseViewCamera::DeselectSounds() {
  // A source clears one mark a call; both go, so that no radius stays selected.
  return AnySource(SoundSources(), [](CSoundSource& s) {
    bool changed = false;
    while (s.Deselect()) changed = true;
    return changed;
  });
}

void CCourseViewCamera::SelectAllSounds() {
  if (AnySource(SoundSources(), [](CSoundSource& s) { return s.Select() != FALSE; })) RefreshOverlay();
}

bool CCourseViewCamera::SelectSameSoundsAt(const CPoint& point) {
  CSoundSourceArray* sources = SoundSources();
  const int hit = FirstSource(sources, [&](CSoundSource& s) { return s.IsHit(point, this) != FALSE; });
  if (hit < 0) return false;
  GUID library{};
  DWORD index = 0;
  (*sources)[hit].GetSound(library, index);
  AnySource(sources, [&](CSoundSource& s) {
    GUID g{};
    DWORD i = 0;
    s.GetSound(g, i);
    return i == index && IsEqualGUID(g, library) && s.Select();
  });
  return true;
}

bool CCourseViewCamera::IsSelectedSoundAt(const CPoint& point) {
  CSoundSourceArray* sources = SoundSources();
  const int hit = FirstSource(sources, [&](CSoundSource& s) { return s.IsHit(point, this) != FALSE; });
  return hit >= 0 && (*sources)[hit].IsSelected();
}

bool CCourseViewCamera::HasSelectedSounds() {
  return FirstSource(SoundSources(), [](CSoundSource& s) { return s.IsSelected() != FALSE; }) >= 0;
}

bool CCourseViewCamera::IsOverSound(const CPoint& point) {
  return FirstSource(SoundSources(), [&](CSoundSource& s) { return s.IsHit(point, this) != FALSE; }) >= 0;
}

bool CCourseViewCamera::IsOverSoundRadius(const CPoint& point) {
  return FirstSource(SoundSources(), [&](CSoundSource& s) { return s.IsOnRadius(point, this) != FALSE; }) >= 0;
}

// ---- drag and rotation ----

bool CCourseViewCamera::BeginSoundDrag() {
  // A circle held alone is resized by the drag, so it needs the undo record too.
  return FirstSource(SoundSources(), [](CSoundSource& s) { return s.IsSelected() || s.IsRadiusSelected(); }) >= 0;
}

bool CCourseViewCamera::AddSoundsUndo(COwningObArray* record) {
  if (record) record->Add(new CSoundUndo(SoundSources(), this));
  return true;
}

bool CCourseViewCamera::DragSoundsTo(const CPoint& point) {
  D3DVECTOR offset;
  ScreenDeltaToWorld(offset, point.x, point.y, m_ptCurrent.x, m_ptCurrent.y);
  return AnySource(SoundSources(), [&](CSoundSource& s) {
    // A selected source moves; one whose circle alone is held follows the mouse with it.
    bool changed = false;
    if (s.IsSelected())
      changed = s.Move(offset) != FALSE;
    else if (s.IsRadiusSelected())
      changed = s.SetRadiusToPoint(point, this) != FALSE;
    if (changed) MarkModified();
    return changed;
  });
}

bool CCourseViewCamera::BeginKindRotate(int kind, const CPoint& point, const CPoint& centre) {
  m_fLastRotation = PointAngleDegrees(centre, point);
  // A kind with nothing to turn adds no undo record, so a turn of nothing leaves none behind.
  switch (kind) {
    case 0:
      return HasSelectedLandShapes();
    case 1:
      return HasSelectedSounds();
    case 2:
      return HasSelectedPaths();
    case 3:
      return HasSelectedHazardPoints();
    case 4:
      return HasSelectedPerimeterPoints();
    default:
      return false;
  }
}

bool CCourseViewCamera::RotateSoundsTo(float angle) {
  const float delta = angle - m_fLastRotation;
  const CPoint centre(int(std::lround(m_fRotationCentreX)), int(std::lround(m_fRotationCentreY)));
  return AnySource(SoundSources(),
                   [&](CSoundSource& s) { return s.IsSelected() && s.Rotate(centre, delta, this); });
}

// ---- deletion and duplication ----

bool CCourseViewCamera::DeleteSelectedSounds(COwningObArray* record) {
  CSoundSourceArray* sources = SoundSources();
  if (!sources) return false;
  auto undo = std::make_unique<CSoundUndo>(sources, this);
  bool removed = false;
  for (INT_PTR i = sources->GetSize() - 1; i >= 0; --i)
    if ((*sources)[i].IsSelected()) {
      sources->RemoveAt(i);
      removed = true;
    }
  if (removed && record) record->Add(undo.release());
  return removed;
}

void CCourseViewCamera::DeleteSoundsCommand() {
  auto* record = new COwningObArray;
  const bool removed = DeleteSelectedSounds(record);
  RefreshOverlay();
  PushCompound(record);
  if (removed) MarkModified();
}

bool CCourseViewCamera::RemoveSound(CSoundSource* source) {
  CSoundSourceArray* sources = SoundSources();
  if (!sources || !source) return false;
  for (INT_PTR i = sources->GetSize() - 1; i >= 0; --i)
    if (&(*sources)[i] == source) {
      sources->RemoveAt(i);
      return true;
    }
  return false;
}

namespace {
// The copy of a source, 10 pixels left of and above it, appended at the end of the list.
void AppendCopy(CSoundSourceArray& sources, int index, const D3DVECTOR& offset) {
  CSoundSource& original = sources[index];
  original.Stop();
  // Copied before the list grows: growing moves the original.
  CSoundSource copy(original);
  copy.Move(offset);
  sources.Add(copy);
}
}  // namespace

bool CCourseViewCamera::DuplicateSelectedSounds() {
  CSoundSourceArray* sources = SoundSources();
  if (!sources) return false;
  auto undo = std::make_unique<CSoundUndo>(sources, this);
  D3DVECTOR offset;
  ScreenDeltaToWorld(offset, 40, 40, 50, 50);
  bool any = false;
  for (INT_PTR i = sources->GetSize() - 1; i >= 0; --i)
    if ((*sources)[i].IsSelected()) {
      AppendCopy(*sources, int(i), offset);
      any = true;
    }
  if (any && m_pDocument) m_pDocument->PushUndo(undo.release());
  return any;
}

namespace {
// The source of the SoundPopup, or null when the list no longer holds it.
CSoundSource* ContextSource(CSoundSourceArray* sources, int index) {
  return sources && index >= 0 && index < sources->GetSize() ? &(*sources)[index] : nullptr;
}
}  // namespace

void CCourseViewCamera::DuplicateContextSound() {
  CSoundSourceArray* sources = SoundSources();
  if (!ContextSource(sources, m_soundEditing.nContextIndex)) return;
  D3DVECTOR offset;
  ScreenDeltaToWorld(offset, 40, 40, 50, 50);
  AppendCopy(*sources, m_soundEditing.nContextIndex, offset);
  RefreshOverlay();
  MarkModified();
}

// ---- placing a library sound ----

bool CCourseViewCamera::DropLibrarySound(int x, int y, LibraryC* library, DWORD index) {
  CSoundSourceArray* sources = SoundSources();
  if (!sources || !library || !m_pDocument) return false;
  CSoundSource source;
  source.SetSound(library->GetId(), index);
  // On the editor's ground, as a turn re-seats it and as the Properties window measures it.
  D3DVECTOR position = GroundPointUnder(*this, x, y, true);
  position.y = GroundAt(position.x, position.z);
  source.SetPosition(position);
  source.SetRadius(kPlacedRadius);
  source.SetAudioServices(m_soundEditing.host.GetSoundAudio());
  source.SetDocument(m_pDocument);
  m_pDocument->PushUndo(new CSoundUndo(sources, this));
  sources->Add(source);
  MarkModified();
  m_bShowSounds = 1;
  RefreshOverlay();
  return true;
}

// ---- drawing and playing ----

void CCourseViewCamera::DrawSounds(CDC* dc) {
  AnySource(SoundSources(), [&](CSoundSource& s) {
    s.Draw(dc, this);
    return false;
  });
}

bool CCourseViewCamera::PlaySoundAt(const CPoint& point) {
  // Without sound a hit source plays nothing, and the next one is tried.
  return FirstSource(SoundSources(), [&](CSoundSource& s) {
           if (!s.IsHit(point, this) || !g_bSoundAvailable) return false;
           s.Play();
           return true;
         }) >= 0;
}

void CCourseViewCamera::PlayContextSound() {
  if (!g_bSoundAvailable) return;
  if (CSoundSource* s = ContextSource(SoundSources(), m_soundEditing.nContextIndex)) s->Play();
}

void CCourseViewCamera::StopContextSound() {
  if (!g_bSoundAvailable) return;
  if (CSoundSource* s = ContextSource(SoundSources(), m_soundEditing.nContextIndex)) s->Stop();
}

// ---- the SoundPopup ----

bool CCourseViewCamera::ShowSoundMenu(const CPoint& point) {
  CSoundSourceArray* sources = SoundSources();
  if (!sources) return false;
  for (INT_PTR i = 0; i < sources->GetSize(); ++i) {
    if (!(*sources)[i].IsHit(point, this)) continue;
    CMenu menu;
    if (!menu.Attach(::LoadMenu(GetTxtInstance(), MAKEINTRESOURCE(kPopupMenus)))) continue;
    CMenu* popup = menu.GetSubMenu(kSoundPopup);
    if (!popup) continue;
    m_soundEditing.nContextIndex = int(i);
    m_soundEditing.ptContext = point;
    if (CEditorCameraManager* manager = GetEditorManager()) {
      manager->SetContextCamera(this);
      manager->SetContextClick(point);
    }
    CPoint screen = point;
    ClientToScreen(screen);
    popup->TrackPopupMenu(TPM_LEFTALIGN, screen.x, screen.y, AfxGetMainWnd());
    return true;
  }
  return false;
}

// ---- the Sound Properties window ----

void CCourseViewCamera::EditSoundProperties() {
  CSoundSourceArray* sources = SoundSources();
  int selected = 0;
  AnySource(sources, [&](CSoundSource& s) { return s.IsSelected() && ++selected; });
  if (selected == 0) return;
  CPlanViewSoundHost& host = m_soundEditing.host;
  if (host.m_pDialog) {
    host.m_pDialog->SetActiveWindow();
    host.m_pDialog->SetFocus();
    return;
  }
  if (m_pDocument) m_pDocument->SetBusy(TRUE);
  // The window shows and plays the popup's source; opened another way, the first selected.
  const CSoundSource* current = ContextSource(sources, m_soundEditing.nContextIndex);
  if (!current) {
    const int first = FirstSource(sources, [](CSoundSource& s) { return s.IsSelected() != FALSE; });
    current = &(*sources)[first];
  }
  auto* dialog = new CMultipleSoundDlg(nullptr, current);
  dialog->SetHost(&host);
  // Open deletes the window object when it cannot be made.
  if (!dialog->Open()) {
    if (m_pDocument) m_pDocument->SetBusy(FALSE);
    return;
  }
  host.m_pDialog = dialog;
  if (selected > 1) {
    CString title;
    GetString(kStrMultipleSounds, title);
    dialog->SetWindowText(title);
  }
  dialog->CenterWindow();
  dialog->ShowWindow(SW_SHOW);
}

// A sound dragged from a catalog window: the point is the main view's, the item names its
// library and its index there.
bool CCourseViewCamera::DropCatalogSound(int x, int y, CLibraryItem* item) {
  const auto* catalog = dynamic_cast<const CCatalogItem*>(item);
  if (!catalog || catalog->GetKind() != CLibraryItem::kSound || !catalog->m_pLibrary || catalog->m_nItemIndex < 0)
    return false;
  CPoint point(x, y);
  DisplayToCamera(point);
  return DropLibrarySound(point.x, point.y, catalog->m_pLibrary, static_cast<DWORD>(catalog->m_nItemIndex));
}

// A sound picked in a catalog window while the Sound Properties window is open becomes its new sound.
void CCourseViewCamera::UseLibrarySoundInProperties(CLibraryItem* item) {
  const auto* catalog = dynamic_cast<const CCatalogItem*>(item);
  if (!catalog || catalog->GetKind() != CLibraryItem::kSound || !catalog->m_pLibrary || catalog->m_nItemIndex < 0) return;
  UseLibrarySound(catalog->m_pLibrary, static_cast<DWORD>(catalog->m_nItemIndex));
}

bool CCourseViewCamera::UseLibrarySound(LibraryC* library, DWORD index) {
  CMultipleSoundDlg* dialog = m_soundEditing.host.m_pDialog;
  if (!dialog || !library) return false;
  dialog->SetNewSound(library, index);
  dialog->SetActiveWindow();
  return true;
}
