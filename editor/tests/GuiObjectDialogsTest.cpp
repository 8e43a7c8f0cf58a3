// The object dialogs as a designer uses them: opened by the object manager, driven through
// their controls, with the heights, plus/minus, spacing, elevation and scale they hand back;
// and the unit conversions they rest on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "editor/dialogs/ObjectDialogs.h"
#include "editor/dialogs/ObjectHeightDlg.h"
#include "editor/dialogs/ObjectHeightUnits.h"
#include "editor/dialogs/PictureButton.h"
#include "editor/dialogs/StructurePropertiesDlg.h"
#include "editor/tests/EditorTestHome.h"
#include "editor/view/ViewCommandIds.h"
#include "language/Language.h"
#include "model/objects/CLibObject.h"
#include "model/objects/CObjectManager.h"
#include "model/objects/ObjectFill.h"
#include "editor/testsupport/ServicesDocument.h"
#include "model/services/CourseDocument.h"
#include "model/terrain/CTerrain.h"
#include "model/undo/CUndoAction.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Menus.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Windows.h"
#include "turfdex/format/ContainerRecords.h"

namespace {

using namespace object_units;

// ---- conversions ----

TEST(ObjectUnits, SliderScalesAndLabels) {
  // Heights and plus/minus go in as inches. The slider counts in feet or inches even when metric
  // is on; only the labels and the plus/minus shown are converted. On the feet scale 100 inches
  // stand at 8 and a plus/minus of 30 inches, 2.5 feet, shows as 3. In metric its top label is 120
  // x 0.3048 = 36.58 meters, and 100 inches show as 3 meters.
  struct Case {
    bool feet, metric;
    float height;
    int plusMinus;
    int low, high, position;
    const char *lowLabel, *highLabel;
    int shown;
  } cases[] = {
      {true, false, 48, 24, 1, 120, 4, "1", "120", 2},
      {true, false, 100, 30, 1, 120, 8, "1", "120", 3},
      {false, false, 47, 5, 1, 48, 47, "1", "48", 5},
      {true, true, 120, 100, 1, 120, 10, "0.30", "36.58", 3},
      {false, true, 20, 10, 1, 48, 20, "2.54", "121.92", 25},
  };
  for (const Case& c : cases) {
    const SliderScale s = c.feet ? FeetScale(c.height, c.plusMinus, c.metric) : InchesScale(c.height, c.plusMinus, c.metric);
    EXPECT_EQ(s.low, c.low);
    EXPECT_EQ(s.high, c.high);
    EXPECT_EQ(s.position, c.position) << c.height;
    EXPECT_EQ(s.lowLabel, c.lowLabel);
    EXPECT_EQ(s.highLabel, c.highLabel);
    EXPECT_EQ(s.plusMinusShown, c.shown) << c.height;
  }
}

// The helpers are checked in both unit systems with values that show their rounding: 125 inches
// read "10" feet, 1 meter becomes 39 inches and 10 centimeters become 4.
TEST(ObjectUnits, HeightsPlusMinusAndElevations) {
  struct Text {
    float height;
    bool feet, metric;
    const char* shown;
  } texts[] = {{120, true, false, "10"}, {125, true, false, "10"}, {47, false, false, "47"},
               {120, true, true, "3.05"}, {10, false, true, "25.40"}};
  for (const Text& t : texts) EXPECT_EQ(HeightText(t.height, t.feet, t.metric), t.shown);
  struct PlusMinus {
    int shown;
    bool feet, metric;
    int inches;
  } pms[] = {{3, true, false, 36}, {3, false, false, 3}, {1, true, true, 39}, {10, false, true, 4}};
  for (const PlusMinus& p : pms) EXPECT_EQ(PlusMinusToInches(p.shown, p.feet, p.metric), p.inches);
  // The spin's limit: seven tenths of the slider position, in the shown unit.
  EXPECT_EQ(PlusMinusLimit(10, true, false), 7);
  // 40 x 0.7 is 28 inches; in metric that is 71.12 centimeters, cut to 71. Likewise 7 feet are
  // 2.13 meters and give 2.
  EXPECT_EQ(PlusMinusLimit(40, false, false), 28);
  EXPECT_EQ(PlusMinusLimit(40, false, true), 71);
  EXPECT_EQ(PlusMinusLimit(10, true, true), 2);
  EXPECT_EQ(PlusMinusOnScale(30, true), 3);
  // 11.6 inches round to 12, which must carry into the larger unit: the answer is 1 foot 0, not 0
  // feet 12. In metric 100 inches are 254 centimeters, so 2 and 54.
  struct Split {
    float inches;
    bool metric;
    int major, minor;
  } splits[] = {{100, false, 8, 4}, {100, true, 2, 54}, {0, false, 0, 0}, {11.6f, false, 1, 0}};
  for (const Split& s : splits) {
    const Elevation e = SplitElevation(s.inches, s.metric);
    EXPECT_EQ(e.major, s.major) << s.inches;
    EXPECT_EQ(e.minor, s.minor) << s.inches;
  }
  EXPECT_FLOAT_EQ(JoinElevation(8, 4, false), 100.0f);
  EXPECT_NEAR(JoinElevation(2, 54, true), 100.0f, 0.01f);
  // The spin holds percent and is kept within 0 to 500, so 7.0 stops at 500 and -1.0 at 0, while
  // 1.234 loses its third decimal and gives 123.
  struct Scale {
    float scale;
    int spin;
  } scales[] = {{1.0f, 100}, {0.001f, 0}, {5.0f, 500}, {7.0f, 500}, {-1.0f, 0}, {1.234f, 123}};
  for (const Scale& s : scales) EXPECT_EQ(ScaleToSpin(s.scale), s.spin) << s.scale;
  // Unlike a height, a spacing is given as the number on its slider: 50 means 600 inches with feet
  // chosen and 50 inches without.
  EXPECT_EQ(SpacingToInches(50, true), 600.0f);
  EXPECT_EQ(SpacingToInches(50, false), 50.0f);
  EXPECT_EQ(SpacingNumber(100, true, true), "30.48");
  EXPECT_EQ(SpacingNumber(1, false, true), "2.54");
  EXPECT_EQ(SpacingNumber(7, false, false), "7");
}

// A margin of 5 leaves 100 x 100 of the 110-pixel button. A 50 x 25 picture grows to 100 x 50 with
// its proportions kept and is centred, so its top is 5 + 25 = 30. Pressing moves it one pixel
// right and down, and a picture without width gives an empty rectangle.
TEST(PictureButton, PicturesFitWithAMarginAndShiftWhenPressed) {
  const CRect button(0, 0, 110, 110);
  EXPECT_EQ(CPictureButton::PictureRect(button, 50, 25, FALSE), CRect(5, 30, 105, 80));
  EXPECT_EQ(CPictureButton::PictureRect(button, 25, 50, FALSE), CRect(30, 5, 80, 105));
  EXPECT_EQ(CPictureButton::PictureRect(button, 50, 50, TRUE), CRect(6, 6, 106, 106));
  EXPECT_TRUE(CPictureButton::PictureRect(button, 0, 50, FALSE).IsRectEmpty());
}

// ---- the dialogs on a small course ----

using Document = ServicesDocument;

// The object code reaches these services through one global pointer, set and cleared by this
// object's lifetime, so two of them must not be alive together.
class Editor : public CObjectDialogServices {
 public:
  Editor() { g_pObjectEditor = this; }
  ~Editor() override { g_pObjectEditor = nullptr; }
  BOOL IsLibraryWindowVisible() override { return TRUE; }
  void ShowLibraryWindow() override { ++libraryShown; }
  CWnd* GetMainWindow() override { return mainWindow; }
  int libraryShown = 0;
  // The window is not owned. A test that lends one must set this back to null before the window
  // goes.
  CWnd* mainWindow = nullptr;
};

// One pixel is one ground inch and screen y is ground z, so a test can click on an object by using
// its ground position as the point.
class FlatPane : public CGroundPane {
 public:
  BOOL ScreenToGround(const CPoint& p, D3DVECTOR* g) override {
    *g = D3DVECTOR(float(p.x), 0.0f, float(p.y));
    return TRUE;
  }
  CPoint GroundToScreen(const D3DVECTOR& g) override { return CPoint(int(g.x), int(g.z)); }
  void ClientToScreen(CPoint*) override {}
  CPen* GetSelectionPen(int) override { return nullptr; }
};

// A tree whose model is a 20-inch cube, without a library.
class BoxTree : public CTree {
 public:
  using CTree::CTree;
  tagPolyObject* GetLargeObject() override {
    // The box is built on the first call and shared by all trees of this class for the rest of the
    // process. It spans -10 to 10 both ways and 0 to 20 in height, so a tree 20 inches high stands
    // at scale 1.
    static tagPolyObject* box = [] {
      tagPolyObject* o = CreateEmptyPolyObject(0);
      o->SetExtents(-10, 0, -10);
      o->UpdateExtents(10, 20, 10);
      return o;
    }();
    return box;
  }
};

// Where screenshots of the dialogs go when asked for (LAYVANE_SAVE_SCREENSHOTS).
void MaybeSave(HWND window, const char* name) {
  const std::string folder = ScreenshotFolder();
  if (!folder.empty()) SaveWindowImage(window, folder + "/" + name + ".png");
}

// The object manager and the choice of units are shared by the whole process, so both are reset
// before and after each test. The course is a flat square of 9000 inches.
class ObjectDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    EditorTestHome::Use();
    GetTxtInstance();
    SetMetric(false);
    // A manager left by an earlier test could still hold objects of a course that is gone.
    DeleteObjectManager();
    root_ = new CTerrain(&doc_);
    TerrainVertexList v = {MakeVertex(0, 0), MakeVertex(9000, 0), MakeVertex(9000, 9000), MakeVertex(0, 9000)};
    // The first index is repeated at the end to close the outline.
    TerrainBreakline b{{0, 1, 2, 3, 0}};
    ASSERT_TRUE(root_->CreateFromOutline(GUID{}, 0, v, b, nullptr, nullptr));
    doc_.root = root_;
    m_ = GetObjectManager();
    ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    // The document lets go of the terrain before it is deleted, so nothing can reach it through
    // the document while the manager is taken down.
    doc_.root = nullptr;
    delete root_;
    DeleteObjectManager();
    SetMetric(false);
  }
  static TerrainVertex MakeVertex(float x, float z) {
    TerrainVertex t{};
    t.x = x;
    t.z = z;
    return t;
  }
  // The height is set before insertion, so the manager receives a finished tree. The check is an
  // EXPECT because an ASSERT can't be used in a function that returns a value.
  CTree* Plant(float x, float z, float height) {
    D3DVECTOR at(x, 0, z);
    auto* t = new BoxTree(GUID{}, 0, nullptr, &at);
    t->m_fHeight = height;
    EXPECT_TRUE(m_->InsertObject(t, FALSE, nullptr));
    return t;
  }
  // The answer is null when no dialog is open and also when the open one is of another class, so
  // one ASSERT_NE covers both.
  template <class Dialog>
  Dialog* Open() {
    return dynamic_cast<Dialog*>(m_->GetOpenDialog());
  }
  static std::string TextOf(CWnd* d, int id) { return GetWindowTextString(::GetDlgItem(d->m_hWnd, id)); }
  static bool Visible(CWnd* d, int id) { return ::IsWindowVisible(::GetDlgItem(d->m_hWnd, id)) != FALSE; }
  // The click is sent, not posted: when this returns the dialog has handled it and may already be
  // closed, so d must not be used after a click on OK, Cancel or Done.
  static void Click(CWnd* d, int id) { ::SendMessage(::GetDlgItem(d->m_hWnd, id), BM_CLICK, 0, 0); }
  // The position is in feet or inches, depending on the scale chosen in the dialog, so it means
  // little without IsFeet.
  static int SliderPos(CWnd* d) {
    return int(::SendMessage(::GetDlgItem(d->m_hWnd, CObjectHeightDlg::kHeightSlider), TBM_GETPOS, 0, 0));
  }
  // The selection band as the slider itself holds and shows it.
  static std::pair<int, int> SliderBand(CWnd* d) {
    HWND slider = ::GetDlgItem(d->m_hWnd, CObjectHeightDlg::kHeightSlider);
    return {int(::SendMessage(slider, TBM_GETSELSTART, 0, 0)), int(::SendMessage(slider, TBM_GETSELEND, 0, 0))};
  }

  Document doc_;
  Editor editor_;
  CTerrain* root_ = nullptr;
  CObjectManager* m_ = nullptr;
  FlatPane pane_;
};

