// The combo box in which a terrain texture is chosen: every terrain texture of every library
// of the course, each with a 32x32 thumbnail and "description (library)". Decoding a texture
// is slow, so the thumbnails live in one per-user cache file that is extended when a library
// it does not hold yet turns up, and is otherwise only read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/Controls.h"
#include "platform/win32/Guid.h"
#include "platform/win32/Messages.h"
#include "platform/win32/WinTypes.h"

class CDib;
class LibraryC;

// The libraries a picker lists, in the course's order. Null or empty: nothing to list.
class CTextureLibrarySource {
 public:
  virtual ~CTextureLibrarySource() = default;
  virtual int GetLibraryCount() = 0;
  // Null for a slot without a loaded library.
  virtual LibraryC* GetLibraryAt(int i) = 0;
  virtual std::string GetLibraryNameAt(int i) = 0;
};

// The same over a fixed list.
class CTextureLibraryList : public CTextureLibrarySource {
 public:
  struct Entry {
    std::string name;
    LibraryC* library = nullptr;
  };
  std::vector<Entry> entries;
  int GetLibraryCount() override { return static_cast<int>(entries.size()); }
  LibraryC* GetLibraryAt(int i) override { return entries[static_cast<size_t>(i)].library; }
  std::string GetLibraryNameAt(int i) override { return entries[static_cast<size_t>(i)].name; }
};

// The thumbnail cache file. Layout (little-endian): a 32-bit offset of the index, then the
// records one after the other, then the index: a word with the GUID count in its low and
// the record count in its high 16 bits, followed by the GUIDs in the order they were added.
// A record: library GUID (16), texture index (32 bits), unplayable byte, free-drop byte, a
// 40-byte bitmap header with three 32-bit colour masks, the pixel bytes.
namespace texture_cache {

constexpr size_t kRecordHead = 22;
constexpr size_t kBitmapHeader = 52;

struct Record {
  GUID guid{};
  DWORD index = 0;
  BYTE unplayable = 0;
  BYTE freeDrop = 0;
  // Offset of the 52-byte bitmap header inside the file, and the bytes it and its pixels take.
  size_t header = 0;
  size_t size = 0;
};

struct Parsed {
  std::vector<GUID> guids;
  std::vector<Record> records;
  // Where the index starts: the records' region is [4, end).
  size_t end = 4;
};

// Checks every offset, count and bitmap header against the bytes; false for a damaged or
// foreign file (a record of a library the index does not name counts as foreign).
bool Parse(const std::vector<BYTE>& bytes, Parsed* out, std::string* why = nullptr);

// Appends the records of one library's terrain textures; returns how many were written.
int WriteTextureThumbnails(LibraryC& library, std::vector<BYTE>& out);

// The bytes of the pixels that follow a 52-byte thumbnail header; 0 when the header is not
// one of a thumbnail (size, planes, sides up to 4096, 16, 24 or 32 bits, an image size that
// covers its rows).
size_t ThumbnailPixelBytes(const BYTE* header);

// Appends the 52-byte header and pixels of the picture stretched to width x height on the
// screen's format (null or empty: a black one); false when no bitmap could be made.
bool MakeThumbnailRecord(const CDib* picture, int width, int height, std::vector<BYTE>& out);

// The folder of the thumbnail caches: $XDG_CACHE_HOME (or ~/.cache)/layvane/SwapFiles, or
// $LAYVANE_HOME/cache/SwapFiles when that is set.
std::string SwapFolder();

// Writes the bytes beside the file and moves them over it once whole (folders made first);
// false, the file left as it was, when they could not be written.
bool ReplaceFileWith(const std::string& path, const std::vector<BYTE>& bytes);

// The cache file of this user: $XDG_CACHE_HOME (or ~/.cache)/layvane/SwapFiles/<guid>.lsw,
// or $LAYVANE_HOME/cache/SwapFiles/<guid>.lsw when that is set.
std::string DefaultPath();

// The process-wide cache: the file's bytes, read once and kept; extended (the whole file
// written anew beside the old one, then moved over it) when a library is missing.
class Cache {
 public:
  static Cache& Instance();
  // The file used from now on (tests); forgets what was read.
  void SetPath(const std::string& path);
  const std::string& Path() const { return m_path; }
  // Reads the file when it has not been read yet, rebuilds it when it is damaged or
  // foreign, and appends the records of the listed libraries it does not hold.
  void Update(CTextureLibrarySource* source);
  const Record* Find(const GUID& guid, WORD index) const;
  const BYTE* Data() const { return m_bytes.data(); }
  const Parsed& Contents() const { return m_parsed; }
  // What the last Update did, for whoever wants to know.
  bool WasRebuilt() const { return m_rebuilt; }
  int LibrariesWritten() const { return m_written; }
  void Forget();

 private:
  bool Save(const std::vector<BYTE>& bytes);
  std::string m_path;
  bool m_read = false;
  bool m_rebuilt = false;
  int m_written = 0;
  std::vector<BYTE> m_bytes;
  Parsed m_parsed;
};

}  // namespace texture_cache

struct TexturePickerItem {
  virtual ~TexturePickerItem() = default;
  // Takes the cached record of (guid, index); the flags and thumbnail stay empty when there
  // is none.
  bool FindRecord(const GUID& guid, WORD index, const texture_cache::Cache& cache);
  virtual int ThumbnailWidth() const { return 32; }
  virtual int ThumbnailHeight() const { return 32; }

  GUID guid{};
  WORD index = 0;
  // The 52-byte header and its pixels inside the cache, or null.
  const BYTE* thumbnail = nullptr;
  size_t thumbnailSize = 0;
  BYTE unplayable = 0;
  BYTE freeDrop = 0;
};

class CTexturePickerCombo : public CComboBox {
 public:
  enum : UINT { kControlId = 1087 };
  static constexpr int kFillItemHeight = 32;

  // Lists the terrain textures of the source's libraries; true when anything was listed,
  // then entry 0 is selected. A null source lists nothing.
  virtual BOOL FillTextures(CTextureLibrarySource* source);
  // Selects the first entry of that texture; false (the selection kept) when it is not listed.
  virtual BOOL SelectTexture(const GUID& guid, WORD index);
  // Writes nothing without a selection.
  virtual BOOL GetSelectedTexture(GUID* guid, WORD* index, BYTE* unplayable = nullptr) const;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  const TexturePickerItem* GetItem(int i) const;
  // The item of a combo entry, or null.
  const TexturePickerItem* ItemOfEntry(int entry) const;

 protected:
  BYTE m_bFilling = 0;
  int m_nItemHeight = kFillItemHeight;
  std::vector<std::unique_ptr<TexturePickerItem>> m_items;
};
