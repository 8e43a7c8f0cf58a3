// Sound sources edited in the plan view through its window: placing a library sound, moving a
// source, pulling its circle, turning, duplicating and deleting, each undone to the bytes the
// course stored before; the SoundPopup; and the Sound Properties window opened from it, held
// open while the list changes under it, and closed with the view.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/catalog/LibraryItem.h"
#include "editor/tests/PlanViewFixture.h"
#include "editor/view/ViewCommandIds.h"
#include "model/terrain/CTerrain.h"
#include "model/undo/CUndoStack.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/testsupport/ArchiveBytes.h"
#include "platform/win32/Menus.h"
#include "turfdex/writer/LibraryWriter.h"

namespace {

using Bytes = std::vector<BYTE>;
constexpr float kGround = 100.0f;
constexpr GUID kSounds = {0x50D50D50, 0x1111, 0x2222, {1, 3, 5, 7, 9, 11, 13, 15}};

class PlanViewSounds : public PlanViewFixture<StackDocument> {
 protected:
  void SetUp() override {
    PlanViewFixture::SetUp();
    if (!plan_) return;
    // A library of three sounds; nothing plays here, the sources only name them.
    ASSERT_FALSE(files_.Path().empty());
    folder_ = files_.Path().string();
    LibraryWriter writer;
    writer.SetGuid(kSounds);
    writer.SetName("Sounds");
    for (const char* name : {"Birds", "Water", "Wind"}) {
      BlockItem b;
      b.data = Bytes(64, 0);
      b.info.description = name;
      writer.AddSound(b);
    }
    std::string error;
    ASSERT_TRUE(writer.Write(folder_ + "/sounds.clb", &error)) << error;
    ASSERT_TRUE(document_.AddLibraryEntry("Sounds", kSounds, (folder_ + "/sounds.clb").c_str()));
    library_ = document_.libraries.back().library;
    // Ground 100 inches high under the whole course, drawn so that the pane picks it.
    root_ = std::make_unique<CTerrain>(&document_);
    const float w = float(document_.width), l = float(document_.length);
    TerrainVertexList v = {Vertex(0, 0), Vertex(w, 0), Vertex(w, l), Vertex(0, l)};
    TerrainBreakline b{{0, 1, 2, 3, 0}};
    ASSERT_TRUE(root_->CreateFromOutline(GUID{}, 0, v, b, nullptr, nullptr));
    document_.root = root_.get();
    manager_->RedrawCameras(nullptr, 0, false);
    ClearRecordedPopupMenus();
    SetMetric(false);
  }
  void TearDown() override {
    PlanViewFixture::TearDown();
    document_.root = nullptr;
    root_.reset();
  }

  CPoint Centre() const { return CPoint(plan_->Rect().Width() / 2, plan_->Rect().Height() / 2); }
  CSoundSourceArray& Sources() { return document_.soundArray; }
  CPoint ScreenOf(int i) { return plan_->WorldToScreen(Sources()[i].GetPosition(), true); }
  float ScreenRadiusOf(int i) {
    const D3DVECTOR p = Sources()[i].GetPosition();
    const CPoint edge = plan_->WorldToScreen(p.x + Sources()[i].GetRadius(), p.y, p.z, true);
    return float(edge.x - ScreenOf(i).x);
  }
  // The sources as the course file stores them.
  Bytes Stored() {
    return ArchiveBytes([&](CArchive& ar) { Sources().Serialize(ar); });
  }
  // The step changes the stored sources and one undo puts back their bytes; the step is then
  // made again, so that the next one starts from it.
  void Undoable(const char* what, const std::function<void()>& step) {
    SCOPED_TRACE(what);
    const Bytes before = Stored();
    const int entries = document_.stack.GetCount();
    step();
    const Bytes after = Stored();
    EXPECT_NE(after, before);
    EXPECT_EQ(document_.stack.GetCount(), entries + 1);
    ASSERT_TRUE(document_.stack.Undo());
    EXPECT_EQ(Stored(), before);
    step();
    EXPECT_EQ(Stored(), after);
  }
  static void ExpectNear(CPoint a, CPoint b) {
    EXPECT_NEAR(a.x, b.x, 1);
    EXPECT_NEAR(a.y, b.y, 1);
  }
  int SelectedCount() {
    int n = 0;
    for (INT_PTR i = 0; i < Sources().GetSize(); ++i) n += Sources()[i].IsSelected() ? 1 : 0;
    return n;
  }

