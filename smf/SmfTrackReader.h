#pragma once
// Reading the events of one track chunk, for whichever store keeps them: the file model's event
// objects or an import's compact records.

#include <cstddef>
#include <cstdint>

#include "SmfReadFlaws.h"
#include "SmfReadPosition.h"

class ISmfEventSink {
 public:
  virtual ~ISmfEventSink() = default;
  // One event the reader keeps: its time (scaled as asked), its bytes with the status byte, and
  // where its delta starts in the file. false when there is no memory for it.
  virtual bool Keep(int32_t time, const uint8_t* bytes, int32_t length, uint64_t offset) = 0;
  // Called once, after the first event is kept: the chunk holds at most `events`, so room for
  // them can be had at once.
  virtual void Expect(size_t events) = 0;
};

// Reads the events of the track chunk of `length` bytes whose header `position` has just passed:
// events until their bytes reach the length, times made absolute and multiplied by `timeFactor`
// (truncated, at most the largest int32). Flaws are stepped over and noted in `flaws` when given:
// a stray real-time byte is skipped, an event with a bad data byte or an overlong number is
// skipped whole, an event that cannot be delimited ends the track (the next chunk starts where
// this one's length says), and the image's end ends it too. `channelMask` gains the channel of
// every channel message kept. 1 when the chunk had none of these flaws; 0 also when the sink
// runs out of memory.
int ReadSmfTrackEvents(CSmfReadPosition& position, uint32_t length, double timeFactor, CSmfReadFlaws* flaws,
                       uint16_t& channelMask, ISmfEventSink& sink);
