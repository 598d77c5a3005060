#pragma once
// SIGINT, SIGTERM and SIGHUP turned into a stop request instead of the end of the process, and
// SIGXFSZ ignored, so that a write over the file size limit fails like a full disk does. One per
// program, installed by main before anything talks to a device. On Windows the console's Ctrl+C
// is SIGINT, Ctrl+Break SIGTERM, and a closed console, logoff or shutdown SIGHUP.

#include "StopRequest.h"

class CStopSignals final : public IStopRequest {
 public:
  // Installs the handlers (once; later calls return the same object); the object is the stop
  // request to hand to what runs transfers.
  static CStopSignals& Install();
  // The first of the three signals caught since Install, 0 while none was or before Install.
  static int Caught();

  // The first of the three signals caught, 0 while none was.
  int StopSignal() override;
  // Forgets the signal caught, for a program that goes on once the stopped transfer cleaned up.
  void Clear();
  // Reads what made NotifyFd readable, keeping the signal caught: for an event loop that heard it.
  void TakeNotifications();
  // Becomes readable when a signal is caught, for an event loop that wants to hear of it (POSIX;
  // -1 on Windows, where InstalledStopEvent is what to wait for).
  int NotifyFd() const { return notifyRead_; }

 private:
  CStopSignals();
  int notifyRead_ = -1;
};

// The installed handlers' NotifyFd, for a read that must end when a stop is asked for (poll it
// beside the input); -1 while CStopSignals::Install has not run, when the signals still end the
// process at once.
int InstalledStopNotifyFd();
// Windows: the event (a HANDLE) set while a stop is asked for; nullptr elsewhere and before Install.
void* InstalledStopEvent();

// SIGXFSZ ignored: a write over the file size limit then fails like a full disk instead of
// ending the program. Every program calls it first thing; CStopSignals::Install does it too.
void IgnoreFileSizeLimitSignal();
