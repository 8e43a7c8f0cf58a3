// Compiling the sample course through the Course Compiler dialog: what reaches the compiler
// and in what order, what the dialog shows, what stops a compile, and a compile for real
// whose file the course data library opens through its registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/registry/CRegistry.h"
#include "base/utils/CGUIDUtils.h"
#include "editor/compile/CourseCompilerDlg.h"
#include "editor/tests/CompileRecorder.h"
#include "editor/tests/SampleCourseFixture.h"
#include "model/objects/CLibObject.h"
#include "model/objects/CLibObjectInfo.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CFileDialog.h"
#include "turfdex/course/TurfdexManager.h"
#include "turfdex/format/ContainerRecords.h"
#include "turfdex/registry/CourseInfoC.h"

namespace {

namespace fs = std::filesystem;
using sample_course::Bytes;
using sample_course::SampleCourse;

// SetUp deletes the registration under this key and Registered looks it up again, so both must
// build the name the same way.
std::string CourseKey(const GUID& guid) {
  char text[40] = {};
  CGUIDUtils::StringFromGUID(guid, text);
  return text;
}

// What the dialog showed once its compile ran, read before it closed.
struct DialogState {
  // These defaults are what a test sees when the compile closes the dialog itself: the hook then
  // returns having filled in heightAfterInit and closedByCompile alone.
  bool compileEnabled = false;
  bool warningsEnabled = false;
  int progress = -1;
  int heightAfterInit = 0;
  // Stays 0 unless the Warnings button was enabled and clicked.
  int heightAfterWarnings = 0;
  // The lines read back from the list box, while collected holds the dialog's own m_warnings;
  // comparing the two shows that the list leaves nothing out.
  std::vector<std::string> listed;
  std::vector<std::string> collected;
  bool closedByCompile = false;
};

// Gives each test the sample course under a path of its own, and drives the real dialog through
// Run. A test that makes a CompileRecorder first sees the calls and gets no file; a test without
// one compiles through the backend already in place.
class CompileCourse : public SampleCourse {
 protected:
  void SetUp() override {
    SampleCourse::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so without this check
    // the lines below would go on to use a document that may not be there.
    if (HasFatalFailure()) return;
    course_ = folder_.Path() / "data" / "Courses" / "Sample.lyc";
    doc_->SetPathName(course_.c_str(), FALSE);
    // The compiled file is expected beside the course, with the same stem and its own extension.
    compiled_ = folder_.Path() / "data" / "Courses" / "Sample.qcr";
    // The sample course has the same GUID in every test.
    CRegistry courses(HKEY_LOCAL_MACHINE, "Courses");
    // A registration left by an earlier test would let Registered() answer true for a compile that
    // failed.
    courses.DeleteKey(CourseKey(doc_->m_guidCourse).c_str());
  }

  // Hole 1 complete, in the middle of the course.
  void PlaceHole() {
    CCoursePositionInfo& holes = *doc_->GetPositionInfo();
    // Used for both x and z. The cast comes before the division, so an odd width keeps its half:
    // 4001 gives 2000.5.
    const float mid = static_cast<float>(doc_->GetCourseWidth()) / 2;
    // Only the tournament tee is placed, which is enough for a complete hole; the compile fills
    // the other tee sets from it.
    holes.m_tees[CCoursePositionInfo::kTournament][0] = D3DVECTOR(mid, doc_->GetGroundHeight(mid, mid), mid);
    holes.m_shotPaths[0].Add(D3DVECTOR(mid, 0, mid + 3000));
    holes.m_shotPaths[0].Add(D3DVECTOR(mid, 0, mid + 9000));
    // The pin lies 100 beyond the last shot point, on the same straight line from the tee.
    holes.m_pins[0].Add(D3DVECTOR(mid, 0, mid + 9100));
  }

