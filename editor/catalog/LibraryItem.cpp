/*
 * Registers catalog items under drag numbers and gives library items their name, box, picture and
 * drawing. Init fixes the box by kind, takes the name from the library, then writes a thumbnail
 * record to the swap file or looks one up in it. LoadImage is the one source of pictures for Init,
 * WriteRecord and both draw methods, and the shared flag s_bUseCachedThumbnails switches it
 * between the cached thumbnail and the library's image. A matched thumbnail is a pointer into the
 * swap file's bytes, so that object must stay alive and unchanged while the items draw.
 */
#include "editor/catalog/LibraryItem.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "base/bitmaps/CDib.h"
#include "base/utils/TextureBlock.h"
#include "editor/catalog/LibrarySwapFile.h"
#include "language/Language.h"
#include "model/land/dialogs/CTexturePickerCombo.h"
#include "model/services/ObjectServices.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"
#include "render/renderer/DecompressDXT.h"
#include "turfdex/format/ContainerRecords.h"
#include "turfdex/library/LibraryC.h"

namespace {

constexpr UINT kIdsUnplayable = 59108;
constexpr UINT kIdsUnplayableFreeDrop = 59138;
constexpr UINT kIdsPanoramas = 59026;
constexpr UINT kIdbSound = 170;
constexpr UINT kIdbStructure = 171;
constexpr DWORD kUnplayableBit = 0x20;
constexpr DWORD kFreeDropBit = 0x400;

// The items alive now, by the number their drags carry.
struct LiveItems {
  // Guards both the map and the counter.
  std::mutex lock;
  std::unordered_map<uint64_t, CLibraryItem*> items;
  // Counting starts at 1, so 0 is not handed out as a drag number.
  uint64_t next = 1;
};

// Built on first use, so items constructed during static initialisation already find it.
LiveItems& Live() {
  static LiveItems live;
  return live;
}

struct Box {
  short width, height;
  bool scaled;
};

// Kinds without a case get an empty box; Init turns those kinds away before it asks.
Box BoxOf(int kind) {
  switch (kind) {
    case CLibraryItem::kTexture: return {64, 64, true};
    case CLibraryItem::kCourseObject: return {48, 48, true};
    case CLibraryItem::kStructure: return {96, 96, true};
    case CLibraryItem::kSound: return {48, 48, false};
    case CLibraryItem::kPanorama: return {496, 56, false};
    case CLibraryItem::kBinary: return {32, 32, false};
    default: return {0, 0, false};
  }
}

// A DIB stored top-down has a negative height, so row counts go through here.
int Rows(const CDib& dib) { return dib.Height() < 0 ? -dib.Height() : dib.Height(); }

IDirect3DDevice7* CourseViewDevice() {
  return g_pObjectEditor != nullptr ? g_pObjectEditor->GetCourseViewDevice() : nullptr;
}

void DrawDib(CDC* dc, const CDib& dib, int x, int y, int width, int height) {
  dc->SetStretchBltMode(HALFTONE);
  dc->StretchDIBits(x, y, width, height, 0, 0, dib.Width(), Rows(dib), dib.Bits(),
                    reinterpret_cast<const BITMAPINFO*>(dib.Info()), DIB_RGB_COLORS, SRCCOPY);
  dc->SetBrushOrg(0, 0);
}

}  // namespace

// ---- CLibraryItem ----

CLibraryItem::CLibraryItem(int kind) : m_nKind(kind) {
  // The number is taken and the item entered under one lock, so items built on two threads cannot
  // share a number.
  LiveItems& live = Live();
  std::lock_guard<std::mutex> guard(live.lock);
  m_nDragId = live.next++;
  live.items[m_nDragId] = this;
}

CLibraryItem::~CLibraryItem() {
  LiveItems& live = Live();
  std::lock_guard<std::mutex> guard(live.lock);
  live.items.erase(m_nDragId);
}

// The lock covers only the lookup. The caller must use the pointer where the item cannot be
// deleted meanwhile.
CLibraryItem* CLibraryItem::FromDragId(uint64_t id) {
  LiveItems& live = Live();
  std::lock_guard<std::mutex> guard(live.lock);
  auto it = live.items.find(id);
  return it != live.items.end() ? it->second : nullptr;
}

// Some kinds share a cursor: holes use the course object's 241, water areas the tournament
// object's 272 and forests the texture's 206.
UINT CLibraryItem::CursorResourceOf(int kind) {
  switch (kind) {
    case kTexture: return 206;
    case kCourseObject: return 241;
    case kTournamentObject: return 272;
    case kStructure: return 204;
    case kSound: return 203;
    case kPanorama: return 169;
    case kShapeTemplate: return 205;
    case kPowerHole: return 241;
    case kPowerWater: return 272;
    case kPowerForest: return 206;
    default: return 0;
  }
}

