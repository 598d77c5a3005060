/*
 * Builds small tracks from timed events, adds them to a CSmfFile and compares the written bytes
 * with chunks spelled out by hand. Event lists go through BuildSmfTrack, which sets the deltas and
 * appends End of Track, then through AddTrack to a writer that sends its output to memory, to a
 * file or to a test double that fails on purpose. The variable-length number coding that the
 * deltas depend on is checked first and separately. Expected bytes come from literals, so a
 * mistake shared by writer and reader cannot hide.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BuildSmfTrack.h"
#include "PlatformFile.h"
#include "SmfFile.h"
#include "TempFolder.h"
#include "VarLen.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Times here are absolute ticks. Each event is made with 0 as its third argument, and the deltas
// seen in the tests appear only after BuildSmfTrack has processed the list.
CPtrBlock* ListOf(std::initializer_list<std::pair<int32_t, Bytes>> events) {
  auto* list = new CPtrBlock;
  for (const auto& [time, bytes] : events) {
    list->Append(CSmfEvent::Make(0, time, 0, bytes.data(), static_cast<int32_t>(bytes.size())));
  }
  return list;
}

// EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns a
// value. After a failure the caller still compares whatever bytes came back.
Bytes Written(CSmfFile& file) {
  Bytes bytes;
  EXPECT_EQ(file.WriteToMemory(bytes), 1);
  return bytes;
}

// The header of a file whose caller set no header fields: format 0, one track and division 0x01E0,
// which is 480 ticks a quarter. It fits only tests that add exactly one track.
const Bytes kHeader = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0};

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Each value runs through encoder, size function and decoder, with cases on both sides of the
// length steps. For 480 the split is 3 * 128 + 96, giving 0x83 (3 with the continuation bit) and
// then 0x60.
TEST(EncodeVarLen, EncodesSevenBitGroupsMostSignificantFirst) {
  const struct {
    uint32_t value;
    Bytes encoded;
  } cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x81, 0x00}},
      {480, {0x83, 0x60}},
      {16383, {0xFF, 0x7F}},
      {16384, {0x81, 0x80, 0x00}},
      {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
      {0x10000000, {0x00}},  // bits above 27 are dropped
  };
  for (const auto& c : cases) {
    uint8_t out[4] = {};
    const int size = EncodeVarLen(c.value, out);
    EXPECT_EQ(Bytes(out, out + size), c.encoded) << c.value;
    EXPECT_EQ(VarLenSize(c.value), size) << c.value;
    // Starts at a value that is not in the table, so a decoder that returned a size without
    // storing its result would fail the case for 0.
    uint32_t decoded = 1;
    EXPECT_EQ(DecodeVarLen(out, 4, decoded), size) << c.value;
    EXPECT_EQ(decoded, c.value & kMaxVarLenValue);
  }
}

TEST(SmfWriter, FileWithOneEmptyTrackIsTheHeaderAndAnEndOfTrack) {
  CSmfFile file;
  ASSERT_EQ(file.AddTrack(BuildSmfTrack(0, new CPtrBlock)), 1);
  const Bytes bytes = Written(file);
  // 14 bytes of file header, 8 of track header and 4 for the End of Track event with its delta.
  EXPECT_EQ(bytes.size(), 26u);
  EXPECT_EQ(bytes, Concat({kHeader, {'M', 'T', 'r', 'k', 0, 0, 0, 4, 0x00, 0xFF, 0x2F, 0x00}}));
}

TEST(SmfWriter, WritesEveryEventWithItsStatusAndEncodedDelta) {
  CSmfFile file;
  CSmfTrack* track = BuildSmfTrack(0, ListOf({
                                          {0, {0xF0, 0x05, 0x43, 0x10, 0x4C, 0x00, 0xF7}},
                                          {0, {0x90, 0x3C, 0x64}},
                                          {480, {0x90, 0x3E, 0x64}},
                                          {480, {0xC1, 0x05}},
                                      }));
  ASSERT_NE(track, nullptr);
  ASSERT_EQ(file.AddTrack(track), 1);
  // Four events were given; the fifth is the End of Track that BuildSmfTrack appended.
  ASSERT_EQ(track->GetCount(), 5);
  EXPECT_EQ(track->GetAt(4)->GetTime(), 480);  // End of Track at the last event's time
  EXPECT_EQ(track->GetAt(2)->GetDelta(), 480);
  EXPECT_EQ(track->GetAt(3)->GetDelta(), 0);
  const Bytes events = {0x00, 0xF0, 0x05, 0x43, 0x10, 0x4C, 0x00, 0xF7,  // 8 bytes
                        0x00, 0x90, 0x3C, 0x64,
                        0x83, 0x60, 0x90, 0x3E, 0x64,  // no running status, delta 480
                        0x00, 0xC1, 0x05,
                        0x00, 0xFF, 0x2F, 0x00};
  // The length counts the event bytes alone, 8 + 4 + 5 + 3 + 4 = 24, without the 8 bytes of chunk
  // header. That is the number the chunk's length field must carry.
  EXPECT_EQ(track->GetLength(), events.size());
  EXPECT_EQ(Written(file),
            Concat({kHeader, {'M', 'T', 'r', 'k', 0, 0, 0, static_cast<uint8_t>(events.size())}, events}));
}

TEST(SmfWriter, WritesTheHeaderFieldsAsTheCallerSetThem) {
  CSmfFile file;
  file.GetHeader().SetFormat(1);
  file.GetHeader().SetTrackCount(2);
  file.GetHeader().SetDivision(96);
  file.AddTrack(BuildSmfTrack(0, new CPtrBlock));
  // Time 0x81 is 129 = 1 * 128 + 1, so its delta takes two bytes, 0x81 0x01. The track's length is
  // then 2 + 3 + 4 = 9.
  file.AddTrack(BuildSmfTrack(1, ListOf({{0x81, {0xB0, 0x07, 0x64}}})));
  const Bytes track0 = {'M', 'T', 'r', 'k', 0, 0, 0, 4, 0x00, 0xFF, 0x2F, 0x00};
  const Bytes track1 = {'M', 'T', 'r', 'k', 0, 0, 0, 9, 0x81, 0x01, 0xB0, 0x07, 0x64, 0x00, 0xFF, 0x2F, 0x00};
  EXPECT_EQ(Written(file), Concat({{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0, 96}, track0, track1}));
}

// Accepts a fixed number of writes, then fails every one after.
class FailingOutput : public CSmfOutput {
 public:
  explicit FailingOutput(int allowed) : allowed_(allowed) {}
  int Write(const void*, size_t) override {
    ++calls;
    // The old value is tested before the decrement: with 1 allowed, the first call sees 1 and
    // succeeds, the second sees 0 and fails. Later calls see negative numbers and fail too.
    return allowed_-- > 0 ? 1 : 0;
  }
  int calls = 0;

 private:
  int allowed_;
};

TEST(SmfWriter, StopsAtTheFirstFailedWrite) {
  CSmfFile file;
  file.AddTrack(BuildSmfTrack(0, ListOf({{0, {0x90, 0x3C, 0x64}}, {1, {0x80, 0x3C, 0x00}}})));
  for (int allowed : {0, 1, 2, 3, 4}) {  // header id+length, fields, track header, events
    FailingOutput output(allowed);
    EXPECT_EQ(file.WriteTo(output), 0) << allowed;
    // The failed call is counted as well, so exactly one more than the allowed number shows that
    // nothing was attempted after the failure.
    EXPECT_EQ(output.calls, allowed + 1) << allowed;
  }
}

TEST(SmfWriter, RefusesDeltasAFileCannotHoldInsteadOfWritingWrongTimes) {
  // The first time is one tick more than four 7-bit groups can hold; the second lies before the
  // preceding event and would need a negative delta.
  for (int32_t lastTime : {0x0FFFFFFF + 1, -1}) {
    CSmfFile file;
    CPtrBlock* list = ListOf({{0, {0x90, 0x3C, 0x64}}, {lastTime, {0x80, 0x3C, 0x00}}});
    CSmfTrack* track = BuildSmfTrack(0, list);
    file.AddTrack(track);
    Bytes bytes;
    EXPECT_EQ(file.WriteToMemory(bytes), 0) << lastTime;
  }
  CSmfFile file;
  // The largest delta that fits, 0x0FFFFFFF, must still be accepted. End of Track shares that
  // time, so its own delta is 0.
  file.AddTrack(BuildSmfTrack(0, ListOf({{0x0FFFFFFF, {0x90, 0x3C, 0x64}}})));
  Bytes bytes;
  EXPECT_EQ(file.WriteToMemory(bytes), 1);
}

TEST(SmfWriter, SavesTheSameBytesToAFileAndLeavesNothingWhenItCannot) {
  CTempFolder folder;
  CSmfFile file;
  file.AddTrack(BuildSmfTrack(0, ListOf({{0, {0x90, 0x3C, 0x64}}})));
  const std::string path = folder / "song.mid";
  ASSERT_EQ(file.Save(path), 1);
  Bytes saved;
  ASSERT_EQ(ReadWholeFile(path, saved), 1);
  EXPECT_EQ(saved, Written(file));
  EXPECT_EQ(file.Save(folder / "missing-folder/song.mid"), 0);
  // One directory entry means song.mid alone: neither the successful save nor the failed one left
  // a temporary file behind. The empty braces are the end iterator.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

}  // namespace
