/*
 * Opens the transfer dialogs and checks their texts, geometry, icons, buttons and painted pixels,
 * partly by constructing them directly and partly through CQtFrontEnd. Controls are looked up by
 * numeric id with the small helpers at the top. A modal dialog holds up its caller, so
 * AnswerNextDialog is set up before the call that opens one, and what it saw is compared
 * afterwards. A modeless notice stays up as long as the pointer from ShowNotice owns it, so inner
 * scopes decide when it ends. Stop request, transfer notes and completion remarks live in the
 * front end and outlast a single dialog, which several tests rely on.
 */
#include "TransferDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <csignal>

#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "QtFrontEnd.h"
#include "TransferProgress.h"

namespace {

// A missing or non-label control gives a readable marker instead of a null dereference, so the
// failed comparison says what was absent.
QString StaticText(const CTemplateDialog& dialog) {
  auto* label = qobject_cast<QLabel*>(dialog.Control(113));
  return label ? label->text() : QString("<no static 113>");
}

// Icons are recognised by the iconId property on a label, which leaves text labels out. The ids
// are sorted, so expected lists must be written in ascending order, as {115, 118} is.
QList<int> IconIds(const QWidget& dialog) {
  QList<int> ids;
  for (auto* label : dialog.findChildren<QLabel*>())
    if (label->property("iconId").isValid()) ids << label->property("iconId").toInt();
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Null when the id is absent or belongs to something other than a push button.
QPushButton* Button(const CTemplateDialog& dialog, int id) { return qobject_cast<QPushButton*>(dialog.Control(id)); }

TEST(TransferDialogsTest, ReadyQuestionsShowTheirTextsStartAndCancel) {
  const struct {
    ReadyQuestion question;
    int templateId;
    QSize size;
    const char* text;
    QRect start;
  } cases[] = {
      {ReadyQuestion::Receive, 105, {387, 101}, "Ready for data transfer. Click \"Start\" to receive the bulk data.",
       DluRect(142, 43, 50, 12)},
      {ReadyQuestion::Send, 215, {375, 98}, "Ready for data transfer. Click \"Start\" to send the bulk data.",
       DluRect(141, 44, 50, 12)},
      {ReadyQuestion::SmfSend, 221, {375, 98}, "Ready for data transfer. Click \"Start\" to send the SMF data.",
       DluRect(141, 44, 50, 12)},
  };
  for (const auto& c : cases) {
    CReadyQuestionDlg dialog(c.question, nullptr);
    EXPECT_EQ(dialog.TemplateId(), c.templateId);
    EXPECT_EQ(dialog.size(), c.size);
    EXPECT_EQ(dialog.windowTitle(), "");
    EXPECT_EQ(StaticText(dialog), c.text);
    // Fatal on purpose: the lines after it dereference both buttons.
    ASSERT_TRUE(Button(dialog, 1) && Button(dialog, 2));
    EXPECT_EQ(Button(dialog, 1)->text(), "Start");
    EXPECT_TRUE(Button(dialog, 1)->isDefault());
    EXPECT_EQ(Button(dialog, 1)->geometry(), c.start);
    // Cancel takes only its x from the converted rectangle; its top and size come from Start's
    // expected rectangle, so the two must match exactly in row and size.
    EXPECT_EQ(Button(dialog, 2)->text(), "Cancel");
    // Both on one line.
    EXPECT_EQ(Button(dialog, 2)->geometry(), QRect(DluRect(73, 0, 50, 12).x(), c.start.y(), c.start.width(), c.start.height()));
    EXPECT_EQ(IconIds(dialog), QList<int>{142});
  }
}

TEST(TransferDialogsTest, AReadyQuestionOverAnOccupiedSlotNamesWhatItReplaces) {
  // Both dialogs ask the same question and differ only in the added text, so a difference in
  // height or button position can come from nothing else.
  CReadyQuestionDlg plain(ReadyQuestion::Send, nullptr);
  CReadyQuestionDlg replacing(ReadyQuestion::Send, nullptr, "Song 8 (5432Gone) on the LUMO8 will be replaced.");
  // The replacement warning goes into the same static control as the question, set off by one
  // blank line.
  EXPECT_EQ(StaticText(replacing),
            "Ready for data transfer. Click \"Start\" to send the bulk data.\n\nSong 8 (5432Gone) on the LUMO8 will be "
            "replaced.");
  EXPECT_GT(replacing.height(), plain.height());
  // The buttons move down with the text, so nothing overlaps it.
  EXPECT_GT(Button(replacing, 1)->y(), Button(plain, 1)->y());
  auto* text = replacing.Control(113);
  EXPECT_LE(text->geometry().bottom(), Button(replacing, 1)->y());
}

TEST(TransferDialogsTest, AskReadyIsTrueOnlyForStart) {
  CQtFrontEnd frontEnd;
  const struct {
    int answer;
    bool expected;
  } cases[] = {{1, true}, {2, false}, {0, false}};  // 0: Escape
  for (const auto& c : cases) {
    SeenDialog seen;
    // Arranged first, because AskReady returns only after its dialog has been answered.
    AnswerNextDialog(c.answer, &seen);
    EXPECT_EQ(frontEnd.AskReady(ReadyQuestion::Receive), c.expected) << c.answer;
    EXPECT_EQ(seen.buttons, (QStringList{"Start", "Cancel"}));
  }
}

TEST(TransferDialogsTest, CompletionNoticesShowTheirTextAndOneOk) {
  const struct {
    CompletionNotice notice;
    int templateId;
    QSize size;
    const char* text;
    QRect ok;
  } cases[] = {
      {CompletionNotice::BulkSaved, 102, {375, 104}, "The LUMO bulk file has been created.", DluRect(98, 45, 50, 12)},
      {CompletionNotice::SendComplete, 216, {377, 104}, "Transmission complete.", DluRect(101, 43, 50, 12)},
      {CompletionNotice::SmfCreated, 217, {377, 104}, "The Standard MIDI File has been created.",
       DluRect(98, 45, 50, 12)},
      {CompletionNotice::SmfSent, 218, {372, 104}, "Transmission complete.", DluRect(97, 45, 50, 12)},
  };
  CQtFrontEnd frontEnd;
  for (const auto& c : cases) {
    CCompletionNoticeDlg dialog(c.notice, nullptr);
    EXPECT_EQ(dialog.TemplateId(), c.templateId);
    EXPECT_EQ(dialog.size(), c.size);
    EXPECT_EQ(StaticText(dialog), c.text);
    ASSERT_TRUE(Button(dialog, 1));
    EXPECT_EQ(Button(dialog, 1)->text(), "OK");
    EXPECT_EQ(Button(dialog, 1)->geometry(), c.ok);
    // Compares the whole list of buttons, so an additional one fails as well as a wrong caption.
    EXPECT_EQ(ButtonTexts(&dialog), QStringList{"OK"});

    // The same notice once more by way of the front end, to show that ShowCompletion picks the
    // dialog with this text.
    SeenDialog seen;
    AnswerNextDialog(1, &seen);
    frontEnd.ShowCompletion(c.notice);
    EXPECT_EQ(seen.text, c.text);
  }
}

TEST(TransferDialogsTest, ModelessNoticesShowTheirTextAndIconsAndOnlyProgressHasCancel) {
  const struct {
    NoticeKind kind;
    int templateId;
    QSize size;
    const char* text;
    QList<int> icons;
    bool bar;
  } cases[] = {
      {NoticeKind::Connect, 191, {380, 76}, "Now confirming the connection...", {115, 118}, false},
      {NoticeKind::SendProgress, 103, {341, 85}, "Now sending the bulk data...", {121}, true},
      {NoticeKind::ReceiveProgress, 220, {341, 89}, "Now receiving the bulk data...", {122}, true},
      {NoticeKind::Convert, 222, {380, 76}, "Now converting...", {117}, false},
  };
  CQtFrontEnd frontEnd;
  for (const auto& c : cases) {
    std::unique_ptr<CNotice> notice = frontEnd.ShowNotice(c.kind);
    // The checked cast proves which class ShowNotice returns; later tests use static_cast on the
    // strength of it. The pointer only borrows: the window belongs to notice and goes at the end
    // of each pass.
    auto* dialog = dynamic_cast<CTransferNoticeDlg*>(notice.get());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->TemplateId(), c.templateId);
    EXPECT_EQ(dialog->size(), c.size);
    EXPECT_EQ(StaticText(*dialog), c.text);
    EXPECT_EQ(IconIds(*dialog), c.icons);
    EXPECT_EQ(ButtonTexts(dialog), c.bar ? QStringList{"Cancel"} : QStringList{});
    EXPECT_EQ(dialog->ProgressFrame() != nullptr, c.bar);
    if (c.bar) {
      EXPECT_EQ(dialog->ProgressFrame()->geometry(), DluRect(41, 20, 152, 8));
      // Cancel sits under the bar, inside the notice.
      EXPECT_TRUE(dialog->rect().contains(Button(*dialog, 2)->geometry()));
      EXPECT_GT(Button(*dialog, 2)->y(), dialog->ProgressFrame()->geometry().bottom());
    }
    dialog->close();  // the transfer ends it, not the user
    EXPECT_TRUE(dialog->isVisible());
    // The front end is shared by all rows, so a stop request left by the close above must not
    // reach the next one.
    frontEnd.StopRequest().Reset();
  }
}

TEST(TransferDialogsTest, AProgressNoticeShowsThePercentageAndTheTimeLeft) {
  CTransferNoticeDlg blocks(NoticeKind::SendProgress, nullptr);
  // Without a range there is no total to take a percentage of, so the text stays empty.
  EXPECT_EQ(blocks.ProgressText(), "");
  blocks.SetRange(0, 100);
  // 25 of 100 gives "25%", three spaces, then the text TransferTimeLeft makes of the same two
  // numbers.
  blocks.SetPos(25);
  // 75 blocks at the send's pacing.
  EXPECT_EQ(blocks.ProgressText(), QString("25%   ") + QString::fromStdString(TransferTimeLeft(NoticeKind::SendProgress, 25, 100)));
  // The label on screen must carry the same string as the accessor, or the other checks would say
  // nothing about what the user sees.
  EXPECT_EQ(qobject_cast<QLabel*>(blocks.Control(CTransferNoticeDlg::kProgressTextId))->text(), blocks.ProgressText());
  blocks.SetPos(100);
  EXPECT_TRUE(blocks.ProgressText().startsWith("100%   ")) << blocks.ProgressText().toStdString();
  blocks.SetPos(150);  // past the end: still all of it
  EXPECT_TRUE(blocks.ProgressText().startsWith("100%   "));

  // A whole file's send counts offsets into the file; the time left counts its records.
  CTransferNoticeDlg file(NoticeKind::SendProgress, nullptr);
  // Changes the unit of the time left only. The percentage still comes from the offsets, 500000 of
  // 1000000 being 50%, while both numbers pass through BulkRecordsUpTo before the time is worked
  // out.
  file.CountInBulkFileOffsets();
  const int32_t size = 1000000;
  file.SetRange(0, size);
  file.SetPos(size / 2);
  EXPECT_EQ(file.ProgressText(),
            QString("50%   ") + QString::fromStdString(TransferTimeLeft(NoticeKind::SendProgress, BulkRecordsUpTo(size / 2),
                                                                         BulkRecordsUpTo(size))));
}

// Cancel stops the transfer through the same request Ctrl+C sets; the next transfer starts unstopped.
TEST(TransferDialogsTest, CancelAndEscapeAskTheTransferToStopAsCtrlCDoes) {
  CQtFrontEnd frontEnd;
  // One front end serves both passes, so the second also shows that an earlier cancel leaves
  // nothing behind.
  for (bool escape : {false, true}) {
    std::unique_ptr<CNotice> notice = frontEnd.ShowNotice(NoticeKind::ReceiveProgress);
    auto* dialog = static_cast<CTransferNoticeDlg*>(notice.get());
    EXPECT_EQ(frontEnd.StopRequest().StopSignal(), 0);
    if (escape)
      QTest::keyClick(dialog, Qt::Key_Escape);
    else
      Button(*dialog, 2)->click();
    EXPECT_EQ(frontEnd.StopRequest().StopSignal(), SIGINT) << escape;
    // Once a stop is asked for, Cancel is disabled, also when the request came from Escape.
    EXPECT_FALSE(Button(*dialog, 2)->isEnabled());
    // Released before the next notice is made. A plain assignment would create the new one while
    // the old still existed.
    notice.reset();
    notice = frontEnd.ShowNotice(NoticeKind::ReceiveProgress);
    // Nothing here calls Reset: ending one notice and opening the next has to clear the request.
    EXPECT_EQ(frontEnd.StopRequest().StopSignal(), 0);
  }
}

// While a notice is up, only it takes clicks: the main window's buttons would start a second
// conversation with the device inside the first.
TEST(TransferDialogsTest, DuringATransferOnlyTheNoticeTakesInput) {
  QWidget main;
  auto* other = new QPushButton("other", &main);
  int clicked = 0;
  QObject::connect(other, &QPushButton::clicked, [&] { ++clicked; });
  main.show();
  CQtFrontEnd frontEnd;
  frontEnd.SetOwner(&main);
  {
    // The scope ends the notice, after which the main window must take clicks again.
    std::unique_ptr<CNotice> notice = frontEnd.ShowNotice(NoticeKind::SendProgress);
    auto* dialog = static_cast<CTransferNoticeDlg*>(notice.get());
    QTest::mouseClick(other, Qt::LeftButton);
    // Comes between click and check, so a click that KeepAlive let through would be counted too.
    frontEnd.KeepAlive();
    EXPECT_EQ(clicked, 0);
    QTest::mouseClick(Button(*dialog, 2), Qt::LeftButton);
    frontEnd.KeepAlive();
    EXPECT_NE(frontEnd.StopRequest().StopSignal(), 0);
  }
  QTest::mouseClick(other, Qt::LeftButton);
  // One, not two: the click made during the notice is lost, not kept for later.
  EXPECT_EQ(clicked, 1);
}

TEST(TransferDialogsTest, TheNoticeOfAWrittenFileNamesItAndKeepsItInside) {
  // The 80-letter folder makes the path 125 characters long. The checks want its beginning and
  // file name both kept and the text no wider than the label, so whatever is dropped comes from
  // the middle; the tool tip holds the whole path.
  const QString path = "/home/someone/music/backups/" + QString(80, 'x') + "/LUMO8-backup.BLK";
  CCompletionNoticeDlg plain(CompletionNotice::BulkSaved, nullptr);
  CCompletionNoticeDlg named(CompletionNotice::BulkSaved, nullptr, path);
  auto* name = qobject_cast<QLabel*>(named.Control(CCompletionNoticeDlg::kFileTextId));
  ASSERT_TRUE(name);
  EXPECT_TRUE(name->text().endsWith("LUMO8-backup.BLK"));
  EXPECT_TRUE(name->text().startsWith("/home/"));
  EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->width());
  EXPECT_EQ(name->toolTip(), path);
  EXPECT_GT(named.height(), plain.height());
  EXPECT_GT(Button(named, 1)->y(), name->geometry().bottom());
  // Without a path the control does not exist at all, rather than being an empty label.
  EXPECT_EQ(plain.Control(CCompletionNoticeDlg::kFileTextId), nullptr);
}

