// The New Course Wizard's plan view (pane 8), which answers for the plan view while the
// wizard runs. Three steps are built in, one for each kind of Power Catalog part; the active
// one sees the mouse first, and the plan view handles what it leaves.
#pragma once

#include "editor/cameras/CourseViewCamera.h"
#include "editor/wizard/WizardSteps.h"
#include "platform/mfc/CString.h"

// What the view asks of the wizard's window, so that the window follows the user's choice.
class CWizardWindowLink {
 public:
  virtual ~CWizardWindowLink() = default;
  virtual void SelectHole(int hole) = 0;
  virtual void SelectTab(int tab) = 0;
  // A hole tab, unless one already is.
  virtual void SelectHoleTab() = 0;
};

class CWizardViewCamera : public CCourseViewCamera {
 public:
  enum Tab : int { kTabPar3 = 0, kTabWater = 3, kTabForest = 4 };

  CWizardViewCamera(CDisplay& display, unsigned short type, DWORD styles, CCameraManager* manager,
                    CViewDocument* document, float viewRoll);
  ~CWizardViewCamera() override;

  // The camera manager puts the view in place: no step, hole 1, and the course location asked.
  virtual void ResetToFirstStep() { Init(); }
  void Init();
  // Asks for the course location (the Course Location dialog); it stays empty on cancel.
  void ChooseLocation();
  const CString& GetLocation() const { return m_strLocation; }
  void SetLocation(const CString& location) { m_strLocation = location; }
  // The active step's Apply; a finished step is no longer active.
  void ApplyStep();
  // The active step's Delete; then no step is active.
  void DeleteStep() { DeleteSelection(); }
  // Makes the hole (0..17) current and tells the wizard's window.
  void SetHole(int hole);
  int GetHole() const { return m_nHole; }
  CWizardStep* GetActiveStep() const { return m_pActiveStep; }
  void SetWindowLink(CWizardWindowLink* link) { m_pWindow = link; }
  CHoleStep& HoleStep() { return m_holeStep; }
  CWaterStep& WaterStep() { return m_waterStep; }
  CTreeStep& TreeStep() { return m_treeStep; }
  // Makes the step active; the step that was active first drops what it placed.
  void Activate(CWizardStep* step);

  // ---- the plan view's operations, with the steps ----
  void OnKeyUp(UINT ch, UINT repeat, UINT flags) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  bool UpdateCursor() override;
  bool SelectInRect(const CRect& rect) override;
  bool SelectAt(const CPoint& point) override;
  bool UpdateHover(const CPoint& point) override;
  BOOL DropCatalogItem(int x, int y, CLibraryItem* item) override;
  bool ShowContextMenu(const CPoint&) override { return false; }
  bool DropLandShapeAt(const CPoint& point) override;
  bool DropSelectedShapes() override;
  bool BeginDrag(const CPoint& point) override;
  bool DragTo(const CPoint& point) override;
  void DrawOverlays(CDC* dc) override;
  void DeleteSelection() override;
  bool BeginRotate(const CPoint& point) override;
  bool RotateTo(const CPoint& point) override;

  // ---- for the steps ----
  using CEditCamera::GiveCapture;
  using CEditCamera::TakeCapture;
  using CEditCamera::MarkModified;
  // The water texture test of a terrain object.
  bool IsLake(CTerrain* terrain);

 private:
  CString m_strLocation;
  int m_nHole = 0;
  CWizardStep* m_pActiveStep = nullptr;
  CHoleStep m_holeStep;
  CWaterStep m_waterStep;
  CTreeStep m_treeStep;
  CWizardWindowLink* m_pWindow = nullptr;
};
