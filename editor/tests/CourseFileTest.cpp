// The course document file: its header bytes in each version, the round trip, damaged files,
// the backup copy beside the course and saves that fail part way.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/doc/CourseFile.h"
#include "editor/doc/LayvaneDoc.h"
#include "editor/tests/CourseFileBytes.h"
#include "editor/tests/EditorTestHome.h"
#include "model/services/FileVersion.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/Exceptions.h"
#include "platform/win32/MessageBox.h"

namespace fs = std::filesystem;

namespace {

using namespace coursefile;
using Folder = EditorTestFolder;

// A document whose clock the test sets, and whose file can be made to fail at its nth write.
class TestDoc : public CLayvaneDoc {
 public:
  // Seconds, returned by CurrentTime in place of the real clock, so a test moves ten minutes on by
  // adding 600.
  long now = 1000000;
  int failAtWrite = 0;  // 0: never

 protected:
  CTime CurrentTime() const override { return CTime(now); }
  // Only opens with the modeWrite bit, and only once failAtWrite is set, get the failing file, so
  // a test can still load a course through the same document. If the open fails, the new file is
  // deleted here and null goes back; otherwise the caller gets the heap object.
  CFile* GetFile(LPCSTR name, UINT flags, CFileException* error) override {
    if (failAtWrite == 0 || (flags & CFile::modeWrite) == 0) return CDocument::GetFile(name, flags, error);
    auto* file = new FailingFile(failAtWrite);
    if (!file->Open(name, flags, error)) {
      delete file;
      return nullptr;
    }
    return file;
  }

 private:
  class FailingFile : public CFile {
   public:
    explicit FailingFile(int failAt) : m_left(failAt) {}
    // Counts down to the failure: with failAt 3 two writes pass and the third throws before any of
    // its bytes go out. The counter then goes below zero, so later writes on the same file pass
    // again.
    void Write(const void* data, UINT count) override {
      if (--m_left == 0) AfxThrowFileException(CFileException::diskFull);
      CFile::Write(data, count);
    }

   private:
    int m_left;
  };
};

void SetTimes(const fs::path& path, time_t when) {
  struct utimbuf times{when, when};
  ::utime(path.c_str(), &times);
}

}  // namespace

TEST(CourseFile, HeaderBytesAreTheSignatureFormAndReadBackInEveryVersion) {
  const Bytes stored = Stored([](CArchive& ar) { WriteCourseFileStart(ar, SampleHeader()); });
  EXPECT_EQ(stored, HeaderBytes(0.0f));
  // The signature form, in either case, and the earlier versions' float form.
  struct Case {
    // 0.0f is HeaderBytes' mark for the signature form, not a stored version; such a file reads
    // back as 1.14.
    float version;
    bool lowerCase;
    CourseFileKind kind;
    float readVersion;
  } cases[] = {{0.0f, false, CourseFileKind::kCurrent, 1.14f},
               {0.0f, true, CourseFileKind::kCurrent, 1.14f},
               {1.12f, false, CourseFileKind::kEarlier, 1.12f},
               {1.13f, false, CourseFileKind::kEarlier, 1.13f},
               {3.0f, false, CourseFileKind::kEarlier, 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    Bytes bytes = HeaderBytes(c.version);
    if (c.lowerCase) std::memcpy(bytes.data(), "qlvr", 4);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CourseFileHeader header;
    EXPECT_EQ(ReadCourseFileStart(ar, &header), c.kind);
    // ReadCourseFileStart reports the version through this global, not through the header, so it
    // has to be checked before another course is read.
    EXPECT_FLOAT_EQ(g_fCourseFileVersion, c.readVersion);
    EXPECT_TRUE(IsEqualGUID(header.guid, kCourse));
    EXPECT_EQ(header.width, 36000);
    EXPECT_EQ(header.length, 43200);
    EXPECT_EQ(header.reserved, 7);
    EXPECT_EQ(header.panoramaIndex, 3);
    EXPECT_EQ(std::string(header.name), "Bay");
    EXPECT_EQ(std::string(header.description), "By the sea");
  }
}

TEST(CourseFile, OpenSaveOpenGivesTheSameBytes) {
  Folder folder;
  const fs::path first = folder.Path() / "first.lyc";
  const fs::path second = folder.Path() / "second.lyc";
  WriteBytes(first, EmptyCourse());
  TestDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(first.c_str()));
  EXPECT_EQ(std::string(doc.m_strName), "Bay");
  ASSERT_TRUE(doc.OnSaveDocument(second.c_str()));
  EXPECT_EQ(ReadBytes(second), ReadBytes(first));
  TestDoc again;
  ASSERT_TRUE(again.OnOpenDocument(second.c_str()));
  ASSERT_TRUE(again.OnSaveDocument(first.c_str()));
  EXPECT_EQ(ReadBytes(first), ReadBytes(second));
}

