/*
 * Shows the library as a searchable, sortable table, with the sources and a picture of the chosen
 * item below, and sends, exports or removes that item. Refresh queries the library and applies the
 * remembered sort clicks, Fill rebuilds the table from items_, and ShowSelected updates the lower
 * part and the buttons. Table row n stands for items_[n] throughout, so the two have to change
 * together. Sending goes through a temporary file handed to the onSend callback, while exporting
 * asks for a name and lets the library write the file.
 */
#include "LibraryWindow.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "MessageTexts.h"
#include "PathText.h"
#include "PlatformFile.h"
#include "QtFrontEnd.h"
#include "SongPictureDlg.h"

namespace {

constexpr int kPictureWidth = 720;
constexpr int kPictureHeight = 300;
constexpr int kSourceLines = 3;

// Indexed by the table's header section, so the order has to match the header labels and the cells
// set in Fill.
constexpr ELibraryColumn kColumns[] = {ELibraryColumn::Name, ELibraryColumn::Kind, ELibraryColumn::Size,
                                       ELibraryColumn::Sources};

// The letter case differs between the two, which does no harm when a name is read back, as
// KindOfName lowers the suffix first.
const char* SuffixOf(ELibraryExport kind) { return kind == ELibraryExport::MidiFile ? "mid" : "BLK"; }

// The kind a chosen name asks for by its extension, in any letter case; none for another one.
std::optional<ELibraryExport> KindOfName(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == "mid" || suffix == "midi") return ELibraryExport::MidiFile;
  if (suffix == "blk") return ELibraryExport::BulkFile;
  return std::nullopt;
}

}  // namespace

