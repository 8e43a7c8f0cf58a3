/*
 * Translates references to an older product's library items into items of the libraries an open
 * document has. Begin must come first: it fills the kind table and the texture rotation that
 * MapTexture draws on, and lets AddRecord keep records. ConvertObjects then plants trees for the
 * sprites in the kept records, so the records must have been added before it runs. Texture and
 * sprite mappings are remembered in maps, which makes the result depend on the order in which
 * references arrive. End drops the document and the records, and CCourseConversionScope calls it
 * even when an exception leaves its scope.
 */
#include "model/convert/CCourseConverter.h"

#include <algorithm>
#include <cstring>

#include "base/utils/CGUIDUtils.h"
#include "model/objects/CLibObject.h"
#include "model/objects/CLibObjectInfo.h"
#include "model/objects/CObjectManager.h"
#include "model/services/CourseDocument.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/CTerrainTextureLookup.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Registry.h"
#include "turfdex/format/ContainerRecords.h"
#include "turfdex/library/LibraryC.h"

const char CCourseConverter::kOldLibrariesKey[] = "Software\\Kestrune On-Line\\DravikGolf\\3.0\\Libraries";
const DWORD CCourseConverter::kTerrainKinds[9] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x40, 0x1000, 0x2000, 0x80000000u};
// Exclusive upper bounds, which must stay ascending because HeightClass stops at the first one
// above the height.
const float CCourseConverter::kClassLimits[kHeightClasses] = {12.0f, 24.0f, 48.0f, 72.0f, 144.0f, 288.0f, 999999.9f};

namespace {

constexpr char kInsertDisc[] = "Please insert the Dravik2000 CD #2.";

// The older product's library file: the texture count and the table's offset in its header,
// 6-byte table entries whose bytes 2..5 locate a texture's 68-byte record, and the record's
// terrain-kind word.
constexpr ULONGLONG kHeaderBytes = 804;
constexpr ULONGLONG kTextureCountAt = 80;
constexpr ULONGLONG kTableOffsetAt = 228;
constexpr ULONGLONG kEntryBytes = 6;
constexpr ULONGLONG kEntryOffsetAt = 2;
constexpr ULONGLONG kRecordBytes = 68;
// The clamp also turns a negative count into an empty loop and keeps every number taken from the
// rotation within the WORD that MapTexture returns.
constexpr ULONGLONG kKindsAt = 40;

// Texture numbers are 16-bit.
int TextureCount(LibraryC* pLibrary) { return std::clamp(pLibrary->GetTextureCount(), 0, 0xFFFF); }

// Fails when the four bytes do not lie wholly inside the file. Callers build offsets from 32-bit
// values in 64-bit arithmetic, so the sum here cannot wrap. Exceptions from the file pass through
// to the caller.
bool ReadWordAt(CFile& file, ULONGLONG offset, DWORD* pValue) {
  if (offset + sizeof(DWORD) > file.GetLength()) return false;
  file.Seek(static_cast<LONGLONG>(offset), CFile::begin);
  return file.Read(pValue, sizeof(DWORD)) == sizeof(DWORD);
}

// The file an old library is registered with; empty when it is not.
CString OldLibraryFile(const GUID& library) {
  char name[64] = {};
  CGUIDUtils::StringFromGUID(library, name);
  const CString key = CString(CCourseConverter::kOldLibrariesKey) + "\\" + name;
  HKEY hKey = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return CString();
  char path[1024] = {};
  DWORD type = 0;
  // One byte is held back for the terminator added below, since registry string data may be stored
  // without one. A longer path makes the query fail and counts as not registered.
  DWORD size = sizeof path - 1;
  const LONG result = RegQueryValueEx(hKey, "FileName", nullptr, &type, reinterpret_cast<BYTE*>(path), &size);
  RegCloseKey(hKey);
  if (result != ERROR_SUCCESS || type != REG_SZ) return CString();
  path[std::min<DWORD>(size, sizeof path - 1)] = '\0';
  return CString(path);
}

}  // namespace

bool ConvertItem::operator==(const ConvertItem& other) const {
  return index == other.index && std::memcmp(&library, &other.library, sizeof library) == 0;
}

