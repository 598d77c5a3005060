/*
 * Carries out the program's requests to the user with Qt: messages, questions, notices, file
 * choice and the modal windows, mostly by building a dialog on the stack, running it and turning
 * its result into a plain value. Around a transfer it keeps state between calls: a note waits in
 * pendingNote_ for a notice to show it, remarks gather in remark_ for the completion notice, and
 * Cancel on the notice sets stop_. KeepAlive has to be called while work runs, since that is where
 * the notice's Cancel gets its mouse and key events.
 */
#include "QtFrontEnd.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QWindow>

#include <utility>

#include "BulkItemSendDlg.h"
#include "BulkItemSendWindow.h"
#include "BulkListDlg.h"
#include "BulkListWindow.h"
#include "ChoiceDialogs.h"
#include "ControlPanelDlg.h"
#include "ControlPanelWindow.h"
#include "ConvertSelectDlg.h"
#include "ConvertSelectWindow.h"
#include "PortSetupDlg.h"
#include "PortSetupWindow.h"
#include "SmfSendDlg.h"
#include "SmfSendWindow.h"

#include "TransferDialogs.h"

// Reads the bytes as Latin-1, one character each. The length is passed along, so the view needs no
// terminating zero.
QString FromBytes(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

void CQtFrontEnd::ShowMessage(std::string_view text, std::string_view caption) {
  QMessageBox box(QMessageBox::Warning, caption.empty() ? QString(kDefaultCaption) : FromBytes(caption),
                  FromBytes(text), QMessageBox::Ok, DialogParent());
  box.setObjectName("messageBox");
  // A note still waiting for a notice belongs to a transfer this message ends.
  pendingNote_.clear();
  // A message can come while the wait cursor shows; the user must see an arrow to answer it.
  const bool wasWaiting = waiting_;
  // waiting_ stays true meanwhile, and the wait cursor is put back after the answer so that flag
  // and cursor agree again.
  if (wasWaiting) QApplication::restoreOverrideCursor();
  box.exec();
  if (wasWaiting) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CQtFrontEnd::SetCursor(CursorKind cursor) {
  const bool wait = cursor == CursorKind::Wait;
  // Qt stacks override cursors, so asking for Wait twice must not push twice: one restore would
  // then leave the wait cursor showing.
  if (wait == waiting_) return;
  waiting_ = wait;
  if (wait) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

bool CQtFrontEnd::AskReady(ReadyQuestion question) {
  CReadyQuestionDlg dialog(question, DialogParent());
  return dialog.exec() == QDialog::Accepted;
}

bool CQtFrontEnd::AskReadyToReplace(ReadyQuestion question, const std::string& replaced) {
  CReadyQuestionDlg dialog(question, DialogParent(), FromBytes(replaced));
  return dialog.exec() == QDialog::Accepted;
}

bool CQtFrontEnd::ShowClearQuestionDlg(const std::string& question) {
  QMessageBox box(QMessageBox::Question, kCaptionControlPanel, FromBytes(question), QMessageBox::NoButton,
                  DialogParent());
  box.setObjectName("clearQuestion");
  QPushButton* yes = box.addButton(kButtonYes, QMessageBox::YesRole);
  QPushButton* no = box.addButton(kButtonNo, QMessageBox::NoRole);
  // Enter, Escape and the close box keep the data.
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  // Compares with the Yes button itself, so every other way of closing the box counts as No.
  return box.clickedButton() == yes;
}

// A dialog that opens while another modal one is up must belong to that one, or it could end up
// behind it. With none open the parent is owner_.
QWidget* CQtFrontEnd::DialogParent() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return owner_;
}

void CQtFrontEnd::ShowCompletion(CompletionNotice notice) { ShowCompletionOfFile(notice, {}); }

void CQtFrontEnd::ShowCompletionOfFile(CompletionNotice notice, const std::string& path) {
  // Taken and emptied before the dialog runs, so a remark appears in one completion notice and not
  // in the next. The path is in the local 8-bit encoding, as ChooseFile returns it, unlike the
  // Latin-1 texts.
  const QString remark = std::exchange(remark_, {});
  pendingNote_.clear();
  CCompletionNoticeDlg dialog(notice, DialogParent(), QString::fromLocal8Bit(path.c_str()), remark);
  dialog.exec();
}

void CQtFrontEnd::ShowTransferNote(std::string_view note) {
  if (progressNotice_) {
    progressNotice_->ShowNote(FromBytes(note));
  } else {
    // One note can wait; a later one replaces it.
    pendingNote_ = FromBytes(note);
  }
}

void CQtFrontEnd::AddCompletionRemark(std::string_view remark) {
  // Remarks are joined by a space: "A." and then "B." give "A. B.".
  if (!remark_.isEmpty()) remark_ += ' ';
  remark_ += FromBytes(remark);
}

namespace {

// While a transfer runs only its progress notice takes mouse and keys: every other window would
// start a second conversation with the device from inside the first.
class CInputOnlyTo : public QObject {
 public:
  // Installed on the application, the filter sees events before their receivers do. As a child of
  // the notice it is deleted with it, which also ends the filtering.
  explicit CInputOnlyTo(QWidget* notice) : QObject(notice), notice_(notice) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
        // True swallows the event. Types not listed, such as paint and timer events, pass, so
        // other windows still redraw during a transfer.
        return !IsInNotice(receiver);
      default:
        return false;
    }
  }

 private:
  bool IsInNotice(QObject* receiver) const {
    // Qt hands input first to the native QWindow and then to a widget, so both forms of the notice
    // must be let through. Any other receiver, such as an action given a Shortcut event, counts as
    // outside.
    if (auto* widget = qobject_cast<QWidget*>(receiver)) return widget->window() == notice_;
    // Asked for at each event, because windowHandle() is null until the notice has a native
    // window.
    if (auto* window = qobject_cast<QWindow*>(receiver)) return window == notice_->windowHandle();
    return false;
  }
  QWidget* notice_;
};

}  // namespace