  static TerrainVertex Vertex(float x, float z) {
    TerrainVertex t{};
    t.x = x;
    t.y = kGround;
    t.z = z;
    return t;
  }

  std::unique_ptr<CTerrain> root_;
  LibraryC* library_ = nullptr;
  EditorTestFolder files_{"plan-sounds"};
  std::string folder_;
};

TEST_F(PlanViewSounds, EachEditThroughTheWindowIsUndoneToTheStoredBytes) {
  const CPoint c = Centre();
  Undoable("place", [&] {
    document_.stack.Clear();
    Sources().RemoveAll();
    ASSERT_TRUE(plan_->DropLibrarySound(c.x, c.y, library_, 1));
  });
  ASSERT_EQ(Sources().GetSize(), 1);
  EXPECT_TRUE(plan_->m_bShowSounds);
  EXPECT_FLOAT_EQ(Sources()[0].GetRadius(), 2520.0f);
  EXPECT_FLOAT_EQ(Sources()[0].GetPosition().y, kGround) << "seated on the ground";
  GUID g{};
  DWORD index = 0;
  Sources()[0].GetSound(g, index);
  EXPECT_TRUE(IsEqualGUID(g, kSounds));
  EXPECT_EQ(index, 1u);
  ExpectNear(ScreenOf(0), c);
  // A circle large enough on the pane to take hold of.
  Sources()[0].SetRadius(8000.0f);

  // A drag on the icon moves the source by the ground offset of the mouse.
  const float x0 = Sources()[0].GetPosition().x;
  Undoable("move", [&] { Drag(ScreenOf(0), ScreenOf(0) + CPoint(40, 0)); });
  EXPECT_GT(Sources()[0].GetPosition().x, x0);
  EXPECT_NEAR(ScreenOf(0).x, c.x + 40, 1);
  EXPECT_EQ(manager_->GetToolMode(), CEditorCameraManager::kToolSelect);

  // A drag on the circle sets the radius to the distance to the mouse, the source stays.
  const int r = int(std::lround(ScreenRadiusOf(0)));
  ASSERT_GT(r, 30);
  const CPoint centre0 = ScreenOf(0);
  Undoable("radius", [&] { Drag(centre0 + CPoint(r, 0), centre0 + CPoint(r + 25, 0)); });
  EXPECT_NEAR(ScreenRadiusOf(0), float(r + 25), 1.0f);
  ExpectNear(ScreenOf(0), centre0);
  EXPECT_TRUE(Sources()[0].IsRadiusSelected());
  EXPECT_FALSE(Sources()[0].IsSelected());

  // A quarter turn about the pane's centre with the source selected.
  Click(ScreenOf(0));
  ASSERT_TRUE(Sources()[0].IsSelected());
  EXPECT_FALSE(Sources()[0].IsRadiusSelected()) << "the click cleared both marks first";
  Undoable("rotate", [&] {
    harness_->Command(viewcmd::ID_TOOLS_ROTATE);
    ASSERT_EQ(manager_->GetToolMode(), CEditorCameraManager::kToolRotate);
    // Sounds do not move the centre the command sets; the turn here is about the pane's middle.
    plan_->m_fRotationCentreX = float(c.x);
    plan_->m_fRotationCentreY = float(c.y);
    Drag(c + CPoint(0, 100), c + CPoint(100, 0));
    manager_->SetToolMode(CEditorCameraManager::kToolSelect);
  });
  const CPoint turned = ScreenOf(0);
  EXPECT_NEAR(turned.x, c.x, 1);
  EXPECT_NEAR(std::abs(turned.y - c.y), 40, 1);

  // Insert copies the selection 10 pixels left and up, copies selected too.
  Undoable("duplicate", [&] { view_->SendMessage(WM_KEYUP, VK_INSERT, 0); });
  ASSERT_EQ(Sources().GetSize(), 2);
  ExpectNear(ScreenOf(1), ScreenOf(0) - CSize(10, 10));
  EXPECT_EQ(SelectedCount(), 2);

  // Delete removes both.
  Undoable("delete", [&] { harness_->Command(viewcmd::ID_EDIT_DELETE); });
  EXPECT_EQ(Sources().GetSize(), 0);
  EXPECT_FALSE(Stored().empty());

  // A turn with nothing selected leaves no undo step in place of the last one.
  const int entries = document_.stack.GetCount();
  harness_->Command(viewcmd::ID_TOOLS_ROTATE);
  Drag(c + CPoint(0, 100), c + CPoint(100, 0));
  EXPECT_EQ(document_.stack.GetCount(), entries);
}

TEST_F(PlanViewSounds, ClicksHoverAndThePopup) {
  const CPoint c = Centre();
  ASSERT_TRUE(plan_->DropLibrarySound(c.x, c.y, library_, 0));
  ASSERT_TRUE(plan_->DropLibrarySound(c.x + 200, c.y, library_, 0));
  ASSERT_TRUE(plan_->DropLibrarySound(c.x - 200, c.y, library_, 2));
  for (INT_PTR i = 0; i < Sources().GetSize(); ++i) Sources()[i].SetRadius(8000.0f);
  plan_->DeselectSounds();
  // Hover: the icon is an item, the circle a handle.
  EXPECT_TRUE(plan_->UpdateHover(c));
  EXPECT_TRUE(plan_->m_bOverItem);
  const int r = int(std::lround(ScreenRadiusOf(0)));
  EXPECT_TRUE(plan_->UpdateHover(c + CPoint(0, r)));
  EXPECT_TRUE(plan_->m_bOverHandle);
  EXPECT_FALSE(plan_->UpdateHover(c + CPoint(0, r / 2)));

  // Ctrl + double click selects every source of the same library sound.
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON | MK_CONTROL, c);
  EXPECT_TRUE(Sources()[0].IsSelected());
  EXPECT_TRUE(Sources()[1].IsSelected());
  EXPECT_FALSE(Sources()[2].IsSelected());

