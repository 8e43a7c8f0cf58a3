// The Sound Properties window on a small course whose ground stands 100 inches high: the
// averages it shows, the apply-to-all boxes, the units, OK as one undoable step, OK with
// nothing changed, Cancel, and the document's list changing under the open window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editor/dialogs/MultipleSoundDlg.h"
#include "editor/tests/EditorTestHome.h"
#include "language/Language.h"
#include "editor/testsupport/ServicesDocument.h"
#include "model/services/CourseDocument.h"
#include "model/terrain/CTerrain.h"
#include "model/undo/CUndoAction.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CFile.h"
#include "platform/testsupport/ArchiveBytes.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Windows.h"

namespace {

using Bytes = std::vector<BYTE>;

constexpr GUID kRain = {0x1A2B3C4D, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
constexpr float kGround = 100.0f;

using Document = ServicesDocument;

class Host : public CSoundDialogHost {
 public:
  CSoundSourceArray* GetSoundSources() override { return &sources; }
  CCourseDocumentServices* GetSoundDocument() override { return doc; }
  CTerrain* GetSoundTerrain() override { return doc->root; }
  void RedrawSounds() override { ++redraws; }
  void OnSoundDialogClosed(CMultipleSoundDlg* d) override {
    if (d == open) open = nullptr;
    ++closed;
  }
  CSoundSourceArray sources;
  Document* doc = nullptr;
  CMultipleSoundDlg* open = nullptr;
  int redraws = 0;
  int closed = 0;
};

class SoundDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    EditorTestHome::Use();
    GetTxtInstance();
    SetMetric(false);
    root_ = new CTerrain(&doc_);
    TerrainVertexList v = {Vertex(0, 0), Vertex(9000, 0), Vertex(9000, 9000), Vertex(0, 9000)};
    TerrainBreakline b{{0, 1, 2, 3, 0}};
    ASSERT_TRUE(root_->CreateFromOutline(GUID{}, 0, v, b, nullptr, nullptr));
    doc_.root = root_;
    // Starts busy, so that a dialog that ends its busy state is seen to.
    doc_.busy = TRUE;
    host_.doc = &doc_;
    ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    if (host_.open != nullptr) host_.open->DestroyWindow();
    doc_.root = nullptr;
    delete root_;
    SetMetric(false);
  }
  static TerrainVertex Vertex(float x, float z) {
    TerrainVertex t{};
    t.x = x;
    t.y = kGround;
    t.z = z;
    return t;
  }
  // A source y inches above the ground.
  void Add(float x, float z, float above, float radius, BYTE frequency, BYTE loop, DWORD sound, bool selected) {
    CSoundSource s;
    s.SetPosition(D3DVECTOR(x, kGround + above, z));
    s.SetRadius(radius);
    s.SetFrequency(frequency);
    s.SetLoop(loop);
    s.SetSound(kRain, sound);
    if (selected) s.Select();
    host_.sources.Add(s);
  }
  CMultipleSoundDlg* Open() {
    const CSoundSource* current = nullptr;
    for (INT_PTR i = 0; i < host_.sources.GetSize(); ++i)
      if (host_.sources[i].IsSelected()) {
        current = &host_.sources[i];
        break;
      }
    auto* d = new CMultipleSoundDlg(nullptr, current);
    d->SetHost(&host_);
    if (!d->Open()) return nullptr;
    host_.open = d;
    return d;
  }
  static std::string TextOf(CWnd* d, int id) { return GetWindowTextString(::GetDlgItem(d->m_hWnd, id)); }
  static bool Enabled(CWnd* d, int id) { return ::IsWindowEnabled(::GetDlgItem(d->m_hWnd, id)) != FALSE; }
  static bool Visible(CWnd* d, int id) { return ::IsWindowVisible(::GetDlgItem(d->m_hWnd, id)) != FALSE; }
  static void Click(CWnd* d, int id) { ::SendMessage(::GetDlgItem(d->m_hWnd, id), BM_CLICK, 0, 0); }
  static void SetText(CWnd* d, int id, const char* text) { ::SetWindowText(::GetDlgItem(d->m_hWnd, id), text); }
  // The sources as the document stores them.
  Bytes Stored() {
    return ArchiveBytes([&](CArchive& ar) { host_.sources.Serialize(ar); });
  }

