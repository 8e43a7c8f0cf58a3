#pragma once
// The course document: it owns the course (the terrain tree and every collection the course
// model keeps), the list of installed object libraries that everything looks items up in,
// and the services that editing code calls: redraws, undo, the busy state, library lookups.
// Its file is the course document file (CourseFile.h) with a timed backup copy beside it.

#include <functional>
#include <string>
#include <vector>

#include "editor/doc/CourseFile.h"
#include "editor/doc/LibraryEntry.h"
#include "editor/view/ViewDocument.h"
#include "model/holes/CCoursePositionInfo.h"
#include "model/land/dialogs/CLandDialogs.h"
#include "model/shapes/ShapeArrays.h"
#include "model/sound/CSoundSourceArray.h"
#include "model/terrain/CTerrain.h"
#include "model/undo/CUndoStack.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CTime.h"
#include "platform/mfc/Collections.h"

class CEditorCameraManager;
class CLayvaneView;
class CObjectManager;
class CTerrainTextureLookup;

// The library that new courses use when the user chose none: the sample object library.
extern const GUID kBuiltInDefaultLibraryGuid;

class CLayvaneDoc : public CDocument, public CViewDocument, public CLandDialogHost {
  DECLARE_DYNCREATE(CLayvaneDoc)

 public:
  // Commands of the document.
  enum : UINT {
    kCmdCloseCourse = 57602,
    kCmdExit = 57665,
    kCmdUndo = 57643,
    kCmdOpenPrevious = 32955,
    kCmdCompileCourse = 32774,
    kCmdCourseProperties = 32909,
    kCmdExportDxf = 32936,
    kCmdExportBreaklines = 32962,
    kCmdExportHeightGrid = 32963,
    kCmdExportLayoutShapes = 32945,
  };
  // Seconds between backup copies of a changed course.
  static constexpr long kBackupInterval = 600;

  CLayvaneDoc();
  ~CLayvaneDoc() override;

  // ---- the framework's document ----
  void Serialize(CArchive& ar) override;
  BOOL IsModified() override;
  void SetModifiedFlag(BOOL bModified = TRUE) override;
  void DeleteContents() override;
  BOOL OnNewDocument() override;
  BOOL OnOpenDocument(LPCSTR lpszPathName) override;
  BOOL OnSaveDocument(LPCSTR lpszPathName) override;
  // The timed backup; the application calls it on every idle pass.
  virtual void OnIdle();

  // ---- what the course model asks of its document ----
  int GetCourseWidth() const override { return m_nWidth; }
  int GetCourseLength() const override { return m_nLength; }
  void RecordTerrainHeight(float y) override;
  float GetLowestTerrainHeight() const override { return m_pLandEditor->m_fLowest; }
  void SetHighlightOutline(const CPoly* pOutline) override;
  void GetLightDirection(D3DVECTOR* pDirection) const override;
  // Through the view's panes, with the wait cursor; a pane that is not open is skipped.
  void RedrawCameras(const CRect* pGround, UINT nCameraFlags, bool bKeepProjection) override;
  void PushUndo(CUndoAction* pAction) override;
  CUndoStack* GetUndoStack() override { return &m_undoStack; }
  // The library of that GUID, as FindLibraryEntry finds it; null when there is none.
  LibraryC* FindLibrary(const GUID& guid, BOOL bRegister) override;
  CTerrainTextureLookup* GetTextureLookup() override { return m_pTextureLookup; }
  CTerrain* GetRootTerrain() override { return m_pTerrain; }
  // ---- what the land tools ask of it ----
  CPaneCamera* GetPerspectiveCamera() override;
  void Undo() override { UndoLast(); }
  // Stores the flag and enables the main frame's bars and menus when not busy.
  void SetBusy(BOOL bBusy) override;
  void SetToolFlag(BOOL bActive) override { m_bToolActive = bActive != FALSE; }