  // The popup's Duplicate copies the clicked source without an undo step; its Delete removes
  // every selected source, as one step.
  document_.stack.Clear();
  Popup(ScreenOf(2), viewcmd::ID_SOUND_DUPLICATE);
  ASSERT_EQ(RecordedPopupMenus().size(), 1u);
  EXPECT_TRUE(Sources()[2].IsSelected()) << "the right click selected it";
  EXPECT_FALSE(Sources()[0].IsSelected());
  ASSERT_EQ(Sources().GetSize(), 4);
  ExpectNear(ScreenOf(3), ScreenOf(2) - CSize(10, 10));
  EXPECT_EQ(document_.stack.GetCount(), 0);
  Sources()[0].Select();
  const Bytes before = Stored();
  Popup(ScreenOf(0), viewcmd::ID_SOUND_DELETE);
  // The right click on a selected source kept the others selected: the first and the
  // duplicated pair go.
  ASSERT_EQ(Sources().GetSize(), 1);
  EXPECT_EQ(document_.stack.GetCount(), 1);
  ASSERT_TRUE(document_.stack.Undo());
  EXPECT_EQ(Stored(), before);

  // Play and Stop without sound do nothing; a click on empty ground opens no sound menu.
  Popup(ScreenOf(1), viewcmd::ID_SOUND_PLAY);
  Popup(ScreenOf(1), viewcmd::ID_SOUND_STOP);
  EXPECT_EQ(Sources()[1].GetStream(), nullptr);
  const size_t menus = RecordedPopupMenus().size();
  EXPECT_FALSE(plan_->ShowSoundMenu(c + CPoint(0, 150)));
  EXPECT_EQ(RecordedPopupMenus().size(), menus);
  // A rectangle takes the sources whose centres lie in it: the first and the two on its left.
  plan_->DeselectSounds();
  EXPECT_TRUE(plan_->SelectInRect(CRect(c.x - 250, c.y - 20, c.x + 20, c.y + 20)));
  EXPECT_EQ(SelectedCount(), 3);
  EXPECT_FALSE(Sources()[1].IsSelected());
  // A lasso drawn around the first source selects it alone.
  plan_->DeselectSounds();
  harness_->Command(viewcmd::ID_TOOLS_LASSO);
  for (CPoint corner : {CPoint(-30, -30), CPoint(30, -30), CPoint(30, 30), CPoint(-30, 30)}) Click(c + corner);
  Click(c + CPoint(-29, -29));
  EXPECT_EQ(manager_->GetToolMode(), CEditorCameraManager::kToolSelect);
  EXPECT_TRUE(Sources()[0].IsSelected());
  EXPECT_EQ(SelectedCount(), 1);
  // Select All Sounds.
  plan_->DeselectSounds();
  document_.sounds = int(Sources().GetSize());
  harness_->Command(viewcmd::ID_SELECT_SOUNDS);
  EXPECT_EQ(SelectedCount(), int(Sources().GetSize()));
}