// What the link says about a transfer that went on after a lost block reaches the window: the
// note in the progress notice, the remarks in the completion notice, each once.
TEST(TransferDialogsTest, TransferNotesShowInTheProgressNoticeAndRemarksInTheCompletion) {
  const QString note =
      "A block of the backup was lost or damaged on the way; asking the LUMO8 for its data again (try 2 of 3).";
  CQtFrontEnd frontEnd;
  {
    std::unique_ptr<CNotice> notice = frontEnd.ShowNotice(NoticeKind::ReceiveProgress);
    auto* dialog = static_cast<CTransferNoticeDlg*>(notice.get());
    // Size and button position are taken before the note arrives, as the reference for how far the
    // notice grows.
    const QSize plain = dialog->size();
    const int cancelTop = Button(*dialog, 2)->y();
    frontEnd.ShowTransferNote(note.toStdString());
    auto* shown = qobject_cast<QLabel*>(dialog->Control(CTransferNoticeDlg::kNoteTextId));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(), note);
    // Wrapped inside the notice, above the row with Cancel, which stays inside too.
    EXPECT_LE(shown->heightForWidth(shown->width()), shown->height());
    EXPECT_GT(dialog->height(), plain.height());
    EXPECT_GT(Button(*dialog, 2)->y(), cancelTop);
    EXPECT_GT(Button(*dialog, 2)->y(), shown->geometry().bottom());
    EXPECT_LE(Button(*dialog, 2)->geometry().bottom(), dialog->height());
    // A second note replaces the first without growing the notice again.
    const QSize withNote = dialog->size();
    // The same text again, so an unchanged size shows that the room made for the first note is
    // reused.
    frontEnd.ShowTransferNote(note.toStdString());
    EXPECT_EQ(dialog->size(), withNote);
  }
  // A note that comes while no progress notice is open shows in the next one.
  frontEnd.ShowTransferNote("Song 1 of the LUMO8 holds 3 of its 4 blocks; sending it again.");
  {
    std::unique_ptr<CNotice> notice = frontEnd.ShowNotice(NoticeKind::SendProgress);
    auto* shown = qobject_cast<QLabel*>(static_cast<CTransferNoticeDlg*>(notice.get())->Control(
        CTransferNoticeDlg::kNoteTextId));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(), "Song 1 of the LUMO8 holds 3 of its 4 blocks; sending it again.");
  }

  // Remarks are collected in the order given and joined with a space into one label.
  frontEnd.AddCompletionRemark("Song 1 was sent again: a block had been lost on the way.");
  frontEnd.AddCompletionRemark("User style 2 was sent again: a block had been lost on the way.");
  QString remark;
  bool inside = false;
  // The controls must be read while the modal dialog is up, so this runs inside ShowCompletion and
  // hands its findings out through the captured locals.
  AnswerNextDialog(1, nullptr, [&](QWidget* dialog) {
    auto* label = qobject_cast<QLabel*>(static_cast<CTemplateDialog*>(dialog)->Control(CCompletionNoticeDlg::kRemarkTextId));
    // Leaves remark empty and inside false, so both checks after the call fail without a null
    // being dereferenced.
    if (!label) return;
    remark = label->text();
    auto* ok = static_cast<CTemplateDialog*>(dialog)->Control(1);
    // heightForWidth is the height the wrapped text needs at the label's width; if it exceeded the
    // label's height, lines would be cut off.
    inside = label->heightForWidth(label->width()) <= label->height() && ok->y() > label->geometry().bottom() &&
             ok->geometry().bottom() <= dialog->height();
  });
  frontEnd.ShowCompletion(CompletionNotice::SendComplete);
  EXPECT_EQ(remark,
            "Song 1 was sent again: a block had been lost on the way. User style 2 was sent again: a block had been "
            "lost on the way.");
  EXPECT_TRUE(inside);

  // Said once: the next transfer's notice has no remark.
  bool hasRemark = true;
  // hasRemark starts as true, so the check also fails if this callback is not run.
  AnswerNextDialog(1, nullptr, [&](QWidget* dialog) {
    hasRemark = static_cast<CTemplateDialog*>(dialog)->Control(CCompletionNoticeDlg::kRemarkTextId) != nullptr;
  });
  frontEnd.ShowCompletionOfFile(CompletionNotice::BulkSaved, "/tmp/backup.BLK");
  EXPECT_FALSE(hasRemark);
}