// Orders by the raw bytes of the GUID, then by number. The order has no meaning of its own, but it
// must agree with operator== because both serve as the identity of an item, here as a map key.
bool ConvertItem::operator<(const ConvertItem& other) const {
  const int c = std::memcmp(&library, &other.library, sizeof library);
  return c != 0 ? c < 0 : index < other.index;
}

namespace {
CCourseConverter* g_pCourseConverter = nullptr;
}

CCourseConverter* GetCourseConverter() {
  if (g_pCourseConverter == nullptr) g_pCourseConverter = new CCourseConverter;
  return g_pCourseConverter;
}

// The pointer is reset so that a later scope end finds no converter and a later GetCourseConverter
// makes a new one.
void DeleteCourseConverter() {
  delete g_pCourseConverter;
  g_pCourseConverter = nullptr;
}

CCourseConversionScope::~CCourseConversionScope() {
  // Tests the pointer instead of calling GetCourseConverter, so that leaving a scope does not
  // create a converter merely to end it.
  if (g_pCourseConverter != nullptr) g_pCourseConverter->End();
}

void CCourseConverter::End() {
  m_pDocument = nullptr;
  // The old objects are trees now, or were dropped.
  m_records.clear();
  // Must be emptied together with the records: the set holds bare addresses, and a later object
  // allocated at a freed address would be taken for a duplicate and reported as damage.
  m_owned.clear();
}

// The comparison is strict, so 11.9 gives class 0 and exactly 12 gives class 1. Heights at or
// above the last limit, and NaN, which fails every comparison, fall in the last class.
int CCourseConverter::HeightClass(float fHeight) {
  for (int c = 0; c < kHeightClasses; ++c) {
    if (fHeight < kClassLimits[c]) return c;
  }
  return kHeightClasses - 1;
}

void CCourseConverter::Begin(CCourseDocumentServices* pDocument) {
  m_pDocument = pDocument;
  m_textureMap.clear();
  m_rotation.clear();
  m_kindMap.clear();
  m_objectMap.clear();
  m_records.clear();
  m_owned.clear();
  m_infoTable = C2DObjectInfoArray();
  for (auto& c : m_classes) c.clear();
  // One step before the first library, so the first refill starts at library 0.
  m_nLibraryCursor = -1;
  m_bReduceAgreed = FALSE;
  m_nConverted = 0;
  if (m_pDocument == nullptr) return;
  const int nLibraries = m_pDocument->GetLibraryCount();
  // The first library in document order that has a texture of the kind supplies it. A kind that no
  // library offers gets no entry, so the table may be shorter than the list of kinds or empty.
  for (DWORD kind : kTerrainKinds) {
    for (int k = 0; k < nLibraries; ++k) {
      const int nTexture = CTerrainTextureLookup::FindTextureWithFlags(m_pDocument->GetLibraryAt(k), kind);
      if (nTexture >= 0) {
        m_kindMap.emplace_back(kind, ConvertItem{m_pDocument->GetLibraryGuid(k), static_cast<DWORD>(nTexture)});
        break;
      }
    }
  }
  // Has to follow the kind table, because the refill leaves out the textures that the table
  // already uses.
  RefillRotation();
}

bool CCourseConverter::IsKindTexture(const ConvertItem& texture) const {
  return std::any_of(m_kindMap.begin(), m_kindMap.end(), [&](const auto& entry) { return entry.second == texture; });
}

void CCourseConverter::RefillRotation() {
  const int nLibraries = m_pDocument != nullptr ? m_pDocument->GetLibraryCount() : 0;
  // Each library is tried at most once: when none has a texture left to give, the rotation
  // stays empty rather than going round for ever.
  for (int nTried = 0; nTried < nLibraries; ++nTried) {
    // The cursor survives between calls, so successive refills walk through the libraries and wrap
    // to the first. After a full round, textures that were given out before are given again.
    m_nLibraryCursor = m_nLibraryCursor + 1 >= nLibraries ? 0 : m_nLibraryCursor + 1;
    LibraryC* pLibrary = m_pDocument->GetLibraryAt(m_nLibraryCursor);
    if (pLibrary == nullptr) continue;
    const GUID guid = m_pDocument->GetLibraryGuid(m_nLibraryCursor);
    bool bAdded = false;
    const int nTextures = TextureCount(pLibrary);
    for (int i = 0; i < nTextures; ++i) {
      const ConvertItem texture{guid, static_cast<DWORD>(i)};
      if (pLibrary->IsTerrainTexture(i) && !IsKindTexture(texture)) {
        m_rotation.push_back(texture);
        bAdded = true;
      }
    }
    // One library is loaded per refill. With terrain textures 3, 5 and 8, of which 5 serves a
    // kind, 3 and 8 are pushed and then handed out from the back: 8, then 3.
    if (bAdded) return;
  }
}

