// The Librarian on the sample course: the command opens it with a page for the course's
// library, its categories and thumbnails (made once into the library's cache file, then read
// back), hides and shows it again; an item clicked in it is dragged, and the drop lands on
// the plan view through the view's drop target; drops that are not the program's own items
// are refused.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "editor/catalog/CatalogDragDrop.h"
#include "editor/catalog/CatalogWnd.h"
#include "editor/catalog/LibrarianDlg.h"
#include "editor/tests/SampleCourseFixture.h"
#include "editor/dialogs/MultipleSoundDlg.h"
#include "editor/view/ViewCommandIds.h"
#include "model/land/dialogs/CTexturePickerCombo.h"
#include "model/objects/CLibObject.h"
#include "model/objects/CObjectManager.h"
#include "model/services/ObjectServices.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/win32/DragDrop.h"
#include "render/testsupport/RendererFixture.h"
#include "turfdex/testsupport/TurfdexTestSupport.h"

namespace {

int CountObjects(CTerrain& terrain) {
  int n = terrain.GetObjects().GetSize();
  for (int k = 0; k < terrain.GetChildCount(); ++k) n += CountObjects(*terrain.GetChild(k));
  return n;
}

class Librarian : public sample_course::SampleCourse {
 protected:
  CLibrarianDlg* Open() {
    view_->SendMessage(WM_COMMAND, viewcmd::ID_VIEW_LIBRARIAN, 0);
    PumpWaitingMessages();
    return view_->GetLibrarian();
  }
  // The first item of the kind on the page, or -1.
  static int FirstOfKind(const CLibraryPage& page, int kind) {
    for (int i = 0; i < page.GetItemCount(); ++i)
      if (page.GetItem(i)->GetKind() == kind) return i;
    return -1;
  }
  // The client point at the middle of an item's cell, scrolled into view first.
  static CPoint ShowItem(CLibraryWnd& window, int index) {
    CLibraryItem* item = window.CurrentPage()->GetItem(index);
    window.Scroll(SB_THUMBPOSITION, item->m_y);
    return CPoint(item->m_x + item->GetWidth() / 2, item->m_y - window.GetScrollPosition() + item->GetHeight() / 2);
  }
};

TEST_F(Librarian, TheCommandOpensItWithTheLibrarysPagesAndTogglesIt) {
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(texture_cache::SwapFolder()), ec);
  CLibrarianDlg* librarian = Open();
  ASSERT_NE(librarian, nullptr);
  EXPECT_TRUE(librarian->IsWindowVisible());
  auto* catalog = dynamic_cast<CCatalogWnd*>(librarian->GetLibraryWnd());
  ASSERT_NE(catalog, nullptr);
  ASSERT_EQ(catalog->GetPageCount(), doc_->GetLibraryCount());
  EXPECT_EQ(librarian->GetTabs().GetItemCount(), doc_->GetLibraryCount());
  auto* page = dynamic_cast<CCatalogLibraryPage*>(catalog->GetPage(0));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(catalog->GetCurrentPage(), 0);
  EXPECT_TRUE(page->m_bCacheWritten);
  // The categories that hold items, in their order; the sample library has no gallery objects.
  std::vector<int> kinds;
  for (int i = 0; i < page->GetCategoryCount(); ++i) kinds.push_back(page->GetCategory(i).m_nKind);
  EXPECT_EQ(kinds, (std::vector<int>{1, 2, 4, 5, 6}));
  // Textures and objects carry their cached thumbnails.
  const int texture = FirstOfKind(*page, CLibraryItem::kTexture);
  const int tree = FirstOfKind(*page, CLibraryItem::kCourseObject);
  ASSERT_GE(texture, 0);
  ASSERT_GE(tree, 0);
  EXPECT_NE(static_cast<CCatalogItem*>(page->GetItem(texture))->GetThumbnail(), nullptr);
  EXPECT_NE(static_cast<CCatalogItem*>(page->GetItem(tree))->GetThumbnail(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(CLibrarySwapFile::PathFor(doc_->GetLibraryGuid(0))));

  // The command hides it and shows it again; the update handler ticks it while it shows.
  view_->SendMessage(WM_COMMAND, viewcmd::ID_VIEW_LIBRARIAN, 0);
  EXPECT_FALSE(librarian->IsWindowVisible());
  view_->SendMessage(WM_COMMAND, viewcmd::ID_VIEW_LIBRARIAN, 0);
  EXPECT_TRUE(librarian->IsWindowVisible());
  EXPECT_EQ(view_->GetLibrarian(), librarian);
}

TEST_F(Librarian, ASecondBuildReadsTheCacheAndAChangedLibraryMakesItAgain) {
  ASSERT_NE(Open(), nullptr);
  const std::string cache = CLibrarySwapFile::PathFor(doc_->GetLibraryGuid(0));
  ASSERT_TRUE(std::filesystem::exists(cache));
  CCatalogWnd again;
  again.SetDocument(doc_.get(), view_);
  const int read = again.AddLibrary(doc_->GetLibraryAt(0), "again");
  auto* page = dynamic_cast<CCatalogLibraryPage*>(again.GetPage(read));
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->m_bCacheWritten);
  EXPECT_GT(page->m_Cache.GetRecordCount(), 0u);
  // A library file touched under the same GUID is not the one the pictures were made from.
  const std::string library = doc_->GetLibraryAt(0)->GetFilemap().GetPath();
  std::filesystem::last_write_time(library, std::filesystem::last_write_time(library) + std::chrono::seconds(5));
  auto* rebuilt = dynamic_cast<CCatalogLibraryPage*>(again.GetPage(again.AddLibrary(doc_->GetLibraryAt(0), "changed")));
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_TRUE(rebuilt->m_bCacheWritten);
  EXPECT_EQ(rebuilt->GetItemCount(), page->GetItemCount());
}

