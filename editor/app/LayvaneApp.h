#pragma once
// The editor's application object: start-up (the writable-settings check, one running copy
// per user, the splash picture, the document template, the first course or the Begin Session
// choice, sound), the main loop inside the crash report, idle work and shut-down.

#include <string>

#include "base/sound/AudioServices.h"
#include "platform/mfc/CWinApp.h"

class CScriptedSession;
class CWnd;

// Start-up is still under way: a new document is made empty, without the New Course dialog.
extern bool g_bStartingUp;
// The main window of a running copy that this start handed over to; unused on this system,
// where the running copy is reached through its socket and raises its own window.
extern CWnd* g_pFoundInstance;
extern bool g_bSoundInitialized;

// The command the Begin Session choice leads to (0: none), for the dialog's result and choice.
UINT CommandForBeginSession(INT_PTR dialogResult, int choice);
// When the settings store names no installation yet: registers the object libraries of the
// data folder that an installation keeps beside its program (<prefix>/share/layvane for
// <prefix>/bin/layvane) and that folder as the installation's, as an installer would have.
// True when it registered something.
bool RegisterInstallation(const std::string& programPath);
// Installs (or takes back) what the course model calls on the program for: the message pump
// of long reductions and the Optimize Detail dialog.
void InstallModelHooks(bool bInstall);
// The help file's path from the installation folder ("" when it is not known).
std::string HelpFilePath(const std::string& installFolder);

class CLayvaneApp : public CWinApp {
 public:
  enum : UINT { kCmdImportOlderCourse = 32961, kDocTemplate = 128 };

  CLayvaneApp();

  BOOL InitInstance() override;
  int Run() override;
  BOOL OnIdle(LONG lCount) override;
  int ExitInstance() override;

  // The File Open dialog (bOpen) or the older editor's import.
  void OpenCourseDialog(bool bOpen);
  AudioServices& GetAudioServices() { return m_audio; }

 protected:
  afx_msg void OnFileOpen();
  afx_msg void OnImportOlderCourse();
  afx_msg void OnUpdateImportOlderCourse(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowSplash();
  void DestroySplash();
  // A path handed over by a later start: the course opens here and the window comes up.
  void TakeHandedOverPaths();

  AudioServices m_audio;
  CScriptedSession* m_pScript = nullptr;
  std::string m_strHelpPath;
};

CLayvaneApp* GetLayvaneApp();