bool CCourseConverter::TakeFromRotation(ConvertItem& texture) {
  if (m_rotation.empty()) RefillRotation();
  if (m_rotation.empty()) return false;
  texture = m_rotation.back();
  m_rotation.pop_back();
  return true;
}

bool CCourseConverter::ReadOldTextureKinds(const char* path, DWORD nIndex, DWORD* pKinds) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return false;
  // Every count and offset comes from the file: each is checked against its length.
  try {
    if (file.GetLength() < kHeaderBytes) return false;
    DWORD nTextures = 0;
    DWORD nTable = 0;
    if (!ReadWordAt(file, kTextureCountAt, &nTextures) || !ReadWordAt(file, kTableOffsetAt, &nTable)) return false;
    if (nIndex >= nTextures) return false;
    // With the table at 1000 and index 3 the entry starts at 1018 and its offset word at 1020; if
    // that word is 5000, the kinds are read at 5040. The 64-bit arithmetic keeps large values from
    // wrapping past the length checks.
    const ULONGLONG entry = ULONGLONG(nTable) + ULONGLONG(nIndex) * kEntryBytes;
    if (entry + kEntryBytes > file.GetLength()) return false;
    DWORD nRecord = 0;
    if (!ReadWordAt(file, entry + kEntryOffsetAt, &nRecord)) return false;
    if (ULONGLONG(nRecord) + kRecordBytes > file.GetLength()) return false;
    return ReadWordAt(file, ULONGLONG(nRecord) + kKindsAt, pKinds);
  } catch (CException* e) {
    // Framework exceptions are thrown by pointer and must be released by whoever catches them. An
    // unreadable file then counts as a texture of unknown kind.
    e->Delete();
    return false;
  }
}

// Fails when the library is not registered, the user cancels, the entry cannot be read or none of
// its kinds has a texture. MapTexture then falls back to the rotation.
bool CCourseConverter::MapByKind(const GUID& library, WORD nIndex, ConvertItem& mapped) {
  const CString path = OldLibraryFile(library);
  if (path.IsEmpty()) return false;
  // Asks again until the file opens or the user cancels. The probe is closed on leaving its block,
  // before the file is opened for reading.
  for (;;) {
    {
      CFile probe;
      if (probe.Open(path, CFile::modeRead | CFile::shareDenyWrite)) break;
    }
    if (AfxMessageBox(kInsertDisc, MB_OKCANCEL) != IDOK) return false;
  }
  DWORD kinds = 0;
  if (!ReadOldTextureKinds(path, nIndex, &kinds)) return false;
  // The table keeps the order of kTerrainKinds, so a texture with bits 0x6 takes the texture of
  // 0x2 if that kind has one, and otherwise that of 0x4.
  for (const auto& [kind, texture] : m_kindMap) {
    if ((kinds & kind) != 0) {
      mapped = texture;
      return true;
    }
  }
  return false;
}

void CCourseConverter::MapTexture(GUID& library, WORD& nIndex) {
  // Without libraries there is nothing to map to.
  if (m_pDocument == nullptr || m_pDocument->GetLibraryCount() <= 0) return;
  // Copied before the parameters are overwritten, as it becomes the key under which the mapping is
  // stored. A repeated reference thus neither prompts for the disc again nor uses up another
  // rotation texture.
  const ConvertItem old{library, nIndex};
  auto it = m_textureMap.find(old);
  if (it == m_textureMap.end()) {
    ConvertItem mapped;
    if (!MapByKind(library, nIndex, mapped) && !TakeFromRotation(mapped)) {
      // No library has a texture outside the kinds: a kind's texture serves, and without
      // any texture at all the old reference stays.
      if (m_kindMap.empty()) return;
      mapped = m_kindMap.front().second;
    }
    it = m_textureMap.emplace(old, mapped).first;
  }
  library = it->second.library;
  nIndex = static_cast<WORD>(it->second.index);
}

