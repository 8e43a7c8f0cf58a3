/*
 * Turns the view's command ids into calls on the panes, the document and the view's tool windows,
 * and works out whether each menu item is enabled or checked. Execute and Query both build a
 * Context first, a short-lived set of pointers to whatever is open, then take the shape-drawing
 * ids through ShapeKindOf and the others through a switch. Nothing is kept here between calls:
 * tool mode, edit state and display flags live in the manager, the panes and the document, so the
 * check marks Query reports are read from the same places Execute changes. A command added to
 * Execute usually needs a matching case in Query.
 */
#include "editor/dialogs/PlanViewDialogs.h"
#include "editor/view/ViewCommands.h"

#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/PerspectiveViewCamera.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/catalog/LibrarianDlg.h"
#include "editor/view/LayersBar.h"
#include "editor/wizard/NewCourseWizardDlg.h"
#include "editor/view/ViewCommandIds.h"
#include "editor/view/LayvaneView.h"
#include "editor/view/ViewDocument.h"
#include "language/Language.h"
#include "model/objects/CObjectManager.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/TerrainObject.h"
#include "platform/mfc/CWinApp.h"

namespace viewcmd {

namespace {

using Manager = CEditorCameraManager;

// The kinds of placed object the selection commands take: course objects and structures.
constexpr int kObjectKindCourse = CTerrainObject::kTree;
// Query passes the same two kinds to HasObjectsOfKind that Execute passes to SelectAll, so a
// selection command is offered for the very kind it will select.
constexpr int kObjectKindStructure = CTerrainObject::kStructure;

// The pieces of the editor a command asks about, each null when absent.
struct Context {
  // The pane pointers stay null when there is no manager. They are read once, so a command that
  // opens or closes a pane leaves them out of date; build a new Context for each command rather
  // than keeping one.
  explicit Context(CLayvaneView& v)
      : view(v), document(v.GetViewDocument()), manager(v.GetCameraManager()) {
    if (manager) {
      plan = manager->GetCourseViewCamera();
      perspective = manager->GetPerspectiveCamera();
      navigation = manager->GetNavigationCamera();
      context = manager->GetContextCamera();
    }
  }
  // With no document this is false, which Query turns into "no tool in the way". A command that
  // needs a document or a pane must therefore test for it separately.
  bool ToolActive() const { return document && document->IsToolActive(); }
  // This and the two getters below ask the manager at every call, unlike the pointers. After
  // CancelTool or SetToolMode the same Context already gives the new value, so compare the mode
  // before changing it.
  int Mode() const { return manager ? manager->GetToolMode() : Manager::kToolSelect; }
  int Kind() const { return manager ? manager->GetShapeKind() : Manager::kShapeNone; }
  int EditState() const { return manager ? manager->GetEditState() : Manager::kEditNone; }
  // PeekObjectManager may give null, which counts as no forest tool open, so asking for a menu
  // state does not depend on an object manager being there.
  bool ForestToolOpen() const {
    CObjectManager* objects = PeekObjectManager();
    return objects && objects->GetForestTool();
  }

