#include "turfdex/data/MappedDataManagerC.h"

#include <cstring>

#include "language/Language.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/FileMapping.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr UINT kDiskReadFailedText = 24951;
constexpr UINT kProductCaption = 24000;

// Tries a read, and after each failure asks the retry box; the user decides, since a read error
// may pass (a network drive coming back). The bound keeps a process that cannot ask anyone (no
// display and no scripted answer, where the box answers its default, Retry) from asking forever.
template <class Attempt>
bool RetryWhileUserAsks(Attempt&& attempt) {
  constexpr int kMaxAsks = 100;
  for (int asked = 0; asked < kMaxAsks; ++asked) {
    if (attempt()) return true;
    if (MB(kDiskReadFailedText, kProductCaption, MB_RETRYCANCEL | MB_ICONSTOP | MB_SYSTEMMODAL) != IDRETRY) {
      return false;
    }
  }
  return attempt();
}

}  // namespace

// ---- blocks ----

MappedDataManagerC::~MappedDataManagerC() { ReleaseBlocks(); }

bool MappedDataManagerC::Init(const char* path, const char* secondPath) {
  if (path == nullptr || ::GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) {
    SetError("the file does not exist");
    return false;
  }
  // The mapper would create a missing file; its existence was checked above.
  if (!m_file.Create(path, 0)) {
    SetError("the file cannot be opened");
    return false;
  }
  if (m_mapped == 0) {
    m_file.BeginWriteMode(0);
  }
  m_cdFlag = (secondPath != nullptr && *secondPath != 0 && m_file.GetDriveType() == DRIVE_CDROM) ? 1 : 0;
  return true;
}

bool MappedDataManagerC::ReadBlock(DWORD offset, DWORD size, BYTE* destination) {
  if (m_file.Seek(LONG(offset), FILE_BEGIN) != offset) {
    return false;
  }
  return m_file.Read(destination, size) == size;
}

BYTE* MappedDataManagerC::BlockOf(const tagDescriptor* descriptor) const {
  if (descriptor == nullptr || !descriptor->IsInRam()) {
    return nullptr;
  }
  auto it = m_blocks.find(descriptor);
  return it == m_blocks.end() ? nullptr : it->second;
}

bool MappedDataManagerC::LoadMemObject(tagDescriptor* descriptor) {
  if (descriptor == nullptr || descriptor->IsInRam()) {
    return false;
  }
  // A block flagged as kept elsewhere has nothing of this file to give: treat it as absent
  // rather than use whatever the stored field holds.
  if (descriptor->IsOnHD()) {
    SetError("the block is not kept in this file");
    return false;
  }
  if (ULONGLONG(descriptor->location) + descriptor->size > m_file.GetSize()) {
    SetError("a block lies outside the file");
    return false;
  }
  BYTE* block = nullptr;
  if (m_mapped == 0) {
    if (descriptor->loaded == 0) {
      m_loaded.Add(descriptor);
      descriptor->loaded = 1;
    }
    std::vector<BYTE>& copy = m_copies[descriptor];
    copy.assign(descriptor->size > 0 ? descriptor->size : 1, 0);
    // Cancel makes this load fail instead of ending the process, so an open course is not lost.
    if (!RetryWhileUserAsks([&] { return ReadBlock(descriptor->location, descriptor->size, copy.data()); })) {
      m_copies.erase(descriptor);
      SetError("a block could not be read");
      return false;
    }
    block = copy.data();
  } else {
    if (!RetryWhileUserAsks([&] { return (block = m_file.GetPointer(descriptor->location, descriptor->size)) != nullptr; })) {
      SetError("a block could not be read");
      return false;
    }
  }
  m_blocks[descriptor] = block;
  descriptor->SetLocToRam();
  return true;
}

BYTE* MappedDataManagerC::EnsureBlock(tagDescriptor* descriptor) {
  if (descriptor == nullptr) {
    return nullptr;
  }
  if (!descriptor->IsInRam()) {
    LoadMemObject(descriptor);
  }
  return BlockOf(descriptor);
}

int MappedDataManagerC::UnloadMemObject(tagDescriptor* descriptor) {
  if (descriptor == nullptr) {
    return 0;
  }
  m_copies.erase(descriptor);
  m_blocks.erase(descriptor);
  descriptor->RemoveFromRam();
  return 0;
}

void MappedDataManagerC::ReleaseBlocks() {
  for (int i = 0; i < m_loaded.GetSize(); ++i) {
    m_loaded[i]->loaded = 0;
  }
  m_loaded.RemoveAll();
  m_copies.clear();
  m_blocks.clear();
}

