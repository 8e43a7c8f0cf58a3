/*
 * Drives the plan view, a camera that looks straight down on the course and is also the surface
 * the course is edited on. The mouse and key handlers look at the tool mode and edit state held by
 * the editor's camera manager, then either run a view tool (zoom, hand scroll, measure) or pass on
 * to the edit operations. Those operations go through the kinds of item one after another, sounds,
 * paths, land shapes, hazards, perimeter and objects, mostly under a flag for being shown and
 * sometimes a second one, the gate, for being selectable. Steps that can be undone gather every
 * kind into one compound record. Moves of the camera go through AfterMove, which brings the step
 * sizes, the picture and the navigation view up to date.
 */
#include "editor/cameras/CourseViewCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/geometry/GeometryHelpers.h"
#include "base/registry/CRegistry.h"
#include "language/Language.h"
#include "model/shapes/CPoly.h"
#include "editor/cameras/HoleInfoTool.h"
#include "editor/cameras/NavigationViewCamera.h"
#include "editor/cameras/PerspectiveViewCamera.h"
#include "editor/view/EditorCameraManager.h"
#include "model/objects/CObjectManager.h"
#include "model/undo/COwningObArray.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/Cursors.h"
#include "editor/view/ViewDocument.h"
#include "render/renderer/GenRender.h"

// Starts above the middle of the course, or above the origin without a document, looking down. The
// grid settings then come from the user's registry key; a value that cannot be read leaves the
// member as it was initialised. GridSpacing is taken unchecked here, because GridSpacingInches
// sorts out unusable values when the grid is drawn.
CCourseViewCamera::CCourseViewCamera(CDisplay& display, unsigned short type, DWORD styles, CCameraManager* manager,
                                     CViewDocument* document, float viewRoll)
    : CEditCamera(display, type, styles, manager, document, viewRoll) {
  const int width = document ? document->GetCourseWidth() : 0;
  const int length = document ? document->GetCourseLength() : 0;
  m_vPosition = D3DVECTOR(float(width / 2), 112000.0f, float(length / 2));
  m_vDirection = D3DVECTOR(0.0f, -1.0f, 0.0f);
  m_vRotationCentre = D3DVECTOR(m_vPosition.x, 12000.0f, m_vPosition.z);
  CRegistry registry(HKEY_CURRENT_USER, "Layvane");
  if (registry.Valid() && registry.OpenKey("CourseView", TRUE)) {
    DWORD value = 0;
    if (registry.GetLong("GridSpacing", value)) m_nGridSpacing = int(value);
    // The stored number is read as signed, so 1 shows the grid while 0 and 0xFFFFFFFF (-1) both
    // hide it.
    if (registry.GetLong("ShowGrid", value)) m_bShowGrid = int(value) > 0 ? 1 : 0;
    if (registry.GetLong("GridMeasurement", value)) m_nGridMeasurement = short(value);
  }
}

// Saves what the constructor reads, plus the pane's placement, but only when m_bStorePlacement is
// set; without it the grid settings are not written either.
CCourseViewCamera::~CCourseViewCamera() {
  // The tool's dialog keeps its state in the document and reaches back into the pane.
  m_pHoleTool.reset();
  if (!m_bStorePlacement) return;
  CRegistry registry(HKEY_CURRENT_USER, "Layvane");
  if (!registry.Valid() || !registry.OpenKey("CourseView", TRUE)) return;
  registry.SetLong("GridSpacing", DWORD(m_nGridSpacing));
  registry.SetLong("ShowGrid", m_bShowGrid ? 1 : 0);
  registry.SetLong("GridMeasurement", DWORD(m_nGridMeasurement));
  registry.SetLong("FullScreen", IsFullWindow() ? 1 : 0);
  // A full window writes no Position, so the rectangle stored while the pane was last an ordinary
  // window stays in the registry.
  if (!IsFullWindow()) {
    const int32_t rect[4] = {int32_t(m_Rect.left), int32_t(m_Rect.top), int32_t(m_Rect.right), int32_t(m_Rect.bottom)};
    registry.SetBinary("Position", rect, sizeof rect);
  }
}

// Works out the ground in view from the camera's height and the field of view, measured down to
// the lowest terrain, so where the land is higher less is really seen. With the camera at 112000,
// the lowest ground at 0 and 0.785398 radians, half the depth is 112000 * 0.4142, about 46390; a
// pane of 800 by 400 doubles that for half the width. A camera below the lowest ground gives an
// empty area, and a pane without height counts as square. The rectangle's top is its larger z.
CFloatRect CCourseViewCamera::GetVisibleArea() {
  const float ground = m_pDocument ? m_pDocument->GetLowestTerrainHeight() : 0.0f;
  const float fov = m_pGenRender ? m_pGenRender->GetFieldOfView() : 0.785398f;
  const float halfDepth = std::max(0.0f, m_vPosition.y - ground) * std::tan(fov / 2);
  const int width = m_Rect.Width(), height = m_Rect.Height();
  const float halfWidth = height > 0 ? halfDepth * float(width) / float(height) : halfDepth;
  return CFloatRect(m_vPosition.x - halfWidth, m_vPosition.z + halfDepth, m_vPosition.x + halfWidth,
                    m_vPosition.z - halfDepth);
}

namespace {
using Mgr = CEditorCameraManager;
// The caption band of the pane: a press there grabs what lies under it before the caption.
constexpr int kCaptionPressBand = 19;
// A zoom rectangle must be larger than this in both directions.
constexpr int kMinZoomRect = 10;
// ZoomAtPoint compares its code with the plain numbers 9 and 8, so these two must change together
// with it.
constexpr int kZoomIn = 9;
constexpr int kZoomOut = 8;
}  // namespace

// ---- mouse and keys ----

bool CCourseViewCamera::PreProcessMouseMessage(tagMOUSEMESSAGE message, UINT flags, const CPoint& point) {
  CPoint local = point;
  DisplayToCamera(local);
  if (message == MOUSE_LBUTTONDOWN && local.y < kCaptionPressBand) {
    if (EditState() == Mgr::kEditHoleTool) {
      if (HoleToolCaptionPress(local)) return true;
    } else {
      m_ptPress = local;
      TakeCapture();
      // A hit switches to the move tool and starts the drag at once, and the base class never sees
      // the press. On a miss the message goes on with the original display point, not the
      // converted one.
      if (SelectAt(local)) {
        SetMode(Mgr::kToolMove);
        BeginDrag(local);
        return true;
      }
    }
  }
  return CEditCamera::PreProcessMouseMessage(message, flags, point);
}

