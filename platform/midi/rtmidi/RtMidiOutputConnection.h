#pragma once
// One system output port, opened through a client of its own. A send that RtMidi refuses, or one
// to a JACK port that is gone, fails; so does every send after it.

#include <RtMidi.h>

#include <memory>

#include "../MidiBackend.h"
#include "JackPortWatch.h"
#include "RtMidiErrorLatch.h"
#include "SystemMidiPorts.h"

class CRtMidiOutputConnection : public IMidiOutputConnection {
 public:
  static int32_t Open(const CSystemMidiPort& port, std::unique_ptr<IMidiOutputConnection>& opened);
  ~CRtMidiOutputConnection() override;

  // RtMidi hands the bytes to the system at once; nothing waits here that could be cancelled.
  int32_t Send(const uint8_t* bytes, size_t count, const std::atomic<bool>& cancel) override;
  void WakeUp() override {}

 private:
  explicit CRtMidiOutputConnection(std::unique_ptr<RtMidiOut> output);
  CRtMidiErrorLatch latch_;  // before the client: RtMidi may report while it closes
  std::unique_ptr<RtMidiOut> output_;
  std::unique_ptr<CJackPortWatch> jackWatch_;  // on JACK only
};