// ---- the header ----

MappedCourseC::~MappedCourseC() { Release(); }

bool MappedCourseC::Init(const char* path, const char* secondPath) {
  Release();
  if (!MappedDataManagerC::Init(path, secondPath)) {
    return false;
  }
  if (!ReadHeaders(m_file)) {
    Release();
    return false;
  }
  return true;
}

bool MappedCourseC::ReadHeaders(FileMapperC& file) {
  if (!file.IsFileMapped() && !file.IsInWriteMode()) {
    SetError("the file cannot be mapped");
    return false;
  }
  tagCourse head;
  std::memset(&head, 0, sizeof(head));
  file.Seek(0, FILE_BEGIN);
  if (file.Read(&head, sizeof(head)) != sizeof(head)) {
    SetError("the header is truncated");
    return false;
  }
  // The block size bounds the allocation: it may not exceed the file.
  if (head.headerSize < sizeof(tagCourse) || head.headerSize > file.GetSize()) {
    SetError("the header block size does not fit the file");
    return false;
  }
  std::vector<BYTE> block(head.headerSize, 0);
  file.Seek(0, FILE_BEGIN);
  if (file.Read(block.data(), head.headerSize) != head.headerSize) {
    SetError("the header block is truncated");
    return false;
  }
  std::string why;
  if (!HeaderView::Check(block.data(), block.size(), file.GetSize(), &why)) {
    SetError(why);
    return false;
  }
  m_headerBlock = std::move(block);
  m_view = HeaderView(m_headerBlock.data(), m_headerBlock.size());
  m_crc = CrcC(m_view.ComputeCRC());
  m_version = m_view.Header()->version;
  const char* name = m_view.Header()->name;
  m_name.assign(name, strnlen(name, sizeof(m_view.Header()->name)));
  return true;
}

int MappedCourseC::UnloadMemObject(tagDescriptor* descriptor) {
  if (descriptor != nullptr && (descriptor->loaded & 0x80) != 0) {
    descriptor->loaded = WORD(descriptor->loaded & ~0x80);  // offsets of patches are never converted here
  }
  return MappedDataManagerC::UnloadMemObject(descriptor);
}

void MappedCourseC::UnloadAllBlocks() {
  for (tagDescriptor* d = NextDescriptor(nullptr); d != nullptr; d = NextDescriptor(d)) {
    if (d->IsInRam()) {
      UnloadMemObject(d);
    }
  }
  // Blocks of descriptors the walk does not reach (the tables after the effect textures).
  std::vector<const tagDescriptor*> rest;
  for (const auto& entry : m_blocks) {
    rest.push_back(entry.first);
  }
  for (const tagDescriptor* d : rest) {
    UnloadMemObject(const_cast<tagDescriptor*>(d));
  }
  m_checked.clear();
}

BYTE* MappedCourseC::CheckedBlock(tagDescriptor* descriptor, BlockCheck check) {
  BYTE* block = EnsureBlock(descriptor);
  if (block == nullptr) {
    return nullptr;
  }
  const auto key = std::make_pair(static_cast<const tagDescriptor*>(descriptor), check);
  auto it = m_checked.find(key);
  if (it == m_checked.end()) {
    it = m_checked.emplace(key, check(block, descriptor->size)).first;
  }
  return it->second ? block : nullptr;
}

tagPolyObject* MappedCourseC::PolyObjectBlock(tagDescriptor* descriptor) {
  return reinterpret_cast<tagPolyObject*>(
      CheckedBlock(descriptor, [](const BYTE* block, DWORD size) { return ValidatePolyObject(block, size); }));
}

void MappedCourseC::Release() {
  if (m_view.IsValid()) {
    UnloadAllBlocks();
    Validate();
  }
  ReleaseBlocks();
  m_checked.clear();
  m_view = HeaderView();
  m_headerBlock.clear();
  m_version = -1;
  m_name.clear();
  m_file.Close();
}

const GUID* MappedCourseC::GetGUID() const { return m_view.IsValid() ? &m_view.Header()->guid : nullptr; }

void MappedCourseC::Invalidate() {
  if (m_view.IsValid()) {
    m_view.Header()->version = 0xFFFF;
  }
}

void MappedCourseC::Validate() {
  if (m_view.IsValid() && m_version >= 0) {
    m_view.Header()->version = WORD(m_version);
  }
}
