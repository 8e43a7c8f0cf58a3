/*
 * Connects mouse presses, drags and deletions on the plan to the positions in the document's
 * record, and draws those positions back as markers. A press is turned into a ground point and
 * tested against the grab candidates for the dialog's current hole and mode; a hit starts a drag,
 * a miss goes to the dialog. Between events only HolePointRef values are kept, and
 * ResolveHolePoint turns them back into pointers at each use. Drawing builds the same references
 * to find the highlighted marker, so both sides must fill in kind, hole, line and index alike.
 */
#include "editor/cameras/HoleInfoTool.h"

#include <cmath>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/PlanViewDrawing.h"
#include "editor/dialogs/HoleInfoDlg.h"
#include "editor/view/ViewDocument.h"
#include "model/holes/CCoursePositionInfo.h"
#include "model/terrain/CTerrain.h"
#include "platform/mfc/CDC.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kOlive = RGB(128, 128, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
// Half the size of a marker, and how near a click must come to grab a position, in pixels.
constexpr int kMarker = 3;
constexpr int kGrabPixels = 4;

// Tells a placed single position from an unplaced one, which DeleteHighlighted stores as (0, 0,
// 0). One zero coordinate is enough to fail: (120, 0, 45) counts as unplaced.
bool HasNoZero(const D3DVECTOR& p) { return p.x != 0.0f && p.y != 0.0f && p.z != 0.0f; }

// Finds the list that a reference points into, or null for the kinds that have no list. The caller
// still has to look up ref.index in it.
CPositionList* PointList(CCoursePositionInfo& info, const HolePointRef& ref) {
  // Practice pins belong to no hole, so their hole number is not checked. For the other list kinds
  // the check must come before the switch, which uses ref.hole as an array index.
  const bool holeKind = ref.kind >= HolePointRef::kTee && ref.kind != HolePointRef::kPracticePin;
  if (holeKind && !CCoursePositionInfo::IsValidHole(static_cast<short>(ref.hole))) return nullptr;
  switch (ref.kind) {
    case HolePointRef::kShotPath: return &info.m_shotPaths[ref.hole];
    case HolePointRef::kPin: return &info.m_pins[ref.hole];
    case HolePointRef::kPracticePin: return &info.m_practicePins;
    case HolePointRef::kOutOfBounds: return info.m_outOfBounds[ref.hole].GetAt(ref.line);
    case HolePointRef::kGallery: return info.m_galleries[ref.hole].GetAt(ref.line);
    default: return nullptr;
  }
}

// Adds one reference per point, in list order. A null list adds nothing, so callers can pass the
// result of GetAt for a line straight in.
void AddList(std::vector<HolePointRef>& out, const CPositionList* list, HolePointRef::Kind kind, int hole, int line) {
  if (list == nullptr) return;
  for (int i = 0; i < list->GetCount(); ++i) out.push_back({kind, hole, line, i});
}

}  // namespace

// The pointer leads into the record itself, so writing through it moves the position. Use it at
// once and don't store it: a change to the list can free the point.
D3DVECTOR* ResolveHolePoint(CCoursePositionInfo& info, const HolePointRef& ref) {
  switch (ref.kind) {
    case HolePointRef::kNone: return nullptr;
    case HolePointRef::kRangeHitting: return &info.m_rangePosition1;
    case HolePointRef::kRangeTarget: return &info.m_rangePosition2;
    case HolePointRef::kPuttingStart: return &info.m_puttingGreen;
    case HolePointRef::kChippingStart: return &info.m_chippingArea;
    case HolePointRef::kTee:
      // Tees are stored by set first and hole second, the reverse of the per-hole lists, so both
      // indices are checked here before the array is read.
      if (!CCoursePositionInfo::IsValidHole(static_cast<short>(ref.hole)) || ref.line < 0 ||
          ref.line >= CCoursePositionInfo::kTeeSetCount)
        return nullptr;
      return &info.m_tees[ref.line][ref.hole];
    default: {
      CPositionList* list = PointList(info, ref);
      return list ? list->GetAt(ref.index) : nullptr;
    }
  }
}

