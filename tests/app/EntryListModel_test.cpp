/*
 * Checks how the device and file tables become the lines of an entry list, and how the free memory
 * follows from them. A fill replaces the lines with one per entry, showing its size in tenths of a
 * percent, then sets the selection, which reports a change through a callback.
 */
#include "EntryListModel.h"

#include <gtest/gtest.h>

#include "AppDoubles.h"

namespace {

TEST(FillEntryList, ListsEveryEntryOfTheDeviceOrFileTableAndSelects) {
  CAppState state;
  SetEntry(state.DeviceSongList.data(), 0, "FIRST", 12);
  SetEntry(state.FilePatternList.data(), 63, "LASTONE", 300);
  SetEntry(state.DeviceSongList.data(), 2, "EIGHTCHR", 1000);
  CEntryListModel list;
  int notified = 0;
  list.onSelectionChange = [&] { ++notified; };

  EXPECT_EQ(FillEntryList(list, state, 5, EItemKind::Song), 0);
  ASSERT_EQ(list.Count(), 20);
  EXPECT_EQ(list.Lines()[0], "song01     FIRST    1.2%");
  EXPECT_EQ(list.Lines()[2], "song03  EIGHTCHR  100.0%");
  EXPECT_EQ(list.Lines()[19], "song20              0.0%");
  EXPECT_EQ(list.GetCurSel(), 5);

  EXPECT_EQ(FillFileEntryList(list, state, 63, EItemKind::Style), 0);
  ASSERT_EQ(list.Count(), 64);
  EXPECT_EQ(list.Lines()[63], "ptrn64   LASTONE   30.0%");
  EXPECT_EQ(list.GetCurSel(), 63);
  // One call per fill, for 5 and then 63; replacing the lines in between reports nothing.
  EXPECT_EQ(notified, 2);
}

TEST(FillEntryList, AnIndexPastTheLinesLeavesNoSelection) {
  CAppState state;
  CEntryListModel list;
  // Twenty songs have the indexes 0 to 19, so 20 is the first one past the end.
  EXPECT_EQ(FillEntryList(list, state, 20, EItemKind::Song), -1);
  EXPECT_EQ(list.GetCurSel(), -1);
}

TEST(CEntryListModel, SelectingTheSelectedLineAgainNotifiesNobody) {
  CEntryListModel list;
  for (int i = 0; i < 3; ++i) list.AddEntry(-1, "line");
  int notified = 0;
  list.onSelectionChange = [&] { ++notified; };
  EXPECT_EQ(list.SetCurSel(1), 0);
  EXPECT_EQ(list.SetCurSel(1), 0);
  EXPECT_EQ(notified, 1);
}

TEST(CEntryListModel, AcceptsOnlyAppendsAndAtMostSixtyFourLines) {
  CEntryListModel list;
  // Only -1, meaning append, is accepted as a position, even in an empty list.
  EXPECT_EQ(list.AddEntry(0, "x"), -1);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(list.AddEntry(-1, "x"), 0);
  EXPECT_EQ(list.AddEntry(-1, "x"), -1);
  EXPECT_EQ(list.Count(), 64);
}

TEST(ComputeFreeMemory, SubtractsBothDeviceTablesAndNeverGoesBelowZero) {
  CAppState state;
  EXPECT_EQ(ComputeFreeMemory(state), 1000);
  SetEntry(state.DeviceSongList.data(), 19, "S", 250);
  SetEntry(state.DevicePatternList.data(), 63, "P", 125);
  SetEntry(state.FileSongList.data(), 0, "F", 500);  // file tables do not count
  // 1000 - 250 - 125 = 625. The 900 blocks added next would give -275, which is held at 0.
  EXPECT_EQ(ComputeFreeMemory(state), 625);
  SetEntry(state.DevicePatternList.data(), 0, "BIG", 900);
  EXPECT_EQ(ComputeFreeMemory(state), 0);
}

TEST(EntrySize, ReadsTwoSevenBitBytesHighFirst) {
  // The size is in bytes 8 and 9, and their top bits are ignored: 0x87 counts as 7 and 0xFF as
  // 127, together 1023.
  uint8_t table[16] = {'A', 0, 0, 0, 0, 0, 0, 0, 0x87, 0xFF};
  EXPECT_EQ(EntrySize(table, 0), 7 * 128 + 127);
  EXPECT_EQ(EntryName(table, 0), "A");
}

}  // namespace