TEST_F(Librarian, AClickedTreeIsDraggedOntoThePlanViewWhereItFalls) {
  CLibrarianDlg* librarian = Open();
  ASSERT_NE(librarian, nullptr);
  CLibraryWnd& window = *librarian->GetLibraryWnd();
  const int tree = FirstOfKind(*window.CurrentPage(), CLibraryItem::kCourseObject);
  ASSERT_GE(tree, 0);
  const CPoint at = ShowItem(window, tree);
  ASSERT_EQ(window.HitTest(at), tree);
  const CPoint target = At(float(doc_->GetCourseWidth()) / 2, float(doc_->GetCourseLength()) / 2);
  const int before = CountObjects(Root());
  ::ScriptNextDrop(view_->m_hWnd, target.x, target.y);
  SimulateClick(window.m_hWnd, at.x, at.y);
  PumpWaitingMessages();
  EXPECT_EQ(window.CurrentPage()->m_nSelected, tree);
  EXPECT_EQ(CountObjects(Root()), before + 1);
  // A click on empty space below the last row selects nothing and drags nothing.
  window.Scroll(SB_BOTTOM);
  CRect client;
  window.GetClientRect(&client);
  ::ScriptNextDrop(view_->m_hWnd, target.x, target.y);
  SimulateClick(window.m_hWnd, client.right - 20, client.bottom - 2);
  PumpWaitingMessages();
  EXPECT_EQ(window.CurrentPage()->m_nSelected, tree);
  EXPECT_EQ(CountObjects(Root()), before + 1);
  ::ScriptNextDrop(nullptr, 0, 0);
}

