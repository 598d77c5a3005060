#pragma once
// The simulated LUMO8 as the far end of the test rig's cable, on the rig's fake clock.

#include <string>

#include "LinkTestRig.h"
#include "Lumo8Device.h"

namespace linktest {

class CSimulatedDevice : public IFakeDevice {
 public:
  explicit CSimulatedDevice(sim::CLumo8Options options = {}) : model(options) {}
  // A device with the given faults, written as on lumo8-sim's command line.
  static sim::CLumo8Options WithFault(const std::string& fault) {
    sim::CLumo8Options options;
    std::string error;
    options.faults.Add(fault, error);
    return options;
  }

  void Receive(const Bytes& bytes, uint32_t nowMs) override { model.Receive(bytes, nowMs); }
  Bytes AdvanceTo(uint32_t nowMs) override { return model.AdvanceTo(nowMs); }

  sim::CLumo8Device model;
};

}  // namespace linktest
