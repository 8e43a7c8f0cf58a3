// The editor program itself, run as a designer would run it: started with an empty settings
// store and the sample libraries registered, driven by a script of keys and dialog answers.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "editor/doc/LayvaneDoc.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A home of its own for each run: settings store, instance lock, crash report.
class ProgramHome {
 public:
  ProgramHome() {
    std::string pattern = (fs::temp_directory_path() / "layvane-program-XXXXXX").string();
    if (::mkdtemp(pattern.data())) folder_ = pattern;
  }
  ~ProgramHome() {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }
  const fs::path& Folder() const { return folder_; }

 private:
  fs::path folder_;
};

struct ProgramRun {
  pid_t pid = -1;
  fs::path output;
};

// Starts a program with the home, the platform and the script; its standard output goes to a
// file beside the script.
ProgramRun Start(const ProgramHome& home, const std::vector<std::string>& arguments, const std::string& platform,
          const std::string& script, const std::string& name, bool sound = true) {
  ProgramRun run;
  const fs::path scriptPath = home.Folder() / (name + ".script");
  std::ofstream(scriptPath) << script;
  run.output = home.Folder() / (name + ".out");
  // Sound goes to no file: the program starts with sound on any machine, sound card or not.
  const fs::path soundConf = home.Folder() / "openal.conf";
  std::ofstream(soundConf) << "[general]\ndrivers = wave\n[wave]\nfile = /dev/null\n";
  run.pid = ::fork();
  if (run.pid == 0) {
    ::setenv("ALSOFT_CONF", soundConf.c_str(), 1);
    // No driver by that name: the machine has no sound device.
    ::setenv("ALSOFT_DRIVERS", sound ? "wave" : "none", 1);
    ::setenv("ALSOFT_LOGLEVEL", "0", 1);
    ::setenv("LAYVANE_HOME", home.Folder().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    if (!script.empty()) ::setenv("LAYVANE_SCRIPT", scriptPath.c_str(), 1);
    ::setenv("LAYVANE_SCRIPT_TIMEOUT", "90", 1);
    std::FILE* out = std::freopen(run.output.c_str(), "w", stdout);
    (void)out;
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return run;
}

// The exit code, or -1 when it did not end in time (it is then killed).
int Wait(const ProgramRun& run, int seconds = 120) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(run.pid, &status, WNOHANG);
    if (done == run.pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(run.pid, SIGKILL);
      ::waitpid(run.pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

// Builds the sample libraries, course and Power Catalog into the home's data folder and
// registers them in its store, as the set-up step does.
void RegisterSampleLibraries(const ProgramHome& home) {
  const fs::path data = home.Folder() / "data";
  const std::string libraries = std::string("LAYVANE_HOME='") + home.Folder().string() + "' '" + LAYVANE_LIBBUILDER +
                                "' '" + data.string() + "' --register";
  ASSERT_EQ(std::system(libraries.c_str()), 0) << libraries;
  const std::string course = std::string("'") + LAYVANE_SAMPLECOURSE + "' '" + data.string() + "' '" +
                             (data / "Courses" / "Sample.lyc").string() + "'";
  ASSERT_EQ(std::system(course.c_str()), 0) << course;
  const std::string catalog = std::string("'") + LAYVANE_POWERCATALOG + "' '" + data.string() + "'";
  ASSERT_EQ(std::system(catalog.c_str()), 0) << catalog;
}

// The course file whose name the report line gives.
std::string ReportedPath(const std::string& report) {
  const size_t start = report.find("path=");
  const size_t end = report.find(' ', start);
  return report.substr(start + 5, end - start - 5);
}

// The report line without its path and modified flag: what the course itself is.
std::string CourseOf(const std::string& report) { return report.substr(report.find(" width=")); }

}  // namespace

TEST(Program, NewCourseSavedClosedAndOpenedAgainThroughOpenPrevious) {
  ProgramHome home;
  RegisterSampleLibraries(home);
  const fs::path course = home.Folder() / "courses" / "Links.lyc";
  fs::create_directories(course.parent_path());
  const std::string script =
      "# Begin Session: a new course\n"
      "dialog 289 click 1256\n"
      "dialog 289 click 1\n"
      "# New Course: name, description, 600 by 700 yards, no wizard\n"
      "dialog 267 text 1158 Links\n"
      "dialog 267 text 1159 Made by the program test\n"
      "dialog 267 text 1157 600\n"
      "dialog 267 text 1156 700\n"
      "dialog 267 check 1259 0\n"
      "dialog 267 click 1\n"
      "# Randomize Terrain: rolling hills\n"
      "dialog 280 click 1225\n"
      "dialog 280 click 1\n"
      "report\n"
      "file " + course.string() + "\n"
      "key ctrl+s\n"
      "report\n"
      "# Close Course: a new course follows at once\n"
      "command 57602\n"
      "dialog 267 click 1\n"
      "dialog 280 click 1\n"
      "report\n"
      "command 32955\n"
      "report\n"
      "quit\n";
  const ProgramRun run = Start(home, {LAYVANE_PROGRAM}, "offscreen", script, "session");
  EXPECT_EQ(Wait(run), 0);
  const std::string output = ReadAll(run.output);
  SCOPED_TRACE(output);
  const std::vector<std::string> reports = LinesStartingWith(output, "report: ");
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_NE(reports[0].find(" width=21600 length=25200 "), std::string::npos);
  EXPECT_NE(reports[0].find(" name=Links"), std::string::npos);
  EXPECT_EQ(ReportedPath(reports[1]), course.string());
  EXPECT_NE(reports[1].find(" modified=0 "), std::string::npos);
  EXPECT_EQ(ReportedPath(reports[2]), "");
  EXPECT_EQ(ReportedPath(reports[3]), course.string());
  EXPECT_EQ(CourseOf(reports[3]), CourseOf(reports[1]));
  EXPECT_TRUE(LinesStartingWith(output, "unanswered").empty());
  // Saved once and left without a backup copy.
  EXPECT_TRUE(fs::exists(course));
  EXPECT_FALSE(fs::exists(home.Folder() / "courses" / "Links.bak"));
}

TEST(Program, SecondStartHandsItsCourseToTheRunningEditorAndEnds) {
  ProgramHome home;
  RegisterSampleLibraries(home);
  const fs::path sample = home.Folder() / "data" / "Courses" / "Sample.lyc";
  ASSERT_TRUE(fs::exists(sample));
  const std::string script =
      "dialog 289 click 1256\n"
      "dialog 289 click 1\n"
      "dialog 267 check 1259 0\n"
      "dialog 267 click 1\n"
      "dialog 280 click 1\n"
      "wait 6000\n"
      "report\n"
      "quit\n";
  const ProgramRun first = Start(home, {LAYVANE_PROGRAM}, "offscreen", script, "first");
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const ProgramRun second = Start(home, {LAYVANE_PROGRAM, sample.string()}, "offscreen", "", "second");
  EXPECT_EQ(Wait(second, 30), 0);
  EXPECT_EQ(Wait(first), 0);
  const std::string output = ReadAll(first.output);
  SCOPED_TRACE(output);
  const std::vector<std::string> reports = LinesStartingWith(output, "report: ");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(ReportedPath(reports[0]), sample.string());
  EXPECT_NE(reports[0].find(" name=Sample Course"), std::string::npos);
}

// Under a real X server with the xcb platform: the window comes up, takes a key and closes.
TEST(Program, StartsUnderAnXServer) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  ProgramHome home;
  RegisterSampleLibraries(home);
  const fs::path picture = home.Folder() / "window.png";
  const std::string script =
      "dialog 289 click 1258\n"
      "dialog 289 click 1\n"
      "report\n"
      "key ctrl+z\n"
      "screenshot " + picture.string() + "\n"
      "quit\n";
  const ProgramRun run = Start(home, {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", LAYVANE_PROGRAM}, "xcb",
                        script, "x");
  EXPECT_EQ(Wait(run), 0);
  const std::string output = ReadAll(run.output);
  SCOPED_TRACE(output);
  const std::vector<std::string> reports = LinesStartingWith(output, "report: ");
  ASSERT_EQ(reports.size(), 1u);
  // A first start offers the sample course as the previous one, drawn by the plan view, whose
  // device the placed objects' pictures decode on.
  EXPECT_NE(reports[0].find(" name=Sample Course"), std::string::npos);
  EXPECT_NE(reports[0].find(" device=1 "), std::string::npos);
  EXPECT_TRUE(fs::exists(picture));
}

// An installed copy on its first start: nothing is registered yet, so it registers the
// libraries it was installed with and offers the sample course as the previous one.
TEST(Program, InstalledCopyRegistersItsOwnDataOnItsFirstStart) {
  ProgramHome home;
  const fs::path prefix = home.Folder() / "prefix";
  const fs::path data = prefix / "share" / "layvane";
  fs::create_directories(prefix / "bin");
  fs::create_directories(data);
  fs::copy_file(LAYVANE_PROGRAM, prefix / "bin" / "layvane");
  const std::string build = std::string("'") + LAYVANE_LIBBUILDER + "' '" + data.string() + "' && '" +
                            LAYVANE_SAMPLECOURSE + "' '" + data.string() + "' '" +
                            (data / "Courses" / "Sample.lyc").string() + "'";
  ASSERT_EQ(std::system(build.c_str()), 0) << build;
  const std::string script =
      "dialog 289 click 1258\n"
      "dialog 289 click 1\n"
      "report\n"
      "quit\n";
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    const ProgramRun run = Start(home, {(prefix / "bin" / "layvane").string()}, "offscreen", script,
                                 "installed" + std::to_string(start));
    EXPECT_EQ(Wait(run), 0);
    const std::string output = ReadAll(run.output);
    SCOPED_TRACE(output);
    const std::vector<std::string> reports = LinesStartingWith(output, "report: ");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(ReportedPath(reports[0]), (data / "Courses" / "Sample.lyc").string());
    EXPECT_NE(reports[0].find(" libraries=1 "), std::string::npos);
  }
}

// The course's own dialogs from the menus: Course Properties renames the course without
// resizing it, the Point Count Indicator opens over the plan view and closes.
TEST(Program, CoursePropertiesAndPointCountFromTheMenus) {
  ProgramHome home;
  RegisterSampleLibraries(home);
  const std::string script =
      "dialog 289 click 1256\n"
      "dialog 289 click 1\n"
      "dialog 267 text 1158 Links\n"
      "dialog 267 check 1259 0\n"
      "dialog 267 click 1\n"
      "dialog 280 click 1\n"
      "command 32909\n"
      "dialog 266 text 1158 Old Links\n"
      "dialog 266 text 1159 Renamed\n"
      "dialog 266 click 1\n"
      "command 32933\n"
      "dialog 276 click 1\n"
      "report\n"
      "box no\n"
      "quit\n";
  const ProgramRun run = Start(home, {LAYVANE_PROGRAM}, "offscreen", script, "dialogs");
  EXPECT_EQ(Wait(run), 0);
  const std::string output = ReadAll(run.output);
  SCOPED_TRACE(output);
  EXPECT_FALSE(LinesStartingWith(output, "dialog: 276").empty());
  const std::vector<std::string> reports = LinesStartingWith(output, "report: ");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(" modified=1 "), std::string::npos);
  EXPECT_NE(reports[0].find(" width=54000 length=54000 "), std::string::npos);
  EXPECT_NE(reports[0].find(" name=Old Links"), std::string::npos);
}

TEST(Program, ATreeClickedInTheLibrarianIsDroppedOnThePlanView) {
  ProgramHome home;
  RegisterSampleLibraries(home);
  const std::string course = (home.Folder() / "data" / "Courses" / "Sample.lyc").string();
  const std::string script =
      "report\n"
      "command 32876\n"
      "wait 100\n"
      "drop centre\n"
      "librarian click 2\n"
      "wait 100\n"
      "report\n"
      "box no\n"
      "quit\n";
  const ProgramRun run = Start(home, {LAYVANE_PROGRAM, course}, "offscreen", script, "librarian");
  EXPECT_EQ(Wait(run), 0);
  const std::string output = ReadAll(run.output);
  SCOPED_TRACE(output);
  EXPECT_TRUE(LinesStartingWith(output, "script: ").empty());
  const std::vector<std::string> reports = LinesStartingWith(output, "report: ");
  ASSERT_EQ(reports.size(), 2u);
  const auto objects = [](const std::string& report) { return std::atoi(report.c_str() + report.find(" objects=") + 9); };
  EXPECT_EQ(objects(reports[1]), objects(reports[0]) + 1);
  EXPECT_NE(reports[1].find(" modified=1 "), std::string::npos);
}

// A new course made through the New Course Wizard: the location first, then two holes dragged
// from the Power Catalog and applied, and Finish brings the plan view back.
TEST(Program, NewCourseThroughTheWizardWithTwoHolesFromThePowerCatalog) {
  ProgramHome home;
  RegisterSampleLibraries(home);
  const fs::path picture = home.Folder() / "wizard.png";
  const std::string script =
      "dialog 289 click 1256\n"
      "dialog 289 click 1\n"
      "dialog 267 text 1158 Wizard Links\n"
      "dialog 267 check 1259 1\n"
      "dialog 267 click 1\n"
      "dialog 280 click 1\n"
      "# Course Location: the first one\n"
      "dialog 288 click 1\n"
      "holes\n"
      "report\n"
      "# The island par 3 and the straight par 4, side by side, each applied\n"
      "drop 110 250\n"
      "wizard click 0 0\n"
      "dialog 284 click 1235\n"
      "drop 260 250\n"
      "wizard click 1 1\n"
      "dialog 284 click 1235\n"
      "holes\n"
      "report\n"
      "screenshot " + picture.string() + "\n"
      "box yes\n"
      "dialog 284 click 1238\n"
      "report\n"
      "box no\n"
      "quit\n";
  const ProgramRun run = Start(home, {LAYVANE_PROGRAM}, "offscreen", script, "wizard");
  EXPECT_EQ(Wait(run), 0);
  const std::string output = ReadAll(run.output);
  SCOPED_TRACE(output);
  EXPECT_FALSE(LinesStartingWith(output, "dialog: 288").empty());
  const std::vector<std::string> reports = LinesStartingWith(output, "report: ");
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_NE(reports[1].find(" modified=1 "), std::string::npos);
  // Asked before the drops and after them: the two holes, each with its five tees, its shot
  // path and its four pins.
  const std::vector<std::string> holes = LinesStartingWith(output, "holes: ");
  ASSERT_EQ(holes.size(), 2u);
  EXPECT_EQ(holes[0].rfind("holes: 1 tees=0:", 0), 0u);
  EXPECT_EQ(holes[1].rfind("holes: 2 tees=0:", 0), 0u);
  for (const std::string& hole : holes) EXPECT_NE(hole.find(" pins=4"), std::string::npos);
  EXPECT_FALSE(LinesStartingWith(output, "box: You have chosen to close the New Course Wizard.").empty());
  EXPECT_TRUE(LinesStartingWith(output, "script:").empty());
  EXPECT_TRUE(fs::exists(picture));
}

// Without a sound device the program warns at start-up, on its own; the script's queued answer
// stays for the box it was written for (here: do not save the renamed course).
TEST(Program, NoSoundWarningLeavesTheScriptsAnswersToItsOwnBoxes) {
  ProgramHome home;
  RegisterSampleLibraries(home);
  const fs::path course = home.Folder() / "data" / "Courses" / "Sample.lyc";
  const std::string before = ReadAll(course);
  const std::string script =
      "command 32909\n"
      "dialog 266 text 1158 Renamed\n"
      "dialog 266 click 1\n"
      "box no\n"
      "quit\n";
  const ProgramRun run = Start(home, {LAYVANE_PROGRAM, course.string()}, "offscreen", script, "nosound", false);
  EXPECT_EQ(Wait(run), 0);
  const std::string output = ReadAll(run.output);
  SCOPED_TRACE(output);
  const std::vector<std::string> boxes = LinesStartingWith(output, "box: ");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("sound"), std::string::npos);
  EXPECT_NE(boxes[1].find("Save changes"), std::string::npos);
  EXPECT_TRUE(LinesStartingWith(output, "unanswered").empty());
  EXPECT_EQ(ReadAll(course), before);
}