HCURSOR CLibraryItem::GetCursor() {
  const UINT id = CursorResourceOf(m_nKind);
  CWinApp* app = AfxGetApp();
  return id != 0 && app != nullptr ? app->LoadCursor(id) : nullptr;
}

// The rectangle is in page coordinates; the window subtracts its scroll position itself.
void CLibraryItem::GetRect(CRect* rect) const {
  rect->SetRect(m_x, m_y, m_x + GetWidth(), m_y + GetHeight());
}

// Positions are kept in 16 bits, so they must lie between -32768 and 32767.
void CLibraryItem::SetPosition(int x, int y) {
  m_x = short(x);
  m_y = short(y);
}

// ---- CCatalogItem ----

bool CCatalogItem::s_bUseCachedThumbnails = true;

// Names the library by GUID only. m_pLibrary stays null, so Init and LoadImage return false and
// DrawInCell draws nothing for such an item.
CCatalogItem::CCatalogItem(int kind, const GUID& library, int index)
    : CLibraryItem(kind), m_guidLibrary(library), m_nItemIndex(index) {}

// The kind stays 0 until Init, and DrawInCell skips kind 0.
CCatalogItem::CCatalogItem(LibraryC* library) : m_pLibrary(library) {
  if (library != nullptr) m_guidLibrary = library->GetId();
}

// Kind and index are stored before the checks, so an item that is refused still carries them.
bool CCatalogItem::Init(int index, int kind, CLibrarySwapFile* cache, bool writing) {
  m_nKind = kind;
  m_nItemIndex = index;
  if (kind < kTexture || kind > kBinary || kind == kTournamentObject || kind == kShapeTemplate) return false;
  if (m_pLibrary == nullptr || index < 0) return false;
  const Box box = BoxOf(kind);
  m_nWidth = box.width;
  m_nHeight = box.height;
  m_bScaled = box.scaled ? 1 : 0;
  switch (kind) {
    case kStructure:
    case kSound:
    case kPanorama:
    case kBinary: {
      // For these kinds a null info record is what refuses the index; textures and objects compare
      // it with the library's count instead.
      const tagLayvaneInfo* info = kind == kStructure ? m_pLibrary->GetStructureInfo(index)
                                   : kind == kSound   ? m_pLibrary->GetSoundInfo(index)
                                   : kind == kPanorama ? m_pLibrary->GetPanInfo(index)
                                                       : m_pLibrary->GetBinaryInfo(index);
      if (info == nullptr) return false;
      // Sounds are exempt because LoadImage gives them a fixed bitmap. A structure needs a
      // thumbnail to be listed, and its fixed bitmap serves when that thumbnail does not load.
      if (kind != kSound && m_pLibrary->GetThumbnail(info, nullptr) == nullptr) return false;
      if (kind == kStructure) {
        m_strName = "Structure";
      } else if (kind == kSound) {
        m_strName = m_pLibrary->GetSoundDescription(index);
      } else if (kind == kPanorama) {
        GetString(kIdsPanoramas, m_strName);
      } else {
        m_strName = m_pLibrary->GetBinaryDescription(index);
      }
      CDib picture;
      // A picture that fails to load leaves the image size at 0 but does not refuse the item.
      if (LoadImage(picture)) {
        m_nImageWidth = short(std::min(picture.Width(), 0x7FFF));
        m_nImageHeight = short(std::min(Rows(picture), 0x7FFF));
      }
      return true;
    }
    default: break;
  }
  // Textures and objects.
  if (kind == kTexture) {
    if (index >= m_pLibrary->GetTextureCount()) return false;
    m_strName = m_pLibrary->GetTerrainTextureDescription(index);
  } else {
    if (index >= m_pLibrary->GetObjectCount()) return false;
    m_strName = m_pLibrary->GetCourseObjectDescription(index);
  }
  // An item made while writing keeps m_pThumbnail null and draws from the library's image. Append
  // can move the bytes as they grow, so a pointer taken now could go stale.
  if (cache != nullptr && writing) {
    // A texture without a picture is dropped, while an object stays listed without a cached
    // thumbnail.
    if (!WriteRecord(*cache) && kind == kTexture) return false;
  } else if (cache != nullptr) {
    size_t next = CLibrarySwapFile::npos;
    // Items built in the order of their records match at the first try: after record 4 matches,
    // m_nExpected is 5 and only record 5 is tested. On a miss the search starts over from record
    // 0.
    if (cache->m_nExpected != CLibrarySwapFile::npos) {
      next = FindRecord(*cache, cache->m_nExpected, true);
      if (next == CLibrarySwapFile::npos) next = FindRecord(*cache, 0, false);
    } else {
      next = FindRecord(*cache, 0, false);
      // The records were all written together: a texture without one was not listed then.
      if (next == CLibrarySwapFile::npos && kind == kTexture) return false;
    }
    // A miss stores npos here, so the next item searches from the start.
    cache->m_nExpected = next;
  }
  // This must follow the cache step, because the flags come from the matched record or from
  // LoadImage inside WriteRecord. The free-drop flag alone adds nothing to the name.
  if (kind == kTexture && m_bUnplayable) {
    CString suffix;
    GetString(m_bFreeDrop ? kIdsUnplayableFreeDrop : kIdsUnplayable, suffix);
    m_strName += suffix;
  }
  return true;
}

