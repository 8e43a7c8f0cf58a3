#include "editor/doc/LayvaneDoc.h"

#include <algorithm>

#include "base/registry/CRegistry.h"
#include "base/utils/CGUIDUtils.h"
#include "editor/frame/MainFrm.h"
#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/PerspectiveViewCamera.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/view/LayvaneView.h"
#include "language/Language.h"
#include "model/objects/CObjectManager.h"
#include "model/terrain/CTerrainTextureLookup.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/Exceptions.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/MessageBox.h"
#include "turfdex/registry/CourseInfoC.h"

IMPLEMENT_DYNCREATE(CLayvaneDoc, CDocument)

const CString g_strPlaceholderLibrary("!!!!! Placeholder Library. Do not delete !!!!!");

// The sample object library that the build makes and the set-up registers.
const GUID kBuiltInDefaultLibraryGuid = {
    0x6A1C52E4, 0x3B7D, 0x4F0E, {0x9A, 0x21, 0x5C, 0x0D, 0x73, 0xB8, 0x14, 0xE2}};

namespace {

constexpr UINT kStrPlaceholderNotice = 59155;
// The texture type whose presence makes a library fit to be the default: general ground.
constexpr int kGeneralTerrainType = 4;
// The height that GetGroundHeight gives where the terrain has none.
constexpr float kNoGround = 12000.0f;
// The plan view's navigation command that shows the whole course.
constexpr int kZoomToFit = 11;

// Shown once per run each.
bool g_bPlaceholderNoticeDue = true;
bool g_bDeletedLibraryWarned = false;

// The text form doubles as the library's key name under "Libraries".
CString GuidText(const GUID& guid) {
  char text[40] = "";
  CGUIDUtils::StringFromGUID(guid, text);
  return CString(text);
}

// Asks only whether the value exists: with no data buffer, its type and content play no part.
bool HasValue(HKEY key, LPCSTR name) {
  DWORD type = 0, size = 0;
  return key && RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
}

// The library's swap file in the swap folder; empty when there is no swap folder.
CString SwapPathFor(LPCSTR keyName) {
  // A swap folder "D:\swap" and a key name "K" give "D:\swap\K.swp". Callers pass Init a null path
  // when the result is empty.
  char swapFolder[256] = "";
  CourseInfoC::GetSwapPath(swapFolder, sizeof swapFolder);
  CString swapPath;
  if (swapFolder[0]) swapPath.Format("%s\\%s.%s", swapFolder, keyName, "swp");
  return swapPath;
}

// A null library counts as having none, so ChooseTerrainDefault can pass over one that is not
// there.
bool HasGeneralTerrain(LibraryC* library) {
  return library != nullptr &&
         CTerrainTextureLookup::FindTextureWithFlags(library, CTerrainTextureLookup::FlagOfType(kGeneralTerrainType)) >=
             0;
}

}  // namespace