// The first hole of the sample course laid out with the Hole Definition Tool by clicks in the
// plan view: its tournament tee on the tee box, two shot points and a pin on the green; the
// course saved, closed and opened again keeps them.
TEST(Program, HoleLaidOutByClicksIsSavedAndComesBack) {
  ProgramHome home;
  RegisterSampleLibraries(home);
  const fs::path course = home.Folder() / "data" / "Courses" / "Sample.lyc";
  const std::string script =
      "command 32896\n"
      "# Only the tournament tee is in use.\n"
      "dialog 171 click 1107\n"
      "dialog 171 click 1108\n"
      "dialog 171 click 1109\n"
      "dialog 171 click 1110\n"
      "# Off the tee box the tee is refused; on it, placed; then the shot path.\n"
      "box ok\n"
      "click 12500 5000\n"
      "click 8000 5000\n"
      "click 12500 16000\n"
      "click 9500 25500\n"
      "dialog 171 click 1113\n"
      "click 9500 27000\n"
      "# Saving waits until the tool is closed.\n"
      "key ctrl+s\n"
      "report\n"
      "dialog 171 click 1\n"
      "holes\n"
      "key ctrl+s\n"
      "report\n"
      "command 57602\n"
      "dialog 267 check 1259 0\n"
      "dialog 267 click 1\n"
      "dialog 280 click 1\n"
      "command 32955\n"
      "holes\n"
      "report\n"
      "quit\n";
  const ProgramRun run = Start(home, {LAYVANE_PROGRAM, course.string()}, "offscreen", script, "holes");
  EXPECT_EQ(Wait(run), 0);
  const std::string output = ReadAll(run.output);
  SCOPED_TRACE(output);
  const std::vector<std::string> boxes = LinesStartingWith(output, "box: ");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Tees must be on tee boxes."), std::string::npos);
  const std::vector<std::string> holes = LinesStartingWith(output, "holes: ");
  ASSERT_EQ(holes.size(), 2u);
  EXPECT_EQ(holes[0].rfind("holes: 1 tees=0:", 0), 0u) << holes[0];
  EXPECT_NE(holes[0].find(" shots=2 pins=1"), std::string::npos);
  EXPECT_EQ(holes[1], holes[0]);
  const std::vector<std::string> reports = LinesStartingWith(output, "report: ");
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_NE(reports[0].find(" modified=1 "), std::string::npos);
  EXPECT_EQ(ReportedPath(reports[1]), course.string());
  EXPECT_NE(reports[1].find(" modified=0 "), std::string::npos);
  EXPECT_EQ(ReportedPath(reports[2]), course.string());
  EXPECT_TRUE(LinesStartingWith(output, "unanswered").empty());
}