// The view tools come first and return, so a press with one of them never selects or edits. The
// hole tool is asked next, and what it declines goes to the base class as an ordinary edit press.
// m_ptPress is stored ahead of all this because measuring and hand scrolling take it as their
// starting point.
void CCourseViewCamera::OnLButtonDown(UINT flags, CPoint point) {
  m_ptPress = point;
  TakeCapture();
  switch (ToolMode()) {
    case Mgr::kToolMeasure:
      BeginMeasure(point);
      return;
    case Mgr::kToolSelectZoom: {
      GiveCapture();
      CRect rect;
      if (TrackZoomRect(point, rect)) {
        rect.NormalizeRect();
        // A rectangle 10 pixels or less in either direction is dropped and the tool stays active,
        // so a mere click neither zooms nor ends it. ZoomToRect needs the rectangle normalised, as
        // it takes the top left corner to be the one with the smaller x and the larger z.
        if (rect.Width() > kMinZoomRect && rect.Height() > kMinZoomRect) {
          ZoomToRect(rect);
          RefreshOverlay();
          SetSelectMode();
        }
      }
      return;
    }
    case Mgr::kToolZoomIn:
      ZoomAtPoint(kZoomIn, point.x, point.y);
      return;
    case Mgr::kToolZoomOut:
      // The zoom tools swap with the buttons: a left click with the zoom-out tool changes to
      // zooming in and does so on the same click. OnRButtonDown does the reverse.
      SetMode(Mgr::kToolZoomIn);
      ZoomAtPoint(kZoomIn, point.x, point.y);
      UpdateCursor();
      return;
    case Mgr::kToolHandScroll:
      BeginHandScroll(point);
      return;
    default:
      break;
  }
  if (EditState() == Mgr::kEditHoleTool && HoleToolLButtonDown(point)) return;
  CEditCamera::OnLButtonDown(flags, point);
  // The mode is read again after the base class has handled the press, so a change to the rotate
  // tool made there starts the rotation with this press. OnMouseMove and EndGesture go by
  // m_bRotating, not by what BeginRotate answered.
  if (ToolMode() == Mgr::kToolRotate) {
    m_bRotating = 1;
    if (BeginRotate(point)) RefreshOverlay();
  }
}

void CCourseViewCamera::OnLButtonUp(UINT flags, CPoint point) {
  GiveCapture();
  // Kept from before the base class runs, so a rotation is still ended below if the base class
  // changes the tool while handling the release.
  const int mode = ToolMode();
  if (mode == Mgr::kToolMeasure) {
    EndMeasure(point);
  } else if (mode == Mgr::kToolHandScroll) {
    EndHandScroll(point);
    // During the drag only the drawing was shifted and the camera stood still. The shift goes back
    // to zero before the camera makes the real move, or the same distance would count twice.
    // EndGesture keeps the same order.
    SetScrollOffset(0, 0);
    PanByScreenDelta(m_ptPress.x, m_ptPress.y, point.x, point.y);
  } else if (EditState() == Mgr::kEditHoleTool && HoleToolLButtonUp(point)) {
    return;
  }
  CEditCamera::OnLButtonUp(flags, point);
  if (mode == Mgr::kToolRotate) {
    EndRotate(point);
    m_bRotating = 0;
    RefreshOverlay();
  }
}

void CCourseViewCamera::OnRButtonDown(UINT flags, CPoint point) {
  CEditCamera::OnRButtonDown(flags, point);
  const int mode = ToolMode();
  if (mode == Mgr::kToolZoomIn) {
    SetMode(Mgr::kToolZoomOut);
    ZoomAtPoint(kZoomOut, point.x, point.y);
    UpdateCursor();
  } else if (mode == Mgr::kToolZoomOut) {
    ZoomAtPoint(kZoomOut, point.x, point.y);
  }
  // A right click ends the hand-scroll tool.
  if (EditState() != Mgr::kEditHoleTool && EditState() != Mgr::kEditPlacement && ToolMode() == Mgr::kToolHandScroll)
    SetSelectMode();
}

void CCourseViewCamera::OnLButtonDblClk(UINT flags, CPoint point) {
  CEditCamera::OnLButtonDblClk(flags, point);
  if (ToolMode() == Mgr::kToolSelect && (flags & MK_CONTROL)) {
    DeselectAll();
    bool any = false;
    // Sounds get their turn only when no object was selected at the point, so Ctrl with a double
    // click selects objects or sounds, never both.
    if (CObjectManager* objects = Objects()) any = objects->SelectAt(point, this, TRUE) != FALSE;
    if (!any) SelectSameSoundsAt(point);
    RefreshOverlay();
  }
}

void CCourseViewCamera::OnMouseMove(UINT flags, CPoint point) {
  ShowCursorPosition(point);
  const int mode = ToolMode();
  // The hole tool takes the mouse moves for itself, except while measuring or hand scrolling,
  // which work on top of it.
  if (EditState() == Mgr::kEditHoleTool && mode != Mgr::kToolMeasure && mode != Mgr::kToolHandScroll) {
    HoleToolMouseMove(point);
    return;
  }
  switch (mode) {
    case Mgr::kToolSelect:
      UpdateHover(point);
      break;
    case Mgr::kToolMove:
      if (DragTo(point)) RefreshOverlay();
      break;
    case Mgr::kToolRotate:
      if (m_bRotating) {
        m_ptCurrent = point;
        if (RotateTo(point)) RefreshOverlay();
      }
      break;
    case Mgr::kToolFreehand:
      if (m_Polyline.GetSize() > 0) {
        m_ptCurrent = point;
        RefreshOverlay();
      }
      break;
    case Mgr::kToolMeasure:
      MeasureTo(point);
      break;
    case Mgr::kToolHandScroll:
      if (m_bHandScrolling) {
        // Stores the mouse position first, since the offset below is taken from m_ptCurrent. The
        // offset lives only until the release, when PanByScreenDelta turns it into a move of the
        // camera.
        HandScrollTo(point);
        CPoint offset;
        PointDifference(offset, m_ptCurrent, m_ptPress);
        SetScrollOffset(offset.x, offset.y);
        DrawOffset(offset.x, offset.y);
      }
      break;
    default:
      break;
  }
  (void)flags;
}

