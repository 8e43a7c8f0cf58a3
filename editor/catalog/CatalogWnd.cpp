/*
 * Builds the Librarian's pages from the course document's libraries and acts on the item the user
 * clicks. For each library it reads the thumbnail cache named by the library's GUID, or writes it
 * anew when the stamp no longer fits, while the items are added category by category. A left click
 * hands the item to the sound dialog or the object manager; a right click plays a sound or opens a
 * preview. The cache belongs to the page, so it lives as long as the items that use it.
 */
#include "editor/catalog/CatalogWnd.h"

#include "base/utils/CGUIDUtils.h"
#include "editor/app/LayvaneApp.h"
#include "editor/cameras/CourseViewCamera.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/view/LayvaneView.h"
#include "editor/view/ViewDocument.h"
#include "language/Language.h"
#include "model/objects/CObjectManager.h"
#include "model/services/ObjectServices.h"
#include "model/services/StatusProgress.h"
#include "platform/mfc/CmdTarget.h"
#include "turfdex/format/ContainerRecords.h"
#include "turfdex/library/LibraryC.h"

namespace {

constexpr UINT kIdsCreatingThumbnails = 59107;
constexpr UINT kIdsTextures = 59021, kIdsObjects = 59022, kIdsTournament = 59023, kIdsStructures = 59024,
               kIdsSounds = 59025, kIdsPanoramas = 59026;

// Entries of particular libraries that are counted but not listed, by library GUID text:
// positions among the listed-or-hidden terrain textures, and object indices. The libraries
// this program ships hide nothing.
struct HiddenItems {
  const char* guid;
  std::vector<int> textures;
  std::vector<int> objects;
};
const std::vector<HiddenItems>& HiddenTable() {
  static const std::vector<HiddenItems> table;
  return table;
}

// Compares GUIDs as text without regard to case. Null means that nothing is hidden, and callers
// test for it.
const HiddenItems* HiddenOf(const GUID& guid) {
  char text[40] = {};
  CGUIDUtils::StringFromGUID(guid, text);
  for (const HiddenItems& row : HiddenTable())
    if (CString(row.guid).CompareNoCase(text) == 0) return &row;
  return nullptr;
}

bool Contains(const std::vector<int>& list, int value) {
  for (int v : list)
    if (v == value) return true;
  return false;
}

CString Text(UINT id) {
  CString text;
  GetString(id, text);
  return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CCatalogWnd, CLibraryWnd)

BEGIN_MESSAGE_MAP(CCatalogWnd, CLibraryWnd)
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

void CCatalogWnd::Fill() {
  CViewDocument* document = GetDocument();
  if (!document) return;
  CWaitCursor wait;
  for (int i = 0; i < document->GetLibraryCount(); ++i) {
    LibraryC* library = document->GetLibraryAt(i);
    // A null library gets no page, so page and library numbers can differ; the index AddLibrary
    // returns is the one to use.
    if (!library) continue;
    const int page = AddLibrary(library, document->GetLibraryName(i));
    if (CLibraryPage* added = GetPage(page)) added->m_bFilled = true;
  }
  if (GetPageCount() > 0) {
    if (m_pTabs && m_pTabs->m_hWnd) m_pTabs->SetCurSel(0);
    // Setting the tab by code sends no TCN_SELCHANGE, so the page has to be shown explicitly.
    ShowPage(0);
  }
}

int CCatalogWnd::AddLibrary(LibraryC* library, const CString& name) {
  auto page = std::make_unique<CCatalogLibraryPage>(name);
  page->m_pLibrary = library;
  // A library without a header still gets its page, with the name but no categories.
  if (!library || !library->Header()) return AppendPage(std::move(page));
  const GUID guid = library->GetId();
  const std::string path = CLibrarySwapFile::PathFor(guid);
  const CLibrarySwapFile::Stamp stamp = CLibrarySwapFile::StampOf(library->GetFilemap().GetPath());
  CLibrarySwapFile& cache = page->m_Cache;
  // Read fails when the cache cannot be used for this stamp; the items then write their thumbnails
  // while they are being added.
  const bool writing = !cache.Read(path, stamp);
  std::unique_ptr<CStatusProgress> progress;
  if (writing) {
    cache.BeginWrite();
    // Only the three kinds with thumbnails are counted, the same ones that move the bar in
    // addItem. The end is at least 1, so an empty library does not give an empty range.
    const int total = library->GetTournInfoCount() + library->GetTextureCount() + library->GetObjectCount();
    progress = std::make_unique<CStatusProgress>(kIdsCreatingThumbnails, 1, total > 0 ? total : 1);
  }
  const HiddenItems* hidden = HiddenOf(guid);
  int thumbnailItems = 0;
  std::vector<CCatalogItem*> thumbnailed;

  auto addItem = [&](int index, int kind, const tagLayvaneInfo* info, int* counted) -> CCatalogItem* {
    // Entries flagged 1 or without a record are left out. A panorama has no record to pass, so it
    // alone may come with null.
    if (kind != CLibraryItem::kPanorama && (info == nullptr || info->flags == 1)) return nullptr;
    auto item = std::make_unique<CCatalogItem>(library);
    // A range test on the kind numbers: a kind placed between kTexture and kTournamentObject would
    // be given a thumbnail too.
    const bool cached = kind >= CLibraryItem::kTexture && kind <= CLibraryItem::kTournamentObject;
    if (!item->Init(index, kind, cached ? &cache : nullptr, cached && writing)) return nullptr;
    if (cached) {
      ++thumbnailItems;
      if (progress) progress->SetPos(thumbnailItems);
    }
    // Counted only after Init succeeded, so a category whose items all fail is taken away again.
    ++*counted;
    return static_cast<CCatalogItem*>(page->AddItem(std::move(item)));
  };
  auto category = [&](UINT id, int kind, int count, const auto& each) {
    if (count <= 0) return;
    // The heading must exist before its items are added, so it goes in first and is removed if
    // nothing was counted. Hidden entries count, so a category holding only those keeps its
    // heading.
    page->AddCategory(Text(id), kind);
    int counted = 0;
    each(counted);
    if (counted == 0) page->RemoveLastCategory();
  };

  category(kIdsTextures, CLibraryItem::kTexture, library->GetTextureCount(), [&](int& counted) {
    // Position differs from the library index: if texture 0 is no terrain texture and 1 and 2 are
    // listable, those two have positions 0 and 1, and a hidden entry of 1 means texture 2.
    int position = 0;
    for (int i = 0; i < library->GetTextureCount(); ++i) {
      if (!library->IsTerrainTexture(i)) continue;
      const tagLayvaneInfo* info = library->GetTextureInfo(i);
      if (info == nullptr || info->flags == 1) continue;
      if (hidden && Contains(hidden->textures, position)) {
        // Counted where it stands, never listed.
        ++position;
        ++counted;
        continue;
      }
      if (CCatalogItem* item = addItem(i, CLibraryItem::kTexture, info, &counted)) {
        thumbnailed.push_back(item);
        ++position;
      }
    }
  });
  category(kIdsObjects, CLibraryItem::kCourseObject, library->GetObjectCount(), [&](int& counted) {
    for (int i = 0; i < library->GetObjectCount(); ++i) {
      const tagLayvaneInfo* info = library->GetObjectInfo(i);
      // Objects are hidden by their plain library index, unlike the textures above.
      if (hidden && Contains(hidden->objects, i) && info && info->flags != 1) {
        ++counted;
        continue;
      }
      if (CCatalogItem* item = addItem(i, CLibraryItem::kCourseObject, info, &counted)) thumbnailed.push_back(item);
    }
  });
  category(kIdsTournament, CLibraryItem::kTournamentObject, library->GetTournInfoCount(), [&](int& counted) {
    for (int i = 0; i < library->GetTournInfoCount(); ++i)
      addItem(i, CLibraryItem::kTournamentObject, library->GetTournInfo(i), &counted);
  });
  category(kIdsStructures, CLibraryItem::kStructure, library->GetStructInfoCount(), [&](int& counted) {
    for (int i = 0; i < library->GetStructInfoCount(); ++i)
      addItem(i, CLibraryItem::kStructure, library->GetStructureInfo(i), &counted);
  });
  category(kIdsSounds, CLibraryItem::kSound, library->GetSoundInfoCount(), [&](int& counted) {
    for (int i = 0; i < library->GetSoundInfoCount(); ++i)
      addItem(i, CLibraryItem::kSound, library->GetSoundInfo(i), &counted);
  });
  // However many panorama blocks the library has, it gets a single item with index 0.
  category(kIdsPanoramas, CLibraryItem::kPanorama, library->GetPanBlockCount() > 0 ? 1 : 0,
           [&](int& counted) { addItem(0, CLibraryItem::kPanorama, nullptr, &counted); });

  if (writing) {
    // The records can be looked up only once the cache is committed, so this comes before the
    // search below.
    page->m_bCacheWritten = cache.Commit(path, stamp);
    progress.reset();
    // The pictures now lie in the cache: each item looks at the record after the last match.
    size_t next = 0;
    // Items were added in the order their pictures were written, so the search starts at the last
    // match and goes back to record 0 only if that fails. An item found neither way leaves the
    // starting point unchanged.
    for (CCatalogItem* item : thumbnailed) {
      size_t found = next < cache.GetRecordCount() ? item->FindRecord(cache, next, true) : CLibrarySwapFile::npos;
      if (found == CLibrarySwapFile::npos) found = item->FindRecord(cache, 0, false);
      if (found != CLibrarySwapFile::npos) next = found;
    }
  }
  return AppendPage(std::move(page));
}

void CCatalogWnd::UseItem(CLibraryItem& item) {
  CLayvaneView* view = GetView();
  auto* catalog = dynamic_cast<CCatalogItem*>(&item);
  if (!view || !catalog) return;
  if (item.GetKind() == CLibraryItem::kSound) {
    CEditorCameraManager* manager = view->GetCameraManager();
    CCourseViewCamera* plan = manager ? manager->GetCourseViewCamera() : nullptr;
    // With no sound dialog open a click on a sound does nothing here, and the Librarian stays
    // visible.
    if (!plan || !plan->GetSoundDialog()) return;
    plan->UseLibrarySoundInProperties(&item);
    // The Sound Properties window took it and comes forward in the Librarian's place.
    if (CWnd* host = GetParent()) host->ShowWindow(SW_HIDE);
    return;
  }
  CObjectManager* objects = GetObjectManager();
  if (!objects) return;
  CatalogItemRef ref;
  // The object manager numbers structures 3.
  ref.nKind = item.GetKind() == CLibraryItem::kStructure ? 3 : item.GetKind();
  ref.nIndex = catalog->m_nItemIndex;
  ref.pLibrary = catalog->m_pLibrary;
  // The Librarian's window is hidden only if the object manager accepts the item; otherwise the
  // user can choose again.
  if (objects->UseCatalogItem(ref))
    if (CWnd* host = GetParent()) host->ShowWindow(SW_HIDE);
}

void CCatalogWnd::SelectItem(int index) {
  CLibraryPage* page = CurrentPage();
  // The item is used before the base class marks the selection, which happens even when there is
  // no item at the index.
  if (CLibraryItem* item = page ? page->GetItem(index) : nullptr) UseItem(*item);
  CLibraryWnd::SelectItem(index);
}

void CCatalogWnd::OnRButtonDown(UINT flags, CPoint point) {
  (void)flags;
  CLibraryPage* page = CurrentPage();
  CLibraryItem* item = page ? page->GetItem(HitTest(point)) : nullptr;
  if (!item) return;
  // With the capture held, the button's release reaches this window even if the pointer has left
  // it.
  SetCapture();
  HideTip();
  if (item->GetKind() == CLibraryItem::kSound) {
    auto* catalog = dynamic_cast<CCatalogItem*>(item);
    if (g_bSoundAvailable && catalog) {
      CLayvaneApp* app = GetLayvaneApp();
      // The sound before is stopped first, since the same source object is given the new one.
      m_SoundSource.Stop();
      m_SoundSource.SetSound(catalog->m_guidLibrary, DWORD(catalog->m_nItemIndex));
      m_SoundSource.SetAudioServices(app ? &app->GetAudioServices() : nullptr);
      m_SoundSource.SetDocument(GetDocument());
      m_SoundSource.Play();
    }
    return;
  }
  // The old preview is destroyed before the next is made, so two popups never stand together.
  m_pPreview.reset();
  CPoint screen = point;
  ClientToScreen(&screen);
  m_pPreview = std::make_unique<CCatalogPreviewWnd>();
  // Records whether the popup was really created, not merely that the object exists.
  m_bPreview = m_pPreview->Create(item, screen.x, screen.y) != FALSE;
  // The popup took nothing from the window: the button's release still comes here.
  if (::GetCapture() != m_hWnd) SetCapture();
}