size_t CCatalogItem::FindRecord(const CLibrarySwapFile& cache, size_t from, bool firstOnly) {
  const size_t count = cache.GetRecordCount();
  // Starting at the end is allowed: with 5 records and from 5, last is 5 and the loop does not
  // run.
  const size_t last = firstOnly ? std::min(from + 1, count) : count;
  for (size_t i = from; i < last; ++i) {
    const CLibrarySwapFile::Record& r = cache.GetRecord(i);
    // Texture 3 and object 3 share an index, so the kind has to match as well.
    if (r.index != DWORD(m_nItemIndex) || r.kind != DWORD(m_nKind)) continue;
    m_nImageWidth = short(std::min<int>(r.width, 0x7FFF));
    m_nImageHeight = short(std::min<int>(r.height, 0x7FFF));
    m_bUnplayable = r.unplayable;
    m_bFreeDrop = r.freeDrop;
    // Points into the cache's buffer and owns nothing. Anything that refills or extends that
    // buffer makes the pointer stale.
    m_pThumbnail = cache.Data() + r.header;
    m_nThumbnailSize = r.size;
    return i + 1;
  }
  return CLibrarySwapFile::npos;
}

// On null LoadImage hands the library's data on as it is, so null covers both an uncompressed
// texture and one that cannot be unpacked.
BYTE* CCatalogItem::UnpackObjectTexture(int textureIndex, const BYTE* data) {
  if (m_pLibrary == nullptr || data == nullptr) return nullptr;
  const tagTerrainInfoSection* full = m_pLibrary->GetFullTextureInfo(textureIndex);
  if (full == nullptr || (full->renderProps & tagTerrainInfoSection::kCompressedSurfaceBit) == 0) return nullptr;
  // The size comes from the block's own checked header, never from a bare word in front.
  TextureBlock block;
  std::string error;
  if (!ReadTextureBlock(data, kTextureBlockOwnSize, &block, &error) || block.size == 0) return nullptr;
  auto out = std::make_unique<BYTE[]>(block.size);
  if (!DecompressDXT(block, out.get(), block.size)) return nullptr;
  return out.release();
}

