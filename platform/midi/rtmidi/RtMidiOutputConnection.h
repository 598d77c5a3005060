#pragma once
// One system output port, opened through a client of its own. A send that RtMidi refuses or warns
// about (the ALSA sequencer did not take the event), or one to a JACK port that is gone, fails;
// so does every send after it.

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
  explicit CRtMidiOutputConnection(bool jack);
  // In this order: the watch's client outlives RtMidi's (see JackServerMayAnswer), and the latch
  // outlives the client, as RtMidi may report while it closes.
  std::unique_ptr<CJackPortWatch> jackWatch_;  // on JACK only
  CRtMidiErrorLatch latch_{true};
  std::unique_ptr<RtMidiOut> output_;
  const bool jack_;
};