void CCourseViewCamera::OnChar(UINT ch, UINT, UINT) {
  if (ch != VK_ESCAPE) return;
  // Asked before SetSelectMode, which replaces the mode this test reads; the other way round a
  // freehand shape would not be cancelled here.
  if (ToolMode() == Mgr::kToolFreehand) CancelTool();
  SetSelectMode();
  if (DeselectAll()) RefreshOverlay();
}

void CCourseViewCamera::OnKeyUp(UINT ch, UINT, UINT) {
  if (ch == VK_CONTROL) {
    // A camera icon dragged with Ctrl held leaves the perspective view's picture old, as
    // EndCameraIconDrag then skips the update. It is made up for here, on each release of Ctrl,
    // whether or not the icon was moved.
    if (CEditorCameraManager* manager = GetEditorManager())
      if (CRenderCamera* perspective = manager->GetPerspectiveCamera())
        perspective->UpdateImage(CRect(0, 0, 0, 0), false);
    m_bCtrlHeld = 0;
  } else if (ch == VK_DELETE && EditState() == Mgr::kEditHoleTool) {
    HoleToolDelete();
  } else if (ch == VK_INSERT) {
    // The key's press dropped the selected land shapes and paths; those still here were
    // refused by the terrain and are not copied.
    m_bInsertKeyUp = true;
    DuplicateSelectedItems();
    m_bInsertKeyUp = false;
  }
}

// Returns true once a cursor has been set. When a zoom or scroll cursor cannot be set, the base
// class gets its chance, and for the rotate tool the base class even goes first, with the rotate
// cursor as the fallback.
bool CCourseViewCamera::UpdateCursor() {
  switch (ToolMode()) {
    case Mgr::kToolSelectZoom:
      if (SetResourceCursor(166)) return true;
      break;
    case Mgr::kToolZoomIn:
    case Mgr::kToolZoomOut:
      if (SetResourceCursor(279)) return true;
      break;
    case Mgr::kToolHandScroll:
      if (SetResourceCursor(282)) return true;
      break;
    default:
      break;
  }
  if (CEditCamera::UpdateCursor()) return true;
  return ToolMode() == Mgr::kToolRotate && SetResourceCursor(134);
}

// ---- the generic edit operations ----

bool CCourseViewCamera::SelectAt(const CPoint& point) {
  // The order decides what wins where items overlap: the camera icon, then what the base class
  // handles, sounds, paths, hazards and last the perimeter. The first hit ends the search.
  // HitTestCameraIcon also notes which part was grabbed, and that is what lets DragCameraIcon act
  // on the moves that follow.
  if (m_bShowCameraIcon && HitTestCameraIcon(point)) return true;
  if (CEditCamera::SelectAt(point)) return true;
  if (m_bShowSounds && m_bGateSounds && SelectSoundAt(point)) return true;
  if (m_bShowPaths && m_bGatePaths && SelectPathAt(point)) return true;
  if (m_bShowHazards && m_bGateHazards && SelectHazardAt(point)) return true;
  return m_bShowPerimeter && m_bGatePerimeter && SelectPerimeterAt(point);
}

// Every shown and selectable kind is asked even after an earlier one has selected something, since
// a rectangle can hold several kinds. Joining the calls with || would stop at the first that
// succeeds.
bool CCourseViewCamera::SelectInRect(const CRect& rect) {
  bool any = CEditCamera::SelectInRect(rect);
  if (m_bShowSounds && m_bGateSounds && SelectSoundsInRect(rect)) any = true;
  if (m_bShowPaths && m_bGatePaths && SelectPathsInRect(rect)) any = true;
  if (m_bShowHazards && m_bGateHazards && SelectHazardsInRect(rect)) any = true;
  if (m_bShowPerimeter && m_bGatePerimeter && SelectPerimeterInRect(rect)) any = true;
  return any;
}

bool CCourseViewCamera::SelectInLasso(const CScreenPointArray& points) {
  bool any = false;
  if (GetDrawObjects() && m_bGateObjects)
    if (CObjectManager* objects = Objects()) {
      std::vector<CPoint> polygon(points.GetData(), points.GetData() + points.GetSize());
      any = objects->SelectInPolygon(polygon, this) != FALSE;
    }
  if (m_bShowSounds && m_bGateSounds && SelectSoundsInLasso(points)) any = true;
  if (m_bShowPaths && m_bGatePaths && SelectPathsInLasso(points)) any = true;
  if (SelectLandShapesInLasso(points)) any = true;
  if (m_bShowHazards && m_bGateHazards && SelectHazardsInLasso(points)) any = true;
  if (m_bShowPerimeter && m_bGatePerimeter && SelectPerimeterInLasso(points)) any = true;
  return any;
}

// A kind that is hidden or whose gate is closed keeps its selection here. ShowContextMenu relies
// on this to clear everything but the sounds.
bool CCourseViewCamera::DeselectAll() {
  bool any = CEditCamera::DeselectAll();
  if (m_bShowSounds && m_bGateSounds && DeselectSounds()) any = true;
  if (m_bShowPaths && m_bGatePaths && DeselectPaths()) any = true;
  if (m_bShowHazards && m_bGateHazards && DeselectHazards()) any = true;
  if (m_bShowPerimeter && m_bGatePerimeter && DeselectPerimeter()) any = true;
  return any;
}

// Looks at the selections themselves, not at the show flags, so a selected item in a hidden kind
// counts too. Objects count only when the caller asks for them.
bool CCourseViewCamera::HasSelection(bool withObjects) {
  if (HasSelectedSounds() || HasSelectedPaths() || HasSelectedLandShapes() || HasSelectedHazardPoints() ||
      HasSelectedPerimeterPoints())
    return true;
  if (!withObjects) return false;
  CObjectManager* objects = Objects();
  return objects && objects->GetSelection().GetSize() > 0;
}

