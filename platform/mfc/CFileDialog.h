// The file open and save dialogs. Filters are "Description|*.ext;*.other|...||"; a
// default extension is added to a name without one; saving over an existing file asks
// first. Tests answer the dialogs with scripted paths.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

#define OFN_READONLY 0x00000001u
#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_NOCHANGEDIR 0x00000008u
#define OFN_NOVALIDATE 0x00000100u
#define OFN_ALLOWMULTISELECT 0x00000200u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u
#define OFN_CREATEPROMPT 0x00002000u
#define OFN_NOREADONLYRETURN 0x00008000u
#define OFN_EXPLORER 0x00080000u
#define OFN_ENABLESIZING 0x00800000u

struct OPENFILENAME {
  DWORD lStructSize = 0;
  HWND hwndOwner = nullptr;
  LPCSTR lpstrFilter = nullptr;
  DWORD nFilterIndex = 0;  // 1-based; 0 means the first
  LPSTR lpstrFile = nullptr;
  DWORD nMaxFile = 0;
  LPCSTR lpstrInitialDir = nullptr;
  LPCSTR lpstrTitle = nullptr;
  DWORD Flags = 0;
  LPCSTR lpstrDefExt = nullptr;
};

class CFileDialog : public CWnd {
  DECLARE_DYNAMIC(CFileDialog)
 public:
  explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                       CWnd* pParentWnd = nullptr);
  virtual INT_PTR DoModal();

  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  CString GetFolderPath() const;
  BOOL GetReadOnlyPref() const { return FALSE; }

  OPENFILENAME m_ofn;
  BOOL m_bOpenFileDialog;

  // The filter as Qt name filters ("Description (*.ext *.EXT)"), in order.
  static std::vector<std::string> NameFilters(LPCSTR filter);

 private:
  std::string m_defExt;
  std::string m_fileName;
  std::string m_filter;
  std::string m_initialDir;
  std::string m_title;
  std::string m_result;
  char m_fileBuffer[MAX_PATH] = {0};
  CWnd* m_pParentWnd;
};

// Answers for the next file dialogs, a path each ("" cancels); and what they asked.
struct FileDialogRequest {
  bool open = true;
  std::string fileName;
  std::string defaultExtension;
  std::vector<std::string> filters;
  int filterIndex = 0;
};
void ScriptFileDialogAnswers(const std::vector<std::string>& paths);
std::vector<FileDialogRequest> RecordedFileDialogs();
void ClearRecordedFileDialogs();
