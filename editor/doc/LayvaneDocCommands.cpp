// The course document's commands: new course, close, exit, undo, save as, open previous and
// the hidden terrain exports.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/registry/CRegistry.h"
#include "base/utils/CGUIDUtils.h"
#include "editor/app/LayvaneApp.h"
#include "editor/compile/CourseCompilerDlg.h"
#include "editor/dialogs/CoursePropertiesDlg.h"
#include "editor/dialogs/LayoutShapeExportDlg.h"
#include "editor/doc/CourseFileErrors.h"
#include "editor/doc/LayvaneDoc.h"
#include "model/land/dialogs/CRandomizeTerrainDlg.h"
#include "editor/frame/MainFrm.h"
#include "editor/cameras/CourseViewCamera.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/view/LayvaneView.h"
#include "language/Language.h"
#include "model/objects/CObjectManager.h"
#include "model/services/FileVersion.h"
#include "model/terrain/CDxfWriter.h"
#include "model/terrain/CTerrainTextureLookup.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Path.h"

namespace {

constexpr UINT kStrFailedToCreate = 59075;
constexpr UINT kStrRegisteredCourse = 59120;
constexpr UINT kStrNoHolePositions = 59159;
constexpr UINT kStrHazardCrossesItself = 59131;
constexpr float kStartHeight = 12000.0f;
constexpr float kGridStep = 720.0f;  // 20 yards
constexpr float kEdgeInset = 0.1f;
// The general ground, which a new course is covered with.
constexpr int kGeneralTerrainType = 4;
constexpr char kCourseSaveFilter[] = "Course Layvane Files (*.lyc)|*.lyc|All Files (*.*)|*.*||";

TerrainVertex GroundPoint(float x, float z) {
  TerrainVertex v{};
  v.x = x;
  v.y = kStartHeight;
  v.z = z;
  return v;
}

// The file name up to its first dot, without its folder: two names clash when these agree.
std::string NameStem(const std::string& path) {
  const std::string posix = ResolveWindowsPath(path.c_str());
  const size_t slash = posix.find_last_of('/');
  std::string name = slash == std::string::npos ? posix : posix.substr(slash + 1);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

std::string FolderOf(const std::string& path) {
  const std::string posix = ResolveWindowsPath(path.c_str());
  const size_t slash = posix.find_last_of('/');
  return slash == std::string::npos ? std::string() : posix.substr(0, slash);
}

// Writes a file through a temporary one beside it that replaces it once complete, so that a
// failed export leaves whatever was there before. The writer gets the temporary file's path.
bool WriteFileAtomically(const std::string& target, const std::function<bool(const std::string&)>& write) {
  const std::string temporary = target + ".writing-" + std::to_string(::getpid());
  bool written = write(temporary);
  if (written) {
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    written = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
  }
  if (written && std::rename(temporary.c_str(), target.c_str()) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}

// One of the terrain's text exports into a framework file.
bool WriteTerrainFile(const std::string& path, const std::function<BOOL(CFile&)>& write) {
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite)) return false;
  bool written = write(file) != FALSE;
  try {
    file.Close();
  } catch (CException* e) {
    e->Delete();
    written = false;
  }
  return written;
}

}  // namespace

