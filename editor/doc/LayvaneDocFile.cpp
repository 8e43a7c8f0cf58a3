// The course document's file: storing and loading the course, opening and saving, and the
// backup copy kept beside the course while it is edited.
#include <cstring>
#include <memory>
#include <strings.h>

#include "editor/doc/CourseFileErrors.h"
#include "editor/app/LayvaneApp.h"
#include "editor/doc/LayvaneDoc.h"
#include "editor/frame/MainFrm.h"
#include "editor/view/LayvaneView.h"
#include "editor/wizard/NewCourseWizardDlg.h"
#include "language/Language.h"
#include "model/convert/CCourseConverter.h"
#include "model/objects/CObjectManager.h"
#include "model/services/FileVersion.h"
#include "model/services/StatusProgress.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/Exceptions.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr UINT kStrOpeningCourse = 59087;
constexpr UINT kStrNotACourse = 59101;
constexpr UINT kStrOlderImport = 59163;
constexpr UINT kStrUntitled = 59150;
constexpr UINT kStrManyPoints = 59122;
constexpr UINT kStrTooManyPoints = 59123;
constexpr UINT kStrSavingBackup = 59166;
constexpr UINT kStrLoadFromBackup = 59169;
constexpr DWORD kManyPoints = 300000;
constexpr DWORD kTooManyPoints = 400000;
constexpr char kTooOldText[] =
    "To import a Dravik .dvh file, you must save in the most recent version of the Dravik Course Layvane.";

void ShowString(UINT id) {
  CString text;
  GetString(id, text);
  AfxMessageBox(text, MB_OK);
}

// The load progress indicator lives as long as one load.
class LoadProgress {
 public:
  explicit LoadProgress(CArchive& ar) {
    int length = 0;
    if (CFile* file = ar.GetFile()) {
      try {
        length = static_cast<int>(file->GetLength());
      } catch (CException* e) {
        e->Delete();
      }
    }
    m_progress = std::make_unique<CStatusProgress>(kStrOpeningCourse, 0, length);
    g_pLoadProgress = m_progress.get();
  }
  ~LoadProgress() { End(); }
  LoadProgress(const LoadProgress&) = delete;
  LoadProgress& operator=(const LoadProgress&) = delete;
  void MoveTo(CArchive& ar) {
    if (m_progress && ar.GetFile()) m_progress->SetPos(static_cast<int>(ar.GetFile()->GetPosition()));
  }
  void End() {
    if (g_pLoadProgress == m_progress.get()) g_pLoadProgress = nullptr;
    m_progress.reset();
  }

 private:
  std::unique_ptr<CStatusProgress> m_progress;
};

bool HasExtension(const CString& path, const char* extension) {
  const int length = path.GetLength();
  const int extensionLength = static_cast<int>(std::strlen(extension));
  return length >= extensionLength && strcasecmp(static_cast<LPCSTR>(path) + length - extensionLength, extension) == 0;
}

bool IsOurCourse(CourseFileKind kind) { return kind == CourseFileKind::kCurrent || kind == CourseFileKind::kEarlier; }

}  // namespace

CourseFileHeader CLayvaneDoc::MakeHeader() const {
  CourseFileHeader header;
  header.guid = m_guidCourse;
  header.width = m_nWidth;
  header.length = m_nLength;
  header.reserved = m_nReserved;
  header.panoramaLibrary = m_guidPanoramaLibrary;
  header.panoramaIndex = m_nPanoramaIndex;
  header.name = m_strName;
  header.description = m_strDescription;
  return header;
}

void CLayvaneDoc::TakeHeader(const CourseFileHeader& header) {
  m_guidCourse = header.guid;
  m_nWidth = header.width;
  m_nLength = header.length;
  m_nReserved = header.reserved;
  m_guidPanoramaLibrary = header.panoramaLibrary;
  m_nPanoramaIndex = header.panoramaIndex;
  m_strName = header.name;
  m_strDescription = header.description;
}

void CLayvaneDoc::ResetHeader() {
  m_nWidth = 54000;
  m_nLength = 54000;
  m_strName.Empty();
  m_strDescription.Empty();
}

