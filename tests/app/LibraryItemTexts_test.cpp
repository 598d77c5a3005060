// The library's items as the window and the command line show them, and the file names an
// export suggests.

#include <gtest/gtest.h>

#include "LibraryItemTexts.h"

namespace {

TEST(LibraryItemTextsTest, AnItemsNameBecomesAFileNameEverySystemTakes) {
  const struct {
    const char* name;
    const char* safe;
  } cases[] = {
      {"BALLAD  ", "BALLAD"},           // the list's padding goes
      {"MY SONG ", "MY SONG"},          // spaces inside stay
      {"AC/DC\\1", "AC_DC_1"},          // no folders
      {"a:b*c?\"<>|", "a_b_c_____"},    // nor what Windows refuses
      {"tab\there\x7f", "tab_here_"},   // nor control bytes
      {"caf\xe9", "caf_"},              // nor bytes a file system may read as another letter
      {"..hidden", "hidden"},           // no hidden file
      {"end. . ", "end"},               // Windows drops dots and spaces at the end
      {"con", "con_"},                  // the device names of Windows
      {"NUL.x", "NUL_.x"},
      {"COM1", "COM1_"},
      {"COM0", "COM0"},
      {"CONSOLE", "CONSOLE"},
      {"        ", ""},
      {". .", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeFileName(c.name), c.safe) << c.name;
}

TEST(LibraryItemTextsTest, ExportSuggestsTheSafeNameOrTheKindWithTheSuffixOfTheFile) {
  CLibraryItem song;
  song.name = "RAIN/2  ";
  EXPECT_EQ(LibraryExportName(song, ELibraryExport::MidiFile), "RAIN_2.mid");
  EXPECT_EQ(LibraryExportName(song, ELibraryExport::BulkFile), "RAIN_2.BLK");
  CLibraryItem style;
  style.kind = ELibraryKind::Style;
  style.name = "        ";
  EXPECT_EQ(LibraryExportName(style, ELibraryExport::BulkFile), "style.BLK");
}

TEST(LibraryItemTextsTest, SizesAreBlocksAndTenthsOfAPercentOfTheMemory) {
  EXPECT_EQ(LibrarySizeText(0), "0 blocks (0.0%)");
  EXPECT_EQ(LibrarySizeText(7), "7 blocks (0.7%)");
  EXPECT_EQ(LibrarySizeText(125), "125 blocks (12.5%)");
  EXPECT_EQ(LibrarySizeText(1000), "1000 blocks (100.0%)");
}

TEST(LibraryItemTextsTest, ASourceNamesItsFileItsSlotAndBothTimesInUtc) {
  CLibrarySource bulk{"/backups/a.BLK", 3, 1614834367, 1767063600};
  EXPECT_EQ(LibrarySourceText(ELibraryKind::Song, bulk),
            "/backups/a.BLK song 3, file of 2021-03-04 05:06 UTC, added 2025-12-30 03:00 UTC");
  EXPECT_EQ(LibrarySourceText(ELibraryKind::Style, bulk),
            "/backups/a.BLK style 3, file of 2021-03-04 05:06 UTC, added 2025-12-30 03:00 UTC");
  CLibrarySource midi{"/midi/rain.mid", 0, 0, 1767063600};
  EXPECT_EQ(LibrarySourceText(ELibraryKind::Song, midi),
            "/midi/rain.mid, file of 1970-01-01 00:00 UTC, added 2025-12-30 03:00 UTC");
}

}  // namespace