// Tells whether the mouse is over an item or over a handle, with both flags cleared first so that
// nothing remains from the last position. Within each kind the handle is tested before the item,
// because an item found first would hide the handle lying on it.
bool CCourseViewCamera::UpdateHover(const CPoint& point) {
  m_bOverItem = m_bOverHandle = 0;
  auto item = [this] { return m_bOverItem = 1, true; };
  auto handle = [this] { return m_bOverHandle = 1, true; };
  if (m_bShowCameraIcon && IsOverCameraIcon(point)) return item();
  if (CEditCamera::UpdateHover(point)) return true;
  if (m_bShowSounds) {
    if (IsOverSoundRadius(point)) return handle();
    if (IsOverSound(point)) return item();
  }
  if (m_bShowPaths) {
    if (IsOverPathHandle(point)) return handle();
    if (IsOverPath(point)) return item();
  }
  if (m_bShowHazards) {
    if (IsOverHazardHandle(point)) return handle();
    if (IsOverHazard(point)) return item();
  }
  if (m_bShowPerimeter) {
    if (IsOverPerimeterHandle(point)) return handle();
    if (IsOverPerimeter(point)) return item();
  }
  return false;
}

bool CCourseViewCamera::ShowContextMenu(const CPoint& point) {
  if (m_bShowCameraIcon && ShowCameraMenu(point)) return true;
  if (m_bShowSounds) {
    // A right click on a sound that is already selected keeps the whole selection of sounds, so
    // the menu can act on all of them. A click elsewhere drops that selection and selects what
    // lies under the mouse instead.
    const bool onSelected = IsSelectedSoundAt(point);
    bool selected = false;
    if (!onSelected) {
      DeselectSounds();
      selected = SelectAt(point);
    }
    if (onSelected || selected) {
      // The sound menu acts on the sounds alone.
      m_bGateSounds = 0;
      // With the sounds' gate closed, DeselectAll passes over them and clears the other kinds. The
      // gate has to open again straight after, or sounds could no longer be selected by SelectAt
      // or the rectangle and lasso.
      const bool changed = DeselectAll();
      m_bGateSounds = 1;
      if (changed) RefreshOverlay();
    }
    if (ShowSoundMenu(point)) return true;
  }
  if (m_bShowPaths && ShowPathMenu(point)) return true;
  if (m_bShowHazards && ShowHazardMenu(point)) return true;
  if (m_bShowPerimeter && ShowPerimeterMenu(point)) return true;
  return ShowEditMenus(point);
}

bool CCourseViewCamera::OnItemDoubleClick(const CPoint& point) {
  if (CEditCamera::OnItemDoubleClick(point)) return true;
  if (m_bShowCameraIcon && CameraIconDoubleClick(point)) return true;
  if (m_bShowSounds && PlaySoundAt(point)) return true;
  return m_bShowPaths && DropPathAt(point);
}

// Adds a kind to the caller's record only when its own Begin call reports a drag, so kinds that
// are not being moved leave no undo of their own. The camera icon has no entry here, although
// DragSelectionTo moves it.
void CCourseViewCamera::AddDragUndo(const CPoint& point, COwningObArray* record) {
  CEditCamera::AddDragUndo(point, record);
  if (m_bShowHazards && BeginHazardDrag()) AddHazardsUndo(record);
  if (m_bShowPaths && BeginPathDrag()) AddPathsUndo(record);
  if (m_bShowPerimeter && BeginPerimeterDrag()) AddPerimeterUndo(record);
  if (m_bShowSounds && BeginSoundDrag()) AddSoundsUndo(record);
}

bool CCourseViewCamera::DragSelectionTo(const CPoint& point) {
  bool any = CEditCamera::DragSelectionTo(point);
  // Does nothing unless the press took hold of the icon, as DragCameraIcon returns false while
  // m_nCameraIconPart is 0. It can therefore be called on every drag.
  if (m_bShowCameraIcon && DragCameraIcon(point)) any = true;
  if (m_bShowSounds && DragSoundsTo(point)) any = true;
  if (m_bShowPaths && DragPathsTo(point)) any = true;
  if (m_bShowHazards && DragHazardsTo(point)) any = true;
  if (m_bShowPerimeter && DragPerimeterTo(point)) any = true;
  return any;
}

bool CCourseViewCamera::FinishDrag(const CPoint& point) {
  CEditCamera::FinishDrag(point);
  if (m_bShowCameraIcon) EndCameraIconDrag(point);
  return false;
}

namespace {
// The kinds that turn about the rotation centre, in their order; 0 stands for land shapes.
enum RotateKind { kRotSounds = 1, kRotPaths = 2, kRotLand = 0, kRotHazards = 3, kRotPerimeter = 4 };
}  // namespace

// Starts the turn for every shown kind and collects their undo in a single record, so one undo
// step covers the whole rotation. The record is handed to PushCompound and not used after that.
// Objects join in without a test of a show flag.
bool CCourseViewCamera::BeginRotate(const CPoint& point) {
  // The centre in pane pixels, rounded the same way here, in RotateTo and in EndRotate, so that
  // all the angles of one rotation are measured about the same point.
  const CPoint centre(int(std::lround(m_fRotationCentreX)), int(std::lround(m_fRotationCentreY)));
  auto* record = new COwningObArray;
  bool any = false;
  if (m_bShowSounds && BeginKindRotate(kRotSounds, point, centre)) any |= AddSoundsUndo(record);
  if (m_bShowPaths && BeginKindRotate(kRotPaths, point, centre)) any |= AddPathsUndo(record);
  if (m_bShowLandShapes && BeginLandShapeRotate(point, centre)) any |= AddLandShapesUndo(record);
  if (m_bShowHazards && BeginKindRotate(kRotHazards, point, centre)) any |= AddHazardsUndo(record);
  if (m_bShowPerimeter && BeginKindRotate(kRotPerimeter, point, centre)) any |= AddPerimeterUndo(record);
  // Objects turn about the centre on the ground, m_vRotationCentre, while the kinds above work
  // with its pixel position; the two must describe the same place.
  if (CObjectManager* objects = Objects())
    if (objects->BeginRotate(m_vRotationCentre, PointAngleDegrees(centre, point), record)) any = true;
  PushCompound(record);
  return any;
}

// Each kind receives the angle from the centre to the mouse as it is now, not the change since the
// last move, so skipped mouse messages lose nothing.
bool CCourseViewCamera::RotateTo(const CPoint& point) {
  const CPoint centre(int(std::lround(m_fRotationCentreX)), int(std::lround(m_fRotationCentreY)));
  const float angle = PointAngleDegrees(centre, point);
  bool any = false;
  auto turned = [&](bool t) {
    if (t) {
      any = true;
      MarkModified();
    }
  };
  if (m_bShowSounds) turned(RotateSoundsTo(angle));
  if (m_bShowPaths) turned(RotatePathsTo(angle));
  if (m_bShowLandShapes) turned(RotateLandShapesTo(angle));
  if (m_bShowHazards) turned(RotateHazardsTo(angle));
  if (m_bShowPerimeter) turned(RotatePerimeterTo(angle));
  if (CObjectManager* objects = Objects())
    if (objects->RotateTo(angle)) any = true;
  m_fLastRotation = angle;
  return any;
}

