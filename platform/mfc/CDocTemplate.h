// Document templates: which document, frame and view classes make up a document's
// windows, and the single-document rules of opening and new documents.
#pragma once

#include <vector>

#include "platform/mfc/CDocument.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CmdTarget.h"

class CFrameWnd;

// Ties a resource id to the classes of document, frame and view. Derived templates decide how many
// documents exist by supplying storage and the two iteration methods; an override of AddDocument
// or RemoveDocument must still call the base version, which maintains the document's back pointer.
class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)
 public:
  // The order is the order of the fields in the resource string: docName is 1, so it is read after
  // one newline.
  enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
  enum Confidence { noAttempt, maybeAttemptForeign, maybeAttemptNative, yesAttemptForeign, yesAttemptNative, yesAlreadyOpen };

  CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);
  ~CDocTemplate() override;

  // The fields of the template's resource string ("title\ndoc\nnew\nfilter\n.ext\n...").
  virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;
  // A null path asks for a new, empty document. The result is null when the user cancels or a step
  // fails.
  virtual CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
  virtual CDocument* CreateNewDocument();
  virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
  virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
  virtual void SetDefaultTitle(CDocument* pDocument);
  virtual void AddDocument(CDocument* pDoc);
  virtual void RemoveDocument(CDocument* pDoc);
  virtual POSITION GetFirstDocPosition() const = 0;
  // Returns the document at rPos and advances rPos, which becomes null after the last one.
  virtual CDocument* GetNextDoc(POSITION& rPos) const = 0;
  BOOL SaveAllModified();
  void CloseAllDocuments(BOOL bEndSession);

  UINT m_nIDResource;
  CRuntimeClass* m_pDocClass;
  CRuntimeClass* m_pFrameClass;
  CRuntimeClass* m_pViewClass;
};

class CSingleDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CSingleDocTemplate)
 public:
  CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);
  ~CSingleDocTemplate() override;
  CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
  void AddDocument(CDocument* pDoc) override;
  void RemoveDocument(CDocument* pDoc) override;
  POSITION GetFirstDocPosition() const override;
  CDocument* GetNextDoc(POSITION& rPos) const override;

  // Null until a document is added, and again after it is removed; OpenDocumentFile reads it to
  // choose between reuse and creation.
  CDocument* m_pOnlyDoc = nullptr;
};

#define AFX_IDP_FAILED_TO_CREATE_DOC 0xF002
