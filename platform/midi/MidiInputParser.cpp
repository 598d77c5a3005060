/*
 * Keeps its place between calls, so a message may arrive spread over several Feed calls. Feed
 * handles real-time bytes, data bytes and F7 itself and passes other status bytes to StartStatus,
 * which sets how many data bytes must follow. Results go to the output at once, on the calling
 * thread.
 */
#include "MidiInputParser.h"

#include "ShortMessageLength.h"

void CMidiInputParser::Reset() {
  inSysEx_ = false;
  runningStatus_ = 0;
  dataCount_ = 0;
  dataNeeded_ = 0;
}

void CMidiInputParser::Feed(uint8_t byte, IMidiParserOutput& output) {
  if (byte >= 0xF8) {
    output.OnShortMessage(byte);
    return;
  }
  if (byte < 0x80) {
    if (inSysEx_) {
      output.OnSysExByte(byte);
      return;
    }
    if (runningStatus_ == 0) return;  // data without a status: nothing it could belong to
    data_[dataCount_++] = byte;
    if (dataCount_ == dataNeeded_) {
      // 90 3C 40 gives 0x403C90. The status stays, so 3E 40 after it gives 0x403E90.
      output.OnShortMessage(runningStatus_ | (uint32_t{data_[0]} << 8) |
                            (dataNeeded_ == 2 ? uint32_t{data_[1]} << 16 : 0));
      dataCount_ = 0;
      // System common messages do not run on.
      if (runningStatus_ >= 0xF0) runningStatus_ = 0;
    }
    return;
  }
  if (byte == 0xF7) {
    if (inSysEx_) {
      output.OnSysExByte(byte);
      inSysEx_ = false;
    }
    return;
  }
  if (inSysEx_) {
    output.OnSysExCutShort();
    inSysEx_ = false;
  }
  StartStatus(byte, output);
}

void CMidiInputParser::StartStatus(uint8_t status, IMidiParserOutput& output) {
  dataCount_ = 0;
  if (status == 0xF0) {
    runningStatus_ = 0;
    inSysEx_ = true;
    output.OnSysExByte(status);
    return;
  }
  // F0 has returned above, so this is 0 to 2, never more than data_ holds.
  dataNeeded_ = static_cast<uint8_t>(ShortMessageLength(status) - 1);
  if (dataNeeded_ == 0) {
    runningStatus_ = 0;
    output.OnShortMessage(status);
    return;
  }
  runningStatus_ = status;
}
