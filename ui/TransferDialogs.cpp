#include "TransferDialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "MessageTexts.h"
#include "SkinDrawing.h"

namespace {

constexpr int kTextId = 113;
// An empty line and the line that names what a send replaces (two lines when the name is long).
constexpr int kReplacedLineDlu = 26;

struct QuestionLayout {
  int templateId, width, height;
  const char* text;
  QRect textDlu, startDlu;
};

QuestionLayout LayoutOf(ReadyQuestion question) {
  switch (question) {
    case ReadyQuestion::Receive:
      return {105, 258, 62, kQuestionReadyToReceive, {43, 12, 205, 20},
              {142, 43, 50, 12}};
    case ReadyQuestion::Send:
      return {215, 250, 60, kQuestionReadyToSend, {43, 11, 196, 27},
              {141, 44, 50, 12}};
    case ReadyQuestion::SmfSend:
      break;
  }
  return {221, 250, 60, kQuestionReadyToSendSmf, {43, 11, 196, 27},
          {141, 44, 50, 12}};
}

struct CompletionLayout {
  int templateId, width, height;
  const char* text;
  QRect textDlu, okDlu;
};

CompletionLayout LayoutOf(CompletionNotice notice) {
  switch (notice) {
    case CompletionNotice::BulkSaved:
      return {102, 250, 64, kNoticeBulkFileCreated, {45, 21, 153, 9}, {98, 45, 50, 12}};
    case CompletionNotice::SendComplete:
      return {216, 251, 64, kNoticeTransmissionComplete, {49, 21, 148, 11}, {101, 43, 50, 12}};
    case CompletionNotice::SmfCreated:
      return {217, 251, 64, kNoticeSmfCreated, {45, 19, 172, 12}, {98, 45, 50, 12}};
    case CompletionNotice::SmfSent:
      break;
  }
  return {218, 248, 64, kNoticeTransmissionComplete, {51, 19, 146, 10}, {97, 45, 50, 12}};
}

}  // namespace

CReadyQuestionDlg::CReadyQuestionDlg(ReadyQuestion question, QWidget* parent, const QString& replaced)
    : CTemplateDialog(LayoutOf(question).templateId, LayoutOf(question).width,
                      LayoutOf(question).height + (replaced.isEmpty() ? 0 : kReplacedLineDlu), {}, parent) {
  const QuestionLayout layout = LayoutOf(question);
  const int extra = replaced.isEmpty() ? 0 : kReplacedLineDlu;
  AddStatic(kTextId, replaced.isEmpty() ? QString(layout.text) : QString(layout.text) + "\n\n" + replaced,
            layout.textDlu.adjusted(0, 0, 0, extra));
  AddIcon(-1, 142, QPoint(8, 8));
  AddButton(1, kButtonStart, layout.startDlu.translated(0, extra), true)->setFocus();
  AddButton(2, kButtonCancel, QRect(73, 44 + extra, 50, 12));
  CentreOnDesktop(*this);
}

CCompletionNoticeDlg::CCompletionNoticeDlg(CompletionNotice notice, QWidget* parent)
    : CTemplateDialog(LayoutOf(notice).templateId, LayoutOf(notice).width, LayoutOf(notice).height, {}, parent) {
  const CompletionLayout layout = LayoutOf(notice);
  AddStatic(kTextId, layout.text, layout.textDlu, Qt::AlignHCenter | Qt::AlignTop);
  AddButton(1, kButtonOk, layout.okDlu, true)->setFocus();
  CentreOnDesktop(*this);
}

CProgressFrame::CProgressFrame(QWidget* parent) : QWidget(parent) { setProperty("controlId", 111); }

void CProgressFrame::DrawBar(int32_t position, int32_t total) {
  if (total == 0) return;
  const QRect inner = InnerRect();
  // Widened so that large positions cannot overflow; never past the inner right edge.
  const int64_t right = std::min<int64_t>(inner.left() + int64_t(inner.width()) * position / total,
                                          inner.left() + inner.width());
  if (right > barRight_) barRight_ = int(right);
  repaint();
}

void CProgressFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QColor(0, 0, 0));
  p.setBrush(Qt::NoBrush);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  const QRect inner = InnerRect();
  if (barRight_ > inner.left())
    p.fillRect(QRect(inner.left(), inner.top(), barRight_ - inner.left(), inner.height()), QColor(0, 0, 255));
}

CTransferNoticeDlg::CTransferNoticeDlg(NoticeKind kind, QWidget* parent)
    : CTemplateDialog(kind == NoticeKind::Connect          ? 191
                      : kind == NoticeKind::SendProgress    ? 103
                      : kind == NoticeKind::ReceiveProgress ? 220
                                                            : 222,
                      kind == NoticeKind::Connect || kind == NoticeKind::Convert ? 253 : 227,
                      kind == NoticeKind::Connect || kind == NoticeKind::Convert ? 47
                      : kind == NoticeKind::SendProgress                        ? 36
                                                                                : 39,
                      {}, parent) {
  setModal(false);
  const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
  switch (kind) {
    case NoticeKind::Connect:
      AddStatic(kTextId, kNoticeConfirmingConnection, QRect(60, 19, 134, 10), centred);
      AddIcon(-1, 115, QPoint(205, 12));
      AddIcon(-1, 118, QPoint(23, 13));
      break;
    case NoticeKind::SendProgress:
    case NoticeKind::ReceiveProgress:
      AddStatic(kTextId, kind == NoticeKind::SendProgress ? kNoticeSendingBulkData : kNoticeReceivingBulkData,
                QRect(53, 8, 124, 10), centred);
      frame_ = new CProgressFrame(this);
      frame_->setGeometry(DluRect(41, 20, 152, 8));
      AddIcon(-1, kind == NoticeKind::SendProgress ? 121 : 122, QPoint(8, 7));
      break;
    case NoticeKind::Convert:
      AddStatic(kTextId, kNoticeConverting, QRect(71, 19, 113, 10), centred);
      AddIcon(-1, 117, QPoint(23, 13));
      break;
  }
  CentreOnDesktop(*this);
  show();
  raise();
  // Painted before the caller goes on with its transfer, which does not return to the event loop.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

CTransferNoticeDlg::~CTransferNoticeDlg() { hide(); }

void CTransferNoticeDlg::SetRange(int32_t, int32_t total) { total_ = total; }

void CTransferNoticeDlg::SetPos(int32_t position) {
  position_ = position;
  if (frame_) frame_->DrawBar(position, total_);
}

void CTransferNoticeDlg::keyPressEvent(QKeyEvent* event) {
  // Nothing the user presses closes a notice; the transfer that made it ends it.
  event->ignore();
}

void CTransferNoticeDlg::closeEvent(QCloseEvent* event) { event->ignore(); }
