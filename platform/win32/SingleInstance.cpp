/*
 * Lets one process per user hold the claim to a name by an exclusive flock, while later processes
 * pass it a string over a Unix socket in the same folder. The lock alone decides who is first; a
 * leftover socket file means nothing. The holder runs a thread that takes clients in turn, queues
 * their messages under a mutex, answers with one byte and wakes the message loop, so that
 * TakeInstanceMessage can fetch them on another thread. A process that finds the lock taken acts
 * as client and retries until a deadline.
 */
#include "platform/win32/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/win32/internal/WindowBackend.h"

namespace {

// A message from a later start is a path at most; anything longer is not ours.
constexpr size_t kMaxMessage = 64 * 1024;
// How long a later start waits for the first copy to answer, in total.
constexpr int kAnswerWaitMs = 5000;
constexpr char kAccepted = 'K';

// The mutex guards `messages` alone. The descriptors and the path need no lock because they are
// set before the thread starts and changed only after it is joined.
struct Listener {
  int lockFd = -1;
  int socketFd = -1;
  int stopPipe[2] = {-1, -1};
  std::string socketPath;
  std::thread thread;
  std::mutex mutex;
  std::deque<std::string> messages;
};

// Non-null while this process holds the claim. The pointer is read and written without a lock, so
// claiming, taking and releasing must not overlap on different threads.
Listener*& Current() {
  static Listener* listener = nullptr;
  return listener;
}

// Resetting to -1 through the reference makes a second call do nothing, so a number the system has
// since given to another file is not closed.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// A relative value counts as unset, just like a missing or empty one.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0]) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

// `sun_path` is a fixed array (108 bytes on Linux) that must also hold the terminator, so 107
// characters still fit. A longer path is refused, since a shortened one would name another file.
bool SocketAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  if (path.size() + 1 > sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Only a process of this user may talk to us.
bool SameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// Reads until the writer shuts its side, or until the message is too long; false on a fault.
bool ReadAll(int fd, std::string* text) {
  char buffer[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    // Without this wait a client that connects and stays silent would block the listening thread,
    // and with it ReleaseSingleInstance, for good.
    if (::poll(&p, 1, kAnswerWaitMs) <= 0) return false;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    // Checked before appending, so `text` never grows past the limit: exactly 65536 bytes pass,
    // one more fails.
    if (text->size() + static_cast<size_t>(n) > kMaxMessage) return false;
    text->append(buffer, static_cast<size_t>(n));
  }
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // MSG_NOSIGNAL turns a peer that has gone away into an error return; SIGPIPE would end the
    // process by default. A send may take only part of the data, hence the loop.
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void Listen(Listener* listener) {
  for (;;) {
    pollfd p[2] = {{listener->socketFd, POLLIN, 0}, {listener->stopPipe[0], POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Looked at before the socket, so waiting clients cannot delay a stop.
    if (p[1].revents != 0) return;
    if ((p[0].revents & POLLIN) == 0) continue;
    const int client = ::accept4(listener->socketFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::string message;
    if (SameUser(client) && ReadAll(client, &message)) {
      {
        // Queued before the answer goes out: a sender that reads the accepting byte can end,
        // knowing its message is in the queue. The lock is not held during the socket write.
        std::lock_guard<std::mutex> lock(listener->mutex);
        listener->messages.push_back(message);
      }
      WriteAll(client, &kAccepted, 1);
      GetWindowBackend().WakeUp();
    }
    ::close(client);
  }
}

// The caller must hold the lock file, otherwise the unlink below would remove the socket of a
// running copy.
bool StartListening(Listener* listener) {
  sockaddr_un address;
  if (!SocketAddress(listener->socketPath, &address)) return false;
  ::unlink(listener->socketPath.c_str());  // left by a copy that ended without cleaning up
  listener->socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener->socketFd < 0) return false;
  if (::bind(listener->socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::chmod(listener->socketPath.c_str(), 0600) != 0 || ::listen(listener->socketFd, 8) != 0 ||
      ::pipe2(listener->stopPipe, O_CLOEXEC) != 0) {
    CloseFd(listener->socketFd);
    return false;
  }
  // Started last, when both descriptors it polls exist.
  listener->thread = std::thread(Listen, listener);
  return true;
}

// kNobodyListens is the one result that SendToRunningInstance tries again; the others are final.
enum class Sent { kNobodyListens, kRefused, kTaken };

// One attempt to hand the message over.
Sent SendOnce(const std::string& path, const std::string& message) {
  sockaddr_un address;
  if (!SocketAddress(path, &address)) return Sent::kRefused;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Sent::kRefused;
  // Covers a socket file that is not there yet as well as one that is bound but not listening.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return Sent::kNobodyListens;
  }
  std::string answer;
  // The message carries no length, so shutting the write side marks its end; the other side's
  // ReadAll would otherwise wait until it times out. The read side stays open for the answer.
  const bool taken = SameUser(fd) && WriteAll(fd, message.data(), message.size()) && ::shutdown(fd, SHUT_WR) == 0 &&
                     ReadAll(fd, &answer) && answer.size() == 1 && answer[0] == kAccepted;
  ::close(fd);
  return taken ? Sent::kTaken : Sent::kRefused;
}

}  // namespace

std::string SingleInstanceFolder(const char* name) {
  std::filesystem::path folder;
  if (const char* home = std::getenv("LAYVANE_HOME"); home && home[0]) {
    folder = std::filesystem::path(home) / "run";
  } else if (std::string runtime = Env("XDG_RUNTIME_DIR"); !runtime.empty()) {
    folder = std::filesystem::path(runtime) / name;
  } else {
    std::string cache = Env("XDG_CACHE_HOME");
    if (cache.empty()) {
      const std::string home = HomeFolder();
      if (home.empty()) return {};
      cache = home + "/.cache";
    }
    folder = std::filesystem::path(cache) / name / "run";
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error)) return {};
  // Nobody else gets into the folder that holds the socket.
  ::chmod(folder.c_str(), 0700);
  return folder.string();
}

InstanceClaim ClaimSingleInstance(const char* name, const std::string& message) {
  // While a claim is held, a further call returns here without looking at the name or the message.
  if (Current()) return InstanceClaim::kFirst;
  const std::string folder = SingleInstanceFolder(name);
  if (folder.empty()) return InstanceClaim::kFailed;
  const std::string lockPath = folder + "/" + name + ".lock";
  const std::string socketPath = folder + "/" + name + ".socket";
  const int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd < 0) return InstanceClaim::kFailed;
  // LOCK_NB fails at once instead of waiting for the other copy to end. The system drops the lock
  // with its process, so a crash leaves the file behind but no claim.
  if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) {
    auto* listener = new Listener;
    listener->lockFd = lockFd;
    listener->socketPath = socketPath;
    // Without the socket later starts are not heard, but this copy still holds the claim.
    if (!StartListening(listener)) listener->socketPath.clear();
    Current() = listener;
    return InstanceClaim::kFirst;
  }
  // Saved first because close may overwrite errno.
  const int lockError = errno;
  ::close(lockFd);
  if (lockError != EWOULDBLOCK) return InstanceClaim::kFailed;
  return SendToRunningInstance(name, message) ? InstanceClaim::kHandedOver : InstanceClaim::kUnanswered;
}

bool SendToRunningInstance(const char* name, const std::string& message) {
  const std::string folder = SingleInstanceFolder(name);
  if (folder.empty()) return false;
  const std::string socketPath = folder + "/" + name + ".socket";
  // The first copy may have taken the lock a moment ago and not listen yet.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
  do {
    const Sent sent = SendOnce(socketPath, message);
    if (sent != Sent::kNobodyListens) return sent == Sent::kTaken;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

// Messages come out in order of arrival. An empty string is a valid message, so go by the return
// value and not by the text.
bool TakeInstanceMessage(std::string* message) {
  Listener* listener = Current();
  if (!listener) return false;
  std::lock_guard<std::mutex> lock(listener->mutex);
  if (listener->messages.empty()) return false;
  *message = std::move(listener->messages.front());
  listener->messages.pop_front();
  return true;
}

void ReleaseSingleInstance() {
  Listener* listener = Current();
  if (!listener) return;
  Current() = nullptr;
  // Not joinable when StartListening failed, as the claim is then held without a thread.
  if (listener->thread.joinable()) {
    const char stop = 0;
    if (::write(listener->stopPipe[1], &stop, 1) < 0) {
      // The pipe cannot be full or closed here; the thread sees the close below all the same.
    }
    listener->thread.join();
  }
  // Must come before the lock is let go: a new copy could otherwise bind its own socket at this
  // path and have it removed here.
  if (!listener->socketPath.empty()) ::unlink(listener->socketPath.c_str());
  CloseFd(listener->socketFd);
  CloseFd(listener->stopPipe[0]);
  CloseFd(listener->stopPipe[1]);
  CloseFd(listener->lockFd);  // the lock goes with its descriptor
  delete listener;
}
