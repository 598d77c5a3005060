#pragma once
// How long the rest of a transfer will take, from the link's fixed pacing: the device
// acknowledges nothing, so the waits are the whole schedule.

#include <cstdint>
#include <string>

enum class ETransferDirection { Send, Receive };

// Milliseconds still to go after `done` of `total` blocks: a send waits 60 ms after each block
// and 400 ms after the last; a dump arrives at the wire's pace (158 bytes at 31250 baud) and is
// over once the device has been silent for 3000 ms.
int64_t TransferMsLeft(ETransferDirection direction, int32_t done, int32_t total);

// "12 s left", "1 min 05 s left"; whole seconds, rounded up.
std::string FormatTimeLeft(int64_t milliseconds);
