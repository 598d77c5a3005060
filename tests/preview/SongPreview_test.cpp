// A song's piano roll as lumodesk-cli writes it: the tiny song's notes at their pixels.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <filesystem>

#include "DiffBulkFiles.h"
#include "ChildProcess.h"
#include "PianoRollPicture.h"
#include "TinySong.h"

namespace {

// QImage::pixel returns 0xAARRGGBB, while the colour constants carry no alpha; without the opaque
// 0xFF no comparison would match.
QRgb Rgb(uint32_t rgb) { return 0xFF000000u | rgb; }

// The roll is 766 x 482 pixels from (36, 42); keys 58-69 are rows of 40 or 41 pixels, 1920 ticks
// span its width. Part 1's C4 (key 60, row 9) is from (36, 404) to (418, 443), part 2's G4 (key
// 67, row 2) from (419, 122) to (801, 162).
struct Pixel {
  int x, y;
  uint32_t rgb;
  const char* what;
};
const Pixel kTinySongPixels[] = {
    {36, 404, PartColour(0), "the C4's top left corner"},
    {418, 443, PartColour(0), "the C4's bottom right corner"},
    {200, 420, PartColour(0), "inside the C4"},
    {419, 122, PartColour(1), "the G4's top left corner"},
    {801, 162, PartColour(1), "the G4's bottom right corner"},
    {200, 140, kRollWhiteKeyRow, "G4's row before it plays"},
    {600, 420, kRollWhiteKeyRow, "C4's row after it ended"},
    {600, 170, kRollBlackKeyRow, "the F#4 row below the G4"},
    {418, 444, kRollWhiteKeyRow, "just below the C4 (B3)"},
    {802, 140, kRollBackground, "right of the roll"},
};

void ExpectTinySongPixels(const QImage& image) {
  ASSERT_EQ(image.width(), 960);
  ASSERT_EQ(image.height(), 540);
  for (const Pixel& p : kTinySongPixels)
    EXPECT_EQ(image.pixel(p.x, p.y), Rgb(p.rgb)) << p.what << " at " << p.x << "," << p.y;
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

class PaintPianoRoll : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = new QGuiApplication(argc_, argv_);
  }
  static void TearDownTestSuite() {
    delete app_;
    app_ = nullptr;
  }

  static inline int argc_ = 1;
  static inline char name_[] = "preview_tests";
  static inline char* argv_[] = {name_, nullptr};
  static inline QGuiApplication* app_ = nullptr;
};

TEST_F(PaintPianoRoll, DrawsTheTitleAndLegendTexts) {
  // Text shows as boxes without fonts, so two renders of different texts are compared instead.
  CSongNotes song;
  song.lengthTicks = 1920;
  song.name = "ONE";
  const QImage one = ::PaintPianoRoll(LayoutPianoRoll(song, 960, 540));
  song.name = "OTHER";
  EXPECT_NE(one, ::PaintPianoRoll(LayoutPianoRoll(song, 960, 540)));
  song.name = "ONE";
  song.notes = {{4, 60, 100, 0, 1920}};
  song.parts = {{4, 10, 1}};
  const QImage legend = ::PaintPianoRoll(LayoutPianoRoll(song, 960, 540));
  EXPECT_EQ(legend.pixel(36 + 766 + 8 + 5, 28 + 8), Rgb(PartColour(4)));
}

// At a device pixel ratio of 2 the picture has four pixels for each of the layout's, the notes
// on the same places, and texts and lines drawn at the finer pixels rather than enlarged.
TEST_F(PaintPianoRoll, DrawsAtTheDevicePixelRatio) {
  CTempFolder folder;
  CBulkFileContents contents;
  ASSERT_TRUE(ReadBulkFileContents(TinySongBulkFile(folder), contents));
  CSongNotes song;
  ASSERT_TRUE(DecodeSongNotes(contents.songs[0].blocks, song));
  const CPianoRollLayout layout = LayoutPianoRoll(song, 960, 540);
  const QImage single = ::PaintPianoRoll(layout);
  ExpectTinySongPixels(single);
  const QImage twice = ::PaintPianoRoll(layout, 2.0);
  EXPECT_EQ(twice.size(), QSize(1920, 1080));
  EXPECT_EQ(twice.devicePixelRatio(), 2.0);
  for (const Pixel& p : kTinySongPixels) {
    for (const QPoint& at : {QPoint(2 * p.x, 2 * p.y), QPoint(2 * p.x + 1, 2 * p.y + 1)})
      EXPECT_EQ(twice.pixel(at), Rgb(p.rgb)) << p.what << " at " << at.x() << "," << at.y();
  }
  // An enlargement of the 1x picture would have every aligned 2 x 2 block in one colour.
  int finer = 0;
  for (int y = 0; y + 1 < twice.height(); y += 2)
    for (int x = 0; x + 1 < twice.width(); x += 2) {
      const QRgb c = twice.pixel(x, y);
      finer += twice.pixel(x + 1, y) != c || twice.pixel(x, y + 1) != c || twice.pixel(x + 1, y + 1) != c;
    }
  EXPECT_GT(finer, 100);
}

}  // namespace
