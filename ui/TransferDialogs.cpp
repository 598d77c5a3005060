#include "TransferDialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "MessageTexts.h"
#include "SkinDrawing.h"
#include "TransferProgress.h"

namespace {

constexpr int kTextId = 113;
// An empty line and the line that names what a send replaces (two lines when the name is long).
constexpr int kReplacedLineDlu = 26;
// The line that names the file a transfer wrote.
constexpr int kFileLineDlu = 12;

// Dialog units down that `text` takes wrapped into `widthDlu` across in the dialog font.
int WrappedHeightDlu(const QString& text, int widthDlu) {
  if (text.isEmpty()) return 0;
  const QFontMetrics metrics(DialogFont());
  const int pixels =
      metrics.boundingRect(QRect(0, 0, DluToPixelsX(widthDlu), 100000), Qt::TextWordWrap, text).height();
  return (pixels * 8 + 12) / 13 + 1;
}

struct QuestionLayout {
  int templateId, width, height;
  const char* text;
  QRect textDlu, startDlu;
};

// Picks the template values for a question, in dialog units. SmfSend leaves the switch and uses
// the final return, which also gives a value outside the enum a valid layout.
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

// Built like the version for questions: SmfSent takes the final return.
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
  // On Start's line: the templates had Cancel a unit lower in the receive question.
  AddButton(2, kButtonCancel, QRect(73, layout.startDlu.y() + extra, 50, 12));
  CentreOnDesktop(*this);
}

CCompletionNoticeDlg::CCompletionNoticeDlg(CompletionNotice notice, QWidget* parent, const QString& file,
                                           const QString& remark)
    : CTemplateDialog(LayoutOf(notice).templateId, LayoutOf(notice).width,
                      LayoutOf(notice).height + (file.isEmpty() ? 0 : kFileLineDlu) +
                          (remark.isEmpty() ? 0 : WrappedHeightDlu(remark, LayoutOf(notice).width - 16) + 4),
                      {}, parent) {
  const CompletionLayout layout = LayoutOf(notice);
  AddStatic(kTextId, layout.text, layout.textDlu, Qt::AlignHCenter | Qt::AlignTop);
  int extra = file.isEmpty() ? 0 : kFileLineDlu;
  if (!remark.isEmpty()) {
    const int height = WrappedHeightDlu(remark, layout.width - 16);
    AddStatic(kRemarkTextId, remark, QRect(8, layout.textDlu.bottom() + 4 + extra, layout.width - 16, height),
              Qt::AlignHCenter | Qt::AlignTop);
    extra += height + 4;
  }
  if (!file.isEmpty()) {
    const QRect line = DluRect(8, layout.textDlu.bottom() + 4, layout.width - 16, 10);
    QLabel* name = AddStatic(kFileTextId, {}, QRect(8, layout.textDlu.bottom() + 4, layout.width - 16, 10),
                             Qt::AlignHCenter | Qt::AlignTop);
    // A path has no spaces to wrap at: the middle goes, so the name and the start of the folder show.
    name->setWordWrap(false);
    name->setText(name->fontMetrics().elidedText(file, Qt::ElideMiddle, line.width()));
    name->setToolTip(file);
  }
  AddButton(1, kButtonOk, layout.okDlu.translated(0, extra), true)->setFocus();
  CentreOnDesktop(*this);
}

CProgressFrame::CProgressFrame(QWidget* parent) : QWidget(parent) { setProperty("controlId", 111); }

// Moves the bar's right end to match position out of total. With an inner area starting at 2 and
// 200 wide, 50 of 100 gives 2 + 200 * 50 / 100 = 102.
void CProgressFrame::DrawBar(int32_t position, int32_t total) {
  // Without a total there is no proportion to draw, and the division below would fail.
  if (total == 0) return;
  const QRect inner = InnerRect();
  // Widened so that large positions cannot overflow; never past the inner right edge.
  const int64_t right = std::min<int64_t>(inner.left() + int64_t(inner.width()) * position / total,
                                          inner.left() + inner.width());
  // The bar only grows: a position lower than an earlier one leaves it as it is.
  if (right > barRight_) barRight_ = int(right);
  // Painted at once, because the running transfer does not return to the event loop, where
  // update() would take effect.
  repaint();
}

void CProgressFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QColor(0, 0, 0));
  p.setBrush(Qt::NoBrush);
  // An outline drawn with a thin pen covers one pixel more than the rectangle's width and height,
  // so both are reduced by 1 to keep the right and bottom lines visible.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  const QRect inner = InnerRect();
  // Until there is progress, the frame stays empty.
  if (barRight_ > inner.left())
    p.fillRect(QRect(inner.left(), inner.top(), barRight_ - inner.left(), inner.height()), QColor(0, 0, 255));
}

