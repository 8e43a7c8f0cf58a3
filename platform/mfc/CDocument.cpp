/*
 * Holds the state common to documents and carries out their file commands. Opening and saving both
 * run Serialize over an archive on a file from GetFile, and errors end in ReportSaveLoadException.
 * The modified flag links the steps: a completed load or save clears it, and SaveModified reads it
 * to decide whether to ask before contents are dropped. Closing destroys the frames of the views
 * first and then, if m_bAutoDelete allows, the document itself. Views and document point at each
 * other, and AddView, RemoveView and the destructor keep the two sides consistent.
 */
#include "platform/mfc/CDocument.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/Exceptions.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Path.h"
#include "platform/win32/Resources.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
  ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
  ON_COMMAND(ID_FILE_SAVE, OnFileSave)
  ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

std::string Text(UINT id, const char* fallback) {
  std::string text;
  return FindStringInResourceChain(id, &text) ? text : std::string(fallback);
}

// A prompt with its "%1" filled in.
std::string Text(UINT id, const char* fallback, const std::string& arg) {
  std::string text = Text(id, fallback);
  // Only the first "%1" is replaced, and a text without one is used unchanged.
  size_t at = text.find("%1");
  if (at != std::string::npos) text.replace(at, 2, arg);
  return text;
}

// Accepts both kinds of separator: "C:\maps\a.dat" and "/maps/a.dat" both give "a.dat", and a bare
// name is returned whole.
std::string FileTitleOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CDocument::CDocument() = default;

CDocument::~CDocument() {
  // Views may outlive the document, so their pointers to it are cleared before the template is
  // told.
  for (CView* view : m_viewList) view->m_pDocument = nullptr;
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR lpszTitle) {
  m_strTitle = lpszTitle ? lpszTitle : "";
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU) {
  m_strPathName = lpszPathName ? lpszPathName : "";
  // Setting a path also replaces the title with the file name, so a different title must be set
  // afterwards.
  SetTitle(FileTitleOf(std::string(m_strPathName)).c_str());
  if (bAddToMRU)
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(m_strPathName);
}

BOOL CDocument::IsModified() {
  return m_bModified;
}

void CDocument::SetModifiedFlag(BOOL bModified) {
  m_bModified = bModified;
}

void CDocument::AddView(CView* pView) {
  // A null view or one already listed is ignored, so each view is updated only once per change.
  if (!pView || std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end()) return;
  m_viewList.push_back(pView);
  pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
  m_viewList.erase(std::remove(m_viewList.begin(), m_viewList.end(), pView), m_viewList.end());
  if (pView && pView->m_pDocument == this) pView->m_pDocument = nullptr;
}

POSITION CDocument::GetFirstViewPosition() const {
  return m_viewList.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

CView* CDocument::GetNextView(POSITION& rPosition) const {
  // A position is the index plus one, because zero has to mean the end. With two views, position 1
  // returns the first and becomes 2; position 2 returns the second and becomes null.
  auto index = reinterpret_cast<uintptr_t>(rPosition);
  if (index == 0 || index > m_viewList.size()) {
    rPosition = nullptr;
    return nullptr;
  }
  CView* view = m_viewList[index - 1];
  rPosition = index < m_viewList.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
  return view;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
  // The loop runs over a copy, so an OnUpdate that adds or removes views does not invalidate the
  // iteration.
  std::vector<CView*> views = m_viewList;
  for (CView* view : views)
    if (view != pSender) view->OnUpdate(pSender, lHint, pHint);
}

// Does nothing here; a derived document frees its data in an override. It is called before
// loading, after a failed load, for a new document and on closing, so it must cope with data that
// is empty or half loaded.
void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

// The caller owns the returned file and gives it back through ReleaseFile, which deletes it.
CFile* CDocument::GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  auto* file = new CFile;
  if (!file->Open(lpszFileName, nOpenFlags, pError)) {
    delete file;
    return nullptr;
  }
  return file;
}