TEST_F(PlanViewSounds, ThePropertiesWindowFromThePopup) {
  const CPoint c = Centre();
  ASSERT_TRUE(plan_->DropLibrarySound(c.x, c.y, library_, 0));
  ASSERT_TRUE(plan_->DropLibrarySound(c.x + 100, c.y, library_, 1));
  plan_->DeselectSounds();
  // OK with nothing changed leaves the stored sources and the undo stack as they were.
  const Bytes before = Stored();
  const int entries = document_.stack.GetCount();
  ASSERT_GT(entries, 0);
  Popup(ScreenOf(0), viewcmd::ID_SOUND_PROPERTIES);
  CMultipleSoundDlg* d = plan_->GetSoundDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(document_.busy);
  EXPECT_EQ(d->GetSelectionCount(), 1);
  CString title;
  d->GetWindowText(title);
  EXPECT_STREQ(title, "Sound Properties");
  // Properties again only brings the open window forward.
  plan_->EditSoundProperties();
  EXPECT_EQ(plan_->GetSoundDialog(), d);
  ::SendMessage(::GetDlgItem(d->m_hWnd, IDOK), BM_CLICK, 0, 0);
  EXPECT_EQ(plan_->GetSoundDialog(), nullptr);
  EXPECT_FALSE(document_.busy);
  EXPECT_EQ(Stored(), before);
  EXPECT_EQ(document_.stack.GetCount(), entries);

  // Two selected: the title says so; a picked library sound becomes the new sound of both.
  plan_->SelectAllSounds();
  plan_->EditSoundProperties();
  d = plan_->GetSoundDialog();
  ASSERT_NE(d, nullptr);
  d->GetWindowText(title);
  EXPECT_STREQ(title, "Sound Properties - Multiple Sounds");
  EXPECT_TRUE(plan_->UseLibrarySound(library_, 2));
  // Play and Stop of the new sound do nothing harmful without sound.
  ::SendMessage(::GetDlgItem(d->m_hWnd, CMultipleSoundDlg::kPlayNew), BM_CLICK, 0, 0);
  ::SendMessage(::GetDlgItem(d->m_hWnd, CMultipleSoundDlg::kStopNew), BM_CLICK, 0, 0);
  const Bytes unchanged = Stored();
  ::SendMessage(::GetDlgItem(d->m_hWnd, IDOK), BM_CLICK, 0, 0);
  for (int i : {0, 1}) {
    GUID g{};
    DWORD index = 0;
    Sources()[i].GetSound(g, index);
    EXPECT_EQ(index, 2u) << i;
  }
  ASSERT_TRUE(document_.stack.Undo());
  EXPECT_EQ(Stored(), unchanged);
  EXPECT_FALSE(plan_->UseLibrarySound(library_, 1)) << "no window open";
}

