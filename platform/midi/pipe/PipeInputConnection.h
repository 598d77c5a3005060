#pragma once
// Reads the simulator's MIDI OUT pipe on a thread of its own and passes every byte on.

#include <windows.h>

#include <thread>

#include "../MidiBackend.h"

class CPipeInputConnection : public IMidiInputConnection {
 public:
  CPipeInputConnection(HANDLE pipe, IMidiByteSink& sink);  // takes the pipe (opened overlapped) over
  ~CPipeInputConnection() override;

 private:
  void ReadLoop();

  HANDLE pipe_;
  HANDLE stop_;
  IMidiByteSink& sink_;
  std::thread reader_;
};