// The pane the selection is drawn in: a white picture of 200 x 200 pixels in which ground
// inches are pixels, with a red selection pen.
class PicturePane : public FlatPane {
 public:
  PicturePane() : pen_(PS_SOLID, 1, RGB(255, 0, 0)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kSize;
    info.bmiHeader.biHeight = kSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // The section's pixels are reachable through bits_, which is how Clear whitens the picture
    // without drawing.
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    dc_.Attach(CreateCompatibleDC(nullptr));
    SelectObject(dc_, bitmap_);
  }
  ~PicturePane() override {
    // The device context goes first because a bitmap can't be deleted while it is selected into
    // one. Detach keeps the wrapper from deleting the context again.
    DeleteDC(dc_.Detach());
    DeleteObject(bitmap_);
  }
  CPen* GetSelectionPen(int n) override { return n == 0 ? &pen_ : nullptr; }
  CDC* DC() { return &dc_; }
  void Clear() { std::memset(bits_, 0xFF, size_t(kSize) * kSize * 4); }
  // The red pixels' bounds; empty when there are none.
  CRect RedBounds() {
    // The rectangle starts inside out, so the first red pixel sets all four sides. Right and
    // bottom lie one past the last red pixel, and a right side still at -1 means none was found.
    CRect r(kSize, kSize, -1, -1);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (GetPixel(dc_, x, y) == RGB(255, 0, 0)) r = CRect(std::min<int>(r.left, x), std::min<int>(r.top, y),
                                                           std::max<int>(r.right, x + 1), std::max<int>(r.bottom, y + 1));
    return r.right < 0 ? CRect() : r;
  }

