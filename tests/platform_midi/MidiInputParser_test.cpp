/*
 * Feeds the parser raw MIDI bytes one at a time and compares what it reports with expected text.
 * The log turns each callback into a string, gathering System Exclusive bytes until F7 or a cut
 * ends the message. One list of events therefore shows content and order together, including a
 * clock that is reported before the message it interrupted.
 */
#include "MidiInputParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Writes what the parser reports as text: "S 403C90" for a short message (packed word),
// "X F0 43 F7" for a System Exclusive message, with "~" where it was cut short.
class CParserLog : public IMidiParserOutput {
 public:
  void OnShortMessage(uint32_t packed) override {
    char text[16];
    // No leading zeros: C0 05 is packed as 0x05C0 and logged as "S 5C0".
    std::snprintf(text, sizeof text, "S %X", packed);
    events.push_back(text);
  }
  void OnSysExByte(uint8_t byte) override {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", byte);
    sysex += sysex.empty() ? "X " : " ";
    sysex += text;
    // F7 is the only sign of a complete message, as the parser makes no separate call for it.
    if (byte == 0xF7) Flush();
  }
  void OnSysExCutShort() override {
    sysex += " ~";
    Flush();
  }
  void Flush() {
    events.push_back(sysex);
    sysex.clear();
  }

  std::vector<std::string> events;
  // The message still open; it is missing from events until it ends or is cut short.
  std::string sysex;
};

struct ParserCase {
  const char* what;
  std::vector<uint8_t> bytes;
  std::vector<std::string> events;
};

TEST(MidiInputParser, CutsTheByteStreamIntoShortMessagesAndSystemExclusiveMessages) {
  const ParserCase cases[] = {
      {"running status", {0x90, 0x3C, 0x40, 0x3E, 0x40}, {"S 403C90", "S 403E90"}},
      {"one data byte with running status", {0xC0, 0x05, 0x06}, {"S 5C0", "S 6C0"}},
      {"clock inside a message passes by", {0xF0, 0x43, 0xF8, 0x10, 0xF7}, {"S F8", "X F0 43 10 F7"}},
      {"clock keeps running status", {0x90, 0x3C, 0xFE, 0x40}, {"S FE", "S 403C90"}},
      {"a status byte ends an open message", {0xF0, 0x43, 0x10, 0x90, 0x3C, 0x40}, {"X F0 43 10 ~", "S 403C90"}},
      {"F0 ends an open message", {0xF0, 0x01, 0xF0, 0x02, 0xF7}, {"X F0 01 ~", "X F0 02 F7"}},
      {"stray F7 and data without status", {0xF7, 0x12, 0x34}, {}},
      {"system common does not run on", {0xF2, 0x10, 0x20, 0x30, 0xF6, 0xF1, 0x05}, {"S 2010F2", "S F6", "S 5F1"}},
      {"a message after a message", {0xF0, 0x7E, 0xF7, 0xF0, 0x7F, 0xF7}, {"X F0 7E F7", "X F0 7F F7"}},
  };
  for (const ParserCase& c : cases) {
    // A new parser for each case, so no running status carries over.
    CMidiInputParser parser;
    CParserLog log;
    for (uint8_t byte : c.bytes) parser.Feed(byte, log);
    EXPECT_EQ(log.events, c.events) << c.what;
  }
}

TEST(MidiInputParser, ResetForgetsAnOpenMessageAndTheRunningStatus) {
  CMidiInputParser parser;
  CParserLog log;
  for (uint8_t byte : {0x90, 0x3C, 0x40, 0xF0, 0x43}) parser.Feed(byte, log);
  parser.Reset();
  // Were F0 43 still open, 10 F7 would complete it and add a second event; 3C 40 without a status
  // gives nothing.
  for (uint8_t byte : {0x10, 0xF7, 0x3C, 0x40}) parser.Feed(byte, log);
  EXPECT_EQ(log.events, std::vector<std::string>{"S 403C90"});
}

}  // namespace