std::vector<HolePointRef> HoleGrabCandidates(const CCoursePositionInfo& info, int hole, int mode, int outOfBoundsLine,
                                             int galleryLine) {
  std::vector<HolePointRef> out;
  switch (hole) {
    // The three practice areas ignore the mode. Their single positions leave hole, line and index
    // at 0, which is what Draw passes to IsHighlighted for them.
    case kHoleDrivingRange:
      out.push_back({HolePointRef::kRangeHitting});
      out.push_back({HolePointRef::kRangeTarget});
      return out;
    case kHolePuttingGreen:
      out.push_back({HolePointRef::kPuttingStart});
      AddList(out, &info.m_practicePins, HolePointRef::kPracticePin, 0, 0);
      return out;
    case kHoleChippingArea:
      out.push_back({HolePointRef::kChippingStart});
      return out;
    default: break;
  }
  // The dialog counts holes from 1 and the record from 0: hole 5 reads index 4. The practice areas
  // have already returned above, so the subtraction applies to ordinary holes only.
  const int h = hole - 1;
  if (!CCoursePositionInfo::IsValidHole(static_cast<short>(h))) return out;
  switch (mode) {
    case kHoleModeShotPath:
      // Tees come before the shot path, so where a tee and a path point overlap, a press grabs the
      // tee.
      for (int s = 0; s < CCoursePositionInfo::kTeeSetCount; ++s) out.push_back({HolePointRef::kTee, h, s, 0});
      AddList(out, &info.m_shotPaths[h], HolePointRef::kShotPath, h, 0);
      break;
    case kHoleModePins: AddList(out, &info.m_pins[h], HolePointRef::kPin, h, 0); break;
    case kHoleModeOutOfBounds:
      AddList(out, info.m_outOfBounds[h].GetAt(outOfBoundsLine), HolePointRef::kOutOfBounds, h, outOfBoundsLine);
      break;
    case kHoleModeGallery:
      AddList(out, info.m_galleries[h].GetAt(galleryLine), HolePointRef::kGallery, h, galleryLine);
      break;
    default: break;
  }
  return out;
}

CHoleInfoTool::CHoleInfoTool(CCourseViewCamera* camera, CViewDocument* document)
    : m_pCamera(camera), m_pDocument(document) {
  m_redPen.CreatePen(PS_SOLID, 1, kRed);
  m_whitePen.CreatePen(PS_SOLID, 1, kWhite);
  m_bluePen.CreatePen(PS_SOLID, 1, kBlue);
  m_blackPen.CreatePen(PS_SOLID, 1, kBlack);
  m_olivePen.CreatePen(PS_SOLID, 1, kOlive);
  m_yellowPen.CreatePen(PS_SOLID, 1, kYellow);
  m_redBrush.CreateSolidBrush(kRed);
  m_whiteBrush.CreateSolidBrush(kWhite);
  m_blueBrush.CreateSolidBrush(kBlue);
  m_blackBrush.CreateSolidBrush(kBlack);
  m_oliveBrush.CreateSolidBrush(kOlive);
  m_yellowBrush.CreateSolidBrush(kYellow);
  if (m_pDocument) m_pDocument->SetHoleToolActive(true);
  // The dialog deletes itself with its window.
  m_pDialog = new CHoleInfoDlg(this);
  // With no window opened, the dialog can't delete itself along with one, so it is deleted here.
  // The tool then lives on with a null m_pDialog, which the other methods check for.
  if (!m_pDialog->Open()) {
    delete m_pDialog;
    m_pDialog = nullptr;
  }
}

CHoleInfoTool::~CHoleInfoTool() {
  // Set before the window is destroyed, so that a Close call arriving from the dialog meanwhile
  // returns at once and doesn't start a second teardown.
  m_bClosing = true;
  if (m_pDialog) {
    // The state has to be stored while the window still exists. The dialog must not be touched
    // after DestroyWindow, because it deletes itself with its window.
    m_pDialog->StoreState();
    m_pDialog->DestroyWindow();
    m_pDialog = nullptr;
  }
  if (m_bDragging && m_pCamera) m_pCamera->GiveCapture();
  if (m_pDocument) m_pDocument->SetHoleToolActive(false);
}

// Clearing the pointer keeps the destructor from destroying a dialog that has already deleted
// itself.
void CHoleInfoTool::OnDialogDestroyed() { m_pDialog = nullptr; }

// Closing through the camera destroys this object before the call returns, so nothing may use a
// member after it, and callers must not use the tool again.
void CHoleInfoTool::Close() {
  if (m_bClosing) return;
  m_bClosing = true;
  // The plan view deletes the tool here.
  if (m_pCamera) m_pCamera->CloseHoleTool();
}