TEST(CourseFile, DamagedFilesFailToOpenWithTheirMessageAndChangeNothing) {
  Folder folder;
  const Bytes good = EmptyCourse();
  auto withName = [](const Bytes& lengthBytes) {
    Bytes bytes = HeaderBytes(0.0f);
    // The name "Bay" is at its length byte, after the fixed part of the header.
    const size_t at = 4 + 4 + 1 + std::strlen(kCourseFileProduct) + 16 + 12 + 16 + 2;
    // Swaps the name's single length byte, 3, for the given bytes and leaves the letters in place.
    // With 0xFE the header claims 254 bytes while only 14 follow: "Bay", the description's length
    // byte and its ten characters.
    bytes.erase(bytes.begin() + static_cast<long>(at));
    bytes.insert(bytes.begin() + static_cast<long>(at), lengthBytes.begin(), lengthBytes.end());
    return bytes;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;  // part of the text shown
  } cases[] = {
      {"short", Bytes{'Q', 'L', 'V'}, "not created by the Course Layvane"},
      {"wrong product", HeaderBytes(0.0f, "COURSE_OTHER"), "not created by the Course Layvane"},
      {"newer version", HeaderBytes(3.5f), "not created by the Course Layvane"},
      {"too old", HeaderBytes(1.05f), "most recent version of the Dravik"},
      {"older editor's course cut after its header", HeaderBytes(1.11f), ""},
      {"name longer than the file", withName({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), ""},
      {"name of 254 bytes in a short file", withName({0xFE}), ""},
      {"terrain cut short", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() - 40)), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One name serves all cases: WriteBytes truncates the file each time, so the folder holds a
    // single entry and the count at the end of the loop stays at 1.
    const fs::path path = folder.Path() / "damaged.lyc";
    WriteBytes(path, c.bytes);
    ClearRecordedMessageBoxes();
    TestDoc doc;
    doc.SetPathName("", FALSE);
    EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
    EXPECT_EQ(ReadBytes(path), c.bytes);
    EXPECT_TRUE(doc.GetPathName().IsEmpty());
    const auto boxes = RecordedMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().text.find(c.message), std::string::npos) << boxes.back().text;
    // Nothing beside it either: no backup, no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
  }
}

TEST(CourseFile, ReaderOfBytesRefusesEveryTruncationOfAGoodFile) {
  const Bytes good = EmptyCourse();
  std::string error;
  // The whole file must read first; otherwise the refusals below could come from a bad sample and
  // not from the cuts.
  EXPECT_TRUE(ReadCourseFileBytes(good.data(), good.size(), &error)) << error;
  // Starts at zero bytes and ends one short of the full size, so even the loss of the last byte
  // has to be noticed.
  for (size_t size = 0; size < good.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_FALSE(ReadCourseFileBytes(good.data(), size, &error));
  }
}

TEST(CourseBackup, PathReplacesTheExtensionInTheCoursesOwnFolder) {
  TestDoc doc;
  // The extension runs from the last dot of the last component, after either kind of slash. A
  // leading dot, as in ".hidden", doesn't count as one, and "Hole.bak" gains a second ".bak", so
  // the backup can't land on the course itself.
  struct Case {
    const char* path;
    const char* backup;
  } cases[] = {{"/courses/My.Courses/Hole.lyc", "/courses/My.Courses/Hole.bak"},
               {"C:\\My.Courses\\Hole.lyc", "C:\\My.Courses\\Hole.bak"},
               {"/courses/Hole", "/courses/Hole.bak"},
               {"/courses/Hole.v2.lyc", "/courses/Hole.v2.bak"},
               {"/courses/.hidden", "/courses/.hidden.bak"},
               {"/courses/Hole.bak", "/courses/Hole.bak.bak"}};
  for (const Case& c : cases) EXPECT_EQ(std::string(doc.GetBackupPath(c.path)), c.backup) << c.path;
  EXPECT_TRUE(doc.GetBackupPath().IsEmpty());
}

