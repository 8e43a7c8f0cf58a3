/*
 * Runs the program from start-up to exit: AfxWinMain stores the arguments, calls InitApplication
 * and InitInstance, then enters Run. The loop there handles waiting events, does idle work and
 * blocks for the next event until a quit message is taken. The application object also passes file
 * commands to its first document template and keeps settings and the recent-file list in the
 * per-user registry. File-scope pointers set by the constructors let the AfxGet functions find the
 * application, so that object must exist before AfxWinMain runs.
 */
#include "platform/mfc/CWinApp.h"

#include <algorithm>
#include <cstring>

#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Resources.h"
#include "platform/win32/internal/WindowBackend.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

CWinApp* g_app = nullptr;
// The first thread object claims this pointer, but a CWinApp constructor takes it over in any
// case.
CWinThread* g_thread = nullptr;

// Handles whatever waits without blocking; answers whether anything did.
bool ProcessWaiting() {
  bool any = false;
  // The limit of 64 passes lets the caller get back to its quit and idle checks even when events
  // keep arriving.
  for (int pass = 0; pass < 64; ++pass) {
    if (!GetWindowBackend().ProcessWaitingEvents()) break;
    any = true;
    if (QuitMessagePending()) break;
  }
  // Freed after the passes, so the handlers run by this call have already returned.
  GetWindowBackend().FreeRetiredWindows();
  return any;
}

}  // namespace

// ---- CWinThread ----

CWinThread::CWinThread() {
  if (!g_thread) g_thread = this;
  AfxInstallWindowHooks();
}

CWinThread::~CWinThread() {
  if (g_thread == this) g_thread = nullptr;
}

BOOL CWinThread::InitInstance() {
  return FALSE;
}

CWnd* CWinThread::GetMainWnd() {
  return m_pActiveWnd ? m_pActiveWnd : m_pMainWnd;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  // A message without a window has no parent chain to walk.
  if (!pMsg->hwnd) return FALSE;
  return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
  // Repaints and mouse moves that do not move leave the idle state alone.
  static POINT last{-1, -1};
  if (pMsg->message == WM_MOUSEMOVE) {
    // With last at (-1, -1), a first move to (10, 10) answers TRUE and is remembered; a second one
    // at (10, 10) answers FALSE.
    if (pMsg->pt.x == last.x && pMsg->pt.y == last.y) return FALSE;
    last = pMsg->pt;
    return TRUE;
  }
  return pMsg->message != WM_PAINT;
}

BOOL CWinThread::OnIdle(LONG lCount) {
  if (lCount <= 0) {
    // Tool bars, status bars and other command-UI of the main window catch up.
    CWnd* main = GetMainWnd();
    if (main && main->m_hWnd && ::IsWindowVisible(main->m_hWnd)) {
      // The main window is told first, then its descendants at every depth, but only those with a
      // permanent object.
      main->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
      main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
  }
  return lCount < 0;
}

BOOL CWinThread::PumpMessage() {
  GetWindowBackend().EnsureApplication();
  // Checked before the wait, since a quit that is already pending might be followed by no further
  // event and the wait would block.
  if (QuitMessagePending()) return FALSE;
  GetWindowBackend().WaitForEvents();
  ProcessWaiting();
  return QuitMessagePending() ? FALSE : TRUE;
}

int CWinThread::Run() {
  GetWindowBackend().EnsureApplication();
  // Without a windowing system no message can come: the thread ends at once.
  if (!HaveWindowBackend()) return ExitInstance();
  BOOL idle = TRUE;
  LONG idleCount = 0;
  for (;;) {
    int exitCode = 0;
    // Taking the quit message consumes it. Its exit code is what Run answers; the result of
    // ExitInstance is not used on this path.
    if (TakeQuitMessage(&exitCode)) {
      ExitInstance();
      return exitCode;
    }
    if (idle) {
      // New messages end the idle round and start a new one from zero.
      if (ProcessWaiting()) {
        idleCount = 0;
        continue;
      }
      // A pending quit is taken at the top of the loop before any more idle work is done.
      if (QuitMessagePending()) continue;
      // The count rises by one per idle call: 0, then 1, and so on. Once OnIdle answers FALSE, the
      // next turn blocks in PumpMessage.
      if (!OnIdle(idleCount++)) idle = FALSE;
      continue;
    }
    PumpMessage();
    // Handled events may have changed what the command UI shows, so a fresh idle round starts from
    // zero.
    idle = TRUE;
    idleCount = 0;
  }
}

int CWinThread::ExitInstance() {
  return 0;
}

// ---- command line ----

void CCommandLineInfo::ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL) {
  // Flags are ignored here; a program with its own switches overrides this method.
  if (bFlag) return;
  // Only the first file name counts. Later ones change neither the name nor the command.
  if (m_strFileName.IsEmpty()) {
    m_strFileName = pszParam;
    m_nShellCommand = FileOpen;
  }
}