void CHoleInfoTool::RedrawOverlay() {
  if (m_pCamera) m_pCamera->RefreshOverlay();
}

CCoursePositionInfo* CHoleInfoTool::Positions() const {
  return m_pDocument ? m_pDocument->GetPositionInfo() : nullptr;
}

// m_bDragging is left as it is, so a drag under way still ends through OnLButtonUp.
void CHoleInfoTool::ForgetPoints() {
  m_dragged = HolePointRef{};
  m_highlighted = HolePointRef{};
}

// ---- the mouse ----

bool CHoleInfoTool::OnLButtonDown(const CPoint& point) {
  if (!m_pCamera || !m_pDocument) return false;
  D3DVECTOR ground;
  m_pCamera->ScreenToGround(point, &ground);
  CTerrain* root = m_pDocument->GetRootTerrain();
  CTerrain* under = root ? root->FindTerrainAt(ground.x, ground.y, ground.z) : nullptr;
  // A press off the terrain is not taken, and the caller can use it for something else.
  if (under == nullptr) return false;
  // Existing positions are tried first; otherwise a press on a marker would place a new point on
  // top of it instead of grabbing it.
  if (HitTest(point, ground)) return true;
  if (m_pDialog) m_pDialog->PlacePoint(ground, under);
  return true;
}

bool CHoleInfoTool::OnMouseMove(const CPoint& point) {
  if (!m_bDragging) return false;
  CCoursePositionInfo* info = Positions();
  // Looked up again on each move, since the point may have gone since the last one. An empty
  // reference gives null and the record stays unchanged.
  D3DVECTOR* dragged = info ? ResolveHolePoint(*info, m_dragged) : nullptr;
  if (dragged != nullptr) {
    D3DVECTOR ground;
    m_pCamera->ScreenToGround(point, &ground);
    *dragged = ground;
    m_pDocument->SetModifiedFlag(TRUE);
  }
  RedrawOverlay();
  if (m_pDialog) m_pDialog->UpdateLengths();
  return true;
}

bool CHoleInfoTool::OnLButtonUp() {
  if (!m_bDragging) return false;
  // Only the dragged reference is cleared. The highlight outlives the release, which is how the
  // Delete key later knows its point.
  m_dragged = HolePointRef{};
  m_bDragging = false;
  return true;
}

bool CHoleInfoTool::HitTest(const CPoint& point, const D3DVECTOR& ground) {
  CCoursePositionInfo* info = Positions();
  if (!info || !m_pDialog || !m_pCamera) return false;
  // The tolerance is the ground length of a few pixels; taken as a distance so that it holds
  // however the plan is turned.
  D3DVECTOR beside;
  m_pCamera->ScreenToGround(CPoint(point.x + kGrabPixels, point.y), &beside);
  // If four pixels to the right lie 3 units away in x and 4 in z, d is 5. Taking the x difference
  // alone would give 3 here, and 0 on a plan turned by a quarter.
  const float d = std::hypot(beside.x - ground.x, beside.z - ground.z);
  const int hole = m_pDialog->GetHole();
  const std::vector<HolePointRef> candidates = HoleGrabCandidates(
      *info, hole, m_pDialog->GetMode(), m_pDialog->CurrentOutOfBoundsLine(hole), m_pDialog->CurrentGalleryLine(hole));
  for (const HolePointRef& ref : candidates) {
    const D3DVECTOR* p = ResolveHolePoint(*info, ref);
    // The test is a square of half-width d around the press, edges excluded, and height plays no
    // part. The first candidate inside wins, even if a later one is nearer.
    if (p && p->x > ground.x - d && p->x < ground.x + d && p->z > ground.z - d && p->z < ground.z + d) {
      Grab(ref);
      return true;
    }
  }
  return false;
}

void CHoleInfoTool::Grab(const HolePointRef& ref) {
  m_dragged = ref;
  m_highlighted = ref;
  m_bDragging = true;
  RedrawOverlay();
  if (m_pCamera) m_pCamera->TakeCapture();
}