TEST(CourseBackup, TimedCopyRunsEveryTenMinutesOfAChangedCourseOnly) {
  Folder folder;
  const fs::path dotted = folder.Path() / "My.Courses";
  fs::create_directories(dotted);
  const fs::path course = dotted / "Hole.lyc";
  const fs::path backup = dotted / "Hole.bak";
  WriteBytes(course, EmptyCourse());
  TestDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(course.c_str()));
  // In MFC the framework, not OnOpenDocument, sets the path after an open, so the test does it
  // here; the timed copy needs a path to be placed beside. FALSE keeps the file off the recent
  // list.
  doc.SetPathName(course.c_str(), FALSE);
  doc.SetModifiedFlag(TRUE);
  // One second short of the 600 that make the copy due.
  doc.now += 599;
  doc.OnIdle();
  EXPECT_FALSE(fs::exists(backup));
  // Busy: an edit is under way, so no copy of it is taken.
  doc.now += 1;
  doc.SetBusy(true);
  doc.OnIdle();
  EXPECT_FALSE(fs::exists(backup));
  doc.SetBusy(false);
  // The clock hasn't moved since the busy call, so that call must not have used up the interval:
  // the copy is still due and is made now.
  doc.OnIdle();
  EXPECT_TRUE(fs::exists(backup));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(ReadBytes(course), EmptyCourse());
  // Unchanged at the next check: the copy goes.
  doc.SetModifiedFlag(FALSE);
  doc.now += 600;
  doc.OnIdle();
  EXPECT_FALSE(fs::exists(backup));
  // A course without a file is never copied.
  TestDoc untitled;
  untitled.SetModifiedFlag(TRUE);
  // Ten intervals go by, so only the missing path holds the copy back; the direct SaveBackup call
  // below is refused for it too.
  untitled.now += 6000;
  untitled.OnIdle();
  EXPECT_FALSE(untitled.SaveBackup());
}

TEST(CourseBackup, OfferOnOpenRestoresANewerCopyOnlyWhenAskedTo) {
  Folder folder;
  const fs::path course = folder.Path() / "Hole.lyc";
  const fs::path backup = folder.Path() / "Hole.bak";
  // The course's own content, named "Bay"; the differently named copy that a restore brings in is
  // built next.
  Bytes newer = EmptyCourse();
  // The backup's course has another name, so a restore shows.
  Bytes renamed = Stored([](CArchive& ar) {
    CourseFileHeader header = SampleHeader();
    header.name = "Cove";
    WriteCourseFileStart(ar, header);
    CourseFileObjects objects;
    CourseFileBody body = objects.Body();
    SerializeCourseBody(ar, body);
  });
  struct Case {
    bool backupExists;
    bool backupNewer;
    int answer;  // 0: no question expected
    const char* nameAfter;
  } cases[] = {{false, false, 0, "Bay"}, {true, false, 0, "Bay"}, {true, true, IDNO, "Bay"}, {true, true, IDYES, "Cove"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.backupExists << c.backupNewer << c.answer);
    WriteBytes(course, newer);
    // Times are set by hand, the backup's 100 seconds to either side of the course's, since files
    // written moments apart might not show which is newer.
    SetTimes(course, 2000000);
    if (c.backupExists) {
      WriteBytes(backup, renamed);
      SetTimes(backup, c.backupNewer ? 2000100 : 1999900);
    }
    ClearRecordedMessageBoxes();
    ClearScriptedMessageBoxAnswers();
    if (c.answer) ScriptMessageBoxAnswers({c.answer});
    TestDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(course.c_str()));
    EXPECT_EQ(std::string(doc.m_strName), c.nameAfter);
    EXPECT_EQ(RecordedMessageBoxes().size(), c.answer ? 1u : 0u);
    EXPECT_EQ(PendingScriptedMessageBoxAnswers(), 0u);
    // Gone in all four cases, whether it was older, declined or restored, so the same question
    // can't come up at the next open.
    EXPECT_FALSE(fs::exists(backup));
  }
}