  // Runs the dialog: the settings as given, Compile, then Warnings when it is enabled, and
  // Close.
  DialogState Run(int includeTrees = 1, int includeStructures = 1, int treeLighting = 0, int reflections = 1) {
    // Declared outside the inner block, so that the dialog is destroyed before g_pCompilerDlg is
    // checked and the state can still be returned.
    DialogState state;
    {
    CCourseCompilerDlg dialog(nullptr);
    dialog.m_pDocument = doc_.get();
    // The hook plays the user while DoModal runs. It holds references to locals of this call, so
    // the old hook must be back in place before they go out of scope.
    ModalDialogHook old = SetModalDialogHook([&](CDialog* d) {
      CRect rect;
      d->GetWindowRect(&rect);
      // Read before Compile is clicked, as the base from which the growth for the warnings is
      // measured.
      state.heightAfterInit = rect.Height();
      ::CheckDlgButton(d->m_hWnd, CCourseCompilerDlg::kIncludeTreesCheck, includeTrees);
      ::CheckDlgButton(d->m_hWnd, CCourseCompilerDlg::kIncludeStructuresCheck, includeStructures);
      ::CheckDlgButton(d->m_hWnd, CCourseCompilerDlg::kTreeLightingCheck, treeLighting);
      ::CheckDlgButton(d->m_hWnd, CCourseCompilerDlg::kReflectionsCheck, reflections);
      ::SendMessage(::GetDlgItem(d->m_hWnd, IDOK), BM_CLICK, 0, 0);
      // A result other than -1 means that the click on Compile has already ended the dialog.
      // Nothing more is read or clicked then.
      if (d->m_nModalResult != -1) {
        state.closedByCompile = true;
        return;
      }
      state.compileEnabled = ::IsWindowEnabled(::GetDlgItem(d->m_hWnd, IDOK)) != FALSE;
      state.warningsEnabled = ::IsWindowEnabled(::GetDlgItem(d->m_hWnd, CCourseCompilerDlg::kWarningsButton)) != FALSE;
      state.progress = dialog.m_wndProgress.GetPos();
      // Copied before the Warnings click, so that it shows what the compile gathered and not what
      // the click may have done.
      for (const CString& w : dialog.m_warnings) state.collected.emplace_back(w);
      if (state.warningsEnabled) {
        ::SendMessage(::GetDlgItem(d->m_hWnd, CCourseCompilerDlg::kWarningsButton), BM_CLICK, 0, 0);
        d->GetWindowRect(&rect);
        state.heightAfterWarnings = rect.Height();
        for (int i = 0; i < dialog.m_wndWarnings.GetCount(); ++i) {
          CString line;
          dialog.m_wndWarnings.GetText(i, line);
          state.listed.emplace_back(line);
        }
      }
      ::SendMessage(::GetDlgItem(d->m_hWnd, IDCANCEL), BM_CLICK, 0, 0);
    });
    dialog.DoModal();
    // Restored after DoModal has returned, so that a later dialog does not run this hook with dead
    // references.
    SetModalDialogHook(old);
    }
    EXPECT_EQ(g_pCompilerDlg, nullptr);
    return state;
  }

  // False also when the Courses key itself cannot be opened.
  bool Registered() {
    CRegistry courses(HKEY_LOCAL_MACHINE, "Courses");
    return courses.Valid() && courses.KeyExists(CourseKey(doc_->m_guidCourse).c_str());
  }