  Document doc_;
  Host host_;
  CTerrain* root_ = nullptr;
};

TEST_F(SoundDialog, OneSourceShowsItsValuesAndAppliesWhatIsTyped) {
  Add(1000, 1000, 36, 360, 40, 1, 3, true);
  const Bytes before = Stored();
  CMultipleSoundDlg* d = Open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(TextOf(d, CMultipleSoundDlg::kHeightEdit), "1") << "36 inches above the ground, in yards";
  EXPECT_EQ(TextOf(d, CMultipleSoundDlg::kRadiusEdit), "10");
  for (int id : {1179, 1186, 1187, 1188}) {
    EXPECT_EQ(d->IsDlgButtonChecked(id), BST_CHECKED) << id;
    EXPECT_FALSE(Enabled(d, id)) << id;
  }
  EXPECT_EQ(d->IsDlgButtonChecked(CMultipleSoundDlg::kLoop), BST_CHECKED);
  EXPECT_TRUE(Visible(d, CMultipleSoundDlg::kYards));
  EXPECT_FALSE(Visible(d, CMultipleSoundDlg::kMetres));
  if (const std::string folder = ScreenshotFolder(); !folder.empty())
    SaveWindowImage(d->m_hWnd, folder + "/sound-properties.png");
  // Feet: 10 feet is 120 inches above the ground.
  Click(d, CMultipleSoundDlg::kFeet);
  SetText(d, CMultipleSoundDlg::kHeightEdit, "10");
  Click(d, IDOK);
  EXPECT_EQ(host_.open, nullptr) << "closed";
  EXPECT_FALSE(doc_.busy);
  EXPECT_TRUE(doc_.modified);
  EXPECT_FLOAT_EQ(host_.sources[0].GetPosition().y, kGround + 120.0f);
  // The radius was left as shown, but the unit changed under it: 10 feet.
  EXPECT_FLOAT_EQ(host_.sources[0].GetRadius(), 120.0f);
  ASSERT_EQ(doc_.undo.size(), 1u);
  EXPECT_TRUE(doc_.undo[0]->Apply(TRUE));
  EXPECT_EQ(Stored(), before);
}

// The edits show whole numbers of a unit: OK must not write them back rounded.
TEST_F(SoundDialog, OkWithNothingChangedChangesNothing) {
  struct Case {
    bool metric;
    float above;
    float radius;
  };
  const Case cases[] = {{false, 50, 1000}, {true, 50, 1000}, {false, 0, 0}, {true, 4999.5f, 2520}, {false, 17.25f, 77.7f}};
  for (const Case& c : cases) {
    SetMetric(c.metric);
    host_.sources.RemoveAll();
    for (CUndoAction* a : doc_.undo) delete a;
    doc_.undo.clear();
    Add(1000, 1000, c.above, c.radius, 33, 0, 1, true);
    const Bytes before = Stored();
    CMultipleSoundDlg* d = Open();
    ASSERT_NE(d, nullptr);
    doc_.modified = FALSE;
    Click(d, IDOK);
    EXPECT_EQ(Stored(), before) << c.metric << " " << c.above << " " << c.radius;
    // Nothing to undo: the last real edit stays the one an undo takes back.
    EXPECT_TRUE(doc_.undo.empty());
    EXPECT_FALSE(doc_.modified);
  }
}

