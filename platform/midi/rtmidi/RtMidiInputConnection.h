#pragma once
// One system input port, opened through a client of its own. RtMidi hands over messages (on the
// ALSA sequencer it joins the chunks of a long SysEx, on JACK the events of one); their bytes go
// to the sink, whose parser cuts them into messages again however they were split.

#include <RtMidi.h>

#include <memory>

#include "../MidiBackend.h"
#include "JackPortWatch.h"
#include "RtMidiErrorLatch.h"
#include "RtMidiInputLossWatch.h"
#include "SystemMidiPorts.h"

class CRtMidiInputConnection : public IMidiInputConnection {
 public:
  static int32_t Open(const CSystemMidiPort& port, IMidiByteSink& sink, std::unique_ptr<IMidiInputConnection>& opened);
  ~CRtMidiInputConnection() override;

 private:
  explicit CRtMidiInputConnection(IMidiByteSink& sink);
  static void OnMessage(double deltaSeconds, std::vector<unsigned char>* message, void* user);

  // In this order: the watch's client outlives RtMidi's (see JackServerMayAnswer), and the latch
  // outlives the client, as RtMidi may report while it closes.
  std::unique_ptr<CJackPortWatch> jackWatch_;  // on JACK only
  CRtMidiErrorLatch latch_;
  std::unique_ptr<RtMidiIn> input_;
  // On the ALSA sequencer: RtMidi's reports of an overrun, which reach std::cerr only.
  std::unique_ptr<CRtMidiInputLossWatch> lossWatch_;
  IMidiByteSink& sink_;
};