void CHoleInfoTool::DeleteHighlighted() {
  CCoursePositionInfo* info = Positions();
  if (!info || !m_pDialog) return;
  const int hole = m_pDialog->GetHole();
  const std::vector<HolePointRef> candidates = HoleGrabCandidates(
      *info, hole, m_pDialog->GetMode(), m_pDialog->CurrentOutOfBoundsLine(hole), m_pDialog->CurrentGalleryLine(hole));
  bool found = false;
  // The highlight must be among the positions the dialog shows now. If a pin of hole 3 is
  // highlighted and the dialog has moved to hole 4, nothing is deleted and the highlight is merely
  // dropped.
  for (const HolePointRef& ref : candidates) found = found || ref == m_highlighted;
  if (found) {
    // Fixed positions have no list entry to remove, so they are zeroed, which the drawing code
    // treats as unplaced.
    if (m_highlighted.IsFixed()) {
      if (D3DVECTOR* p = ResolveHolePoint(*info, m_highlighted)) *p = D3DVECTOR(0.0f, 0.0f, 0.0f);
    } else if (CPositionList* list = PointList(*info, m_highlighted)) {
      list->RemoveAt(m_highlighted.index);
    }
    m_pDocument->SetModifiedFlag(TRUE);
  }
  // A drag under way goes on without a point: the next moves write nothing.
  ForgetPoints();
  m_pDialog->Refresh();
}

// ---- drawing ----

bool CHoleInfoTool::IsHighlighted(HolePointRef::Kind kind, int hole, int line, int index) const {
  return m_highlighted == HolePointRef{kind, hole, line, index};
}

void CHoleInfoTool::DrawCircle(CDC* dc, CPoint at, CPen* pen, CBrush* brush) {
  dc->SelectObject(pen);
  dc->SelectObject(brush);
  dc->Ellipse(at.x - kMarker, at.y - kMarker, at.x + kMarker, at.y + kMarker);
}

// The set number indexes both arrays below, so their colours must stay in the order of the tee
// sets.
void CHoleInfoTool::DrawTee(CDC* dc, const D3DVECTOR& tee, CPoint firstShot, int set, int hole) {
  if (!IsTeeDrawn(tee)) return;
  CPen* pens[] = {&m_yellowPen, &m_blackPen, &m_bluePen, &m_whitePen, &m_redPen};
  CBrush* brushes[] = {&m_yellowBrush, &m_blackBrush, &m_blueBrush, &m_whiteBrush, &m_redBrush};
  const CPoint at = m_pCamera->WorldToScreen(tee.x, tee.y, tee.z, true);
  dc->SelectObject(pens[set]);
  // Draw passes (0, 0) when the shot path is empty, and then no line leaves the tee.
  if (firstShot.x != 0 && firstShot.y != 0) {
    dc->MoveTo(at);
    dc->LineTo(firstShot);
  }
  CPen* pen = pens[set];
  // The highlight changes only the marker's outline. The fill keeps the set's colour, and the line
  // to the first shot has already been drawn with the set's own pen.
  if (IsHighlighted(HolePointRef::kTee, hole, set, 0))
    pen = set == CCoursePositionInfo::kBack ? &m_redPen : &m_whitePen;
  DrawCircle(dc, at, pen, brushes[set]);
}

// Relies on Draw having checked the record and the camera. Here hole is the record's index from 0,
// not the dialog's number.
void CHoleInfoTool::DrawLines(CDC* dc, int hole, bool gallery, int current) {
  const CCoursePositionInfo* info = Positions();
  const CPolylineList& lines = gallery ? info->m_galleries[hole] : info->m_outOfBounds[hole];
  const HolePointRef::Kind kind = gallery ? HolePointRef::kGallery : HolePointRef::kOutOfBounds;
  for (int l = 0; l < lines.GetCount(); ++l) {
    const CPositionList& line = *lines.GetAt(l);
    std::vector<POINT> points;
    for (int i = 0; i < line.GetCount(); ++i) {
      const D3DVECTOR& p = *line.GetAt(i);
      const CPoint s = m_pCamera->WorldToScreen(p.x, p.y, p.z, true);
      points.push_back({s.x, s.y});
    }
    dc->SelectObject(&m_whitePen);
    if (points.size() >= 2) dc->Polyline(points.data(), static_cast<int>(points.size()));
    // All lines are drawn, but only the current one gets square handles, matching
    // HoleGrabCandidates, which offers the points of that line alone.
    if (l != current) continue;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
      dc->SelectObject(IsHighlighted(kind, hole, l, i) ? &m_redPen : &m_whitePen);
      dc->SelectObject(&m_whiteBrush);
      dc->Rectangle(points[size_t(i)].x - kMarker, points[size_t(i)].y - kMarker, points[size_t(i)].x + kMarker,
                    points[size_t(i)].y + kMarker);
    }
  }
}

