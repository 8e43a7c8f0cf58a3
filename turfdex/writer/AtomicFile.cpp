/*
 * Writes through a temporary file whose state lies in m_fd and m_temp. Open creates it, Write
 * appends to it, and Commit syncs, closes and renames it. Discard clears whatever of the two is
 * still set, so every path can call it.
 */
#include "turfdex/writer/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

std::string Describe(const std::string& path, int error) { return "cannot write " + path + ": " + std::strerror(error); }

}  // namespace

AtomicFile::AtomicFile(std::string path) : m_path(std::move(path)) {}

AtomicFile::~AtomicFile() { Discard(); }

// The descriptor and the name are tested apart because Commit may fail after closing the file,
// when only the name is left to remove.
void AtomicFile::Discard() {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  if (!m_temp.empty()) {
    ::unlink(m_temp.c_str());
    m_temp.clear();
  }
}

bool AtomicFile::Open(std::string* error) {
  Discard();
  m_failed = false;
  // The temporary lies beside the target, so that the rename stays on one file system.
  const size_t slash = m_path.rfind('/');
  // "a/b.txt" gives folder "a", "/b.txt" gives "/", and "b.txt" gives ".".
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : m_path.substr(0, slash));
  const std::string name = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
  if (name.empty()) {
    if (error != nullptr) *error = "cannot write " + m_path + ": no file name";
    return false;
  }
  std::string pattern = folder + "/." + name + ".XXXXXX";
  // mkstemp writes the chosen name over the X's, so it needs a writable, terminated buffer.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  m_fd = ::mkstemp(buffer.data());
  if (m_fd < 0) {
    if (error != nullptr) *error = Describe(m_path, errno);
    return false;
  }
  m_temp = buffer.data();
  // A file replaced keeps its permissions; a new one gets the usual ones.
  struct stat st {};
  // mkstemp creates the file for its owner alone, so the mode must be set; the mask drops the file
  // type bits.
  const mode_t mode = ::stat(m_path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  ::fchmod(m_fd, mode);
  return true;
}

bool AtomicFile::Write(const void* data, size_t size) {
  if (m_fd < 0 || m_failed) {
    return false;
  }
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    // One call may take fewer bytes than asked, so the loop goes on from where it stopped; an
    // interrupted call is repeated.
    const ssize_t n = ::write(m_fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      m_failed = true;
      m_errno = errno;
      return false;
    }
    p += n;
    size -= size_t(n);
  }
  return true;
}

bool AtomicFile::Commit(std::string* error) {
  if (m_fd < 0) {
    if (error != nullptr) *error = "cannot write " + m_path + ": the file is not open";
    return false;
  }
  // The first failure is the one reported. The sync comes before the rename, so the target's name
  // never leads to data not yet flushed.
  int failure = m_failed ? m_errno : 0;
  if (failure == 0 && ::fsync(m_fd) != 0) failure = errno;
  if (::close(m_fd) != 0 && failure == 0) failure = errno;
  // Cleared even when close failed, so that Discard does not close the descriptor twice.
  m_fd = -1;
  if (failure == 0 && ::rename(m_temp.c_str(), m_path.c_str()) != 0) failure = errno;
  if (failure != 0) {
    if (error != nullptr) *error = Describe(m_path, failure);
    Discard();
    return false;
  }
  m_temp.clear();
  return true;
}