  CLayvaneView& view;
  CViewDocument* document;
  CEditorCameraManager* manager;
  CCourseViewCamera* plan = nullptr;
  CPerspectiveViewCamera* perspective = nullptr;
  CNavigationViewCamera* navigation = nullptr;
  CEditCamera* context = nullptr;
};

// A tool command: the same tool again goes back to selecting.
void ToggleTool(Context& c, int mode, bool sameModeToo = false) {
  // Without a plan view the command does nothing, yet Execute still reports it as handled.
  if (!c.plan) return;
  // sameModeToo lets a second mode count as the same tool. The zoom command asks for kToolZoomIn
  // and passes true while the mode is kToolZoomOut: the modes differ, but the press still goes
  // back to selecting instead of starting to zoom in.
  if (c.Mode() == mode || sameModeToo) {
    c.plan->SetSelectMode();
    return;
  }
  // The cancel has to come first so that it meets the tool that is still running; after
  // SetToolMode it would act on the one just chosen.
  c.plan->CancelTool();
  c.plan->SetToolMode(mode);
}

// All shape commands share the one mode kToolFreehand, so the mode alone cannot tell which of them
// is running; the kind must match as well.
void ToggleShape(Context& c, int kind) {
  if (!c.plan) return;
  // While a path is being drawn, ID_TOOLS_PATH matches mode and kind and cancels, but
  // ID_TOOLS_HAZARD differs in kind and goes to BeginShape, with no CancelTool from here.
  if (c.Mode() == Manager::kToolFreehand && c.Kind() == kind)
    c.plan->CancelTool();
  else
    c.plan->BeginShape(kind);
}

// kShapeNone doubles as the answer "not a shape command". Execute and Query use the result
// directly as a condition, so kShapeNone must be zero and every other kind non-zero.
int ShapeKindOf(UINT id) {
  switch (id) {
    case ID_TOOLS_LAND_SHAPE: return Manager::kShapeLand;
    case ID_TOOLS_PATH: return Manager::kShapePath;
    case ID_TOOLS_HAZARD: return Manager::kShapeHazard;
    case ID_TOOLS_PERIMETER: return Manager::kShapePerimeter;
    case ID_TOOLS_LASSO: return Manager::kShapeLasso;
    default: return Manager::kShapeNone;
  }
}

// A plan-view display switch flipped, then shown.
void Flip(BYTE& flag) { flag = flag ? 0 : 1; }

// Used after changes to the grid, the mesh and the placed objects, where the plan view itself is
// redrawn. The switches for hazards, holes, sounds and perimeter call RefreshOverlay instead.
void RedrawPlan(Context& c) {
  if (c.document) c.document->RedrawCameras(nullptr, CCourseDocumentServices::kPlanView, false);
}

}  // namespace

// An id for which this gave true would be swallowed by Execute without any effect, and Query would
// return it as known with the other State defaults untouched.
bool IsPending(UINT) {
  // Every command of the view has its handler now.
  return false;
}

// Returns true for every id it recognises, even when the pane it needs is absent and nothing
// happens; false means only that the id is not the view's. Whether a command should be offered is
// left to Query: the checks here are mostly for missing panes.
bool Execute(CLayvaneView& view, UINT id) {
  Context c(view);
  if (IsPending(id)) return true;
  // Shape ids are settled before the switch, so a case added below for one of them would never be
  // reached.
  if (const int kind = ShapeKindOf(id)) {
    ToggleShape(c, kind);
    return true;
  }
  CCourseViewCamera* plan = c.plan;
  switch (id) {
    // ---- tools ----
    case ID_ZOOM_IN_OUT:
      // The third argument makes both zoom modes one command: from either of them a press ends
      // zooming, and from any other mode it starts with zooming in.
      ToggleTool(c, Manager::kToolZoomIn, c.Mode() == Manager::kToolZoomOut);
      return true;
    case ID_SCROLL_HAND: ToggleTool(c, Manager::kToolHandScroll); return true;
    case ID_ZOOM_SELECT: ToggleTool(c, Manager::kToolSelectZoom); return true;
    case ID_ZOOM_CANCEL: if (plan) plan->Navigate(11); return true;
    // Step 3 moves the plan view's centre towards smaller x, which is to the left on screen.
    case ID_SCROLL_LEFT: if (plan) plan->Navigate(3); return true;
    case ID_SCROLL_RIGHT: if (plan) plan->Navigate(2); return true;
    case ID_SCROLL_UP: if (plan) plan->Navigate(0); return true;
    case ID_SCROLL_DOWN: if (plan) plan->Navigate(1); return true;
    case ID_TOOLS_ROTATE:
      if (plan) {
        // The centre is set before the tool is toggled, so it is in place when rotation starts.
        // This also runs on the press that ends the tool, and the overlay is refreshed both ways.
        plan->SetRotationCentre();
        ToggleTool(c, Manager::kToolRotate);
        plan->RefreshOverlay();
      }
      return true;
    case ID_TOOLS_MEASURE: ToggleTool(c, Manager::kToolMeasure); return true;
    case ID_TOOLS_HILL:
    case ID_TOOLS_BUNKER:
    // ChangeElevation receives the command id itself and has to tell the three apart by it, so a
    // new id sharing this case must be known there too.
    case ID_TOOLS_SLOPE: if (plan) plan->ChangeElevation(id); return true;
    case ID_TOOLS_SMOOTH: if (plan) plan->SmoothLand(); return true;
    case ID_TOOLS_FLATTEN: if (plan) plan->FlattenLand(); return true;
    case ID_TOOLS_HOLE_DEFINITION: if (plan) plan->ToggleHoleTool(); return true;
    case ID_TOOLS_FOREST: if (plan) GetObjectManager()->ToggleForestTool(plan); return true;
    case ID_TOOLS_CLICK_OBJECT: if (plan) GetObjectManager()->ToggleClickPlacement(); return true;

    // ---- selection ----
    case ID_EDIT_DELETE: if (plan) plan->DeleteSelection(); return true;
    case ID_EDIT_DUPLICATE: if (plan) plan->DuplicateSelection(); return true;
    case ID_SELECT_LAND_SHAPES: if (plan) plan->SelectAllLandShapes(true); return true;
    case ID_SELECT_HAZARDS: if (plan) plan->SelectAllHazards(); return true;
    case ID_SELECT_PATHS: if (plan) plan->SelectAllPaths(); return true;
    case ID_SELECT_SOUNDS: if (plan) plan->SelectAllSounds(); return true;
    case ID_SELECT_OBJECTS:
    case ID_SELECT_STRUCTURES:
      if (plan) {
        // The object manager makes this selection, not the plan view, so the plan view's overlay
        // has to be refreshed here to follow it.
        GetObjectManager()->SelectAll(id == ID_SELECT_OBJECTS ? kObjectKindCourse : kObjectKindStructure);
        plan->RefreshOverlay();
      }
      return true;
    case ID_OBJECT_DELETE:
      if (plan) {
        GetObjectManager()->DeleteSelection(nullptr, FALSE);
        // The deletion goes through the object manager, so the plan view is redrawn from here
        // afterwards.
        RedrawPlan(c);
      }
      return true;
    case ID_OBJECT_PROPERTIES: if (plan) GetObjectManager()->EditProperties(); return true;
    case ID_EDIT_DROP_SHAPES: if (plan) plan->DropSelectedShapes(); return true;
    case ID_VIEW_AUTO_FOCUS: if (plan) plan->FocusCameraOnSelection(); return true;
    case ID_VIEW_CENTER_CAMERA: if (c.perspective) c.perspective->CenterCamera(); return true;

    // ---- context menus ----
    case ID_TERRAIN_DELETE:
      // The two deletes are tried in order: only when DeleteContextTerrain returns false is the
      // path terrain tried, so one command never asks for both after a success. With no plan view
      // neither runs.
      if (plan && !plan->DeleteContextTerrain()) plan->DeleteContextPathTerrain();
      return true;
    case ID_TERRAIN_DELETE_CHILDREN:
      // The same fallback as for the plain delete: the path version runs only after the first one
      // returned false.
      if (plan && !plan->DeleteContextTerrainWithChildren()) plan->DeleteContextPathTerrainWithChildren();
      return true;
    case ID_TERRAIN_DUPLICATE: if (plan) plan->DuplicateContextTerrain(); return true;
    case ID_TERRAIN_USE_AS_SHAPE: if (plan) plan->UseContextTerrainAsShape(); return true;
    case ID_TERRAIN_PICK_UP: if (plan) plan->PickUpContextTerrain(); return true;
    case ID_TERRAIN_PICK_UP_CHILDREN: if (plan) plan->PickUpContextTerrainWithChildren(); return true;
    case ID_TERRAIN_PROPERTIES: if (plan) plan->EditContextTerrainProperties(); return true;
    case ID_TERRAIN_OPTIMIZE_DETAIL: if (plan) plan->OptimizeContextTerrain(); return true;
    // The layout commands go to the pane GetContextCamera names, which need not be the plan view;
    // the path, hazard and sound commands below go to the plan view.
    case ID_LAYOUT_DELETE: if (c.context) c.context->DeleteLandShape(); return true;
    case ID_LAYOUT_DUPLICATE: if (c.context) c.context->DuplicateLandShape(); return true;
    case ID_LAYOUT_DROP: if (c.context) c.context->DropLandShape(); return true;
    case ID_LAYOUT_PROPERTIES: if (c.context) c.context->EditLandShapeProperties(); return true;
    case ID_LAYOUT_HANDLE_DELETE: if (c.context) c.context->DeleteLandShapePoint(); return true;
    case ID_LAYOUT_HANDLE_DUPLICATE: if (c.context) c.context->DuplicateLandShapePoint(); return true;
    case ID_PATH_DELETE: if (plan) plan->DeleteContextPath(); return true;
    case ID_PATH_DUPLICATE: if (plan) plan->DuplicateContextPath(); return true;
    case ID_PATH_DROP: if (plan) plan->DropContextPath(); return true;
    case ID_PATH_PROPERTIES: if (plan) plan->EditPathProperties(); return true;
    case ID_PATH_HANDLE_DELETE: if (plan) plan->DeletePathPoint(); return true;
    case ID_PATH_HANDLE_DUPLICATE: if (plan) plan->DuplicatePathPoint(); return true;
    case ID_HAZARD_DELETE: if (plan) plan->DeleteContextHazard(); return true;
    case ID_HAZARD_DUPLICATE: if (plan) plan->DuplicateContextHazard(); return true;
    case ID_HAZARD_HANDLE_DELETE: if (plan) plan->DeleteHazardPoint(); return true;
    case ID_HAZARD_HANDLE_DUPLICATE: if (plan) plan->DuplicateHazardPoint(); return true;
    case ID_SOUND_DELETE: if (plan) plan->DeleteSoundsCommand(); return true;
    case ID_SOUND_DUPLICATE: if (plan) plan->DuplicateContextSound(); return true;
    case ID_SOUND_PLAY: if (plan) plan->PlayContextSound(); return true;
    case ID_SOUND_STOP: if (plan) plan->StopContextSound(); return true;
    case ID_SOUND_PROPERTIES: if (plan) plan->EditSoundProperties(); return true;
    case ID_CROP_NEW_PERIMETER: if (plan) plan->CreateNewCoursePerimeter(); return true;
    case ID_CROP_DELETE: if (plan) plan->DeletePerimeter(); return true;
    case ID_CROP_HANDLE_DELETE: if (plan) plan->DeletePerimeterPoint(); return true;
    case ID_CROP_HANDLE_DUPLICATE: if (plan) plan->DuplicatePerimeterPoint(); return true;
    case ID_TOOLS_PANORAMA: view.ChoosePanorama(); return true;
    case ID_SKY_CHOOSE_DOME:
    case ID_TOOLS_SKY_PICKER: if (c.perspective) c.perspective->ChooseSkyDome(); return true;
    // TogglePerspectiveView would open the camera pane if it were closed, so the test for an
    // existing pane is what makes this command close only. ID_WINDOW_CAMERA leaves that test out
    // and works both ways.
    case ID_CAMERA_CLOSE: if (c.perspective && c.manager) c.manager->TogglePerspectiveView(); return true;
    case ID_CAMERA_PROPERTIES: view.OpenCameraProperties(); return true;

    // ---- windows ----
    case ID_WINDOW_CAMERA: if (c.manager) c.manager->TogglePerspectiveView(); return true;
    case ID_WINDOW_NAVIGATION: if (c.manager) c.manager->ToggleNavigationView(); return true;
    case ID_WINDOW_MAXIMIZE:
    case ID_CAPTION_MAXIMIZE: view.Maximize(); return true;
    case ID_WINDOW_FLOAT: view.Float(); return true;
    case ID_WINDOW_CASCADE: view.Cascade(); return true;
    case ID_WINDOW_TILE: view.Tile(); return true;
    case ID_VIEW_LAYERS: view.ToggleLayersBar(); return true;
    case ID_VIEW_LIBRARIAN: view.ToggleLibrarian(); return true;
    // Whatever the id suggests, this shows or hides the New Course Wizard's window, and Query
    // takes the check mark from that same window.
    case ID_VIEW_POWER_CATALOG: view.ToggleWizardWindow(); return true;
    case ID_WIZARD_CLOSE: view.CloseWizard(); return true;

    // ---- display switches ----
    case ID_VIEW_MODELING_CLAY:
      if (c.document) {
        // The clay setting belongs to the document, so this works with no plan view open, and the
        // redraw is not asked for kPlanView as RedrawPlan does.
        c.document->SetModelingClay(!c.document->GetModelingClay());
        c.document->RedrawCameras(nullptr, 0, false);
      }
      return true;
    case ID_TOGGLE_GRID:
      if (plan) {
        // Flip maps any non-zero byte to 0 and 0 to 1, so a flag comes out of it as exactly 0 or
        // 1.
        Flip(plan->m_bShowGrid);
        RedrawPlan(c);
      }
      return true;
    case ID_TOGGLE_HAZARDS:
      if (plan) {
        Flip(plan->m_bShowHazards);
        plan->RefreshOverlay();
      }
      return true;
    case ID_TOGGLE_SHOT_PATHS:
      if (plan) {
        Flip(plan->m_bShowHoles);
        plan->RefreshOverlay();
      }
      return true;
    case ID_TOGGLE_SOUNDS:
      if (plan) {
        Flip(plan->m_bShowSounds);
        plan->RefreshOverlay();
      }
      return true;
    case ID_TOGGLE_PERIMETER:
      if (plan) {
        Flip(plan->m_bShowPerimeter);
        // The outline flag is copied from the new value rather than flipped by itself, so the two
        // cannot drift apart. With the perimeter at 1 and the outline at 0, one press leaves both
        // at 0.
        plan->m_bShowPerimeterOutline = plan->m_bShowPerimeter;
        plan->RefreshOverlay();
      }
      return true;
    case ID_TOGGLE_TIN:
      if (plan) {
        Flip(plan->m_bShowMesh);
        RedrawPlan(c);
      }
      return true;
    case ID_TOGGLE_HOLE_LAYOUT:
      if (plan) {
        Flip(plan->m_bShowCompleteHoles);
        plan->RefreshOverlay();
      }
      return true;
    case ID_VIEW_USE_METRIC: view.UseMetric(); return true;

    // ---- the course ----
    case ID_FILE_NEW: view.NewCourse(); return true;
    case ID_COURSE_INFO: view.ShowCourseInfo(); return true;
    case ID_TOOLS_REPAIR_COURSE: view.RepairCourse(); return true;
    case ID_IMPORT_LIBRARY: view.ImportLibrary(); return true;
    case ID_TOOLS_GRID_SETTINGS: if (plan) plan->EditGridSettings(); return true;
    case ID_TOOLS_POINT_COUNT:
      if (plan) {
        // The plan view highlights while the slider moves; closing the dialog clears it.
        CPointCountDlg dialog(&view);
        // The callback must be set before DoModal, since the slider moves while that call is
        // running. It holds the plan pointer by value and goes away with the dialog at the end of
        // this block.
        dialog.m_showPointCountObjects = [plan](int threshold) { plan->ShowPointCountObjects(threshold); };
        dialog.DoModal();
        // The result of DoModal is ignored, so the highlight is cleared however the dialog was
        // closed.
        plan->ShowPointCountObjects(0);
      }
      return true;
    default:
      return false;
  }
}

// Works out the state of one command without changing anything. The case decides enabled, and
// check() is called only for commands that carry a check mark; the busy rule comes last.
State Query(CLayvaneView& view, UINT id) {
  Context c(view);
  State s;
  s.known = true;
  if (IsPending(id)) return s;
  CCourseViewCamera* plan = c.plan;
  const bool busy = c.document && c.document->IsBusy();
  // True when no tool is active, and also when there is no document at all.
  const bool tools = !c.ToolActive();
  // Calling this also declares that the command has a check mark. A command that never calls it
  // leaves setsCheck as State made it, which differs from being unchecked.
  const auto check = [&s](bool on) {
    s.setsCheck = true;
    s.checked = on;
  };
  if (const int kind = ShapeKindOf(id)) {
    s.enabled = plan && tools;
    // The same test as in ToggleShape, so the checked item is exactly the one whose next press
    // cancels the shape.
    check(c.Mode() == Manager::kToolFreehand && c.Kind() == kind);
  } else {
    switch (id) {
      case ID_ZOOM_IN_OUT:
        s.enabled = plan;
        check(c.Mode() == Manager::kToolZoomIn || c.Mode() == Manager::kToolZoomOut);
        break;
      case ID_SCROLL_HAND: s.enabled = plan; check(c.Mode() == Manager::kToolHandScroll); break;
      case ID_ZOOM_SELECT: s.enabled = plan; check(c.Mode() == Manager::kToolSelectZoom); break;
      case ID_ZOOM_CANCEL:
      case ID_SCROLL_LEFT:
      case ID_SCROLL_RIGHT:
      case ID_SCROLL_UP:
      case ID_SCROLL_DOWN:
      case ID_VIEW_AUTO_FOCUS:
      case ID_TOOLS_GRID_SETTINGS:
      case ID_TOOLS_POINT_COUNT:
        s.enabled = plan;
        break;
      case ID_TOOLS_ROTATE: s.enabled = plan && tools; check(c.Mode() == Manager::kToolRotate); break;
      case ID_TOOLS_MEASURE:
        // An active tool does not turn measuring off; only object placement does.
        s.enabled = plan && c.EditState() != Manager::kEditPlacement;
        check(c.Mode() == Manager::kToolMeasure);
        break;
      case ID_TOOLS_HILL:
      case ID_TOOLS_BUNKER:
      case ID_TOOLS_SLOPE: {
        // No plan view counts as 0 shapes, so the commands are off. With 1 or 2 land shapes
        // selected they are on if no tool is active; with 3 they are off again.
        const int n = plan ? plan->CountSelectedLandShapes() : 0;
        s.enabled = (n == 1 || n == 2) && tools;
        break;
      }
      case ID_TOOLS_SMOOTH:
      case ID_TOOLS_FLATTEN: s.enabled = plan && plan->CountSelectedLandShapes() == 1 && tools; break;
      case ID_TOOLS_HOLE_DEFINITION:
        // The hole tool, the forest tool and click placement exclude one another: each case tests
        // for the other two. None tests for itself here, since the same command also has to end
        // what it started.
        s.enabled = plan && !c.ForestToolOpen() && c.EditState() != Manager::kEditPlacement;
        check(plan && plan->HasHoleTool());
        break;
      case ID_TOOLS_FOREST:
        // Only over exactly one wholly selected land shape, and not while another tool runs.
        if (!plan || plan->CountSelectedLandShapes() != 1 || !tools) break;
        // The early break leaves enabled at its default and skips check(), so a check state is
        // reported only with one land shape selected and no tool active.
        s.enabled = !plan->HasHoleTool() && c.EditState() != Manager::kEditPlacement;
        check(c.ForestToolOpen());
        break;
      case ID_TOOLS_CLICK_OBJECT:
        s.enabled = plan && !plan->HasHoleTool() && !c.ForestToolOpen();
        // Click placement shows up as an edit state, not as a tool mode, so Mode() would not
        // reveal it.
        check(c.EditState() == Manager::kEditPlacement);
        break;
      case ID_SELECT_OBJECTS:
      case ID_SELECT_STRUCTURES: {
        CTerrain* root = c.document ? c.document->GetRootTerrain() : nullptr;
        s.enabled = plan && root &&
                    root->HasObjectsOfKind(true, id == ID_SELECT_OBJECTS ? kObjectKindCourse : kObjectKindStructure);
        break;
      }
      case ID_OBJECT_DELETE:
      case ID_OBJECT_PROPERTIES:
        s.enabled = plan;
        break;
      case ID_EDIT_DELETE: s.enabled = plan && plan->HasSelection(true); break;
      case ID_EDIT_DUPLICATE: s.enabled = plan && plan->HasSelection(false); break;
      case ID_SELECT_LAND_SHAPES: s.enabled = plan && c.document->GetLandShapeCount() > 0; break;
      case ID_SELECT_HAZARDS: s.enabled = plan && c.document->GetHazardCount() > 0; break;
      case ID_SELECT_PATHS: s.enabled = plan && c.document->GetPathCount() > 0; break;
      case ID_SELECT_SOUNDS: s.enabled = plan && c.document->GetSoundCount() > 0; break;
      // Dropping works on both kinds, so either a selected land shape or a selected path is
      // enough.
      case ID_EDIT_DROP_SHAPES: s.enabled = plan && (plan->HasSelectedLandShapes() || plan->HasSelectedPaths()); break;
      case ID_VIEW_CENTER_CAMERA:
      case ID_CAMERA_CLOSE:
      case ID_CAMERA_PROPERTIES:
        s.enabled = c.perspective;
        break;
      case ID_TERRAIN_DELETE:
      case ID_TERRAIN_DELETE_CHILDREN:
      case ID_TERRAIN_DUPLICATE:
      case ID_TERRAIN_USE_AS_SHAPE:
      case ID_TERRAIN_PICK_UP:
      case ID_TERRAIN_PICK_UP_CHILDREN:
        // These six need a child terrain under the point; properties and detail optimising,
        // further down, ask only for a plan view.
        s.enabled = plan && plan->IsChildTerrainAtPoint();
        break;
      case ID_LAYOUT_DELETE:
      case ID_LAYOUT_DUPLICATE:
      case ID_LAYOUT_DROP:
      case ID_LAYOUT_PROPERTIES:
      case ID_LAYOUT_HANDLE_DELETE:
      case ID_LAYOUT_HANDLE_DUPLICATE:
        s.enabled = c.context;
        break;
      case ID_TERRAIN_PROPERTIES:
      case ID_TERRAIN_OPTIMIZE_DETAIL:
      case ID_PATH_DELETE:
      case ID_PATH_DUPLICATE:
      case ID_PATH_DROP:
      case ID_PATH_PROPERTIES:
      case ID_PATH_HANDLE_DELETE:
      case ID_PATH_HANDLE_DUPLICATE:
      case ID_HAZARD_DELETE:
      case ID_HAZARD_DUPLICATE:
      case ID_HAZARD_HANDLE_DELETE:
      case ID_HAZARD_HANDLE_DUPLICATE:
      case ID_SOUND_DELETE:
      case ID_SOUND_DUPLICATE:
      case ID_SOUND_PROPERTIES:
      case ID_CROP_NEW_PERIMETER:
      case ID_CROP_HANDLE_DELETE:
      case ID_CROP_HANDLE_DUPLICATE:
        s.enabled = plan;
        break;
      case ID_SOUND_PLAY:
      case ID_SOUND_STOP:
        // Only playing and stopping depend on the sound device. Sounds can still be deleted,
        // duplicated and edited without one.
        s.enabled = plan && !CLayvaneView::IsSoundUnavailable();
        break;
      case ID_CROP_DELETE:
      case ID_SKY_CHOOSE_DOME:
        // Offered without looking for a pane; Execute makes that test itself and does nothing when
        // the pane is absent.
        s.enabled = true;
        break;
      case ID_TOOLS_SKY_PICKER:
      case ID_TOOLS_PANORAMA:
        // Clearing setsEnable says that no decision on enabling is made here for these two.
        s.setsEnable = false;
        break;
      // A pane's pointer doubles as its open state: null means closed, so it serves directly as
      // the check mark.
      case ID_WINDOW_CAMERA: s.enabled = c.manager; check(c.perspective); break;
      case ID_WINDOW_NAVIGATION: s.enabled = c.manager; check(c.navigation); break;
      case ID_WINDOW_MAXIMIZE:
      case ID_CAPTION_MAXIMIZE:
        // The opposite of the Float test below: with a plan view open, exactly one of the two
        // passes its own test.
        s.enabled = plan && !plan->IsFullWindow();
        break;
      case ID_WINDOW_FLOAT: s.enabled = plan && plan->IsFullWindow(); break;
      case ID_WINDOW_CASCADE:
      case ID_WINDOW_TILE:
        s.enabled = plan;
        break;
      case ID_WIZARD_CLOSE: s.enabled = c.manager && c.manager->IsWizardViewShown(); break;
      case ID_VIEW_POWER_CATALOG: {
        CNewCourseWizardDlg* window = view.GetWizardWindow();
        s.enabled = tools;
        // The window is made on first use and then only hidden, so an existing object does not
        // mean it is on screen. The tests run in this order because IsWindowVisible needs a
        // created window. Once hidden, the pointer is still set but the item is unchecked.
        check(window && window->m_hWnd && window->IsWindowVisible());
        break;
      }
      case ID_VIEW_LIBRARIAN: {
        CLibrarianDlg* librarian = view.GetLibrarian();
        // The Librarian needs a document but no plan view, while the Layers bar below needs the
        // plan view.
        s.enabled = c.document && tools;
        check(librarian && librarian->m_hWnd && librarian->IsWindowVisible());
        break;
      }
      case ID_VIEW_LAYERS: {
        CLayersBar* bar = view.GetLayersBar();
        s.enabled = plan && tools;
        check(bar && bar->m_hWnd && bar->IsWindowVisible());
        break;
      }
      case ID_VIEW_MODELING_CLAY:
        s.enabled = c.document;
        check(c.document && c.document->GetModelingClay());
        break;
      case ID_TOGGLE_GRID: s.enabled = plan; check(plan && plan->m_bShowGrid); break;
      case ID_TOGGLE_HAZARDS:
        // With no hazards the switch is disabled, but its check mark still shows the stored flag.
        // Sounds, holes and perimeter behave the same way.
        s.enabled = plan && c.document->GetHazardCount() > 0;
        check(plan && plan->m_bShowHazards);
        break;
      case ID_TOGGLE_SHOT_PATHS:
        s.enabled = plan && c.document->HasHoleLayout();
        check(plan && plan->m_bShowHoles);
        break;
      case ID_TOGGLE_SOUNDS:
        s.enabled = plan && c.document->GetSoundCount() > 0;
        check(plan && plan->m_bShowSounds);
        break;
      case ID_TOGGLE_PERIMETER:
        s.enabled = plan && c.document->HasPerimeter();
        check(plan && plan->m_bShowPerimeter);
        break;
      case ID_TOGGLE_TIN: s.enabled = plan; check(plan && plan->m_bShowMesh); break;
      case ID_TOGGLE_HOLE_LAYOUT: s.enabled = plan; check(plan && plan->m_bShowCompleteHoles); break;
      case ID_VIEW_USE_METRIC: s.enabled = true; check(InMetric()); break;
      case ID_COURSE_INFO:
      case ID_TOOLS_REPAIR_COURSE:
        s.enabled = c.document && c.document->GetRootTerrain();
        break;
      // A file command: off while the hole tool runs, as the document's own are.
      case ID_IMPORT_LIBRARY: s.enabled = c.document && !c.document->IsHoleToolActive(); break;
      default:
        // Leaves before the busy rule, because the state of such a command is not decided here.
        // ID_FILE_NEW ends up here too, although Execute runs it.
        s.known = false;
        return s;
    }
  }
  // While the document works, nothing the view offers can be started.
  if (busy) s.enabled = false;
  // The busy rule stands after the switch so that no case can override it. It clears only enabled:
  // check marks stay as they are while the document works.
  return s;
}

}  // namespace viewcmd
