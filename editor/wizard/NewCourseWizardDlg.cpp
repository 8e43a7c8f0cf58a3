/*
 * Drives the wizard's camera view from a tool window and lets that view steer the window in
 * return. Apply, Delete and the hole list look the view up through GetWizardView on each use, so
 * they do nothing while the wizard view is not shown. SetDocument hands the window to the view as
 * its link, through which the view picks the hole and the tab, and the destructor withdraws it.
 * OnInitDialog measures the layout distances that OnSize needs later. Holes are counted from zero,
 * the same as the combo box's index.
 */
#include "editor/wizard/NewCourseWizardDlg.h"

#include <string>

#include "editor/view/EditorCameraManager.h"
#include "editor/view/LayvaneView.h"
#include "editor/view/ViewDocument.h"

namespace {

// The controls that keep their distance from the window's bottom edge when it is sized.
constexpr UINT kBottomControls[] = {CNewCourseWizardDlg::IDC_DELETE, CNewCourseWizardDlg::IDC_APPLY,
                                    CNewCourseWizardDlg::IDC_FINISH, CNewCourseWizardDlg::IDC_HOLES,
                                    CNewCourseWizardDlg::IDC_HOLE_LABEL, CNewCourseWizardDlg::IDC_HINT,
                                    CNewCourseWizardDlg::IDC_STATUS};
constexpr int kHoleTabs = 3;

}  // namespace

BEGIN_MESSAGE_MAP(CNewCourseWizardDlg, CLibrarianDlg)
  ON_BN_CLICKED(CNewCourseWizardDlg::IDC_APPLY, OnApply)
  ON_BN_CLICKED(CNewCourseWizardDlg::IDC_DELETE, OnDelete)
  ON_BN_CLICKED(CNewCourseWizardDlg::IDC_FINISH, OnFinish)
  ON_CBN_SELCHANGE(CNewCourseWizardDlg::IDC_HOLES, OnHoleChanged)
  ON_WM_SIZE()
END_MESSAGE_MAP()

// Made here, not by the Librarian's constructor, so that the window made is the Power Catalog.
CNewCourseWizardDlg::CNewCourseWizardDlg(UINT dialogId, CWnd* parent) : CLibrarianDlg(dialogId, parent, FALSE) {
  // Creating the window can run OnInitDialog and the data exchange at once. In this body the
  // members are already built and virtual calls reach this class's overrides.
  Create(dialogId, parent);
}

CNewCourseWizardDlg::~CNewCourseWizardDlg() {
  // The view was given this object's address in SetDocument, so it is withdrawn before the object
  // is gone.
  if (CWizardViewCamera* wizard = GetWizardView()) wizard->SetWindowLink(nullptr);
}

void CNewCourseWizardDlg::DoDataExchange(CDataExchange* dx) {
  CLibrarianDlg::DoDataExchange(dx);
  DDX_Control(dx, IDC_HOLES, m_Holes);
}

BOOL CNewCourseWizardDlg::OnInitDialog() {
  CLibrarianDlg::OnInitDialog();
  // The list's entries come with the dialog; a template without them still lists the holes.
  if (m_Holes.m_hWnd && m_Holes.GetCount() == 0)
    for (int hole = 1; hole <= CCoursePositionInfo::kHoleCount; ++hole) m_Holes.AddString(std::to_string(hole).c_str());
  CRect client, outer;
  GetClientRect(&client);
  GetWindowRect(&outer);
  m_InitialSize = CSize(client.Width(), client.Height());
  m_nLayoutWidth = outer.Width();
  // The tabs and the catalog are the Librarian's to size.
  for (UINT id : kBottomControls)
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) {
      CRect rect;
      control->GetWindowRect(&rect);
      ScreenToClient(&rect);
      // With the client's bottom at 600 and a control's at 590 the gap is 10. Both are in client
      // coordinates, which is why the rectangle is converted first.
      m_BottomGaps[id] = client.bottom - rect.bottom;
    }
  return TRUE;
}

void CNewCourseWizardDlg::SetDocument(CViewDocument* document, CLayvaneView* view) {
  // The base call comes first because GetWizardView reads the m_pView that it stores.
  CLibrarianDlg::SetDocument(document, view);
  if (CWizardViewCamera* wizard = GetWizardView()) {
    wizard->SetWindowLink(this);
    SelectHole(wizard->GetHole());
  }
}

// Looked up afresh each time rather than kept, since the camera in that place changes when the
// wizard opens or closes. Callers must test for null.
CWizardViewCamera* CNewCourseWizardDlg::GetWizardView() const {
  CEditorCameraManager* manager = m_pView ? m_pView->GetCameraManager() : nullptr;
  if (!manager || !manager->IsWizardViewShown()) return nullptr;
  return dynamic_cast<CWizardViewCamera*>(manager->GetCourseViewCamera());
}

