#pragma once
// The system's MIDI ports as the device link lists them, with the simulator's sockets after them.

#include "PortList.h"

class CSystemPortList : public IPortList {
 public:
  int32_t InCount() const override;
  int32_t OutCount() const override;
  std::optional<std::string> InName(int32_t device) const override;
  std::optional<std::string> OutName(int32_t device) const override;
};