  fs::path course_;
  fs::path compiled_;
};

// Takes one recorded run and checks it against the document. The expected lines are built from the
// terrains and objects with the recorder's own Num, Point and Guid, so that both sides round and
// format alike.
TEST_F(CompileCourse, TheCourseReachesTheCompilerInOrderAndIsRegistered) {
  PlaceHole();
  // A hazard too small to have an outline gives no positions; the next keeps its own index.
  CAreaShape small;
  small.Add(CShapePoint(100, 100));
  small.Add(CShapePoint(200, 100));
  CAreaShape pond;
  for (auto [x, z] : {std::pair{1000.0f, 1000.0f}, {2000.0f, 1000.0f}, {2000.0f, 2000.0f}, {1000.0f, 2000.0f}})
    pond.Add(CShapePoint(x, z));
  // The order matters: the small hazard takes index 0 and the pond index 1, and the pond must keep
  // its 1 although nothing is handed over for index 0.
  doc_->m_hazards.Add(small);
  doc_->m_hazards.Add(pond);
  CSoundSource sound;
  sound.SetPosition(D3DVECTOR(700, 1, 800));
  doc_->m_sounds.Add(sound);
  // Taken after the hazards and the sound are added, so that a later difference can only come from
  // the compile.
  const Bytes before = Stored();
  CObArray terrains;
  Root().CollectTerrains(terrains);

  // Must exist before Run, because its constructor is what puts the recording backend in place.
  CompileRecorder recorder;
  const DialogState state = Run();

  // Stops here if the dialog closed itself, since the rest of the state would then hold defaults.
  ASSERT_FALSE(state.closedByCompile);
  const std::vector<std::string>& log = recorder.log;
  ASSERT_FALSE(log.empty());
  // The frame: the course's rectangle in whole inches, its true counts and its name.
  ASSERT_EQ(recorder.frames.size(), 1u);
  const CompileCourseFrame& frame = recorder.frames[0];
  DWORD faces = 0;
  size_t vertices = 0;
  for (int i = 0; i < terrains.GetSize(); ++i) {
    faces += static_cast<CTerrain*>(terrains[i])->GetTriangleCount();
    vertices += static_cast<CTerrain*>(terrains[i])->GetVertices().size();
  }
  EXPECT_EQ(frame.faceCount, faces);
  // The count is capped at 65535, the largest 16-bit value: a course of 70000 vertices is
  // announced as 65535. The face count above is not capped.
  EXPECT_EQ(frame.vertexCount, std::min<size_t>(vertices, 65535));
  EXPECT_EQ(frame.name, "Sample Course");
  EXPECT_EQ(frame.patchEdge, 4000);
  CFloatRect bounds = Root().GetOutline().GetBoundingRect();
  // The low edge is cut to a whole number, and the high edge is cut after adding one, so the
  // rectangle still reaches past it: edges of 10.4 and 20.6 become 10 and 21, and a high edge of
  // exactly 20 becomes 21.
  EXPECT_EQ(frame.xMin, std::trunc(bounds.GetMinX()));
  EXPECT_EQ(frame.xMax, std::trunc(bounds.GetMaxX() + 1));
  EXPECT_TRUE(IsEqualGUID(frame.course, doc_->m_guidCourse));

  // Entry 0 is the "create" line that the recorder writes for the frame, so entry 1 is the first
  // call on the compiler itself.
  EXPECT_EQ(log[1], "AddDefaultLights");
  // Every terrain, root first, with the ground texture every 192 inches in its copy alone.
  ASSERT_EQ(recorder.terrains.size(), static_cast<size_t>(terrains.GetSize()));
  for (int i = 0; i < terrains.GetSize(); ++i) {
    const TerrainVertexList& own = static_cast<CTerrain*>(terrains[i])->GetVertices();
    // Equal sizes are asserted first because the loop below uses one index for both lists.
    ASSERT_EQ(recorder.terrains[size_t(i)].size(), own.size());
    for (size_t k = 0; k < own.size(); k += 97) {
      // One repeat of the texture spans 192 units, so a vertex at x = 384 must have tu = 2.
      EXPECT_FLOAT_EQ(recorder.terrains[size_t(i)][k].tu, own[k].x * (1.0f / 192.0f));
      EXPECT_FLOAT_EQ(recorder.terrains[size_t(i)][k].tv, own[k].z * (1.0f / 192.0f));
    }
  }
  // The bytes would show a changed vertex, and the flag below a document marked as changed; the
  // compile must cause neither.
  EXPECT_EQ(Stored(), before);
  EXPECT_FALSE(doc_->IsModified());

  // Trees with their angle negated, structures scaled by their model, plain objects never.
  std::vector<std::string> trees, structures;
  for (int i = 0; i < terrains.GetSize(); ++i) {
    CObArray& objects = static_cast<CTerrain*>(terrains[i])->GetObjects();
    for (int k = 0; k < objects.GetSize(); ++k) {
      CLibObject* o = static_cast<CLibObject*>(objects[k]);
      // The part that both kinds of line share. Its field order and spaces must match what the
      // recorder's Target writes for Add3DObject and AddStructure.
      const std::string head = std::to_string(o->GetObjectInfo()->m_nIndex) + " " +
                               CompileRecorder::Guid(o->GetObjectInfo()->m_library) + " " +
                               CompileRecorder::Point(D3DVECTOR(o->m_x, o->m_y, o->m_z)) + " ";
      if (o->GetKind() == CTerrainObject::kTree) {
        trees.push_back("Add3DObject " + head + CompileRecorder::Num(o->m_fHeight) + " " +
                        CompileRecorder::Num(-o->m_fRotation));
      } else if (o->GetKind() == CTerrainObject::kStructure) {
        const tagPolyObject* model = o->GetLargeObject();
        ASSERT_NE(model, nullptr);
        // A structure goes over as a scale and not as a height: one that is 300 high, with a model
        // reaching from 0 to 150 in y, gets 2. Its angle keeps its sign, unlike a tree's.
        structures.push_back("AddStructure " + head +
                             CompileRecorder::Num(o->m_fHeight / (model->maxXYZ[1] - model->minXYZ[1])) + " " +
                             CompileRecorder::Num(o->m_fRotation) + " " + std::to_string(o->m_byFlag != 0));
      }
    }
  }
  // Without these two checks the comparisons below could pass on empty lists and prove nothing.
  ASSERT_FALSE(trees.empty());
  ASSERT_FALSE(structures.empty());
  // Whole lists are compared, so order and number count too: a plain object handed over as either
  // kind would add a line and fail.
  EXPECT_EQ(recorder.Calls("Add3DObject "), trees);
  EXPECT_EQ(recorder.Calls("AddStructure "), structures);

  // The fixed order of the run.
  const std::vector<std::string> order = {"AddTerrainPolys", "AddPanorama", "AddCourseParAndVelocity",
                                          "AddHoleTee 0 0",  "AddHolePar 20", "AddCourseHazardPosition",
                                          "AddCourseSoundPosition", "Write", "destroy", "light"};
  for (size_t k = 0; k + 1 < order.size(); ++k)
    EXPECT_LT(recorder.IndexOf(order[k]), recorder.IndexOf(order[k + 1])) << order[k] << " before " << order[k + 1];
  EXPECT_EQ(recorder.Calls("AddPanorama "),
            std::vector<std::string>{"AddPanorama " + CompileRecorder::Guid(doc_->m_guidPanoramaLibrary) + " 0"});
  const std::vector<std::string> hazards = recorder.Calls("AddCourseHazardPosition ");
  ASSERT_FALSE(hazards.empty());
  // rfind with position 0 tests for a line that starts with the text; the 1 is the pond's index.
  for (const std::string& h : hazards) EXPECT_EQ(h.rfind("AddCourseHazardPosition 1 ", 0), 0u) << h;
  EXPECT_EQ(recorder.Calls("AddCourseSoundPosition "),
            std::vector<std::string>{"AddCourseSoundPosition " + CompileRecorder::Guid(GUID{}) + " 0 700,1,800 20 50 0"});
  EXPECT_EQ(recorder.Calls("Write "), std::vector<std::string>{"Write " + compiled_.string()});
  // The two numbers are reflections and then tree lighting, while Run takes tree lighting first.
  // Its defaults of 0 and 1 therefore appear here as 1 0.
  EXPECT_EQ(recorder.Calls("light "), std::vector<std::string>{"light " + compiled_.string() + " 1 0"});

  // Registered, and the dialog done: Compile is spent, the warnings wait behind their button.
  CRegistry courses(HKEY_LOCAL_MACHINE, "Courses");
  ASSERT_TRUE(courses.OpenKey(CourseKey(doc_->m_guidCourse).c_str(), FALSE));
  CString file, name;
  courses.GetString("Filename", file);
  courses.GetString("Name", name);
  EXPECT_EQ(std::string(file), compiled_.string());
  EXPECT_EQ(std::string(name), "Sample Course");
  EXPECT_FALSE(state.compileEnabled);
  EXPECT_EQ(state.progress, 100);
  ASSERT_TRUE(state.warningsEnabled);
  // Holes 2 to 18 and the practice areas are missing; the last line names the last hole.
  EXPECT_EQ(state.listed, state.collected);
  EXPECT_EQ(state.listed.back(), "Last playable hole is number 1.");
  EXPECT_NE(std::find(state.listed.begin(), state.listed.end(), "Hole Number 2 is missing the following information:"),
            state.listed.end());
  // Opening the warnings makes the window taller by exactly the height of their area.
  EXPECT_EQ(state.heightAfterWarnings - state.heightAfterInit, CCourseCompilerDlg::kWarningsAreaHeight);
}

TEST_F(CompileCourse, SettingsOffHandNoObjectsOverAndNoLighting) {
  PlaceHole();
  CompileRecorder recorder;
  const DialogState state = Run(0, 0, 0, 0);
  EXPECT_TRUE(recorder.Calls("Add3DObject").empty());
  EXPECT_TRUE(recorder.Calls("AddStructure").empty());
  // The switches leave out trees and structures alone; the holes still go over.
  EXPECT_FALSE(recorder.Calls("AddHolePin 0 ").empty());
  // With both lighting settings off the backend's light function is not called at all, and the
  // course is registered all the same.
  EXPECT_TRUE(recorder.Calls("light").empty());
  EXPECT_FALSE(state.compileEnabled);
  EXPECT_TRUE(Registered());
}

TEST_F(CompileCourse, WhatStopsACompileLeavesNoRegistrationAndCompileEnabled) {
  // Each case makes one named call answer an error. The field written says whether Write is
  // reached, which is also true when Write is the call that fails, since the recorder logs a call
  // before answering it.
  struct Case {
    const char* what;
    std::string call;
    int result;
    UINT message;  // 0: the compiler's reason
    bool written;
  } cases[] = {
      {"too much detail", "AddTerrainPolys", kCompileTooMuchDetail, 59144, false},
      {"terrain refused otherwise", "AddTerrainPolys", kCompileUnknownLibrary, 0, false},
      {"write failed", "Write", kCompileWriteFailed, 0, true},
      {"lighting failed", "light", kCompileBadFile, 0, true},
  };
  // Placed once for all cases, because PlaceHole appends shot points and a pin and would lengthen
  // the hole on each round.
  PlaceHole();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so that neither the log nor the answers carry over.
    CompileRecorder recorder;
    recorder.answers[c.call] = c.result;
    ClearRecordedMessageBoxes();
    const DialogState state = Run();
    EXPECT_TRUE(state.compileEnabled);
    EXPECT_FALSE(Registered());
    EXPECT_EQ(recorder.IndexOf("Write") >= 0, c.written);
    // The compiler object goes on every path.
    EXPECT_EQ(recorder.log.back() == "destroy" || recorder.IndexOf("destroy") >= 0, true);
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    CString text;
    if (c.message != 0)
      EXPECT_EQ(RecordedMessageBoxes()[0].text, std::string(GetString(c.message, text)));
    else
      EXPECT_NE(RecordedMessageBoxes()[0].text.find(DescribeCompileResult(c.result)), std::string::npos);
  }
}

