#pragma once
// Whether the user asked the program to stop (Ctrl+C, logout, a closed terminal). Long transfers
// poll it between messages, so they end at a message boundary and clean up instead of dying
// half way. Tests install their own.

class IStopRequest {
 public:
  virtual ~IStopRequest() = default;
  // The signal that asked for the stop (SIGINT, SIGTERM, SIGHUP), 0 while none did.
  virtual int StopSignal() = 0;
};

// The request in force; one that never asks to stop unless a program or test installed another.
IStopRequest& CurrentStopRequest();
void SetCurrentStopRequest(IStopRequest* request);  // nullptr restores the one that never stops
