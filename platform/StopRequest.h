#pragma once
// Whether the user asked the program to stop (Ctrl+C, logout, a closed terminal). Long transfers
// poll it between messages, so they end at a message boundary and clean up instead of dying
// half way. Whoever runs a transfer is handed the request to poll; tests make their own.

class IStopRequest {
 public:
  virtual ~IStopRequest() = default;
  // The signal that asked for the stop (SIGINT, SIGTERM, SIGHUP), 0 while none did.
  virtual int StopSignal() = 0;
};

// A request that never asks to stop, for whoever is given no other.
IStopRequest& NeverStopRequest();