// ---- CWinApp ----

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
  ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
  ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR lpszAppName) : m_pszAppName(lpszAppName) {
  g_app = this;
  g_thread = this;
  m_hInstance = AfxGetInstanceHandle();
}

CWinApp::~CWinApp() {
  // The application owns the templates given to AddDocTemplate, so they must come from new and be
  // deleted nowhere else.
  for (CDocTemplate* docTemplate : m_templates) delete docTemplate;
  if (g_app == this) g_app = nullptr;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
  if (pTemplate) m_templates.push_back(pTemplate);
}

void CWinApp::OnFileNew() {
  if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  if (m_templates.empty()) return;
  CDocTemplate* docTemplate = m_templates.front();
  CString name, ext;
  docTemplate->GetDocString(name, CDocTemplate::filterName);
  docTemplate->GetDocString(ext, CDocTemplate::filterExt);
  std::string filter;
  // The name "Text (*.txt)" with the extension ".txt" gives "Text (*.txt)|*.txt|", and the
  // all-files pair follows. If either string is missing, only the all-files pair is offered.
  if (!name.IsEmpty() && !ext.IsEmpty()) filter = std::string(name) + "|*" + std::string(ext) + "|";
  filter += "All Files (*.*)|*.*||";
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.c_str(), m_pMainWnd);
  if (dialog.DoModal() != IDOK) return;
  OpenDocumentFile(dialog.GetPathName());
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName) {
  if (m_templates.empty()) return nullptr;
  return m_templates.front()->OpenDocumentFile(lpszFileName);
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
  switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      OnFileNew();
      // OnFileNew returns nothing, so success is judged by whether a main window exists
      // afterwards.
      return m_pMainWnd ? TRUE : FALSE;
    case CCommandLineInfo::FileOpen:
      return OpenDocumentFile(rCmdInfo.m_strFileName) ? TRUE : FALSE;
    default:
      // The other commands count as done, so start-up goes on without opening a document.
      return TRUE;
  }
}

BOOL CWinApp::OnOpenRecentFile(UINT nID) {
  // The command id selects the entry: 0xE112 - 0xE110 = 2, the third file in the list.
  size_t index = nID - ID_FILE_MRU_FILE1;
  if (index >= m_recentFiles.size()) return FALSE;
  // A copy, so the path stays valid if the list is rearranged while the document opens.
  std::string path = m_recentFiles[index];
  if (!OpenDocumentFile(path.c_str())) {
    // A file that no longer opens leaves the list.
    m_recentFiles.erase(m_recentFiles.begin() + static_cast<long>(index));
  }
  // The command counts as handled even if the file did not open, so it is not routed any further.
  return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
  // Without a menu there is nowhere to insert entries.
  if (!pCmdUI->m_pMenu) return;
  if (m_recentFiles.empty()) {
    pCmdUI->Enable(FALSE);
    return;
  }
  // The placeholder and any earlier entries give way to the current list.
  for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE16; ++id) ::DeleteMenu(pCmdUI->m_pMenu->m_hMenu, id, MF_BYCOMMAND);
  // A maximum of 0 is read as 4 here. Since the list is not empty, count is at least 1, which
  // keeps count - 1 below from wrapping.
  UINT count = static_cast<UINT>(std::min<size_t>(m_recentFiles.size(), m_nMaxMRU ? m_nMaxMRU : 4));
  for (UINT i = 0; i < count; ++i) {
    std::string path = m_recentFiles[i];
    // The ampersand makes the digit after it the keyboard mnemonic, as in "&1 " followed by the
    // path.
    std::string text = "&" + std::to_string(i + 1) + " " + path;
    ::InsertMenu(pCmdUI->m_pMenu->m_hMenu, pCmdUI->m_nIndex + i, MF_STRING | MF_BYPOSITION, ID_FILE_MRU_FILE1 + i,
                 text.c_str());
  }
  // Leaves the index on the last inserted entry: three files inserted at 5 occupy 5 to 7 and the
  // index becomes 7, so a caller that steps on by one skips them all.
  pCmdUI->m_nIndex += count - 1;
  pCmdUI->m_nIndexMax = static_cast<UINT>(::GetMenuItemCount(pCmdUI->m_pMenu->m_hMenu));
  // Marks the enabled state as settled without a call to Enable.
  pCmdUI->m_bEnableChanged = TRUE;
}

