// What the course model needs of the open course document: its size, its modified flag and
// undo stack, the red highlight outline of the plan view, the light direction, redraws, its
// libraries and its terrain-texture lookup.
// The editor's document implements it; model code reaches it through the process-wide slot.
#pragma once

#include "platform/dx/D3DTypes.h"
#include "platform/mfc/Geometry.h"
#include "platform/win32/WinTypes.h"

class CLandShapeArray;
class CPathShapeArray;
class CPoly;
class CTerrain;
class CTerrainTextureLookup;
class CUndoAction;
class CUndoStack;
class LibraryC;

class CCourseDocumentServices {
 public:
  // Panes named by RedrawCameras' flags; 0 redraws all.
  enum : UINT { kPlanView = 1, kPerspectiveView = 2, kNavigationView = 4 };

  virtual ~CCourseDocumentServices() = default;

  // Course extent in inches; the triangulation bounds.
  virtual int GetCourseWidth() const = 0;
  virtual int GetCourseLength() const = 0;
  virtual void SetModifiedFlag(BOOL bModified) = 0;
  // The record of the highest and lowest terrain heights, widened while terrains load.
  virtual void RecordTerrainHeight(float y) = 0;
  // The outline drawn in red in the plan view; null clears it.
  virtual void SetHighlightOutline(const CPoly* pOutline) = 0;
  virtual void GetLightDirection(D3DVECTOR* pDirection) const = 0;
  // Each named pane redraws the ground rectangle (null: all of it), quickly when asked to keep
  // its projection.
  virtual void RedrawCameras(const CRect* pGround, UINT nCameraFlags, bool bKeepProjection) = 0;
  // The document owns the action afterwards.
  virtual void PushUndo(CUndoAction* pAction) = 0;
  // The stack PushUndo pushes onto; actions that share one progress indicator while a
  // compound step is undone read its step count. Null for a stand-in without one.
  virtual CUndoStack* GetUndoStack() { return nullptr; }
  // Saves the course before a change that cannot be undone (asking for a name when it has
  // none); false when it was not saved.
  virtual BOOL SaveBeforeChange() { return FALSE; }

  // The rest have defaults, so that a stand-in document needs only what its user calls.
  // The document's library of that GUID; with bRegister a placeholder library is registered
  // when it is missing. Null when there is none.
  virtual LibraryC* FindLibrary(const GUID& /*guid*/, BOOL /*bRegister*/) { return nullptr; }
  // The installed libraries in list order; none for a stand-in without them.
  virtual int GetLibraryCount() const { return 0; }
  virtual LibraryC* GetLibraryAt(int /*index*/) { return nullptr; }
  virtual GUID GetLibraryGuid(int /*index*/) const { return GUID{}; }
  // The lowest terrain height recorded while terrains loaded.
  virtual float GetLowestTerrainHeight() const { return 0.0f; }
  // The lookup object the document owns; the terrain drawing takes its textures from it.
  virtual CTerrainTextureLookup* GetTextureLookup() { return nullptr; }
  // The course's root terrain; null before one is made.
  virtual CTerrain* GetRootTerrain() { return nullptr; }
  // Busy while the modeless Object Properties dialog is open.
  virtual void SetBusy(BOOL /*bBusy*/) {}
  // Set while click placement or the forest tool is active.
  virtual void SetToolFlag(BOOL /*bActive*/) {}
  // The document's land and path shapes; null for a stand-in without them.
  virtual CLandShapeArray* GetLandShapes() { return nullptr; }
  virtual CPathShapeArray* GetPathShapes() { return nullptr; }
  // A terrain object left the terrain: the terrain is selected, no terrain object is, and
  // the application brings its commands up to date.
  virtual void ClearTerrainSelection() {}
};

// Set by the root terrain's constructor; null when no document is open.
extern CCourseDocumentServices* g_pCourseDocument;