void CLayvaneDoc::Serialize(CArchive& ar) {
  m_holeTool.Reset();
  CourseFileBody body{m_pTerrain, m_pObjectManager, &m_positionInfo, &m_landShapes, &m_paths, &m_hazards, &m_sounds, &m_perimeter};
  if (ar.IsStoring()) {
    WriteCourseFileStart(ar, MakeHeader());
    try {
      SerializeCourseBody(ar, body);
    } catch (CException* e) {
      // The header values stay; the save ends without a file.
      if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) e->ReportError();
      e->Delete();
      AfxThrowUserException();
    }
    return;
  }

  LoadProgress progress(ar);
  const CCourseConversionScope conversion;
  CourseFileHeader header;
  switch (ReadCourseFileStart(ar, &header)) {
    case CourseFileKind::kCurrent:
    case CourseFileKind::kEarlier:
      break;
    case CourseFileKind::kOlderProduct:
      ShowString(kStrOlderImport);
      GetCourseConverter()->Begin(this);
      header.panoramaIndex = 0;
      header.panoramaLibrary = m_guidDefaultLibrary;
      break;
    case CourseFileKind::kTooOld:
      progress.End();
      AfxMessageBox(kTooOldText, MB_OK);
      AfxThrowUserException();
    case CourseFileKind::kForeign:
      // Refused rather than taken for a new course: the path must not stay on the document,
      // where the next save would write over the other program's file.
      progress.End();
      ShowString(kStrNotACourse);
      {
        CString untitled;
        GetString(kStrUntitled, untitled);
        SetTitle(untitled);
      }
      AfxThrowUserException();
  }
  TakeHeader(header);
  progress.MoveTo(ar);
  try {
    SerializeCourseBody(ar, body);
  } catch (CException* e) {
    ResetHeader();
    if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) e->ReportError();
    e->Delete();
    AfxThrowUserException();
  }
  CLayvaneApp* app = GetLayvaneApp();
  m_sounds.SetAudioServices(app != nullptr ? &app->GetAudioServices() : nullptr);
  m_sounds.SetDocument(this);
  CatchUpPanes(true);
  const DWORD points = m_pTerrain->GetTotalPointCount();
  if (points > kTooManyPoints || points > kManyPoints) {
    CString text;
    text.Format(points > kTooManyPoints ? kStrTooManyPoints : kStrManyPoints, static_cast<int>(points));
    AfxMessageBox(text, MB_OK);
  }
  progress.End();
  SeatOnTerrain();
}

bool CLayvaneDoc::RefuseFile(UINT nMessageId) {
  if (nMessageId == 0)
    AfxMessageBox(kTooOldText, MB_OK);
  else
    ShowString(nMessageId);
  return false;
}

bool CLayvaneDoc::CheckFileBeforeOpen(LPCSTR lpszPathName) {
  // A file that is not a course to open is turned away before the course in the window is
  // emptied for it.
  switch (PeekCourseFileKind(lpszPathName)) {
    case CourseFileKind::kCurrent:
    case CourseFileKind::kEarlier:
    case CourseFileKind::kOlderProduct:
      return true;
    case CourseFileKind::kTooOld:
      return RefuseFile(0);
    case CourseFileKind::kForeign:
      break;
  }
  return RefuseFile(kStrNotACourse);
}

BOOL CLayvaneDoc::OnOpenDocument(LPCSTR lpszPathName) {
  if (!lpszPathName || !FileExists(lpszPathName)) return FALSE;
  const CString path(lpszPathName);
  if (!HasExtension(path, ".lyc") && !HasExtension(path, ".dvh")) return RefuseFile(kStrNotACourse);
  // A wizard under way is finished first, after asking; while it stays, nothing opens.
  if (CLayvaneView* view = GetMainView()) {
    CNewCourseWizardDlg* window = view->GetWizardWindow();
    if (window && window->m_hWnd && window->IsWindowVisible()) {
      view->CloseWizard();
      if (window->IsWindowVisible()) return FALSE;
    }
  }
  if (!CheckFileBeforeOpen(lpszPathName)) return FALSE;
  RemovePlaceholderLibraries();
  if (m_pObjectManager) m_pObjectManager->ClearSelection();
  m_pLandEditor->m_fHighest = -99999.9f;
  m_pLandEditor->m_fLowest = 99999.9f;
  m_bLoading = true;
  OfferBackupOnOpen(lpszPathName);
  if (!CDocument::OnOpenDocument(lpszPathName)) {
    m_bLoading = false;
    return FALSE;
  }
  if (CMainFrame* frame = GetMainFrame()) frame->SetFileOnlyMode(false);
  ClearUndo();
  m_timeLastBackup = CurrentTime();
  m_bLoading = false;
  return TRUE;
}

