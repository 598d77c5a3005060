/*
 * Gathers received bytes in one buffer until they make a whole message, which moves to the
 * caller's list. Feed deals with an open SysEx first, hands status bytes to StartStatus and adds
 * data bytes to a short message, whose end CompleteIfWhole finds. The state lasts between calls,
 * so a message may arrive in pieces.
 */
#include "MidiInParser.h"

#include "ShortMessageLength.h"

namespace sim {

void CMidiInParser::Feed(std::uint8_t byte, std::vector<CReceivedMessage>& completed) {
  if (byte >= 0xF8) return;  // realtime: never part of a message

  if (inSysEx_) {
    if (byte < 0x80) {
      if (message_.size() < kMaxSysExBytes) {
        message_.push_back(byte);
      } else {
        // The rest of an overlong SysEx is dropped but still swallowed here, so it cannot pass for
        // running-status data.
        sysExTooLong_ = true;
      }
      return;
    }
    inSysEx_ = false;
    if (byte == 0xF7 && !sysExTooLong_) {
      message_.push_back(byte);
      completed.push_back({CReceivedMessage::EKind::SysEx, std::move(message_)});
      message_.clear();
      return;
    }
    completed.push_back({CReceivedMessage::EKind::BrokenSysEx, std::move(message_)});
    message_.clear();
    // This F7 closed the overlong SysEx; another status byte goes on to start its own message.
    if (byte == 0xF7) return;
  }

  if (byte >= 0x80) {
    StartStatus(byte, completed);
    return;
  }
  if (message_.empty()) {
    if (runningStatus_ == 0) {
      ++ignoredBytes_;
      return;
    }
    // Running status: after 90 3C 40, the bytes 3E 40 alone give 90 3E 40.
    message_.push_back(runningStatus_);
    expectedBytes_ = ShortMessageLength(runningStatus_);
  }
  message_.push_back(byte);
  CompleteIfWhole(completed);
}

void CMidiInParser::StartStatus(std::uint8_t status, std::vector<CReceivedMessage>& completed) {
  // A status byte abandons a channel or common message that still lacked data bytes.
  if (!message_.empty()) ++ignoredBytes_;
  message_.clear();
  if (status == 0xF0) {
    inSysEx_ = true;
    sysExTooLong_ = false;
    runningStatus_ = 0;
    message_.push_back(status);
    return;
  }
  if (status == 0xF7) {  // end of a SysEx that never started
    ++ignoredBytes_;
    runningStatus_ = 0;
    return;
  }
  runningStatus_ = status < 0xF0 ? status : 0;
  message_.push_back(status);
  expectedBytes_ = ShortMessageLength(status);
  CompleteIfWhole(completed);
}

void CMidiInParser::CompleteIfWhole(std::vector<CReceivedMessage>& completed) {
  if (message_.size() < expectedBytes_) return;
  // The kind is read from the status byte before the move takes the buffer away.
  const auto kind = message_[0] < 0xF0 ? CReceivedMessage::EKind::Channel
                                       : CReceivedMessage::EKind::SystemCommon;
  completed.push_back({kind, std::move(message_)});
  message_.clear();
}

}  // namespace sim
