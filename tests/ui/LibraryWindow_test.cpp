// Convert > Library...: the items in a table sorted by the clicked header, the chosen item's
// sources and piano roll (or why there is none) below, and Export's file chooser.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <chrono>
#include <filesystem>

#include "BackupImages.h"
#include "DialogDriver.h"
#include "LibraryService.h"
#include "LibraryWindow.h"
#include "MessageTexts.h"
#include "PianoRollPicture.h"
#include "PlatformFile.h"
#include "RecordingFrontEnd.h"
#include "TinySong.h"

namespace {

// A one-track song named `name` playing `notes` short notes from `key` up.
Bytes NamedSong(const std::string& name, int notes, int key = 60) {
  std::vector<SmfEventAt> events;
  std::vector<uint8_t> meta = {0xFF, 0x03, static_cast<uint8_t>(name.size())};
  meta.insert(meta.end(), name.begin(), name.end());
  events.push_back({0, meta});
  for (int i = 0; i < notes; ++i) {
    const uint8_t note = static_cast<uint8_t>(key + i % 24);
    events.push_back({i * 240, {0x90, note, 100}});
    events.push_back({i * 240 + 120, {0x80, note, 0}});
  }
  return MakeSmf(0, 480, {events});
}

QStringList Column(const QTableWidget& table, int column) {
  QStringList texts;
  for (int row = 0; row < table.rowCount(); ++row) texts << table.item(row, column)->text();
  return texts;
}

void ClickHeader(QTableWidget& table, int column) {
  QHeaderView* header = table.horizontalHeader();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
}

class LibraryWindowTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(library.Open()); }

  void Add(const std::vector<std::string>& files) {
    std::vector<CLibraryFileAdded> added;
    ASSERT_TRUE(library.AddFiles(files, added));
  }
  // The window shown, as a user has it, with `name` chosen when given.
  void Show(CLibraryWindow& window, const QString& name = {}) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    if (name.isEmpty()) return;
    const int row = static_cast<int>(Column(*window.Table(), 0).indexOf(name));
    ASSERT_GE(row, 0) << name.toStdString();
    window.Table()->selectRow(row);
  }

  CTempFolder folder;
  CRecordingFrontEnd frontEnd;
  CLibraryService library{frontEnd, folder / "library.sqlite"};
};