BEGIN_MESSAGE_MAP(CLayvaneDoc, CDocument)
  ON_COMMAND(kCmdCloseCourse, OnFileClose)
  ON_COMMAND(kCmdExit, OnAppExit)
  ON_COMMAND(kCmdUndo, OnEditUndo)
  ON_UPDATE_COMMAND_UI(kCmdUndo, OnUpdateEditUndo)
  ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
  ON_COMMAND(kCmdOpenPrevious, OnOpenPrevious)
  ON_COMMAND(kCmdCourseProperties, OnCourseProperties)
  ON_COMMAND(kCmdCompileCourse, OnCompileCourse)
  ON_UPDATE_COMMAND_UI(kCmdCompileCourse, OnUpdateFileCommand)
  ON_COMMAND(kCmdExportLayoutShapes, OnExportLayoutShapes)
  ON_UPDATE_COMMAND_UI(ID_FILE_NEW, OnUpdateFileCommand)
  ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, OnUpdateFileCommand)
  ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileCommand)
  ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateFileCommand)
  ON_UPDATE_COMMAND_UI(kCmdCourseProperties, OnUpdateFileCommand)
  ON_UPDATE_COMMAND_UI(kCmdCloseCourse, OnUpdateFileCommand)
  ON_UPDATE_COMMAND_UI(kCmdOpenPrevious, OnUpdateFileCommand)
  ON_COMMAND(kCmdExportDxf, OnExportDxf)
  ON_COMMAND(kCmdExportBreaklines, OnExportBreaklines)
  ON_COMMAND(kCmdExportHeightGrid, OnExportHeightGrid)
END_MESSAGE_MAP()

int MakeNewCourseVertices(int width, int length, TerrainVertexList& vertices) {
  vertices.clear();
  const float w = static_cast<float>(width);
  const float l = static_cast<float>(length);
  // The edge is the one a resize gives the course too.
  for (const TerrainVertex& p : MakeCourseEdge(w, l)) vertices.push_back(GroundPoint(p.x, p.z));
  const int edgeCount = static_cast<int>(vertices.size());
  const int rows = (length - 1440) / 720;
  const int columns = (width - 1440) / 720;
  for (int i = 1; i < rows + 2; ++i)
    for (int j = 1; j < columns + 2; ++j) {
      const float x = kGridStep * static_cast<float>(j);
      const float z = l - kGridStep * static_cast<float>(i);
      const float fromNorth = kGridStep * static_cast<float>(i);
      if (fromNorth > kEdgeInset && fromNorth < l - kEdgeInset && x > kEdgeInset && x < w - kEdgeInset)
        vertices.push_back(GroundPoint(x, z));
    }
  return edgeCount;
}

BOOL CLayvaneDoc::OnNewDocument() {
  if (m_pObjectManager) m_pObjectManager->ClearSelection();
  RemovePlaceholderLibraries();
  if (!CDocument::OnNewDocument()) return FALSE;
  if (!g_bStartingUp && !CreateNewCourse()) return FALSE;
  m_timeLastBackup = CurrentTime();
  return TRUE;
}

