/*
 * Keeps a file of small terrain texture thumbnails and lists the textures in an owner-drawn combo
 * box. FillTextures first has the shared cache updated: the file is read and checked, records are
 * appended for libraries it does not hold, and the file is replaced. Each list entry then carries
 * the position of an item, and the item points into the cache's byte buffer instead of owning a
 * picture. Those pointers last only until the cache replaces or clears its buffer.
 */
#include "model/land/dialogs/CTexturePickerCombo.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/bitmaps/CDib.h"
#include "model/services/ObjectServices.h"
#include "model/services/StatusProgress.h"
#include "platform/mfc/CString.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Windows.h"
#include "turfdex/library/LibraryC.h"

namespace texture_cache {

namespace {

constexpr UINT kIdsCreatingThumbnails = 59107;
constexpr int kThumbnail = 32;
constexpr DWORD kUnplayableBit = 0x20;
constexpr DWORD kFreeDropBit = 0x400;
// Names the cache file; it must never change, or every user's thumbnails are made again.
constexpr const char* kFileGuid = "{6C1E0B7A-3F52-4D8B-9A61-2E7C4B90D5F3}";
// No thumbnail is larger; a header that says otherwise is damage.
constexpr long kMaxSide = 4096;

DWORD ReadDword(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }

// Low byte first, matching ReadDword: 0x00030002 is stored as 02 00 03 00.
void PutDword(std::vector<BYTE>& out, DWORD v) {
  for (int i = 0; i < 4; ++i) out.push_back(BYTE(v >> (8 * i)));
}

void PutDwordAt(std::vector<BYTE>& out, size_t at, DWORD v) {
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = BYTE(v >> (8 * i));
}

void PutGuid(std::vector<BYTE>& out, const GUID& g) {
  const BYTE* p = reinterpret_cast<const BYTE*>(&g);
  out.insert(out.end(), p, p + sizeof g);
}

bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool Holds(const std::vector<GUID>& list, const GUID& g) {
  for (const GUID& x : list)
    if (SameGuid(x, g)) return true;
  return false;
}

// Lets Parse report and leave in one statement; a caller that wants no reason passes null.
bool Fail(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

// The 32x32 thumbnail of texture i as the bytes of a record's bitmap header and pixels;
// a texture that does not decode gives the blank bitmap.
bool Thumbnail(LibraryC& library, int i, std::vector<BYTE>& out) {
  CDib decoded;
  IDirect3DDevice7* device = g_pObjectEditor != nullptr ? g_pObjectEditor->GetCourseViewDevice() : nullptr;
  BYTE* image = library.GetTexture(static_cast<WORD>(i));
  const bool ok = image != nullptr && decoded.LoadTexture(image, device, false) && !decoded.IsEmpty();
  // An undecodable texture still gives a record, so false here means that the drawing itself
  // failed.
  return MakeThumbnailRecord(ok ? &decoded : nullptr, kThumbnail, kThumbnail, out);
}

}  // namespace

// Gives the number of pixel bytes after a record's header, or 0 for a header that is refused.
// Writing and parsing both use it, so they agree on the size of a record.
size_t ThumbnailPixelBytes(const BYTE* header) {
  BITMAPINFOHEADER h;
  // Copied out because a header inside the file's bytes need not be aligned for the struct.
  std::memcpy(&h, header, sizeof h);
  if (h.biSize != sizeof(BITMAPINFOHEADER) || h.biPlanes != 1) return 0;
  const long w = h.biWidth;
  // A negative height marks a top-down bitmap; only its size matters here.
  const long ht = h.biHeight < 0 ? -static_cast<long>(h.biHeight) : h.biHeight;
  if (w <= 0 || w > kMaxSide || ht <= 0 || ht > kMaxSide) return 0;
  // A record has no place for a colour table, so formats that need a palette are refused.
  switch (h.biBitCount) {
    case 16: case 24: case 32: break;
    default: return 0;
  }
  // A 32x32 picture at 32 bits has rows of 128 bytes, 4096 in all. The side limit keeps the
  // largest result at 64 MiB.
  const size_t rows = size_t(ht) * size_t(DibRowBytes(static_cast<unsigned long long>(w), h.biBitCount));
  if (h.biSizeImage == 0) return rows;
  // A record with fewer bytes than its rows would be read past by whoever draws it.
  return h.biSizeImage >= rows ? h.biSizeImage : 0;
}

// Scales the picture into a bitmap of the screen's format and reads that back as header and
// pixels. A null or empty picture leaves it black. Bytes are appended to out only on success, so a
// failure leaves earlier records whole.
bool MakeThumbnailRecord(const CDib* picture, int width, int height, std::vector<BYTE>& out) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  HDC screen = GetDC(nullptr);
  if (!screen) return false;
  HDC memory = CreateCompatibleDC(screen);
  // Made from the screen's context: a new memory context holds a monochrome bitmap, and a bitmap
  // compatible with it would be monochrome too.
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(screen, width, height) : nullptr;
  bool ok = false;
  if (bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all{0, 0, width, height};
    FillRect(memory, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (picture != nullptr && !picture->IsEmpty()) {
      SetStretchBltMode(memory, HALFTONE);
      StretchDIBits(memory, 0, 0, width, height, 0, 0, picture->Width(),
                    picture->Height() < 0 ? -picture->Height() : picture->Height(), picture->Bits(),
                    reinterpret_cast<const BITMAPINFO*>(picture->Info()), DIB_RGB_COLORS, SRCCOPY);
    }
    // The bitmap must leave the context before it is deleted, because GDI does not delete a
    // selected one.
    SelectObject(memory, old);
    CDib small;
    if (small.Load(bitmap, memory) && !small.IsEmpty()) {
      BYTE header[kBitmapHeader] = {};
      std::memcpy(header, small.Info(), sizeof(BITMAPINFOHEADER));
      // The masks follow only a bit-field header; any other gets zeros there.
      if (small.Info()->biCompression == BI_BITFIELDS)
        std::memcpy(header + sizeof(BITMAPINFOHEADER), reinterpret_cast<const BYTE*>(small.Info()) + sizeof(BITMAPINFOHEADER), 12);
      const size_t n = ThumbnailPixelBytes(header);
      // The header's size must be covered by the pixels really held, or the copy would run past
      // them.
      if (n != 0 && n <= small.ImageSize()) {
        out.insert(out.end(), header, header + kBitmapHeader);
        out.insert(out.end(), small.Bits(), small.Bits() + n);
        ok = true;
      }
    }
    DeleteObject(bitmap);
  }
  if (memory) DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ok;
}

// The file holds the offset of the index, then the records, then the index: a count word and the
// library GUIDs. A record is a GUID, a texture index, two flag bytes, a bitmap header and its
// pixels. The result is filled only when everything fits; on failure it stays empty.
bool Parse(const std::vector<BYTE>& bytes, Parsed* out, std::string* why) {
  *out = Parsed{};
  if (bytes.size() < 8) return Fail(why, "too short");
  const size_t end = ReadDword(bytes.data());
  // The index needs at least its count word, so it starts no later than four bytes before the end.
  // The size test above keeps the subtraction from wrapping.
  if (end < 4 || end > bytes.size() - 4) return Fail(why, "index offset outside the file");
  // Libraries in the low half, records in the high half: 0x00030002 means 2 libraries and 3
  // records.
  const DWORD counts = ReadDword(bytes.data() + end);
  const size_t g = counts & 0xFFFF;
  const size_t r = counts >> 16;
  if (bytes.size() - end - 4 != g * sizeof(GUID)) return Fail(why, "index size does not match");
  Parsed p;
  p.end = end;
  for (size_t k = 0; k < g; ++k) {
    GUID guid;
    std::memcpy(&guid, bytes.data() + end + 4 + k * sizeof guid, sizeof guid);
    p.guids.push_back(guid);
  }
  size_t at = 4;
  for (size_t k = 0; k < r; ++k) {
    // The position never passes the index, because each record is checked before it advances; the
    // unsigned difference therefore cannot wrap.
    if (end - at < kRecordHead + kBitmapHeader) return Fail(why, "record past the index");
    Record rec;
    std::memcpy(&rec.guid, bytes.data() + at, sizeof rec.guid);
    rec.index = ReadDword(bytes.data() + at + 16);
    rec.unplayable = bytes[at + 20];
    rec.freeDrop = bytes[at + 21];
    if (rec.unplayable > 1 || rec.freeDrop > 1) return Fail(why, "bad flag byte");
    if (!Holds(p.guids, rec.guid)) return Fail(why, "record of a library the index does not hold");
    rec.header = at + kRecordHead;
    const size_t n = ThumbnailPixelBytes(bytes.data() + rec.header);
    if (n == 0) return Fail(why, "bad bitmap header");
    if (end - rec.header - kBitmapHeader < n) return Fail(why, "pixels past the index");
    rec.size = kBitmapHeader + n;
    at = rec.header + rec.size;
    p.records.push_back(rec);
  }
  // The records must end exactly where the index begins, so a wrong count or offset is noticed.
  if (at != end) return Fail(why, "bytes between the records and the index");
  *out = std::move(p);
  return true;
}

// Appends one record per terrain texture and returns how many, which the caller adds to the count
// in the index. Other textures are skipped but keep their numbers, so a record's index is the
// texture's index in its library.
int WriteTextureThumbnails(LibraryC& library, std::vector<BYTE>& out) {
  const int count = library.GetTextureCount();
  CStatusProgress progress(kIdsCreatingThumbnails, 1, count > 0 ? count : 1);
  const GUID guid = library.GetId();
  int written = 0;
  for (int i = 0; i < count; ++i) {
    if (!library.IsTerrainTexture(i)) continue;
    const tagTerrainInfo* info = library.GetTerrainInfo(i, 0);
    const DWORD flags = info != nullptr ? info->typeBits : 0;
    std::vector<BYTE> picture;
    // Without a drawing surface the records so far stand; the rest are made next time.
    if (!Thumbnail(library, i, picture)) break;
    // The picture is ready before the first byte is written, so no half record is left when it
    // fails.
    PutGuid(out, guid);
    PutDword(out, static_cast<DWORD>(i));
    out.push_back((flags & kUnplayableBit) ? 1 : 0);
    out.push_back((flags & kFreeDropBit) ? 1 : 0);
    out.insert(out.end(), picture.begin(), picture.end());
    ++written;
    progress.SetPos(i + 1);
  }
  return written;
}

// The first setting that is not empty wins: LAYVANE_HOME, XDG_CACHE_HOME, then .cache under HOME,
// or under the temporary folder without a HOME.
std::string SwapFolder() {
  // A home of its own (tests, scripted sessions) keeps its cache there too.
  const std::string own = Env("LAYVANE_HOME");
  if (!own.empty()) return (std::filesystem::path(own) / "cache" / "SwapFiles").string();
  std::string base = Env("XDG_CACHE_HOME");
  if (base.empty()) {
    const std::string home = Env("HOME");
    base = (home.empty() ? std::filesystem::temp_directory_path().string() : home) + "/.cache";
  }
  return (std::filesystem::path(base) / "layvane" / "SwapFiles").string();
}

std::string DefaultPath() { return (std::filesystem::path(SwapFolder()) / (std::string(kFileGuid) + ".lsw")).string(); }

Cache& Cache::Instance() {
  static Cache cache;
  return cache;
}

// Dropping what was read makes the next Update load from the new path; an empty path makes it use
// the default.
void Cache::SetPath(const std::string& path) {
  m_path = path;
  Forget();
}

void Cache::Forget() {
  m_read = false;
  m_bytes.clear();
  m_parsed = Parsed{};
}

// Writes a temporary file beside the target and renames it over, so a reader finds the old file or
// the new one, never a part. The process id keeps two running programs from writing to the same
// temporary file.
bool ReplaceFileWith(const std::string& path, const std::vector<BYTE>& bytes) {
  std::error_code ec;
  const std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  const std::string temp = path + ".new" + std::to_string(::getpid());
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushed before the test, so that a full disk shows up here and not after the rename.
    f.flush();
    if (!f) {
      f.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

bool Cache::Save(const std::vector<BYTE>& bytes) { return ReplaceFileWith(m_path, bytes); }

// Brings the cache in line with the libraries of the source. The new contents are built in a
// separate buffer and replace the old only after they parse, so an early return leaves the cache
// in memory as it was.
void Cache::Update(CTextureLibrarySource* source) {
  if (m_path.empty()) m_path = DefaultPath();
  m_rebuilt = false;
  m_written = 0;
  if (!m_read) {
    // Set even when there is no file, so the disk is read once until Forget or SetPath.
    m_read = true;
    std::ifstream f(m_path, std::ios::binary);
    std::vector<BYTE> bytes;
    if (f) bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    if (!bytes.empty() && Parse(bytes, &m_parsed)) {
      m_bytes = std::move(bytes);
    } else {
      // Missing, damaged or not ours: begin again; the file is replaced below.
      m_rebuilt = !bytes.empty();
      m_parsed = Parsed{};
      // These four bytes hold the place of the index offset, which is written once the records are
      // complete.
      m_bytes = {0, 0, 0, 0};
    }
  }
  std::vector<LibraryC*> missing;
  const int n = source != nullptr ? source->GetLibraryCount() : 0;
  std::vector<GUID> guids = m_parsed.guids;
  for (int i = 0; i < n; ++i) {
    LibraryC* library = source->GetLibraryAt(i);
    if (library == nullptr) continue;
    const GUID g = library->GetId();
    // The list also contains the libraries added in this loop, so one offered twice is written
    // once.
    if (Holds(guids, g)) continue;
    guids.push_back(g);
    missing.push_back(library);
  }
  if (missing.empty() && !m_rebuilt) return;
  // The count word has 16 bits for each number, so neither may exceed 65535.
  if (guids.size() > 0xFFFF) return;
  // The old records, the new ones after them, then the index.
  std::vector<BYTE> bytes(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(m_parsed.end));
  size_t records = m_parsed.records.size();
  for (LibraryC* library : missing) {
    records += static_cast<size_t>(WriteTextureThumbnails(*library, bytes));
    ++m_written;
  }
  if (records > 0xFFFF || bytes.size() > 0xFFFFFFF0u) return;
  // The buffer ends with the last record at this point, so its size is the offset of the index; it
  // must be taken before the index is appended.
  PutDwordAt(bytes, 0, static_cast<DWORD>(bytes.size()));
  PutDword(bytes, static_cast<DWORD>(guids.size() | (records << 16)));
  for (const GUID& g : guids) PutGuid(bytes, g);
  Parsed parsed;
  // Parsing the finished bytes checks them by the rules for a file and yields the record offsets
  // for the new buffer.
  if (!Parse(bytes, &parsed)) return;
  // A file that cannot be written still serves this run from memory.
  Save(bytes);
  // Thumbnail pointers taken from the old buffer end here; pickers have to be filled after this.
  m_bytes = std::move(bytes);
  m_parsed = std::move(parsed);
}

const Record* Cache::Find(const GUID& guid, WORD index) const {
  for (const Record& r : m_parsed.records)
    if (static_cast<WORD>(r.index) == index && SameGuid(r.guid, guid)) return &r;
  return nullptr;
}

}  // namespace texture_cache

// ---- the picker ----

bool TexturePickerItem::FindRecord(const GUID& g, WORD i, const texture_cache::Cache& cache) {
  // Set before the lookup, so an item without a record can still be found and chosen.
  guid = g;
  index = i;
  const texture_cache::Record* r = cache.Find(g, i);
  if (r == nullptr) return false;
  unplayable = r->unplayable;
  freeDrop = r->freeDrop;
  thumbnail = cache.Data() + r->header;
  thumbnailSize = r->size;
  return true;
}

BOOL CTexturePickerCombo::FillTextures(CTextureLibrarySource* source) {
  texture_cache::Cache& cache = texture_cache::Cache::Instance();
  cache.Update(source);
  // AddString can ask for an entry's height before its item data is set, so MeasureItem uses the
  // fixed height during the fill.
  m_bFilling = 1;
  m_nItemHeight = kFillItemHeight;
  const int n = source != nullptr ? source->GetLibraryCount() : 0;
  for (int l = 0; l < n; ++l) {
    LibraryC* library = source->GetLibraryAt(l);
    if (library == nullptr) continue;
    const std::string name = source->GetLibraryNameAt(l);
    const GUID guid = library->GetId();
    const int count = library->GetTextureCount();
    // Texture indexes are kept in a WORD, so the list stops at 65535.
    for (int i = 0; i < count && i <= 0xFFFF; ++i) {
      if (!library->IsTerrainTexture(i)) continue;
      auto item = std::make_unique<TexturePickerItem>();
      // A texture without a record is listed without a thumbnail.
      item->FindRecord(guid, static_cast<WORD>(i), cache);
      const char* description = library->GetTerrainTextureDescription(i);
      const std::string text =
          std::string(description != nullptr && *description ? description : "Texture") + " (" + name + ")";
      const int entry = AddString(text.c_str());
      if (entry < 0) continue;
      // The data is a position in m_items, not the entry number, so the link holds even if the
      // list orders its entries differently.
      SetItemData(entry, m_items.size());
      m_items.push_back(std::move(item));
    }
  }
  m_bFilling = 0;
  if (m_items.empty()) return FALSE;
  // Index -1 means the selection field, which is sized apart from the list entries.
  SetItemHeight(-1, static_cast<UINT>(m_nItemHeight + 4));
  SetCurSel(0);
  return TRUE;
}

const TexturePickerItem* CTexturePickerCombo::GetItem(int i) const {
  return i >= 0 && i < GetItemCount() ? m_items[static_cast<size_t>(i)].get() : nullptr;
}

// Null for any entry outside the list, including the -1 that stands for no selection. An error
// value from GetItemData is huge when unsigned, so the size test catches it.
const TexturePickerItem* CTexturePickerCombo::ItemOfEntry(int entry) const {
  if (entry < 0 || m_hWnd == nullptr || entry >= GetCount()) return nullptr;
  const DWORD_PTR data = GetItemData(entry);
  return data < m_items.size() ? m_items[data].get() : nullptr;
}

// The same index can occur in several libraries, so the GUID must match too. Without a match the
// current selection stays.
BOOL CTexturePickerCombo::SelectTexture(const GUID& guid, WORD index) {
  const int count = m_hWnd != nullptr ? GetCount() : 0;
  for (int e = 0; e < count; ++e) {
    const TexturePickerItem* item = ItemOfEntry(e);
    if (item != nullptr && item->index == index && std::memcmp(&item->guid, &guid, sizeof guid) == 0) {
      SetCurSel(e);
      return TRUE;
    }
  }
  return FALSE;
}

// Each output may be null, and none is touched when nothing is selected.
BOOL CTexturePickerCombo::GetSelectedTexture(GUID* guid, WORD* index, BYTE* unplayable) const {
  const TexturePickerItem* item = m_hWnd != nullptr ? ItemOfEntry(GetCurSel()) : nullptr;
  if (item == nullptr) return FALSE;
  if (guid) *guid = item->guid;
  if (index) *index = item->index;
  if (unplayable) *unplayable = item->unplayable;
  return TRUE;
}

void CTexturePickerCombo::MeasureItem(LPMEASUREITEMSTRUCT m) {
  if (m == nullptr) return;
  const TexturePickerItem* item = m_bFilling ? nullptr : GetItem(static_cast<int>(m->itemData));
  // The 4 extra pixels are the 2 pixel margins above and below the thumbnail in DrawItem: a height
  // of 32 gives 36.
  m->itemHeight = static_cast<UINT>((item != nullptr ? item->ThumbnailHeight() : m_nItemHeight) + 4);
}

void CTexturePickerCombo::DrawItem(LPDRAWITEMSTRUCT d) {
  if (d == nullptr || m_bFilling || d->hDC == nullptr) return;
  // An empty combo box sends an item id of all one bits; as an int that is -1, for which
  // ItemOfEntry gives null.
  const int entry = static_cast<int>(d->itemID);
  const TexturePickerItem* item = ItemOfEntry(entry);
  if (item == nullptr) return;
  const RECT& r = d->rcItem;
  CDib picture;
  // A missing or unreadable thumbnail leaves its space empty and the text is still drawn.
  if (item->thumbnail != nullptr && picture.LoadSwapData(item->thumbnail, item->thumbnailSize) && picture.Bits()) {
    SetStretchBltMode(d->hDC, HALFTONE);
    const int h = picture.Height() < 0 ? -picture.Height() : picture.Height();
    StretchDIBits(d->hDC, r.left + 2, r.top + 2, item->ThumbnailWidth(), item->ThumbnailHeight(), 0, 0,
                  picture.Width(), h, picture.Bits(), reinterpret_cast<const BITMAPINFO*>(picture.Info()),
                  DIB_RGB_COLORS, SRCCOPY);
  }
  CString text;
  GetLBText(entry, text);
  const bool selected = (d->itemState & ODS_SELECTED) != 0;
  if (selected) {
    SetTextColor(d->hDC, GetSysColor(COLOR_HIGHLIGHTTEXT));
    SetBkColor(d->hDC, GetSysColor(COLOR_HIGHLIGHT));
  } else {
    // Green is the ordinary case, red marks unplayable and blue free drop. The later test wins, so
    // a texture with both flags is blue.
    COLORREF colour = RGB(0, 128, 0);
    if (item->unplayable) colour = RGB(255, 0, 0);
    if (item->freeDrop) colour = RGB(0, 0, 255);
    SetTextColor(d->hDC, colour);
  }
  // The text starts 36 pixels in, clear of a 32 pixel thumbnail and its margins.
  TextOut(d->hDC, r.left + 36, r.top + 10, text, text.GetLength());
  // The colours are put back so that later drawing in the same context does not inherit them.
  if (selected) SetBkColor(d->hDC, GetSysColor(COLOR_WINDOW));
  SetTextColor(d->hDC, RGB(0, 0, 0));
}
