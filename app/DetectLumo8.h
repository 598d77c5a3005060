#pragma once
// Finds the pair of MIDI ports a LUMO8 answers on, for owners who do not know which is which.

#include <cstdint>
#include <optional>

#include "PortList.h"

struct CDetectedPorts {
  int32_t inIndex = -1;
  int32_t outIndex = -1;
};

// Sends the Identity Request on every OUT port while listening on every IN port in turn, pairs
// with the same product name first, and waits up to `replyWaitMs` for each answer. The port
// library must be bound and no command connected.
std::optional<CDetectedPorts> DetectLumo8(const IPortList& ports, uint32_t replyWaitMs = 500);
