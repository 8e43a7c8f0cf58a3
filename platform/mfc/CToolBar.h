// Control bars: tool bars with command buttons and the status bar with its panes. Both
// bring their items up to date from the frame's update handlers while the program idles.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"

class CFrameWnd;

#define CBRS_ALIGN_LEFT 0x1000u
#define CBRS_ALIGN_TOP 0x2000u
#define CBRS_ALIGN_RIGHT 0x4000u
#define CBRS_ALIGN_BOTTOM 0x8000u
#define CBRS_ALIGN_ANY 0xF000u
#define CBRS_BORDER_LEFT 0x0100u
#define CBRS_BORDER_TOP 0x0200u
#define CBRS_BORDER_RIGHT 0x0400u
#define CBRS_BORDER_BOTTOM 0x0800u
#define CBRS_BORDER_ANY 0x0F00u
#define CBRS_TOOLTIPS 0x0010u
#define CBRS_FLYBY 0x0020u
#define CBRS_FLOAT_MULTI 0x0040u
#define CBRS_BORDER_3D 0x0080u
#define CBRS_HIDE_INPLACE 0x0008u
#define CBRS_SIZE_DYNAMIC 0x0004u
#define CBRS_SIZE_FIXED 0x0002u
#define CBRS_FLOATING 0x0001u
#define CBRS_GRIPPER 0x00400000u
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_NOALIGN 0x00000000u
#define CBRS_ALL 0x0040FFFFu
#define TBSTYLE_FLAT 0x0800u
#define TBSTYLE_TRANSPARENT 0x8000u

#define TBBS_BUTTON 0x0000u
#define TBBS_SEPARATOR 0x0001u
#define TBBS_CHECKBOX 0x0002u
#define TBBS_GROUP 0x0004u
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_CHECKED 0x0100u
#define TBBS_PRESSED 0x0200u
#define TBBS_DISABLED 0x0400u
#define TBBS_INDETERMINATE 0x0800u
#define TBBS_HIDDEN 0x1000u

#define SBPS_NORMAL 0x0000u
#define SBPS_NOBORDERS 0x0100u
#define SBPS_POPOUT 0x0200u
#define SBPS_OWNERDRAW 0x1000u
#define SBPS_DISABLED 0x04000000u
#define SBPS_STRETCH 0x08000000u

#define AFX_IDW_DOCKBAR_TOP 0xE81B
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)
 public:
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
  void EnableDocking(DWORD dwDockStyle);
  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  BOOL IsVisible() const { return IsWindowVisible(); }
  virtual int GetCount() const = 0;
  CFrameWnd* m_pDockSite = nullptr;
  DWORD m_dwStyle = 0;
  DWORD m_dwDockStyle = 0;

 protected:
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM);
  BOOL CreateBar(LPCSTR className, CWnd* pParentWnd, DWORD dwStyle, UINT nID);
  DECLARE_MESSAGE_MAP()
};

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)
 public:
  CToolBar();
  ~CToolBar() override;
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                UINT nID = AFX_IDW_TOOLBAR);
  // The tool bar resource (RT_TOOLBAR: version 1, button width and height, count, the
  // command ids with 0 for separators) and its bitmap (RT_BITMAP, the buttons side by side).
  BOOL LoadToolBar(UINT nIDResource);
  BOOL LoadToolBar(LPCSTR lpszResourceName);
  // Images from an image file's bytes (PNG, BMP), buttons of the given size side by side.
  BOOL SetBitmapData(const void* data, size_t size, int buttonWidth, int buttonHeight);
  BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
  UINT GetItemID(int nIndex) const;
  int CommandToIndex(UINT nIDFind) const;
  UINT GetButtonStyle(int nIndex) const;
  void SetButtonStyle(int nIndex, UINT nStyle);
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  int GetCount() const override { return static_cast<int>(m_buttons.size()); }
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  // Presses a button as a user would (tests).
  void PressButton(int nIndex);

  struct Button {
    UINT id = 0;
    UINT style = 0;
    int image = -1;
  };
  std::vector<Button> m_buttons;

 private:
  void Rebuild();
  struct Images;
  Images* m_images;
};

class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)
 public:
  CStatusBar();
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
  // Panes by id: ID_SEPARATOR is the message pane (it stretches); the others show their
  // string resource, as wide as that text.
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
  BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
  CString GetPaneText(int nIndex) const;
  void GetPaneText(int nIndex, CString& rString) const;
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
  UINT GetItemID(int nIndex) const;
  int CommandToIndex(UINT nIDFind) const;
  // In the bar's client coordinates, for controls placed over a pane.
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  int GetCount() const override { return static_cast<int>(m_panes.size()); }
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

  struct Pane {
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    std::string text;
    bool shown = true;
  };
  std::vector<Pane> m_panes;

 private:
  void Rebuild();
  void Show(int index);
};