// The result speaks for the objects alone: false does not mean that no sound, path or shape was
// turned. The other views are redrawn from here only when the objects report a change.
bool CCourseViewCamera::EndRotate(const CPoint& point) {
  const CPoint centre(int(std::lround(m_fRotationCentreX)), int(std::lround(m_fRotationCentreY)));
  if (m_bShowSounds) EndKindRotate(kRotSounds, point, centre);
  if (m_bShowPaths) EndKindRotate(kRotPaths, point, centre);
  if (m_bShowLandShapes) EndLandShapeRotate(point, centre);
  if (m_bShowHazards) EndKindRotate(kRotHazards, point, centre);
  if (m_bShowPerimeter) EndKindRotate(kRotPerimeter, point, centre);
  CObjectManager* objects = Objects();
  if (objects && objects->EndRotate(PointAngleDegrees(centre, point))) {
    if (m_pDocument) m_pDocument->RedrawCameras(nullptr, 0, false);
    return true;
  }
  return false;
}

// Ends whatever is under way when no button release will do it, using m_ptCurrent as the final
// mouse position. It follows the steps of OnLButtonUp, so a gesture cut short leaves the same
// state as one that was let go.
void CCourseViewCamera::EndGesture() {
  CEditCamera::EndGesture();
  if (m_bRotating) {
    EndRotate(m_ptCurrent);
    m_bRotating = 0;
    RefreshOverlay();
  }
  if (m_bMeasuring) {
    EndMeasure(m_ptCurrent);
    RefreshOverlay();
  }
  if (m_bHandScrolling) {
    // The view keeps the scroll so far, as a release there would leave it.
    EndHandScroll(m_ptCurrent);
    SetScrollOffset(0, 0);
    PanByScreenDelta(m_ptPress.x, m_ptPress.y, m_ptCurrent.x, m_ptCurrent.y);
  }
}

bool CCourseViewCamera::DeleteSelectedItems() {
  auto* record = new COwningObArray;
  // One question about the point minimum for every kind, and its one answer.
  bool asked = false, answeredOk = false;
  bool any = false;
  if (m_bShowSounds && DeleteSelectedSounds(record)) any = true;
  if (m_bShowPaths && DeleteSelectedPathPoints(record, asked, answeredOk)) any = true;
  if (m_bShowLandShapes && DeleteSelectedLandShapePoints(record, asked, answeredOk)) any = true;
  if (m_bShowHazards && DeleteSelectedHazardPoints(record, asked, answeredOk)) any = true;
  if (m_bShowPerimeter && DeleteSelectedPerimeterPoints(record, asked, answeredOk)) {
    any = true;
    // Once the last of the perimeter is gone, its display and that of the course bounds go off
    // with it. FinishPerimeter turns the bounds on again when a new one is made.
    if (m_pDocument && !m_pDocument->HasPerimeter()) m_bShowPerimeter = m_bShowCourseBounds = 0;
  }
  if (CObjectManager* objects = Objects()) {
    // DeleteSelection's own result is not used; a deletion shows by there having been a selection
    // or by the record growing. If the other kinds had added 2 entries and the record holds 3
    // afterwards, the objects took part.
    const int before = record->GetSize();
    const bool hadSelection = objects->GetSelection().GetSize() > 0;
    objects->DeleteSelection(record, FALSE);
    if (hadSelection || record->GetSize() > before) any = true;
  }
  PushCompound(record);
  if (any) MarkModified();
  return any;
}

bool CCourseViewCamera::DuplicateSelectedItems() {
  // Duplicates reach every kind, shown or not.
  bool any = DuplicateSelectedSounds();
  // Paths and land shapes are left out when the release of Insert leads here, as OnKeyUp sets the
  // flag around its call; a menu command duplicates them as well. The |= forms call every function
  // whatever the earlier ones returned.
  if (!m_bInsertKeyUp) {
    any |= DuplicateSelectedPaths();
    any |= DuplicateSelectedLandShapes();
  }
  any |= DuplicateSelectedHazards();
  any |= DuplicateSelectedPerimeterPoints();
  if (any) MarkModified();
  return any;
}

void CCourseViewCamera::DeleteSelection() {
  if (DeleteSelectedItems()) RefreshOverlay();
}

void CCourseViewCamera::DuplicateSelection() {
  if (DuplicateSelectedItems()) RefreshOverlay();
}

// ---- shapes and tools ----

void CCourseViewCamera::FinishShape() {
  CEditCamera::FinishShape();
  switch (ShapeKind()) {
    case Mgr::kShapePath:
      FinishPath();
      break;
    case Mgr::kShapeHazard:
      FinishHazard();
      break;
    case Mgr::kShapePerimeter:
      FinishPerimeter();
      break;
    case Mgr::kShapeLasso:
      FinishLasso();
      break;
    default:
      break;
  }
}

void CCourseViewCamera::FinishPath() {
  // Two points make a path, while the hazard, perimeter and lasso below need three to enclose
  // anything. With fewer, the points are thrown away and nothing is created.
  if (m_Polyline.GetSize() < 2)
    ClearPolyline();
  else if (CreatePath(m_Polyline))
    RefreshOverlay();
}

void CCourseViewCamera::FinishHazard() {
  if (m_Polyline.GetSize() < 3)
    ClearPolyline();
  else if (CreateHazard(m_Polyline))
    RefreshOverlay();
}

void CCourseViewCamera::FinishPerimeter() {
  if (m_Polyline.GetSize() < 3) {
    ClearPolyline();
  } else if (CreatePerimeter(m_Polyline)) {
    m_bShowCourseBounds = 1;
    RefreshOverlay();
  }
}

void CCourseViewCamera::FinishLasso() {
  if (m_Polyline.GetSize() < 3) {
    ClearPolyline();
  } else if (SelectInLasso(m_Polyline)) {
    m_bShowCourseBounds = 1;
    RefreshOverlay();
  }
}