TEST_F(LibraryWindowTest, ListsTheItemsAndShowsTheChosenSongsPianoRoll) {
  Add({folder.Write("tiny.blk", TinySongBulkFile(folder, 4))});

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
TEST_F(LibraryWindowTest, ShowsASongWithoutANameAsNoName) {
  const std::string midi = folder.Write("unnamed.mid", MakeSmf(0, 480,
                                                                {{{0, {0x90, 60, 100}}, {960, {0x80, 60, 0}}}}));
  CSongData song;
  EncodeSmfFile(midi, song);
  std::vector<CLibraryFileAdded> added;
  ASSERT_TRUE(library.AddFiles({folder.Write("unnamed.blk", BuildSongBulkFile(song, 0))}, added));
  ASSERT_EQ(added.size(), 1u);
  ASSERT_EQ(added[0].items.size(), 1u);
  ASSERT_EQ(added[0].items[0].name.find_first_not_of(' '), std::string::npos) << added[0].items[0].name;

  CLibraryWindow window(library, frontEnd, nullptr);
  ASSERT_EQ(window.Table()->rowCount(), 1);
  EXPECT_EQ(window.Table()->item(0, 0)->text(), "(none)");
}

// Four songs in the library's order Alpha, ALPHA, beta, Gamma (a letter-by-letter order would
// put ALPHA first and Gamma before beta); ALPHA and beta are of one size, Alpha the largest.
TEST_F(LibraryWindowTest, AClickedHeaderSortsItsColumnNamesInAnyCaseAndNumbersAsNumbersKeepingTies) {
  Add({folder.Write("a.mid", NamedSong("Alpha", 300)), folder.Write("b.mid", NamedSong("ALPHA", 1, 40)),
       folder.Write("c.mid", NamedSong("beta", 1)), folder.Write("d.mid", NamedSong("Gamma", 100))});
  Add({folder.Write("c-again.mid", NamedSong("beta", 1))});
  CLibraryWindow window(library, frontEnd, nullptr);
  Show(window, "Gamma   ");
  QTableWidget& table = *window.Table();
  const int64_t gamma = window.SelectedId();
  ASSERT_EQ(Column(table, 0), (QStringList{"Alpha   ", "ALPHA   ", "beta    ", "Gamma   "})) << "the library's order";
  std::vector<CLibraryItem> items;
  ASSERT_TRUE(library.List({}, items));
  ASSERT_EQ(items[1].blocks, items[2].blocks);
  ASSERT_LT(items[1].blocks, 10) << "a size of one digit";
  ASSERT_GE(items[3].blocks, 10) << "and one of two, which text would put first";
  ASSERT_GT(items[0].blocks, items[3].blocks);

  const struct {
    int column;
    QStringList names;
  } clicks[] = {
      {0, {"Alpha   ", "ALPHA   ", "beta    ", "Gamma   "}},
      {0, {"Gamma   ", "beta    ", "Alpha   ", "ALPHA   "}},  // again: the other way, ties as they were
      {0, {"Alpha   ", "ALPHA   ", "beta    ", "Gamma   "}},
      {2, {"ALPHA   ", "beta    ", "Gamma   ", "Alpha   "}},  // by size within the names' order
      {2, {"Alpha   ", "Gamma   ", "ALPHA   ", "beta    "}},
      {3, {"Alpha   ", "Gamma   ", "ALPHA   ", "beta    "}},  // beta has 2 sources
      {3, {"beta    ", "Alpha   ", "Gamma   ", "ALPHA   "}},
  };
  for (const auto& click : clicks) {
    ClickHeader(table, click.column);
    EXPECT_EQ(Column(table, 0), click.names) << "column " << click.column;
    EXPECT_EQ(window.SelectedId(), gamma) << "the chosen song stays chosen";
    EXPECT_EQ(table.item(table.currentRow(), 0)->text(), "Gamma   ");
  }
  // A search keeps the order, ties as they were.
  window.Search()->setText("ph");
  EXPECT_EQ(Column(table, 0), (QStringList{"Alpha   ", "ALPHA   "}));
  window.Search()->setText("");
  EXPECT_EQ(Column(table, 0), (QStringList{"beta    ", "Alpha   ", "Gamma   ", "ALPHA   "}));
  EXPECT_TRUE(frontEnd.messages.empty());
}

TEST_F(LibraryWindowTest, SizesAreShownInBlocksAndInPercentOfTheMemoryAsTheDeviceListsShowThem) {
  Add({folder.Write("a.mid", NamedSong("Alpha", 300)), folder.Write("b.mid", NamedSong("beta", 1))});
  std::vector<CLibraryItem> items;
  ASSERT_TRUE(library.List({}, items));
  CLibraryWindow window(library, frontEnd, nullptr);
  for (int row = 0; row < 2; ++row) {
    const int blocks = items[static_cast<size_t>(row)].blocks;
    EXPECT_EQ(window.Table()->item(row, 2)->text(),
              QString("%1 blocks (%2.%3%)").arg(blocks).arg(blocks / 10).arg(blocks % 10));
  }
}

// Each source a line: file, slot, the file's time, when it was added, its folder; the whole line
// as library show prints it is its tooltip.
QStringList SourceLine(const QTreeWidget& sources, int row) {
  QStringList texts;
  for (int column = 0; column < sources.columnCount(); ++column) texts << sources.topLevelItem(row)->text(column);
  return texts;
}

TEST_F(LibraryWindowTest, TheChosenItemsSourcesAreListedWithTheirFilesAndDates) {
  const std::string first = folder.Write("first.blk", TinySongBulkFile(folder, 3));
  const std::string second = folder.Write("second.mid", TinySongSmf());
  // 2021-03-04 05:06:07 UTC
  const auto fileTime = std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1614834367)));
  std::filesystem::last_write_time(first, fileTime);
  Add({first, second, folder.Write("other.mid", NamedSong("OTHER", 4))});
  CLibraryWindow window(library, frontEnd, nullptr);
  Show(window, "TINY    ");

  QTreeWidget& sources = *window.Sources();
  ASSERT_EQ(sources.topLevelItemCount(), 2);
  const QRegularExpression time("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d UTC$");
  const QString where = QString::fromStdString(folder.Path());
  QStringList line = SourceLine(sources, 0);
  ASSERT_EQ(line.size(), 5);
  EXPECT_EQ(line[0], "first.blk");
  EXPECT_EQ(line[1], "song 4");
  EXPECT_EQ(line[2], "2021-03-04 05:06 UTC");
  EXPECT_TRUE(time.match(line[3]).hasMatch()) << line[3].toStdString();
  EXPECT_EQ(line[4], where);
  EXPECT_EQ(sources.topLevelItem(0)->toolTip(0),
            QString::fromStdString(first) + " song 4, file of 2021-03-04 05:06 UTC, added " + line[3]);
  line = SourceLine(sources, 1);
  EXPECT_EQ(line[0], "second.mid");
  EXPECT_EQ(line[1], "") << "a MIDI file has no slot";
  EXPECT_TRUE(time.match(line[2]).hasMatch()) << line[2].toStdString();
  EXPECT_EQ(line[4], where);

  window.Table()->selectRow(static_cast<int>(Column(*window.Table(), 0).indexOf("OTHER   ")));
  ASSERT_EQ(sources.topLevelItemCount(), 1);
  EXPECT_EQ(SourceLine(sources, 0)[0], "other.mid");
  window.Table()->clearSelection();
  EXPECT_EQ(sources.topLevelItemCount(), 0);
}

