#pragma once
// Writes to the simulator's MIDI IN pipe. Writes are overlapped so that a Send waiting for a
// device that does not read can be woken and cancelled.

#include <windows.h>

#include "../MidiBackend.h"

class CPipeOutputConnection : public IMidiOutputConnection {
 public:
  explicit CPipeOutputConnection(HANDLE pipe);  // takes the pipe (opened overlapped) over
  ~CPipeOutputConnection() override;

  int32_t Send(const uint8_t* bytes, size_t count, const std::atomic<bool>& cancel) override;
  void WakeUp() override;

 private:
  HANDLE pipe_;
  HANDLE written_;
  HANDLE wake_;
};