// The caller owns the notice and ends it by destroying it. A kind that cannot be cancelled gets no
// input filter, takes no waiting note and leaves stop_ alone.
std::unique_ptr<CNotice> CQtFrontEnd::ShowNotice(NoticeKind kind) {
  auto notice = std::make_unique<CTransferNoticeDlg>(kind, DialogParent());
  if (notice->Cancellable()) {
    // A new transfer: a Cancel of the one before does not stop it.
    stop_.Reset();
    // Captures this, so the front end must outlive the notice.
    notice->onCancel = [this] { stop_.Cancel(); };
    if (progressInFileOffsets_ && kind == NoticeKind::SendProgress) notice->CountInBulkFileOffsets();
    // Not stored, as the notice is its parent and deletes it.
    new CInputOnlyTo(notice.get());
    progressNotice_ = notice.get();
    if (!pendingNote_.isEmpty()) notice->ShowNote(std::exchange(pendingNote_, {}));
  }
  return notice;
}

void CQtFrontEnd::KeepAlive() {
  // With a progress notice, input is handled so that Cancel works, and CInputOnlyTo holds it off
  // the other windows. Without one no such filter was set up, so user input is left in the queue.
  // stop_ can change during this call.
  QCoreApplication::processEvents(progressNotice_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

// The parameter is the global logic class; the window of the same name is the one in ui.
bool CQtFrontEnd::ShowPortSetupDlg(CPortSetupDlg& dialog) {
  ui::CPortSetupDlg window(dialog, owner_);
  return window.exec() == QDialog::Accepted;
}

void CQtFrontEnd::ShowControlPanelDlg(CControlPanelDlg& dialog) {
  ui::CControlPanelDlg window(dialog, owner_);
  // A window that is not ready is dropped without being shown.
  if (window.IsReady()) window.exec();
}

std::optional<SendChoice> CQtFrontEnd::ShowSendChoiceDlg() {
  CSendChoiceDlg window(owner_);
  if (window.exec() != QDialog::Accepted) return std::nullopt;
  // The cast relies on Choice() numbering its answers as SendChoice does; closing the dialog
  // without accepting gives nullopt instead.
  return static_cast<SendChoice>(window.Choice());
}

bool CQtFrontEnd::ShowReplaceWarningDlg(const CAppState& state) {
  CReplaceWarningDlg window(state, owner_);
  return window.exec() == QDialog::Accepted;
}

void CQtFrontEnd::ShowSongSendDlg(CSongSendDlg& dialog) {
  ui::CBulkItemSendDlg window(dialog, owner_);
  if (window.IsReady()) window.exec();
}

void CQtFrontEnd::ShowPatternSendDlg(CPatternSendDlg& dialog) {
  ui::CBulkItemSendDlg window(dialog, owner_);
  if (window.IsReady()) window.exec();
}

bool CQtFrontEnd::ShowConvertSelectDlg(CConvertSelectDlg& dialog) {
  ui::CConvertSelectDlg window(dialog, owner_);
  // Only "Convert..." accepts; Exit, Escape and the close box convert nothing, nor does a dialog
  // that cannot open.
  return window.IsReady() && window.exec() == QDialog::Accepted;
}

std::optional<KqHeaderChoice> CQtFrontEnd::ShowKqHeaderDlg() {
  CKqHeaderDlg window(owner_);
  if (window.exec() != QDialog::Accepted) return std::nullopt;
  return static_cast<KqHeaderChoice>(window.Choice());
}

bool CQtFrontEnd::ShowOpenedBulkFileDlg(const CAppState& state) {
  ::CBulkListDlg logic(state);
  ui::CBulkListDlg window(logic, owner_, true);
  // kSend is the one result that counts as yes; any other way of closing returns false.
  return window.IsReady() && window.exec() == ui::CBulkListDlg::kSend;
}

void CQtFrontEnd::ShowSmfSendDlg(CSmfSendDlg& dialog) {
  ui::CSmfSendDlg window(dialog, owner_);
  if (window.IsReady()) window.exec();
}

QString FileDialogFilter(const char* filter) {
  // "Description (*.ext)|*.EXT|": the dialog shows the description and reads its pattern from it.
  const QStringList parts = QString::fromLatin1(filter).split('|');
  // "Song (*.mid)|*.MID|" gives "Song (*.mid)", while "Song|*.MID" gives "Song (*.MID)". An empty
  // filter still splits into one empty part, so parts[0] exists.
  if (parts.size() < 2 || parts[0].contains('(')) return parts[0];
  return QString("%1 (%2)").arg(parts[0], parts[1]);
}

std::optional<std::string> CQtFrontEnd::ChooseFile(const CFileChooser& chooser) {
  // A path set beforehand answers the next request without a dialog. It is used up even if the
  // purpose differs, in which case the dialog opens as usual.
  if (chosen_) {
    auto [purpose, path] = *chosen_;
    chosen_.reset();
    if (purpose == chooser.purpose) return path;
  }
  QFileDialog dialog(owner_);
  dialog.setObjectName("fileChooser");
  dialog.setAcceptMode(chooser.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // AnyFile lets a save name a file that does not exist yet; opening requires one that does.
  dialog.setFileMode(chooser.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilter(FileDialogFilter(chooser.filter));
  // Files keep whatever letter case the device's other tools gave them: *.blk lists X.BLK too.
  dialog.setFilter(dialog.filter() & ~QDir::Filters(QDir::CaseSensitive));
  dialog.setDefaultSuffix(QString::fromLatin1(chooser.defaultExtension));
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !chooser.promptOverwrite);
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setDirectory(lastFolder_.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::HomeLocation)
                                            : lastFolder_);
  // "*.BLK" in the name field: the user replaces it with a name, or presses Enter to filter by it.
  dialog.selectFile(QString::fromLatin1(chooser.initialName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = dialog.selectedFiles().first();
  // Reached after a choice was accepted, so a cancelled dialog does not move the folder the next
  // one starts in.
  lastFolder_ = QFileInfo(path).absolutePath();
  return path.toLocal8Bit().toStdString();
}

void CQtFrontEnd::RepaintMainWindow() {
  // repaint() draws at once, where update() would wait for the event loop.
  if (owner_) owner_->repaint();
}
