// The kernel object behind a file handle, shared by the file functions and file mappings.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win32/Handles.h"

class FileHandleObject : public KernelObject {
 public:
  FileHandleObject(int fd, bool readable, bool writable, std::string path, bool deleteOnClose)
      : fd_(fd), readable_(readable), writable_(writable), path_(std::move(path)), deleteOnClose_(deleteOnClose) {}
  ~FileHandleObject() override;
  void OnClose() override;

  int fd() const { return fd_; }
  bool readable() const { return readable_; }
  bool writable() const { return writable_; }
  const std::string& path() const { return path_; }

 private:
  int fd_;
  bool readable_;
  bool writable_;
  std::string path_;
  bool deleteOnClose_;
};

// The largest size that a live file mapping of the file (device, inode) covers; 0 when the
// file is not mapped. Cutting a file below it is refused.
unsigned long long MappedSizeOfFile(unsigned long long device, unsigned long long inode);

// write() until all of data is out, retrying interrupted calls; false with errno set on failure.
bool WriteAllToFd(int fd, const char* data, std::size_t size);
