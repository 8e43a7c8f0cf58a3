// The editor's one view: it hosts the display on its whole client area and the pane manager
// in which every pane lives, hands all mouse and key input to the manager, paints what the
// panes leave uncovered, drops mouse input while the document is busy, owns the Layers bar
// and carries the commands that drive the panes.
#pragma once

#include <memory>

#include "base/dx/Display.h"
#include "platform/mfc/CView.h"

class CCatalogDropTarget;
class CCmdUI;
class CLibrarianDlg;
class CEditorCameraManager;
class CLayersBar;
class CNewCourseWizardDlg;
class CTerrain;
class CViewDocument;
class CViewObjectServices;

// Posted by a paint to show the sound-device warning after the paint is over.
constexpr UINT WM_LAYVANE_SOUND_WARNING = WM_USER + 0x221;

class CLayvaneView : public CView {
  DECLARE_DYNCREATE(CLayvaneView)
 public:
  enum : UINT { IDD_LIBRARIAN = 283, IDD_WIZARD = 284, IDD_LAYERS = 287 };
  // Where the plan view floats when it has no stored place.
  static const CRect kDefaultFloatRect;

  CLayvaneView();
  ~CLayvaneView() override;
  // A command that runs ends the panes' drags first: what it does then stands on its own.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // The document as the panes see it; null when the view has none or it is not a course.
  CViewDocument* GetViewDocument() const;
  CEditorCameraManager* GetCameraManager() const { return m_pManager.get(); }
  CDisplay& GetDisplay() { return m_Display; }
  CLayersBar* GetLayersBar() const { return m_pLayersBar; }
  CLibrarianDlg* GetLibrarian() const { return m_pLibrarian; }
  CNewCourseWizardDlg* GetWizardWindow() const { return m_pWizardWindow; }

  // Shows or hides one of the view's tool windows when it exists.
  void ShowToolWindow(UINT dialogId, int show);
  // The idle work: keeps the Layers bar's boxes in step with the plan view.
  void OnIdleWork();
  // Paints the parts of the clip rectangle (client pixels) that no pane covers.
  void PaintBackground(const CRect& clip);
  // Whether the sound-device warning is wanted: the application's sound start failed.
  static void SetSoundUnavailable(bool unavailable);
  static bool IsSoundUnavailable() { return s_bSoundUnavailable; }
  // While the program still offers its start-up choice, the panes left open last time wait
  // for the next initial update.
  static void SetStartupChoicePending(bool pending) { s_bStartupChoicePending = pending; }

  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // The window arrangements of the Window menu, on the client rectangle.
  void Maximize();
  void Float();
  void Cascade();
  void Tile();
  void ToggleLayersBar();
  // Opens the Librarian with every library's pages, or shows or hides it once it is open.
  void ToggleLibrarian();
  // The New Course Wizard's window: made on first use, then shown and hidden; while the
  // wizard runs it stands along the right edge.
  void ToggleWizardWindow();
  // Shows the wizard's window, making it first when needed.
  void ShowWizardWindow();
  // Camera Properties: Cancel puts the eye back as it was.
  void OpenCameraProperties();
  void ChoosePanorama();
  void UseMetric();
  // The new-file command of the program, then the navigation pane reopened at the new
  // course's size.
  void NewCourse();
  // The terrain totals and memory of the course, in a message.
  void ShowCourseInfo();
  // Adds a library file chosen by the user to the document's list and registers it.
  void ImportLibrary();
  // Ends the New Course Wizard, after asking: the plan view comes back, every layout shape
  // shows its handles again and the undo steps of the wizard go.
  void CloseWizard();
  // Removes invalid points from every terrain object, after asking, and gives the terrain
  // objects that cannot be built any more back as layout shapes.
  void RepairCourse();
  // A damaged terrain object leaves its parent and comes back as the layout shape it was
  // made from; false (the terrain left as it is) when it has no parent or the document keeps
  // no shapes of its kind.
  static bool ReturnTerrainToShapes(CViewDocument& document, CTerrain* terrain);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnMove(int x, int y);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnRButtonDblClk(UINT flags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  afx_msg void OnKeyUp(UINT ch, UINT repeat, UINT flags);
  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnCancelMode();
  afx_msg LRESULT OnSoundWarning(WPARAM, LPARAM);
  // Every command of the view goes through these two; an id that is not the view's goes on
  // to the document.
  afx_msg BOOL OnViewCommand(UINT id);
  afx_msg void OnUpdateViewCommand(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()

 private:
  void RecreateBackground(int width, int height);
  // The wizard's window along the right edge of the client area, on the wizard's hole.
  void PlaceWizardWindow();
  void Arrange(const CRect& plan, bool leaveFullScreen);

  bool m_bSoundWarningShown = false;
  bool m_bSizeTracking = true;
  CDisplay m_Display;
  std::unique_ptr<CEditorCameraManager> m_pManager;
  std::unique_ptr<CViewObjectServices> m_pObjectServices;
  CDirectDrawSurface m_Background;
  CLayersBar* m_pLayersBar = nullptr;
  CLibrarianDlg* m_pLibrarian = nullptr;
  // Library items dragged from a catalog window land on the pane under the point.
  std::unique_ptr<CCatalogDropTarget> m_pDropTarget;
  CNewCourseWizardDlg* m_pWizardWindow = nullptr;
  static bool s_bReopenedPanes;
  static bool s_bStartupChoicePending;
  static bool s_bSoundUnavailable;
};
