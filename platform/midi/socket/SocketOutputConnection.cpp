/*
 * Sends bytes over a non-blocking socket and sleeps in poll while the socket takes no more. A
 * private pipe interrupts that sleep: a waker sets the cancel flag first, then calls WakeUp, and
 * Send tests the flag on its next pass.
 */
#include "SocketOutputConnection.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "../MidiResult.h"

#ifndef MSG_NOSIGNAL
#define MSG_NOSIGNAL 0
#endif

CSocketOutputConnection::CSocketOutputConnection(int socketFd) : socket_(socketFd) {
#ifdef SO_NOSIGPIPE
  // Where send has no MSG_NOSIGNAL, a simulator that hung up must not end the program either.
  int on = 1;
  setsockopt(socket_, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
  fcntl(socket_, F_SETFL, fcntl(socket_, F_GETFL) | O_NONBLOCK);
  int pipeFds[2];
  // If the pipe cannot be made, both ends stay -1 and Send polls in steps of 50 ms instead, so it
  // still notices a cancel.
  if (pipe(pipeFds) == 0) {
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    for (int fd : pipeFds) {
      fcntl(fd, F_SETFD, FD_CLOEXEC);
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
  }
}

CSocketOutputConnection::~CSocketOutputConnection() {
  close(socket_);
  if (wakeRead_ >= 0) close(wakeRead_);
  if (wakeWrite_ >= 0) close(wakeWrite_);
}

int32_t CSocketOutputConnection::Send(const uint8_t* bytes, size_t count, const std::atomic<bool>& cancel) {
  size_t sent = 0;
  while (sent < count) {
    if (cancel) return kMidiError;
    ssize_t written = send(socket_, bytes + sent, count - sent, MSG_NOSIGNAL);
    if (written > 0) {
      sent += static_cast<size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd fds[2] = {{socket_, POLLOUT, 0}, {wakeRead_, POLLIN, 0}};
      if (poll(fds, wakeRead_ >= 0 ? 2 : 1, wakeRead_ >= 0 ? -1 : 50) < 0 && errno != EINTR) return kMidiError;
      // Emptying the pipe keeps an old wake-up from making every later poll return at once.
      if (fds[1].revents & POLLIN) {
        char drain[64];
        while (read(wakeRead_, drain, sizeof drain) > 0) {
        }
      }
      continue;
    }
    return kMidiError;  // the device hung up
  }
  return kMidiOk;
}

// The byte stays in the pipe, so a wake-up that comes just before poll is not lost; a full pipe
// needs no more bytes.
void CSocketOutputConnection::WakeUp() {
  if (wakeWrite_ < 0) return;
  char wake = 1;
  while (write(wakeWrite_, &wake, 1) < 0 && errno == EINTR) {
  }
}