// The window keeps nothing of the list's elements: sources placed, duplicated, deleted and
// the list emptied while it is open leave it sound, and OK applies to what is selected then.
// A sound dragged from a catalog window lands where it was dropped, as one placed by hand;
// a catalog sound picked while Sound Properties is open becomes the window's new sound; items
// of other kinds or without their library place nothing.
TEST_F(PlanViewSounds, CatalogSoundsAreDroppedAndPickedForTheOpenWindow) {
  CPoint at = Centre();
  plan_->CameraToDisplay(at);
  CCatalogItem texture(CLibraryItem::kTexture, kSounds, 1);
  texture.m_pLibrary = library_;
  CCatalogItem unloaded(CLibraryItem::kSound, kSounds, 1);
  EXPECT_FALSE(plan_->DropCatalogSound(at.x, at.y, &texture));
  EXPECT_FALSE(plan_->DropCatalogSound(at.x, at.y, &unloaded));
  EXPECT_FALSE(plan_->DropCatalogSound(at.x, at.y, nullptr));
  ASSERT_EQ(Sources().GetSize(), 0);

  CCatalogItem sound(CLibraryItem::kSound, kSounds, 1);
  sound.m_pLibrary = library_;
  ASSERT_TRUE(plan_->DropCatalogItem(at.x, at.y, &sound));
  ASSERT_EQ(Sources().GetSize(), 1);
  const CPoint c = Centre();
  ASSERT_TRUE(plan_->DropLibrarySound(c.x, c.y, library_, 1));
  ASSERT_EQ(Sources().GetSize(), 2);
  // The same place and sound as the one placed through the pane's own point.
  const D3DVECTOR a = Sources()[0].GetPosition(), b = Sources()[1].GetPosition();
  EXPECT_FLOAT_EQ(a.x, b.x);
  EXPECT_FLOAT_EQ(a.z, b.z);
  GUID g{};
  DWORD index = 0;
  Sources()[0].GetSound(g, index);
  EXPECT_TRUE(IsEqualGUID(g, kSounds));
  EXPECT_EQ(index, 1u);

  Sources().RemoveAt(1);
  Sources()[0].Select();
  plan_->EditSoundProperties();
  CMultipleSoundDlg* d = plan_->GetSoundDialog();
  ASSERT_NE(d, nullptr);
  CCatalogItem other(CLibraryItem::kSound, kSounds, 2);
  other.m_pLibrary = library_;
  plan_->UseLibrarySoundInProperties(&texture);
  plan_->UseLibrarySoundInProperties(&other);
  ::SendMessage(::GetDlgItem(d->m_hWnd, IDOK), BM_CLICK, 0, 0);
  Sources()[0].GetSound(g, index);
  EXPECT_EQ(index, 2u);
}

TEST_F(PlanViewSounds, ThePropertiesWindowStaysSoundWhileTheListChanges) {
  const CPoint c = Centre();
  ASSERT_TRUE(plan_->DropLibrarySound(c.x, c.y, library_, 0));
  Sources()[0].Select();
  plan_->EditSoundProperties();
  CMultipleSoundDlg* d = plan_->GetSoundDialog();
  ASSERT_NE(d, nullptr);
  // Placed (enough to move the list's storage), duplicated and deleted through the view.
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(plan_->DropLibrarySound(c.x + 4 * i, c.y + 50, library_, 1));
  view_->SendMessage(WM_KEYUP, VK_INSERT, 0);
  ASSERT_EQ(Sources().GetSize(), 42);
  harness_->Command(viewcmd::ID_EDIT_DELETE);
  ASSERT_EQ(Sources().GetSize(), 40);
  Sources()[5].Select();
  ::SendMessage(::GetDlgItem(d->m_hWnd, CMultipleSoundDlg::kPlayCurrent), BM_CLICK, 0, 0);
  ::SetWindowText(::GetDlgItem(d->m_hWnd, CMultipleSoundDlg::kRadiusEdit), "3");
  ::SendMessage(::GetDlgItem(d->m_hWnd, IDOK), BM_CLICK, 0, 0);
  EXPECT_EQ(plan_->GetSoundDialog(), nullptr);
  EXPECT_FLOAT_EQ(Sources()[5].GetRadius(), 108.0f) << "3 yards";
  EXPECT_FLOAT_EQ(Sources()[6].GetRadius(), 2520.0f);

  // Emptied while open: OK applies to nothing.
  plan_->EditSoundProperties();
  d = plan_->GetSoundDialog();
  ASSERT_NE(d, nullptr);
  plan_->SelectAllSounds();
  harness_->Command(viewcmd::ID_EDIT_DELETE);
  EXPECT_EQ(Sources().GetSize(), 0);
  ::SendMessage(::GetDlgItem(d->m_hWnd, IDOK), BM_CLICK, 0, 0);
  EXPECT_EQ(plan_->GetSoundDialog(), nullptr);

  // The view closing closes the window and ends the busy state.
  ASSERT_TRUE(plan_->DropLibrarySound(c.x, c.y, library_, 0));
  Sources()[0].Select();
  plan_->EditSoundProperties();
  ASSERT_NE(plan_->GetSoundDialog(), nullptr);
  EXPECT_TRUE(document_.busy);
  harness_.reset();
  EXPECT_FALSE(document_.busy);
}

}  // namespace