// Only the moving end is set here; the fixed end is m_ptPress, which OnLButtonDown has stored
// before the call. The line thus starts with no length and grows with MeasureTo.
void CCourseViewCamera::BeginMeasure(const CPoint& point) {
  m_ptCurrent = point;
  m_bMeasuring = 1;
  RefreshOverlay();
}
void CCourseViewCamera::EndMeasure(const CPoint&) { m_bMeasuring = 0; }
void CCourseViewCamera::MeasureTo(const CPoint& point) {
  m_ptCurrent = point;
  RefreshOverlay();
}
void CCourseViewCamera::BeginHandScroll(const CPoint& point) {
  m_ptCurrent = point;
  m_bHandScrolling = 1;
  RefreshOverlay();
}
void CCourseViewCamera::EndHandScroll(const CPoint&) { m_bHandScrolling = 0; }
void CCourseViewCamera::HandScrollTo(const CPoint& point) { m_ptCurrent = point; }

void CCourseViewCamera::EndObjectPlacement() {
  if (CEditorCameraManager* manager = GetEditorManager()) manager->SetEditState(Mgr::kEditNone);
  UpdateCursor();
}

void CCourseViewCamera::BeginObjectPlacement() {
  // Select mode drops a shape being drawn: placement takes every click from here.
  SetSelectMode();
  if (CEditorCameraManager* manager = GetEditorManager()) manager->SetEditState(Mgr::kEditPlacement);
  UpdateCursor();
}

// Turns on the display of each kind the document contains and never turns one off, so flags
// already set stay set. It complements ResetToolState, which hides hazards and sounds until a
// course is found to have some.
void CCourseViewCamera::OnInitialUpdate() {
  EndViewChange();
  if (!m_pDocument) return;
  if (m_pDocument->GetLandShapeCount() > 0) m_bShowLandShapes = 1;
  if (m_pDocument->GetPathCount() > 0) m_bShowPaths = 1;
  if (m_pDocument->GetHazardCount() > 0) m_bShowHazards = 1;
  if (m_pDocument->GetSoundCount() > 0) {
    // Sounds read from a file play through this run's audio and find their ground.
    if (CSoundSourceArray* sources = SoundSources()) {
      sources->SetAudioServices(m_soundEditing.host.GetSoundAudio());
      sources->SetDocument(m_pDocument);
    }
    m_bShowSounds = 1;
  }
}

void CCourseViewCamera::ResetToolState() {
  // No tool outlives the reset: the hole tool and a shape being drawn end with it.
  CloseHoleTool();
  DropShapeInProgress();
  if (CEditorCameraManager* manager = GetEditorManager()) {
    manager->SetEditState(Mgr::kEditNone);
    manager->SetToolMode(Mgr::kToolSelect);
    manager->SetShapeKind(Mgr::kShapeNone);
  }
  m_bRotating = m_bMeasuring = m_bHandScrolling = m_bOverItem = m_bOverHandle = 0;
  m_nCameraIconPart = 0;
  // A pop-up's record names an item of the course that was: no later command may use it.
  m_ShapeContext = {};
  m_PathContext.Clear();
  m_hazardEdit.context = {};
  m_perimeterEdit.context = {};
  m_soundEditing.nContextIndex = -1;
  m_soundEditing.ptContext = CPoint(0, 0);
  ClearTerrainContext();
  // The display goes back to its starting set, and all gates open so that no kind stays
  // unselectable from the earlier state. The camera icon comes back only when there is a
  // perspective view for it to stand for.
  m_bShowPaths = m_bShowLandShapes = m_bShowTerrainObjects = 1;
  m_bShowCameraIcon = m_bShowHazards = m_bShowSounds = m_bShowPerimeter = m_bShowHoles = m_bShowCourseBounds = 0;
  m_bGateObjects = m_bGatePaths = m_bGateLandShapes = m_bGateHazards = m_bGateSounds = m_bGatePerimeter = 1;
  if (CEditorCameraManager* manager = GetEditorManager())
    if (manager->GetPerspectiveCamera()) m_bShowCameraIcon = 1;
}

// ---- navigation ----

namespace {
// The tangent of half a 45 degree field of view, about 0.4142: the ground seen to each side of the
// centre for every unit of height.
const float kTanEighthPi = std::tan(0.39269908f);
// The camera never comes closer to the ground than this.
constexpr float kLowestAboveGround = 250.0f;
}  // namespace

// Ties the step sizes to the height above ground, so a step covers the same share of the picture
// at any zoom. At 10000 above ground the view is about 8284 deep; a small step is then 2071, a
// fine one 828 and a zoom step 5000. The values are out of date as soon as the camera moves, which
// is why AfterMove starts with this.
void CCourseViewCamera::ComputeSteps() {
  const float h = m_vPosition.y - GroundUnderCamera();
  const float w = 2.0f * h * kTanEighthPi;
  m_fSmallStepX = m_fSmallStepZ = 0.25f * w;
  m_fFineStepX = m_fFineStepZ = 0.1f * w;
  m_fZoomInStep = m_fZoomOutStep = 0.5f * h;
}

bool CCourseViewCamera::MoveWindow(const CRect& rect, bool draw) {
  const bool resized = rect.Width() != m_Rect.Width() || rect.Height() != m_Rect.Height();
  if (resized) BeginViewChange();
  const bool moved = CEditCamera::MoveWindow(rect, draw);
  if (resized) {
    EndViewChange();
    // Drawn once at the new size: the move has drawn already when asked to.
    if (!draw) Redraw();
  }
  return moved;
}

void CCourseViewCamera::GetVisibleRect(CFloatRect& rect) {
  const TerrainVertex bottomLeft = ScreenToWorld(CPoint(0, m_Rect.Height() - 1), true);
  const TerrainVertex topRight = ScreenToWorld(CPoint(m_Rect.Width() - 1, 0), false);
  rect = CFloatRect(bottomLeft.x, topRight.z, topRight.x, bottomLeft.z);
}

// The height at which half the longer side plus a margin of 3600 fits in the view. For a course of
// 72000 by 60000 that is 39600 / 0.4142, about 95600 above the ground under the camera. It is not
// the ceiling itself: the zooms allow twice this value.
float CCourseViewCamera::GetMaxHeight() {
  const int width = m_pDocument ? m_pDocument->GetCourseWidth() : 0;
  const int length = m_pDocument ? m_pDocument->GetCourseLength() : 0;
  return GroundUnderCamera() + (float(std::max(width, length) / 2) + 3600.0f) / kTanEighthPi;
}

