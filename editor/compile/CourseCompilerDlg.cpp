/*
 * Runs a course compile from the dialog's Compile button. Compile reads the settings, works out
 * the output path, then feeds one compiler target in a fixed order: lights, terrains with their
 * objects, panorama, holes, hazards, sounds. After Write the target is destroyed, and the file is
 * lit and registered by its path. A refused object, panorama, hazard or sound becomes a line in
 * m_warnings and the run goes on, while refused lights, terrain or holes and a failed write or
 * lighting end it. The compiler's write progress comes back through the global g_pCompilerDlg.
 */
#include "editor/compile/CourseCompilerDlg.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "editor/compile/CompileTarget.h"
#include "editor/doc/LayvaneDoc.h"
#include "language/Language.h"
#include "model/objects/CLibObject.h"
#include "model/objects/CLibObjectInfo.h"
#include "platform/mfc/CmdTarget.h"
#include "platform/mfc/DataExchange.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Path.h"
#include "turfdex/format/ContainerRecords.h"

// Set by OnInitDialog and cleared by the destructor.
CCourseCompilerDlg* g_pCompilerDlg = nullptr;

namespace {

constexpr UINT kStrLastPlayableHole = 59046;
constexpr UINT kStrFileInUse = 59139;
constexpr UINT kStrTooMuchDetail = 59144;
constexpr UINT kStrNotCompiled = 59250;
constexpr UINT kStrNotRegistered = 59251;
constexpr UINT kStrLeftOut = 59252;
constexpr UINT kStrLibrariesNotReopened = 59253;
constexpr UINT kStrNoModelHeight = 59254;
constexpr UINT kStrUnknownItem = 59255;
// The ground texture repeats every 192 inches.
constexpr float kTextureRepeat = 1.0f / 192.0f;
constexpr int kPatchEdge = 4000;
// The write fills the bar between these two values; the factor 20 in CompileProgress is their
// difference, so all three change together.
constexpr int kProgressWriteStart = 60;
constexpr int kProgressLightStart = 80;

CString Text(UINT id) {
  CString text;
  GetString(id, text);
  return text;
}

// The file name of a path, without its folder.
std::string FileNameOf(const std::string& path) {
  const std::string posix = ResolveWindowsPath(path.c_str());
  const size_t slash = posix.find_last_of('/');
  return slash == std::string::npos ? posix : posix.substr(slash + 1);
}

// Only the last extension goes: "North.Course.lyc" gives "North.Course".
std::string WithoutExtension(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// The Compile button has no entry here: it is IDOK and arrives through the virtual OnOK.
BEGIN_MESSAGE_MAP(CCourseCompilerDlg, CDialog)
  ON_BN_CLICKED(CCourseCompilerDlg::kWarningsButton, OnWarnings)
END_MESSAGE_MAP()

void CompileProgress(WORD wProgress) {
  // The callback gets a percentage and no dialog, hence the global; without an open dialog the
  // report is dropped.
  if (g_pCompilerDlg == nullptr) return;
  // Whole-number arithmetic: 0 gives 60, 33 gives 66, 100 gives 80.
  g_pCompilerDlg->m_wndProgress.SetPos(kProgressWriteStart + wProgress * 20 / 100);
}

CCourseCompilerDlg::CCourseCompilerDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CCourseCompilerDlg::~CCourseCompilerDlg() {
  // Another dialog may have registered itself since; only its own entry is cleared.
  if (g_pCompilerDlg == this) g_pCompilerDlg = nullptr;
}

void CCourseCompilerDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kWarningsList, m_wndWarnings);
  DDX_Control(pDX, kWarningsButton, m_btnWarnings);
  DDX_Control(pDX, kProgressBar, m_wndProgress);
  DDX_Check(pDX, kIncludeStructuresCheck, m_bIncludeStructures);
  DDX_Check(pDX, kIncludeTreesCheck, m_bIncludeTrees);
  DDX_Check(pDX, kTreeLightingCheck, m_bTreeLighting);
  DDX_Check(pDX, kReflectionsCheck, m_bReflections);
}

BOOL CCourseCompilerDlg::OnInitDialog() {
  // The base call runs the data exchange that attaches the control members, so it has to come
  // before they are used.
  CDialog::OnInitDialog();
  m_btnWarnings.EnableWindow(FALSE);
  m_wndWarnings.EnableWindow(FALSE);
  // The warnings area lies at the bottom; it is out of sight until asked for.
  GrowBy(-kWarningsAreaHeight);
  g_pCompilerDlg = this;
  return TRUE;
}