namespace {

int NoticeTemplate(NoticeKind kind) {
  switch (kind) {
    case NoticeKind::Connect: return 191;
    case NoticeKind::SendProgress: return 103;
    case NoticeKind::ReceiveProgress: return 220;
    case NoticeKind::Convert: break;
  }
  return 222;
}

bool IsProgress(NoticeKind kind) { return kind == NoticeKind::SendProgress || kind == NoticeKind::ReceiveProgress; }

// Room under the bar for the percentage, the time left and Cancel.
constexpr int kProgressRowDlu = 16;

int NoticeHeight(NoticeKind kind) {
  if (!IsProgress(kind)) return 47;
  return (kind == NoticeKind::SendProgress ? 36 : 39) + kProgressRowDlu;
}

}  // namespace

CTransferNoticeDlg::CTransferNoticeDlg(NoticeKind kind, QWidget* parent)
    : CTemplateDialog(NoticeTemplate(kind), IsProgress(kind) ? 227 : 253, NoticeHeight(kind), {}, parent),
      kind_(kind) {
  setModal(false);
  const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
  switch (kind) {
    case NoticeKind::Connect:
      AddStatic(kTextId, kNoticeConfirmingConnection, QRect(60, 19, 134, 10), centred);
      AddIcon(-1, 115, QPoint(205, 12));
      AddIcon(-1, 118, QPoint(23, 13));
      break;
    case NoticeKind::SendProgress:
    case NoticeKind::ReceiveProgress: {
      AddStatic(kTextId, kind == NoticeKind::SendProgress ? kNoticeSendingBulkData : kNoticeReceivingBulkData,
                QRect(53, 8, 124, 10), centred);
      frame_ = new CProgressFrame(this);
      frame_->setGeometry(DluRect(41, 20, 152, 8));
      AddIcon(-1, kind == NoticeKind::SendProgress ? 121 : 122, QPoint(8, 7));
      const int row = NoticeHeight(kind) - 15;
      progressText_ = AddStatic(kProgressTextId, {}, QRect(41, row + 2, 110, 9));
      cancel_ = AddButton(2, kButtonCancel, QRect(143, row, 50, 12));
      disconnect(cancel_, &QPushButton::clicked, this, nullptr);
      connect(cancel_, &QPushButton::clicked, this, &CTransferNoticeDlg::Cancel);
      break;
    }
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

// Takes the notice off the screen at the start of destruction. hide() does not pass through
// closeEvent(), which would refuse.
CTransferNoticeDlg::~CTransferNoticeDlg() { hide(); }

// The lower bound is ignored: positions count from 0. Set the total before the first SetPos(),
// which hands it to the bar.
void CTransferNoticeDlg::SetRange(int32_t, int32_t total) { total_ = total; }

void CTransferNoticeDlg::SetPos(int32_t position) {
  position_ = position;
  if (frame_) frame_->DrawBar(position, total_);
  if (progressText_) progressText_->setText(ProgressText());
}

QString CTransferNoticeDlg::ProgressText() const {
  if (total_ <= 0) return {};
  const int32_t shown = std::clamp(position_, 0, total_);
  const int percent = int(int64_t(shown) * 100 / total_);
  const std::string left = inFileOffsets_ ? TransferTimeLeft(kind_, BulkRecordsUpTo(shown), BulkRecordsUpTo(total_))
                                          : TransferTimeLeft(kind_, shown, total_);
  return QString("%1%   %2").arg(percent).arg(QString::fromStdString(left));
}

void CTransferNoticeDlg::ShowNote(const QString& note) {
  if (!IsProgress(kind_)) return;
  constexpr int kNoteWidthDlu = 211;
  const int noteHeight = WrappedHeightDlu(note, kNoteWidthDlu);
  const int before = note_ ? DluToPixelsY(WrappedHeightDlu(note_->text(), kNoteWidthDlu) + 2) : 0;
  if (!note_) note_ = AddStatic(kNoteTextId, {}, QRect(8, 31, kNoteWidthDlu, noteHeight));
  note_->setText(note);
  note_->setGeometry(DluRect(8, 31, kNoteWidthDlu, noteHeight));
  note_->show();
  // The row under the bar moves down by what the note takes more than the one before.
  const int grow = DluToPixelsY(noteHeight + 2) - before;
  for (QWidget* below : {static_cast<QWidget*>(progressText_), static_cast<QWidget*>(cancel_)})
    below->move(below->x(), below->y() + grow);
  setFixedSize(width(), height() + grow);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CTransferNoticeDlg::Cancel() {
  if (!cancel_ || !cancel_->isEnabled()) return;
  // Once: the transfer may need a moment to reach its next message.
  cancel_->setEnabled(false);
  if (onCancel) onCancel();
}

void CTransferNoticeDlg::keyPressEvent(QKeyEvent* event) {
  // Escape is Cancel where there is one; nothing else the user presses ends a notice.
  if (event->key() == Qt::Key_Escape && cancel_) {
    Cancel();
    return;
  }
  event->ignore();
}

void CTransferNoticeDlg::closeEvent(QCloseEvent* event) {
  // The transfer that made the notice closes it; a close asked for by the user is Cancel.
  Cancel();
  event->ignore();
}
