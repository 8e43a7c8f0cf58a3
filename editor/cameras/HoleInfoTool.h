// The Define Hole Information mode of the plan view: it draws the positions of the hole chosen
// in its modeless dialog over the plan, lets the user grab, drag and delete them, and passes a
// click on empty ground to the dialog, which places the next point. Every position lives in
// the document's hole positions record; the tool keeps no positions of its own.
#pragma once

#include <vector>

#include "platform/dx/D3DTypes.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Geometry.h"

class CCoursePositionInfo;
class CCourseViewCamera;
class CDC;
class CHoleInfoDlg;
class CTerrain;
class CViewDocument;

// One position of the hole record, named by where it lives rather than by its address: list
// points are freed when their list changes, so the tool holds these and looks the point up
// each time it needs it.
struct HolePointRef {
  enum Kind : int {
    kNone,
    kRangeHitting,
    kRangeTarget,
    kPuttingStart,
    kChippingStart,
    kTee,          // line: the tee set
    kShotPath,     // index into the hole's shot path
    kPin,          // index into the hole's pins
    kPracticePin,  // index into the practice-green pins
    kOutOfBounds,  // line, index
    kGallery,      // line, index
  };
  Kind kind = kNone;
  int hole = 0;  // 0..17 for the kinds of a hole
  int line = 0;
  int index = 0;

  bool IsFixed() const { return kind >= kRangeHitting && kind <= kTee; }
  bool operator==(const HolePointRef&) const = default;
};

// The position the reference names, or null when it no longer exists.
D3DVECTOR* ResolveHolePoint(CCoursePositionInfo& info, const HolePointRef& ref);

// The positions a click may grab, in the order they are tried: for the dialog's hole 1..21,
// mode (0 shot path, 1 pins, 2 out of bounds, 3 gallery) and the hole's current lines.
std::vector<HolePointRef> HoleGrabCandidates(const CCoursePositionInfo& info, int hole, int mode, int outOfBoundsLine,
                                             int galleryLine);

class CHoleInfoTool {
 public:
  // Opens the dialog centred and shown and disables the document's file commands.
  CHoleInfoTool(CCourseViewCamera* camera, CViewDocument* document);
  // Ends the dialog (its state goes into the document) and enables the file commands again.
  ~CHoleInfoTool();
  CHoleInfoTool(const CHoleInfoTool&) = delete;
  CHoleInfoTool& operator=(const CHoleInfoTool&) = delete;

  void Draw(CDC* dc);
  // True when the tool took the press, the move or the release.
  bool OnLButtonDown(const CPoint& point);
  bool OnMouseMove(const CPoint& point);
  bool OnLButtonUp();
  // Grabs the first position within 4 pixels of the screen point; false when none is.
  bool HitTest(const CPoint& point, const D3DVECTOR& ground);
  // Makes the position the dragged and highlighted one and starts the drag.
  void Grab(const HolePointRef& ref);
  // Resets a highlighted fixed position to unplaced or removes a highlighted list point.
  void DeleteHighlighted();
  // The lists changed under the handles: nothing is dragged or highlighted any more.
  void ForgetPoints();
  // Leaves the mode; the plan view destroys the tool.
  void Close();
  void RedrawOverlay();

  CViewDocument* GetDocument() const { return m_pDocument; }
  CCourseViewCamera* GetCamera() const { return m_pCamera; }
  // Null once the dialog's window is gone.
  CHoleInfoDlg* GetDialog() const { return m_pDialog; }
  CCoursePositionInfo* Positions() const;
  const HolePointRef& Highlighted() const { return m_highlighted; }
  const HolePointRef& Dragged() const { return m_dragged; }
  bool IsDragging() const { return m_bDragging; }
  // The dialog's window went away on its own (its Close button); it deleted itself.
  void OnDialogDestroyed();

 private:
  bool IsHighlighted(HolePointRef::Kind kind, int hole, int line, int index) const;
  void DrawCircle(CDC* dc, CPoint at, CPen* pen, CBrush* brush);
  void DrawTee(CDC* dc, const D3DVECTOR& tee, CPoint firstShot, int set, int hole);
  void DrawLines(CDC* dc, int hole, bool gallery, int current);

  CCourseViewCamera* m_pCamera;
  CViewDocument* m_pDocument;
  CHoleInfoDlg* m_pDialog = nullptr;
  HolePointRef m_dragged;
  HolePointRef m_highlighted;
  bool m_bDragging = false;
  bool m_bClosing = false;
  CPen m_redPen, m_whitePen, m_bluePen, m_blackPen, m_olivePen, m_yellowPen;
  CBrush m_redBrush, m_whiteBrush, m_blueBrush, m_blackBrush, m_oliveBrush, m_yellowBrush;
};