// No hole is placed, so the hole step refuses the course with its message and the dialog ends
// itself before Write. The compiler object is still destroyed.
TEST_F(CompileCourse, ARefusedHoleStepClosesTheDialog) {
  CompileRecorder recorder;
  const DialogState state = Run();
  EXPECT_TRUE(state.closedByCompile);
  EXPECT_TRUE(recorder.Calls("Write").empty());
  EXPECT_EQ(recorder.log.back(), "destroy");
  EXPECT_TRUE(Shown(59129));
}

TEST_F(CompileCourse, AnUntitledCourseThatIsNotSavedCompilesNothing) {
  doc_->SetPathName("", FALSE);
  doc_->m_strPathName.Empty();
  PlaceHole();
  CompileRecorder recorder;
  ScriptFileDialogAnswers({""});
  const DialogState state = Run();
  // Not even "create" was logged, so the missing path stops the run before a compiler object is
  // made.
  EXPECT_TRUE(recorder.log.empty());
  EXPECT_TRUE(state.compileEnabled);
}

TEST_F(CompileCourse, TheCommandRefusesAHazardThatCrossesItself) {
  CAreaShape bow;
  // Joined in this order the points form a bow tie: the side from (1000,1000) to (2000,2000)
  // crosses the one from (2000,1000) to (1000,2000) at (1500,1500).
  for (auto [x, z] : {std::pair{1000.0f, 1000.0f}, {2000.0f, 2000.0f}, {2000.0f, 1000.0f}, {1000.0f, 2000.0f}})
    bow.Add(CShapePoint(x, z));
  doc_->m_hazards.Add(bow);
  CompileRecorder recorder;
  bool opened = false;
  // Should the dialog open after all, the hook notes it and closes it at once, so the test fails
  // instead of waiting.
  ModalDialogHook old = SetModalDialogHook([&](CDialog* d) {
    opened = true;
    d->EndDialog(IDCANCEL);
  });
  // Goes through the document's command and not through Run, because the hazard check comes before
  // the dialog is opened.
  doc_->OnCompileCourse();
  SetModalDialogHook(old);
  EXPECT_FALSE(opened);
  EXPECT_TRUE(Shown(59131));
}