 private:
  static constexpr int kSize = 200;
  CPen pen_;
  CDC dc_;
  HBITMAP bitmap_ = nullptr;
  void* bits_ = nullptr;
};

// The main window as the pop-up menu's owner: the items the menu offered and the commands it
// sent.
class MainWindow : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // This message arrives before the menu is shown, while the handle still gives access to its
    // items.
    if (message == WM_INITMENUPOPUP) {
      HMENU menu = reinterpret_cast<HMENU>(wParam);
      for (int k = 0; k < ::GetMenuItemCount(menu); ++k) offered.push_back(::GetMenuItemID(menu, k));
    }
    // The command id is in the low word; the high word says where the command came from.
    if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<UINT> offered, commands;
};

// The selection's outline stands where the objects stand, follows a move or a rotation under
// way, and comes back when it ends; the pop-up offers Delete and Properties for a selection
// only and sends the choice to the main window.
TEST_F(ObjectDialogs, SelectionOutlineAndPopupMenu) {
  PicturePane pane;
  Plant(100, 100, 20);  // its footprint is the square 90..110
  auto drawn = [&] {
    pane.Clear();
    m_->DrawSelection(&pane, pane.DC());
    return pane.RedBounds();
  };
  EXPECT_TRUE(drawn().IsRectEmpty());  // nothing selected
  ASSERT_TRUE(m_->SelectAt(CPoint(100, 100), &pane, FALSE));
  // The outline includes pixel 110, and the bounds end one past it, so 90..110 reads as 90 to 111.
  EXPECT_EQ(drawn(), CRect(90, 90, 111, 111));
  ASSERT_TRUE(m_->BeginDrag(D3DVECTOR(100, 0, 100), nullptr));
  // What counts is the way from the point where the drag began: 30 right and 20 down, so the
  // square's corner goes from (90, 90) to (120, 110).
  ASSERT_TRUE(m_->DragTo(D3DVECTOR(130, 0, 120)));
  EXPECT_EQ(drawn(), CRect(120, 110, 141, 131));
  ASSERT_FALSE(m_->EndDrag(D3DVECTOR(100, 0, 100)));  // back at the start: no move
  EXPECT_EQ(drawn(), CRect(90, 90, 111, 111));
  ASSERT_TRUE(m_->BeginRotate(D3DVECTOR(100, 0, 100), 10.0f, nullptr));
  // From 10 to 55 is a turn of 45 degrees. The corners then lie 10 x 1.414 = 14.1 inches from the
  // centre, which makes the picture about 29 pixels wide.
  ASSERT_TRUE(m_->RotateTo(55.0f));
  const CRect turned = drawn();  // a diamond: its corners 14 inches from the centre
  EXPECT_NEAR(turned.Width(), 29, 1);
  EXPECT_NEAR(turned.Height(), 29, 1);
  EXPECT_NEAR(turned.CenterPoint().x, 100, 1);
  // Ending a rotation at its starting angle still answers TRUE, whereas the drag that ended at its
  // start answered FALSE.
  ASSERT_TRUE(m_->EndRotate(10.0f));  // no turn at all
  EXPECT_EQ(drawn(), CRect(90, 90, 111, 111));

  MainWindow main;
  ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  editor_.mainWindow = &main;
  ClearRecordedPopupMenus();
  // The scripted answer stands in for the user's choice, which a test could not make while the
  // menu is up.
  ScriptPopupMenuAnswers({viewcmd::ID_OBJECT_PROPERTIES});
  EXPECT_TRUE(m_->ShowContextMenu(CPoint(100, 100), &pane));
  // Commands still waiting in the message queue are delivered here, before the window's list is
  // compared.
  PumpWaitingMessages();
  EXPECT_EQ(main.offered, (std::vector<UINT>{viewcmd::ID_OBJECT_DELETE, viewcmd::ID_OBJECT_PROPERTIES}));
  EXPECT_EQ(main.commands, std::vector<UINT>{viewcmd::ID_OBJECT_PROPERTIES});
  m_->ClearSelection();
  EXPECT_FALSE(m_->ShowContextMenu(CPoint(100, 100), &pane));
  // The count is still 1, so the refused call showed no menu at all.
  EXPECT_EQ(RecordedPopupMenus().size(), 1u);
  // The services outlive this local window, so the pointer is cleared before the window is
  // destroyed.
  editor_.mainWindow = nullptr;
  main.DestroyWindow();
}

