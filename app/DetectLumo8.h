#pragma once
// Finds the pair of MIDI ports a LUMO8 answers on, for owners who do not know which is which.

#include <cstdint>
#include <optional>

#include "AwaitReply.h"
#include "PortList.h"

class CLumo8Link;

struct CDetectedPorts {
  int32_t inIndex = -1;
  int32_t outIndex = -1;
};

// Sends the Identity Request on every OUT port while listening on every IN port in turn, pairs
// with the same product name first, and waits up to `replyWaitMs` for each answer. The wait is
// the one the connection's own handshake allows: a device busy for a moment (or a loaded
// machine) must not be taken for no device. Pairs that answer end the search at once. The link's
// port library must be bound and the link not connected; its receive ring and clock do the
// listening.
std::optional<CDetectedPorts> DetectLumo8(CLumo8Link& link, const IPortList& ports,
                                          uint32_t replyWaitMs = kReplySilenceMs);