// A negative amount shrinks the dialog: opening takes 154 pixels off and OnWarnings puts them
// back.
void CCourseCompilerDlg::GrowBy(int nPixels) {
  // Sized as the window system sizes a top-level window, by its inside; it stays in place.
  CRect client;
  GetClientRect(&client);
  SetWindowPos(nullptr, 0, 0, client.Width(), client.Height() + nPixels, SWP_NOMOVE | SWP_NOZORDER);
}

// The base OnOK would close the dialog; leaving it out keeps the progress bar and warnings on
// screen after a run.
void CCourseCompilerDlg::OnOK() { Compile(); }

void CCourseCompilerDlg::OnWarnings() {
  m_btnWarnings.EnableWindow(FALSE);
  m_wndWarnings.EnableWindow(TRUE);
  // Until now the lines were held only in m_warnings; the list box is filled when the user asks
  // for it.
  for (const CString& line : m_warnings) m_wndWarnings.AddString(line);
  GrowBy(kWarningsAreaHeight);
}

void CCourseCompilerDlg::AddWarningText(const CString& text) { m_warnings.push_back(text); }

void CCourseCompilerDlg::AddWarning(UINT nFormat, int nNumber) {
  // A negative number, the default, means the text has no placeholder and is used as it stands.
  if (nNumber < 0) {
    AddWarningText(Text(nFormat));
    return;
  }
  CString line;
  line.Format(Text(nFormat), nNumber);
  AddWarningText(line);
}

void CCourseCompilerDlg::AddLeftOut(const char* pszWhat, int nResult) {
  CString line;
  // An unknown item is worded from the language texts, other codes by the compiler. The temporary
  // strings live until Format returns, so their pointers hold for the call.
  line.Format(Text(kStrLeftOut), pszWhat,
              nResult == kCompileUnknownItem ? static_cast<LPCSTR>(Text(kStrUnknownItem)) : DescribeCompileResult(nResult));
  AddWarningText(line);
}

void CCourseCompilerDlg::ReportFailure(int nResult) {
  CString text;
  text.Format(Text(kStrNotCompiled), DescribeCompileResult(nResult));
  AfxMessageBox(text, MB_OK);
}

std::string CCourseCompilerDlg::CompiledCoursePath(const std::string& coursePath) {
  // Only the file name's extension goes: a dot in a folder's name is part of the folder.
  const std::string name = FileNameOf(coursePath);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return std::string();
  const std::string posix = ResolveWindowsPath(coursePath.c_str());
  // The name is the tail of the resolved path, so its extension can be cut by length. For
  // "/c/v1.2/pine.lyc" the name has 8 characters with the dot at 4; the last 4 go, giving
  // "/c/v1.2/pine.qcr".
  return posix.substr(0, posix.size() - (name.size() - dot)) + ".qcr";
}