// The placement dialog stays open while the user clicks in the view, so the test calls the manager
// and the dialog in turn. It has nothing to confirm: OK and Apply are hidden and Cancel reads
// "Done".
TEST_F(ObjectDialogs, PlacementDialogShowsItsControlsAndEndsPlacementWhenDone) {
  m_->ToggleClickPlacement();
  auto* d = Open<CObjectPlacementDlg>();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(doc_.tool);
  EXPECT_EQ(GetWindowTextString(d->m_hWnd), "Click in view to add items");
  EXPECT_FALSE(Visible(d, IDOK));
  EXPECT_FALSE(Visible(d, CObjectHeightDlg::kApply));
  EXPECT_FALSE(Visible(d, CObjectHeightDlg::kUseDefaultHeight));
  EXPECT_EQ(TextOf(d, IDCANCEL), "Done");
  EXPECT_EQ(TextOf(d, CObjectHeightDlg::kFeetButton), "feet");
  EXPECT_EQ(TextOf(d, CObjectHeightDlg::kInchesButton), "inches");
  // The current item has no picture: a click in the view is refused.
  EXPECT_FALSE(d->HasPicture());
  EXPECT_FALSE(m_->PlaceObject(D3DVECTOR(100, 0, 100)));
  // Exactly one message box proves that the refusal was told to the user, not just returned.
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  // The picture opens the library window.
  Click(d, CObjectHeightDlg::kPicture);
  EXPECT_EQ(editor_.libraryShown, 1);
  MaybeSave(d->m_hWnd, "object-placement");
  Click(d, IDCANCEL);
  EXPECT_EQ(m_->GetOpenDialog(), nullptr);
  EXPECT_FALSE(doc_.tool);
  // Closing the dialog must end the whole mode: the document's tool flag and the manager's
  // recording go with it.
  EXPECT_FALSE(m_->IsRecording());
}