  // ---- what the views ask of it ----
  float GetHighestTerrainHeight() const override { return m_pLandEditor->m_fHighest; }
  CLandEditor* GetLandEditor() override { return m_pLandEditor; }
  void ChooseTerrain(CTerrain* terrain) override {
    m_bTerrainSelected = true;
    m_pSelectedTerrain = terrain;
  }
  CString GetCourseName() const override { return m_strName; }
  CString GetCourseDescription() const override { return m_strDescription; }
  void SetCourseText(const CString& name, const CString& description) override;
  bool SetCourseSize(int width, int length) override { return ResizeCourse(width, length); }
  BOOL SaveBeforeChange() override;
  int GetLibraryCount() const override { return static_cast<int>(m_libraries.size()); }
  LibraryC* GetLibraryAt(int index) override;
  CString GetLibraryName(int index) const override;
  GUID GetLibraryGuid(int index) const override;
  bool AddLibraryEntry(const CString& name, const GUID& guid, const CString& fileName) override;
  GUID GetPanoramaLibrary() const override { return m_guidPanoramaLibrary; }
  WORD GetPanoramaIndex() const override { return m_nPanoramaIndex; }
  void SetPanorama(const GUID& library, WORD index) override;
  bool IsBusy() const override { return m_bBusy; }
  bool IsLoading() const override { return m_bLoading; }
  bool IsToolActive() const override { return m_bHoleToolActive || m_bToolActive; }
  bool GetModelingClay() const override { return m_bModellingClay; }
  void SetModelingClay(bool on) override { m_bModellingClay = on; }
  void ClearUndo() override;
  int GetLandShapeCount() const override { return static_cast<int>(m_landShapes.GetSize()); }
  int GetPathCount() const override { return static_cast<int>(m_paths.GetSize()); }
  int GetHazardCount() const override { return static_cast<int>(m_hazards.GetSize()); }
  int GetSoundCount() const override { return static_cast<int>(m_sounds.GetSize()); }
  bool HasPerimeter() const override { return m_perimeter.GetSize() > 0; }
  CLandShapeArray* GetLandShapes() override { return &m_landShapes; }
  CPathShapeArray* GetPathShapes() override { return &m_paths; }
  CSoundSourceArray* GetSoundSources() override { return &m_sounds; }
  CHazardShapeArray* GetHazardShapes() override { return &m_hazards; }
  CAreaShape* GetPerimeter() override { return &m_perimeter; }
  CCoursePositionInfo* GetPositionInfo() override { return &m_positionInfo; }
  HoleToolState* GetHoleToolState() override { return &m_holeTool; }
  void SetHoleToolActive(bool active) override { m_bHoleToolActive = active; }
  bool IsHoleToolActive() const override { return m_bHoleToolActive; }
  bool HasHoleLayout() const override;
  // A terrain object left the terrain: the terrain as a whole is selected and the commands
  // catch up with it.
  void ClearTerrainSelection() override;

  // ---- services of the editor ----
  void GetSunDirection(float direction[3]) const;
  const CPoly* GetHighlightOutline() const { return m_pHighlightOutline; }
  // The ground height under a point: the root terrain's, child terrains first; 12000.0 where
  // no triangle holds the point.
  float GetGroundHeight(float x, float z);
  void SeatOnTerrain() override;
  // The undo stack's pushes, answering whether the action (or record) was kept.
  bool TryPushUndo(CUndoAction* pAction);
  bool PushUndoSnapshot(COwningObArray* pRecord);
  bool CanUndo() const;
  void UndoLast();

  // ---- libraries ----
  // The entry of that GUID; when missing, a warning (once a run) and null, or with bRegister a
  // placeholder that stands in for it.
  CLibraryEntry* FindLibraryEntry(const GUID& guid, BOOL bRegister);
  LibraryC* GetLibrary(const GUID& guid, BOOL bRegister);
  // The library of that GUID among those loaded, without a word when it is missing.
  LibraryC* FindLoadedLibrary(const GUID& guid) const override;
  CLibraryEntry* LoadLibraryEntry(LPCSTR lpszKeyName);
  void AddLibraryEntry(CLibraryEntry* pEntry);
  void CloseLibraries();
  // False when a library could not be opened again; it then stays closed.
  bool ReopenLibraries();
  void RemovePlaceholderLibraries();
  void GetLibrariesInUse(CStringArray& names);
  CLibraryEntry* GetLibraryEntry(int i) const { return m_libraries[static_cast<size_t>(i)]; }
  const GUID& GetDefaultLibrary() const { return m_guidDefaultLibrary; }

  // ---- the course file and its backup ----
  // The backup path of the given path (the document's when null): the file name's extension
  // replaced by "bak", in the same folder; empty without a path.
  CString GetBackupPath(LPCSTR lpszPathName = nullptr) const;
  bool SaveBackup();
  void RemoveBackup(LPCSTR lpszPathName = nullptr);
  void OfferBackupOnOpen(LPCSTR lpszPathName);