void CHoleInfoTool::Draw(CDC* dc) {
  const CCoursePositionInfo* info = Positions();
  if (!dc || !info || !m_pDialog || !m_pCamera) return;
  // The previous pen and brush are kept and selected again at the end, because the tool owns its
  // GDI objects and they must not stay selected in the context when it deletes them.
  CPen* oldPen = dc->SelectObject(&m_redPen);
  CBrush* oldBrush = dc->SelectObject(&m_redBrush);
  auto screen = [this](const D3DVECTOR& p) { return m_pCamera->WorldToScreen(p.x, p.y, p.z, true); };
  // Line is passed as 0 because that is what HoleGrabCandidates stores for pins; any other value
  // would never match the highlight.
  auto flags = [&](const CPositionList& pins, HolePointRef::Kind kind, int hole) {
    dc->SelectObject(&m_redBrush);
    for (int i = 0; i < pins.GetCount(); ++i) {
      dc->SelectObject(IsHighlighted(kind, hole, 0, i) ? &m_whitePen : &m_redPen);
      DrawPinFlag(dc, screen(*pins.GetAt(i)));
    }
  };
  const int hole = m_pDialog->GetHole();
  if (hole == kHoleDrivingRange) {
    const D3DVECTOR& hit = info->m_rangePosition1;
    const D3DVECTOR& target = info->m_rangePosition2;
    if (HasNoZero(hit))
      DrawCircle(dc, screen(hit), IsHighlighted(HolePointRef::kRangeHitting, 0, 0, 0) ? &m_whitePen : &m_redPen,
                 &m_redBrush);
    if (HasNoZero(target)) {
      dc->SelectObject(&m_redPen);
      dc->MoveTo(screen(hit));
      dc->LineTo(screen(target));
      DrawCircle(dc, screen(target), IsHighlighted(HolePointRef::kRangeTarget, 0, 0, 0) ? &m_whitePen : &m_redPen,
                 &m_redBrush);
    }
  } else if (hole == kHolePuttingGreen) {
    const D3DVECTOR& start = info->m_puttingGreen;
    if (HasNoZero(start))
      DrawCircle(dc, screen(start), IsHighlighted(HolePointRef::kPuttingStart, 0, 0, 0) ? &m_whitePen : &m_bluePen,
                 &m_blueBrush);
    flags(info->m_practicePins, HolePointRef::kPracticePin, 0);
  } else if (hole == kHoleChippingArea) {
    const D3DVECTOR& start = info->m_chippingArea;
    if (HasNoZero(start))
      DrawCircle(dc, screen(start), IsHighlighted(HolePointRef::kChippingStart, 0, 0, 0) ? &m_redPen : &m_yellowPen,
                 &m_yellowBrush);
  } else if (CCoursePositionInfo::IsValidHole(static_cast<short>(hole - 1))) {
    const int h = hole - 1;
    const CPositionList& path = info->m_shotPaths[h];
    switch (m_pDialog->GetMode()) {
      case kHoleModeShotPath: {
        const CPoint first = path.IsEmpty() ? CPoint(0, 0) : screen(*path.GetAt(0));
        for (int s = 0; s < CCoursePositionInfo::kTeeSetCount; ++s)
          if (m_pDialog->IsTeeChecked(s)) DrawTee(dc, info->m_tees[s][h], first, s, h);
        std::vector<POINT> points;
        for (int i = 0; i < path.GetCount(); ++i) {
          const CPoint at = screen(*path.GetAt(i));
          points.push_back({at.x, at.y});
          DrawCircle(dc, at, IsHighlighted(HolePointRef::kShotPath, h, 0, i) ? &m_redPen : &m_yellowPen,
                     &m_yellowBrush);
        }
        // DrawCircle leaves its own pen selected, red if the last point is highlighted, so yellow
        // is selected again before the path is drawn.
        dc->SelectObject(&m_yellowPen);
        if (points.size() >= 2) dc->Polyline(points.data(), static_cast<int>(points.size()));
        break;
      }
      case kHoleModePins: flags(info->m_pins[h], HolePointRef::kPin, h); break;
      case kHoleModeOutOfBounds: DrawLines(dc, h, false, m_pDialog->CurrentOutOfBoundsLine(hole)); break;
      case kHoleModeGallery: DrawLines(dc, h, true, m_pDialog->CurrentGalleryLine(hole)); break;
      default: break;
    }
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}
