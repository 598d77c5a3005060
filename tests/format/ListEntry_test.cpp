/*
 * Writes names and sizes into zeroed song and pattern lists, then checks how entries are read,
 * shown as list lines and added up to the free memory. Sizes count blocks out of 1000.
 */
#include "ListEntry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

void PutEntry(std::vector<uint8_t>& list, int index, const char* name, int32_t size) {
  uint8_t* entry = list.data() + index * kListEntrySize;
  // At most eight characters are copied and no terminator is added, so EIGHTCHR fills its field
  // completely and the reader has to stop by length.
  std::memcpy(entry, name, std::min<size_t>(std::strlen(name), 8));
  // The size is split into two seven-bit digits: 300 becomes 2 and 44, as 2 * 128 + 44 = 300.
  entry[8] = static_cast<uint8_t>(size / 128);
  entry[9] = static_cast<uint8_t>(size % 128);
}

}  // namespace

TEST(ListEntry, ReadsTheNameUpToItsFirstZeroAndTheSizeFromSevenBitBytes) {
  std::vector<uint8_t> list(kSongListSize, 0);
  PutEntry(list, 2, "BALLAD", 125);
  PutEntry(list, 3, "EIGHTCHR", 300);
  list[3 * kListEntrySize + 8] |= 0x80;  // the high bits do not count
  EXPECT_EQ(ListEntry::At(list.data(), 2).Name(), "BALLAD");
  EXPECT_EQ(ListEntry::At(list.data(), 2).Size(), 125);
  EXPECT_EQ(ListEntry::At(list.data(), 3).Name(), "EIGHTCHR");
  EXPECT_EQ(ListEntry::At(list.data(), 3).Size(), 300);
  EXPECT_EQ(ListEntry::At(list.data(), 0).Name(), "");
}

TEST(ListEntry, FormatsListLinesAsTheProgramShowsThem) {
  std::vector<uint8_t> list(kPatternListSize, 0);
  PutEntry(list, 2, "BALLAD", 125);
  // 125 of 1000 blocks is 12.5 percent.
  EXPECT_EQ(FormatListLine("song", 3, ListEntry::At(list.data(), 2)), "song03    BALLAD   12.5%");
  EXPECT_EQ(FormatListLine("ptrn", 64, ListEntry::At(list.data(), 63)), "ptrn64              0.0%");
  PutEntry(list, 0, "FULL", 1000);
  EXPECT_EQ(FormatListLine("song", 1, ListEntry::At(list.data(), 0)), "song01      FULL  100.0%");
}

TEST(ListEntry, FreeMemoryIsWhatSongsAndPatternsLeaveAndNeverNegative) {
  std::vector<uint8_t> songs(kSongListSize, 0), patterns(kPatternListSize, 0);
  EXPECT_EQ(FreeBlocksLeftBy(songs.data(), patterns.data()), 1000);
  PutEntry(songs, 19, "S", 250);
  PutEntry(patterns, 63, "P", 5);
  EXPECT_EQ(FreeBlocksLeftBy(songs.data(), patterns.data()), 745);
  PutEntry(songs, 0, "BIG", 900);
  // 900 + 250 + 5 is 1155, more than the 1000 blocks there are, so the result stops at 0 instead
  // of -155.
  EXPECT_EQ(FreeBlocksLeftBy(songs.data(), patterns.data()), 0);
}