// One object: its height on the scale that suits it, no plus/minus; an untouched OK changes
// nothing, a slider moved by the keyboard gives the object the new height.
TEST_F(ObjectDialogs, ObjectPropertiesForOneObject) {
  // The scale changes at 48 inches: 47 still opens in inches, while 48 opens in feet at position
  // 4, although the inches slider reaches 48 as well.
  struct Case {
    float height;
    bool feet;
    int position;
  } cases[] = {{47, false, 47}, {48, true, 4}, {120, true, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    // Selecting adds to what is selected. Without this the previous case's tree would still count
    // and the dialog would open for several objects.
    m_->ClearSelection();
    // The position depends on the height, giving x = 3350, 3400 and 7000, so the trees of the
    // three cases don't stand on one another.
    CTree* t = Plant(1000 + c.height * 50, 1000, c.height);
    ASSERT_TRUE(m_->SelectAt(CPoint(int(t->m_x), int(t->m_z)), &pane_, FALSE));
    m_->EditProperties();
    auto* d = Open<CObjectPropertiesDlg>();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(doc_.busy);
    EXPECT_EQ(GetWindowTextString(d->m_hWnd), "Object Properties");
    EXPECT_EQ(d->IsFeet() != FALSE, c.feet);
    EXPECT_EQ(SliderPos(d), c.position);
    EXPECT_FALSE(Visible(d, CObjectHeightDlg::kPlusMinusEdit));
    EXPECT_FALSE(Visible(d, CObjectHeightDlg::kPlusMinusLabel));
    EXPECT_FALSE(Visible(d, CObjectHeightDlg::kApply));
    EXPECT_TRUE(Visible(d, IDOK));
    EXPECT_EQ(TextOf(d, CObjectHeightDlg::kHeightText), c.feet ? std::to_string(c.position) : "47");
    // The undo count is taken before OK, so an untouched dialog that still recorded a step would
    // be noticed even with the height unchanged.
    const size_t pushed = doc_.undo.size();
    Click(d, IDOK);
    EXPECT_EQ(m_->GetOpenDialog(), nullptr);
    EXPECT_FALSE(doc_.busy);
    EXPECT_EQ(doc_.undo.size(), pushed);
    EXPECT_EQ(t->m_fHeight, c.height);
  }
  CTree* t = Plant(5000, 5000, 47);
  m_->ClearSelection();
  ASSERT_TRUE(m_->SelectAt(CPoint(5000, 5000), &pane_, FALSE));
  m_->EditProperties();
  auto* d = Open<CObjectPropertiesDlg>();
  ASSERT_NE(d, nullptr);
  HWND slider = ::GetDlgItem(d->m_hWnd, CObjectHeightDlg::kHeightSlider);
  ::SetFocus(slider);
  // One arrow key moves the slider one step, from 47 to 48. The dialog stays on the inches scale,
  // though a tree opened at 48 would start in feet.
  SimulateKey(slider, VK_RIGHT);
  // The simulated key reaches the slider through the message queue, so the queue has to run before
  // the position is read.
  PumpMessagesFor(20);
  EXPECT_EQ(SliderPos(d), 48);
  EXPECT_EQ(TextOf(d, CObjectHeightDlg::kHeightText), "48");
  MaybeSave(d->m_hWnd, "object-properties");
  Click(d, IDOK);
  EXPECT_EQ(t->m_fHeight, 48.0f);
  ASSERT_FALSE(doc_.undo.empty());
  // Applying the last recorded action brings back the 47 inches, so the change from the dialog can
  // be undone.
  EXPECT_TRUE(doc_.undo.back()->Apply(TRUE));
  EXPECT_EQ(t->m_fHeight, 47.0f);
}

// The slider shows the plus/minus as a band round its position, in the slider's own unit.
TEST_F(ObjectDialogs, TheSliderShowsThePlusMinusBandOnTheInchesScale) {
  Plant(1000, 1000, 20);
  Plant(2000, 1000, 40);
  ASSERT_TRUE(m_->SelectAt(CPoint(1000, 1000), &pane_, FALSE));
  // The second click adds its tree to the first. Heights of 20 and 40 give a middle of 30 with a
  // plus/minus of 10, hence the band from 20 to 40.
  ASSERT_TRUE(m_->SelectAt(CPoint(2000, 1000), &pane_, FALSE));
  m_->EditProperties();
  auto* d = Open<CObjectPropertiesDlg>();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->IsFeet());
  EXPECT_EQ(SliderPos(d), 30);
  EXPECT_EQ(SliderBand(d), std::make_pair(20, 40));
  MaybeSave(d->m_hWnd, "object-height-band");
  Click(d, IDCANCEL);
}

