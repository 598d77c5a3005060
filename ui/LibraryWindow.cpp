#include "LibraryWindow.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>


#include <filesystem>

#include "MessageTexts.h"
#include "PlatformFile.h"
#include "QtFrontEnd.h"
#include "SongPictureDlg.h"

namespace {

constexpr int kPictureWidth = 720;
constexpr int kPictureHeight = 300;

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
  table_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(table_);
  picture_ = new QLabel(this);
  picture_->setObjectName("picture");
  picture_->setFixedSize(kPictureWidth, kPictureHeight);
  layout->addWidget(picture_);
  auto* buttons = new QHBoxLayout;
  send_ = new QPushButton(kButtonSendToLumo8, this);
  export_ = new QPushButton(kButtonExportSmf, this);
  remove_ = new QPushButton(kButtonRemove, this);
  auto* close = new QPushButton(kButtonClose, this);
  for (QPushButton* button : {send_, export_, remove_}) buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(close);
  layout->addLayout(buttons);

  connect(search_, &QLineEdit::textChanged, this, [this] { Refresh(); });
  connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { ShowSelected(); });
  connect(send_, &QPushButton::clicked, this, [this] { SendSelected(); });
  connect(export_, &QPushButton::clicked, this, [this] { ExportSelected(); });
  connect(remove_, &QPushButton::clicked, this, [this] { RemoveSelected(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  Refresh();
}

int64_t CLibraryWindow::SelectedId() const {
  const int row = table_->currentRow();
  return row >= 0 && static_cast<size_t>(row) < items_.size() ? items_[static_cast<size_t>(row)].id : 0;
}

void CLibraryWindow::Refresh() {
  CLibraryQuery query;
  query.search = search_->text().toStdString();
  items_.clear();
  library_.List(query, items_);
  table_->setRowCount(static_cast<int>(items_.size()));
  for (size_t i = 0; i < items_.size(); ++i) {
    const CLibraryItem& item = items_[i];
    const int row = static_cast<int>(i);
    table_->setItem(row, 0, new QTableWidgetItem(QString::fromLatin1(LibraryItemShownName(item.name).c_str())));
    table_->setItem(row, 1, new QTableWidgetItem(LibraryKindName(item.kind)));
    table_->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(Format(kShownBlocks, {{"blocks", item.blocks}}))));
    table_->setItem(row, 3, new QTableWidgetItem(QString::number(item.sourceCount)));
  }
  ShowSelected();
}

void CLibraryWindow::ShowSelected() {
  const int row = table_->currentRow();
  const bool selected = row >= 0 && static_cast<size_t>(row) < items_.size();
  const bool song = selected && items_[static_cast<size_t>(row)].kind == ELibraryKind::Song;
  send_->setEnabled(selected);
  export_->setEnabled(song);
  remove_->setEnabled(selected);
  CSongNotes notes;
  // A damaged song has no picture to show: its notes would be made up of the broken blocks.
  const bool decoded = song && items_[static_cast<size_t>(row)].damage.empty() &&
                       library_.SongNotes(items_[static_cast<size_t>(row)].id, notes);
  ShowSongPicture(*picture_, decoded ? &notes : nullptr, kPictureWidth, kPictureHeight);
}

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
  bool written = file.CreateForWriting(path) && file.Write(bytes.data(), bytes.size());
  written = file.Close() && written;
  if (!written) {
    frontEnd_.ShowMessage(kMessageCannotWriteFile);
  } else if (onSend) {
    onSend(path, kind);
  }
  std::filesystem::remove(path);
}

void CLibraryWindow::ExportSelected() {
  const int64_t id = SelectedId();
  if (!id) return;
  const QString path = QFileDialog::getSaveFileName(this, kCaptionExportSmf, {}, FileDialogFilter(kCaptionSmfFilter));
  if (path.isEmpty()) return;
  if (library_.ExportSmf(id, path.toStdString(), false)) frontEnd_.ShowCompletion(CompletionNotice::SmfCreated);
}

void CLibraryWindow::RemoveSelected() {
  const int64_t id = SelectedId();
  if (!id) return;
  if (QMessageBox::question(this, kCaptionLibrary, kQuestionRemoveLibraryItem) !=
      QMessageBox::Yes)
    return;
  if (library_.Remove(id)) Refresh();
}