TEST_F(Librarian, DropsThatAreNotALiveItemOfTheProgramAreRefused) {
  CLibrarianDlg* librarian = Open();
  ASSERT_NE(librarian, nullptr);
  CLibraryPage& page = *librarian->GetLibraryWnd()->CurrentPage();
  CLibraryItem* tree = page.GetItem(FirstOfKind(page, CLibraryItem::kCourseObject));
  ASSERT_NE(tree, nullptr);
  const CPoint target = At(float(doc_->GetCourseWidth()) / 2, float(doc_->GetCourseLength()) / 2);
  const int before = CountObjects(Root());
  struct Case {
    const char* what;
    DragData data;
    DWORD effect;
  };
  DragData address;  // what a drag naming the item by its address would carry
  const auto raw = reinterpret_cast<uintptr_t>(tree);
  std::vector<BYTE> bytes(sizeof raw);
  std::memcpy(bytes.data(), &raw, sizeof raw);
  address.Set(CatalogFormat(), bytes);
  DragData unknown;
  unknown.Set(CatalogFormat(), std::vector<BYTE>(8, 0xEE));
  DragData shortPayload;
  shortPayload.Set(CatalogFormat(), std::vector<BYTE>(4, 1));
  DragData otherFormat;
  otherFormat.Set(RegisterClipboardFormat("text/plain"), CatalogPayload(*tree));
  DragData good;
  good.Set(CatalogFormat(), CatalogPayload(*tree));
  const Case cases[] = {
      {"an address", address, DROPEFFECT_COPY},      {"an unknown number", unknown, DROPEFFECT_COPY},
      {"a short payload", shortPayload, DROPEFFECT_COPY}, {"another format", otherFormat, DROPEFFECT_COPY},
      {"a move", good, DROPEFFECT_MOVE},             {"a link", good, DROPEFFECT_LINK},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(SimulateDrop(view_->m_hWnd, c.data, target.x, target.y, c.effect)) << c.what;
    EXPECT_EQ(CountObjects(Root()), before) << c.what;
  }
  // The same item by its drag number is taken.
  EXPECT_TRUE(SimulateDrop(view_->m_hWnd, good, target.x, target.y, DROPEFFECT_COPY));
  EXPECT_EQ(CountObjects(Root()), before + 1);
  // Once the item is gone its number names nothing.
  const std::vector<BYTE> stale = [] {
    CCatalogItem gone(CLibraryItem::kCourseObject, GUID{}, 0);
    return CatalogPayload(gone);
  }();
  DragData late;
  late.Set(CatalogFormat(), stale);
  EXPECT_FALSE(SimulateDrop(view_->m_hWnd, late, target.x, target.y, DROPEFFECT_COPY));
}

}  // namespace

