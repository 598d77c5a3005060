#pragma once
// How many bytes an event occupies in a track chunk, after its delta time.

#include <cstddef>
#include <cstdint>

#include "ShortMessageLength.h"
#include "VarLen.h"

// `bytes` is where the event starts, `available` how many bytes of the chunk image follow.
// A first byte below 0x80 is data under the running status (then `runningUsed` is 1 and the
// size excludes the status byte the file left out). Channel messages set the running status,
// System Exclusive (0xF0, and 0xF7 escapes, each with a variable-length count) cancels it, meta
// events (0xFF, type, count) leave it alone, as writers commonly keep it across them.
// Returns 0 for what cannot be delimited: data with no running status, a status 0xF1-0xF6 or
// 0xF8-0xFE, a data byte with bit 7 set, a count that does not end, or an event that runs past
// `available`.
inline int32_t SmfEventSize(const uint8_t* bytes, size_t available, uint8_t& runningStatus,
                            int& runningUsed) {
  if (available == 0) return 0;
  uint8_t status = bytes[0];
  runningUsed = 0;
  if (status < 0x80) {
    if (runningStatus == 0) return 0;
    status = runningStatus;
    runningUsed = 1;
  }
  if (status < 0xF0) {
    const size_t withStatus = ShortMessageLength(status);
    const size_t size = withStatus - static_cast<size_t>(runningUsed);
    if (size > available) return 0;
    for (size_t i = static_cast<size_t>(1 - runningUsed); i < size; ++i) {
      if (bytes[i] & 0x80) return 0;
    }
    runningStatus = status;
    return static_cast<int32_t>(size);
  }
  size_t prefix;  // status, and the type byte of a meta event
  if (status == 0xF0 || status == 0xF7) {
    prefix = 1;
  } else if (status == 0xFF) {
    prefix = 2;
  } else {
    return 0;
  }
  if (available < prefix) return 0;
  uint32_t count = 0;
  const int countSize = DecodeVarLen(bytes + prefix, available - prefix, count);
  if (countSize == 0) return 0;
  const size_t size = prefix + static_cast<size_t>(countSize) + count;
  if (size > available) return 0;
  if (status != 0xFF) runningStatus = 0;
  return static_cast<int32_t>(size);
}
