// The plan view's mouse and key protocol and its dispatch of the generic edit operations to
// the kinds: which slot each event reaches in each tool mode, edit state, shape kind and
// modifier, and in which order the kinds are asked.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/catalog/LibraryItem.h"
#include "editor/cameras/CourseViewCamera.h"
#include "editor/tests/PlanViewFixture.h"
#include "editor/view/EditorCameraManager.h"
#include "language/Language.h"
#include "model/shapes/ShapeArrays.h"
#include "model/undo/CUndoStack.h"

namespace {

using Mgr = CEditorCameraManager;

// A plan view that writes down every slot it reaches, with the depth of the call, and
// answers true from the slots named in `yes`.
class RecordingPlan : public CCourseViewCamera {
 public:
  // Builds the real course camera on the fixture's display, manager and document, so the dispatch
  // under test is the production code and just the slots overridden below are replaced.
  RecordingPlan(CDisplay& display, Mgr* manager, CViewDocument* document)
      : CCourseViewCamera(display, 1, 0, manager, document, 1.5707963f) {
    m_bStorePlacement = false;
  }
  // Marks one passed-through slot for as long as its body runs. The slot is logged at the current
  // depth and whatever it calls is logged one deeper: SelectAt called by a test gives {0,
  // SelectAt}, and the HitTestCameraIcon it asks gives {1, HitTestCameraIcon}.
  struct Scope {
    // The post-increment matters: the entry takes the depth before the step, so a slot stands one
    // level above its callees.
    Scope(RecordingPlan& p, const char* name) : plan(p) { plan.log.push_back({plan.depth++, name}); }
    // Runs on any way out of the slot, early returns included, so the depth is 0 again once the
    // outermost call has returned.
    ~Scope() { --plan.depth; }
    RecordingPlan& plan;
  };
  // The body of a leaf slot: it logs at the current depth without opening a level and runs no real
  // behaviour. The answer hangs on the name alone, so a slot asked twice in one row answers the
  // same both times.
  bool Answer(const char* name) {
    log.push_back({depth, name});
    return yes.count(name) > 0;
  }
  // Joins the names logged at one depth, in call order, with single spaces; nothing logged there
  // gives an empty string. Comparing that string checks order, number of calls and absence at
  // once. Names from different parents at the same depth run together, so a test looks at one
  // outer operation at a time or clears the log between two.
  std::string At(int d) const {
    std::string out;
    for (const auto& [level, name] : log)
      if (level == d) out += (out.empty() ? "" : " ") + name;
    return out;
  }

  // Null leaves this view without placed objects, so just the kinds' slots below can answer a
  // click or a drag.
  CObjectManager* Objects() override { return nullptr; }
  void RefreshOverlay() override {}
  bool UpdateCursor() override { return false; }

