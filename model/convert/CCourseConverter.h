// The conversion of an older product's course: while its terrain objects are read, every old
// terrain texture is mapped to a texture of the libraries the document has (by terrain kind
// where the old library file tells it, else from a rotation of the remaining textures), and
// each terrain object's old placed objects are kept; when the object table is read, every
// old sprite becomes a tree of a current library whose model is of a similar height. Each
// old texture or sprite kind is mapped once and the mapping reused.
#pragma once

#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "model/convert/ConvertRecord.h"
#include "model/objects/C2DObjectInfo.h"
#include "platform/win32/WinTypes.h"

class CArchive;
class CCourseDocumentServices;
class CObjectManager;
class LibraryC;

// A library item: its library's GUID and its number there.
struct ConvertItem {
  GUID library{};
  DWORD index = 0;

  bool operator==(const ConvertItem& other) const;
  bool operator<(const ConvertItem& other) const;
};

class CCourseConverter {
 public:
  // The registry key below HKEY_LOCAL_MACHINE whose sub-keys, named by library GUID, give
  // the older product's library files in their value "FileName".
  static const char kOldLibrariesKey[];
  // Terrain-kind bits in the order a kind is given its texture.
  static const DWORD kTerrainKinds[9];
  static constexpr int kHeightClasses = 7;
  static const float kClassLimits[kHeightClasses];

  CCourseConverter() = default;
  CCourseConverter(const CCourseConverter&) = delete;
  CCourseConverter& operator=(const CCourseConverter&) = delete;

  // Starts the conversion of a course for the document: every list and map is emptied, each
  // terrain kind takes the first texture of that kind the document's libraries offer, and
  // the rotation is filled.
  void Begin(CCourseDocumentServices* pDocument);
  // Replaces an old texture reference by its new one.
  void MapTexture(GUID& library, WORD& nIndex);
  // Reads a terrain object's record of old placed objects and keeps it with the value.
  void AddRecord(CArchive& ar, DWORD dwValue);
  // Reads the old object info table and plants a tree for every old sprite the records hold,
  // its item entered in the manager's table. Sprites without a current object of their
  // height class or a lower one, with an info index outside the table or outside every
  // terrain object are not converted.
  void ConvertObjects(CArchive& ar, CObjectManager* pManager);
  // The course is read (or its reading failed): the document is no longer held. The maps
  // stay until the next Begin.
  void End();

  // Set once the user agreed to reduce the detail of over-sized terrain objects.
  BOOL m_bReduceAgreed = FALSE;

  // What the conversion holds, for those who look.
  CCourseDocumentServices* GetDocument() const { return m_pDocument; }
  int GetRecordCount() const { return static_cast<int>(m_records.size()); }
  const CConvertRecord* GetRecord(int k) const { return m_records[static_cast<size_t>(k)].get(); }
  const C2DObjectInfoArray& GetObjectInfoTable() const { return m_infoTable; }
  int GetConvertedCount() const { return m_nConverted; }
  // The class a model of that height falls in.
  static int HeightClass(float fHeight);
  // The terrain-kind bits of an old library's texture; false when the file or its entry
  // cannot be read.
  static bool ReadOldTextureKinds(const char* path, DWORD nIndex, DWORD* pKinds);

 private:
  // Old texture reference to new, when the old library file is found and read.
  bool MapByKind(const GUID& library, WORD nIndex, ConvertItem& mapped);
  // The newest texture of the rotation, refilled first when empty; false when no library
  // has one to give.
  bool TakeFromRotation(ConvertItem& texture);
  void RefillRotation();
  bool IsKindTexture(const ConvertItem& texture) const;
  void BuildHeightClasses();

  CCourseDocumentServices* m_pDocument = nullptr;
  std::map<ConvertItem, ConvertItem> m_textureMap;
  std::vector<std::pair<DWORD, ConvertItem>> m_kindMap;
  std::vector<ConvertItem> m_rotation;
  int m_nLibraryCursor = -1;
  std::map<ConvertItem, ConvertItem> m_objectMap;
  C2DObjectInfoArray m_infoTable;
  std::vector<std::unique_ptr<CConvertRecord>> m_records;
  // Every old object the records own, so that none is owned twice.
  std::unordered_set<const CObject*> m_owned;
  std::vector<ConvertItem> m_classes[kHeightClasses];
  int m_nConverted = 0;
};

// The process-wide converter, made on first use.
CCourseConverter* GetCourseConverter();
// Deletes it (at exit).
void DeleteCourseConverter();

// Ends a conversion, if one was begun, when the reading of a course ends, however it ends.
class CCourseConversionScope {
 public:
  CCourseConversionScope() = default;
  ~CCourseConversionScope();
  CCourseConversionScope(const CCourseConversionScope&) = delete;
  CCourseConversionScope& operator=(const CCourseConversionScope&) = delete;
};
