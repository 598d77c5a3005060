#pragma once
// The paced exchanges with the device. Each sends its messages to the link's output device with
// the fixed waits the device needs and reports how it ended; none shows anything to the user.

#include <cstdint>
#include <functional>

#include "CMessageBuffer.h"

class CLumo8Link;

// The device acknowledges nothing it receives, so these waits are all the pacing there is.
inline constexpr uint32_t kBeforeRequestMs = 16;
inline constexpr uint32_t kAfterModeSwitchMs = 100;
inline constexpr uint32_t kBeforePatternListMs = 100;
inline constexpr uint32_t kBeforeDumpRequestMs = 128;
inline constexpr uint32_t kBetweenPatternHalvesMs = 200;
inline constexpr uint32_t kAfterPreambleMs = 200;
inline constexpr uint32_t kAfterBlockMs = 60;
inline constexpr uint32_t kAfterLastBlockMs = 400;

enum class HandshakeResult {
  Connected,             // a LUMO8 answered and is in bulk mode
  NoIdentityReply,       // nothing that looks like a LUMO8 answered
  BulkModeNotConfirmed,  // it answered but stays in a mode that refuses transfer
};

// Identity handshake and bulk mode on, once both ports are open.
HandshakeResult RunConnectionHandshake(CLumo8Link& link);
// Bulk mode off, confirmed: 1 when the device confirmed it.
int RunLeaveBulkMode(CLumo8Link& link);
// Bulk mode off at exit, no answer awaited.
void RunLeaveAtExit(CLumo8Link& link);
enum class ListResult {
  Received,
  NotReceived,  // no reply in time
  InputLost,    // the input port lost received data meanwhile, so a reply may be spoilt or gone
};

// The 320 list bytes of the Song List Reply into list320.
ListResult RunSongListExchange(CLumo8Link& link, uint8_t* list320);
// Both halves of the pattern list into the first 1024 bytes of list1040; Received when both came.
// What arrived before a failure stays in the list.
ListResult RunPatternListExchange(CLumo8Link& link, uint8_t* list1040);
// Sends a clear message with its waits.
void RunClearExchange(CLumo8Link& link, const CMessageBuffer& message);

enum class DumpResult {
  Complete,     // the device fell silent for 3000 ms after its last data message
  NoAnswer,     // no data message within 3000 ms of the request
  Stopped,      // the receiver asked to stop
  TooLong,      // still going when the time the dump could need at most was up
  Interrupted,  // the user asked the program to stop (the link's stop request)
  InputLost,    // the input port lost received data on the way (its buffer overran)
};

// Called with each message of a dump in the receive buffer (realtime bytes removed over the whole
// buffer); return false to stop receiving.
using DumpMessageHandler = std::function<bool(int32_t messageLength)>;

// Whether a message of a dump is the device's data (a bulk dump message of the LUMO8), as opposed
// to a message another device or program put on the same cable. Only data keeps a dump going.
bool IsDumpData(const uint8_t* message, int32_t length);

// The longest a dump of expectedBlocks blocks may take, from its request to its closing silence:
// the wait for the first block, every block at the wire's pace as if it filled a whole 208-byte
// record, the closing silence, and a margin of a quarter of that wire time plus 2 s for a loaded
// machine.
uint32_t DumpTimeLimitMs(int32_t expectedBlocks);

// Requests everything the device holds. buffer holds 208 bytes and is not cleared here, so each
// message lies over the bytes of the one before. expectedBlocks (from the lists) bounds the time.
DumpResult RunAllDataDump(CLumo8Link& link, int32_t expectedBlocks, uint8_t* buffer208,
                          const DumpMessageHandler& onMessage);
// Requests one song (0-19), received the same way.
DumpResult RunSongDump(CLumo8Link& link, int song, int32_t expectedBlocks, uint8_t* buffer208,
                       const DumpMessageHandler& onMessage);
