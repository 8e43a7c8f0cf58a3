/*
 * Takes the editor from process start to shutdown. Start-up runs as a chain in which a refused
 * step ends the program: script hooks, administrator check, first-time registration, the one-copy
 * claim, then splash, settings, document template and first document. g_bStartingUp ties that
 * chain to the document code and must be cleared before the user's first choice is acted on. Once
 * the message loop runs, each idle pass gives work to the view and the document, takes in courses
 * handed over by later starts and advances a script by one step. Shutdown releases the tables,
 * caches, hooks and instance claim that start-up or use set up.
 */
#include "editor/app/LayvaneApp.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/dx/TextureCache.h"
#include "base/geometry/GeometryHelpers.h"
#include "base/registry/CRegistry.h"
#include "base/utils/Utilities.h"
#include "editor/app/CrashReport.h"
#include "editor/app/ScriptedSession.h"
#include "editor/dialogs/BeginSessionDlg.h"
#include "editor/dialogs/OptimizeDetailDlg.h"
#include "editor/doc/LayvaneDoc.h"
#include "editor/frame/MainFrm.h"
#include "editor/frame/SplashWnd.h"
#include "editor/view/LayvaneView.h"
#include "model/convert/CCourseConverter.h"
#include "model/reduction/ReduceMesh.h"
#include "model/reduction/TerrainReduction.h"
#include "model/sound/CSoundSource.h"
#include "platform/mfc/CDocTemplate.h"
#include "turfdex/library/LibraryC.h"
#include "base/utils/CGUIDUtils.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/SingleInstance.h"
#include "platform/win32/Windows.h"

bool g_bStartingUp = true;
CWnd* g_pFoundInstance = nullptr;
bool g_bSoundInitialized = false;

namespace {

constexpr char kInstanceName[] = "layvane";
constexpr char kNotAdministrator[] = "You must be logged in as an administrator to use this tool.";
constexpr char kCourseFilter[] =
    "Course Layvane Files (*.lyc)|*.lyc|Dravik Layvane Files (*.dvh)|*.dvh|All Files (*.*)|*.*||";
constexpr DWORD kSplashExStyle = 8;  // topmost
constexpr DWORD kSplashStyle = 0xC0000000u;  // pop-up and child

// The path as the running copy must see it: its working folder may differ from ours.
std::string AbsolutePath(const std::string& path) {
  // An empty path means that no course was named, and it must stay empty: the receiving copy then
  // raises its window without opening anything.
  if (path.empty()) return path;
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // Started in /home/u/work with ../a.lyc, this gives /home/u/a.lyc. The dots are resolved in the
  // text alone, so the file need not exist; if the working folder can't be read, the path goes out
  // as it was given.
  return error ? path : absolute.lexically_normal().string();
}

}  // namespace

UINT CommandForBeginSession(INT_PTR dialogResult, int choice) {
  // Closing the dialog any other way than OK starts a new course.
  if (dialogResult != IDOK) return ID_FILE_NEW;
  switch (choice) {
    case CBeginSessionDlg::kNewCourse:
      return ID_FILE_NEW;
    case CBeginSessionDlg::kOpenCourse:
      return ID_FILE_OPEN;
    case CBeginSessionDlg::kOpenPrevious:
      return CLayvaneDoc::kCmdOpenPrevious;
    default:
      // Zero stands for no command, and InitInstance then posts nothing.
      return 0;
  }
}

bool RegisterInstallation(const std::string& programPath) {
  CRegistry product(HKEY_LOCAL_MACHINE, "");
  CString install;
  // A non-empty Install Dir marks the registration as done, so existing entries are left alone on
  // later starts.
  if (!product.Valid() || (product.GetString("Install Dir", install) && !install.IsEmpty())) return false;
  std::error_code error;
  const std::filesystem::path data =
      std::filesystem::path(programPath).parent_path().parent_path() / "share" / "layvane";
  // The overload with an error code answers false for a missing or unreadable folder instead of
  // throwing, so a program run outside an installation simply registers nothing.
  if (!std::filesystem::is_directory(data / "Libraries", error)) return false;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(data / "Libraries", error))
    if (entry.path().extension() == ".qcl") files.push_back(entry.path());
  // A directory is listed in no particular order; sorting makes the libraries register in the same
  // order on each machine.
  std::sort(files.begin(), files.end());
  bool any = false;
  for (const std::filesystem::path& file : files) {
    // A library names itself; one that does not open is no library to offer.
    LibraryC library;
    if (!library.Init(file.c_str(), nullptr)) continue;
    char key[40] = "";
    // Each library is filed under its own identifier as text, so two files with the same
    // identifier share one key and the later one in sorted order wins.
    CGUIDUtils::StringFromGUID(library.GetId(), key);
    CRegistry libraries(HKEY_LOCAL_MACHINE, "Libraries");
    if (!libraries.Valid() || !libraries.OpenKey(key, TRUE)) continue;
    libraries.SetString("Name", library.GetName());
    libraries.SetString("FileName", file.c_str());
    libraries.CloseKey();
    any = true;
  }
  // Written last and only after a library was registered. If none could be, the entry stays unset
  // and the next start tries again.
  if (any) product.SetString("Install Dir", data.c_str());
  return any;
}