// Several objects: the middle height give or take the spread; OK with nothing touched keeps
// every height; a changed plus/minus re-draws them within the band.
TEST_F(ObjectDialogs, MultipleObjectPropertiesKeepUntouchedHeights) {
  CTree* a = Plant(1000, 1000, 60);
  CTree* b = Plant(2000, 1000, 100);
  ASSERT_TRUE(m_->SelectAt(CPoint(1000, 1000), &pane_, FALSE));
  ASSERT_TRUE(m_->SelectAt(CPoint(2000, 1000), &pane_, FALSE));
  m_->EditProperties();
  auto* d = Open<CObjectPropertiesDlg>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(GetWindowTextString(d->m_hWnd), "Multiple Object Properties");
  EXPECT_TRUE(Visible(d, CObjectHeightDlg::kPlusMinusEdit));
  // 60 and 100 have their middle at 80 and a spread of 20. In feet that is 6.67 and 1.67, shown as
  // 7 and 2, so the band runs from 5 to 9.
  EXPECT_EQ(d->GetHeight(), 80.0f);
  EXPECT_TRUE(d->IsFeet());
  EXPECT_EQ(SliderPos(d), 7);
  EXPECT_EQ(TextOf(d, CObjectHeightDlg::kPlusMinusEdit), "2");
  EXPECT_EQ(SliderBand(d), std::make_pair(5, 9));
  MaybeSave(d->m_hWnd, "multiple-object-properties");
  Click(d, IDOK);
  // The rounded 7 feet shown would be 84 inches. Taking heights from the controls without a change
  // by the user would move both trees.
  EXPECT_EQ(a->m_fHeight, 60.0f);
  EXPECT_EQ(b->m_fHeight, 100.0f);

  m_->EditProperties();
  d = Open<CObjectPropertiesDlg>();
  ASSERT_NE(d, nullptr);
  // Inches, and a plus/minus of 10 typed in.
  Click(d, CObjectHeightDlg::kInchesButton);
  EXPECT_FALSE(d->IsFeet());
  EXPECT_EQ(SliderPos(d), 48);  // 80 inches is beyond the inches scale
  ::SetDlgItemText(d->m_hWnd, CObjectHeightDlg::kPlusMinusEdit, "10");
  EXPECT_EQ(d->GetPlusMinusInches(), 10);
  Click(d, IDOK);
  // The new heights are picked within a range, so only the limits are checked. They are 80 give or
  // take 10: the real middle is used, not the 48 at which the slider had to stop.
  for (CTree* t : {a, b}) {
    EXPECT_GE(t->m_fHeight, 70.0f);
    EXPECT_LE(t->m_fHeight, 90.0f);
  }
}

