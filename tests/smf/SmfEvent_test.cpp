/*
 * Checks a single event: the fields and bytes it stores, replacing its contents, decoding its
 * values and matching it by kind. Events are made from raw MIDI bytes by a helper with a fixed
 * track of 3 and delta of 5, and a second helper copies the bytes out again. Both short channel
 * messages and longer SysEx and meta events are covered.
 */
#include "SmfEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<CSmfEvent> Event(std::vector<uint8_t> bytes, int32_t time = 0) {
  return std::unique_ptr<CSmfEvent>(
      CSmfEvent::Make(3, time, 5, bytes.data(), static_cast<int32_t>(bytes.size())));
}

// Also checks that CopyData returns the number of bytes it copied.
std::vector<uint8_t> Bytes(const CSmfEvent& event) {
  std::vector<uint8_t> bytes(static_cast<size_t>(event.GetLength()));
  EXPECT_EQ(event.CopyData(bytes.data(), event.GetLength()), event.GetLength());
  return bytes;
}

TEST(SmfEvent, KeepsChannelMessagesAndLongEventsWithTheirFieldsAndBytes) {
  auto note = Event({0x93, 0x3C, 0x64}, 960);
  ASSERT_TRUE(note);
  EXPECT_EQ(note->GetTrack(), 3);
  EXPECT_EQ(note->GetTime(), 960);
  EXPECT_EQ(note->GetDelta(), 5);
  EXPECT_EQ(note->GetStatus(), 0x93);
  EXPECT_EQ(note->GetChannel(), 3);
  EXPECT_EQ(note->GetKind(), 0x90);
  EXPECT_EQ(note->GetData1(), 0x3C);
  EXPECT_EQ(note->GetData2(), 0x64);
  EXPECT_EQ(note->GetLength(), 3);
  EXPECT_EQ(note->GetPairedMark(), 0);
  EXPECT_EQ(Bytes(*note), (std::vector<uint8_t>{0x93, 0x3C, 0x64}));

  const std::vector<uint8_t> sysex = {0xF0, 0x05, 0x43, 0x10, 0x4C, 0x00, 0xF7};
  auto sys = Event(sysex);
  ASSERT_TRUE(sys);
  EXPECT_EQ(sys->GetChannel(), 0);
  EXPECT_EQ(sys->GetKind(), 0xF0);
  // For System Exclusive this getter returns the second byte, here the length byte 0x05.
  EXPECT_EQ(sys->GetMetaType(), 0x05);
  EXPECT_EQ(Bytes(*sys), sysex);

  uint8_t two[2] = {};
  // A smaller buffer gets the leading bytes, and a negative size copies nothing.
  EXPECT_EQ(sys->CopyData(two, 2), 2);
  EXPECT_EQ(two[1], 0x05);
  EXPECT_EQ(sys->CopyData(two, -1), 0);
}

TEST(SmfEvent, SetReplacesEarlierBytesAndClearsThePairedMark) {
  auto event = Event({0xFF, 0x01, 0x02, 'h', 'i'});
  ASSERT_TRUE(event);
  event->SetPairedMark(1);
  const uint8_t off[] = {0x80, 0x3C, 0x00};
  // Goes from 5 bytes to 3, so both the length and the paired mark have to be replaced.
  ASSERT_EQ(event->Set(1, 10, 10, off, 3), 1);
  EXPECT_EQ(event->GetStatus(), 0x80);
  EXPECT_EQ(event->GetPairedMark(), 0);
  EXPECT_EQ(Bytes(*event), (std::vector<uint8_t>{0x80, 0x3C, 0x00}));
  const uint8_t tooLong[] = {0x90, 1, 2, 3, 4};
  // A note-on takes exactly 3 bytes, so 5 are refused, as is a length of 0.
  EXPECT_EQ(event->Set(1, 0, 0, tooLong, 5), 0);
  EXPECT_EQ(event->Set(1, 0, 0, tooLong, 0), 0);
}

TEST(SmfEvent, ReadsPitchBendTempoAndTimeSignature) {
  EXPECT_EQ(Event({0xE0, 0x00, 0x40})->GetBend(), 8192);
  EXPECT_EQ(Event({0xE0, 0x7F, 0x7F})->GetBend(), 16383);
  // The tempo is in tenths of a beat per minute: 0x07A120 is 500,000 microseconds a quarter, which
  // is 120.0 beats, so 1200.
  EXPECT_EQ(Event({0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20})->GetTempo(), 1200);
  // Zero microseconds would mean dividing by zero, so the result is 0.
  EXPECT_EQ(Event({0xFF, 0x51, 0x03, 0x00, 0x00, 0x00})->GetTempo(), 0);
  EXPECT_EQ(Event({0x90, 0x51, 0x03})->GetTempo(), 0);

  int32_t numerator = 0;
  uint32_t denominator = 0;
  ASSERT_EQ(Event({0xFF, 0x58, 0x04, 0x06, 0x03, 0x18, 0x08})->GetTimeSignature(numerator, denominator), 1);
  EXPECT_EQ(numerator, 6);
  // The file stores the denominator as a power of two: 3 gives 8.
  EXPECT_EQ(denominator, 8u);
  EXPECT_EQ(Event({0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20})->GetTimeSignature(numerator, denominator), 0);
}

TEST(SmfEvent, MatchesByKindControllerAndMetaType) {
  auto volume = Event({0xB2, 0x07, 0x64});
  auto pan = Event({0xB2, 0x0A, 0x40});
  auto end = Event({0xFF, 0x2F, 0x00});
  auto noteOn = Event({0x95, 0x07, 0x40});
  // The value is compared with the controller number for 0xB0 and with the meta type for 0xFF. For
  // a note-on it is ignored, and -1 accepts any value.
  struct Case {
    const CSmfEvent* event;
    int kind;
    int value;
    bool matches;
  } cases[] = {
      {volume.get(), 0xB0, 7, true},    {pan.get(), 0xB0, 7, false},
      {pan.get(), 0xB0, -1, true},      {volume.get(), 0x90, -1, false},
      {end.get(), 0xFF, 0x2F, true},    {end.get(), 0xFF, 0x51, false},
      {noteOn.get(), 0x90, 99, true},   {noteOn.get(), 0x190, -1, true},  // kind compared as a byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.event->Matches(c.kind, c.value), c.matches)
        << "status " << int(c.event->GetStatus()) << " kind " << c.kind << " value " << c.value;
  }
}

}  // namespace
