/*
 * Checks ShortMessageLength over the whole byte range with one table and one test. The rows are
 * inclusive ranges in ascending order, and the test carries the next expected byte from row to
 * row, so it proves the table complete while it checks the lengths.
 */
#include "ShortMessageLength.h"

#include <gtest/gtest.h>

namespace {

// The bounds are int, not uint8_t, so a loop up to 0xFF can step to 0x100 and end instead of
// wrapping to 0.
struct LengthRange {
  int first;
  int last;
  int length;
  const char* what;
};

// Every byte value in order, each system status on its own row.
const LengthRange kRanges[] = {
    {0x00, 0x7F, 0, "data byte"},
    {0x80, 0x8F, 3, "note off"},
    {0x90, 0x9F, 3, "note on"},
    {0xA0, 0xAF, 3, "key pressure"},
    {0xB0, 0xBF, 3, "control change"},
    {0xC0, 0xCF, 2, "program change"},
    {0xD0, 0xDF, 2, "channel pressure"},
    {0xE0, 0xEF, 3, "pitch bend"},
    {0xF0, 0xF0, 1, "System Exclusive start: the status alone"},
    {0xF1, 0xF1, 2, "time code quarter frame"},
    {0xF2, 0xF2, 3, "song position"},
    {0xF3, 0xF3, 2, "song select"},
    {0xF4, 0xF4, 1, "undefined"},
    {0xF5, 0xF5, 1, "undefined"},
    {0xF6, 0xF6, 1, "tune request"},
    {0xF7, 0xF7, 1, "System Exclusive end: the status alone"},
    {0xF8, 0xF8, 1, "clock"},
    {0xF9, 0xF9, 1, "undefined real-time"},
    {0xFA, 0xFA, 1, "start"},
    {0xFB, 0xFB, 1, "continue"},
    {0xFC, 0xFC, 1, "stop"},
    {0xFD, 0xFD, 1, "undefined real-time"},
    {0xFE, 0xFE, 1, "active sensing"},
    {0xFF, 0xFF, 1, "reset"},
};

TEST(ShortMessageLength, CountsTheStatusAndDataBytesOfEveryByteValue) {
  int next = 0;
  for (const LengthRange& range : kRanges) {
    // After the row 0x80 to 0x8F, next is 0x90; a row starting anywhere else stops the test here.
    ASSERT_EQ(range.first, next) << "the table leaves out or repeats a byte before " << range.what;
    for (int status = range.first; status <= range.last; ++status) {
      EXPECT_EQ(int{ShortMessageLength(static_cast<uint8_t>(status))}, range.length)
          << range.what << ", status 0x" << std::hex << status;
    }
    next = range.last + 1;
  }
  // The last row ends at 0xFF, so a full table leaves 0x100.
  EXPECT_EQ(next, 0x100);
}

}  // namespace
