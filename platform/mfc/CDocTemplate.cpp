/*
 * Creates documents with their frames and views from run-time classes, and implements opening and
 * new documents for an application that holds one document at a time. OpenDocumentFile drives the
 * sequence: it reuses or creates the document, finds or creates a frame, loads or empties the
 * document, and finally updates the frame's views. The base class reaches its documents only
 * through GetFirstDocPosition and GetNextDoc, so the closing and saving loops do not depend on how
 * a derived template stores them. Document and template point at each other, and AddDocument and
 * RemoveDocument keep both sides in step.
 */
#include "platform/mfc/CDocTemplate.h"

#include <string>

#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Resources.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

namespace {

void ReportCreateFailure() {
  std::string text;
  if (!FindStringInResourceChain(AFX_IDP_FAILED_TO_CREATE_DOC, &text)) text = "Failed to create empty document.";
  AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION);
}

}  // namespace

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {}

CDocTemplate::~CDocTemplate() = default;

// Picks one newline-separated field by skipping index newlines: for "App\nDoc\nNew", index 1
// starts after the first newline and yields "Doc". A missing string, too few fields and an empty
// field all answer FALSE, with rString left empty.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
  rString.Empty();
  std::string text;
  if (!FindStringInResourceChain(m_nIDResource, &text)) return FALSE;
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) return FALSE;
    start = nl + 1;
  }
  size_t end = text.find('\n', start);
  rString = text.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str();
  return !rString.IsEmpty();
}

CDocument* CDocTemplate::CreateNewDocument() {
  if (!m_pDocClass) return nullptr;
  CObject* object = m_pDocClass->CreateObject();
  // The cast gives null both for a failed creation and for an object of another class; deleting a
  // null object does nothing.
  auto* doc = dynamic_cast<CDocument*>(object);
  if (!doc) {
    delete object;
    return nullptr;
  }
  // This call is virtual, so a derived template records the new document as well.
  AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd*) {
  if (!m_pFrameClass) return nullptr;
  // The context lives on the stack and is valid only while LoadFrame runs, so nothing may keep a
  // pointer to it.
  CCreateContext context;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  CObject* object = m_pFrameClass->CreateObject();
  auto* frame = dynamic_cast<CFrameWnd*>(object);
  if (!frame) {
    delete object;
    return nullptr;
  }
  // A frame that fails to load has destroyed (and deleted) itself.
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  CString title;
  if (!GetDocString(title, docName) || title.IsEmpty()) {
    std::string untitled;
    if (!FindStringInResourceChain(AFX_IDS_UNTITLED, &untitled)) untitled = "Untitled";
    title = untitled.c_str();
  }
  pDocument->SetTitle(title);
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
  pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
  // A document that has since moved to another template keeps its link.
  if (pDoc->m_pDocTemplate == this) pDoc->m_pDocTemplate = nullptr;
}

BOOL CDocTemplate::SaveAllModified() {
  POSITION pos = GetFirstDocPosition();
  while (pos) {
    CDocument* doc = GetNextDoc(pos);
    // The first refusal stops the walk; documents handled before it keep whatever was saved.
    if (doc && !doc->SaveModified()) return FALSE;
  }
  return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  POSITION pos = GetFirstDocPosition();
  while (pos) {
    // GetNextDoc moves the position on before the document is closed, because closing may delete
    // the document.
    CDocument* doc = GetNextDoc(pos);
    if (doc) doc->OnCloseDocument();
  }
}

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
  if (m_pOnlyDoc) {
    // Both links are cut before the delete, so the document's destructor does not call back into
    // this half-destroyed template. A document that still has views is not deleted here.
    CDocument* doc = m_pOnlyDoc;
    m_pOnlyDoc = nullptr;
    doc->m_pDocTemplate = nullptr;
    if (doc->m_viewList.empty()) delete doc;
  }
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
  CDocTemplate::AddDocument(pDoc);
  m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
  CDocTemplate::RemoveDocument(pDoc);
  if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const {
  // With at most one document, the position is only a non-null marker; GetNextDoc clears it, so a
  // loop runs once.
  return m_pOnlyDoc ? reinterpret_cast<POSITION>(static_cast<uintptr_t>(1)) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
  CDocument* doc = rPos ? m_pOnlyDoc : nullptr;
  rPos = nullptr;
  return doc;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* doc = nullptr;
  CFrameWnd* frame = nullptr;
  bool created = false;
  // The existing document is reused rather than replaced, after the user has had the chance to
  // save or cancel. If the main window is no frame, the pointer stays null and a new frame is
  // created below.
  if (m_pOnlyDoc) {
    doc = m_pOnlyDoc;
    if (!doc->SaveModified()) return nullptr;
    frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  } else {
    doc = CreateNewDocument();
    created = true;
  }
  if (!doc) {
    ReportCreateFailure();
    return nullptr;
  }
  if (!frame) {
    BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;  // a frame that fails must not take the document along
    frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
      ReportCreateFailure();
      if (created) {
        // Only a document made in this call is thrown away; a reused one survives the missing
        // frame.
        RemoveDocument(doc);
        delete doc;
      }
      return nullptr;
    }
  }
  if (!lpszPathName) {
    SetDefaultTitle(doc);
    // A failed new document stays as it was emptied.
    if (!doc->OnNewDocument()) {
      if (created) frame->DestroyWindow();
      return nullptr;
    }
  } else {
    CWaitCursor wait;
    BOOL wasModified = doc->IsModified();
    // The cleared flag serves as a probe: OnOpenDocument sets it once it starts replacing the
    // contents, so after a failure it tells whether the old data is still there.
    doc->SetModifiedFlag(FALSE);
    if (!doc->OnOpenDocument(lpszPathName)) {
      if (created) {
        frame->DestroyWindow();
      } else if (!doc->IsModified()) {
        // The file could not even be opened, so the old contents are intact and get their former
        // flag back.
        doc->SetModifiedFlag(wasModified);
      } else {
        // Loading failed midway and the old contents are gone, so the document starts again as an
        // untitled one.
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) return nullptr;
      }
      return nullptr;
    }
    // The path is taken over only after a successful load, so a failed open keeps the old name.
    doc->SetPathName(lpszPathName);
  }
  CWinThread* thread = AfxGetThread();
  // The first frame becomes the thread's main window, which is where a later call looks for the
  // frame to reuse.
  if (created && thread && !thread->m_pMainWnd) thread->m_pMainWnd = frame;
  InitialUpdateFrame(frame, doc, bMakeVisible);
  return doc;
}