bool CCatalogItem::LoadImage(CDib& image) {
  if (m_pLibrary == nullptr) return false;
  switch (m_nKind) {
    case kTexture:
    case kCourseObject: {
      // Once an item has a cached thumbnail, its result is final; a failed load does not fall back
      // on the library.
      if (s_bUseCachedThumbnails && m_pThumbnail != nullptr) return image.LoadSwapData(m_pThumbnail, m_nThumbnailSize) != FALSE;
      if (m_nKind == kTexture) {
        BYTE* data = m_pLibrary->GetTexture(WORD(m_nItemIndex));
        if (data == nullptr || !image.LoadTexture(data, CourseViewDevice(), false)) return false;
        // WriteRecord relies on the flags set here, so it loads the picture before it appends. For
        // example typeBits 0x420 sets both flags and 0x400 only the free-drop one. A full-size
        // draw leaves them alone.
        if (s_bUseCachedThumbnails) {
          const tagTerrainInfo* info = m_pLibrary->GetTerrainInfo(m_nItemIndex, 0);
          const DWORD flags = info != nullptr ? info->typeBits : 0;
          m_bUnplayable = (flags & kUnplayableBit) ? 1 : 0;
          m_bFreeDrop = (flags & kFreeDropBit) ? 1 : 0;
        }
        return true;
      }
      // An object is shown by the texture of its first group, so one without groups has no
      // picture.
      tagPolyObject* small = m_pLibrary->GetSmallObject(m_nItemIndex);
      if (small == nullptr || small->numGroups <= 0) return false;
      const LONG texture = small->Group(0).texture;
      // GetTexture is given a 16-bit number; without this check texture 65536 would be cut to 0
      // and show another picture.
      if (texture < 0 || texture > 0xFFFF) return false;
      BYTE* data = m_pLibrary->GetTexture(WORD(texture));
      if (data == nullptr) return false;
      // Has to live until LoadObject returns, since that call may read from it.
      std::unique_ptr<BYTE[]> unpacked(UnpackObjectTexture(int(texture), data));
      return image.LoadObject(unpacked ? unpacked.get() : data, CourseViewDevice()) != FALSE;
    }
    case kStructure: {
      DWORD size = 0;
      const BYTE* picture = m_pLibrary->GetThumbnail(m_pLibrary->GetStructureInfo(m_nItemIndex), &size);
      if (picture != nullptr && image.LoadThumbnail(picture, size)) return true;
      return image.Load(kIdbStructure, nullptr) != FALSE;
    }
    case kSound: return image.Load(kIdbSound, nullptr) != FALSE;
    case kPanorama:
    case kBinary: {
      DWORD size = 0;
      const tagLayvaneInfo* info =
          m_nKind == kPanorama ? m_pLibrary->GetPanInfo(m_nItemIndex) : m_pLibrary->GetBinaryInfo(m_nItemIndex);
      const BYTE* picture = m_pLibrary->GetThumbnail(info, &size);
      return picture != nullptr && image.LoadThumbnail(picture, size);
    }
    default: return false;
  }
}

bool CCatalogItem::WriteRecord(CLibrarySwapFile& cache) {
  CDib picture;
  if (!LoadImage(picture) || picture.IsEmpty()) return false;
  const int width = picture.Width(), height = Rows(picture);
  int thumbWidth = width, thumbHeight = height;
  // This also enlarges: a 32x32 texture becomes 64x64. The record's width and height still give
  // the full image, not the thumbnail.
  if (m_bScaled) FitIntoBox(width, height, m_nWidth, m_nHeight, &thumbWidth, &thumbHeight);
  std::vector<BYTE> record;
  if (!texture_cache::MakeThumbnailRecord(&picture, thumbWidth, thumbHeight, record)) return false;
  m_nImageWidth = short(std::min(width, 0x7FFF));
  m_nImageHeight = short(std::min(height, 0x7FFF));
  const bool ok = cache.Append(DWORD(m_nItemIndex), DWORD(m_nKind), WORD(std::min(width, 0xFFFF)),
                               WORD(std::min(height, 0xFFFF)), m_bUnplayable, m_bFreeDrop, record.data(), record.size());
  return ok;
}

void CCatalogItem::DrawInCell(CDC* dc, CPoint origin) {
  if (dc == nullptr || m_pLibrary == nullptr || m_nKind == 0) return;
  CDib picture;
  if (!LoadImage(picture) || picture.IsEmpty()) return;
  int width = picture.Width(), height = Rows(picture);
  // Fills in the size for an object that has none yet, such as one whose record could not be made.
  if (m_nKind == kCourseObject && m_nImageWidth == 0 && m_nImageHeight == 0) {
    m_nImageWidth = short(std::min(width, 0x7FFF));
    m_nImageHeight = short(std::min(height, 0x7FFF));
  }
  // Only shrinks; a smaller picture keeps its size. The sides are passed by value, so they may
  // also receive the result.
  if (width > m_nWidth || height > m_nHeight) FitIntoBox(width, height, m_nWidth, m_nHeight, &width, &height);
  // Centres the picture in the box: one of 32x20 in a 48x48 box lies 24 - 16 = 8 from the left and
  // 24 - 10 = 14 from the top.
  const int x = origin.x + m_x + m_nWidth / 2 - width / 2;
  const int y = origin.y + m_y + m_nHeight / 2 - height / 2;
  DrawDib(dc, picture, x, y, width, height);
}

void CCatalogItem::Draw(CDC* dc) {
  if (dc == nullptr || m_nKind == kPanorama) return;
  // The flag is shared by all items and must be set back below. A return added in between would
  // leave later cells drawing from the library's images.
  s_bUseCachedThumbnails = false;
  CDib picture;
  if (LoadImage(picture) && !picture.IsEmpty()) DrawDib(dc, picture, 0, 0, picture.Width(), Rows(picture));
  s_bUseCachedThumbnails = true;
}