void CDocument::ReleaseFile(CFile* pFile, BOOL bAbort) {
  if (!pFile) return;
  if (bAbort)
    pFile->Abort();
  else
    pFile->Close();
  delete pFile;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName) {
  CFileException fe;
  CFile* file = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe);
  if (!file) {
    ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    return FALSE;
  }
  // The old contents are dropped only once the file is open, so a missing or locked file leaves
  // the document untouched.
  DeleteContents();
  // Marks the contents as being replaced. On failure the flag stays set, which is how
  // CSingleDocTemplate::OpenDocumentFile learns that the old data is lost.
  SetModifiedFlag(TRUE);
  try {
    CArchive loadArchive(file, CArchive::load | CArchive::bNoFlushOnDelete);
    loadArchive.m_pDocument = this;
    Serialize(loadArchive);
    // The archive must be closed first, because ReleaseFile deletes the file while the archive
    // object is still in scope.
    loadArchive.Close();
    ReleaseFile(file, FALSE);
  } catch (CException* e) {
    // Leaving the try block has already destroyed the archive, so nothing uses the file when it is
    // aborted and deleted.
    ReleaseFile(file, TRUE);
    DeleteContents();
    ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    e->Delete();
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName) {
  // The new contents go to a file beside the target, which replaces the target only once
  // it is complete.
  std::string target = ResolveWindowsPath(lpszPathName);
  // For target "a.dat" and process 812 this is "a.dat.saving-812". Staying in the target's folder
  // keeps both names on one file system, which rename needs, and the process id keeps two running
  // programs apart.
  std::string temporary = target + ".saving-" + std::to_string(getpid());
  CFileException fe;
  CFile* file = GetFile(temporary.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &fe);
  if (!file) {
    ReportSaveLoadException(lpszPathName, &fe, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    return FALSE;
  }
  try {
    CArchive saveArchive(file, CArchive::store | CArchive::bNoFlushOnDelete);
    saveArchive.m_pDocument = this;
    Serialize(saveArchive);
    // Writes out what the archive still buffers; an error here is thrown and lands in the handler
    // below, before the target has been touched.
    saveArchive.Close();
    file->Flush();  // on the disk before it replaces the old file
    ReleaseFile(file, FALSE);
  } catch (CException* e) {
    ReleaseFile(file, TRUE);
    std::remove(temporary.c_str());
    ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    e->Delete();
    return FALSE;
  }
  // On POSIX systems rename replaces an existing target in one step, so a reader finds either the
  // old file or the complete new one.
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::remove(temporary.c_str());
    CFileException error(CFileException::accessDenied, -1, lpszPathName);
    ReportSaveLoadException(lpszPathName, &error, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    return FALSE;
  }
  // Cleared only after the rename, so any failure leaves the document marked as unsaved.
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) {
  if (e && e->IsKindOf(RUNTIME_CLASS(CUserException))) return;  // already reported
  std::string text;
  if (e) {
    // The exception's own message is preferred; the general prompt with the path filled in is used
    // only when there is none.
    char buffer[512] = {0};
    if (e->GetErrorMessage(buffer, sizeof(buffer))) text = buffer;
  }
  if (text.empty()) {
    text = Text(nIDPDefault, bSaving ? "Failed to save document." : "Failed to open document.",
                lpszPathName ? lpszPathName : "");
  }
  AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION, nIDPDefault);
}

void CDocument::OnCloseDocument() {
  std::vector<CView*> views = m_viewList;
  BOOL autoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;  // the frames' destruction must not delete the document meanwhile
  for (CView* view : views) {
    if (CFrameWnd* frame = view->GetParentFrame()) {
      PreCloseFrame(frame);
      frame->DestroyWindow();
    }
  }
  // The owner's setting is put back before it decides, below, whether the document deletes itself.
  // After that delete no member may be touched, and callers must not use the document again.
  m_bAutoDelete = autoDelete;
  DeleteContents();
  if (m_bAutoDelete) delete this;
}

BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  // The prompt shows the path if there is one, otherwise the title, otherwise the word for an
  // untitled document.
  std::string name = std::string(m_strPathName.IsEmpty() ? m_strTitle : m_strPathName);
  if (name.empty()) name = Text(AFX_IDS_UNTITLED, "Untitled");
  std::string prompt = Text(AFX_IDP_ASK_TO_SAVE, "Save changes to %1?", name);
  switch (AfxMessageBox(prompt.c_str(), MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
      return FALSE;
    case IDYES:
      // Yes counts as consent only if the save succeeds; a cancelled file dialog or a write error
      // also stops the caller from closing.
      return DoFileSave();
    // No lets the caller go on, but the modified flag stays set.
    default:
      return TRUE;
  }
}

BOOL CDocument::CanCloseFrame(CFrameWnd*) {
  return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

// A null or empty path brings up the file dialog. bReplace only decides whether the document takes
// on the saved name; with FALSE it writes a copy and keeps its own path and title.
BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace) {
  std::string path = lpszPathName ? lpszPathName : "";
  if (path.empty()) {
    std::string name = std::string(m_strPathName.IsEmpty() ? m_strTitle : m_strPathName);
    CFileDialog dialog(FALSE, nullptr, name.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr);
    if (dialog.DoModal() != IDOK) return FALSE;
    path = std::string(dialog.GetPathName());
  }
  if (!OnSaveDocument(path.c_str())) return FALSE;
  if (bReplace) SetPathName(path.c_str());
  return TRUE;
}

BOOL CDocument::DoFileSave() {
  // A document that has never been saved has no path, so a plain save turns into Save As.
  if (m_strPathName.IsEmpty()) return DoSave(nullptr);
  return DoSave(m_strPathName);
}

void CDocument::OnFileClose() {
  // The question comes first because OnCloseDocument itself discards the contents without asking.
  if (!SaveModified()) return;
  OnCloseDocument();
}

void CDocument::OnFileSave() {
  DoFileSave();
}

void CDocument::OnFileSaveAs() {
  // Null forces the file dialog even when the document already has a path.
  DoSave(nullptr);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
