#include "StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <initializer_list>

namespace {

// Atomic rather than a volatile sig_atomic_t: the kernel may run the handler on any thread, the
// port library's among them, while the transfer reads it on the main one.
std::atomic<int> g_caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler must not take a lock");
int g_notifyWrite = -1;
std::atomic<int> g_notifyRead{-1};

void OnStopSignal(int signal) {
  int none = 0;
  g_caught.compare_exchange_strong(none, signal);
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
  g_notifyRead = signals.NotifyFd();
  return signals;
}

int CStopSignals::Caught() { return g_caught; }

int InstalledStopNotifyFd() { return g_notifyRead; }

void* InstalledStopEvent() { return nullptr; }

int CStopSignals::StopSignal() { return g_caught; }

void CStopSignals::Clear() {
  g_caught = 0;
  TakeNotifications();
}

void CStopSignals::TakeNotifications() {
  char bytes[16];
  while (notifyRead_ >= 0 && read(notifyRead_, bytes, sizeof bytes) > 0) {
  }
}

void IgnoreFileSizeLimitSignal() { signal(SIGXFSZ, SIG_IGN); }