BOOL CWinApp::SaveAllModified() {
  // The first template that answers FALSE ends the round, so later templates are not asked.
  for (CDocTemplate* docTemplate : m_templates)
    if (!docTemplate->SaveAllModified()) return FALSE;
  return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
  for (CDocTemplate* docTemplate : m_templates) docTemplate->CloseAllDocuments(bEndSession);
}

BOOL CWinApp::InitApplication() {
  GetWindowBackend().EnsureApplication();
  if (!m_pszAppName) {
    // Static because m_pszAppName keeps a pointer into this string after the method returns.
    static std::string name;
    std::string title;
    // The title resource wins. Otherwise the last part of the program path is used:
    // "/usr/bin/tool" gives "tool", and a path without a slash is taken whole, because npos + 1 is
    // 0.
    if (FindStringInResourceChain(AFX_IDS_APP_TITLE, &title))
      name = title;
    else if (!m_arguments.empty())
      name = m_arguments[0].substr(m_arguments[0].find_last_of('/') + 1);
    else
      name = "layvane";
    m_pszAppName = name.c_str();
  }
  if (!m_pszExeName) m_pszExeName = m_pszAppName;
  SetMessageBoxDefaultCaption(m_pszAppName);
  GetWindowBackend().InstallScreenMessageBoxes();
  return TRUE;
}

BOOL CWinApp::InitInstance() {
  return TRUE;
}

int CWinApp::ExitInstance() {
  // The maximum stays 0 until LoadStdProfileSettings sets it, so a program that never loaded the
  // list does not write one.
  if (m_nMaxMRU) SaveStdProfileSettings();
  return 0;
}

int CWinApp::Run() {
  // The posted quit is taken on the loop's first turn, so ExitInstance still runs before the
  // program ends with code 0.
  if (!m_pMainWnd) {
    // Nothing to run for: the framework ends the program right away.
    ::PostQuitMessage(0);
  }
  return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount) {
  // Count 0 updates the command UI and asks for one more round; count 1 answers FALSE, which lets
  // Run block for events.
  if (lCount <= 0) {
    CWinThread::OnIdle(lCount);
    return TRUE;
  }
  if (lCount == 1) CWinThread::OnIdle(lCount);
  return lCount < 1;
}

void CWinApp::OnAppExit() {
  // WM_CLOSE gives the main window its say, for example to refuse; only without a window is the
  // quit posted directly.
  if (m_pMainWnd && m_pMainWnd->m_hWnd)
    m_pMainWnd->SendMessage(WM_CLOSE);
  else
    ::PostQuitMessage(0);
}

// ---- profile ----

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) {
  // Static storage keeps m_pszRegistryKey valid after the caller's string is gone. A later call
  // replaces the text in place.
  static std::string key;
  key = lpszRegistryKey ? lpszRegistryKey : "";
  m_pszRegistryKey = key.c_str();
  if (!m_pszProfileName) m_pszProfileName = m_pszAppName;
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
  std::string key;
  FindStringInResourceChain(nIDRegistryKey, &key);
  SetRegistryKey(key.c_str());
}

std::string CWinApp::GetSectionPath(LPCSTR lpszSection) const {
  if (!m_pszRegistryKey || !*m_pszRegistryKey) return std::string();
  std::string path = "Software\\";
  path += m_pszRegistryKey;
  path += "\\";
  path += m_pszProfileName ? m_pszProfileName : (m_pszAppName ? m_pszAppName : "");
  // A null or empty section answers the application's own path, without a trailing backslash.
  if (lpszSection && *lpszSection) {
    path += "\\";
    path += lpszSection;
  }
  return path;
}

