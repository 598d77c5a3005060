#pragma once
// One system input port, opened through a client of its own. RtMidi hands over messages (on the
// ALSA sequencer it joins the chunks of a long SysEx, on JACK the events of one); their bytes go
// to the sink, whose parser cuts them into messages again however they were split.

#include <RtMidi.h>

#include <memory>

#include "../MidiBackend.h"
#include "RtMidiErrorLatch.h"
#include "SystemMidiPorts.h"

class CRtMidiInputConnection : public IMidiInputConnection {
 public:
  static int32_t Open(const CSystemMidiPort& port, IMidiByteSink& sink, std::unique_ptr<IMidiInputConnection>& opened);
  ~CRtMidiInputConnection() override;

 private:
  CRtMidiInputConnection(std::unique_ptr<RtMidiIn> input, IMidiByteSink& sink);
  static void OnMessage(double deltaSeconds, std::vector<unsigned char>* message, void* user);

  CRtMidiErrorLatch latch_;  // before the client: RtMidi may report while it closes
  std::unique_ptr<RtMidiIn> input_;
  IMidiByteSink& sink_;
};