bool CLayvaneDoc::WriteCourseFile(LPCSTR lpszPathName) {
  const BOOL wasModified = IsModified();
  const bool written = CDocument::OnSaveDocument(lpszPathName) != FALSE;
  if (!written) SetModifiedFlag(wasModified);
  return written;
}

BOOL CLayvaneDoc::OnSaveDocument(LPCSTR lpszPathName) {
  // The backup goes only once the course is safely written: a failed save keeps it.
  const CString backup = GetBackupPath();
  if (!WriteCourseFile(lpszPathName)) return FALSE;
  if (!backup.IsEmpty()) RemoveBackup(backup);
  return TRUE;
}

CString CLayvaneDoc::GetBackupPath(LPCSTR lpszPathName) const {
  CString path = lpszPathName ? CString(lpszPathName) : GetPathName();
  if (path.IsEmpty()) return CString();
  // Only the file name's extension goes, so a course in a folder whose name has a dot keeps
  // its backup beside it and two courses never share one.
  LPCSTR text = path;
  LPCSTR name = std::strrchr(text, '/');
  if (LPCSTR back = std::strrchr(text, '\\'); back && (!name || back > name)) name = back;
  name = name ? name + 1 : text;
  LPCSTR dot = std::strrchr(name, '.');
  // A course whose own extension is "bak" keeps it, so its backup is never the course.
  if (dot && dot != name && strcasecmp(dot, ".bak") != 0) path = path.Left(static_cast<int>(dot - text));
  return path + ".bak";
}

void CLayvaneDoc::RemoveBackup(LPCSTR lpszPathName) {
  const CString backup = lpszPathName ? CString(lpszPathName) : GetBackupPath();
  if (!backup.IsEmpty()) ::DeleteFile(backup);
}

bool CLayvaneDoc::SaveBackup() {
  const CString backup = GetBackupPath();
  if (backup.IsEmpty()) return false;
  if (!IsModified()) {
    RemoveBackup(backup);
    return false;
  }
  CWaitCursor wait;
  const bool written = WriteCourseFile(backup);
  SetModifiedFlag(TRUE);
  return written;
}

void CLayvaneDoc::OfferBackupOnOpen(LPCSTR lpszPathName) {
  const CString backup = GetBackupPath(lpszPathName);
  if (backup.IsEmpty() || !FileExists(backup)) return;
  // Only a course file of ours is a backup: another program's file of that name stays.
  if (!IsOurCourse(PeekCourseFileKind(backup))) return;
  CFileStatus document, copy;
  if (CFile::GetStatus(lpszPathName, document) && CFile::GetStatus(backup, copy) &&
      copy.m_mtime.GetTime() > document.m_mtime.GetTime()) {
    CString text;
    text.Format(kStrLoadFromBackup, lpszPathName);
    if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES) {
      // The copy replaces the course in one step; when it cannot, both files stay.
      if (!::CopyFile(backup, lpszPathName, FALSE)) {
        CString failed;
        failed.Format(kStrBackupNotRestored, static_cast<LPCSTR>(backup));
        AfxMessageBox(failed, MB_OK);
        return;
      }
    }
  }
  RemoveBackup(backup);
}

void CLayvaneDoc::OnIdle() {
  // A busy document is in the middle of an edit: its backup would catch it half done.
  if (m_bBusy || m_bLoading) return;
  const CTime now = CurrentTime();
  if (now.GetTime() - m_timeLastBackup.GetTime() < kBackupInterval) return;
  m_timeLastBackup = now;
  CWaitCursor wait;
  CMainFrame* frame = GetMainFrame();
  if (frame) frame->SetMessageText(kStrSavingBackup);
  SaveBackup();
  if (frame) frame->SetMessageText("");
}