namespace {

bool ReadProfileValue(const std::string& section, LPCSTR entry, DWORD* type, std::vector<BYTE>* data) {
  if (section.empty() || !entry) return false;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, section.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD size = 0;
  // The first query fetches only type and size; the second, into a buffer of that size, fetches
  // the bytes.
  LONG result = RegQueryValueEx(key, entry, nullptr, type, nullptr, &size);
  if (result == ERROR_SUCCESS) {
    data->resize(size);
    result = RegQueryValueEx(key, entry, nullptr, type, data->empty() ? nullptr : data->data(), &size);
    // Keeps just the bytes the second query reported.
    data->resize(size);
  }
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

bool WriteProfileValue(const std::string& section, LPCSTR entry, DWORD type, const BYTE* data, DWORD size) {
  if (section.empty()) return false;
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, section.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  // With a null entry the section is created but no value is written.
  LONG result = entry ? RegSetValueEx(key, entry, 0, type, data, size) : ERROR_SUCCESS;
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

}  // namespace

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
  DWORD type = 0;
  std::vector<BYTE> data;
  if (!ReadProfileValue(GetSectionPath(lpszSection), lpszEntry, &type, &data)) return static_cast<UINT>(nDefault);
  // Another type or size yields the default instead of a misread number.
  if (type == REG_DWORD && data.size() == 4) {
    DWORD value;
    std::memcpy(&value, data.data(), 4);
    return value;
  }
  return static_cast<UINT>(nDefault);
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) {
  // Negative numbers survive the round trip: -1 is stored as 0xFFFFFFFF, and GetProfileInt's
  // result cast back to int is -1 again.
  DWORD value = static_cast<DWORD>(nValue);
  return WriteProfileValue(GetSectionPath(lpszSection), lpszEntry, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                           4)
             ? TRUE
             : FALSE;
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault) {
  DWORD type = 0;
  std::vector<BYTE> data;
  if (!ReadProfileValue(GetSectionPath(lpszSection), lpszEntry, &type, &data) || type != REG_SZ)
    return CString(lpszDefault ? lpszDefault : "");
  // The stored bytes normally include the terminator, so "abc" arrives as four bytes; the next
  // step cuts the text at the first zero.
  std::string text(data.begin(), data.end());
  text = text.c_str();  // up to the terminator
  return CString(text.c_str());
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) {
  std::string section = GetSectionPath(lpszSection);
  if (section.empty()) return FALSE;
  if (!lpszEntry) {
    // A null entry removes the whole section.
    return RegDeleteKey(HKEY_CURRENT_USER, section.c_str()) == ERROR_SUCCESS ? TRUE : FALSE;
  }
  // A null value removes this one entry. The key is opened rather than created, so a missing
  // section answers FALSE and stays missing.
  if (!lpszValue) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, section.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS) return FALSE;
    LONG result = RegDeleteValue(key, lpszEntry);
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? TRUE : FALSE;
  }
  // The size counts the terminator, so "abc" is written as 4 bytes.
  return WriteProfileValue(section, lpszEntry, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                           static_cast<DWORD>(std::strlen(lpszValue) + 1))
             ? TRUE
             : FALSE;
}

BOOL CWinApp::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
  // Both outputs are cleared first, so a caller that gets FALSE sees null and 0.
  if (ppData) *ppData = nullptr;
  if (pBytes) *pBytes = 0;
  DWORD type = 0;
  std::vector<BYTE> data;
  if (!ppData || !pBytes || !ReadProfileValue(GetSectionPath(lpszSection), lpszEntry, &type, &data) ||
      type != REG_BINARY)
    return FALSE;
  *ppData = new BYTE[data.size() ? data.size() : 1];
  // The buffer has at least one byte, so even an empty value gives a pointer the caller must
  // delete; the count is then 0.
  if (!data.empty()) std::memcpy(*ppData, data.data(), data.size());
  *pBytes = static_cast<UINT>(data.size());
  return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes) {
  return WriteProfileValue(GetSectionPath(lpszSection), lpszEntry, REG_BINARY, pData, nBytes) ? TRUE : FALSE;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
  m_nMaxMRU = nMaxMRU;
  m_recentFiles.clear();
  for (UINT i = 0; i < nMaxMRU; ++i) {
    char entry[16];
    std::snprintf(entry, sizeof(entry), "File%u", i + 1);
    CString path = GetProfileString("Recent File List", entry, "");
    // Reading stops at the first gap: with File1, File2 and File4 stored, only the first two are
    // loaded.
    if (path.IsEmpty()) break;
    m_recentFiles.emplace_back(static_cast<LPCSTR>(path));
  }
}

