// A file written beside its target and renamed over it once it is whole and on disk, so
// that a failed write leaves the target as it was and no half-written file behind.
#pragma once

#include <cstddef>
#include <string>

class AtomicFile {
 public:
  // The target path (a POSIX path); nothing happens until Open.
  explicit AtomicFile(std::string path);
  // Removes the temporary file unless Commit succeeded.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool Open(std::string* error);
  // False once any write failed; later writes do nothing.
  bool Write(const void* data, size_t size);
  // Flushes, closes and renames over the target; false (and no file left) on any failure.
  bool Commit(std::string* error);

 private:
  void Discard();

  std::string m_path;
  std::string m_temp;
  int m_fd = -1;
  bool m_failed = false;
  int m_errno = 0;
};