namespace {

TEST_F(Librarian, TipsPreviewsAndKeysOfTheLibraryWindow) {
  CLibrarianDlg* librarian = Open();
  ASSERT_NE(librarian, nullptr);
  CLibraryWnd& window = *librarian->GetLibraryWnd();
  CLibraryPage& page = *window.CurrentPage();
  const int texture = FirstOfKind(page, CLibraryItem::kTexture);
  ASSERT_GE(texture, 0);
  const CPoint at = ShowItem(window, texture);
  // The tip names the item once the mouse has rested on it.
  SimulateMouse(window.m_hWnd, kMouseMove, 0, at.x, at.y);
  PumpMessagesFor(CLibraryWnd::kTipDelay + 150);
  EXPECT_EQ(window.GetTipText(), CLibraryWnd::TipTextOf(*page.GetItem(texture)));
  EXPECT_FALSE(window.GetTipText().IsEmpty());
  // The right button shows the item at full size while it is held.
  SimulateMouse(window.m_hWnd, kMousePress, MK_RBUTTON, at.x, at.y);
  PumpWaitingMessages();
  ASSERT_TRUE(window.IsPreviewShown());
  ASSERT_NE(window.GetPreview(), nullptr);
  CRect popup;
  window.GetPreview()->GetWindowRect(&popup);
  EXPECT_EQ(popup.Width(), page.GetItem(texture)->GetImageWidth() + 2);
  SimulateMouse(window.m_hWnd, kMouseRelease, MK_RBUTTON, at.x, at.y);
  PumpWaitingMessages();
  EXPECT_FALSE(window.IsPreviewShown());
  EXPECT_EQ(window.GetPreview(), nullptr);
  // Keys scroll by pages and to the ends; Shift with the keypad's 3 and 7 too.
  ASSERT_GT(page.m_nScrollRange, 0);
  window.Scroll(SB_TOP);
  window.SetFocus();
  SimulateKey(window.m_hWnd, VK_END);
  EXPECT_EQ(window.GetScrollPosition(), page.m_nScrollRange);
  SimulateKey(window.m_hWnd, VK_HOME);
  EXPECT_EQ(window.GetScrollPosition(), 0);
  SimulateKey(window.m_hWnd, VK_NEXT);
  CRect client;
  window.GetClientRect(&client);
  EXPECT_EQ(window.GetScrollPosition(), std::min(client.Height(), page.m_nScrollRange));
  SimulateKey(window.m_hWnd, VK_NUMPAD7, MK_SHIFT);
  EXPECT_EQ(window.GetScrollPosition(), 0);
  SimulateKey(window.m_hWnd, VK_NUMPAD3, MK_SHIFT);
  EXPECT_EQ(window.GetScrollPosition(), std::min(client.Height(), page.m_nScrollRange));
  // Tabs choose the page; with one library there is one.
  librarian->SelectTab(0);
  EXPECT_EQ(window.GetCurrentPage(), 0);
}

TEST_F(Librarian, ASoundPickedWhileSoundPropertiesIsOpenBecomesItsNewSound) {
  CLibrarianDlg* librarian = Open();
  ASSERT_NE(librarian, nullptr);
  CLibraryWnd& window = *librarian->GetLibraryWnd();
  CLibraryPage& page = *window.CurrentPage();
  std::vector<int> sounds;
  for (int i = 0; i < page.GetItemCount(); ++i)
    if (page.GetItem(i)->GetKind() == CLibraryItem::kSound) sounds.push_back(i);
  ASSERT_GE(sounds.size(), 2u);
  // The first sound dragged onto the plan view makes a source there.
  const CPoint target = At(float(doc_->GetCourseWidth()) / 2, float(doc_->GetCourseLength()) / 2);
  const int before = doc_->GetSoundCount();
  ::ScriptNextDrop(view_->m_hWnd, target.x, target.y);
  CPoint at = ShowItem(window, sounds[0]);
  SimulateClick(window.m_hWnd, at.x, at.y);
  PumpWaitingMessages();
  ASSERT_EQ(doc_->GetSoundCount(), before + 1);
  CSoundSource& source = doc_->m_sounds[doc_->GetSoundCount() - 1];
  for (int i = 0; i < doc_->GetSoundCount(); ++i) doc_->m_sounds[i].Deselect();
  source.Select();
  plan_->EditSoundProperties();
  CMultipleSoundDlg* dialog = plan_->GetSoundDialog();
  ASSERT_NE(dialog, nullptr);
  // The second one picked goes to the window, which comes forward in the Librarian's place.
  at = ShowItem(window, sounds[1]);
  SimulateClick(window.m_hWnd, at.x, at.y);
  PumpWaitingMessages();
  EXPECT_FALSE(librarian->IsWindowVisible());
  EXPECT_EQ(doc_->GetSoundCount(), before + 1);
  ::SendMessage(::GetDlgItem(dialog->m_hWnd, IDOK), BM_CLICK, 0, 0);
  PumpWaitingMessages();
  GUID guid{};
  DWORD index = 0;
  source.GetSound(guid, index);
  EXPECT_EQ(index, DWORD(static_cast<CCatalogItem*>(page.GetItem(sounds[1]))->m_nItemIndex));
}

}  // namespace

