/*
 * Reads a meter track as two-byte entries, adding a time signature event for each change, while
 * waits move the time on by whole bars of the meter last read.
 */
#include "DecodeMeterTrack.h"

#include <algorithm>

#include "AddEventAt.h"
#include "SongData.h"
#include "SongOpcodes.h"
#include "TempoAndMeterEvents.h"

int DecodeMeterTrack(const uint8_t* stream, int32_t length, CPtrBlock& output) {
  DeleteListEvents(output);
  CMeter meter;  // 4/4 until the first change
  int64_t time = 0;
  size_t position = 0;
  const size_t end = length > 0 ? static_cast<size_t>(length) : 0;
  while (position < end) {
    const uint8_t b0 = stream[position];
    if (b0 == SongOp::kEndOfTrack) break;
    if (end - position < 2) break;  // a cut-off entry is not read
    const uint8_t b1 = stream[position + 1];
    if (SongOp::OpcodeOf(b0) == SongOp::kMeterWait) {
      const int32_t measures = (b0 & SongOp::kMeterWaitBits) * 128 + b1;
      // After a change to 3/4, a wait of 2 adds 2 * 480 * 3 = 2880 ticks. The product is taken in
      // 64 bits and then limited to kLatestTrackTime.
      time = std::min(time + int64_t{measures} * (1920 / meter.denominator) * meter.numerator, kLatestTrackTime);
    } else if (b0 == SongOp::kMeterChange) {
      const auto bytes = MeterEventBytes(MeterFromCode(b1));
      if (!AddEventAt(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(time), output)) {
        DeleteListEvents(output);
        return 0;
      }
      meter = MeterFromCode(b1);
    }
    position += 2;
  }
  return 1;
}