bool CLayvaneDoc::CreateNewCourse() {
  m_pLandEditor->m_fHighest = kStartHeight;
  m_pLandEditor->m_fLowest = kStartHeight;
  m_sounds.StopAllSounds();
  const bool metric = InMetric();
  int width = m_nWidth;
  int length = m_nLength;
  bool useWizard = false;
  {
    CCoursePropertiesDlg dialog(CCoursePropertiesDlg::IDD_NEW_COURSE, AfxGetMainWnd());
    dialog.m_pDocument = this;
    dialog.m_bNewCourse = true;
    dialog.m_nWidth = InchesToDisplayUnits(m_nWidth, metric);
    dialog.m_nLength = InchesToDisplayUnits(m_nLength, metric);
    dialog.m_strName = m_strName;
    dialog.m_strDescription = m_strDescription;
    if (dialog.DoModal() != IDOK) return false;
    width = DisplayUnitsToInches(dialog.m_nWidth, metric);
    length = DisplayUnitsToInches(dialog.m_nLength, metric);
    useWizard = dialog.m_bUseWizard != FALSE;
    m_strName = dialog.m_strName;
    m_strDescription = dialog.m_strDescription;
  }
  CWaitCursor wait;
  m_nWidth = width;
  m_nLength = length;
  TerrainVertexList vertices;
  const int edgeCount = MakeNewCourseVertices(width, length, vertices);
  TerrainBreakline outline;
  for (int i = 0; i < edgeCount; ++i) outline.indices.push_back(static_cast<WORD>(i));
  outline.indices.push_back(0);

  if (m_libraries.empty()) return false;
  const int texture = m_pTextureLookup->FindTextureOfType(m_guidDefaultLibrary, kGeneralTerrainType);
  if (m_pObjectManager) m_pObjectManager->ClearSelection();
  delete m_pTerrain;
  m_pTerrain = new CTerrain(this);
  if (!m_pTerrain->CreateFromOutline(m_guidDefaultLibrary, static_cast<WORD>(texture), vertices, outline, nullptr,
                                     nullptr)) {
    CString text;
    AfxMessageBox(GetString(kStrFailedToCreate, text), MB_OK);
    return false;
  }
  m_holeTool.Reset();
  m_guidPanoramaLibrary = m_guidDefaultLibrary;
  m_nPanoramaIndex = 0;
  CGUIDUtils::CreateGUID(m_guidCourse);
  {
    CRandomizeTerrainDlg relief(AfxGetMainWnd());
    if (relief.DoModal() == IDOK) m_pLandEditor->RandomizeTerrain(relief.GetSeverity(), relief.GetChangeArea());
  }
  CLayvaneView* view = GetMainView();
  const bool wizard = useWizard && view && view->GetCameraManager();
  if (wizard) {
    view->ShowToolWindow(CLayvaneView::IDD_LIBRARIAN, SW_HIDE);
    view->ShowToolWindow(CLayvaneView::IDD_LAYERS, SW_HIDE);
    view->GetCameraManager()->StartWizardView(true);
  } else if (CMainFrame* frame = GetMainFrame()) {
    frame->SetWizardMode(false);
  }
  // The tools and layer switches of the course before do not carry over to this one.
  if (CEditorCameraManager* manager = GetCameraManager())
    if (CCourseViewCamera* plan = manager->GetCourseViewCamera()) plan->ResetToolState();
  m_pHighlightOutline = nullptr;
  ClearUndo();
  SetModifiedFlag(FALSE);
  UpdateAllViews(nullptr);
  CatchUpPanes(false);
  if (wizard) view->ShowWizardWindow();
  return true;
}

void CLayvaneDoc::OnFileClose() {
  // Closing asks first, as New does: a changed course is not thrown away unasked.
  if (!SaveModified()) return;
  DeleteContents();
  // The course that follows is a new one: a Save must not write it over the closed file.
  m_strPathName.Empty();
  CString untitled;
  SetTitle(GetString(59150, untitled));
  CreateNewCourse();
  UpdateAllViews(nullptr);
}

void CLayvaneDoc::OnAppExit() {
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
}

void CLayvaneDoc::OnEditUndo() { UndoLast(); }

void CLayvaneDoc::OnUpdateEditUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(CanUndo() ? TRUE : FALSE); }

void CLayvaneDoc::OnUpdateFileCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bHoleToolActive ? FALSE : TRUE); }

BOOL CLayvaneDoc::DoSave(LPCSTR lpszPathName, BOOL bReplace) {
  if (lpszPathName != nullptr && *lpszPathName != '\0') return CDocument::DoSave(lpszPathName, bReplace);
  // The course's own Save dialog: the course extension is added to a name typed without one.
  const CString name = m_strPathName.IsEmpty() ? GetTitle() : m_strPathName;
  CFileDialog dialog(FALSE, ".lyc", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kCourseSaveFilter, AfxGetMainWnd());
  if (dialog.DoModal() != IDOK) return FALSE;
  return CDocument::DoSave(dialog.GetPathName(), bReplace);
}

bool CLayvaneDoc::IsRegisteredCourseName(LPCSTR lpszPathName) {
  const std::string stem = NameStem(lpszPathName);
  const std::string folder = FolderOf(lpszPathName);
  CRegistry courses(HKEY_LOCAL_MACHINE, "Courses");
  if (!courses.Valid()) return false;
  CStringArray keys;
  courses.EnumKeys(keys);
  for (int i = 0; i < keys.GetSize(); ++i) {
    CString file;
    if (!courses.OpenKey(keys[i], FALSE)) continue;
    courses.GetString("Filename", file);
    courses.CloseKey();
    // The same name in the same folder: compared on the file name alone, so that a dot in a
    // folder's name does not make every course there clash.
    if (!file.IsEmpty() && NameStem(std::string(file)) == stem && FolderOf(std::string(file)) == folder) return true;
  }
  return false;
}

