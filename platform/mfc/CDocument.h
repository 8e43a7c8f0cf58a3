// Documents: the data behind the views, with the modified flag, the save-changes prompt,
// and opening and saving through the archive. A save writes a temporary file beside the
// target and renames it over the target, so a failed save never leaves a half-written file.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/mfc/CmdTarget.h"
#include "platform/mfc/CollectionBase.h"

class CView;
class CDocTemplate;
class CFrameWnd;
class CArchive;
class CException;
class CFile;
class CFileException;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  CDocument();
  ~CDocument() override;

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCSTR lpszTitle);
  const CString& GetPathName() const { return m_strPathName; }
  virtual void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  virtual BOOL IsModified();
  virtual void SetModifiedFlag(BOOL bModified = TRUE);

  void AddView(CView* pView);
  void RemoveView(CView* pView);
  POSITION GetFirstViewPosition() const;
  CView* GetNextView(POSITION& rPosition) const;
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = nullptr);

  virtual void DeleteContents();
  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
  virtual BOOL OnSaveDocument(LPCSTR lpszPathName);
  // The file the document's open and save read and write through; null (with the error)
  // when it cannot be opened. ReleaseFile closes it (aborting on bAbort) and deletes it.
  virtual CFile* GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError);
  virtual void ReleaseFile(CFile* pFile, BOOL bAbort);
  virtual void OnCloseDocument();
  // Asks whether to save the changes (Yes saves, No discards, Cancel answers FALSE).
  virtual BOOL SaveModified();
  virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
  virtual void PreCloseFrame(CFrameWnd* pFrame);
  virtual void ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);
  // Saves under the name, or asks for one (Save As) when null or bReplace.
  virtual BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE);
  virtual BOOL DoFileSave();
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  afx_msg void OnFileClose();
  afx_msg void OnFileSave();
  afx_msg void OnFileSaveAs();

  CString m_strTitle;
  CString m_strPathName;
  CDocTemplate* m_pDocTemplate = nullptr;
  std::vector<CView*> m_viewList;
  BOOL m_bModified = FALSE;
  BOOL m_bAutoDelete = TRUE;

  DECLARE_MESSAGE_MAP()
};

// Prompts of the framework's document commands.
#define AFX_IDP_ASK_TO_SAVE 0xF004
#define AFX_IDP_FAILED_TO_OPEN_DOC 0xF006
#define AFX_IDP_FAILED_TO_SAVE_DOC 0xF007
#define AFX_IDS_UNTITLED 0xEF08