// Blue pixels of the bar's row, counted from the inner left edge.
int BlueRun(const CTransferNoticeDlg& notice) {
  // Renders the frame widget and reads its middle row. The run is not stopped at the inner edge,
  // only at the image's, so a bar painted over its border gives too large a number instead of
  // passing.
  const QImage image = notice.ProgressFrame()->grab().toImage();
  const QRect inner = notice.ProgressFrame()->InnerRect();
  int run = 0;
  while (inner.left() + run < image.width() && image.pixelColor(inner.left() + run, inner.center().y()) == QColor(0, 0, 255))
    ++run;
  return run;
}

TEST(TransferDialogsTest, TheBarFillsInnerWidthTimesPositionOverTotal) {
  CTransferNoticeDlg notice(NoticeKind::SendProgress, nullptr);
  const QRect inner = notice.ProgressFrame()->InnerRect();
  // The frame takes one pixel on the left and one on the right.
  ASSERT_EQ(inner.width(), DluRect(41, 20, 152, 8).width() - 2);
  const QImage empty = notice.ProgressFrame()->grab().toImage();
  EXPECT_EQ(empty.pixelColor(0, 0), QColor(0, 0, 0));  // the black frame

  notice.SetPos(5);  // no range yet: nothing
  EXPECT_EQ(BlueRun(notice), 0);
  notice.SetRange(0, 10);
  notice.SetPos(0);
  EXPECT_EQ(BlueRun(notice), 0);
  notice.SetPos(5);
  // Multiplied before dividing, in whole pixels: an inner width of 301 would give 1505 / 10 = 150.
  EXPECT_EQ(BlueRun(notice), inner.width() * 5 / 10);
  notice.SetPos(3);  // a smaller position takes nothing back
  EXPECT_EQ(BlueRun(notice), inner.width() * 5 / 10);
  notice.SetPos(10);
  EXPECT_EQ(BlueRun(notice), inner.width());
  const QImage full = notice.ProgressFrame()->grab().toImage();
  // QRect::right() is the last column inside, so one further is the border, which a full bar must
  // leave black.
  EXPECT_EQ(full.pixelColor(inner.right() + 1, inner.center().y()), QColor(0, 0, 0));
  EXPECT_EQ(full.pixelColor(inner.center().x(), inner.top() - 1), QColor(0, 0, 0));
}

