// Convert > Library...: the items in a table, the chosen song's piano roll below.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "LibraryService.h"
#include "LibraryWindow.h"
#include "PianoRollPicture.h"
#include "RecordingFrontEnd.h"
#include "TinySong.h"

namespace {

TEST(LibraryWindowTest, ListsTheItemsAndShowsTheChosenSongsPianoRoll) {
  CTempFolder folder;
  CRecordingFrontEnd frontEnd;
  CLibraryService library(frontEnd, folder / "library.sqlite");
  ASSERT_TRUE(library.Open());
  std::vector<CLibraryFileAdded> added;
  ASSERT_TRUE(library.AddFiles({folder.Write("tiny.blk", TinySongBulkFile(folder, 4))}, added));

  CLibraryWindow window(library, frontEnd, nullptr);
  QTableWidget* table = window.Table();
  ASSERT_EQ(table->rowCount(), 1);
  EXPECT_EQ(table->item(0, 0)->text(), "TINY    ");
  EXPECT_EQ(table->item(0, 1)->text(), "song");
  EXPECT_EQ(table->item(0, 3)->text(), "1");
  EXPECT_TRUE(window.Picture()->pixmap().isNull());

  table->selectRow(0);
  ASSERT_EQ(window.SelectedId(), 1);
  const QImage picture = window.Picture()->pixmap().toImage();
  ASSERT_FALSE(picture.isNull());
  // 720 x 300: the roll is 526 x 242 from (36, 42), C4 is row 9 of 12 (from y 224), G4 row 2 (82).
  EXPECT_EQ(picture.pixel(100, 224 + 10), 0xFF000000u | PartColour(0));
  EXPECT_EQ(picture.pixel(400, 82 + 10), 0xFF000000u | PartColour(1));

  window.Search()->setText("no such song");
  EXPECT_EQ(table->rowCount(), 0);
  window.Search()->setText("tiny");
  EXPECT_EQ(table->rowCount(), 1);
  EXPECT_TRUE(frontEnd.messages.empty());
}

// The tiny song's notes without its name event, as a song stored on the device unnamed.
TEST(LibraryWindowTest, ShowsASongWithoutANameAsNoName) {
  CTempFolder folder;
  const std::string midi = folder.Write("unnamed.mid", MakeSmf(0, 480,
                                                                {{{0, {0x90, 60, 100}}, {960, {0x80, 60, 0}}}}));
  CSongData song;
  EncodeSmfFile(midi, song);
  CRecordingFrontEnd frontEnd;
  CLibraryService library(frontEnd, folder / "library.sqlite");
  ASSERT_TRUE(library.Open());
  std::vector<CLibraryFileAdded> added;
  ASSERT_TRUE(library.AddFiles({folder.Write("unnamed.blk", BuildSongBulkFile(song, 0))}, added));
  ASSERT_EQ(added.size(), 1u);
  ASSERT_EQ(added[0].items.size(), 1u);
  ASSERT_EQ(added[0].items[0].name.find_first_not_of(' '), std::string::npos) << added[0].items[0].name;

  CLibraryWindow window(library, frontEnd, nullptr);
  ASSERT_EQ(window.Table()->rowCount(), 1);
  EXPECT_EQ(window.Table()->item(0, 0)->text(), "(none)");
}

}  // namespace
