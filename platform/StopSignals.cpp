/*
 * A signal handler records the first signal caught and writes a byte to a pipe, so both a poll of
 * StopSignal and a wait on the pipe's read end notice the stop. Clear resets the two together.
 */
#include "StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace {

volatile sig_atomic_t g_caught = 0;
int g_notifyWrite = -1;

void OnStopSignal(int signal) {
  // Later signals leave the first one in place, until Clear sets it back to 0.
  if (g_caught == 0) g_caught = signal;
  if (g_notifyWrite >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = write(g_notifyWrite, &byte, 1);
  }
}

}  // namespace

CStopSignals::CStopSignals() {
  int fds[2];
  if (pipe(fds) == 0) {
    for (int fd : fds) {
      fcntl(fd, F_SETFD, FD_CLOEXEC);
      // Non-blocking at both ends: a full pipe cannot hang the handler, and the read loop in Clear
      // ends once the pipe is empty.
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    notifyRead_ = fds[0];
    g_notifyWrite = fds[1];
  }
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Restarted, so the port library's threads and file writes never see an interrupted call.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  IgnoreFileSizeLimitSignal();
}

CStopSignals& CStopSignals::Install() {
  static CStopSignals signals;
  SetCurrentStopRequest(&signals);
  return signals;
}

int CStopSignals::StopSignal() { return g_caught; }

void CStopSignals::Clear() {
  g_caught = 0;
  char bytes[16];
  while (notifyRead_ >= 0 && read(notifyRead_, bytes, sizeof bytes) > 0) {
  }
}

void IgnoreFileSizeLimitSignal() { signal(SIGXFSZ, SIG_IGN); }
