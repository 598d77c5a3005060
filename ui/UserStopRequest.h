#pragma once
// The window's stop request: a signal (Ctrl+C, logout) or the Cancel of a progress notice. Both
// stop a transfer at its next message in the same way; only a signal also ends the program.

#include <csignal>

#include "StopRequest.h"

class CUserStopRequest final : public IStopRequest {
 public:
  void SetSignals(IStopRequest& caught) { signals_ = &caught; }
  int StopSignal() override {
    if (const int caught = signals_->StopSignal()) return caught;
    // What Ctrl+C would have given, so every transfer cleans up as it does after one.
    return cancelled_ ? SIGINT : 0;
  }
  void Cancel() { cancelled_ = true; }
  // A new transfer starts unstopped.
  void Reset() { cancelled_ = false; }
  bool Cancelled() const { return cancelled_; }

 private:
  IStopRequest* signals_ = &NeverStopRequest();
  bool cancelled_ = false;
};