// A folder of that name does not count, nor does a null path. The failure value has all bits set,
// so it is tested apart from the folder bit.
bool FileExists(LPCSTR path) {
  const DWORD attributes = path ? ::GetFileAttributes(path) : INVALID_FILE_ATTRIBUTES;
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

CLayvaneDoc* GetActiveCourseDocument() {
  auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  return frame ? dynamic_cast<CLayvaneDoc*>(frame->GetActiveDocument()) : nullptr;
}

CLayvaneDoc::CLayvaneDoc() {
  m_pTerrain = new CTerrain(this);
  // The placed objects reach the document through the process-wide slot the terrain set.
  m_pObjectManager = GetObjectManager();
  m_pLandEditor = new CLandEditor(this);
  m_pTextureLookup = new CTerrainTextureLookup(this);
  m_holeTool.Reset();
  LoadInstalledLibraries();
  m_timeLastBackup = CurrentTime();
}

CLayvaneDoc::~CLayvaneDoc() {
  {
    CRegistry settings(HKEY_CURRENT_USER, "Layvane");
    // LoadInstalledLibraries reads this value back at the next start and takes it only if its size
    // is that of a GUID.
    if (settings.Valid()) settings.SetBinary("DefaultGUID", &m_guidDefaultLibrary, sizeof m_guidDefaultLibrary);
  }
  // The placed objects stand on the terrains, so they go with them, before the table.
  delete m_pTerrain;
  // Cleared at once, so that a method called during the rest of the teardown finds null and not a
  // freed terrain.
  m_pTerrain = nullptr;
  DeleteObjectManager();
  m_pObjectManager = nullptr;
  delete m_pLandEditor;
  m_pLandEditor = nullptr;
  delete m_pTextureLookup;
  m_pTextureLookup = nullptr;
  // Deleted after the terrain and the object table, because placed objects hold the addresses of
  // these libraries. Placeholders go here as well, which leaves the call below only the settings
  // store to sweep.
  for (CLibraryEntry* entry : m_libraries) delete entry;
  m_libraries.clear();
  RemovePlaceholderLibraries();
  // Another document may have taken the slot since, and its entry must stay.
  if (g_pCourseDocument == this) g_pCourseDocument = nullptr;
}

// ---- the installed libraries ----

void CLayvaneDoc::LoadInstalledLibraries() {
  // Works in three passes: settle the default library, collect the keys that are not hidden and
  // wait for their files, then open each one.
  bool defaultSettled = false;
  {
    GUID stored{};
    DWORD size = sizeof stored;
    CRegistry settings(HKEY_CURRENT_USER, "Layvane");
    CRegistry libraries(HKEY_LOCAL_MACHINE, "Libraries");
    // The stored default counts only while its library is still registered. Otherwise the built-in
    // library is tried, and failing that the choice falls to the loading loop below.
    if (settings.Valid() && settings.GetBinary("DefaultGUID", &stored, size) && size == sizeof stored &&
        libraries.KeyExists(GuidText(stored))) {
      m_guidDefaultLibrary = stored;
      defaultSettled = true;
    } else if (libraries.KeyExists(GuidText(kBuiltInDefaultLibraryGuid))) {
      m_guidDefaultLibrary = kBuiltInDefaultLibraryGuid;
      defaultSettled = true;
    }
  }

  CStringArray keys;
  {
    CRegistry libraries(HKEY_LOCAL_MACHINE, "Libraries");
    CStringArray all;
    if (libraries.Valid()) libraries.EnumKeys(all);
    for (int i = 0; i < all.GetSize(); ++i) {
      // A "Hide" value hides the library whatever it holds.
      if (!libraries.OpenKey(all[i], FALSE)) continue;
      const bool hidden = HasValue(libraries.GetCurrentKey(), "Hide");
      CString file;
      libraries.GetString("FileName", file);
      libraries.CloseKey();
      if (!hidden) keys.Add(all[i]);
    }
    // Libraries on removable media may have to be put back first; the user may give up.
    for (int i = 0; i < keys.GetSize(); ++i) {
      CString file;
      if (!libraries.OpenKey(keys[i], FALSE)) continue;
      libraries.GetString("FileName", file);
      libraries.CloseKey();
      bool cancelled = false;
      // Asks again until the file turns up or the user cancels.
      while (!FileExists(file)) {
        CString text;
        text.Format(
            "Can't find %s.\nIf this library is on a CD, please insert it.  The Course Layvane must have access to "
            "all installed libraries and may encounter problems if it can't find a library.  Use the Grovekit to "
            "manage your libraries.",
            static_cast<LPCSTR>(file));
        if (AfxMessageBox(text, MB_OKCANCEL) != IDOK) {
          cancelled = true;
          break;
        }
      }
      // Cancelling ends the questions for the remaining libraries too, but the loop below still
      // tries to open every collected key.
      if (cancelled) break;
    }
  }

  for (int i = 0; i < keys.GetSize(); ++i) {
    CLibraryEntry* entry = LoadLibraryEntry(keys[i]);
    // A library that does not open is left out of the list without a message.
    if (!entry) continue;
    m_libraries.push_back(entry);
    // Without a settled default, the last library loaded is the default.
    if (!defaultSettled) m_guidDefaultLibrary = entry->m_guid;
  }
  ChooseTerrainDefault();
}

// Keeps the current default if it has a general ground texture, else takes the first library in
// the list that has one. When none has, the default stays as it was.
void CLayvaneDoc::ChooseTerrainDefault() {
  if (m_libraries.empty()) return;
  CLibraryEntry* current = nullptr;
  for (CLibraryEntry* entry : m_libraries)
    if (IsEqualGUID(entry->m_guid, m_guidDefaultLibrary)) {
      current = entry;
      break;
    }
  if (current && HasGeneralTerrain(current->GetLibrary())) return;
  for (CLibraryEntry* entry : m_libraries)
    if (HasGeneralTerrain(entry->GetLibrary())) {
      m_guidDefaultLibrary = entry->m_guid;
      return;
    }
}

// The caller owns the returned entry. Null means that the key or the library file did not open.
CLibraryEntry* CLayvaneDoc::LoadLibraryEntry(LPCSTR lpszKeyName) {
  CRegistry libraries(HKEY_LOCAL_MACHINE, "Libraries");
  if (!libraries.Valid() || !libraries.OpenKey(lpszKeyName, TRUE)) return nullptr;
  auto* entry = new CLibraryEntry;
  libraries.GetString("FileName", entry->m_strFileName);
  libraries.GetString("Name", entry->m_strName);
  // The key name is the library's GUID in text form, so no separate value is read for it.
  CGUIDUtils::GUIDFromString(lpszKeyName, entry->m_guid);
  const CString swapPath = SwapPathFor(lpszKeyName);
  entry->m_library.emplace();
  if (!entry->m_library->Init(entry->m_strFileName, swapPath.IsEmpty() ? nullptr : static_cast<LPCSTR>(swapPath))) {
    delete entry;
    return nullptr;
  }
  return entry;
}

// The document takes ownership: its destructor deletes whatever is in the list.
void CLayvaneDoc::AddLibraryEntry(CLibraryEntry* pEntry) {
  if (pEntry) m_libraries.push_back(pEntry);
}

// Only the library inside each entry is destroyed. The entries stay, with the names and GUIDs that
// ReopenLibraries needs, but library pointers handed out earlier must not be used until then.
void CLayvaneDoc::CloseLibraries() {
  for (CLibraryEntry* entry : m_libraries) entry->m_library.reset();
}

bool CLayvaneDoc::ReopenLibraries() {
  bool reopened = true;
  for (CLibraryEntry* entry : m_libraries) {
    // An entry without a file has nothing to open and does not count as a failure.
    if (entry->m_strFileName.IsEmpty()) continue;
    const CString swapPath = SwapPathFor(GuidText(entry->m_guid));
    entry->m_library.emplace();
    // One that did not open stays in place, empty: placed objects hold its address.
    if (!entry->m_library->Init(entry->m_strFileName, swapPath.IsEmpty() ? nullptr : static_cast<LPCSTR>(swapPath)))
      reopened = false;
  }
  return reopened;
}

LibraryC* CLayvaneDoc::FindLoadedLibrary(const GUID& guid) const {
  for (CLibraryEntry* entry : m_libraries)
    if (IsEqualGUID(entry->m_guid, guid)) return entry->GetLibrary();
  return nullptr;
}

CLibraryEntry* CLayvaneDoc::FindLibraryEntry(const GUID& guid, BOOL bRegister) {
  for (CLibraryEntry* entry : m_libraries)
    if (IsEqualGUID(entry->m_guid, guid)) return entry;
  if (!bRegister) {
    if (!g_bDeletedLibraryWarned) {
      // Set before the box opens, because a message box dispatches messages, and a repaint in that
      // time could ask for the same library and open a second box.
      g_bDeletedLibraryWarned = true;
      AfxMessageBox(
          "It appears that you have deleted a structure library that is in use.  The Course Layvane may crash because "
          "of this.  Please reinstall.",
          MB_OK);
    }
    return nullptr;
  }
  if (g_bPlaceholderNoticeDue) {
    g_bPlaceholderNoticeDue = false;
    CString text;
    GetString(kStrPlaceholderNotice, text);
    AfxMessageBox(text, MB_OK);
  }
  if (m_libraries.empty()) return nullptr;
  // The first library stands in for the missing one. The stand-in lives in this list only:
  // written to the settings store it would outlive a crash and show other programs a
  // library that is not there.
  CLibraryEntry* first = m_libraries.front();
  auto* entry = new CLibraryEntry;
  entry->m_strName = g_strPlaceholderLibrary;
  entry->m_guid = guid;
  entry->m_strFileName = first->m_strFileName;
  entry->m_bPlaceholder = true;
  entry->m_library.emplace();
  if (!entry->m_library->Init(entry->m_strFileName, nullptr)) {
    delete entry;
    return nullptr;
  }
  m_libraries.push_back(entry);
  return entry;
}

LibraryC* CLayvaneDoc::GetLibrary(const GUID& guid, BOOL bRegister) {
  CLibraryEntry* entry = FindLibraryEntry(guid, bRegister);
  return entry ? entry->GetLibrary() : nullptr;
}

LibraryC* CLayvaneDoc::FindLibrary(const GUID& guid, BOOL bRegister) { return GetLibrary(guid, bRegister); }

void CLayvaneDoc::RemovePlaceholderLibraries() {
  for (auto it = m_libraries.begin(); it != m_libraries.end();) {
    if ((*it)->m_bPlaceholder) {
      delete *it;
      it = m_libraries.erase(it);
    } else {
      ++it;
    }
  }
  // Placeholders never reach the store; this sweeps any that another program left there.
  CRegistry libraries(HKEY_LOCAL_MACHINE, "Libraries");
  if (!libraries.Valid()) return;
  CStringArray keys;
  // All names are collected before any key is deleted, since deleting during an enumeration by
  // index would skip keys.
  libraries.EnumKeys(keys);
  for (int i = 0; i < keys.GetSize(); ++i) {
    CString name;
    if (!libraries.OpenKey(keys[i], FALSE)) continue;
    libraries.GetString("Name", name);
    libraries.CloseKey();
    if (name == g_strPlaceholderLibrary) libraries.DeleteKey(keys[i]);
  }
}

// Adds one name for each GUID collected, in the order panorama, textures, placed objects, sounds.
// A GUID that is neither registered nor a placeholder adds an empty name.
void CLayvaneDoc::GetLibrariesInUse(CStringArray& names) {
  std::vector<GUID> guids;
  // An empty GUID means that no panorama is chosen.
  if (!CGUIDUtils::IsEmpty(m_guidPanoramaLibrary)) guids.push_back(m_guidPanoramaLibrary);
  if (m_pTerrain) m_pTerrain->CollectTextureLibraries(guids);
  if (m_pObjectManager) m_pObjectManager->CollectLibraryGuids(guids);
  {
    CArray<GUID, const GUID&> sounds;
    m_sounds.CollectLibraryGuids(sounds);
    for (int i = 0; i < sounds.GetSize(); ++i) guids.push_back(sounds[i]);
  }
  CRegistry libraries(HKEY_LOCAL_MACHINE, "Libraries");
  for (const GUID& guid : guids) {
    CString name;
    if (libraries.Valid() && libraries.OpenKey(GuidText(guid), FALSE)) {
      libraries.GetString("Name", name);
      libraries.CloseKey();
    } else {
      // A placeholder is known by its name without a key of its own.
      for (CLibraryEntry* entry : m_libraries)
        if (entry->m_bPlaceholder && IsEqualGUID(entry->m_guid, guid)) name = entry->m_strName;
    }
    names.Add(name);
  }
}

// ---- what the views ask ----

void CLayvaneDoc::SetCourseText(const CString& name, const CString& description) {
  // Unchanged text must not mark the course as modified.
  if (name == m_strName && description == m_strDescription) return;
  m_strName = name;
  m_strDescription = description;
  SetModifiedFlag(TRUE);
}

LibraryC* CLayvaneDoc::GetLibraryAt(int index) {
  // An index outside the list gives null here; the two getters below answer with an empty name and
  // a zero GUID.
  return index >= 0 && index < GetLibraryCount() ? m_libraries[static_cast<size_t>(index)]->GetLibrary() : nullptr;
}

CString CLayvaneDoc::GetLibraryName(int index) const {
  return index >= 0 && index < GetLibraryCount() ? m_libraries[static_cast<size_t>(index)]->m_strName : CString();
}

GUID CLayvaneDoc::GetLibraryGuid(int index) const {
  return index >= 0 && index < GetLibraryCount() ? m_libraries[static_cast<size_t>(index)]->m_guid : GUID{};
}

// The entry joins the list only after its library has opened, so a failure leaves the list as it
// was.
bool CLayvaneDoc::AddLibraryEntry(const CString& name, const GUID& guid, const CString& fileName) {
  auto* entry = new CLibraryEntry;
  entry->m_strName = name;
  entry->m_guid = guid;
  entry->m_strFileName = fileName;
  entry->m_library.emplace();
  const CString swapPath = SwapPathFor(GuidText(guid));
  if (!entry->m_library->Init(fileName, swapPath.IsEmpty() ? nullptr : static_cast<LPCSTR>(swapPath))) {
    delete entry;
    return false;
  }
  m_libraries.push_back(entry);
  return true;
}

void CLayvaneDoc::SetPanorama(const GUID& library, WORD index) {
  if (IsEqualGUID(library, m_guidPanoramaLibrary) && index == m_nPanoramaIndex) return;
  m_guidPanoramaLibrary = library;
  m_nPanoramaIndex = index;
  SetModifiedFlag(TRUE);
}

// ---- services ----

BOOL CLayvaneDoc::IsModified() { return m_bModified; }

void CLayvaneDoc::SetModifiedFlag(BOOL bModified) { m_bModified = bModified; }

// The range only widens: with 0 to 50 recorded, a height of 60 makes it 0 to 60, and a later 20
// changes nothing.
void CLayvaneDoc::RecordTerrainHeight(float y) {
  m_pLandEditor->m_fHighest = std::max(m_pLandEditor->m_fHighest, y);
  m_pLandEditor->m_fLowest = std::min(m_pLandEditor->m_fLowest, y);
}

CPaneCamera* CLayvaneDoc::GetPerspectiveCamera() {
  CEditorCameraManager* manager = GetCameraManager();
  return manager != nullptr ? manager->GetPerspectiveCamera() : nullptr;
}

void CLayvaneDoc::SetHighlightOutline(const CPoly* pOutline) {
  // The pointer is kept, not the outline, so the outline must live until another one or null is
  // set. DeleteContents sets null.
  m_pHighlightOutline = pOutline;
  RedrawCameras(nullptr, CCourseDocumentServices::kPlanView, false);
}

void CLayvaneDoc::GetLightDirection(D3DVECTOR* pDirection) const {
  float direction[3];
  GetSunDirection(direction);
  *pDirection = D3DVECTOR(direction[0], direction[1], direction[2]);
}

void CLayvaneDoc::GetSunDirection(float direction[3]) const {
  // The plan view's renderer holds the sun once the views are here; until then its default.
  direction[0] = 0.366069f;
  // The y part is negative because the light falls downwards. The vector has length 1: the squares
  // are about 0.134, 0.732 and 0.134.
  direction[1] = -0.855563f;
  direction[2] = -0.366069f;
}

// Null while the document has no main view, so each caller has to test the result.
CEditorCameraManager* CLayvaneDoc::GetCameraManager() const {
  CLayvaneView* view = GetMainView();
  return view ? view->GetCameraManager() : nullptr;
}

CLayvaneView* CLayvaneDoc::GetMainView() const {
  POSITION pos = GetFirstViewPosition();
  // GetNextView moves pos on with each call and leaves it null after the last view, which ends the
  // loop.
  while (pos != nullptr)
    if (auto* view = dynamic_cast<CLayvaneView*>(GetNextView(pos))) return view;
  return nullptr;
}

void CLayvaneDoc::CatchUpPanes(bool bRebuildNavigation) {
  CEditorCameraManager* manager = GetCameraManager();
  if (manager == nullptr) return;
  // The flags are cleared before the redraw that follows, and the plan view is fitted last.
  manager->ClearRenderedFlags();
  if (bRebuildNavigation) manager->ReopenNavigationView();
  RedrawCameras(nullptr, 0, false);
  if (CCourseViewCamera* plan = manager->GetCourseViewCamera()) plan->Navigate(kZoomToFit);
}

void CLayvaneDoc::RedrawCameras(const CRect* pGround, UINT nCameraFlags, bool bKeepProjection) {
  CEditorCameraManager* manager = GetCameraManager();
  if (manager == nullptr) return;
  // The wait cursor lasts until this method returns.
  CWaitCursor wait;
  manager->RedrawCameras(pGround, nCameraFlags, bKeepProjection);
}

// For callers that do not need to know whether the step was kept; a failed push is swallowed.
void CLayvaneDoc::PushUndo(CUndoAction* pAction) { TryPushUndo(pAction); }

// The action belongs to the stack from this call on, even when false is returned, so the caller
// must not delete it.
bool CLayvaneDoc::TryPushUndo(CUndoAction* pAction) {
  // The stack frees what it could not keep; the edit itself stands, it just cannot be undone.
  try {
    m_undoStack.Push(pAction);
  } catch (CException* e) {
    e->Delete();
    return false;
  }
  return true;
}

// The same result as TryPushUndo, for a record of several steps that is pushed as one compound.
bool CLayvaneDoc::PushUndoSnapshot(COwningObArray* pRecord) {
  try {
    m_undoStack.PushCompound(pRecord);
  } catch (CException* e) {
    e->Delete();
    return false;
  }
  return true;
}

bool CLayvaneDoc::CanUndo() const { return m_undoStack.GetCount() > 0; }

void CLayvaneDoc::UndoLast() { m_undoStack.Undo(); }

void CLayvaneDoc::ClearUndo() { m_undoStack.Clear(); }

void CLayvaneDoc::SetBusy(BOOL bBusy) {
  m_bBusy = bBusy != FALSE;
  // The frame's commands are off while the document is busy; there may be no frame yet.
  if (CMainFrame* frame = GetMainFrame()) frame->EnableCommands(!bBusy);
}

float CLayvaneDoc::GetGroundHeight(float x, float z) {
  const float y = m_pTerrain ? m_pTerrain->GetElevation(x, 0.0f, z, TRUE, nullptr) : -1.0f;
  // Turns the terrain's "no ground" answer of -1, or a missing terrain, into 12000.
  return y == -1.0f ? kNoGround : y;
}

// Sets the height of each placed position to the ground below it and leaves x and z alone. A
// position with no ground below it gets 12000 from GetGroundHeight.
void CLayvaneDoc::SeatOnTerrain() {
  CCoursePositionInfo& info = m_positionInfo;
  auto seat = [this](D3DVECTOR& p) { p.y = GetGroundHeight(p.x, p.z); };
  auto seatList = [&seat](CPositionList& list) {
    for (int i = 0; i < list.GetCount(); ++i) seat(*list.GetAt(i));
  };
  auto seatLines = [&seatList](CPolylineList& lines) {
    for (int i = 0; i < lines.GetCount(); ++i) seatList(*lines.GetAt(i));
  };
  // Positions that are not placed keep their zeros, so that a course without holes is
  // stored as it was read.
  for (int h = 0; h < CCoursePositionInfo::kHoleCount; ++h) {
    // The tees are indexed by set first and hole second, the other way round from the lists below.
    for (auto& set : info.m_tees)
      if (CCoursePositionInfo::IsTeeSet(set[h])) seat(set[h]);
    seatList(info.m_shotPaths[h]);
    seatList(info.m_pins[h]);
    seatLines(info.m_outOfBounds[h]);
    seatLines(info.m_galleries[h]);
  }
  for (D3DVECTOR* p : {&info.m_rangePosition1, &info.m_rangePosition2, &info.m_chippingArea, &info.m_puttingGreen})
    if (CCoursePositionInfo::IsPositionSet(*p)) seat(*p);
  seatList(info.m_practicePins);
}

// One shot path, pin or tee on any hole is enough, and so is a single practice area.
bool CLayvaneDoc::HasHoleLayout() const {
  for (short h = 0; h < CCoursePositionInfo::kHoleCount; ++h)
    if (m_positionInfo.HasShotPath(h) || m_positionInfo.HasPins(h) || m_positionInfo.HasTee(h)) return true;
  return m_positionInfo.HasDrivingRange() || m_positionInfo.HasPuttingGreen() || m_positionInfo.HasChippingGreen();
}

void CLayvaneDoc::ClearTerrainSelection() {
  m_bTerrainSelected = true;
  m_pSelectedTerrain = nullptr;
  // Only the commands' enabled states catch up here: the application's own idle work (the
  // timed backup, a script's next step) must not run in the middle of an edit.
  if (CWinApp* app = AfxGetApp()) app->CWinApp::OnIdle(0);
}

void CLayvaneDoc::DeleteContents() {
  // The hole tool points into the hole positions about to go: it ends with the course.
  if (CEditorCameraManager* manager = GetCameraManager())
    if (CCourseViewCamera* plan = manager->GetCourseViewCamera()) plan->CloseHoleTool();
  // The selection holds objects of the terrains about to go.
  if (m_pObjectManager) m_pObjectManager->ClearSelection();
  delete m_pTerrain;
  // A new empty terrain takes the place of the old one at once, because RecordTerrainHeight's
  // neighbours and the views go on using this document after the course is emptied.
  m_pTerrain = new CTerrain(this);
  m_positionInfo.Clear();
  m_pSelectedTerrain = nullptr;
  m_landShapes.RemoveAll();
  m_paths.RemoveAll();
  m_hazards.RemoveAll();
  // Sounds are stopped while the array still holds them, since after RemoveAll there would be
  // nothing left to stop.
  m_sounds.StopAllSounds();
  m_sounds.RemoveAll();
  m_sounds.FreeExtra();
  m_perimeter = CAreaShape();
  m_pHighlightOutline = nullptr;
  // The recorded steps belong to the course that has just been emptied, so none may be undone into
  // the next one.
  m_undoStack.Clear();
  CDocument::DeleteContents();
}

CTime CLayvaneDoc::CurrentTime() const { return CTime::GetCurrentTime(); }
