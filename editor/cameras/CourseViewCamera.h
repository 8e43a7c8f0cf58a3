// The course plan view ("Work Window", pane 1): the pane that looks straight down on the
// course and in which the 2D editing happens.
//
// For now this is the part the main view, its commands, the navigation view and the Layers
// bar stand on: the camera straight down over the course, the display switches, the pane's
// placement in the settings, its visible ground area, and the operations the commands
// reach, which do nothing until the plan view's editing, navigation and drawing fill them.
#pragma once

#include "base/geometry/CFloatRect.h"
#include "editor/cameras/EditCamera.h"
#include "model/services/ObjectServices.h"

class CCourseViewCamera : public CEditCamera, public CLandShapeSelection {
 public:
  CCourseViewCamera(CDisplay& display, unsigned short type, DWORD styles, CCameraManager* manager,
                    CViewDocument* document, float viewRoll);
  ~CCourseViewCamera() override;

  // The ground the pane shows (inches), for the camera's height over the lowest ground.
  virtual CFloatRect GetVisibleArea();
  virtual void BeginViewChange() {}
  virtual void EndViewChange() {}
  // Pans and zooms by command (2 left, 3 right, 0 up, 1 down, 11 cancel zoom).
  virtual void Navigate(int) {}
  virtual void SetRotationCentre() {}
  virtual int CountSelectedLandShapes() { return 0; }
  // The forest tool fills the one wholly selected land shape.
  int GetSelectedLandShapeCount() override { return CountSelectedLandShapes(); }
  BOOL GetSelectedLandShapeOutline(CPoly&) override { return FALSE; }
  virtual void ChangeElevation(UINT) {}
  virtual void SmoothLand() {}
  virtual void FlattenLand() {}
  virtual void ToggleHoleTool() {}
  virtual bool HasHoleTool() { return false; }
  virtual bool HasSelection(bool) { return false; }
  virtual void DeleteSelection() {}
  virtual void DuplicateSelection() {}
  virtual void SelectAllLandShapes(bool) {}
  virtual void SelectAllHazards() {}
  virtual void SelectAllPaths() {}
  virtual void SelectAllSounds() {}
  virtual bool HasSelectedPaths() { return false; }
  virtual void DropSelectedShapes() {}
  virtual bool DeleteContextTerrain() { return false; }
  virtual bool DeleteContextPathTerrain() { return false; }
  virtual bool DeleteContextTerrainWithChildren() { return false; }
  virtual bool DeleteContextPathTerrainWithChildren() { return false; }
  virtual void DuplicateContextTerrain() {}
  virtual void PickUpContextTerrain() {}
  virtual void PickUpContextTerrainWithChildren() {}
  virtual void DeleteContextPath() {}
  virtual void DuplicateContextPath() {}
  virtual void DropContextPath() {}
  virtual void EditPathProperties() {}
  virtual void DeletePathPoint() {}
  virtual void DuplicatePathPoint() {}
  virtual void DeleteContextHazard() {}
  virtual void DuplicateContextHazard() {}
  virtual void DeleteHazardPoint() {}
  virtual void DuplicateHazardPoint() {}
  virtual void DeleteSoundsCommand() {}
  virtual void DuplicateContextSound() {}
  virtual void PlayContextSound() {}
  virtual void StopContextSound() {}
  virtual void EditSoundProperties() {}
  virtual void CreateNewCoursePerimeter() {}
  virtual void DeletePerimeter() {}
  virtual void DeletePerimeterPoint() {}
  virtual void DuplicatePerimeterPoint() {}
  virtual void EditGridSettings() {}
  virtual void ShowPointCountObjects(int) {}
  virtual void UseLibrarySoundInProperties(CLibraryItem*) {}

  // Display switches of the plan view's own drawing.
  BYTE m_bShowMesh = 0;
  BYTE m_bShowCompleteHoles = 0;
  BYTE m_bShowPerimeterOutline = 0;

 protected:
  // Whether the destructor stores the pane's placement ("CourseView"); the wizard's view,
  // which stands in for the plan view for a while, does not.
  bool m_bStorePlacement = true;
};
