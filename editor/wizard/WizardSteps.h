// The New Course Wizard's steps: each places one kind of Power Catalog part (a hole, a water
// area, a forest) in the wizard's view. A dropped part's layout shapes float in the document's
// land-shape array, centred where it fell, until the step applies them to the terrain or
// is reset.
#pragma once

#include "model/holes/CCoursePositionInfo.h"
#include "platform/dx/D3DTypes.h"
#include "platform/mfc/Geometry.h"

class CAreaShape;
class CDC;
class CLibraryItem;
class CTerrain;
class CWizardViewCamera;

class CWizardStep {
 public:
  enum Kind : int { kTreeStep = 1, kWaterStep = 2, kHoleStep = 3 };

  explicit CWizardStep(int kind) : m_nKind(kind) {}
  virtual ~CWizardStep() = default;
  CWizardStep(const CWizardStep&) = delete;
  CWizardStep& operator=(const CWizardStep&) = delete;

  int GetKind() const { return m_nKind; }
  void SetView(CWizardViewCamera* view) { m_pView = view; }

  // Discards what the step placed.
  virtual void Reset() {}
  // The step's turn at the mouse, in pane points; false leaves it to the plan view.
  virtual bool OnLButtonDown(const CPoint&) { return false; }
  virtual bool OnLButtonUp(const CPoint&) { return false; }
  virtual bool OnMouseMove(const CPoint&) { return false; }
  virtual void Draw(CDC*) {}
  virtual bool SelectInRect(const CRect&) { return false; }
  virtual bool SelectAt(const CPoint&) { return false; }
  // Whether the pointer is over the floating shapes (the view's hover flag follows).
  virtual bool UpdateHover(const CPoint& point);
  virtual void OnBeginRotate(const CPoint&) {}
  virtual void OnRotateTo(const CPoint&) {}
  virtual void OnBeginDrag(const CPoint&) {}
  virtual void OnDragTo(const CPoint&) {}
  // True when the shape may not be applied: it has no points or no outline, no terrain lies
  // under it, or it cuts a terrain object there (one of the hole's own does not count).
  virtual bool ShapeOverlaps(CAreaShape& shape, int hole);
  // True when no floating shape overlaps anything.
  virtual bool CheckPlacement(int hole);
  // A terrain object that the overlap test passes over.
  virtual bool IgnoredInOverlap(CTerrain*) { return false; }
  // Puts the part into the course; true when the step is finished.
  virtual bool Apply() { return true; }
  virtual void Delete() {}
  // Loads the item's layout into the floating shapes, centred at the pane point, all selected
  // (a water area's or a forest's). Throws the framework's file or archive exception when the
  // file cannot be read.
  virtual void Drop(CLibraryItem* item, int x, int y);

 protected:
  // Moves every floating shape so that the centre of their bounds lies under the pane point;
  // false (nothing moved) when there are no shapes.
  bool CentreShapesAt(D3DVECTOR& offset, int x, int y);
  // The plan view's own drop of the selected shapes into the terrain.
  bool DropShapesIntoTerrain();
  // Removes a terrain object, with the objects inside it, from its parent and deletes it.
  bool RemoveTerrainObject(CTerrain* terrain);

  int m_nKind;
  CWizardViewCamera* m_pView = nullptr;
};

// A hole: its shapes and the positions of its tees, shot path and pins.
class CHoleStep : public CWizardStep {
 public:
  CHoleStep() : CWizardStep(kHoleStep) {}

  void Reset() override;
  bool OnLButtonDown(const CPoint& point) override;
  bool OnLButtonUp(const CPoint& point) override;
  bool OnMouseMove(const CPoint& point) override;
  void Draw(CDC* dc) override;
  bool SelectAt(const CPoint& point) override;
  bool UpdateHover(const CPoint& point) override;
  void OnBeginRotate(const CPoint& point) override;
  void OnRotateTo(const CPoint& point) override;
  void OnBeginDrag(const CPoint& point) override;
  void OnDragTo(const CPoint& point) override;
  bool Apply() override;
  void Delete() override;
  void Drop(CLibraryItem* item, int x, int y) override;
  // Takes a completed hole back up for editing: its terrain objects float again and its
  // positions come back into the record.
  void SelectExisting(CTerrain* terrain);

  bool IsTurning() const { return m_bTurn; }
  const CCoursePositionInfo& GetRecord() const { return m_record; }
  // The first hole of the record that has positions; -1 when none.
  short RecordHole() const;

 private:
  // Where the hole's number is written and about which it turns; false without positions.
  bool LabelPoint(D3DVECTOR& out) const;
  // The next hole the course lacks, from the current one; hole 0 when it has them all.
  void ChooseHoleToFill();

  CCoursePositionInfo m_record;
  bool m_bTurn = false;
  // A turn under way, with the mouse held.
  bool m_bTurning = false;
  float m_fStartAngle = 0.0f;
  CPoint m_ptLastDrag{0, 0};
};

// A water area, or a lake of the course taken back up.
class CWaterStep : public CWizardStep {
 public:
  CWaterStep() : CWizardStep(kWaterStep) {}

  void Reset() override;
  bool SelectAt(const CPoint& point) override;
  bool UpdateHover(const CPoint& point) override;
  bool Apply() override;
  void Delete() override;
  void SelectExisting(CTerrain* lake);
  bool IgnoredInOverlap(CTerrain* terrain) override;
  CTerrain* GetLake() const { return m_pLake; }

 private:
  CTerrain* m_pLake = nullptr;
};

// A forest: a shape filled with the trees of the course's location.
class CTreeStep : public CWizardStep {
 public:
  CTreeStep() : CWizardStep(kTreeStep) {}

  void Reset() override;
  bool SelectAt(const CPoint& point) override;
  bool SelectInRect(const CRect& rect) override;
  bool UpdateHover(const CPoint& point) override;
  bool Apply() override;
  void Delete() override;
  // Plants the location's trees in the one floating shape; how many were planted.
  int PlantLocationTrees();
};