CLibraryWindow::CLibraryWindow(CLibraryService& library, IFrontEnd& frontEnd, QWidget* parent)
    : QDialog(parent), library_(library), frontEnd_(frontEnd) {
  setObjectName("library");
  setWindowTitle(kCaptionLibrary);
  auto* layout = new QVBoxLayout(this);
  search_ = new QLineEdit(this);
  search_->setObjectName("search");
  search_->setPlaceholderText(kCaptionLibrarySearch);
  layout->addWidget(search_);
  table_ = new QTableWidget(0, 4, this);
  table_->setObjectName("items");
  table_->setHorizontalHeaderLabels(
      {kCaptionColumnName, kCaptionColumnKind, kCaptionColumnSize, kCaptionColumnSources});
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->setWordWrap(false);
  QHeaderView* header = table_->horizontalHeader();
  // The name takes the room; the other columns keep to their texts, the numbers by their headers.
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < table_->columnCount(); ++column)
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  // The library's own order until a header is clicked.
  header->setSortIndicator(-1, Qt::AscendingOrder);
  layout->addWidget(table_, 1);
  layout->addWidget(new QLabel(kCaptionSourcesOfItem, this));
  sources_ = new QTreeWidget(this);
  sources_->setObjectName("sources");
  sources_->setRootIsDecorated(false);
  sources_->setHeaderLabels({kCaptionColumnFile, kCaptionColumnSlot, kCaptionColumnFileTime, kCaptionColumnAdded,
                             kCaptionColumnFolder});
  // Room for the header and three lines; an item with more sources scrolls within this height.
  sources_->setFixedHeight(sources_->header()->sizeHint().height() +
                           sources_->fontMetrics().lineSpacing() * kSourceLines + 2 * sources_->frameWidth() + 6);
  layout->addWidget(sources_);
  picture_ = new QLabel(this);
  picture_->setObjectName("picture");
  picture_->setFixedSize(kPictureWidth, kPictureHeight);
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setWordWrap(true);
  layout->addWidget(picture_);
  auto* buttons = new QHBoxLayout;
  send_ = new QPushButton(kButtonSendToLumo8, this);
  export_ = new QPushButton(kButtonExport, this);
  remove_ = new QPushButton(kButtonRemove, this);
  auto* close = new QPushButton(kButtonClose, this);
  for (QPushButton* button : {send_, export_, remove_}) buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(close);
  layout->addLayout(buttons);

  connect(search_, &QLineEdit::textChanged, this, [this] { Refresh(); });
  connect(header, &QHeaderView::sortIndicatorChanged, this, [this](int section, Qt::SortOrder order) {
    // A header without a sort column reports section -1, which would index outside kColumns.
    if (section < 0 || section >= static_cast<int>(std::size(kColumns))) return;
    const ELibraryColumn column = kColumns[section];
    const bool descending = order == Qt::DescendingOrder;
    // A column clicked again sorts anew: its earlier click no longer shows in the order.
    std::erase_if(sortClicks_, [column](const auto& click) { return click.first == column; });
    // Each column is in the list at most once, with the latest click last: Name, Size, Name again
    // leaves Size, Name.
    sortClicks_.emplace_back(column, descending);
    // Taken before the sort, while the table's row number still matches items_. Afterwards the
    // same row could hold another item.
    const int64_t selected = SelectedId();
    SortLibraryItems(items_, column, descending);
    Fill(selected);
  });
  connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { ShowSelected(); });
  connect(send_, &QPushButton::clicked, this, [this] { SendSelected(); });
  connect(export_, &QPushButton::clicked, this, [this] { ExportSelected(); });
  connect(remove_, &QPushButton::clicked, this, [this] { RemoveSelected(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // Comes last because filling the table also sets the buttons, source list and picture, which
  // must all exist by then.
  Refresh();
}

// Returns 0 when there is no current row or it lies beyond items_; the callers take 0 to mean that
// nothing is chosen.
int64_t CLibraryWindow::SelectedId() const {
  const int row = table_->currentRow();
  return row >= 0 && static_cast<size_t>(row) < items_.size() ? items_[static_cast<size_t>(row)].id : 0;
}

void CLibraryWindow::Refresh() {
  CLibraryQuery query;
  query.search = search_->text().toStdString();
  std::vector<CLibraryItem> items;
  library_.List(query, items);
  // The clicks again, in their order: each one sorts within the one before, as on the screen.
  for (const auto& [column, descending] : sortClicks_) SortLibraryItems(items, column, descending);
  // Read while items_ still holds the old rows, so that the choice is carried over by id and not
  // by row number. If the new search leaves the item out, Fill finds no match and nothing is
  // selected.
  const int64_t selected = SelectedId();
  items_ = std::move(items);
  Fill(selected);
}

void CLibraryWindow::Fill(int64_t selected) {
  {
    // Clearing and reselecting would otherwise run ShowSelected halfway through, when items_ is
    // already new but the rows are still the old ones. The inner braces end the blocking before
    // the single call below.
    const QSignalBlocker quiet(table_);
    table_->clearSelection();
    // clearSelection() leaves the current cell in place, and both SelectedId and ShowSelected go
    // by the current row.
    table_->setCurrentItem(nullptr);
    table_->setRowCount(static_cast<int>(items_.size()));
    for (size_t i = 0; i < items_.size(); ++i) {
      const CLibraryItem& item = items_[i];
      const int row = static_cast<int>(i);
      table_->setItem(row, 0, new QTableWidgetItem(QString::fromLatin1(LibraryItemShownName(item.name).c_str())));
      table_->setItem(row, 1, new QTableWidgetItem(LibraryKindName(item.kind)));
      auto* size = new QTableWidgetItem(QString::fromStdString(LibrarySizeText(item.blocks)));
      auto* sources = new QTableWidgetItem(QString::number(item.sourceCount));
      for (QTableWidgetItem* number : {size, sources}) number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(row, 2, size);
      table_->setItem(row, 3, sources);
    }
    // The chosen item stays chosen wherever the new order puts it.
    for (size_t i = 0; selected && i < items_.size(); ++i)
      if (items_[i].id == selected) table_->selectRow(static_cast<int>(i));
  }
  // Called by hand since the table's own signal was blocked. It also covers an empty list, where
  // it disables the buttons and shows the hint.
  ShowSelected();
}

void CLibraryWindow::ShowSelected() {
  const int row = table_->currentRow();
  // A row can be current without being selected, so both are checked before the buttons are
  // enabled.
  const bool selected = row >= 0 && static_cast<size_t>(row) < items_.size() && !table_->selectedItems().isEmpty();
  send_->setEnabled(selected);
  export_->setEnabled(selected);
  remove_->setEnabled(selected);
  sources_->clear();
  if (!selected) {
    picture_->setText(kHintChooseSong);
    return;
  }
  const CLibraryItem& chosen = items_[static_cast<size_t>(row)];
  CLibraryItem item;
  std::vector<CLibrarySource> sources;
  // When this fails the source list stays empty, as it was cleared above, and the picture is still
  // attempted.
  if (library_.Show(chosen.id, item, sources)) {
    for (const CLibrarySource& source : sources) {
      const std::filesystem::path path = PathFromUtf8(source.path);
      // Slot 0 means no slot and gives an empty cell; slot 3 gives the kind's name followed by 3.
      const std::string slot = source.slot ? std::string(LibraryKindName(item.kind)) + " " + std::to_string(source.slot) : "";
      // Inside the loop this name hides the table's row number, which is no longer needed because
      // chosen was looked up before.
      auto* row = new QTreeWidgetItem(
          QStringList{QString::fromStdString(Utf8FromPath(path.filename())), QString::fromStdString(slot),
                      QString::fromStdString(LibraryTimeText(source.fileTime)),
                      QString::fromStdString(LibraryTimeText(source.addedTime)),
                      QString::fromStdString(Utf8FromPath(path.parent_path()))});
      // The whole line, as library show prints it.
      const QString line = QString::fromStdString(LibrarySourceText(item.kind, source));
      for (int column = 0; column < row->columnCount(); ++column) row->setToolTip(column, line);
      sources_->addTopLevelItem(row);
    }
    // The last column, the folder, is left out because a tree view's header stretches it over the
    // remaining width.
    for (int column = 0; column < sources_->columnCount() - 1; ++column) sources_->resizeColumnToContents(column);
  }
  CSongNotes notes;
  std::string whyNot;
  // On failure the reason takes the picture's place in the label.
  if (library_.PictureNotes(chosen.id, notes, whyNot)) {
    ShowSongPicture(*picture_, &notes, kPictureWidth, kPictureHeight);
  } else {
    picture_->setText(QString::fromStdString(whyNot));
  }
}

// Writes the chosen item as a bulk file under a temporary name, passes that path to onSend and
// deletes the file when the callback returns. The callback must therefore have finished reading by
// then and may not keep the path for later.
void CLibraryWindow::SendSelected() {
  const int64_t id = SelectedId();
  ELibraryKind kind;
  std::vector<uint8_t> bytes;
  if (!id || !library_.ItemBulkFile(id, 1, kind, bytes)) return;
  const std::string path = CreatePrivateTempFile("lumodesk-library-", ".BLK");
  if (path.empty()) {
    frontEnd_.ShowMessage(kMessageCannotOpenFile);
    return;
  }
  CPlatformFile file;
  // A failed create skips the write, and either failure leads to the same message.
  bool written = file.CreateForWriting(path) && file.Write(bytes.data(), bytes.size());
  // Close() stands first so that it runs even after a failed write; the other way round, && would
  // skip it. Its own result counts too, so a file that fails on closing is not sent.
  written = file.Close() && written;
  if (!written) {
    frontEnd_.ShowMessage(kMessageCannotWriteFile);
  } else if (onSend) {
    onSend(path, kind);
  }
  // Reached after a failed write as well as after a send, so neither leaves the temporary file
  // behind.
  std::filesystem::remove(path);
}

// Asks for a file name and kind, then has the library write the item there. The chosen filter
// gives the kind at first, and an extension in the final name can override it.
void CLibraryWindow::ExportSelected() {
  const int row = table_->currentRow();
  if (row < 0 || static_cast<size_t>(row) >= items_.size()) return;
  // A copy, because exec() below runs an event loop and a reference would dangle if items_ were
  // replaced meanwhile.
  const CLibraryItem item = items_[static_cast<size_t>(row)];
  // A song becomes a MIDI file or a bulk file, a style only a bulk file.
  const QString midiFilter = FileDialogFilter(kCaptionSmfFilter);
  const QString bulkFilter = FileDialogFilter(kCaptionBulkFileFilter);
  QStringList filters;
  if (item.kind == ELibraryKind::Song) filters << midiFilter;
  filters << bulkFilter;
  // Filters are told apart by their text, and whatever is not the MIDI one counts as bulk.
  auto kindOfFilter = [&](const QString& filter) {
    return filter == midiFilter ? ELibraryExport::MidiFile : ELibraryExport::BulkFile;
  };

  QFileDialog dialog(this, kCaptionExport);
  dialog.setObjectName("exportChooser");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  // Files keep whatever letter case the device's other tools gave them: *.blk lists X.BLK too.
  dialog.setFilter(dialog.filter() & ~QDir::Filters(QDir::CaseSensitive));
  dialog.setDirectory(exportFolder_.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::HomeLocation)
                                              : exportFolder_);
  // The first filter is the one preselected: MIDI for a song, bulk for a style. The suggested name
  // and default suffix have to agree with it.
  const ELibraryExport first = kindOfFilter(filters.first());
  dialog.setDefaultSuffix(SuffixOf(first));
  dialog.selectFile(QString::fromStdString(LibraryExportName(item, first)));
  // Another kind of file takes its own suffix, in place of the other kind's one.
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
    const ELibraryExport kind = kindOfFilter(filter);
    dialog.setDefaultSuffix(SuffixOf(kind));
    // value(0) gives an empty string when no file is selected, where first() on an empty list
    // would not be allowed.
    QString name = QFileInfo(dialog.selectedFiles().value(0)).fileName();
    if (name.isEmpty()) return;
    // Only a known extension is replaced: tune.mid becomes tune.BLK, while take.2 keeps its ending
    // and becomes take.2.BLK.
    if (KindOfName(name)) name = QFileInfo(name).completeBaseName();
    dialog.selectFile(name + "." + SuffixOf(kind));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().first();
  // Remembered as soon as a name is accepted, so the next export starts in this folder even if
  // this one fails.
  exportFolder_ = QFileInfo(path).absolutePath();
  const std::string target = path.toLocal8Bit().toStdString();
  // Keeps an export from overwriting the library's own file.
  if (SameFile(target, library_.Path())) {
    frontEnd_.ShowMessage(Format(kMessageIsTheInputFile, {{"file", target}}));
    return;
  }
  // The extension wins over the filter: x.mid is written as MIDI even with the bulk filter chosen,
  // while x.dat takes the filter's kind.
  const ELibraryExport kind = KindOfName(path).value_or(kindOfFilter(dialog.selectedNameFilter()));
  if (kind == ELibraryExport::MidiFile) {
    // The completion notice appears only when the library reports success.
    if (library_.ExportSmf(item.id, target, false)) frontEnd_.ShowCompletion(CompletionNotice::SmfCreated);
  } else if (library_.ExportBulkFile(item.id, target)) {
    frontEnd_.ShowCompletion(CompletionNotice::BulkSaved);
  }
}

void CLibraryWindow::RemoveSelected() {
  const int64_t id = SelectedId();
  if (!id) return;
  // Anything but Yes, closing the box included, leaves the item in the library.
  if (QMessageBox::question(this, kCaptionLibrary, kQuestionRemoveLibraryItem) !=
      QMessageBox::Yes)
    return;
  // The removed id is still the selected one when Refresh reads it, but it matches no row in the
  // new list, so the window ends with nothing chosen.
  if (library_.Remove(id)) Refresh();
}
