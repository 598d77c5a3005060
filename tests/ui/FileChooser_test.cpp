// The file choosers of the commands: filters, initial names, default extensions.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "QtFrontEnd.h"

namespace {

// The fields are filled by position from a braced list, so their order must match it; suffix and
// name are both strings and could be swapped without a compile error.
struct SeenChooser {
  QStringList filters;
  QDir::Filters listing;
  QString suffix, name;
  QFileDialog::AcceptMode mode;
  bool confirmsOverwrite;
};

// The answer must be armed before ChooseFile, which does not return while the modal dialog is up.
// The timer then fires inside the dialog's own event loop, the lambda copies the settings, and id
// 0 presses Escape. Capturing seen by reference works because it outlives that loop.
SeenChooser OpenAndLook(CQtFrontEnd& frontEnd, const CFileChooser& chooser, std::optional<std::string>& result) {
  SeenChooser seen{};
  AnswerNextDialog(0, nullptr, [&](QWidget* w) {
    auto* dialog = static_cast<QFileDialog*>(w);
    // The name field is looked up by the object name Qt's own dialog gives it, which a native
    // system dialog would not have.
    seen = {dialog->nameFilters(), dialog->filter(), dialog->defaultSuffix(), dialog->findChild<QLineEdit*>("fileNameEdit")->text(),
            dialog->acceptMode(), !dialog->testOption(QFileDialog::DontConfirmOverwrite)};
  });
  result = frontEnd.ChooseFile(chooser);
  return seen;
}

TEST(FileChooserTest, EachChooserHasItsFilterInitialNameExtensionAndMode) {
  const struct {
    const CFileChooser* chooser;
    const char* filter;
    const char* name;
    const char* suffix;
    QFileDialog::AcceptMode mode;
    bool confirmsOverwrite;
  } cases[] = {
      {&kSaveBulkFileChooser, "Bulk Files (*.blk)", "*.BLK", "BLK", QFileDialog::AcceptSave, true},
      {&kOpenBulkFileChooser, "Bulk Files (*.blk)", "*.BLK", "BLK", QFileDialog::AcceptOpen, false},
      {&kSaveSmfChooser, "MIDI Files (*.mid)", "*.MID", "MID", QFileDialog::AcceptSave, true},
      {&kOpenSmfChooser, "MIDI Files (*.mid)", "*.MID", "MID", QFileDialog::AcceptOpen, false},
  };
  CQtFrontEnd frontEnd;
  for (const auto& c : cases) {
    std::optional<std::string> result;
    const SeenChooser seen = OpenAndLook(frontEnd, *c.chooser, result);
    EXPECT_EQ(seen.filters, QStringList{c.filter}) << c.name;
    EXPECT_EQ(seen.name, c.name);
    EXPECT_EQ(seen.suffix, c.suffix);
    EXPECT_EQ(seen.mode, c.mode);
    // Overwriting matters only when saving, so the value in the open rows is not compared.
    if (c.mode == QFileDialog::AcceptSave) {
      EXPECT_EQ(seen.confirmsOverwrite, c.confirmsOverwrite) << c.name;
    }
    EXPECT_EQ(result, std::nullopt) << "Escape chooses nothing";
  }
}

TEST(FileChooserTest, TheFilterMatchesTheExtensionInAnyLetterCase) {
  QTemporaryDir folder;
  for (const char* name : {"a.blk", "b.BLK", "c.Blk", "d.mid", "e.blk.mid"})
    QFile(folder.filePath(name)).open(QIODevice::WriteOnly);
  CQtFrontEnd frontEnd;
  std::optional<std::string> result;
  const SeenChooser seen = OpenAndLook(frontEnd, kOpenBulkFileChooser, result);
  const QString filter = seen.filters.value(0);
  // Cuts "*.blk" out of "Bulk Files (*.blk)": the text after the bracket, less its last character.
  const QString pattern = filter.mid(filter.indexOf('(') + 1).chopped(1);
  // The dialog's own listing flags are reused because QDir ignores letter case unless
  // QDir::CaseSensitive is set among them. The pattern must match the whole name, so "e.blk.mid"
  // stays out.
  const QStringList listed = QDir(folder.path()).entryList({pattern}, seen.listing | QDir::Files, QDir::Name);
  EXPECT_EQ(listed, (QStringList{"a.blk", "b.BLK", "c.Blk"}));
}

}  // namespace
