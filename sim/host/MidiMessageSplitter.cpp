/*
 * Runs the bytes through one buffer and emits it whenever a message ends, keeping the SysEx and
 * running-status state between calls. The span given to emit for a gathered message points into
 * that buffer, which is cleared right after, so it holds only during the call.
 */
#include "MidiMessageSplitter.h"

#include "ShortMessageLength.h"

void CMidiMessageSplitter::Flush(const Emit& emit) {
  if (!message_.empty()) emit(message_);
  message_.clear();
}

void CMidiMessageSplitter::Feed(std::span<const std::uint8_t> bytes, const Emit& emit) {
  for (std::uint8_t byte : bytes) {
    if (byte >= 0xF8) {
      // Emitted at once, ahead of the message being gathered, whose buffer stays as it is.
      const std::uint8_t single[1] = {byte};
      emit(single);
      continue;
    }
    if (byte == 0xF0) {
      Flush(emit);
      inSysEx_ = true;
      runningStatus_ = 0;
      message_.push_back(byte);
      continue;
    }
    if (inSysEx_) {
      if (byte < 0x80 || byte == 0xF7) {
        message_.push_back(byte);
        if (byte == 0xF7) {
          inSysEx_ = false;
          Flush(emit);
        }
        continue;
      }
      inSysEx_ = false;
      Flush(emit);  // cut short by a status byte
    }
    if (byte >= 0x80) {
      // An unfinished short message goes out as it stands before the new one starts.
      Flush(emit);
      runningStatus_ = byte < 0xF0 ? byte : 0;
      expected_ = ShortMessageLength(byte);
      message_.push_back(byte);
    } else if (message_.empty()) {
      if (runningStatus_ == 0) continue;  // a data byte nothing asked for
      message_.push_back(runningStatus_);
      expected_ = ShortMessageLength(runningStatus_);
      message_.push_back(byte);
    } else {
      message_.push_back(byte);
    }
    if (message_.size() >= expected_) Flush(emit);
  }
}