void InstallModelHooks(bool bInstall) {
  if (!bInstall) {
    SetReductionMessagePump(nullptr);
    SetOptimizeDetailPrompt(nullptr);
    return;
  }
  // A reduction keeps the windows painted and stops on Escape.
  SetReductionMessagePump([] { return PumpPaintsWatchingEscape() ? FALSE : TRUE; });
  SetOptimizeDetailPrompt([](CReduceMesh& model, CCourseDocumentServices* pDocument) {
    COptimizeDetailDlg dialog(AfxGetMainWnd(), &model);
    // A cross-cast from the services interface to the document class; it gives null when the
    // object behind the interface is not a CDocument.
    dialog.m_pDocument = dynamic_cast<CDocument*>(pDocument);
    return static_cast<int>(dialog.DoModal());
  });
}

std::string HelpFilePath(const std::string& installFolder) { return installFolder + "\\bin\\DravikGolf.hlp"; }

BEGIN_MESSAGE_MAP(CLayvaneApp, CWinApp)
  ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
  ON_COMMAND(kCmdImportOlderCourse, OnImportOlderCourse)
  ON_UPDATE_COMMAND_UI(kCmdImportOlderCourse, OnUpdateImportOlderCourse)
END_MESSAGE_MAP()

CLayvaneApp::CLayvaneApp() : CWinApp("Course Layvane") {}

CLayvaneApp* GetLayvaneApp() { return dynamic_cast<CLayvaneApp*>(AfxGetApp()); }

void CLayvaneApp::ShowSplash() {
  const CSize picture = CSplashWnd::PictureSize();
  if (picture.cx <= 0 || picture.cy <= 0) return;
  const auto screenWidth = static_cast<short>(::GetSystemMetrics(SM_CXSCREEN));
  const auto screenHeight = static_cast<short>(::GetSystemMetrics(SM_CYSCREEN));
  // Half the screen less half the picture centres it: a 400 wide picture on a 1920 wide screen
  // starts at 960 - 200 = 760.
  const int left = screenWidth / 2 - picture.cx / 2;
  const int top = screenHeight / 2 - picture.cy / 2;
  auto* splash = new CSplashWnd;
  if (!splash->CreateEx(kSplashExStyle, nullptr, nullptr, kSplashStyle, left, top, picture.cx, picture.cy, nullptr,
                        nullptr)) {
    // g_pSplashWnd is set only after the window exists, so a failed splash leaves nothing for
    // DestroySplash to do and start-up goes on without it.
    delete splash;
    return;
  }
  splash->ShowWindow(SW_SHOW);
  splash->UpdateWindow();
  g_pSplashWnd = splash;
}

void CLayvaneApp::DestroySplash() {
  // Null when no splash was put up, which makes the call in InitInstance valid in either case.
  if (g_pSplashWnd == nullptr) return;
  if (g_pSplashWnd->m_hWnd) g_pSplashWnd->DestroyWindow();
  delete g_pSplashWnd;
  g_pSplashWnd = nullptr;
}