void CLayvaneDoc::OnFileSaveAs() {
  const CString oldPath = m_strPathName;
  if (!DoSave(nullptr)) return;
  if (m_strPathName == oldPath) {
    DoFileSave();
    return;
  }
  if (IsRegisteredCourseName(m_strPathName)) {
    CString text;
    AfxMessageBox(GetString(kStrRegisteredCourse, text), MB_OK);
    return;
  }
  // A copy under a new name is a course of its own.
  CGUIDUtils::CreateGUID(m_guidCourse);
  DoFileSave();
}

void CLayvaneDoc::OnOpenPrevious() {
  CWinApp* app = AfxGetApp();
  // The framework's first recent file, as it holds it now (the store has it from the last run).
  CString previous;
  if (app && !app->m_recentFiles.empty())
    previous = app->m_recentFiles.front().c_str();
  else if (app)
    previous = app->GetProfileString("Recent File List", "File1");
  // On a first start the sample course stands in for the previous one.
  if (previous.IsEmpty()) previous = SampleCoursePath();
  if (app && !previous.IsEmpty() && FileExists(previous)) {
    app->OpenDocumentFile(previous);
    return;
  }
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, ID_FILE_OPEN, 0);
}

void CLayvaneDoc::OnCourseProperties() {
  const bool metric = InMetric();
  CCoursePropertiesDlg dialog(CCoursePropertiesDlg::IDD_PROPERTIES, AfxGetMainWnd());
  dialog.m_pDocument = this;
  dialog.m_nWidth = InchesToDisplayUnits(m_nWidth, metric);
  dialog.m_nLength = InchesToDisplayUnits(m_nLength, metric);
  dialog.m_strName = m_strName;
  dialog.m_strDescription = m_strDescription;
  if (dialog.DoModal() != IDOK) return;
  if (dialog.m_strName == m_strName && dialog.m_strDescription == m_strDescription) return;
  m_strName = dialog.m_strName;
  m_strDescription = dialog.m_strDescription;
  SetModifiedFlag(TRUE);
}

void CLayvaneDoc::OnCompileCourse() {
  // A hazard that crosses itself has no outline the game could use.
  if (m_hazards.HasCrossingOutline()) {
    CString text;
    AfxMessageBox(GetString(kStrHazardCrossesItself, text), MB_OK);
    return;
  }
  CCourseCompilerDlg dialog(nullptr);
  dialog.m_pDocument = this;
  dialog.DoModal();
}

CString CLayvaneDoc::SampleCoursePath() {
  CRegistry product(HKEY_LOCAL_MACHINE, "");
  CString install;
  if (!product.Valid() || !product.GetString("Install Dir", install) || install.IsEmpty()) return CString();
  return install + "/Courses/Sample.lyc";
}

bool CLayvaneDoc::ResizeCourse(int nWidth, int nLength) {
  // The terrain asks and refuses on its own; the document takes the size it was given.
  if (m_pTerrain == nullptr || !m_pTerrain->ResizeCourse(nWidth, nLength)) return false;
  m_nWidth = nWidth;
  m_nLength = nLength;
  SetModifiedFlag(TRUE);
  // The navigation pane's size is the course's; the other panes still show the old course
  // edge until they draw the whole ground again.
  if (CEditorCameraManager* manager = GetCameraManager()) manager->ReopenNavigationView();
  RedrawCameras(nullptr, 0, false);
  return true;
}

BOOL CLayvaneDoc::SaveBeforeChange() { return DoFileSave(); }

