// One open container file and its blocks, loaded on demand (through the utility library's
// file mapper). In mapped mode a block is a
// view of the file mapping; in copy mode each block is read into memory of its own.
//
// A descriptor's pointer field keeps what the file stored; the address of a loaded block
// lives in this object's own table (BlockOf), so no pointer is ever written into a record.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <unordered_map>
#include <vector>

#include "turfdex/format/ContainerView.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/Sync.h"
#include "base/utils/CrcC.h"
#include "base/utils/FileMapperC.h"
#include "platform/win32/WinTypes.h"

class MappedDataManagerC : public CCriticalSection {
 public:
  MappedDataManagerC() = default;
  ~MappedDataManagerC() override;

  virtual bool Init(const char* path, const char* secondPath);
  // False when the block is already in memory or could not be read (see LastError).
  bool LoadMemObject(tagDescriptor* descriptor);
  virtual int UnloadMemObject(tagDescriptor* descriptor);

  // The loaded block of a descriptor, null when it is not in memory.
  BYTE* BlockOf(const tagDescriptor* descriptor) const;
  // Loads the block when needed; null when it cannot be had.
  BYTE* EnsureBlock(tagDescriptor* descriptor);

  FileMapperC& GetFilemap() { return m_file; }
  int CDFlag() const { return m_cdFlag; }
  bool IsMapped() const { return m_mapped != 0; }
  void SetMapped(bool mapped) { m_mapped = mapped ? 1 : 0; }
  int LoadedCount() const { return m_loaded.GetSize(); }
  const std::string& LastError() const { return m_error; }

 protected:
  // Reads a copy-mode block; false on a read error. Hosts and tests may read otherwise.
  virtual bool ReadBlock(DWORD offset, DWORD size, BYTE* destination);
  void ReleaseBlocks();
  void SetError(const std::string& text) { m_error = text; }

  FileMapperC m_file;
  CArray<tagDescriptor*, tagDescriptor*> m_loaded;
  std::unordered_map<const tagDescriptor*, BYTE*> m_blocks;
  std::unordered_map<const tagDescriptor*, std::vector<BYTE>> m_copies;
  int m_cdFlag = -1;
  int m_mapped = 1;
  std::string m_error;
};

class MappedCourseC : public MappedDataManagerC {
 public:
  MappedCourseC() = default;
  ~MappedCourseC() override;

  bool Init(const char* path, const char* secondPath) override;
  int UnloadMemObject(tagDescriptor* descriptor) override;
  virtual bool ReadHeaders(FileMapperC& file);
  virtual void UnloadData() = 0;

  void Release();
  const GUID* GetGUID() const;
  DWORD GetCRC() const { return m_view.IsValid() ? m_view.Header()->crc : 0; }
  DWORD ComputeCRC() const { return m_crc; }
  void Invalidate();
  void Validate();
  tagDescriptor* NextDescriptor(const tagDescriptor* descriptor) const { return m_view.NextDescriptor(descriptor); }

  const HeaderView& View() const { return m_view; }
  tagCourse* Header() const { return m_view.IsValid() ? m_view.Header() : nullptr; }
  int FileVersionWord() const { return m_version; }
  // The header's name, terminated even when the file's 40 bytes are not.
  const char* HeaderName() const { return m_name.c_str(); }

 protected:
  // Unloads every block the descriptor walk reaches (and forgets their checks).
  void UnloadAllBlocks();
  using BlockCheck = bool (*)(const BYTE* block, DWORD size);
  // The block of a descriptor once its layout passed `check`, which runs once per block and
  // check (the file does not change under a reader); null when the block cannot be had or
  // fails. Tables may share a start, so one block can be asked for as two kinds.
  BYTE* CheckedBlock(tagDescriptor* descriptor, BlockCheck check);
  // A poly object block, checked before anyone follows its offsets.
  tagPolyObject* PolyObjectBlock(tagDescriptor* descriptor);

  HeaderView m_view;
  std::vector<BYTE> m_headerBlock;
  CrcC m_crc;
  int m_version = -1;
  std::string m_name;
  // Blocks checked as one kind or another, with the result.
  std::map<std::pair<const tagDescriptor*, BlockCheck>, bool> m_checked;
};