void CCourseConverter::AddRecord(CArchive& ar, DWORD dwValue) {
  if (m_pDocument == nullptr) {
    // No conversion was begun: the record is read past, as nothing will plant its objects.
    CConvertRecord record(dwValue);
    std::unordered_set<const CObject*> owned;
    record.Load(ar, owned);
    return;
  }
  // Stored before loading, so if Load throws, the objects read so far already have an owner.
  m_records.push_back(std::make_unique<CConvertRecord>(dwValue));
  m_records.back()->Load(ar, m_owned);
}

void CCourseConverter::BuildHeightClasses() {
  for (auto& c : m_classes) c.clear();
  const int nLibraries = m_pDocument != nullptr ? m_pDocument->GetLibraryCount() : 0;
  for (int k = 0; k < nLibraries; ++k) {
    LibraryC* pLibrary = m_pDocument->GetLibraryAt(k);
    if (pLibrary == nullptr) continue;
    const GUID guid = m_pDocument->GetLibraryGuid(k);
    const int nObjects = std::max(pLibrary->GetObjectCount(), 0);
    for (int i = 0; i < nObjects; ++i) {
      // An object without a model cannot be planted.
      const tagPolyObject* pModel = pLibrary->GetLargeObject(i);
      if (pModel == nullptr) continue;
      // The height is the model's vertical extent: from -2 to 30 is 32, which is class 2. Items
      // stay in library order, and ConvertObjects takes them from the front.
      m_classes[HeightClass(pModel->maxXYZ[1] - pModel->minXYZ[1])].push_back(ConvertItem{guid, static_cast<DWORD>(i)});
    }
  }
}

void CCourseConverter::ConvertObjects(CArchive& ar, CObjectManager* pManager) {
  // Read before anything can be skipped, so the archive moves past the table even when there is no
  // document or no record.
  m_infoTable.Serialize(ar);
  BuildHeightClasses();
  CTerrain* pRoot = m_pDocument != nullptr ? m_pDocument->GetRootTerrain() : nullptr;
  for (const auto& pRecord : m_records) {
    for (const C2DObject* pOld : pRecord->m_2DObjects) {
      // Compared unsigned, so a value such as 0xFFFFFFFF is refused before the conversion to int.
      if (pOld->m_nInfoIndex >= static_cast<DWORD>(m_infoTable.GetSize())) continue;
      const C2DObjectInfo& entry = m_infoTable[static_cast<int>(pOld->m_nInfoIndex)];
      const ConvertItem key{entry.Guid(), entry.ID()};
      auto it = m_objectMap.find(key);
      if (it == m_objectMap.end()) {
        // A sprite of height 60 starts in class 3 and moves down through 2, 1 and 0 while classes
        // are empty; taller classes are not tried. Only the first mapped sprite of a kind decides,
        // and later ones reuse its item whatever their height.
        int c = HeightClass(pOld->m_fHeight);
        while (c >= 0 && m_classes[c].empty()) --c;
        if (c < 0) continue;
        it = m_objectMap.emplace(key, m_classes[c].front()).first;
        // Each current object serves one sprite kind at most, so different old kinds become
        // different trees until the classes run out.
        m_classes[c].erase(m_classes[c].begin());
      }
      CTerrain* pTerrain = pRoot != nullptr ? pRoot->FindTerrainAt(pOld->m_x, pOld->m_y, pOld->m_z) : nullptr;
      if (pTerrain == nullptr || pManager == nullptr) continue;
      const ConvertItem& item = it->second;
      // A terrain was found, so there was a root and therefore a document: the pointer needs no
      // test here.
      LibraryC* pLibrary = m_pDocument->FindLibrary(item.library, TRUE);
      auto* pTree = new CTree();
      pTree->m_nInfoIndex = pManager->FindOrAddInfo(item.library, static_cast<int>(item.index), pLibrary,
                                                    CLibObjectInfo::kCourseObject);
      pTree->m_x = pOld->m_x;
      pTree->m_y = pOld->m_y;
      pTree->m_z = pOld->m_z;
      // The tree keeps the sprite's own height; the class only chose the model.
      pTree->m_fHeight = pOld->m_fHeight;
      pTree->SetRandomRotation();
      pTerrain->AddObject(pTree);
      ++m_nConverted;
    }
  }
}