  // ---- new courses and the document's commands ----
  bool CreateNewCourse();
  // Changes the course's size; false (the user told why) when it stays as it is.
  virtual bool ResizeCourse(int nWidth, int nLength);
  // Whether a registered course's file has that name in that folder.
  static bool IsRegisteredCourseName(LPCSTR lpszPathName);
  // The sample course of the installation; empty when there is none.
  static CString SampleCoursePath();
  BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE) override;
  afx_msg void OnFileClose();
  afx_msg void OnAppExit();
  afx_msg void OnEditUndo();
  afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
  afx_msg void OnFileSaveAs();
  afx_msg void OnOpenPrevious();
  afx_msg void OnCourseProperties();
  afx_msg void OnCompileCourse();
  afx_msg void OnUpdateFileCommand(CCmdUI* pCmdUI);
  afx_msg void OnExportDxf();
  afx_msg void OnExportBreaklines();
  afx_msg void OnExportHeightGrid();
  afx_msg void OnExportLayoutShapes();

  // ---- layout shape files ----
  // Replaces the land shapes by those of the file, each taking the texture of its stored name
  // from its library where the library has one of that name; with a record, the file holds
  // hole positions after the shapes and the record takes them. A file that cannot be read
  // leaves the shapes and the record as they were and throws the framework's file or
  // archive exception.
  void LoadLayoutShapes(LPCSTR lpszPathName, CCoursePositionInfo* pPositions = nullptr) override;
  // Writes the land shapes, the positions of one hole of the course as hole 1 when a hole is
  // given (-1: none), and the shapes' texture names (an empty name where the library is
  // missing) to the file, through a temporary file beside it; false when it cannot.
  bool WriteLayoutShapes(LPCSTR lpszPathName, short nHole = -1);

  // ---- the course (members in the order the course keeps them) ----
  GUID m_guidCourse{};
  int m_nWidth = 54000;
  int m_nLength = 54000;
  int m_nReserved = 0;
  CTerrain* m_pTerrain = nullptr;
  CTerrainTextureLookup* m_pTextureLookup = nullptr;
  // The process-wide placed-object manager; the document deletes it.
  CObjectManager* m_pObjectManager = nullptr;
  // The engine of the land tools; it also keeps the highest and lowest terrain heights.
  CLandEditor* m_pLandEditor = nullptr;
  std::vector<CLibraryEntry*> m_libraries;
  GUID m_guidDefaultLibrary{};
  CCoursePositionInfo m_positionInfo;
  HoleToolState m_holeTool;
  bool m_bModellingClay = false;
  bool m_bBusy = false;
  bool m_bLoading = false;
  CTime m_timeLastBackup;
  CUndoStack m_undoStack;
  CString m_strName;
  CString m_strDescription;
  GUID m_guidPanoramaLibrary{};
  WORD m_nPanoramaIndex = 0;
  CLandShapeArray m_landShapes;
  CSoundSourceArray m_sounds;
  CPathShapeArray m_paths;
  CHazardShapeArray m_hazards;
  CAreaShape m_perimeter;
  bool m_bHoleToolActive = false;
  // Click placement or the forest tool is under way.
  bool m_bToolActive = false;
  // The terrain as a whole is selected, or the one terrain object that is (not owned).
  bool m_bTerrainSelected = false;
  CTerrain* m_pSelectedTerrain = nullptr;

 protected:
  // The clock of the timed backup; tests stand in their own.
  virtual CTime CurrentTime() const;
  // Writes the course to the path through a file beside it that replaces it once complete.
  bool WriteCourseFile(LPCSTR lpszPathName);
  // The header of the course as it goes into its file, and back.
  CourseFileHeader MakeHeader() const;
  void TakeHeader(const CourseFileHeader& header);
  // A load that failed in the course's objects: the header values go back to a new course's.
  void ResetHeader();

  DECLARE_MESSAGE_MAP()

 private:
  // The pane manager of the document's view; null before the view has made it.
  CEditorCameraManager* GetCameraManager() const;
  // The document's main view; null when it has none.
  CLayvaneView* GetMainView() const;
  // The panes catch up with a course that was made or opened: their pictures are made
  // again (the navigation pane at the course's size, when asked) and the plan view shows
  // the whole course.
  void CatchUpPanes(bool bRebuildNavigation);
  void LoadInstalledLibraries();
  void ChooseTerrainDefault();
  // Shows the message about a file that is not a course to open, and answers false.
  bool RefuseFile(UINT nMessageId);
  // True when the open may go on with the file as it is.
  bool CheckFileBeforeOpen(LPCSTR lpszPathName);
  // The Save dialog of the hidden exports: the path chosen, or empty.
  CString AskExportPath(LPCSTR lpszExtension, LPCSTR lpszFilter);
  void ReportExportFailure(LPCSTR lpszPathName);
  // Asks for the file and writes it through the writer, which gets a temporary path.
  void ExportTerrain(LPCSTR lpszExtension, LPCSTR lpszFilter, const std::function<bool(const std::string&)>& write);

  const CPoly* m_pHighlightOutline = nullptr;
};

// The starting points of a new course of that size (inches): the edge points first, in order
// round the course, then the inner grid. Answers the number of edge points.
int MakeNewCourseVertices(int width, int length, TerrainVertexList& vertices);

// Whether a file (not a folder) of that path exists.
bool FileExists(LPCSTR path);

// The document of the main window, when there is one.
CLayvaneDoc* GetActiveCourseDocument();
