/*
 * Tests how the link waits for a reply and how it delays, on a clock that the tests read and set.
 * A scripted device delivers messages at given milliseconds, AwaitReply runs against it, and the
 * result and the time at which it returned are compared with the case. The table covers the
 * matching rule of each reply kind and the time limits; the buffer tests cover what is left in the
 * caller's memory, which differs between replies and dumps. The last tests check DelayMs,
 * including the wrap of the millisecond counter and sleeps that return early.
 */
#include "AwaitReply.h"

#include <gtest/gtest.h>

#include "BulkMessages.h"
#include "LinkTestRig.h"

namespace {

using namespace linktest;

// A universal identity reply of 15 bytes. The family argument lands in byte 2, where such a
// message carries the device number; 0x7F is accepted there and 0x10 is passed over. The version
// bytes at 10 to 13 may hold anything, but they must be present: a message whose F7 comes at byte
// 10 does not match.
Bytes IdentityReply(uint8_t family = 0x7F, Bytes version = {0x01, 0x00, 0x00, 0x00}) {
  Bytes m = {0xF0, 0x7E, family, 0x06, 0x02, 0x43, 0x00, 0x41, 0x02, 0x55};
  for (uint8_t v : version) m.push_back(v);
  m.push_back(0xF7);
  return m;
}

// Builds a reply from its head, the list bytes, one zero byte and the closing F7. The mask keeps
// the list bytes below 0x80, as data inside a system exclusive message must be; a higher value
// would read as a status byte.
Bytes ListReply(Bytes head, size_t listBytes) {
  Bytes m = std::move(head);
  for (size_t i = 0; i < listBytes; ++i) m.push_back(static_cast<uint8_t>(i & 0x3F));
  m.push_back(0x00);
  m.push_back(0xF7);
  return m;
}

Bytes SongListReply() { return ListReply(Bytes(kSongListReplyHead.begin(), kSongListReplyHead.end()), 320); }
// A reply carries 512 bytes, half of the 1024-byte pattern list. The byte am must be 0x01 for a
// match, while half may be 0x00 or 0x01.
Bytes PatternListReply(uint8_t am, uint8_t half) {
  return ListReply({0xF0, 0x43, 0x00, 0x5F, 0x04, 0x00, 0x05, am, half}, 512);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// 0xF8 is the MIDI timing clock, which may arrive in the middle of a system exclusive message and
// does not belong to it. The cases put it inside heads, where a comparison byte by byte would fail
// if it were not taken out. The position must not exceed the length of the message.
Bytes WithClockAt(Bytes m, size_t at) {
  m.insert(m.begin() + static_cast<std::ptrdiff_t>(at), 0xF8);
  return m;
}

const Bytes kOn(kBulkModeOn.begin(), kBulkModeOn.end());
const Bytes kOff(kBulkModeOff.begin(), kBulkModeOff.end());
const Bytes kOtherMaker = {0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7};
// Other senders a shared cable carries: the same maker's other model, a universal message, the
// device's model byte under another maker, and one too short to name either.
const Bytes kOtherModel = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
const Bytes kUniversal = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
const Bytes kOtherMakerWithTheModelByte = {0xF0, 0x41, 0x00, 0x5F, 0x12, 0xF7};
const Bytes kTooShortToName = {0xF0, 0xF7};

// Deliveries pair a time in milliseconds with the bytes that arrive then. endsAtMs is the exact
// time at which the wait must return: the delivery time for a match or a failure, the first
// millisecond past the limit for a timeout.
struct ReplyCase {
  const char* name;
  ReplyKind kind;
  std::vector<std::pair<uint32_t, Bytes>> deliveries;
  AwaitResult result;
  uint32_t endsAtMs;
};

class ReplyLoop : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyLoop, MatchesAsItsRuleSaysAndEndsOnTime) {
  CScriptedDevice device;
  // The script is complete before the wait starts. The device is declared ahead of the rig that
  // holds its address, so it is destroyed after it.
  for (const auto& [ms, bytes] : GetParam().deliveries) device.At(ms, bytes);
  CLinkRig rig(&device);
  rig.OpenPorts();
  // Sized by the kind's own capacity and filled with 0xAA, so nothing in the buffer resembles a
  // reply before one arrives.
  std::vector<uint8_t> buffer(static_cast<size_t>(ReplyCapacity(GetParam().kind)), 0xAA);
  EXPECT_EQ(rig.link.AwaitReply(buffer.data(), static_cast<int32_t>(buffer.size()), {GetParam().kind, true}),
            GetParam().result);
  // A right result at a wrong time is an error too: a late return would slow each exchange, an
  // early one would give up on a slow device.
  EXPECT_EQ(rig.clock.now, GetParam().endsAtMs);
}

// Silence ends a wait after 3000 ms, seen at 3001. For identity and mode confirmation, another
// message of the device restarts that count: Off at 10 gives 3011. Messages of other senders
// don't, so chatter up to 2999 still ends at 3001. The restarts are capped at 30 seconds: with Off
// at 28010 the silence would last until 31011, but the wait ends at 30001. List replies are
// stricter: another message of the device, or a channel message ahead of the reply, fails them at
// once. An acknowledgement takes any message of the device, and a data block even another maker's.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReplyLoop,
    ::testing::Values(
        ReplyCase{"IdentityWithAnyVersionBytesMatches", ReplyKind::Identity,
                  {{10, IdentityReply(0x7F, {0x12, 0x34, 0x56, 0x78})}}, AwaitResult::Matched, 10},
        ReplyCase{"IdentityOfAnotherDeviceNumberIsPassedOver", ReplyKind::Identity,
                  {{10, IdentityReply(0x10)}}, AwaitResult::TimedOut, 3001},
        ReplyCase{"IdentityWaitRestartsOnTheDevicesOtherMessage", ReplyKind::Identity,
                  {{10, kOff}}, AwaitResult::TimedOut, 3011},
        ReplyCase{"IdentityWithClockBytesInsideMatches", ReplyKind::Identity,
                  {{10, WithClockAt(IdentityReply(), 4)}}, AwaitResult::Matched, 10},
        ReplyCase{"IdentityAfterAnUnrelatedMessageStillMatches", ReplyKind::Identity,
                  {{10, kOtherMaker}, {2500, IdentityReply()}}, AwaitResult::Matched, 2500},
        // The short message's F7 lands on a version byte; the rest would be the earlier reply's.
        ReplyCase{"ShortMessageOverAnEarlierReplyDoesNotMatch", ReplyKind::Identity,
                  {{10, IdentityReply(0x10, {0x01, 0x02, 0x03, 0x04})},
                   {20, {0xF0, 0x7E, 0x7F, 0x06, 0x02, 0x43, 0x00, 0x41, 0x02, 0x55, 0xF7}}},
                  AwaitResult::TimedOut, 3001},
        ReplyCase{"IdentityWaitGivesUpAfterThirtySecondsOfTheDevicesOtherMessages", ReplyKind::Identity,
                  {{10, kOff}, {2010, kOff}, {4010, kOff}, {6010, kOff}, {8010, kOff}, {10010, kOff},
                   {12010, kOff}, {14010, kOff}, {16010, kOff}, {18010, kOff}, {20010, kOff}, {22010, kOff},
                   {24010, kOff}, {26010, kOff}, {28010, kOff}, {30010, kOff}},
                  AwaitResult::TimedOut, 30001},
        // A cable that chatters while the device is away: given up as if it were quiet.
        ReplyCase{"IdentityWaitAmongOnlyOtherSendersTimesOutFromTheRequest", ReplyKind::Identity,
                  {{10, kOtherMaker}, {1000, kOtherModel}, {2000, kOtherMaker}, {2999, kOtherMaker},
                   {3200, kOtherMaker}},
                  AwaitResult::TimedOut, 3001},
        ReplyCase{"ModeConfirmationOnSkipsOffAndTakesOn", ReplyKind::ModeConfirmationOn,
                  {{10, kOff}, {50, kOn}}, AwaitResult::Matched, 50},
        ReplyCase{"ModeConfirmationOnTimesOutWhenOnlyOffComes", ReplyKind::ModeConfirmationOn,
                  {{10, kOff}}, AwaitResult::TimedOut, 3011},
        ReplyCase{"ModeConfirmationOnAfterAnotherSenderMatches", ReplyKind::ModeConfirmationOn,
                  {{10, kOtherMaker}, {30, kOn}}, AwaitResult::Matched, 30},
        // The device that refuses bulk mode answers Off once; the chatter after it keeps nothing going.
        ReplyCase{"ModeConfirmationOnIsNotKeptGoingByOtherSenders", ReplyKind::ModeConfirmationOn,
                  {{10, kOtherMaker}, {20, kOff}, {1000, kOtherMaker}, {2000, kOtherMaker}, {3000, kOtherMaker}},
                  AwaitResult::TimedOut, 3021},
        ReplyCase{"ModeConfirmationOffTakesOff", ReplyKind::ModeConfirmationOff, {{10, kOff}},
                  AwaitResult::Matched, 10},
        ReplyCase{"ModeConfirmationWithClockInsideMatches", ReplyKind::ModeConfirmationOn,
                  {{10, WithClockAt(kOn, 8)}}, AwaitResult::Matched, 10},
        ReplyCase{"ModeConfirmationGivesUpAfterThirtySecondsOfWrongModes", ReplyKind::ModeConfirmationOn,
                  {{10, kOff}, {2990, kOff}, {5970, kOff}, {8950, kOff}, {11930, kOff}, {14910, kOff},
                   {17890, kOff}, {20870, kOff}, {23850, kOff}, {26830, kOff}, {29810, kOff}},
                  AwaitResult::TimedOut, 30001},
        ReplyCase{"ModeAcknowledgementTakesAnyMessageOfTheDevice", ReplyKind::ModeAcknowledgement,
                  {{10, kOff}}, AwaitResult::Matched, 10},
        ReplyCase{"ModeAcknowledgementPassesOverAnotherMakersMessage", ReplyKind::ModeAcknowledgement,
                  {{10, kOtherMaker}, {40, kOn}}, AwaitResult::Matched, 40},
        ReplyCase{"ModeAcknowledgementOfOnlyOtherSendersEndsAfterSilenceFromTheStart",
                  ReplyKind::ModeAcknowledgement, {{10, kOtherMaker}, {2000, kUniversal}},
                  AwaitResult::TimedOut, 3001},
        ReplyCase{"ModeAcknowledgementEndsAfterSilence", ReplyKind::ModeAcknowledgement, {},
                  AwaitResult::TimedOut, 3001},
        ReplyCase{"SongListMatches", ReplyKind::SongList, {{10, SongListReply()}}, AwaitResult::Matched, 10},
        ReplyCase{"SongListWithClockInItsHeadMatches", ReplyKind::SongList,
                  {{10, WithClockAt(SongListReply(), 3)}}, AwaitResult::Matched, 10},
        ReplyCase{"SongListLedByAChannelMessageFailsAtOnce", ReplyKind::SongList,
                  {{10, Concat({{0x90, 0x3C, 0x40}, SongListReply()})}}, AwaitResult::Failed, 10},
        ReplyCase{"SongListAfterAnotherMessageFails", ReplyKind::SongList,
                  {{10, kOn}, {20, SongListReply()}}, AwaitResult::Failed, 10},
        ReplyCase{"SongListMissingTimesOut", ReplyKind::SongList, {}, AwaitResult::TimedOut, 3001},
        ReplyCase{"SongListAfterAnotherMakersMessageMatches", ReplyKind::SongList,
                  {{10, kOtherMaker}, {20, SongListReply()}}, AwaitResult::Matched, 20},
        ReplyCase{"SongListAfterSeveralOtherSendersMatches", ReplyKind::SongList,
                  {{10, kOtherModel}, {20, kUniversal}, {30, WithClockAt(kOtherMakerWithTheModelByte, 1)},
                   {40, kTooShortToName}, {2900, SongListReply()}},
                  AwaitResult::Matched, 2900},
        ReplyCase{"SongListAfterAnotherSenderThenTheDevicesOtherMessageFails", ReplyKind::SongList,
                  {{10, kOtherMaker}, {20, kOff}, {30, SongListReply()}}, AwaitResult::Failed, 20},
        // Other senders do not restart the silence: the wait ends 3000 ms after the request.
        ReplyCase{"SongListAmongOnlyOtherSendersTimesOutFromTheRequest", ReplyKind::SongList,
                  {{10, kOtherMaker}, {1000, kOtherMaker}, {2000, kOtherMaker}, {2999, kOtherMaker},
                   {3200, kOtherMaker}},
                  AwaitResult::TimedOut, 3001},
        ReplyCase{"SongListAfterTheReplyDeadlineTimesOutEvenWhenOtherSendersCameFirst",
                  ReplyKind::SongList, {{10, kOtherMaker}, {3100, SongListReply()}},
                  AwaitResult::TimedOut, 3001},
        ReplyCase{"PatternListNamingEitherHalfMatches", ReplyKind::PatternList,
                  {{10, PatternListReply(0x01, 0x01)}}, AwaitResult::Matched, 10},
        ReplyCase{"PatternListWithAnotherAddressFails", ReplyKind::PatternList,
                  {{10, PatternListReply(0x02, 0x00)}}, AwaitResult::Failed, 10},
        ReplyCase{"PatternListAfterOtherSendersMatches", ReplyKind::PatternList,
                  {{10, kOtherMaker}, {500, kUniversal}, {600, PatternListReply(0x01, 0x00)}},
                  AwaitResult::Matched, 600},
        ReplyCase{"PatternListAfterTheDevicesOtherMessageFails", ReplyKind::PatternList,
                  {{10, kOn}, {20, PatternListReply(0x01, 0x00)}}, AwaitResult::Failed, 10},
        ReplyCase{"PatternListAmongOnlyOtherSendersTimesOutFromTheRequest", ReplyKind::PatternList,
                  {{10, kOtherModel}, {1500, kOtherMaker}, {2990, kUniversal}}, AwaitResult::TimedOut, 3001},
        ReplyCase{"DataBlockTakesAnyMessage", ReplyKind::DataBlock, {{10, kOtherMaker}},
                  AwaitResult::Matched, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// The buffer is larger than the message and starts as 0xAA, so zeros behind the message prove that
// it was cleared and not just overwritten from the front.
TEST(ReplyLoopBuffer, IsZeroFilledFirst) {
  CScriptedDevice device;
  device.At(10, kOn);
  CLinkRig rig(&device);
  rig.OpenPorts();
  std::vector<uint8_t> buffer(16, 0xAA);
  ASSERT_EQ(rig.link.AwaitReply(buffer.data(), 16, {ReplyKind::ModeConfirmationOn, true}), AwaitResult::Matched);
  Bytes expected = kOn;
  expected.resize(16, 0x00);
  EXPECT_EQ(buffer, expected);
}

// A list reply cut short must not end in another program's bytes: the list would carry them.
TEST(ReplyLoopBuffer, ListReplyAfterAnotherSendersLongerMessageLandsOnAZeroedBuffer) {
  // 301 bytes in total, far longer than the 12-byte reply that follows. Clearing the buffer once
  // at the start of the wait would not be enough: the 0x55 bytes from index 12 on would survive.
  Bytes longForeign = {0xF0, 0x41};
  longForeign.resize(300, 0x55);
  longForeign.push_back(0xF7);
  const Bytes shortReply = {0xF0, 0x43, 0x00, 0x5F, 0x02, 0x40, 0x05, 0x00, 0x00, 0x01, 0x02, 0xF7};
  CScriptedDevice device;
  device.At(10, longForeign);
  device.At(20, shortReply);
  CLinkRig rig(&device);
  rig.OpenPorts();
  std::vector<uint8_t> buffer(336, 0xAA);
  // The reply matches by its head although it carries just two bytes of the list. Matched
  // therefore doesn't tell a caller that the list is complete; the missing entries read as zeros.
  ASSERT_EQ(rig.link.AwaitReply(buffer.data(), 336, {ReplyKind::SongList, true}), AwaitResult::Matched);
  Bytes expected = shortReply;
  expected.resize(336, 0x00);
  EXPECT_EQ(buffer, expected);
}

// With the second member of the request false, the buffer is not cleared. The five-byte message
// replaces indexes 0 to 4, while 0x66, 0x77 and the 0x55 bytes stay as they were. A caller has to
// use the returned length to know where the message ends.
TEST(ReplyLoopBuffer, DumpsKeepTheEarlierBytesBehindAShorterMessage) {
  CScriptedDevice device;
  device.At(10, Bytes{0xF0, 0x01, 0x02, 0x03, 0xF7});
  CLinkRig rig(&device);
  rig.OpenPorts();
  std::vector<uint8_t> buffer = {0x00, 0x00, 0x00, 0x00, 0x00, 0x66, 0x77};
  buffer.resize(208, 0x55);
  int32_t length = 0;
  ASSERT_EQ(rig.link.AwaitReply(buffer.data(), 208, {ReplyKind::DataBlock, false}, &length), AwaitResult::Matched);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 8), (Bytes{0xF0, 0x01, 0x02, 0x03, 0xF7, 0x66, 0x77, 0x55}));
}

// The second start lies 16 ms before the 32-bit counter wraps, so the deadline is 0x2C, a smaller
// number than the start. A plain comparison of now with the deadline would end at once; the
// unsigned difference still gives 60.
TEST(DelayMs, ReturnsExactlyAtTheDeadlineAfterAFewSleeps) {
  CLinkRig rig;
  for (uint32_t start : {0u, 0xFFFFFFF0u}) {
    rig.clock.now = start;
    rig.clock.sleeps = 0;
    rig.link.DelayMs(60);
    EXPECT_EQ(rig.clock.now - start, 60u);
    // More than one sleep, so the delay is taken in portions, but fewer than 30, so it doesn't
    // wake up for each millisecond or two.
    EXPECT_GT(rig.clock.sleeps, 1u);
    EXPECT_LT(rig.clock.sleeps, 30u);
  }
  rig.clock.sleeps = 0;
  // A delay of zero must return without sleeping at all, since even a short sleep gives up the
  // processor for longer than asked.
  rig.link.DelayMs(0);
  EXPECT_EQ(rig.clock.sleeps, 0u);
}

// A clock whose sleeps come back early must not make the wait end early.
class CShortSleepClock : public IClock {
 public:
  uint32_t NowMs() override { return now; }
  // Advances by half of what was asked, rounded down, but by at least 1. Without that minimum, a
  // request for 1 ms would add nothing and the delay would never end.
  void SleepMs(uint32_t ms) override { now += ms > 1 ? ms / 2 : 1; }
  uint32_t now = 1000;
};

// DelayMs has to read the clock again after each sleep instead of adding up what it asked for. If
// it asked for the whole remainder each time, the clock would move by 64, 32, 16, 8, 4, 2, 1 and
// 1, which makes exactly 128. Asking for more than the remainder could overshoot 1128.
TEST(DelayMs, NeverEndsEarlyWhenSleepsComeBackShort) {
  CShortSleepClock clock;
  CLinkFrontEnd user;
  CLumo8Link link(user, clock);
  link.DelayMs(128);
  EXPECT_EQ(clock.now, 1128u);
}

}  // namespace