TEST_F(LibraryWindowTest, WhereNoPictureCanBeShownItsPlaceSaysWhy) {
  // Song 4 and user style 6 of a backup, and a song whose last block an older version cut short.
  Add({folder.Write("backup.blk", BackupImage())});
  {
    std::vector<CLibraryItem> items;
    ASSERT_TRUE(library.List({}, items));
    CItemBlocks blocks;
    CSongLibrary older;
    std::string error;
    bool found = false;
    ASSERT_TRUE(older.Open(library.Path(), error)) << error;
    ASSERT_TRUE(older.Blocks(items[0].id, blocks, found, error) && found) << error;
    CLibraryCandidate cut;
    cut.name = "CUT";
    cut.blocks = blocks;
    cut.blocks.back().resize(90);
    cut.source.path = folder / "cut.blk";
    std::vector<CLibraryAddOutcome> outcomes;
    ASSERT_TRUE(older.Add({cut}, outcomes, error)) << error;
  }
  CLibraryWindow window(library, frontEnd, nullptr);
  Show(window);
  EXPECT_EQ(window.Picture()->text(), kHintChooseSong);

  const struct {
    QString name;
    QString hint;
  } cases[] = {
      {"Style 06", kHintStyleHasNoNotes},
      {"CUT", "This song is damaged (block 14 of 14: the block ends after 90 of 158 bytes), so it has no piano roll."},
  };
  for (const auto& c : cases) {
    window.Table()->selectRow(static_cast<int>(Column(*window.Table(), 0).indexOf(c.name)));
    ASSERT_EQ(window.Table()->item(window.Table()->currentRow(), 0)->text(), c.name);
    EXPECT_EQ(window.Picture()->text(), c.hint);
    EXPECT_TRUE(window.Picture()->pixmap().isNull()) << c.name.toStdString();
  }
  // A sound song has its picture and no words.
  window.Table()->selectRow(0);
  EXPECT_FALSE(window.Picture()->pixmap().isNull());
  EXPECT_EQ(window.Picture()->text(), "");
  EXPECT_TRUE(frontEnd.messages.empty()) << frontEnd.messages.front();
}

struct SeenExport {
  QStringList filters;
  QString name, suffix;
};

