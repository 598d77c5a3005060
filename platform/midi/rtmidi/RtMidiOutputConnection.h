#pragma once
// One system output port, opened through a client of its own.

#include <RtMidi.h>

#include <memory>

#include "../MidiBackend.h"

class CRtMidiOutputConnection : public IMidiOutputConnection {
 public:
  static int32_t Open(unsigned port, std::unique_ptr<IMidiOutputConnection>& opened);
  ~CRtMidiOutputConnection() override;

  // RtMidi hands the bytes to the system at once; nothing waits here that could be cancelled.
  int32_t Send(const uint8_t* bytes, size_t count, const std::atomic<bool>& cancel) override;
  void WakeUp() override {}

 private:
  explicit CRtMidiOutputConnection(std::unique_ptr<RtMidiOut> output);
  std::unique_ptr<RtMidiOut> output_;
};
