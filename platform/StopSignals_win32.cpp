// Stop requests on Windows: the console's control events, which the system delivers on a thread
// of its own, set the caught signal and an event that a wait for input can wait on beside it.
#include "StopSignals.h"


// windows.h first: the other system headers need its types.
#include <windows.h>
#include <atomic>

namespace {

// The numbers the POSIX side reports, so exit codes (128 + signal) read the same everywhere.
constexpr int kInterrupt = 2;   // SIGINT
constexpr int kTerminate = 15;  // SIGTERM
constexpr int kHangUp = 1;      // SIGHUP

std::atomic<int> g_caught{0};
std::atomic<HANDLE> g_event{nullptr};

BOOL WINAPI OnControlEvent(DWORD type) {
  int signal = kHangUp;
  if (type == CTRL_C_EVENT) signal = kInterrupt;
  if (type == CTRL_BREAK_EVENT) signal = kTerminate;
  int none = 0;
  g_caught.compare_exchange_strong(none, signal);
  if (HANDLE event = g_event.load()) ::SetEvent(event);
  return TRUE;
}

}  // namespace

CStopSignals::CStopSignals() {
  g_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(OnControlEvent, TRUE);
}

CStopSignals& CStopSignals::Install() {
  static CStopSignals signals;
  return signals;
}

int CStopSignals::Caught() { return g_caught; }

int InstalledStopNotifyFd() { return -1; }

void* InstalledStopEvent() { return g_event.load(); }

int CStopSignals::StopSignal() { return g_caught; }

void CStopSignals::Clear() {
  g_caught = 0;
  if (HANDLE event = g_event.load()) ::ResetEvent(event);
}

// The event stays set while the stop is asked for: waits see it until Clear.
void CStopSignals::TakeNotifications() {}

// Windows has no file size limit signal.
void IgnoreFileSizeLimitSignal() {}