CString CLayvaneDoc::AskExportPath(LPCSTR lpszExtension, LPCSTR lpszFilter) {
  CString name;
  if (!m_strPathName.IsEmpty()) {
    name = NameStem(std::string(m_strPathName)).c_str();
    name += lpszExtension;
  }
  CFileDialog dialog(FALSE, lpszExtension, name.IsEmpty() ? nullptr : static_cast<LPCSTR>(name), OFN_HIDEREADONLY,
                     lpszFilter, AfxGetMainWnd());
  if (dialog.DoModal() != IDOK) return CString();
  return dialog.GetPathName();
}

void CLayvaneDoc::ReportExportFailure(LPCSTR lpszPathName) {
  CString text;
  text.Format(kStrFileNotWritten, lpszPathName);
  AfxMessageBox(text, MB_OK);
}

void CLayvaneDoc::ExportTerrain(LPCSTR lpszExtension, LPCSTR lpszFilter,
                                const std::function<bool(const std::string&)>& write) {
  const CString path = AskExportPath(lpszExtension, lpszFilter);
  if (path.IsEmpty()) return;
  if (!WriteFileAtomically(ResolveWindowsPath(path), write)) ReportExportFailure(path);
}

void CLayvaneDoc::OnExportDxf() {
  ExportTerrain(".dxf", "DXF Files (.dxf)", [this](const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool written = false;
    {
      CDxfWriter writer(fd);
      writer.WriteHeader();
      written = m_pTerrain->ExportDxf(writer) != FALSE;
      writer.WriteFooter();
      written = written && !writer.HasFailed();
    }
    return ::close(fd) == 0 && written;
  });
}

void CLayvaneDoc::OnExportBreaklines() {
  ExportTerrain(".tbl", "TBL Files (.tbl)", [this](const std::string& path) {
    return WriteTerrainFile(path, [this](CFile& file) { return m_pTerrain->ExportOutline(file); });
  });
}

void CLayvaneDoc::OnExportHeightGrid() {
  ExportTerrain(".thf", "THF Files (.thf)", [this](const std::string& path) {
    return WriteTerrainFile(path, [this](CFile& file) { return m_pTerrain->ExportHeightGrid(file); });
  });
}

// ---- layout shape files ----

namespace {

// The record itself cannot be copied; a read into a record of its own hands its fields over.
void TakePositions(CCoursePositionInfo& to, CCoursePositionInfo& from) {
  std::swap(to.m_tees, from.m_tees);
  std::swap(to.m_shotPaths, from.m_shotPaths);
  std::swap(to.m_pins, from.m_pins);
  std::swap(to.m_rangePosition1, from.m_rangePosition1);
  std::swap(to.m_rangePosition2, from.m_rangePosition2);
  std::swap(to.m_chippingArea, from.m_chippingArea);
  std::swap(to.m_puttingGreen, from.m_puttingGreen);
  std::swap(to.m_practicePins, from.m_practicePins);
  std::swap(to.m_outOfBounds, from.m_outOfBounds);
  std::swap(to.m_galleries, from.m_galleries);
  std::swap(to.m_galleryDensities, from.m_galleryDensities);
}

// Layout shape files are always in the current layout: the version of the course read last
// must not choose how one is read.
class CurrentLayoutVersion {
 public:
  CurrentLayoutVersion() : m_saved(g_fCourseFileVersion) { g_fCourseFileVersion = kCurrentCourseFileVersion; }
  ~CurrentLayoutVersion() { g_fCourseFileVersion = m_saved; }
  CurrentLayoutVersion(const CurrentLayoutVersion&) = delete;
  CurrentLayoutVersion& operator=(const CurrentLayoutVersion&) = delete;

 private:
  float m_saved;
};

}  // namespace

