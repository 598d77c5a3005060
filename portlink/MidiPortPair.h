#pragma once
// The process's one input port and one output port.

#include "MidiInPort.h"
#include "MidiOutPort.h"

class CMidiPortPair {
 public:
  CMidiPortPair() = default;
  // The output port goes first, then the input port with its thread.
  ~CMidiPortPair() {
    out_.Destroy();
    in_.Destroy();
  }

  CMidiInPort& In() { return in_; }
  CMidiOutPort& Out() { return out_; }
  // Kind 1 is the input port, anything else the output port.
  CMidiPort& ByKind(int32_t kind) {
    if (kind == CMidiPort::kInputKind) return in_;
    return out_;
  }

 private:
  CMidiInPort in_;
  CMidiOutPort out_;
};
