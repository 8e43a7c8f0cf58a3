#pragma once
// The editor's main window: status bar with the tool-mode, cursor and point-count read-outs,
// five docking tool bars, three menu modes and the busy state.

#include <string>

#include "platform/mfc/CFrameWnd.h"
#include "editor/frame/StatusProgress.h"
#include "platform/mfc/Controls.h"
#include "platform/mfc/CToolBar.h"
#include "platform/win32/Messages.h"

class CMainStatusBar : public CStatusBar {
 protected:
  afx_msg LRESULT OnHelpHitTest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

class CMainToolBar : public CToolBar {
 protected:
  afx_msg LRESULT OnHelpHitTest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

// The read-out of a cursor position given in inches: metres and centimetres when metric,
// else feet and inches. The labels are the position and elevation words.
std::string FormatCursorReadout(float x, float y, float z, bool metric, const char* positionLabel,
                                const char* elevationLabel, const char* metreWord, const char* centimetreWord);

// Width of the text on the status bar in the given font (the bar's own when null), drawing it
// at drawAt first when that is given.
int StatusBarText(CStatusBar& bar, HGDIOBJ font, const char* text, const POINT* drawAt = nullptr);

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  CMainFrame();
  ~CMainFrame() override;

  enum : UINT {
    kMenuFull = 128,
    kMenuWizard = 282,
    kMenuFileOnly = 292,
    kIndicatorTool = 104,
    kIndicatorPosition = 105,
    kIndicatorPointCount = 116,
  };

  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

  void SetToolText(LPCSTR text);
  void ShowCursorPosition(float x, float y, float z, int pointCount);
  void EnableCommands(bool enable);
  void SetWizardMode(bool wizard);
  void SetFileOnlyMode(bool fileOnly);

  // The float button at the right end of the menu bar exists only while the plan view fills
  // the whole work area; the view reports that state here and the button follows it.
  void SetPlanViewFillsWorkArea(bool fills);
  bool PlanViewFillsWorkArea() const { return m_bPlanViewFills; }
  void RedrawFloatButton();
  CButton& GetFloatButton() { return m_wndFloatButton; }
  CStatusBarProgressDisplay& GetProgressDisplay() { return m_progressDisplay; }

  bool IsStatusBarReady() const { return m_bStatusBarReady; }
  CStatusBar& GetStatusBar() { return m_wndStatusBar; }
  // Bars 1 to 5 by number (1 File, 2 Course Tools, 3 Window, 4 Navigation, 5 the wizard's).
  CToolBar& GetBar(int number);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg void OnViewBar(UINT nID);
  afx_msg void OnUpdateViewBar(CCmdUI* pCmdUI);
  afx_msg void OnAppAbout();
  afx_msg void OnHelpContents();
  afx_msg void OnFloatButton();

 private:
  CControlBar* BarForCommand(UINT nID);
  void InstallMenu(UINT menuId);
  void ShowBars(bool mainBars, bool wizardBar);

  bool m_bStatusBarReady = false;
  bool m_bPlanViewFills = false;
  CButton m_wndFloatButton;
  CStatusBarProgressDisplay m_progressDisplay;
  CMainStatusBar m_wndStatusBar;
  CMainToolBar m_bars[5];  // bars 1 to 5

  DECLARE_MESSAGE_MAP()
};

// The application's main frame, when there is one.
CMainFrame* GetMainFrame();