  // Top-level slots: logged, then the real behaviour.
#define PASS(ret, name, params, args)            \
  ret name params override {                     \
    Scope s(*this, #name);                       \
    return CCourseViewCamera::name args;         \
  }
  // The qualified call goes straight to the base method; an unqualified one would come back to
  // this override without end. A passed slot reached from inside another is logged deeper:
  // SelectAt called by ShowContextMenu appears at depth 1 among the menu slots, and the kinds it
  // asks fall to depth 2, out of that row's string.
  PASS(bool, SelectAt, (const CPoint& p), (p))
  PASS(bool, SelectInRect, (const CRect& r), (r))
  PASS(bool, DeselectAll, (), ())
  PASS(bool, UpdateHover, (const CPoint& p), (p))
  PASS(bool, ShowContextMenu, (const CPoint& p), (p))
  PASS(bool, OnItemDoubleClick, (const CPoint& p), (p))
  PASS(bool, BeginDrag, (const CPoint& p), (p))
  PASS(bool, EndDrag, (const CPoint& p), (p))
  PASS(bool, DragTo, (const CPoint& p), (p))
  PASS(void, FinishShape, (), ())
  PASS(bool, BeginRotate, (const CPoint& p), (p))
  PASS(bool, RotateTo, (const CPoint& p), (p))
  PASS(bool, EndRotate, (const CPoint& p), (p))
  PASS(bool, DeleteSelectedItems, (), ())
  PASS(bool, DuplicateSelectedItems, (), ())
  PASS(void, BeginMeasure, (const CPoint& p), (p))
  PASS(void, MeasureTo, (const CPoint& p), (p))
  PASS(void, BeginHandScroll, (const CPoint& p), (p))
  PASS(void, HandScrollTo, (const CPoint& p), (p))
  PASS(bool, SelectInLasso, (const CScreenPointArray& p), (p))
#undef PASS
  bool TrackSelectionRect(const CPoint&) override { return Answer("TrackSelectionRect"); }
  // Hands out the rectangle set by the test whatever the answer is. A true answer is what lets the
  // press go on to ZoomToRect in the protocol table.
  bool TrackZoomRect(const CPoint&, CRect& r) override {
    r = zoomRect;
    return Answer("TrackZoomRect");
  }
  // Both directions come through this one slot, so the code decides the logged name: 9 is written
  // as ZoomIn and any other value as ZoomOut. Like the other void slots here it drops the answer,
  // so naming it in `yes` has no effect.
  void ZoomAtPoint(int code, int, int) override { Answer(code == 9 ? "ZoomIn" : "ZoomOut"); }
  void ZoomToRect(const CRect&) override { Answer("ZoomToRect"); }
  void PanByScreenDelta(int, int, int, int) override { Answer("PanByScreenDelta"); }
  // True ends the press here; false lets it fall through to ordinary selecting, as the two hole
  // tool press rows show.
  bool HoleToolLButtonDown(const CPoint&) override { return Answer("HoleToolLButtonDown"); }
  bool HoleToolLButtonUp(const CPoint&) override { return Answer("HoleToolLButtonUp"); }
  void HoleToolMouseMove(const CPoint&) override { Answer("HoleToolMouseMove"); }
  void HoleToolDelete() override { Answer("HoleToolDelete"); }
  bool SelectSameSoundsAt(const CPoint&) override { return Answer("SelectSameSoundsAt"); }

  // The kinds' slots answer as told.
#define KIND(name, params) \
  bool name params override { return Answer(#name); }
  // The stringized name is both the log entry and the key in `yes`, so the two cannot drift apart.
  // Arguments are ignored and output parameters stay untouched. BeginKindRotate therefore logs the
  // same name for each kind it is asked about, and only the undo slot after it tells which kind
  // was meant.
  KIND(HitTestCameraIcon, (const CPoint&))
  KIND(IsOverCameraIcon, (const CPoint&))
  KIND(DragCameraIcon, (const CPoint&))
  KIND(EndCameraIconDrag, (const CPoint&))
  KIND(ShowCameraMenu, (const CPoint&))
  KIND(CameraIconDoubleClick, (const CPoint&))
  KIND(SelectSoundAt, (const CPoint&))
  KIND(SelectSoundsInRect, (const CRect&))
  KIND(SelectSoundsInLasso, (const CScreenPointArray&))
  KIND(DeselectSounds, ())
  KIND(IsSelectedSoundAt, (const CPoint&))
  KIND(IsOverSoundRadius, (const CPoint&))
  KIND(IsOverSound, (const CPoint&))
  KIND(BeginSoundDrag, ())
  KIND(AddSoundsUndo, (COwningObArray*))
  KIND(DragSoundsTo, (const CPoint&))
  KIND(ShowSoundMenu, (const CPoint&))
  KIND(PlaySoundAt, (const CPoint&))
  KIND(DuplicateSelectedSounds, ())
  KIND(DeleteSelectedSounds, (COwningObArray*))
  KIND(SelectPathAt, (const CPoint&))
  KIND(SelectPathsInRect, (const CRect&))
  KIND(SelectPathsInLasso, (const CScreenPointArray&))
  KIND(DeselectPaths, ())
  KIND(IsOverPathHandle, (const CPoint&))
  KIND(IsOverPath, (const CPoint&))
  KIND(BeginPathDrag, ())
  KIND(AddPathsUndo, (COwningObArray*))
  KIND(DragPathsTo, (const CPoint&))
  KIND(ShowPathMenu, (const CPoint&))
  KIND(DropPathAt, (const CPoint&))
  KIND(DuplicateSelectedPaths, ())
  KIND(SelectHazardAt, (const CPoint&))
  KIND(SelectHazardsInRect, (const CRect&))
  KIND(SelectHazardsInLasso, (const CScreenPointArray&))
  KIND(DeselectHazards, ())
  KIND(IsOverHazardHandle, (const CPoint&))
  KIND(IsOverHazard, (const CPoint&))
  KIND(BeginHazardDrag, ())
  KIND(AddHazardsUndo, (COwningObArray*))
  KIND(DragHazardsTo, (const CPoint&))
  KIND(ShowHazardMenu, (const CPoint&))
  KIND(DuplicateSelectedHazards, ())
  KIND(SelectPerimeterAt, (const CPoint&))
  KIND(SelectPerimeterInRect, (const CRect&))
  KIND(SelectPerimeterInLasso, (const CScreenPointArray&))
  KIND(DeselectPerimeter, ())
  KIND(IsOverPerimeterHandle, (const CPoint&))
  KIND(IsOverPerimeter, (const CPoint&))
  KIND(BeginPerimeterDrag, ())
  KIND(AddPerimeterUndo, (COwningObArray*))
  KIND(DragPerimeterTo, (const CPoint&))
  KIND(ShowPerimeterMenu, (const CPoint&))
  KIND(DuplicateSelectedPerimeterPoints, ())
  KIND(DeleteSelectedPerimeterPoints, (COwningObArray*, bool&, bool&))
  KIND(BeginKindRotate, (int, const CPoint&, const CPoint&))
  KIND(BeginLandShapeRotate, (const CPoint&, const CPoint&))
  KIND(RotateSoundsTo, (float))
  KIND(RotatePathsTo, (float))
  KIND(RotateLandShapesTo, (float))
  KIND(RotateHazardsTo, (float))
  KIND(RotatePerimeterTo, (float))
  KIND(DuplicateSelectedLandShapes, ())
  KIND(ShowEditMenus, (const CPoint&))
  KIND(CreatePath, (const CScreenPointArray&))
  KIND(CreateHazard, (const CScreenPointArray&))
  KIND(CreatePerimeter, (const CScreenPointArray&))
#undef KIND
  bool DeleteSelectedPathPoints(COwningObArray*, bool& asked, bool&) override {
    // Acts as if the paths had already put the question to the user, so that the hazards, asked
    // next, can show whether the flag travels on to them.
    asked = true;
    return Answer("DeleteSelectedPathPoints");
  }
  bool DeleteSelectedHazardPoints(COwningObArray*, bool& asked, bool&) override {
    // Keeps the flag as it arrives, which tells whether an earlier kind in the same delete had
    // already asked.
    askedBefore.push_back(asked);
    return Answer("DeleteSelectedHazardPoints");
  }

  // Depth and name of each call, in the order the calls began.
  std::vector<std::pair<int, std::string>> log;
  // Names of the slots that answer true; a name not in it answers false, so an empty set makes
  // each kind decline.
  std::set<std::string> yes;
  // Gains one entry per hazard delete and is not cleared between rows, so its last entry belongs
  // to the last delete that ran.
  std::vector<bool> askedBefore;
  CRect zoomRect{0, 0, 0, 0};
  int depth = 0;
};

// Puts a recording plan on the manager of the fixture's real window. The tests call its handlers
// directly, so the window's own camera takes no part in what is logged.
class PlanViewDispatch : public PlanViewFixture<> {
 protected:
  void SetUp() override {
    PlanViewFixture::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, and this one still
    // runs. Without a view there may be no manager to build on; googletest then skips the test
    // body.
    if (!view_) return;
    plan_ = std::make_unique<RecordingPlan>(*manager_->GetDisplay(), manager_, &document_);
  }
  void TearDown() override {
    // The plan was built on the manager, its display and the document, so it goes before the base
    // class takes the fixture down.
    plan_.reset();
    PlanViewFixture::TearDown();
  }
  // Switches on the layers of the kinds the dispatch table names. A kind whose layer is off is
  // passed over by most operations, and its name would be missing from the expected string. The
  // selection gates are left as they are.
  void ShowAllKinds() {
    plan_->m_bShowCameraIcon = plan_->m_bShowSounds = plan_->m_bShowPaths = plan_->m_bShowHazards =
        plan_->m_bShowPerimeter = plan_->m_bShowLandShapes = 1;
  }

  // Hides the plan_ that PlanViewFixture gives its tests: in this fixture the name means the
  // recording view.
  std::unique_ptr<RecordingPlan> plan_;
};

// The values appear as plain numbers in failure messages, counted from 0: event 3 is kMove and
// event 7 is kDelete.
enum Event { kLDown, kLUp, kRDown, kMove, kDbl, kEsc, kInsert, kDelete };

// One event sent to a view put into a known mode. The rows do not build on each other; what a row
// needs from an earlier press is set by hand in the loop.
struct ProtocolRow {
  // As the table uses them, mode 0 selects, 1 moves, 2 rotates, 3 draws freehand, 4 measures, 5 to
  // 7 zoom and 8 scrolls by hand; state 3 is the hole tool and state 1 object placement.
  int mode, state, kind;
  UINT flags;
  Event event;
  std::set<std::string> yes;
  // Compared with depth 0 alone, so the kinds asked inside SelectAt do not show here. An empty
  // string demands that no logged slot is reached at that depth.
  const char* reached;  // the top-level slots, in order
  int modeAfter;
};

// In the first row SelectPathAt answers true inside SelectAt, so the press logs DeselectAll,
// SelectAt and BeginDrag and leaves mode 1. In the second row no kind answers, and the same press
// ends in TrackSelectionRect with mode 0 kept.
TEST_F(PlanViewDispatch, EachEventReachesTheSlotOfItsToolStateAndModifiers) {
  const CPoint at(200, 150);
  const ProtocolRow rows[] = {
      // Select: a plain press deselects, then selects; a hit starts a drag in move mode.
      {0, 0, 0, 0, kLDown, {"SelectPathAt"}, "DeselectAll SelectAt BeginDrag", 1},
      {0, 0, 0, 0, kLDown, {}, "DeselectAll SelectAt TrackSelectionRect", 0},
      // Ctrl adds to the selection; Shift only drags a rubber band.
      {0, 0, 0, MK_CONTROL, kLDown, {"SelectPathAt"}, "SelectAt BeginDrag", 1},
      {0, 0, 0, MK_SHIFT, kLDown, {"SelectPathAt"}, "TrackSelectionRect", 0},
      {0, 0, 0, 0, kMove, {}, "UpdateHover", 0},
      {0, 0, 0, 0, kRDown, {}, "ShowContextMenu", 0},
      {0, 0, 0, 0, kDbl, {}, "OnItemDoubleClick", 0},
      // Ctrl with a double click selects alike items, the sounds when no object answered.
      {0, 0, 0, MK_CONTROL, kDbl, {}, "DeselectAll SelectSameSoundsAt", 0},
      // Move: moves drag, the release ends the drag and returns to select.
      {1, 0, 0, 0, kMove, {}, "DragTo", 1},
      {1, 0, 0, 0, kLUp, {}, "EndDrag", 0},
      // Rotate.
      {2, 0, 0, 0, kLDown, {}, "BeginRotate", 2},
      {2, 0, 0, 0, kLUp, {}, "EndRotate", 2},
      // Freehand: clicks gather; right and double clicks finish the shape.
      {3, 0, 3, 0, kLDown, {}, "", 3},
      {3, 0, 3, 0, kRDown, {}, "DeselectAll FinishShape", 0},
      {3, 0, 2, 0, kDbl, {}, "DeselectAll FinishShape", 0},
      // Measure, zooms and hand scroll.
      {4, 0, 0, 0, kLDown, {}, "BeginMeasure", 4},
      {4, 0, 0, 0, kMove, {}, "MeasureTo", 4},
      {5, 0, 0, 0, kLDown, {"TrackZoomRect"}, "TrackZoomRect ZoomToRect", 0},
      {6, 0, 0, 0, kLDown, {}, "ZoomIn", 6},
      {7, 0, 0, 0, kLDown, {}, "ZoomIn", 6},
      {6, 0, 0, 0, kRDown, {}, "ZoomOut", 7},
      {7, 0, 0, 0, kRDown, {}, "ZoomOut", 7},
      {8, 0, 0, 0, kLDown, {}, "BeginHandScroll", 8},
      {8, 0, 0, 0, kLUp, {}, "PanByScreenDelta", 8},
      {8, 0, 0, 0, kRDown, {}, "", 0},
      // The hole tool sees the press first, and takes moves outside measure and hand scroll.
      {0, 3, 0, 0, kLDown, {"HoleToolLButtonDown"}, "HoleToolLButtonDown", 0},
      {0, 3, 0, 0, kLDown, {}, "HoleToolLButtonDown DeselectAll SelectAt TrackSelectionRect", 0},
      {0, 3, 0, 0, kMove, {}, "HoleToolMouseMove", 0},
      {4, 3, 0, 0, kMove, {}, "MeasureTo", 4},
      {0, 3, 0, 0, kRDown, {}, "", 0},
      {0, 3, 0, 0, kDelete, {}, "HoleToolDelete", 0},
      // Object placement: a press places, a right click does nothing.
      {0, 1, 0, 0, kLDown, {}, "", 0},
      {0, 1, 0, 0, kRDown, {}, "", 0},
      // Keys.
      {3, 0, 3, 0, kEsc, {}, "DeselectAll", 0},
      {0, 0, 0, 0, kInsert, {}, "DuplicateSelectedItems", 0},
  };
  for (const ProtocolRow& row : rows) {
    plan_->log.clear();
    plan_->yes = row.yes;
    // A rectangle of 50 by 50 pixels for the zoom row to zoom to; the default one is empty.
    plan_->zoomRect = CRect(10, 10, 60, 60);
    manager_->SetToolMode(row.mode);
    manager_->SetEditState(row.state);
    manager_->SetShapeKind(row.kind);
    // SelectPathAt stands for a hit in these rows, and it is asked only while the path layer is
    // shown.
    plan_->m_bShowPaths = 1;
    // A row sends a single event, so the release in rotate mode has had no press before it; the
    // flag puts the view in the middle of a turn by hand.
    plan_->m_bRotating = row.mode == 2 ? 1 : 0;
    // Keeps the hand scroll begun by one row's press from reaching into the rows after it.
    plan_->m_bHandScrolling = 0;
    switch (row.event) {
      case kLDown: plan_->OnLButtonDown(row.flags, at); break;
      case kLUp: plan_->OnLButtonUp(row.flags, at); break;
      case kRDown: plan_->OnRButtonDown(row.flags, at); break;
      case kMove: plan_->OnMouseMove(row.flags, at); break;
      case kDbl: plan_->OnLButtonDblClk(row.flags, at); break;
      // Escape is handled as a character, while Insert and Delete act when the key is released, so
      // the keys go through different handlers.
      case kEsc: plan_->OnChar(VK_ESCAPE, 1, 0); break;
      case kInsert: plan_->OnKeyUp(VK_INSERT, 1, 0); break;
      case kDelete: plan_->OnKeyUp(VK_DELETE, 1, 0); break;
    }
    // Names the row by its inputs, since a failing assertion in the loop would otherwise point at
    // the same line for each row. The flags print in decimal: MK_SHIFT is 4 and MK_CONTROL is 8.
    const std::string where = "mode " + std::to_string(row.mode) + " state " + std::to_string(row.state) +
                              " kind " + std::to_string(row.kind) + " flags " + std::to_string(row.flags) +
                              " event " + std::to_string(int(row.event));
    EXPECT_EQ(plan_->At(0), row.reached) << where;
    EXPECT_EQ(manager_->GetToolMode(), row.modeAfter) << where;
    // A press can leave the mouse captured by this plan. It is given back here so that the next
    // row starts free, and only if this plan holds it.
    if (manager_->GetCapture() == plan_.get()) manager_->ReleaseCapture();
    // Drops the points gathered by a freehand press, which would otherwise be counted into a later
    // row's shape.
    plan_->ResetPolyline();
  }
}

// The operation is a label, matched by the chain of comparisons in the loop. Some labels are
// method names and others, such as Lasso or FinishShortPath, stand for a prepared call. A label
// that matches nothing calls nothing, so a new row needs its branch there too.
struct DispatchRow {
  const char* operation;
  std::set<std::string> yes;
  const char* kinds;  // the kinds' slots, in order
};

// SelectAt stops at the first kind that answers, but SelectInRect goes on through all four after
// the sounds have answered. In the BeginDrag row hazards and sounds agree to move, so just these
// two are followed by their undo slot; paths and perimeter are asked and add none.
TEST_F(PlanViewDispatch, GenericOperationsAskTheKindsInTheirOrderUntilOneAnswers) {
  const CPoint at(100, 100);
  const DispatchRow rows[] = {
      {"SelectAt", {}, "HitTestCameraIcon SelectSoundAt SelectPathAt SelectHazardAt SelectPerimeterAt"},
      // The icon is tried first and wins over what lies under it.
      {"SelectAt", {"HitTestCameraIcon"}, "HitTestCameraIcon"},
      {"SelectAt", {"SelectPathAt"}, "HitTestCameraIcon SelectSoundAt SelectPathAt"},
      {"SelectInRect", {"SelectSoundsInRect"}, "SelectSoundsInRect SelectPathsInRect SelectHazardsInRect SelectPerimeterInRect"},
      {"Lasso", {}, "SelectSoundsInLasso SelectPathsInLasso SelectHazardsInLasso SelectPerimeterInLasso"},
      {"DeselectAll", {}, "DeselectSounds DeselectPaths DeselectHazards DeselectPerimeter"},
      {"UpdateHover", {}, "IsOverCameraIcon IsOverSoundRadius IsOverSound IsOverPathHandle IsOverPath IsOverHazardHandle IsOverHazard IsOverPerimeterHandle IsOverPerimeter"},
      {"UpdateHover", {"IsOverPathHandle"}, "IsOverCameraIcon IsOverSoundRadius IsOverSound IsOverPathHandle"},
      {"ShowContextMenu", {"ShowPathMenu"}, "ShowCameraMenu IsSelectedSoundAt DeselectSounds SelectAt ShowSoundMenu ShowPathMenu"},
      {"ShowContextMenu", {}, "ShowCameraMenu IsSelectedSoundAt DeselectSounds SelectAt ShowSoundMenu ShowPathMenu ShowHazardMenu ShowPerimeterMenu ShowEditMenus"},
      {"OnItemDoubleClick", {}, "CameraIconDoubleClick PlaySoundAt DropPathAt"},
      {"BeginDrag", {"BeginHazardDrag", "BeginSoundDrag"}, "BeginHazardDrag AddHazardsUndo BeginPathDrag BeginPerimeterDrag BeginSoundDrag AddSoundsUndo"},
      {"DragTo", {}, "DragCameraIcon DragSoundsTo DragPathsTo DragHazardsTo DragPerimeterTo"},
      {"EndDrag", {}, "EndCameraIconDrag"},
      {"Delete", {}, "DeleteSelectedSounds DeleteSelectedPathPoints DeleteSelectedHazardPoints"},
      {"DeleteWithPerimeter", {}, "DeleteSelectedSounds DeleteSelectedPathPoints DeleteSelectedHazardPoints DeleteSelectedPerimeterPoints"},
      // Each kind that begins to turn puts its snapshot into the one record (land shapes'
      // own, unrecorded here).
      {"BeginRotate", {"BeginKindRotate"}, "BeginKindRotate AddSoundsUndo BeginKindRotate AddPathsUndo BeginLandShapeRotate BeginKindRotate AddHazardsUndo BeginKindRotate AddPerimeterUndo"},
      {"RotateTo", {}, "RotateSoundsTo RotatePathsTo RotateLandShapesTo RotateHazardsTo RotatePerimeterTo"},
      // A hazard or perimeter needs three clicks.
      {"FinishHazard", {}, "CreateHazard"},
      {"FinishPerimeter", {}, "CreatePerimeter"},
      {"FinishShortHazard", {}, ""},
      // A path needs two clicks.
      {"FinishPath", {}, "CreatePath"},
      {"FinishShortPath", {}, ""},
      {"Duplicate", {}, "DuplicateSelectedSounds DuplicateSelectedPaths DuplicateSelectedLandShapes DuplicateSelectedHazards DuplicateSelectedPerimeterPoints"},
  };
  for (const DispatchRow& row : rows) {
    // Repeated for each row because the Delete and Duplicate branches switch layers off, and the
    // row after Delete needs the perimeter layer on again.
    ShowAllKinds();
    plan_->log.clear();
    plan_->yes = row.yes;
    // Copied into a string so that the comparisons below compare text; on the row's plain pointers
    // == would compare addresses.
    const std::string op = row.operation;
    if (op == "SelectAt") plan_->SelectAt(at);
    if (op == "SelectInRect") plan_->SelectInRect(CRect(0, 0, 50, 50));
    if (op == "Lasso") {
      CScreenPointArray points;
      for (CPoint p : {CPoint(0, 0), CPoint(50, 0), CPoint(0, 50)}) points.Add(p);
      plan_->SelectInLasso(points);
    }
    if (op == "DeselectAll") plan_->DeselectAll();
    if (op == "UpdateHover") plan_->UpdateHover(at);
    if (op == "ShowContextMenu") plan_->ShowContextMenu(at);
    if (op == "OnItemDoubleClick") plan_->OnItemDoubleClick(at);
    if (op == "BeginDrag") plan_->BeginDrag(at);
    if (op == "DragTo") plan_->DragTo(at);
    if (op == "EndDrag") plan_->EndDrag(at);
    if (op == "Delete") {
      // With its layer off the perimeter is not asked, which is the one difference between this
      // row and DeleteWithPerimeter.
      plan_->m_bShowPerimeter = 0;
      plan_->DeleteSelectedItems();
    }
    if (op == "DeleteWithPerimeter") plan_->DeleteSelectedItems();
    if (op == "BeginRotate") plan_->BeginRotate(at);
    if (op == "RotateTo") plan_->RotateTo(at);
    // A search from the end limited to position 0 matches only at the start, so this is a test for
    // the prefix.
    if (op.rfind("Finish", 0) == 0) {
      const bool path = op.find("Path") != std::string::npos;
      manager_->SetShapeKind(path ? Mgr::kShapePath
                                  : op.find("Perimeter") != std::string::npos ? Mgr::kShapePerimeter : Mgr::kShapeHazard);
      plan_->ResetPolyline();
      // The least number of clicks for the kind, less one for the Short rows: FinishHazard gets 3
      // and FinishShortHazard 2, FinishPath 2 and FinishShortPath 1. Each limit is thus tried on
      // both sides.
      const int clicks = (path ? 2 : 3) - (op.find("Short") != std::string::npos ? 1 : 0);
      // Distinct points in a zigzag, (10, 10), (50, 40) and (90, 10), so that three of them span a
      // triangle and do not lie on one line.
      for (int k = 0; k < clicks; ++k) plan_->m_Polyline.Add(CPoint(10 + 40 * k, 10 + 30 * (k % 2)));
      plan_->FinishShape();
      // Leaves no shape kind behind for the rows that follow.
      manager_->SetShapeKind(Mgr::kShapeNone);
    }
    if (op == "Duplicate") {
      // Duplicates reach the kinds whatever their layers.
      plan_->m_bShowHazards = plan_->m_bShowPaths = 0;
      plan_->DuplicateSelectedItems();
    }
    // The operation itself sits at depth 0, so the slots it asks directly are at depth 1.
    EXPECT_EQ(plan_->At(1), row.kinds) << op;
  }
  // One delete asks the point-minimum question at most once for all kinds.
  ASSERT_FALSE(plan_->askedBefore.empty());
  // The paths set the flag and the hazards, asked after them, received it as true: one flag is
  // handed from kind to kind through the whole delete.
  EXPECT_TRUE(plan_->askedBefore.back());
}

// Two different switches are tried on two kinds: the sounds lose their layer, while the hazards
// stay visible and only have their gate shut. The expected selection lacks both.
TEST_F(PlanViewDispatch, AKindWhoseLayerIsOffOrWhoseGateIsShutIsLeftAlone) {
  ShowAllKinds();
  plan_->m_bShowSounds = 0;
  plan_->m_bGateHazards = 0;
  plan_->SelectAt(CPoint(5, 5));
  EXPECT_EQ(plan_->At(1), "HitTestCameraIcon SelectPathAt SelectPerimeterAt");
  // Without this the string for depth 1 would hold the selection's slots in front of the drag's.
  plan_->log.clear();
  // A gate only shuts selections; the drag still moves the kind.
  plan_->DragTo(CPoint(6, 6));
  // The hazards are back, but the sounds are still missing, since a hidden layer keeps its kind
  // out of the drag too.
  EXPECT_EQ(plan_->At(1), "DragCameraIcon DragPathsTo DragHazardsTo DragPerimeterTo");
}

// The edit camera's part of the menus and drops, behind the kinds': its menus in their
// order, and each catalog kind to its drop.
class EditRecordingPlan : public RecordingPlan {
 public:
  using RecordingPlan::RecordingPlan;
  // Replaces the leaf of the base class with a level of its own around the edit camera's menu
  // code. The qualified call is needed: a virtual one would land in the recorded ShowContextMenu
  // and start the whole menu chain again.
  bool ShowEditMenus(const CPoint& p) override {
    Scope s(*this, "ShowEditMenus");
    return CEditCamera::ShowContextMenu(p);
  }
  // Logged at depth 2 when reached through the context menu, below ShowContextMenu at 0 and
  // ShowEditMenus at 1.
  bool ShowLandShapeMenu(const CPoint&) override { return Answer("ShowLandShapeMenu"); }
  bool ShowTerrainMenu(const CPoint&) override { return Answer("ShowTerrainMenu"); }
  bool ApplyTextureToTerrain(const CPoint&, const CCatalogItem&) override { return Answer("ApplyTextureToTerrain"); }
  bool DropCatalogSound(int, int, CLibraryItem*) override { return Answer("DropCatalogSound"); }
  bool DropCatalogShape(int, int, CLibraryItem*) override { return Answer("DropCatalogShape"); }
};

TEST_F(PlanViewDispatch, TheEditCamerasMenusComeLastAndEachCatalogKindReachesItsDrop) {
  // A local plan beside the fixture's; it is destroyed when the test body ends, before TearDown.
  EditRecordingPlan plan(*manager_->GetDisplay(), manager_, &document_);
  const struct MenuRow {
    // Layer flags for land shapes and terrain objects; a menu is asked only when its layer is
    // shown.
    BYTE land, terrain;
    std::set<std::string> yes;
    const char* reached;  // the edit camera's menus, in order
  } menus[] = {
      {1, 1, {}, "ShowLandShapeMenu ShowTerrainMenu"},
      {1, 1, {"ShowLandShapeMenu"}, "ShowLandShapeMenu"},
      {0, 1, {}, "ShowTerrainMenu"},
      {1, 0, {}, "ShowLandShapeMenu"},
      {0, 0, {}, ""},
  };
  for (const MenuRow& row : menus) {
    plan.log.clear();
    plan.yes = row.yes;
    plan.m_bShowLandShapes = row.land;
    plan.m_bShowTerrainObjects = row.terrain;
    plan.ShowContextMenu(CPoint(100, 100));
    EXPECT_EQ(plan.At(2), row.reached) << int(row.land) << int(row.terrain);
    // The camera becomes the context camera even in the last row, where neither edit menu is
    // tried.
    EXPECT_EQ(manager_->GetContextCamera(), &plan);
  }
  // The manager outlives the local plan, so its pointer to the plan is cleared before the plan
  // goes.
  manager_->SetContextCamera(nullptr);
  const struct DropRow {
    int kind;
    const char* reached;
  } drops[] = {
      {CLibraryItem::kTexture, "ApplyTextureToTerrain"}, {CLibraryItem::kSound, "DropCatalogSound"},
      {CLibraryItem::kShapeTemplate, "DropCatalogShape"},  {CLibraryItem::kPanorama, ""},
      {CLibraryItem::kBinary, ""},
  };
  for (const DropRow& row : drops) {
    plan.log.clear();
    plan.yes.clear();
    // Only the kind differs between the items; the blank identifier is the same for each, so the
    // drop reached follows from the kind alone.
    CCatalogItem item(row.kind, GUID{}, 0);
    plan.DropCatalogItem(100, 100, &item);
    // DropCatalogItem is not a recorded slot and opens no level, so the drop slots stand at depth
    // 0. Panorama and binary items must reach none of them.
    EXPECT_EQ(plan.At(0), row.reached) << row.kind;
  }
}

}  // namespace