void CCourseCompilerDlg::Compile() {
  // Copies the check boxes into the m_b members that the rest of the run reads.
  UpdateData(TRUE);
  CLayvaneDoc* doc = m_pDocument;
  CTerrain* root = doc != nullptr ? doc->GetRootTerrain() : nullptr;
  if (root == nullptr) {
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    return;
  }
  std::string output = CompiledCoursePath(std::string(doc->GetPathName()));
  // No extension yet, as with a course that has no file: save, then ask again. If the path still
  // gives no name, the run ends without a message.
  if (output.empty()) {
    doc->OnFileSave();
    output = CompiledCoursePath(std::string(doc->GetPathName()));
    if (output.empty()) return;
  }
  // Only a file that exists and cannot be written stops the run; a missing one is the normal first
  // compile.
  if (::access(output.c_str(), F_OK) == 0 && ::access(output.c_str(), W_OK) != 0) {
    AfxMessageBox(Text(kStrFileInUse), MB_OK);
    return;
  }

  CWaitCursor wait;
  doc->GetSoundSources()->StopAllSounds();
  CObArray terrains;
  root->CollectTerrains(terrains);
  // Counted in full: the compiler keeps a 16-bit total, which then stops at its largest value.
  size_t vertexTotal = 0;
  DWORD faceTotal = 0;
  for (int i = 0; i < terrains.GetSize(); ++i) {
    const CTerrain* terrain = static_cast<CTerrain*>(terrains[i]);
    vertexTotal += terrain->GetVertices().size();
    faceTotal += terrain->GetTriangleCount();
  }
  m_wndProgress.SetRange(1, 100);
  m_wndProgress.SetPos(1);

  CFloatRect bounds = root->GetOutline().GetBoundingRect();
  CRect frameRect = bounds.GetCRect();
  // Swaps edges that lie the wrong way round, so that each minimum below is not above its maximum.
  frameRect.NormalizeRect();
  CompileCourseFrame frame;
  frame.course = doc->m_guidCourse;
  frame.xMin = static_cast<float>(frameRect.left);
  frame.zMin = static_cast<float>(frameRect.top);
  frame.xMax = static_cast<float>(frameRect.right);
  frame.zMax = static_cast<float>(frameRect.bottom);
  frame.faceCount = faceTotal;
  // 70000 vertices are reported as 65535; a plain cast would wrap to 4464.
  frame.vertexCount = static_cast<WORD>(std::min<size_t>(vertexTotal, std::numeric_limits<WORD>::max()));
  frame.name = doc->m_strName.IsEmpty() ? WithoutExtension(FileNameOf(std::string(doc->GetPathName())))
                                        : std::string(doc->m_strName);
  frame.patchEdge = kPatchEdge;

  const CompileBackend& backend = GetCompileBackend();
  std::unique_ptr<CCompileTarget> target = backend.create(frame);
  if (const int lights = target->AddDefaultLights(); lights != kCompileOk) {
    ReportFailure(lights);
    return;
  }

  float progress = 1.0f;
  // With four terrains each step is 15, so the bar goes to 16, 31, 46 and 61.
  const float progressStep = 60.0f / static_cast<float>(terrains.GetSize());
  for (int i = 0; i < terrains.GetSize(); ++i) {
    CTerrain* terrain = static_cast<CTerrain*>(terrains[i]);
    // The compiler gets its own copy with the ground texture's coordinates; the course keeps
    // its vertices as they are.
    std::vector<TerrainVertex> vertices(terrain->GetVertices());
    for (TerrainVertex& v : vertices) {
      // An x of 96 gives 0.5 and 480 gives 2.5; values above 1 make the texture repeat.
      v.tu = v.x * kTextureRepeat;
      v.tv = v.z * kTextureRepeat;
    }
    std::vector<WORD> faces;
    faces.reserve(terrain->GetTriangles().size() * 3);
    // Flattens the triangles to three indices each, in their own order.
    for (const TerrainTriangle& t : terrain->GetTriangles()) faces.insert(faces.end(), t.v, t.v + 3);
    const GUID library = terrain->GetTextureLibrary();
    const int accepted =
        target->AddTerrainPolys(terrain->GetTextureIndex(), &library, static_cast<WORD>(vertices.size()),
                                vertices.data(), terrain->GetTriangleCount(), faces.data(), false);
    if (accepted == kCompileTooMuchDetail) {
      AfxMessageBox(Text(kStrTooMuchDetail), MB_OK);
      return;
    }
    if (accepted != kCompileOk) {
      ReportFailure(accepted);
      return;
    }
    if (m_bIncludeTrees || m_bIncludeStructures) {
      CObArray& objects = terrain->GetObjects();
      for (int k = 0; k < objects.GetSize(); ++k) {
        CLibObject* object = static_cast<CLibObject*>(objects[k]);
        const int kind = object->GetKind();
        const bool tree = kind == CTerrainObject::kTree && m_bIncludeTrees;
        const bool structure = !tree && kind == CTerrainObject::kStructure && m_bIncludeStructures;
        // Objects of other kinds, or whose setting is off, are passed over without a warning.
        if (!tree && !structure) continue;
        const CLibObjectInfo* info = object->GetObjectInfo();
        if (info == nullptr) {
          AddLeftOut(tree ? "a tree" : "a structure", kCompileUnknownItem);
          continue;
        }
        int result = kCompileOk;
        if (tree) {
          result = target->Add3DObject(info->m_nIndex, info->m_library, object->m_x, object->m_y, object->m_z,
                                       object->m_fHeight, -object->m_fRotation);
        } else {
          const tagPolyObject* model = object->GetLargeObject();
          // A missing model counts as height 0. The test below is written as !(height > 0) so that
          // NaN fails it too.
          const float modelHeight = model != nullptr ? model->maxXYZ[1] - model->minXYZ[1] : 0.0f;
          // A flat or missing model gives no scale: the structure stays out, and says so.
          if (!(modelHeight > 0.0f) || !std::isfinite(modelHeight)) {
            CString line;
            line.Format(Text(kStrLeftOut), "a structure", static_cast<LPCSTR>(Text(kStrNoModelHeight)));
            AddWarningText(line);
            continue;
          }
          // Trees are given their height, structures a factor on the model: height 300 over a
          // model 120 high gives 2.5. The rotation keeps its sign here, whereas a tree's is
          // negated.
          result = target->AddStructure(info->m_nIndex, info->m_library, object->m_x, object->m_y, object->m_z,
                                        object->m_fHeight / modelHeight, object->m_fRotation, object->m_byFlag != 0);
        }
        if (result != kCompileOk) AddLeftOut(tree ? "a tree" : "a structure", result);
      }
    }
    progress += progressStep;
    m_wndProgress.SetPos(static_cast<int>(progress));
  }

  if (const int panorama = target->AddPanorama(doc->m_guidPanoramaLibrary, false); panorama != kCompileOk)
    AddLeftOut("the panorama", panorama);

  const int lastPlayable = AddHoles(*target);
  // A course that cannot be compiled as it is closes the dialog; a compiler refusal, below, leaves
  // it open.
  if (lastPlayable == kHolesRefused) {
    target.reset();
    EndDialog(0);
    return;
  }
  if (lastPlayable == kHolesNotAccepted) return;

  CHazardShapeArray& hazards = *doc->GetHazardShapes();
  for (int i = 0; i < hazards.GetSize(); ++i) {
    const CCurvePointArray* curve = hazards[i].BuildCurve(nullptr, false);
    if (curve == nullptr) continue;
    for (int j = 0; j < curve->GetSize(); ++j) {
      // The first refused point ends this hazard, so it gets one warning and not one per point.
      // Points already accepted stay in, and the next hazard follows. Index i still counts hazards
      // skipped for having no curve.
      if (const int placed = target->AddCourseHazardPosition(i, j, (*curve)[j]); placed != kCompileOk) {
        CString what;
        what.Format("hazard %d", i + 1);
        AddLeftOut(what, placed);
        break;
      }
    }
  }
  CSoundSourceArray& sounds = *doc->GetSoundSources();
  for (int i = 0; i < sounds.GetSize(); ++i) {
    const CSoundSource& sound = sounds[i];
    GUID library{};
    DWORD index = 0;
    sound.GetSound(library, index);
    const int placed = target->AddCourseSoundPosition(library, static_cast<int>(index), sound.GetPosition(),
                                                      sound.GetRadius(), static_cast<float>(sound.GetFrequency()),
                                                      sound.GetLoop() != 0);
    if (placed != kCompileOk) {
      CString what;
      what.Format("sound %d", i + 1);
      AddLeftOut(what, placed);
    }
  }

  m_wndProgress.SetPos(kProgressWriteStart);
  const int written = target->Write(output.c_str(), CompileProgress);
  // Lighting works on the finished file and expects no compiler object to be alive.
  target.reset();
  if (lastPlayable != 18) {
    // An empty line sets the last-hole notice apart from the warnings above it.
    AddWarningText(CString());
    AddWarning(kStrLastPlayableHole, lastPlayable);
  }
  // Comes before the result check, so the warnings can be read after a failed write as well.
  if (!m_warnings.empty()) m_btnWarnings.EnableWindow(TRUE);
  // Nothing that was not written whole is lit or registered; Compile stays for another try.
  if (written != kCompileOk) {
    ReportFailure(written);
    return;
  }
  // DoLighting has already told the user why it failed; for RegisterCourse the failure message is
  // shown here.
  if (!DoLighting(output.c_str())) return;
  m_wndProgress.SetPos(kProgressLightStart);
  if (!RegisterCourse(output.c_str())) {
    AfxMessageBox(Text(kStrNotRegistered), MB_OK);
    return;
  }
  m_wndProgress.SetPos(100);
  GetDlgItem(IDOK)->EnableWindow(FALSE);
}

bool CCourseCompilerDlg::DoLighting(const char* pszPath) {
  // With both settings off the file stays unlit, which counts as success, and the libraries are
  // not touched.
  if (!m_bReflections && !m_bTreeLighting) return true;
  m_pDocument->CloseLibraries();
  const int lit = GetCompileBackend().light(pszPath, m_bReflections != 0, m_bTreeLighting != 0);
  // Reopened before the result is looked at, so a failed lighting does not leave the document with
  // closed libraries. Trouble reopening is reported but does not fail the compile.
  if (!m_pDocument->ReopenLibraries()) AfxMessageBox(Text(kStrLibrariesNotReopened), MB_OK);
  if (lit != kCompileOk) {
    ReportFailure(lit);
    return false;
  }
  return true;
}