TEST_F(ObjectDialogs, ForestToolShowsSpacingAndFillsThroughTheTool) {
  // This stands for a course in which no land shape is selected, which is what makes Apply refuse
  // further down.
  struct Shapes : CLandShapeSelection {
    int GetSelectedLandShapeCount() override { return 0; }
    BOOL GetSelectedLandShapeOutline(CPoly&) override { return FALSE; }
  } shapes;
  m_->ToggleForestTool(&shapes);
  ASSERT_NE(m_->GetForestTool(), nullptr);
  auto* d = dynamic_cast<CForestToolDlg*>(m_->GetForestTool()->GetDialog());
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(doc_.tool);
  EXPECT_EQ(GetWindowTextString(d->m_hWnd), "Forest Tool");
  EXPECT_FALSE(d->IsFeet());
  EXPECT_EQ(TextOf(d, CForestToolDlg::kSpacingText), "50 inches");
  EXPECT_EQ(d->GetSpacing(), 50.0f);
  MaybeSave(d->m_hWnd, "forest-tool");
  Click(d, CObjectHeightDlg::kFeetButton);
  EXPECT_EQ(TextOf(d, CForestToolDlg::kSpacingText), "50 feet");
  EXPECT_EQ(TextOf(d, CForestToolDlg::kSpacingHigh), "100");
  // Changing the unit keeps the number 50 and changes what it means, from 50 inches to 50 feet or
  // 600 inches.
  EXPECT_EQ(d->GetSpacing(), 600.0f);
  // The units change while the dialog is open, and the click that follows makes it write its
  // labels anew: 100 inches are 254.00 centimeters.
  SetMetric(true);
  Click(d, CObjectHeightDlg::kInchesButton);
  EXPECT_EQ(TextOf(d, CForestToolDlg::kSpacingHigh), "254.00");
  SetMetric(false);
  Click(d, CObjectHeightDlg::kApply);
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(RecordedMessageBoxes()[0].text, "Select a Land Shape to fill with objects.");
  Click(d, IDCANCEL);
  EXPECT_EQ(m_->GetForestTool(), nullptr);
  EXPECT_FALSE(doc_.tool);
}