void CLayvaneDoc::LoadLayoutShapes(LPCSTR lpszPathName, CCoursePositionInfo* pPositions) {
  CurrentLayoutVersion version;
  CFile file(lpszPathName, CFile::modeRead | CFile::shareDenyWrite);
  CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
  // Read whole before anything changes: a damaged file must not leave half the shapes.
  CLandShapeArray shapes;
  shapes.Serialize(ar);
  std::unique_ptr<CCoursePositionInfo> positions;
  if (pPositions != nullptr) {
    positions = std::make_unique<CCoursePositionInfo>();
    positions->Serialize(ar);
  }
  for (int i = 0; i < shapes.GetSize(); ++i) {
    CString name;
    ar >> name;
    GUID library{};
    WORD index = 0;
    shapes[i].GetTexture(library, index);
    LibraryC* pLibrary = GetLibrary(library, TRUE);
    if (pLibrary == nullptr) continue;
    for (int t = 0; t < pLibrary->GetTextureCount(); ++t) {
      const char* textureName = pLibrary->GetTextureName(t);
      if (textureName != nullptr && name == textureName) {
        shapes[i].SetTexture(library, static_cast<WORD>(t));
        break;
      }
    }
  }
  // Whether the file holds hole positions is not written in it: a file read the other way
  // leaves bytes over, or runs out, and is refused.
  if (!ar.IsBufferEmpty() || file.GetPosition() != file.GetLength()) AfxThrowArchiveException(CArchiveException::badIndex);
  ar.Close();
  m_landShapes.RemoveAll();
  for (int i = 0; i < shapes.GetSize(); ++i) m_landShapes.Add(shapes[i]);
  if (pPositions != nullptr) TakePositions(*pPositions, *positions);
}

bool CLayvaneDoc::WriteLayoutShapes(LPCSTR lpszPathName, short nHole) {
  if (nHole != -1 && !CCoursePositionInfo::IsValidHole(nHole)) return false;
  return WriteFileAtomically(ResolveWindowsPath(lpszPathName), [this, nHole](const std::string& path) {
    try {
      CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&file, CArchive::store);
      m_landShapes.Serialize(ar);
      if (nHole >= 0) {
        // The chosen hole travels as hole 1 of a record of its own.
        CCoursePositionInfo hole;
        hole.CopyHole(0, m_positionInfo, nHole);
        hole.Serialize(ar);
      }
      for (int i = 0; i < m_landShapes.GetSize(); ++i) {
        GUID library{};
        WORD index = 0;
        m_landShapes[i].GetTexture(library, index);
        // Looked up without standing in a placeholder: an export changes no library list.
        LibraryC* pLibrary = FindLoadedLibrary(library);
        const char* name = pLibrary != nullptr && index < pLibrary->GetTextureCount() ? pLibrary->GetTextureName(index)
                                                                                       : nullptr;
        ar << CString(name != nullptr ? name : "");
      }
      ar.Close();
      file.Close();
    } catch (CException* e) {
      e->Delete();
      return false;
    }
    return true;
  });
}

void CLayvaneDoc::OnExportLayoutShapes() {
  CLayoutShapeExportDlg dialog(AfxGetMainWnd());
  dialog.m_nShapeCount = static_cast<int>(m_landShapes.GetSize());
  for (;;) {
    const INT_PTR result = dialog.DoModal();
    // Cancel ends the export whatever the box says.
    if (result != IDOK) return;
    if (!dialog.m_bIncludeShotPath) break;
    if (dialog.m_nHole < 0) return;
    if (m_positionInfo.IsHoleComplete(static_cast<short>(dialog.m_nHole))) break;
    CString text;
    text.Format(kStrNoHolePositions, dialog.m_nHole + 1);
    AfxMessageBox(text, MB_OK);
  }
  CFileDialog save(FALSE, ".lsf", nullptr, OFN_OVERWRITEPROMPT, "Layout Shape Files (*.lsf)|*.lsf|All Files (*.*)|*.*||",
                   AfxGetMainWnd());
  if (save.DoModal() != IDOK) return;
  const CString path = save.GetPathName();
  const short hole = dialog.m_bIncludeShotPath ? static_cast<short>(dialog.m_nHole) : short(-1);
  if (!WriteLayoutShapes(path, hole)) {
    CString text;
    text.Format("Unable to open file <%s>.\n", static_cast<LPCSTR>(path));
    AfxMessageBox(text, MB_OK);
  }
}
