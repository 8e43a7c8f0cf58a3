// A file kept mapped into memory for reading, with a write mode in which it is written
// through a plain handle and mapped again afterwards (thumbnail caches, swap files).
//
// Copies share the open file, its mapping and view; the last holder closes them, so a
// copy's view stays valid as long as that copy lives.
#pragma once

#include <memory>
#include <string>

#include "platform/win32/FileApi.h"
#include "platform/win32/WinTypes.h"

class FileMapperC {
 public:
  FileMapperC();
  // Takes over an open file and maps it.
  explicit FileMapperC(HANDLE file);
  // Creates the file when missing; opens it with writes denied to others (read-write with
  // the process-wide switch or a size above 0) and maps it, extended first to `size`.
  explicit FileMapperC(const char* fileName, DWORD size = 0);
  FileMapperC(const FileMapperC& other);
  // Shares the other's file, mapping and view; the requested size and write mode stay.
  FileMapperC& operator=(const FileMapperC& other);
  virtual ~FileMapperC();

  bool Create(const char* fileName, DWORD size = 0);
  // Files opened from now on are read-write and mapped writable; returns the old setting.
  static bool MakeReadWrite(bool readWrite);

  // The view plus offset (null without a view).
  BYTE* GetPointer(DWORD offset = 0) const;
  // The same, null unless `count` bytes from `offset` lie inside the file.
  BYTE* GetPointer(DWORD offset, DWORD count) const;
  bool IsFileMapped() const { return View() != nullptr; }
  DWORD GetSize() const { return m_size; }
  const std::string& GetPath() const { return m_path; }
  DWORD Position() const;
  bool FileExists() const;

  bool ReOpen();
  void Close();
  // Closes, then deletes the file.
  bool Remove();

  // Unmaps and reopens the file for handle access; mode 0 starts at the beginning, 2 at
  // the end, others where the file was.
  bool BeginWriteMode(int mode);
  DWORD Seek(LONG offset, DWORD origin);
  DWORD Read(void* buffer, DWORD count);
  DWORD Write(const void* buffer, DWORD count);
  // Cuts the file at its size, maps it again; true when the view kept its address, so
  // pointers into it stay good. False when not in write mode.
  bool EndWriteMode();
  bool IsInWriteMode() const { return m_writeMode != 0; }

  UINT GetDriveType() const;

 private:
  struct Handles;
  bool OpenAndMap(bool create);
  // The file becomes the only one held (not yet mapped); the size is read from it.
  void TakeFile(HANDLE file);
  // Read-write by the process-wide switch or a requested size.
  bool OpensReadWrite() const;
  HANDLE File() const;
  BYTE* View() const;

  std::shared_ptr<Handles> m_handles;
  DWORD m_size = 0;
  DWORD m_requestedSize = 0;
  std::string m_path;
  BYTE m_writeMode = 0;
  BYTE* m_viewBeforeWrite = nullptr;
};