TEST(TransferDialogsTest, APositionBeyondTheTotalStopsAtTheInnerEdge) {
  CTransferNoticeDlg notice(NoticeKind::ReceiveProgress, nullptr);
  notice.SetRange(0, 1000);
  // Twice the total would ask for twice the inner width; the fill has to be cut to the inner
  // rectangle.
  notice.SetPos(2000);
  EXPECT_EQ(BlueRun(notice), notice.ProgressFrame()->InnerRect().width());
  const QImage image = notice.ProgressFrame()->grab().toImage();
  EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() / 2), QColor(0, 0, 0));
}

TEST(TransferDialogsTest, MessagesHaveOneOkAndTheDefaultOrGivenCaption) {
  CQtFrontEnd frontEnd;
  SeenDialog seen;
  AnswerNextDialog(1, &seen);
  frontEnd.ShowMessage("The MIDI device cannot be found.");
  EXPECT_EQ(seen.caption, kDefaultCaption);
  EXPECT_EQ(seen.text, "The MIDI device cannot be found.");
  EXPECT_EQ(seen.buttons, QStringList{"OK"});

  // Reuses seen, so the caption and text checked below must have replaced those of the first
  // message.
  AnswerNextDialog(1, &seen);
  frontEnd.ShowMessage("No data to be cleared.", "!?");
  EXPECT_EQ(seen.caption, "!?");
  EXPECT_EQ(seen.text, "No data to be cleared.");
}

}  // namespace
