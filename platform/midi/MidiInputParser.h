#pragma once
// Cuts a raw MIDI byte stream into short messages and System Exclusive data, the way an input
// driver does: real-time bytes pass through at once (also in the middle of a System Exclusive
// message), running status is honoured, and any status byte but a real-time one ends an open
// System Exclusive message.

#include <cstdint>

class IMidiParserOutput {
 public:
  virtual ~IMidiParserOutput() = default;
  // Status in bits 0-7, first data byte in bits 8-15, second in bits 16-23.
  virtual void OnShortMessage(uint32_t packed) = 0;
  virtual void OnSysExByte(uint8_t byte) = 0;  // F0 first, F7 last when the message is complete
  virtual void OnSysExCutShort() = 0;          // a message ended without its F7
};

class CMidiInputParser {
 public:
  void Feed(uint8_t byte, IMidiParserOutput& output);
  void Reset();

 private:
  void StartStatus(uint8_t status, IMidiParserOutput& output);

  bool inSysEx_ = false;
  uint8_t runningStatus_ = 0;  // 0: none
  uint8_t dataNeeded_ = 0;
  uint8_t dataCount_ = 0;
  uint8_t data_[2] = {0, 0};
};