BOOL CLayvaneApp::InitInstance() {
  m_pScript = CScriptedSession::FromEnvironment();
  // Installed before the first message box can appear, so that even the administrator message
  // reaches the script's handler.
  if (m_pScript != nullptr) m_pScript->Install();

  // The editor writes the settings store and the shared data folder; without that it stops.
  if (!IsAdmin()) {
    AfxMessageBox(kNotAdministrator, MB_OK);
    return FALSE;
  }

  // An installed copy started for the first time registers what it was installed with.
  {
    std::error_code error;
    // The link names the running program itself, whatever the working folder or the name it was
    // started by; the data folder is then found relative to it.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) RegisterInstallation(program.string());
  }

  CCommandLineInfo commandLine;
  ParseCommandLine(commandLine);

  // One running copy per user: a later start hands its course to the running copy and ends.
  const std::string handedPath =
      commandLine.m_nShellCommand == CCommandLineInfo::FileOpen ? AbsolutePath(std::string(commandLine.m_strFileName))
                                                                : std::string();
  // The claim comes before any window is made, so a start that hands over its course ends without
  // showing one. A failed claim is treated like a first copy: the editor starts rather than
  // refusing to.
  switch (ClaimSingleInstance(kInstanceName, handedPath)) {
    case InstanceClaim::kFirst:
    case InstanceClaim::kFailed:
      break;
    case InstanceClaim::kHandedOver:
      return FALSE;
    case InstanceClaim::kUnanswered:
      std::fprintf(stderr, "layvane: another copy of the editor is running and does not answer\n");
      return FALSE;
  }

  ShowSplash();

  // The settings key has to be set before LoadStdProfileSettings below, which reads the recent
  // file list from under it.
  SetRegistryKey("Vornix\\Quelvor 06");
  {
    CRegistry product(HKEY_LOCAL_MACHINE, "");
    CString install;
    if (product.Valid()) product.GetString("Install Dir", install);
    m_strHelpPath = HelpFilePath(std::string(install));
    // The pointer refers to text held in a member, so it outlives this block; m_strHelpPath must
    // not be changed without setting the pointer again.
    m_pszHelpFilePath = m_strHelpPath.c_str();
  }
  LoadStdProfileSettings(4);

  InstallModelHooks(true);
  AddDocTemplate(new CSingleDocTemplate(kDocTemplate, RUNTIME_CLASS(CLayvaneDoc), RUNTIME_CLASS(CMainFrame),
                                        RUNTIME_CLASS(CLayvaneView)));

  // A start with a course skips the Begin Session dialog below. Otherwise the flag stays true
  // through ProcessShellCommand, which makes the first document an empty one.
  if (commandLine.m_nShellCommand == CCommandLineInfo::FileOpen) g_bStartingUp = false;
  const BOOL processed = ProcessShellCommand(commandLine);
  // The course is on the screen, or start-up failed: the splash picture goes either way.
  DestroySplash();
  if (!processed || m_pMainWnd == nullptr) return FALSE;

  if (g_bStartingUp) {
    if (CMainFrame* frame = GetMainFrame()) frame->SetFileOnlyMode(true);
    // Cleared before the dialog's choice is carried out, so that a new course chosen there is made
    // the normal way and not as the empty start-up document.
    g_bStartingUp = false;
    CBeginSessionDlg dialog(m_pMainWnd);
    const INT_PTR result = dialog.DoModal();
    if (const UINT command = CommandForBeginSession(result, dialog.m_nChoice); command != 0)
      m_pMainWnd->PostMessage(WM_COMMAND, command, 0);
  }

  m_pMainWnd->DragAcceptFiles(TRUE);
  // A failure here only switches sound off; start-up still succeeds.
  g_bSoundAvailable = m_audio.Initialize(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr) != 0 ? TRUE : FALSE;
  SoundEnabled = g_bSoundAvailable ? 1 : 0;
  g_bSoundInitialized = true;
  // The view warns once, after its first paint, that there is no sound.
  CLayvaneView::SetSoundUnavailable(!g_bSoundAvailable);
  BuildCosineTable();
  return TRUE;
}

int CLayvaneApp::Run() {
  // Installed here, the handler covers the message loop and what follows it. Its answer is not
  // looked at, so the loop runs even when no report could be written.
  InstallCrashHandler("main thread");
  const int code = CWinApp::Run();
  return m_pScript != nullptr ? m_pScript->ExitCode(code) : code;
}

void CLayvaneApp::TakeHandedOverPaths() {
  std::string path;
  // Several starts may have handed over paths since the last idle pass, so the queue is emptied.
  // An empty path only brings the window up.
  while (TakeInstanceMessage(&path)) {
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd) {
      if (::IsIconic(m_pMainWnd->m_hWnd)) m_pMainWnd->ShowWindow(SW_RESTORE);
      m_pMainWnd->BringWindowToTop();
      m_pMainWnd->SetForegroundWindow();
      m_pMainWnd->SetActiveWindow();
      m_pMainWnd->SetFocus();
    }
    if (!path.empty()) OpenDocumentFile(path.c_str());
  }
}

BOOL CLayvaneApp::OnIdle(LONG lCount) {
  BOOL more = FALSE;
  if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd)) {
    if (auto* view = dynamic_cast<CLayvaneView*>(frame->GetActiveView())) view->OnIdleWork();
    if (auto* doc = dynamic_cast<CLayvaneDoc*>(frame->GetActiveDocument())) doc->OnIdle();
  }
  TakeHandedOverPaths();
  // True while steps remain, which asks for another idle pass even when no message arrives;
  // without it the script would wait for input.
  if (m_pScript != nullptr && m_pScript->RunNextStep()) more = TRUE;
  // The base class is called first in the expression so that its idle work is done even when more
  // is already true.
  return CWinApp::OnIdle(lCount) || more;
}

int CLayvaneApp::ExitInstance() {
  FreeCosineTable();
  DeleteTextureCache();
  ReleaseSingleInstance();
  InstallModelHooks(false);
  DeleteCourseConverter();
  return CWinApp::ExitInstance();
}

void CLayvaneApp::OpenCourseDialog(bool bOpen) {
  CFileDialog dialog(TRUE, ".lyc", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kCourseFilter, m_pMainWnd);
  // Filter indexes count from 1 in kCourseFilter: 1 selects the *.lyc pair and 2 the *.dvh pair.
  dialog.m_ofn.nFilterIndex = bOpen ? 1 : 2;
  if (dialog.DoModal() != IDOK) return;
  OpenDocumentFile(dialog.GetPathName());
}

void CLayvaneApp::OnFileOpen() { OpenCourseDialog(true); }

void CLayvaneApp::OnImportOlderCourse() { OpenCourseDialog(false); }

void CLayvaneApp::OnUpdateImportOlderCourse(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