void CWinApp::SaveStdProfileSettings() {
  if (GetSectionPath("Recent File List").empty()) return;
  for (UINT i = 0; i < m_nMaxMRU; ++i) {
    char entry[16];
    std::snprintf(entry, sizeof(entry), "File%u", i + 1);
    // Slots past the end of the list are deleted, or old names would return at the next load. With
    // a maximum of 4 and two files, File3 and File4 are removed.
    if (i < m_recentFiles.size())
      WriteProfileString("Recent File List", entry, m_recentFiles[i].c_str());
    else
      WriteProfileString("Recent File List", entry, nullptr);
  }
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName) {
  if (!lpszPathName || !*lpszPathName || m_nMaxMRU == 0) return;
  std::string path = lpszPathName;
  auto same = [&](const std::string& other) { return strcasecmp(other.c_str(), path.c_str()) == 0; };
  // Removing the old entry first turns a repeated file into a move to the front: adding "B" to a,
  // b, c gives B, a, c. Case is ignored in the comparison.
  m_recentFiles.erase(std::remove_if(m_recentFiles.begin(), m_recentFiles.end(), same), m_recentFiles.end());
  m_recentFiles.insert(m_recentFiles.begin(), path);
  if (m_recentFiles.size() > m_nMaxMRU) m_recentFiles.resize(m_nMaxMRU);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
  // Index 0 is the program itself.
  for (size_t i = 1; i < m_arguments.size(); ++i) {
    const std::string& arg = m_arguments[i];
    // A second slash marks a path, so "/home/a.txt" is a file while "/p" is the flag "p". "-n"
    // gives "n", "--new" gives "new", and a lone "-" is passed on as a plain parameter.
    bool flag = arg.size() > 1 && (arg[0] == '-' || arg[0] == '/') && arg.find('/', 1) == std::string::npos;
    const char* param = flag ? arg.c_str() + (arg[1] == '-' ? 2 : 1) : arg.c_str();
    rCmdInfo.ParseParam(param, flag ? TRUE : FALSE, i + 1 == m_arguments.size() ? TRUE : FALSE);
  }
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const {
  LPCSTR name = MAKEINTRESOURCE(nIDResource);
  // The module holding the resource is looked up first; the standard-cursor variant passes null to
  // get a system one.
  return ::LoadCursor(AfxFindResourceHandle(name, RT_GROUP_CURSOR), name);
}

HCURSOR CWinApp::LoadStandardCursor(LPCSTR lpszCursorName) const {
  return ::LoadCursor(nullptr, lpszCursorName);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
  LPCSTR name = MAKEINTRESOURCE(nIDResource);
  return ::LoadIcon(AfxFindResourceHandle(name, RT_GROUP_ICON), name);
}

HICON CWinApp::LoadStandardIcon(LPCSTR lpszIconName) const {
  return ::LoadIcon(nullptr, lpszIconName);
}

// ---- globals ----

CWinApp* AfxGetApp() {
  return g_app;
}

CWinThread* AfxGetThread() {
  return g_thread;
}

CWnd* AfxGetMainWnd() {
  // Answers the thread's active window if it has one, otherwise its main window.
  return g_thread ? g_thread->GetMainWnd() : nullptr;
}

LPCSTR AfxGetAppName() {
  return g_app ? g_app->m_pszAppName : "";
}

BOOL AfxWinInit(int argc, char** argv) {
  GetWindowBackend().EnsureApplication();
  if (g_app) {
    // Cleared first, so a second call replaces the arguments instead of adding to them.
    g_app->m_arguments.clear();
    for (int i = 0; i < argc; ++i) g_app->m_arguments.emplace_back(argv[i] ? argv[i] : "");
  }
  return TRUE;
}

int AfxWinMain(int argc, char** argv) {
  if (!AfxWinInit(argc, argv)) return -1;
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  // InitApplication must come first: it settles the application name and message-box caption that
  // InitInstance may rely on.
  if (!app->InitApplication() || !app->InitInstance()) {
    // After a failed start a window may already exist. It goes before ExitInstance, whose result
    // becomes the exit code.
    if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
    return app->ExitInstance();
  }
  return app->Run();
}