TEST_F(CompileCourse, CompiledForRealTheCourseDataLibraryOpensItThroughItsRegistration) {
  PlaceHole();
  // There is no recorder here, so a real file is written, with tree lighting and reflections both
  // on.
  const DialogState state = Run(1, 1, 1, 1);
  ASSERT_FALSE(state.compileEnabled) << (RecordedMessageBoxes().empty() ? "" : RecordedMessageBoxes()[0].text);
  ASSERT_TRUE(fs::exists(compiled_));
  CourseInfoC info;
  // The course is looked up by its GUID alone, so this succeeds only through the registration that
  // the dialog made.
  ASSERT_TRUE(info.Init(doc_->m_guidCourse));
  EXPECT_EQ(std::string(info.GetFileName()), compiled_.string());
  TurfdexManager manager;
  ASSERT_TRUE(manager.Init(info, false)) << manager.LastError();
  EXPECT_TRUE(IsEqualGUID(*manager.GetCourseGUID(), doc_->m_guidCourse));
  EXPECT_TRUE(manager.IsLayvaneCourse());
  EXPECT_GT(manager.PatchCount(), 0);
  EXPECT_GT(manager.GetNumTextures(), 0);
  // The checksum kept in the file must equal one computed afresh after lighting.
  EXPECT_EQ(manager.MappedCourseC::GetCRC(), manager.ComputeCRC());
  // The libraries came back after lighting.
  for (int i = 0; i < doc_->GetLibraryCount(); ++i) EXPECT_NE(doc_->GetLibraryAt(i), nullptr);
}

}  // namespace
