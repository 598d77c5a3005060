#pragma once
// One system input port, opened through a client of its own. RtMidi hands over whole messages
// (System Exclusive included, reassembled from the sequencer's chunks); their bytes go to the sink.

#include <RtMidi.h>

#include <memory>

#include "../MidiBackend.h"

class CRtMidiInputConnection : public IMidiInputConnection {
 public:
  static int32_t Open(unsigned port, IMidiByteSink& sink, std::unique_ptr<IMidiInputConnection>& opened);
  ~CRtMidiInputConnection() override;

 private:
  CRtMidiInputConnection(std::unique_ptr<RtMidiIn> input, IMidiByteSink& sink);
  static void OnMessage(double deltaSeconds, std::vector<unsigned char>* message, void* user);

  std::unique_ptr<RtMidiIn> input_;
  IMidiByteSink& sink_;
};
