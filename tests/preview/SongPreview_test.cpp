// A song's piano roll as lumodesk-cli writes it: the tiny song's notes at their pixels.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <filesystem>

#include "ChildProcess.h"
#include "PianoRollPicture.h"
#include "TinySong.h"

namespace {

// QImage::pixel returns 0xAARRGGBB, while the colour constants carry no alpha; without the opaque
// 0xFF no comparison would match.
QRgb Rgb(uint32_t rgb) { return 0xFF000000u | rgb; }

// The roll is 766 x 504 pixels from (36, 28); keys 58-69 are rows of 42 pixels, 1920 ticks span
// its width. Part 1's C4 (key 60, row 9) is from x 36 to 418, part 2's G4 (key 67, row 2) from
// 419 to 801.
void ExpectTinySongPixels(const QImage& image) {
  // A wrong size ends this helper before pixels outside the image are read. It returns only from
  // here; the calling test goes on.
  ASSERT_EQ(image.width(), 960);
  ASSERT_EQ(image.height(), 540);
  // Row 9 starts at y 28 + 9 * 42 = 406 and ends at 447, so y 427 is inside the C4; row 2 covers
  // 112 to 153, so 133 is inside the G4's row. Corners on both sides of x 418/419 and the first
  // pixel past the roll, 36 + 766 = 802, catch errors of a single pixel.
  struct Pixel {
    int x, y;
    uint32_t rgb;
    const char* what;
  } pixels[] = {
      {36, 28 + 9 * 42, PartColour(0), "the C4's top left corner"},
      {418, 28 + 10 * 42 - 1, PartColour(0), "the C4's bottom right corner"},
      {200, 427, PartColour(0), "inside the C4"},
      {419, 28 + 2 * 42, PartColour(1), "the G4's top left corner"},
      {801, 28 + 3 * 42 - 1, PartColour(1), "the G4's bottom right corner"},
      {200, 133, kRollWhiteKeyRow, "G4's row before it plays"},
      {600, 427, kRollWhiteKeyRow, "C4's row after it ended"},
      {600, 28 + 3 * 42 + 5, kRollBlackKeyRow, "the F#4 row below the G4"},
      {418, 28 + 10 * 42, kRollWhiteKeyRow, "just below the C4 (B3)"},
      {802, 133, kRollBackground, "right of the roll"},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(image.pixel(p.x, p.y), Rgb(p.rgb)) << p.what << " at " << p.x << "," << p.y;
}

class SongPreview : public ::testing::Test {
 protected:
  // Points the program at a library file in the test's own folder, so the user's library stays
  // untouched and the first song added is item 1.
  CProcessResult Cli(const std::vector<std::string>& args) {
    return RunProcess(std::string(LUMO_BIN_DIR) + "/lumodesk-cli", args,
                      {{"LUMODESK_LIBRARY", folder / "library.sqlite"}, {"XDG_RUNTIME_DIR", folder.Path()}});
  }
  CTempFolder folder;
};

TEST_F(SongPreview, TheTinySongsNotesAreAtTheirPixels) {
  // The song index here counts from 0 and the command line from 1: index 2 is previewed as song 3.
  const std::string bulk = folder.Write("tiny.blk", TinySongBulkFile(folder, 2));
  CProcessResult preview = Cli({"preview", bulk, "3", folder / "tiny.png"});
  ASSERT_EQ(preview.exitCode, 0) << preview.err;
  EXPECT_EQ(preview.err, "");
  QImage image(QString::fromStdString(folder / "tiny.png"));
  ExpectTinySongPixels(image);
}

TEST_F(SongPreview, TheLibrarysPictureOfASongIsTheSameAsItsBackups) {
  const std::string bulk = folder.Write("tiny.blk", TinySongBulkFile(folder, 0));
  ASSERT_EQ(Cli({"library", "add", bulk}).exitCode, 0);
  CProcessResult preview = Cli({"library", "preview", "1", folder / "library.png"});
  ASSERT_EQ(preview.exitCode, 0) << preview.err;
  ASSERT_EQ(Cli({"preview", bulk, "1", folder / "file.png"}).exitCode, 0);
  const QImage library(QString::fromStdString(folder / "library.png"));
  ExpectTinySongPixels(library);
  // Compares the whole pictures, which also covers the texts and legend that the pixel list leaves
  // out.
  EXPECT_EQ(library, QImage(QString::fromStdString(folder / "file.png")));
}

TEST_F(SongPreview, SaysWhyThereIsNoPicture) {
  const std::string bulk = folder.Write("tiny.blk", TinySongBulkFile(folder, 0));
  // Only song 1 was written to the file, so song 2 has no notes. Both failing runs name the same
  // picture, and neither may create it.
  CProcessResult empty = Cli({"preview", bulk, "2", folder / "none.png"});
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_EQ(empty.err, "lumodesk-cli: No data to be converted.\n");
  CProcessResult missing = Cli({"library", "preview", "5", folder / "none.png"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "lumodesk-cli: There is no item 5 in the library.\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "none.png"));
}

TEST(PaintPianoRoll, DrawsTheTitleAndLegendTexts) {
  // Text shows as boxes without fonts, so two renders of different texts are compared instead.
  int argc = 1;
  char name[] = "preview_tests";
  char* argv[] = {name, nullptr};
  // Must be set before the application is constructed, since Qt picks its platform plugin there.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  CSongNotes song;
  song.lengthTicks = 1920;
  song.name = "ONE";
  const QImage one = PaintPianoRoll(LayoutPianoRoll(song, 960, 540));
  // Only the name changes between the two renders, so any difference comes from the title.
  song.name = "OTHER";
  EXPECT_NE(one, PaintPianoRoll(LayoutPianoRoll(song, 960, 540)));
  song.name = "ONE";
  song.notes = {{4, 60, 100, 0, 1920}};
  song.parts = {{4, 10, 1}};
  const QImage legend = PaintPianoRoll(LayoutPianoRoll(song, 960, 540));
  // x is 36 + 766 + 8 + 5 = 815, which is 13 pixels past the roll's right edge, and y is 36. The
  // colour there must be that of part 4, the number given in both the note and the part entry.
  EXPECT_EQ(legend.pixel(36 + 766 + 8 + 5, 28 + 8), Rgb(PartColour(4)));
}

}  // namespace
