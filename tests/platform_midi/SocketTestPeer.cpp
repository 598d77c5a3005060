/*
 * Runs a Unix socket server on a background thread that accepts connections and gathers what they
 * write, while the test thread sends bytes and waits for counts. mutex_ guards the connection
 * list, the received bytes and the two flags, which both threads use. A pipe interrupts the
 * thread's poll when a flag changes. Accepted descriptors stay in the list until the destructor
 * has joined the thread, so an index or descriptor copied earlier remains valid.
 */
#include "SocketTestPeer.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

CSocketTestPeer::CSocketTestPeer(std::string path) : path_(std::move(path)) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address starts zeroed and its last byte is never written, so the path stays terminated
  // even when it is cut.
  std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
  // bind fails when a file already exists at the path, so a leftover socket file has to go first.
  unlink(path_.c_str());
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd, 16) == 0) {
    listener_ = fd;
  } else if (fd >= 0) {
    close(fd);
  }
  int fds[2];
  // Non-blocking matters to the drain in Loop: it reads until read fails, and a blocking pipe
  // would hang it once empty.
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
  }
  // Started last, because Loop uses the listener and pipe descriptors without the lock.
  thread_ = std::thread([this] { Loop(); });
}

CSocketTestPeer::~CSocketTestPeer() {
  {
    // The flag must be set before the wake, since Loop looks at it at the top of its next pass.
    // The descriptors are closed after the join, when nothing polls them any more.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  Wake();
  thread_.join();
  for (int fd : connections_) close(fd);
  if (listener_ >= 0) close(listener_);
  unlink(path_.c_str());
  close(wakeRead_);
  close(wakeWrite_);
}

void CSocketTestPeer::Wake() {
  char byte = 1;
  // A full pipe may refuse the byte, but then unread bytes are already there to end the poll.
  [[maybe_unused]] ssize_t ignored = write(wakeWrite_, &byte, 1);
}

void CSocketTestPeer::Loop() {
  std::vector<bool> open;
  for (;;) {
    // Slot 0 is the pipe, slot 1 the listener, and connection i sits at i + 2. poll ignores a
    // negative descriptor, so a failed listener is skipped.
    std::vector<pollfd> fds = {{wakeRead_, POLLIN, 0}, {listener_, POLLIN, 0}};
    std::vector<int> connections;
    bool paused;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      // Works on a copy, so the lock is not held while poll waits.
      connections = connections_;
      paused = paused_;
    }
    open.resize(connections.size(), true);
    for (size_t i = 0; i < connections.size(); ++i)
      fds.push_back({connections[i], static_cast<short>(open[i] && !paused ? POLLIN : 0), 0});
    if (poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR) return;
    if (fds[0].revents & POLLIN) {
      char drain[64];
      while (read(wakeRead_, drain, sizeof drain) > 0) {
      }
    }
    if (fds[1].revents & POLLIN) {
      int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection >= 0) {
        std::lock_guard lock(mutex_);
        connections_.push_back(connection);
      }
    }
    // The copy leaves out a connection accepted just above; that one has no poll slot until the
    // next pass.
    for (size_t i = 0; i < connections.size(); ++i) {
      if (!(fds[i + 2].revents & (POLLIN | POLLHUP))) continue;
      uint8_t buffer[65536];
      ssize_t count = read(connections[i], buffer, sizeof buffer);
      if (count <= 0) {
        open[i] = false;  // kept open until the end, so Send never writes to a reused number
        continue;
      }
      std::lock_guard lock(mutex_);
      received_.insert(received_.end(), buffer, buffer + count);
    }
  }
}

// Counts connections accepted so far, including ones that have since hung up. A timeout of 0
// returns false without looking.
bool CSocketTestPeer::WaitForConnections(size_t count, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    {
      std::lock_guard lock(mutex_);
      if (connections_.size() >= count) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

void CSocketTestPeer::Send(const std::vector<uint8_t>& bytes) {
  std::vector<int> connections;
  {
    std::lock_guard lock(mutex_);
    connections = connections_;
  }
  for (int fd : connections) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      // May block while the far end does not read, so it runs outside the lock and Loop can go on
      // receiving. MSG_NOSIGNAL turns a closed far end into an error return instead of a SIGPIPE
      // that would end the test program.
      ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // a connection that only writes, or one that hung up
      sent += static_cast<size_t>(n);
    }
  }
}

bool CSocketTestPeer::WaitUntilTaken(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    std::vector<int> connections;
    {
      std::lock_guard lock(mutex_);
      connections = connections_;
    }
    // With no connections this stays true, so callers wait for the connection first.
    bool taken = true;
    for (int fd : connections) {
      int unread = 0;  // bytes sent on fd that the other end has not read yet
      if (ioctl(fd, SIOCOUTQ, &unread) != 0 || unread != 0) taken = false;
    }
    if (taken) {
      // read() has returned on the far side; the bytes still pass through its handler.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

std::vector<uint8_t> CSocketTestPeer::Received() {
  std::lock_guard lock(mutex_);
  return received_;
}

bool CSocketTestPeer::WaitForReceived(size_t count, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    {
      std::lock_guard lock(mutex_);
      if (received_.size() >= count) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

void CSocketTestPeer::PauseReading(bool paused) {
  {
    std::lock_guard lock(mutex_);
    paused_ = paused;
  }
  // Without the wake, a poll already under way would keep its old event mask for up to 1000 ms.
  Wake();
}

CTempSocketFolder::CTempSocketFolder() : folder_("lumo-midi") {
  // The environment belongs to the whole process, so the folder has to be set before the library
  // under test loads.
  setenv("LUMO_MIDI_SOCKET_DIR", folder_.Path().c_str(), 1);
}

CTempSocketFolder::~CTempSocketFolder() { unsetenv("LUMO_MIDI_SOCKET_DIR"); }