TEST_F(SoundDialog, SeveralSourcesApplyOnlyTheTickedValues) {
  Add(1000, 1000, 36, 360, 10, 0, 1, true);
  Add(2000, 1000, 72, 720, 20, 0, 2, false);
  Add(3000, 1000, 108, 1080, 30, 0, 3, true);
  Add(4000, 1000, 144, 1440, 40, 1, 4, true);
  CMultipleSoundDlg* d = Open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetSelectionCount(), 3);
  EXPECT_FALSE(d->IsSameSound());
  EXPECT_FALSE(Enabled(d, CMultipleSoundDlg::kPlayCurrent));
  EXPECT_FALSE(Enabled(d, CMultipleSoundDlg::kRadiusEdit));
  EXPECT_FALSE(Enabled(d, CMultipleSoundDlg::kYards));
  EXPECT_EQ(TextOf(d, CMultipleSoundDlg::kHeightEdit), "2") << "a mean of 96 inches";
  Click(d, CMultipleSoundDlg::kApplyRadius);
  EXPECT_TRUE(Enabled(d, CMultipleSoundDlg::kRadiusEdit));
  EXPECT_TRUE(Enabled(d, CMultipleSoundDlg::kYards));
  EXPECT_FALSE(Enabled(d, CMultipleSoundDlg::kHeightEdit));
  SetText(d, CMultipleSoundDlg::kRadiusEdit, "5");
  Click(d, IDOK);
  for (int i : {0, 2, 3}) {
    EXPECT_FLOAT_EQ(host_.sources[i].GetRadius(), 180.0f) << i;
    EXPECT_FLOAT_EQ(host_.sources[i].GetPosition().y, kGround + 36.0f * float(i + 1)) << i;
    EXPECT_EQ(host_.sources[i].GetFrequency(), 10 * (i + 1)) << i;
  }
  EXPECT_FLOAT_EQ(host_.sources[1].GetRadius(), 720.0f) << "not selected";
}

TEST_F(SoundDialog, OutOfRangeKeepsTheWindowOpenAndCancelChangesNothing) {
  Add(1000, 1000, 36, 360, 10, 0, 1, true);
  const Bytes before = Stored();
  CMultipleSoundDlg* d = Open();
  ASSERT_NE(d, nullptr);
  SetText(d, CMultipleSoundDlg::kRadiusEdit, "5001");
  Click(d, IDOK);
  ASSERT_EQ(host_.open, d) << "still open";
  EXPECT_FALSE(RecordedMessageBoxes().empty());
  EXPECT_TRUE(doc_.undo.empty());
  Click(d, IDCANCEL);
  EXPECT_EQ(host_.open, nullptr);
  EXPECT_FALSE(doc_.busy);
  EXPECT_EQ(Stored(), before);
}

// Inserting, deleting and dropping sources moves the list's elements: the open window keeps
// nothing of theirs and applies to what is selected when OK is pressed.
TEST_F(SoundDialog, ListChangingUnderTheOpenWindow) {
  Add(1000, 1000, 36, 360, 10, 0, 1, true);
  CMultipleSoundDlg* d = Open();
  ASSERT_NE(d, nullptr);
  // Enough insertions to move the array's storage, then the first source deleted.
  for (int i = 0; i < 64; ++i) Add(100.0f * float(i), 2000, 12, 100, 5, 0, 9, false);
  host_.sources.RemoveAt(0);
  host_.sources[10].Select();
  Click(d, CMultipleSoundDlg::kPlayCurrent);
  Click(d, CMultipleSoundDlg::kStopCurrent);
  SetText(d, CMultipleSoundDlg::kRadiusEdit, "3");
  Click(d, IDOK);
  EXPECT_EQ(host_.open, nullptr);
  EXPECT_FLOAT_EQ(host_.sources[10].GetRadius(), 108.0f);
  EXPECT_FLOAT_EQ(host_.sources[11].GetRadius(), 100.0f);
  // Everything deleted while open: OK applies to nothing.
  Add(1000, 1000, 36, 360, 10, 0, 1, true);
  d = Open();
  ASSERT_NE(d, nullptr);
  host_.sources.RemoveAll();
  SetText(d, CMultipleSoundDlg::kRadiusEdit, "3");
  Click(d, IDOK);
  EXPECT_EQ(host_.open, nullptr);
  EXPECT_EQ(host_.sources.GetSize(), 0);
}

}  // namespace