CPowerCatalogItem* CNewCourseWizardDlg::GetItem(int page, int index) const {
  CPowerCatalog* catalog = GetPowerCatalog();
  return catalog ? catalog->GetItem(page, index) : nullptr;
}

int CNewCourseWizardDlg::GetSelectedTab() { return m_Tabs.m_hWnd ? m_Tabs.GetCurSel() : -1; }

void CNewCourseWizardDlg::UpdateButtons() {
  CWizardViewCamera* wizard = GetWizardView();
  CWizardStep* step = wizard ? wizard->GetActiveStep() : nullptr;
  const int tab = GetSelectedTab();
  const bool holeTab = tab >= 0 && tab < kHoleTabs;
  // Zero stands for a tab that no step serves, which leaves both buttons disabled. On the forest
  // tab with the tree step active but no floating shape, Delete is enabled and Apply is not.
  int wanted = 0;
  if (holeTab)
    wanted = CWizardStep::kHoleStep;
  else if (tab == CWizardViewCamera::kTabWater)
    wanted = CWizardStep::kWaterStep;
  else if (tab == CWizardViewCamera::kTabForest)
    wanted = CWizardStep::kTreeStep;
  for (UINT id : {IDC_HOLE_LABEL, IDC_HOLES})
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->ShowWindow(holeTab ? SW_SHOW : SW_HIDE);
  const bool enabled = step && wanted != 0 && step->GetKind() == wanted;
  // A forest is planted in the one floating shape.
  const bool apply = enabled && (wanted != CWizardStep::kTreeStep || (m_pDocument && m_pDocument->GetLandShapeCount() > 0));
  if (CWnd* button = GetDlgItem(IDC_APPLY)) button->EnableWindow(apply ? TRUE : FALSE);
  if (CWnd* button = GetDlgItem(IDC_DELETE)) button->EnableWindow(enabled ? TRUE : FALSE);
}

void CNewCourseWizardDlg::SelectHole(int hole) {
  if (m_Holes.m_hWnd) m_Holes.SetCurSel(hole);
}

void CNewCourseWizardDlg::SelectTab(int tab) {
  // Choosing the tab that is already current ends here, so the base does not go through its
  // selection again.
  if (!m_Tabs.m_hWnd || tab < 0 || tab >= m_Tabs.GetItemCount() || m_Tabs.GetCurSel() == tab) return;
  CLibrarianDlg::SelectTab(tab);
}

void CNewCourseWizardDlg::SelectHoleTab() {
  const int tab = GetSelectedTab();
  if (tab < 0 || tab >= kHoleTabs) SelectTab(0);
}

BOOL CNewCourseWizardDlg::PreTranslateMessage(MSG* msg) {
  // Escape and Enter would end a dialog; this one ends with Finish.
  if (msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN) && GetWizardView())
    return TRUE;
  return CLibrarianDlg::PreTranslateMessage(msg);
}

void CNewCourseWizardDlg::OnApply() {
  if (CWizardViewCamera* wizard = GetWizardView()) wizard->ApplyStep();
}

void CNewCourseWizardDlg::OnDelete() {
  if (CWizardViewCamera* wizard = GetWizardView()) wizard->DeleteStep();
}

void CNewCourseWizardDlg::OnFinish() {
  if (m_pView) m_pView->CloseWizard();
}

void CNewCourseWizardDlg::OnHoleChanged() {
  CWizardViewCamera* wizard = GetWizardView();
  // An index of -1 means that nothing is selected. Otherwise the index is the hole itself: the
  // entry "1" selects hole 0.
  if (wizard && m_Holes.m_hWnd && m_Holes.GetCurSel() >= 0) wizard->SetHole(m_Holes.GetCurSel());
}

void CNewCourseWizardDlg::OnSize(UINT type, int cx, int cy) {
  CLibrarianDlg::OnSize(type, cx, cy);
  // Sizes can arrive before OnInitDialog has measured anything, and a minimized window has no
  // useful height.
  if (type != SIZE_RESTORED || m_InitialSize.cx == 0 || m_BottomGaps.empty()) return;
  for (const auto& [id, gap] : m_BottomGaps) {
    CWnd* control = GetDlgItem(static_cast<int>(id));
    if (!control) continue;
    CRect rect;
    control->GetWindowRect(&rect);
    ScreenToClient(&rect);
    const int height = rect.Height();
    // The height is kept and only the position changes: with cy 700, a gap of 10 and a height of
    // 24, the control runs from 676 to 690 less its own 14 of spare, that is from 666 to 690.
    rect.bottom = cy - gap;
    rect.top = rect.bottom - height;
    control->MoveWindow(&rect);
  }
}