// Finds the height above the middle of the course from which its length fits, then raises it if
// the width needs more. The angle is half the field of view less 0.015 radians, which leaves a
// little space around the course.
void CCourseViewCamera::GetZoomToFitPosition(D3DVECTOR& out) {
  const int width = m_pDocument ? m_pDocument->GetCourseWidth() : 0;
  const int length = m_pDocument ? m_pDocument->GetCourseLength() : 0;
  const float a = 0.78539816f * 0.5f - 0.015f;
  float d = float(length) * 0.5f / std::tan(a);
  const int pixelsHigh = m_Rect.Height();
  const float aspect = pixelsHigh > 0 ? float(m_Rect.Width()) / float(pixelsHigh) : 1.0f;
  // The tangent is only of use below a quarter turn. At an aspect of 3 the angle is about 1.13
  // radians, still short of 1.57, but past roughly 4.2 it would turn negative. For panes that wide
  // the length alone decides.
  if (aspect < 3.0f) d = std::max(d, float(width) * 0.5f / std::tan(aspect * a));
  const float x = float(width / 2), z = float(length / 2);
  out = D3DVECTOR(x, GroundAt(x, z) + d, z);
}

// To be called after every change of m_vPosition; without it the steps belong to the old height
// and the navigation view marks the old area.
void CCourseViewCamera::AfterMove() {
  ComputeSteps();
  if (m_pDocument) m_pDocument->RedrawCameras(nullptr, CCourseDocumentServices::kPlanView, false);
  if (CEditorCameraManager* manager = GetEditorManager())
    if (CNavigationViewCamera* navigation = manager->GetNavigationCamera()) navigation->UpdateAreaFromPlanView();
}

void CCourseViewCamera::Navigate(int code) {
  EndViewChange();
  const int width = m_pDocument ? m_pDocument->GetCourseWidth() : 0;
  const int length = m_pDocument ? m_pDocument->GetCourseLength() : 0;
  D3DVECTOR next = m_vPosition;
  // The edge test looks at the position before the step, so a step may pass the edge.
  switch (code) {
    case 0:
      // On a course 60000 long with a step of 2071, a camera at 59000 goes on to 61071, and the
      // next press in that direction does nothing.
      if (next.z < float(length)) next.z += m_fSmallStepZ;
      break;
    case 1:
      if (next.z > 0.0f) next.z -= m_fSmallStepZ;
      break;
    case 2:
      if (next.x < float(width)) next.x += m_fSmallStepX;
      break;
    case 3:
      if (next.x > 0.0f) next.x -= m_fSmallStepX;
      break;
    case 11:
      GetZoomToFitPosition(next);
      break;
    default:
      return;
  }
  // next began as a copy of the position, so exact comparison is right here: a direction blocked
  // at the edge leaves it equal, and no redraw is spent on it.
  if (next.x == m_vPosition.x && next.y == m_vPosition.y && next.z == m_vPosition.z) return;
  m_vPosition = next;
  AfterMove();
}

void CCourseViewCamera::ZoomAtPoint(int code, int x, int y) {
  // Converted while the camera still stands at its old place, since the same pixel means another
  // ground point once the position changes.
  const TerrainVertex clicked = ScreenToWorld(CPoint(x, y), true);
  const float ground = GroundUnderCamera();
  ComputeSteps();
  // Each zoom changes the height above ground by half of what it is, so zooming out does not
  // exactly undo zooming in: 10000 goes down to 5000, then up to 7500. From 400 a step down would
  // reach 200 and is held at 250.
  float height = m_vPosition.y;
  if (code == 8)
    height = std::min(height + m_fZoomOutStep, 2.0f * GetMaxHeight());
  else if (code == 9)
    height = std::max(height - m_fZoomInStep, ground + kLowestAboveGround);
  // At a limit the camera stays, and does not centre on the click either.
  if (height == m_vPosition.y) return;
  m_vPosition = D3DVECTOR(clicked.x, height, clicked.z);
  AfterMove();
}

// Centres on the rectangle and picks the height from which its extent fills the view. In a pane
// wider than tall, a rectangle covering 4000 by 3000 on the ground uses 4000, which gives 2000 /
// 0.4142, about 4830 above ground. The result is held between the lowest height and twice
// GetMaxHeight.
void CCourseViewCamera::ZoomToRect(const CRect& rect) {
  BeginViewChange();
  const TerrainVertex p1 = ScreenToWorld(rect.TopLeft(), true);
  const TerrainVertex p2 = ScreenToWorld(rect.BottomRight(), true);
  const float dx = p2.x - p1.x, dz = p1.z - p2.z;
  const float extent = (m_Rect.Width() > m_Rect.Height() && dx > dz) ? dx : dz;
  const float above = extent * 0.5f / kTanEighthPi;
  const float x = p1.x + dx * 0.5f, z = p1.z - dz * 0.5f;
  const float ground = GroundAt(x, z);
  float height = std::max(ground + above, ground + kLowestAboveGround);
  // Set before the upper limit is applied, because GetMaxHeight measures from the ground under the
  // camera and must see the new place.
  m_vPosition = D3DVECTOR(x, height, z);
  height = std::min(height, 2.0f * GetMaxHeight());
  m_vPosition.y = height;
  EndViewChange();
  AfterMove();
}

// Moves the camera so that the ground under the first point comes to lie under the second. If the
// first is at x 5000 and the second at x 5600, the camera goes 600 towards smaller x, and the land
// follows the mouse. Both points are converted before the position changes.
void CCourseViewCamera::PanByScreenDelta(int x1, int y1, int x2, int y2) {
  const TerrainVertex a = ScreenToWorld(CPoint(x1, y1), true);
  const TerrainVertex b = ScreenToWorld(CPoint(x2, y2), true);
  EndViewChange();
  m_vPosition.x += a.x - b.x;
  m_vPosition.z += a.z - b.z;
  EndViewChange();
  AfterMove();
}

// ---- drawing ----

namespace {
// More dots than this would be denser than the pane's pixels; such a grid is not drawn.
constexpr long long kMaxGridDots = 250000;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
}  // namespace

