// What the placed objects need of the editor: the pane a selection or a drawing is made in,
// the dialogs in which heights are chosen (the editor builds them), the library window, the
// plan view's click-placement mode and its selected land shape, and the main window.
// The editor installs its implementation; without one, dialogs are not opened and the
// view calls do nothing.
#pragma once

#include "platform/dx/D3DTypes.h"
#include "platform/mfc/Geometry.h"
#include "platform/win32/WinTypes.h"

class CDC;
class CDib;
class CForestTool;
class CLibObject;
class CObjectManager;
class CPen;
class CPoly;
class CWnd;
class LibraryC;
struct IDirect3DDevice7;

// A pane of the course as the placed objects use it: points of the pane (pixels from its
// top-left corner) to the ground and back, and the pens of the selection outline.
class CGroundPane {
 public:
  virtual ~CGroundPane() = default;
  // The ground point (inches) seen at the pane point; false when no ground is there.
  virtual BOOL ScreenToGround(const CPoint& point, D3DVECTOR* pGround) = 0;
  virtual CPoint GroundToScreen(const D3DVECTOR& ground) = 0;
  // A pane point to a point of the screen, for a pop-up menu.
  virtual void ClientToScreen(CPoint* pPoint) = 0;
  // The outline of a selected object is drawn with the first pen, then with the second over
  // it; either may be null.
  virtual CPen* GetSelectionPen(int n) = 0;
};

// The open click-placement or Object Properties dialog, as the object manager drives it.
// (A dialog class may implement this and CForestToolDialog both: the base is shared.)
class CObjectHeightDialog {
 public:
  virtual ~CObjectHeightDialog() = default;
  // A height for one new or changed object: the dialog's height give or take its
  // plus/minus, never below 1 inch.
  virtual float GetRandomHeight() = 0;
  // Takes the manager's current item: its thumbnail and default height (with bTakeHeight
  // also as the height); answers whether a picture is shown.
  virtual BOOL RefreshItem(BOOL bTakeHeight) = 0;
  // Negative: the item has no default height.
  virtual void SetDefaultHeight(float fHeight) = 0;
  // The dialog owns the picture afterwards; null shows none.
  virtual void SetPicture(CDib* pPicture) = 0;
  virtual BOOL HasPicture() const = 0;
  // A catalog item was handed to the dialog.
  virtual void SetItemChosen(BOOL bChosen) = 0;
  virtual void Activate() = 0;
  // Closes and deletes the dialog without its closing notice.
  virtual void Delete() = 0;
};

// The open Forest Tool dialog, as the forest tool reads it.
class CForestToolDialog : public virtual CObjectHeightDialog {
 public:
  // Base height and plus/minus of the trees, and their average distance, in inches.
  virtual float GetObjectHeight() = 0;
  virtual int GetPlusMinus() = 0;
  virtual float GetSpacing() = 0;
  // An object of the library has been chosen for the fill.
  virtual BOOL IsItemChosen() const = 0;
};

// What the forest tool asks of the plan view that opened it.
class CLandShapeSelection {
 public:
  virtual ~CLandShapeSelection() = default;
  virtual int GetSelectedLandShapeCount() = 0;
  // The closed outline of the one selected land shape; false when it cannot be built.
  virtual BOOL GetSelectedLandShapeOutline(CPoly& outline) = 0;
};

// A catalog item of the library window: its library kind (2 object, 3 structure, others
// are not placed objects), its index in the library and the library.
struct CatalogItemRef {
  int nKind = 0;
  int nIndex = 0;
  LibraryC* pLibrary = nullptr;
};

class CObjectEditorServices {
 public:
  virtual ~CObjectEditorServices() = default;

  // Modeless dialogs, shown at once; null when they cannot be made.
  virtual CObjectHeightDialog* CreatePlacementDialog(CObjectManager* /*pManager*/) { return nullptr; }
  virtual CObjectHeightDialog* CreatePropertiesDialog(float /*fHeight*/, int /*nPlusMinus*/,
                                                      CObjectManager* /*pManager*/, BOOL /*bSingle*/) {
    return nullptr;
  }
  virtual CForestToolDialog* CreateForestToolDialog(float /*fHeight*/, CObjectManager* /*pManager*/,
                                                    CForestTool* /*pTool*/) {
    return nullptr;
  }
  // The modal Structure Properties dialog for one structure.
  virtual void RunStructureProperties(CLibObject* /*pStructure*/) {}

  // The library window of the document's first view.
  virtual BOOL IsLibraryWindowVisible() { return FALSE; }
  // Activates the library window when it is visible, else opens it.
  virtual void ShowLibraryWindow() {}
  // The plan view's click-placement mode.
  virtual void BeginPlacementMode() {}
  virtual void EndPlacementMode() {}
  // Owner of the objects' pop-up menu.
  virtual CWnd* GetMainWindow() { return nullptr; }
  // The course view's device, on which library thumbnails are decoded.
  virtual IDirect3DDevice7* GetCourseViewDevice() { return nullptr; }
};

// Installed by the editor; null without one.
extern CObjectEditorServices* g_pObjectEditor;