// Answers Export's chooser: notes in `offered` what it offers, picks filter `filter` (an index)
// from the list as a user would, notes in `picked` the name and suffix then, and accepts the name
// `typed`, saying Yes when asked whether to replace it; a filter of -1 leaves with Escape.
void AnswerExport(int filter, const QString& typed, SeenExport* offered, SeenExport* picked = nullptr) {
  AnswerNextDialog(filter < 0 ? 0 : -1, nullptr, [=](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_TRUE(dialog);
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    *offered = {dialog->nameFilters(), name->text(), dialog->defaultSuffix()};
    if (filter < 0) return;
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    for (int i = 0; i < filter; ++i) QTest::keyClick(types, Qt::Key_Down);
    if (picked) *picked = {dialog->nameFilters(), name->text(), dialog->defaultSuffix()};
    name->setText(typed);
    auto* replace = new QTimer;
    replace->setInterval(5);
    QObject::connect(replace, &QTimer::timeout, [replace] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        replace->deleteLater();
        box->button(QMessageBox::Yes)->click();
      }
    });
    replace->start();
    QMetaObject::invokeMethod(dialog, "accept");
    // A name that is not there yet asks nothing.
    if (!QFileInfo::exists(typed + "." + dialog->defaultSuffix()) && !QFileInfo::exists(typed)) replace->deleteLater();
  });
}

TEST_F(LibraryWindowTest, ExportSuggestsTheNameWithTheSuffixOfTheChosenKindAndKeepsItWhenLeftOut) {
  Add({folder.Write("odd.mid", NamedSong("AC/DC:1?", 4)), folder.Write("backup.blk", BackupImage())});
  CLibraryWindow window(library, frontEnd, nullptr);
  Show(window, "AC/DC:1?");
  const QStringList both = {"MIDI Files (*.mid)", "Bulk Files (*.blk)"};

  // A song: a MIDI file first, its name made safe for a file name.
  SeenExport offered, picked;
  AnswerExport(0, QString::fromStdString(folder / "mine"), &offered);
  QTest::mouseClick(window.ExportButton(), Qt::LeftButton);
  EXPECT_EQ(offered.filters, both);
  EXPECT_EQ(offered.name, "AC_DC_1_.mid");
  EXPECT_EQ(offered.suffix, "mid");
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadWholeFile(folder / "mine.mid", bytes), 1) << "the suffix left out was added";
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "MThd");
  ASSERT_EQ(frontEnd.completions.size(), 1u);
  EXPECT_EQ(frontEnd.completions.back(), CompletionNotice::SmfCreated);

  // The bulk file chosen instead: the suggestion and the suffix follow.
  AnswerExport(1, QString::fromStdString(folder / "mine"), &offered, &picked);
  QTest::mouseClick(window.ExportButton(), Qt::LeftButton);
  EXPECT_EQ(picked.name, "AC_DC_1_.BLK");
  EXPECT_EQ(picked.suffix, "BLK");
  ASSERT_EQ(ReadWholeFile(folder / "mine.BLK", bytes), 1);
  std::vector<CLibraryFileAdded> readBack;
  ASSERT_TRUE(library.AddFiles({folder / "mine.BLK"}, readBack)) << "a bulk file the library reads";
  ASSERT_EQ(readBack[0].items.size(), 1u);
  EXPECT_FALSE(readBack[0].items[0].outcome.newItem) << "holding the same song";
  EXPECT_EQ(frontEnd.completions.back(), CompletionNotice::BulkSaved);

  // Not over the library itself, whatever the user says.
  std::vector<uint8_t> before;
  ASSERT_EQ(ReadWholeFile(library.Path(), before), 1);
  AnswerExport(1, QString::fromStdString(library.Path()), &offered);
  QTest::mouseClick(window.ExportButton(), Qt::LeftButton);
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_EQ(frontEnd.messages[0], library.Path() + " is the input file; nothing was written.");
  ASSERT_EQ(ReadWholeFile(library.Path(), bytes), 1);
  EXPECT_EQ(bytes, before);
  frontEnd.messages.clear();

  // A user style has only the bulk file; Escape writes nothing.
  window.Table()->selectRow(static_cast<int>(Column(*window.Table(), 0).indexOf("Style 06")));
  AnswerExport(-1, {}, &offered);
  QTest::mouseClick(window.ExportButton(), Qt::LeftButton);
  EXPECT_EQ(offered.filters, QStringList{"Bulk Files (*.blk)"});
  EXPECT_EQ(offered.name, "Style 06.BLK");
  EXPECT_EQ(offered.suffix, "BLK");
  EXPECT_EQ(frontEnd.completions.size(), 2u);
  EXPECT_TRUE(frontEnd.messages.empty()) << frontEnd.messages.front();
}

}  // namespace