TEST(CourseBackup, SaveFailingAtAnyWriteKeepsThePreviousFileAndItsBackup) {
  Folder folder;
  const fs::path course = folder.Path() / "Hole.lyc";
  const fs::path backup = folder.Path() / "Hole.bak";
  const Bytes before = EmptyCourse();
  // Moves the failure one write further each round until a save gets through, so the test needn't
  // know how many writes a save makes. If there are five, rounds 1 to 5 fail and round 6 ends the
  // loop.
  int failAt = 1;
  for (;; ++failAt) {
    SCOPED_TRACE(failAt);
    ASSERT_LT(failAt, 1000);
    WriteBytes(course, before);
    WriteBytes(backup, before);
    TestDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(course.c_str()));
    doc.SetPathName(course.c_str(), FALSE);
    doc.m_strName = "Changed";
    WriteBytes(backup, before);  // the open took the old one away
    doc.failAtWrite = failAt;
    ClearScriptedMessageBoxAnswers();
    if (doc.OnSaveDocument(course.c_str())) break;
    EXPECT_EQ(ReadBytes(course), before);
    EXPECT_TRUE(fs::exists(backup));
    // Course and backup make two entries; a third would be a temporary file left behind by the
    // failed save.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);
  }
  // A first-round success would mean the failing file was never used and the loop had tested
  // nothing.
  EXPECT_GT(failAt, 1);
  EXPECT_FALSE(fs::exists(backup));
  TestDoc reopened;
  ASSERT_TRUE(reopened.OnOpenDocument(course.c_str()));
  EXPECT_EQ(std::string(reopened.m_strName), "Changed");
}

TEST(CourseDocument, UndoGoesThroughTheStackAndAnOpenedCourseStartsWithNone) {
  // Counts through a pointer to the test's own int, so the total can still be read after the stack
  // has dropped the action.
  struct Counting : CUndoAction {
    int* applied;
    explicit Counting(int* a) : applied(a) {}
    BOOL Apply(BOOL) override {
      ++*applied;
      return TRUE;
    }
  };
  Folder folder;
  const fs::path course = folder.Path() / "Hole.lyc";
  WriteBytes(course, EmptyCourse());
  TestDoc doc;
  int applied = 0;
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_TRUE(doc.TryPushUndo(new Counting(&applied)));
  ASSERT_TRUE(doc.CanUndo());
  EXPECT_EQ(g_pCourseDocument->GetUndoStack(), &doc.m_undoStack);
  doc.OnEditUndo();
  EXPECT_EQ(applied, 1);
  EXPECT_FALSE(doc.CanUndo());
  doc.PushUndo(new Counting(&applied));
  ASSERT_TRUE(doc.OnOpenDocument(course.c_str()));
  EXPECT_FALSE(doc.CanUndo());
  // Still 1: the open threw the second action away without applying it.
  EXPECT_EQ(applied, 1);
}

TEST(CourseFile, ShapesAndSoundsRoundTripThroughTheDocument) {
  Folder folder;
  const fs::path first = folder.Path() / "first.lyc";
  const fs::path second = folder.Path() / "second.lyc";
  Bytes bytes = Stored([](CArchive& ar) {
    WriteCourseFileStart(ar, SampleHeader());
    CourseFileObjects objects;
    CAreaShape land;
    for (auto [x, z] : {std::pair{1000.0f, 1000.0f}, {5000.0f, 1200.0f}, {4000.0f, 6000.0f}}) land.Add(CShapePoint(x, z));
    objects.landShapes->Add(land);
    // Two hazards against one land shape, so a mix-up of these two lists would show in the counts.
    objects.hazards->Add(land);
    objects.hazards->Add(land);
    CPathShape path;
    path.Add(CShapePoint(2000.0f, 2000.0f));
    path.Add(CShapePoint(3000.0f, 2500.0f));
    objects.paths->Add(path);
    objects.sounds->Add(CSoundSource());
    *objects.perimeter = land;
    CourseFileBody body = objects.Body();
    SerializeCourseBody(ar, body);
  });
  WriteBytes(first, bytes);
  TestDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(first.c_str()));
  EXPECT_EQ(doc.GetLandShapeCount(), 1);
  EXPECT_EQ(doc.GetHazardCount(), 2);
  EXPECT_EQ(doc.GetPathCount(), 1);
  EXPECT_EQ(doc.GetSoundCount(), 1);
  EXPECT_TRUE(doc.HasPerimeter());
  ASSERT_TRUE(doc.OnSaveDocument(second.c_str()));
  EXPECT_EQ(ReadBytes(second), bytes);
  // A new course starts with none of them.
  doc.DeleteContents();
  // A sum is enough, as counts can't be negative: it is zero only when all four are.
  EXPECT_EQ(doc.GetLandShapeCount() + doc.GetHazardCount() + doc.GetPathCount() + doc.GetSoundCount(), 0);
  EXPECT_FALSE(doc.HasPerimeter());
}
