// A course document for the view's tests: a CDocument that answers the view's and the model's
// questions from plain fields, and redraws the panes through the view's pane manager as the
// editor's document does.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "editor/view/EditorCameraManager.h"
#include "editor/view/ViewDocument.h"
#include "platform/mfc/CDocument.h"
#include "model/shapes/ShapeArrays.h"
#include "model/sound/CSoundSourceArray.h"
#include "model/undo/CUndoAction.h"
#include "turfdex/library/LibraryC.h"

// Keeps a course's answers in public fields that a test sets beforehand and reads back afterwards.
// Calls from the code under test leave their traces in the same object: redraw flags, undo
// records, the count of modified calls and the terrain height bounds. The shape counts and the
// shape arrays are separate fields, so a test that needs both to agree fills in both. Redraws
// reach real panes once a manager has been set; until then they are just recorded.
class StandInDocument : public CDocument, public CViewDocument {
 public:
  // The library pointer is borrowed. Entries made by AddLibraryEntry are kept alive by owned; a
  // test that adds an entry by hand keeps its library alive itself.
  struct Library {
    CString name;
    GUID guid;
    LibraryC* library;
  };

  // ---- the model's questions ----
  int GetCourseWidth() const override { return width; }
  int GetCourseLength() const override { return length; }
  // Counts calls, not changes: clearing the flag raises modifiedCalls as well.
  void SetModifiedFlag(BOOL modified) override {
    CDocument::SetModifiedFlag(modified);
    ++modifiedCalls;
  }
  // Both bounds start at 0 and can only widen: a first height of 120 gives lowest 0 and highest
  // 120, not 120 for both.
  void RecordTerrainHeight(float y) override {
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  void SetHighlightOutline(const CPoly*) override {}
  void GetLightDirection(D3DVECTOR* d) const override { *d = light; }
  // The flags are stored as they came, so a request for all panes appears as 0 in redraws, not as
  // the manager's expanded value.
  void RedrawCameras(const CRect* ground, UINT flags, bool keep) override {
    redraws.push_back(flags);
    if (manager) manager->RedrawCameras(ground, flags, keep);
  }
  // Takes ownership: the record is deleted by ClearUndo or with the document.
  void PushUndo(CUndoAction* action) override { undo.emplace_back(action); }
  void SetBusy(BOOL on) override { busy = on != FALSE; }
  void SetToolFlag(BOOL on) override { toolActive = on != FALSE; }
  LibraryC* FindLibrary(const GUID& guid, BOOL) override {
    for (const Library& l : libraries)
      if (IsEqualGUID(l.guid, guid)) return l.library;
    return nullptr;
  }
  float GetLowestTerrainHeight() const override { return lowest; }

  // ---- the view's questions ----
  CTerrain* GetRootTerrain() override { return root; }
  float GetHighestTerrainHeight() const override { return highest; }
  CString GetCourseName() const override { return name; }
  CString GetCourseDescription() const override { return description; }
  void SetCourseText(const CString& n, const CString& d) override {
    name = n;
    description = d;
  }
  bool SetCourseSize(int w, int l) override {
    width = w;
    length = l;
    return true;
  }
  int GetLibraryCount() const override { return int(libraries.size()); }
  // An index outside the list, negative ones included once cast to size_t, throws
  // std::out_of_range.
  LibraryC* GetLibraryAt(int i) override { return libraries.at(size_t(i)).library; }
  CString GetLibraryName(int i) const override { return libraries.at(size_t(i)).name; }
  GUID GetLibraryGuid(int i) const override { return libraries.at(size_t(i)).guid; }
  bool AddLibraryEntry(const CString& n, const GUID& guid, const CString& file) override {
    auto opened = std::make_unique<LibraryC>();
    if (!opened->Init(file, nullptr)) return false;
    // The raw pointer is taken before the move below empties opened; the library itself stays at
    // the same address. A failed Init returned earlier, with both lists unchanged.
    libraries.push_back({n, guid, opened.get()});
    owned.push_back(std::move(opened));
    return true;
  }
  GUID GetPanoramaLibrary() const override { return panorama; }
  WORD GetPanoramaIndex() const override { return panoramaIndex; }
  void SetPanorama(const GUID& library, WORD index) override {
    panorama = library;
    panoramaIndex = index;
  }
  bool IsBusy() const override { return busy; }
  bool IsLoading() const override { return loading; }
  bool IsToolActive() const override { return toolActive; }
  bool GetModelingClay() const override { return clay; }
  void SetModelingClay(bool on) override { clay = on; }
  void ClearUndo() override { undo.clear(); }
  CLandShapeArray* GetLandShapes() override { return &landShapeArray; }
  CPathShapeArray* GetPathShapes() override { return &pathShapeArray; }
  CSoundSourceArray* GetSoundSources() override { return &soundArray; }
  CHazardShapeArray* GetHazardShapes() override { return &hazardShapeArray; }
  CAreaShape* GetPerimeter() override { return &perimeterShape; }
  // Comes from the landShapes field, so shapes added to landShapeArray don't change it.
  int GetLandShapeCount() const override { return landShapes; }
  int GetPathCount() const override { return paths; }
  int GetHazardCount() const override { return hazards; }
  int GetSoundCount() const override { return sounds; }
  bool HasPerimeter() const override { return perimeter || perimeterShape.GetSize() > 0; }
  bool HasHoleLayout() const override { return holeLayout; }

  // Inches, as the navigation view's scale takes them: 54000 is 1500 yards.
  int width = 54000;
  int length = 54000;
  float lowest = 0.0f;
  float highest = 0.0f;
  D3DVECTOR light{0.0f, -1.0f, 0.0f};
  CTerrain* root = nullptr;
  CString name, description;
  std::vector<Library> libraries;
  std::vector<std::unique_ptr<LibraryC>> owned;  // the libraries AddLibraryEntry opened
  GUID panorama{};
  WORD panoramaIndex = 0;
  bool busy = false, loading = false, toolActive = false, clay = false, perimeter = false, holeLayout = false;
  int landShapes = 0, paths = 0, hazards = 0, sounds = 0;
  int modifiedCalls = 0;
  std::vector<UINT> redraws;
  std::vector<std::unique_ptr<CUndoAction>> undo;
  CLandShapeArray landShapeArray;
  CPathShapeArray pathShapeArray;
  CSoundSourceArray soundArray;
  CHazardShapeArray hazardShapeArray;
  CAreaShape perimeterShape;
  // The manager whose panes the redraws reach; the test sets it once the view exists.
  CEditorCameraManager* manager = nullptr;
};
