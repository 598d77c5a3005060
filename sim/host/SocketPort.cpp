/*
 * Carries MIDI bytes over a listening Unix stream socket. Open prepares the folder, clears away a
 * dead socket file and listens; Poll then does the waiting, reading and accepting, while Send
 * queues output per connection and Flush passes on what the system takes, at once or when Poll
 * sees room again. There is no locking, so the calls belong on one thread.
 */
#include "SocketPort.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

bool MakeFolders(const std::string& folder, std::string& error) {
  // Creates each level in turn: /a/b gives /a, then /a/b. Starting at 1 steps over the root slash.
  for (std::size_t at = 1; at <= folder.size(); ++at) {
    if (at != folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot create " + part + ": " + std::strerror(errno);
      return false;
    }
  }
  struct stat st {};
  // EEXIST is also the answer when a plain file has that name, so the end result is tested.
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = folder + " is not a folder";
    return false;
  }
  return true;
}

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

bool FillAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

CSocketPort::~CSocketPort() { Close(); }

std::string CSocketPort::SocketFolder() {
  if (const char* dir = std::getenv("LUMO_MIDI_SOCKET_DIR"); dir && *dir) return dir;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    return std::string(runtime) + "/lumodesk-midi";
  return "/tmp/lumodesk-midi-" + std::to_string(getuid());
}

bool CSocketPort::Open(const std::string& folder, const std::string& name, std::string& error) {
  if (!MakeFolders(folder, error)) return false;
  // Under the shared /tmp the folder must be ours, or someone else could read our traffic.
  struct stat st {};
  if (folder.rfind("/tmp/", 0) == 0 && stat(folder.c_str(), &st) == 0 && st.st_uid != getuid()) {
    error = folder + " belongs to another user";
    return false;
  }
  const std::string path = folder + "/" + name + ".sock";
  sockaddr_un address;
  if (!FillAddress(path, address)) {
    error = "the socket path " + path + " is too long";
    return false;
  }
  if (access(path.c_str(), F_OK) == 0) {
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Connecting succeeds only while some process listens; a file left by a dead one refuses.
    const bool alive = probe >= 0 && connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (probe >= 0) close(probe);
    if (alive) {
      error = path + " is in use by another simulator";
      return false;
    }
    // bind fails on a path that exists, even a dead socket's.
    unlink(path.c_str());
  }
  listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listenFd_, 16) != 0) {
    error = "cannot listen on " + path + ": " + std::strerror(errno);
    if (listenFd_ >= 0) close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  // Accept loops until accept4 fails; on a blocking socket it would hang there instead.
  SetNonBlocking(listenFd_);
  path_ = path;
  return true;
}

void CSocketPort::Accept() {
  for (;;) {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    connections_.push_back({fd, true, {}});
  }
}

bool CSocketPort::Poll(int timeoutMs, int wakeFd,
                       const std::function<void(std::span<const std::uint8_t>)>& received) {
  std::vector<pollfd> fds;
  fds.push_back({wakeFd, POLLIN, 0});
  fds.push_back({listenFd_, POLLIN, 0});
  for (const auto& c : connections_) {
    // POLLOUT is asked for only with bytes waiting; otherwise a writable connection would make
    // poll return at once each time.
    fds.push_back({c.fd, static_cast<short>(POLLIN | (c.queued.empty() ? 0 : POLLOUT)), 0});
  }
  if (poll(fds.data(), fds.size(), timeoutMs) <= 0) return true;
  if (fds[0].revents & POLLIN) return false;

  std::vector<int> gone;
  std::uint8_t buffer[4096];
  for (std::size_t i = 2; i < fds.size(); ++i) {
    if (fds[i].revents & POLLOUT) Flush(connections_[i - 2]);
    // A hangup or error is read too, since the read is what tells that the connection ended.
    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
    if (n > 0) {
      received(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      gone.push_back(fds[i].fd);
    }
  }
  // Removal waits until here because fds[i] pairs with connections_[i - 2]; erasing inside the
  // loop would shift the pairs.
  for (int fd : gone) {
    close(fd);
    std::erase_if(connections_, [fd](const CConnection& c) { return c.fd == fd; });
  }
  if (fds[1].revents & POLLIN) Accept();
  return true;
}

void CSocketPort::Send(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  for (auto& c : connections_) {
    if (!c.reads) continue;
    // With 1048570 bytes queued the room is 6, so a 10-byte chunk loses its last 4 bytes. New
    // bytes join the queue before any sending, which keeps their order.
    const std::size_t room = kMaxQueuedBytes - std::min(kMaxQueuedBytes, c.queued.size());
    c.queued.insert(c.queued.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(room, bytes.size())));
    Flush(c);
  }
}

void CSocketPort::Flush(CConnection& c) {
  while (c.reads && !c.queued.empty()) {
    // MSG_NOSIGNAL turns a broken pipe into EPIPE instead of a signal that would by default end
    // the process. After a partial send the rest moves to the front; when the system takes no
    // more, it waits for POLLOUT.
    const ssize_t n = send(c.fd, c.queued.data(), c.queued.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      c.queued.erase(c.queued.begin(), c.queued.begin() + n);
      continue;
    }
    // A connection that shut its reading side (an OUT port) answers EPIPE; it gets nothing more.
    if (n < 0 && (errno == EPIPE || errno == ECONNRESET)) {
      c.reads = false;
      c.queued.clear();
    }
    return;
  }
}

void CSocketPort::Close() {
  for (const auto& c : connections_) close(c.fd);
  connections_.clear();
  // The descriptor guards the unlink: after a failed Open it is -1, so another simulator's socket
  // file stays, and a second Close does nothing.
  if (listenFd_ >= 0) {
    close(listenFd_);
    listenFd_ = -1;
    unlink(path_.c_str());
  }
}