// Compile Course from the menu: the dialog's settings, Compile, the warnings, Close; the
// compiled course lies beside the course and is registered in the program's store.
TEST(Program, CompileCourseWritesAndRegistersTheCompiledCourse) {
  ProgramHome home;
  RegisterSampleLibraries(home);
  const fs::path course = home.Folder() / "data" / "Courses" / "Sample.lyc";
  {
    // One complete hole, given as the hole tool would leave it; the program's own store
    // holds the libraries the course is opened with.
    ::setenv("LAYVANE_HOME", home.Folder().c_str(), 1);
    CLayvaneDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(course.c_str()));
    CCoursePositionInfo& holes = *doc.GetPositionInfo();
    const float mid = static_cast<float>(doc.GetCourseWidth()) / 2;
    holes.m_tees[CCoursePositionInfo::kTournament][0] = D3DVECTOR(mid, 0, mid);
    holes.m_shotPaths[0].Add(D3DVECTOR(mid, 0, mid + 3000));
    holes.m_pins[0].Add(D3DVECTOR(mid, 0, mid + 3100));
    ASSERT_TRUE(doc.OnSaveDocument(course.c_str()));
  }
  const fs::path shot = home.Folder() / "compiler.png";
  const std::string script =
      "command 32774\n"
      "dialog 165 check 1263 0\n"
      "dialog 165 click 1\n"
      "dialog 165 click 1163\n"
      "dialog 165 screenshot " + shot.string() + "\n"
      "dialog 165 click 2\n"
      "report\n"
      "quit\n";
  const ProgramRun run = Start(home, {LAYVANE_PROGRAM, course.string()}, "offscreen", script, "compile");
  EXPECT_EQ(Wait(run), 0);
  const std::string output = ReadAll(run.output);
  SCOPED_TRACE(output);
  EXPECT_EQ(LinesStartingWith(output, "dialog: 165").size(), 1u);
  EXPECT_TRUE(LinesStartingWith(output, "unanswered").empty());
  EXPECT_TRUE(LinesStartingWith(output, "box: ").empty());
  const fs::path compiled = home.Folder() / "data" / "Courses" / "Sample.qcr";
  EXPECT_TRUE(fs::exists(compiled));
  EXPECT_TRUE(fs::exists(shot));
  // Registered under the course's GUID with the compiled file's whole path.
  std::string store;
  for (const auto& entry : fs::recursive_directory_iterator(home.Folder() / "registry"))
    if (entry.is_regular_file()) store += ReadAll(entry.path());
  EXPECT_NE(store.find("{5B0E2C71-9D44-4E8A-A16F-3307C852EE19}"), std::string::npos);
  EXPECT_NE(store.find(compiled.string()), std::string::npos);
}
