#include "QtFrontEnd.h"

#include <QApplication>
#include <QMessageBox>

#include "TransferDialogs.h"

QString FromBytes(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

void CQtFrontEnd::ShowMessage(std::string_view text, std::string_view caption) {
  QMessageBox box(QMessageBox::Warning, caption.empty() ? QString(kDefaultCaption) : FromBytes(caption),
                  FromBytes(text), QMessageBox::Ok, owner_);
  box.setObjectName("messageBox");
  // A message can come while the wait cursor shows; the user must see an arrow to answer it.
  const bool wasWaiting = waiting_;
  if (wasWaiting) QApplication::restoreOverrideCursor();
  box.exec();
  if (wasWaiting) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CQtFrontEnd::SetCursor(CursorKind cursor) {
  const bool wait = cursor == CursorKind::Wait;
  if (wait == waiting_) return;
  waiting_ = wait;
  if (wait) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

bool CQtFrontEnd::AskReady(ReadyQuestion question) {
  CReadyQuestionDlg dialog(question, owner_);
  return dialog.exec() == QDialog::Accepted;
}

void CQtFrontEnd::ShowCompletion(CompletionNotice notice) {
  CCompletionNoticeDlg dialog(notice, owner_);
  dialog.exec();
}

std::unique_ptr<CNotice> CQtFrontEnd::ShowNotice(NoticeKind kind) {
  return std::make_unique<CTransferNoticeDlg>(kind, owner_);
}

void CQtFrontEnd::KeepAlive() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
