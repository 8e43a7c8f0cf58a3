// Planting objects in numbers: the random height rule, the fill of a polygon with trees of
// the object manager's current item, and the open Forest Tool with its dialog.
#pragma once

#include "platform/win32/WinTypes.h"

class CForestToolDialog;
class CLandShapeSelection;
class CObjectManager;
class CPoly;

// Most attempts a confirmed fill makes; above this it is refused.
constexpr int kMaxFillObjects = 10000;
// Above this many attempts a confirmed fill asks first.
constexpr int kAskFillObjects = 400;
// Most attempts an unconfirmed fill (the wizard's) makes; more are not made.
constexpr int kMaxUnconfirmedFillObjects = 100000;

// Base give or take the variance, evenly; never below 1 inch.
float RandomHeight(float fBase, float fVariance);

// The number of attempts a fill of the polygon's bounds makes at the spacing; 0 for a spacing
// that is not above 0. Large answers are capped at INT_MAX.
long long FillAttemptCount(const CPoly& polygon, float fSpacing);

// Plants trees of the manager's current item at random points of the polygon as one undo
// step; with bConfirm asks above 400 attempts and refuses above 10000. Answers how many
// objects were planted (0 when refused).
int FillPolygonWithObjects(const CPoly& polygon, float fBaseHeight, float fVariance, float fSpacing,
                           BOOL bConfirm);

class CForestTool {
 public:
  // Opens the Forest Tool dialog.
  CForestTool(CLandShapeSelection* pOwner, CObjectManager* pManager);
  virtual ~CForestTool();
  CForestTool(const CForestTool&) = delete;
  CForestTool& operator=(const CForestTool&) = delete;

  // The dialog closed by itself: forget it and tell the manager the tool is done.
  void OnDialogClosed();
  // A catalog item became the manager's current item.
  void UseCatalogItem();
  // The Fill command: fills the one selected land shape. Answers the objects planted.
  int FillSelectedLandShape();
  CForestToolDialog* GetDialog() const { return m_pDialog; }

 private:
  CLandShapeSelection* m_pOwner;
  CObjectManager* m_pManager;
  CForestToolDialog* m_pDialog = nullptr;
};