// DoModal does not return until the dialog ends, so the user's part runs from the hook, which must
// leave the dialog closed. The earlier hook is put back for whatever modal dialog comes next.
INT_PTR RunStructure(CStructurePropertiesDlg& dialog, const std::function<void(CDialog*)>& user) {
  ModalDialogHook old = SetModalDialogHook(user);
  INT_PTR result = dialog.DoModal();
  SetModalDialogHook(old);
  return result;
}

TEST_F(ObjectDialogs, StructurePropertiesShowElevationAndRefuseBadScales) {
  CHouse house(GUID{}, 0, nullptr);
  // 100 inches are 8 feet 4 inches, or 2 meters 54 centimeters.
  house.m_y = 100.0f;
  house.m_fHeight = 2.0f;  // no model: the scale is the height
  for (bool metric : {false, true}) {
    SetMetric(metric);
    CStructurePropertiesDlg dialog(nullptr, &house);
    RunStructure(dialog, [&](CDialog* d) {
      EXPECT_EQ(TextOf(d, CStructurePropertiesDlg::kFeetEdit), metric ? "2" : "8");
      EXPECT_EQ(TextOf(d, CStructurePropertiesDlg::kInchesEdit), metric ? "54" : "4");
      EXPECT_EQ(TextOf(d, CStructurePropertiesDlg::kMajorLabel), metric ? "Meters" : "feet");
      EXPECT_EQ(TextOf(d, CStructurePropertiesDlg::kMinorLabel), metric ? "cm" : "inches");
      if (!metric) MaybeSave(d->m_hWnd, "structure-properties");
      d->EndDialog(IDCANCEL);
    });
  }
  SetMetric(false);
  // A scale beyond 5 is refused with a message and changes nothing; 1.5 with 9 ft 2 in is
  // taken.
  CStructurePropertiesDlg dialog(nullptr, &house);
  const INT_PTR result = RunStructure(dialog, [&](CDialog* d) {
    ::SetDlgItemText(d->m_hWnd, CStructurePropertiesDlg::kScaleEdit, "9");
    Click(d, IDOK);
    // The refused OK leaves the window open, which lets the same run correct the values and press
    // OK again.
    EXPECT_TRUE(::IsWindow(d->m_hWnd));
    EXPECT_EQ(house.m_fHeight, 2.0f);
    EXPECT_FALSE(RecordedMessageBoxes().empty());
    ::SetDlgItemText(d->m_hWnd, CStructurePropertiesDlg::kScaleEdit, "1.5");
    ::SetDlgItemText(d->m_hWnd, CStructurePropertiesDlg::kFeetEdit, "9");
    ::SetDlgItemText(d->m_hWnd, CStructurePropertiesDlg::kInchesEdit, "2");
    Click(d, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_FLOAT_EQ(house.m_fHeight, 1.5f);
  // 9 feet 2 inches are 9 x 12 + 2 = 110 inches.
  EXPECT_FLOAT_EQ(house.m_y, 110.0f);
  // Plant in ground: the ground under it (0 here), then Apply.
  CStructurePropertiesDlg planted(nullptr, &house);
  // This point lies inside the 9000-inch course, so there is ground under the house to plant it
  // on.
  house.m_x = house.m_z = 4000;
  RunStructure(planted, [&](CDialog* d) {
    Click(d, CStructurePropertiesDlg::kPlantInGround);
    EXPECT_EQ(TextOf(d, CStructurePropertiesDlg::kFeetEdit), "0");
    d->EndDialog(IDCANCEL);
  });
  // The house is on the ground although the dialog ended with IDCANCEL, so planting takes effect
  // without an OK.
  EXPECT_FLOAT_EQ(house.m_y, 0.0f);
}

}  // namespace
