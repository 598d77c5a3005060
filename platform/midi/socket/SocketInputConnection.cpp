/*
 * Reads raw bytes from a connected socket on its own thread and passes them to the sink. The
 * thread waits on the socket and on a wake-up pipe; the destructor, which owns the socket too,
 * wakes it, joins it and only then closes the descriptors.
 */
#include "SocketInputConnection.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

CSocketInputConnection::CSocketInputConnection(int socketFd, IMidiByteSink& sink)
    : socket_(socketFd), sink_(sink) {
  int pipeFds[2];
  if (pipe(pipeFds) == 0) {
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    fcntl(wakeRead_, F_SETFD, FD_CLOEXEC);
    fcntl(wakeWrite_, F_SETFD, FD_CLOEXEC);
  }
  // Started last, because the loop reads wakeRead_ without a lock.
  reader_ = std::thread([this] { ReadLoop(); });
}

CSocketInputConnection::~CSocketInputConnection() {
  if (wakeWrite_ >= 0) {
    char wake = 1;
    while (write(wakeWrite_, &wake, 1) < 0 && errno == EINTR) {
    }
  } else {
    // Without a pipe, shutting the socket down wakes poll and makes read return 0, which ends the
    // loop.
    shutdown(socket_, SHUT_RDWR);
  }
  // Waits for a sink call in progress, so the sink must not destroy the connection from inside
  // OnMidiBytes.
  reader_.join();
  close(socket_);
  if (wakeRead_ >= 0) close(wakeRead_);
  if (wakeWrite_ >= 0) close(wakeWrite_);
}

void CSocketInputConnection::ReadLoop() {
  uint8_t buffer[4096];
  for (;;) {
    pollfd fds[2] = {{socket_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    int ready = poll(fds, wakeRead_ >= 0 ? 2 : 1, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Looked at before the socket, so steady input cannot hold up the end. Without a pipe this
    // entry is not polled and its revents stays 0.
    if (fds[1].revents != 0) return;
    if (fds[0].revents == 0) continue;
    ssize_t count = read(socket_, buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (count <= 0) return;  // the device hung up: the cable is unplugged
    sink_.OnMidiBytes(buffer, static_cast<size_t>(count));
  }
}