// Returns the grid step in inches, or 0 for no grid. A spacing of 10 gives 120 in feet
// (measurement 0), 360 in yards (any other measurement) and 394 in metres, rounded from 393.7. The
// product is formed in 64 bits, since a large stored spacing times 36 would overflow an int before
// it could be checked.
int CCourseViewCamera::GridSpacingInches(int spacing, int measurement, bool metric) {
  // A spacing below 1 would never step; it draws no grid.
  if (spacing < 1) return 0;
  const long long inches = metric ? std::llround(double(spacing) * 39.37)
                                  : (long long)spacing * (measurement != 0 ? 36 : 12);
  // A spacing from the settings too large for one course: no dot would fall on it anyway.
  return inches > std::numeric_limits<int>::max() ? 0 : int(inches);
}

// Draws only the dots that can be seen: the course's rectangle is cut to the pane on screen,
// turned back into ground coordinates and held within the course. This keeps the work in
// proportion to the view rather than to the course.
void CCourseViewCamera::DrawGrid(CDC* dc) {
  const int s = GridSpacingInches(m_nGridSpacing, m_nGridMeasurement, InMetric());
  if (s <= 0 || !m_pDocument) return;
  const float width = float(m_pDocument->GetCourseWidth()), length = float(m_pDocument->GetCourseLength());
  CPoint a = WorldToScreen(0.0f, GroundAt(0.0f, 0.0f), 0.0f, true);
  CPoint b = WorldToScreen(width, GroundAt(width, length), length, true);
  CRect screen(a, b);
  screen.NormalizeRect();
  CRect visible;
  if (!visible.IntersectRect(&screen, CRect(0, 0, m_Rect.Width(), m_Rect.Height()))) return;
  const TerrainVertex p = ScreenToWorld(visible.TopLeft(), true);
  const TerrainVertex q = ScreenToWorld(visible.BottomRight(), true);
  const float minX = std::max(0.0f, std::min(p.x, q.x)), maxX = std::min(width, std::max(p.x, q.x));
  const float minZ = std::max(0.0f, std::min(p.z, q.z)), maxZ = std::min(length, std::max(p.z, q.z));
  if (minX > maxX || minZ > maxZ) return;
  // Dots are numbered from the course's origin, so they stay on the same ground points while the
  // view scrolls. With a step of 360 and x from 1000 to 5000 in view, the numbers run from 3 to
  // 13, that is from 1080 to 4680.
  const long long firstX = (long long)std::ceil(minX / float(s)), lastX = (long long)std::floor(maxX / float(s));
  const long long firstZ = (long long)std::ceil(minZ / float(s)), lastZ = (long long)std::floor(maxZ / float(s));
  if ((lastX - firstX + 1) * (lastZ - firstZ + 1) > kMaxGridDots) return;
  for (long long i = firstX; i <= lastX; ++i)
    for (long long k = firstZ; k <= lastZ; ++k) {
      const float x = float(i * s), z = float(k * s);
      dc->SetPixel(WorldToScreen(x, GroundAt(x, z), z, true), kWhite);
    }
}

void CCourseViewCamera::DrawOverlays(CDC* dc) {
  DrawKindOverlays(dc);
  if (ToolMode() == CEditorCameraManager::kToolMeasure && m_bMeasuring) {
    CPen yellow(PS_SOLID, 1, kYellow);
    CPen* old = dc->SelectObject(&yellow);
    dc->MoveTo(m_ptPress);
    dc->LineTo(m_ptCurrent);
    // The old pen goes back before the yellow one is destroyed at the end of the block, because a
    // pen must not be deleted while a device context holds it.
    dc->SelectObject(old);
    DrawMeasureText(dc, FormatMeasure());
  }
  if (m_pHighlight) DrawPolygonOutline(dc, *m_pHighlight, kRed);
  DrawPointCountObjects(dc);
}

// Collects all points before drawing, so a missing vertex means no outline rather than part of
// one. The first point is repeated at the end, as Polyline does not close a shape by itself.
void CCourseViewCamera::DrawPolygonOutline(CDC* dc, const CPoly& outline, COLORREF colour) {
  const int n = outline.GetPointCount();
  if (n < 2) return;
  std::vector<POINT> points;
  points.reserve(size_t(n) + 1);
  for (int k = 0; k < n; ++k) {
    const TerrainVertex* v = outline.GetPoint(k);
    if (!v) return;
    const CPoint p = WorldToScreen(v->x, v->y, v->z, true);
    points.push_back({p.x, p.y});
  }
  points.push_back(points.front());
  CPen pen(PS_SOLID, 1, colour);
  CPen* old = dc->SelectObject(&pen);
  dc->Polyline(points.data(), int(points.size()));
  dc->SelectObject(old);
}

// Gives the distance over the ground plan and, on a second line, the signed rise from the press to
// the mouse. Points 300 apart in x, 400 in z and 50 in height give 500 and 50; the slope does not
// lengthen the distance.
CString CCourseViewCamera::FormatMeasure() {
  const TerrainVertex a = ScreenToWorld(m_ptPress, true);
  const TerrainVertex b = ScreenToWorld(m_ptCurrent, true);
  const float ground = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z));
  CString distance, rise, out;
  PrintShortDistance(distance, ground, true);
  PrintShortDistance(rise, b.y - a.y, true);
  out.Format("%s\n%s", static_cast<LPCSTR>(distance), static_cast<LPCSTR>(rise));
  return out;
}

void CCourseViewCamera::DrawMeasureText(CDC* dc, const CString& text) {
  // The box sets where the text starts and wraps; DT_NOCLIP lets it run past the 100 pixels
  // instead of being cut off.
  CRect box(m_ptCurrent.x, m_ptCurrent.y, m_ptCurrent.x + 100, m_ptCurrent.y + 100);
  const int mode = dc->SetBkMode(TRANSPARENT);
  const COLORREF colour = dc->SetTextColor(kWhite);
  dc->DrawText(text, &box, DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX);
  dc->SetTextColor(colour);
  dc->SetBkMode(mode);
}

// Shows the overlays shifted by the hand scroll while the camera stays where it is. Each
// successful BeginOverlay needs its EndOverlay, so a return added between the two must not skip
// it.
void CCourseViewCamera::DrawOffset(int dx, int dy) {
  CDC* dc = BeginOverlay();
  if (!dc) return;
  if (m_bShowLandShapes) DrawLandShapesOffset(dc, dx, dy);
  if (m_bShowPerimeter) DrawPerimeterOffset(dc, dx, dy);
  if (m_bShowHazards) DrawHazardsOffset(dc, dx, dy);
  DrawKindOffsets(dc, dx, dy);
  EndOverlay(dc);
}
