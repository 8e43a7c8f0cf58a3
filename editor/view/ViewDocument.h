// What the main view, its panes and its commands ask of the course document, beyond what the
// course model asks (CCourseDocumentServices). The editor's document implements it; tests
// give a small one.
#pragma once

#include "platform/mfc/CString.h"
#include "platform/win32/Guid.h"
#include "model/services/CourseDocument.h"

class CAreaShape;
class CCoursePositionInfo;
class CHazardShapeArray;
class CLandEditor;
class CLandShapeArray;
class CPathShapeArray;
class CSoundSourceArray;
class CTerrain;
class LibraryC;

// What the hole information tool keeps between its runs (the dialog's hole 1..21, its mode,
// and the current out-of-bounds line and gallery section of each hole); reset at every load
// and save.
struct HoleToolState {
  WORD wCurrentHole = 1;
  WORD wMode = 0;
  WORD wOutOfBoundsLine[18] = {};
  WORD wGalleryLine[18] = {};
  void Reset() { *this = HoleToolState(); }
};

class CViewDocument : public CCourseDocumentServices {
 public:
  // ---- the course (its root terrain is the model's GetRootTerrain) ----
  // The highest terrain height recorded while terrains loaded (the lowest is the model's).
  virtual float GetHighestTerrainHeight() const = 0;
  virtual CString GetCourseName() const = 0;
  virtual CString GetCourseDescription() const = 0;
  virtual void SetCourseText(const CString& name, const CString& description) = 0;
  // Resizes the course (inches); false when the terrain refuses.
  virtual bool SetCourseSize(int width, int length) = 0;

  // ---- the installed libraries, in list order ----
  virtual int GetLibraryCount() const = 0;
  virtual LibraryC* GetLibraryAt(int index) = 0;
  virtual CString GetLibraryName(int index) const = 0;
  virtual GUID GetLibraryGuid(int index) const = 0;
  // Opens the library file as a new entry at the end of the list; false when it cannot.
  virtual bool AddLibraryEntry(const CString& name, const GUID& guid, const CString& fileName) = 0;

  // ---- the panorama kept with the course (its library's GUID; zero: none) ----
  virtual GUID GetPanoramaLibrary() const = 0;
  virtual WORD GetPanoramaIndex() const = 0;
  virtual void SetPanorama(const GUID& library, WORD index) = 0;

  // ---- states ----
  virtual bool IsBusy() const = 0;
  virtual bool IsLoading() const = 0;
  // A modal editing tool (hole tool, forest tool, click-click placement) is open.
  virtual bool IsToolActive() const = 0;
  virtual bool GetModelingClay() const = 0;
  virtual void SetModelingClay(bool on) = 0;
  virtual void ClearUndo() = 0;

  // ---- the collections that the shape, sound and hole editing fill ----
  virtual int GetLandShapeCount() const { return 0; }
  virtual int GetPathCount() const { return 0; }
  virtual int GetHazardCount() const { return 0; }
  virtual int GetSoundCount() const { return 0; }
  virtual bool HasPerimeter() const { return false; }
  // Some hole has a shot path, a pin or a tee, or the course has a practice area.
  virtual bool HasHoleLayout() const { return false; }
  // The course's hole positions; null while the document keeps none.
  virtual CCoursePositionInfo* GetPositionInfo() { return nullptr; }
  // The layout shapes that Repair Course gives damaged terrain objects back to; null while
  // the document keeps none.
  virtual CLandShapeArray* GetLandShapes() { return nullptr; }
  virtual CPathShapeArray* GetPathShapes() { return nullptr; }
  virtual CSoundSourceArray* GetSoundSources() { return nullptr; }
  virtual CHazardShapeArray* GetHazardShapes() { return nullptr; }
  // The course perimeter; a shape without points while the course has none.
  virtual CAreaShape* GetPerimeter() { return nullptr; }
  // The engine of the land tools (hill, smooth, flatten); null where there is none.
  virtual CLandEditor* GetLandEditor() { return nullptr; }
  // Makes the terrain object the document's chosen one (as a click in the terrain list does).
  virtual void ChooseTerrain(CTerrain* /*terrain*/) {}

  // ---- the hole information tool ----
  // Null where nothing keeps the tool's state.
  virtual HoleToolState* GetHoleToolState() { return nullptr; }
  // Set while the tool runs: the file commands are disabled then.
  virtual void SetHoleToolActive(bool /*active*/) {}
  virtual bool IsHoleToolActive() const { return false; }
  // Puts the hole positions and shape points back on the terrain's height.
  virtual void SeatOnTerrain() {}

  // ---- what the New Course Wizard asks ----
  // Replaces the land shapes by those of a layout shape file (with a record, the file holds
  // one hole's positions too, which the record takes); throws the framework's file or archive
  // exception, changing nothing, when the file cannot be read.
  virtual void LoadLayoutShapes(LPCSTR /*lpszPathName*/, CCoursePositionInfo* /*pPositions*/) {}
  // The installed library of that GUID, without registering one; null when it is missing.
  virtual LibraryC* FindLoadedLibrary(const GUID& /*guid*/) const { return nullptr; }
};
