// lumo8-sim --system-port hands the system's MIDI service whole messages cut from the device's
// byte stream.

#include "MidiMessageSplitter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct SplitCase {
  const char* name;
  std::vector<Bytes> chunks;    // as the wire model hands them over
  std::vector<Bytes> messages;  // what the service gets
};

// Adds nothing to the fixture; it gives TEST_P and the list of cases a common name.
class MidiMessageSplitterCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(MidiMessageSplitterCases, CutsTheStreamIntoWholeMessages) {
  // One splitter takes all chunks of a case, because a message or a running status may go on from
  // one chunk into the next.
  CMidiMessageSplitter splitter;
  std::vector<Bytes> messages;
  for (const Bytes& chunk : GetParam().chunks)
    splitter.Feed(chunk, [&](std::span<const uint8_t> m) { messages.emplace_back(m.begin(), m.end()); });
  EXPECT_EQ(messages, GetParam().messages);
}

// In the running status case the second chunk completes 90 3C 64, then 3E 00 goes out with the 90
// put back in front, and C0 is complete after one data byte. A SysEx cut short is handed on
// without an F7. The names may hold only letters, digits and underscores, as gtest builds test
// names from them.
INSTANTIATE_TEST_SUITE_P(
    Streams, MidiMessageSplitterCases,
    ::testing::Values(
        SplitCase{"sysExInPiecesIsOneMessage", {{0xF0, 0x43}, {0x00, 0x01}, {0x02, 0xF7}},
                  {{0xF0, 0x43, 0x00, 0x01, 0x02, 0xF7}}},
        SplitCase{"twoSysExInOneChunkAreTwo", {{0xF0, 0x01, 0xF7, 0xF0, 0x02, 0xF7}}, {{0xF0, 0x01, 0xF7}, {0xF0, 0x02, 0xF7}}},
        SplitCase{"realTimeInsideSysExGoesOutAlone", {{0xF0, 0x01, 0xF8, 0x02, 0xFE, 0xF7}},
                  {{0xF8}, {0xFE}, {0xF0, 0x01, 0x02, 0xF7}}},
        SplitCase{"channelMessagesByTheirLengthWithRunningStatus", {{0x90, 0x3C}, {0x64, 0x3E, 0x00, 0xC0, 0x05}},
                  {{0x90, 0x3C, 0x64}, {0x90, 0x3E, 0x00}, {0xC0, 0x05}}},
        SplitCase{"aStatusByteEndsASysExCutShort", {{0xF0, 0x01, 0x02, 0x90, 0x3C, 0x64}},
                  {{0xF0, 0x01, 0x02}, {0x90, 0x3C, 0x64}}},
        SplitCase{"dataBytesNothingAskedForAreDropped", {{0x01, 0x02, 0xF0, 0xF7}}, {{0xF0, 0xF7}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