namespace {

TEST_F(Librarian, ALibraryImportedWhileItIsOpenGetsItsPage) {
  CLibrarianDlg* librarian = Open();
  ASSERT_NE(librarian, nullptr);
  const int pages = librarian->GetLibraryWnd()->GetPageCount();
  LibraryWriter w;
  w.SetName("Second");
  w.SetGuid(GUID{0x5EC0, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}});
  for (DWORD colour : {0xFF20A020u, 0xFF2020A0u}) {
    TextureItem t;
    t.name = "t.dds";
    const std::vector<BYTE> stored = rendertest::LibraryTexture(0, 8, 8, rendertest::SolidArgb(8, 8, colour));
    t.image.assign(stored.begin() + 4, stored.end());
    tagTerrainInfo info{};
    info.typeBits = 1;
    t.terrainInfo.push_back(info);
    t.info.description = "Grass";
    w.AddTexture(t);
  }
  ObjectItem tree;
  tree.small = tree.large = SquareObject("oak", 1, 0);
  tree.info.description = "Oak";
  w.AddObject(tree);
  const std::string path = (folder_.Path() / "second.clb").string();
  std::string error;
  ASSERT_TRUE(w.Write(path, &error)) << error;
  ScriptFileDialogAnswers({path});
  view_->SendMessage(WM_COMMAND, viewcmd::ID_IMPORT_LIBRARY, 0);
  PumpWaitingMessages();
  CLibraryWnd& window = *librarian->GetLibraryWnd();
  ASSERT_EQ(window.GetPageCount(), pages + 1);
  EXPECT_EQ(librarian->GetTabs().GetItemCount(), pages + 1);
  CLibraryPage& page = *window.GetPage(pages);
  EXPECT_EQ(page.m_strName, CString("Second"));
  ASSERT_EQ(page.GetCategoryCount(), 2);
  EXPECT_EQ(page.GetItemCount(), 3);
  EXPECT_EQ(page.GetItem(0)->m_strName, CString("Grass"));
  EXPECT_EQ(page.GetItem(2)->m_strName, CString("Oak"));
  librarian->SelectTab(pages);
  EXPECT_EQ(window.GetCurrentPage(), pages);
}

}  // namespace

namespace {

TEST_F(Librarian, AnObjectPickedForClickPlacementBecomesTheItemToPlace) {
  // The placement window's library button opens the Librarian, and finds it shown.
  ASSERT_NE(g_pObjectEditor, nullptr);
  EXPECT_FALSE(g_pObjectEditor->IsLibraryWindowVisible());
  g_pObjectEditor->ShowLibraryWindow();
  CLibrarianDlg* librarian = view_->GetLibrarian();
  ASSERT_NE(librarian, nullptr);
  EXPECT_TRUE(g_pObjectEditor->IsLibraryWindowVisible());
  view_->SendMessage(WM_COMMAND, viewcmd::ID_TOOLS_CLICK_OBJECT, 0);
  PumpWaitingMessages();
  CLibraryWnd& window = *librarian->GetLibraryWnd();
  CLibraryPage& page = *window.CurrentPage();
  int tree = -1;
  for (int i = 0; i < page.GetItemCount(); ++i)
    if (page.GetItem(i)->GetKind() == CLibraryItem::kCourseObject) tree = i;
  ASSERT_GE(tree, 0);
  const CPoint at = ShowItem(window, tree);
  SimulateClick(window.m_hWnd, at.x, at.y);
  PumpWaitingMessages();
  const CLibObjectInfo& current = GetObjectManager()->GetCurrentItem();
  EXPECT_EQ(current.m_nIndex, static_cast<CCatalogItem*>(page.GetItem(tree))->m_nItemIndex);
  EXPECT_FALSE(librarian->IsWindowVisible());
  view_->SendMessage(WM_COMMAND, viewcmd::ID_TOOLS_CLICK_OBJECT, 0);
  PumpWaitingMessages();
}

}  // namespace
