// The windows on a screen of device pixel ratio 2 (this program sets QT_SCALE_FACTOR=2): the
// same places and sizes in device-independent pixels as at 1x, the pictures from their 2x drawing,
// and the list, texts and notices painted at the screen's own resolution.

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTest>

#include <gtest/gtest.h>

#include "BitmapButton.h"
#include "DIBitmap.h"
#include "EntryList.h"
#include "HelpWindow.h"
#include "Lumo8View.h"
#include "MainFrame.h"
#include "MidiLight.h"
#include "PianoRollPicture.h"
#include "SongPictureDlg.h"
#include "../TextFits.h"
#include "TransferDialogs.h"

namespace {

// Before the test environment makes the application: Qt reads the scale when it starts.
[[maybe_unused]] const bool g_scaled = qputenv("QT_SCALE_FACTOR", "2");

QImage Plain(const QPixmap& pixmap) {
  QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
  image.setDevicePixelRatio(1);
  return image;
}
QImage Plain(QImage image) {
  image.setDevicePixelRatio(1);
  return image.convertToFormat(QImage::Format_RGB32);
}

// An enlargement of 1x pixels would have every aligned 2 x 2 block in one colour.
int BlocksOfMoreThanOneColour(const QImage& image) {
  int blocks = 0;
  for (int y = 0; y + 1 < image.height(); y += 2)
    for (int x = 0; x + 1 < image.width(); x += 2) {
      const QRgb c = image.pixel(x, y);
      blocks += image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c || image.pixel(x + 1, y + 1) != c;
    }
  return blocks;
}

TEST(HiDpiWindows, TheScreenHasAPixelRatioOfTwo) {
  ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "QT_SCALE_FACTOR=2 is set before the application starts";
}

TEST(HiDpiWindows, TheMainWindowKeepsItsSizeAndShowsTheTwiceSizeDrawing) {
  CMainFrame frame;
  frame.FitToPicture();
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  CLumo8View* view = frame.View();
  EXPECT_EQ(view->size(), QSize(328, 290));
  const QPixmap shot = view->grab();
  EXPECT_EQ(shot.devicePixelRatio(), 2.0);
  ASSERT_EQ(shot.size(), QSize(656, 580));

  CDIBitmap background;
  ASSERT_EQ(background.LoadFromResource(127), 1);
  // Above the buttons the view is the background picture alone, but for the MIDI light painted
  // over its lamp: the 2x drawing, pixel for pixel.
  const QRect title(0, 0, 656, 120);
  QImage shown = Plain(shot).copy(title);
  QImage drawn = Plain(background.HiResImage()).copy(title);
  const QRect light(view->Light()->geometry().topLeft() * 2, view->Light()->geometry().size() * 2);
  for (QImage* image : {&shown, &drawn}) {
    QPainter blank(image);
    blank.fillRect(light, Qt::black);
  }
  EXPECT_EQ(shown, drawn);

  for (CBitmapButton* button : view->findChildren<CBitmapButton*>())
    EXPECT_EQ(button->size(), QSize(37, 37)) << button->objectName().toStdString();
}

TEST(HiDpiWindows, APictureButtonShowsItsTwiceSizeDrawing) {
  QWidget parent;
  parent.resize(60, 60);
  auto* button = new CBitmapButton(7, 130, 131, QRect(5, 5, 37, 37), &parent);
  button->setFocusPolicy(Qt::NoFocus);  // no focus frame over the picture
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  EXPECT_EQ(button->geometry(), QRect(5, 5, 37, 37));
  CDIBitmap up;
  ASSERT_EQ(up.LoadFromResource(130), 1);
  EXPECT_EQ(Plain(button->grab()), Plain(up.HiResImage()));
}

TEST(HiDpiWindows, TheListDrawsItsLinesAtTheScreensResolution) {
  QWidget parent;
  parent.resize(330, 220);
  auto* list = new CEntryList(4, 6, &parent, 1009);
  list->AddEntry(-1, "01 SONG ONE       12");
  list->SetCurSel(0);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  EXPECT_EQ(list->size(), QSize(CEntryList::kWidth, CEntryList::kHeight));
  const QImage shot = Plain(list->grab());
  ASSERT_EQ(shot.size(), QSize(2 * CEntryList::kWidth, 2 * CEntryList::kHeight));
  EXPECT_GT(BlocksOfMoreThanOneColour(shot.copy(0, 0, 320, 48)), 20);
}

TEST(HiDpiWindows, ANoticeShowsItsTwiceSizeIconAndDrawsItsTextAndBarAtTheScreensResolution) {
  CTransferNoticeDlg notice(NoticeKind::SendProgress, nullptr);
  notice.SetRange(0, 100);
  notice.SetPos(50);
  QLabel* icon = nullptr;
  QLabel* text = nullptr;
  for (QLabel* label : notice.findChildren<QLabel*>()) {
    if (label->property("iconId").isValid()) icon = label;
    if (label->text().startsWith("Now sending")) text = label;
  }
  ASSERT_TRUE(icon && text);
  EXPECT_EQ(icon->size(), QSize(32, 32));
  CDIBitmap sending;
  ASSERT_EQ(sending.LoadIconResource(121), 1);
  EXPECT_EQ(icon->pixmap().devicePixelRatio(), 2.0);
  EXPECT_EQ(Plain(icon->pixmap()), Plain(sending.HiResImage()));
  EXPECT_GT(BlocksOfMoreThanOneColour(Plain(text->grab())), 20);
}

// The piano roll is painted at the screen's resolution, not a 1x picture enlarged: a dialog's
// 960 x 540 picture has 1920 x 1080 pixels, and its texts and lines use all of them.
TEST(HiDpiWindows, TheSongsPianoRollIsPaintedAtTheScreensResolution) {
  CSongNotes song;
  song.name = "DAYBREAK";
  song.notes = {{0, 60, 100, 0, 960}, {9, 36, 100, 0, 120}};
  song.parts = {{0, 0, 1, false}, {9, 0, 1, true}};
  song.meters = {{0, 4, 4}};
  song.tempos = {{0, 1200}};
  song.lengthTicks = 1920 * 16;
  song.figures = {2, 16, 32.0};
  CSongPictureDlg dialog(song, "Song 1", nullptr);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QLabel* picture = dialog.findChild<QLabel*>("picture");
  ASSERT_NE(picture, nullptr);
  const QPixmap pixmap = picture->pixmap();
  EXPECT_EQ(pixmap.devicePixelRatio(), 2.0);
  EXPECT_EQ(pixmap.size(), QSize(2 * kPianoRollWidth, 2 * kPianoRollHeight));
  EXPECT_EQ(picture->size(), QSize(kPianoRollWidth, kPianoRollHeight));
  EXPECT_GT(BlocksOfMoreThanOneColour(Plain(pixmap)), 100);
}

// The manual's pictures come from their 2x files: shown in the help window, each device pixel of
// the piano roll's picture is the 2x file's own, not a 1x pixel enlarged. The Japanese pages name
// the English folder's pictures (../song-preview.png) and get the same.
class HiDpiManual : public testing::TestWithParam<const char*> {};

TEST_P(HiDpiManual, TheHelpWindowShowsTheManualsTwiceSizePictures) {
  const QString manual = LUMO_SOURCE_DIR "/docs/manual/";
  const QImage twice = Plain(QImage(manual + "song-preview@2x.png"));
  ASSERT_EQ(twice.size(), QSize(1920, 1080));
  CHelpWindow help;
  help.resize(1100, 800);
  help.ShowPage(QUrl::fromLocalFile(manual + GetParam()));
  help.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
  QTextBrowser* browser = help.Browser();
  // Where the picture is: the character that holds it, scrolled to the top of the view.
  QTextCursor at;
  for (QTextBlock block = browser->document()->begin(); block.isValid() && at.isNull(); block = block.next()) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextCharFormat format = fragment.fragment().charFormat();
      if (format.isImageFormat() && QFileInfo(format.toImageFormat().name()).fileName() == "song-preview.png") {
        at = QTextCursor(browser->document());
        at.setPosition(fragment.fragment().position());
        break;
      }
    }
  }
  ASSERT_FALSE(at.isNull()) << "the manual shows song-preview.png";
  browser->setTextCursor(at);
  browser->verticalScrollBar()->setValue(browser->verticalScrollBar()->value() + browser->cursorRect(at).top());
  QApplication::processEvents();
  const QRect cursor = browser->cursorRect(at);
  const QImage shown = Plain(browser->viewport()->grab());
  // 300 x 200 device pixels from near the picture's top left corner, matched against the 2x file
  // and against the 1x file enlarged, at the few offsets the cursor's place leaves open.
  const QImage enlarged = Plain(QImage(manual + "song-preview.png")).scaled(twice.size());
  const QPoint corner(2 * cursor.left() + 40, 2 * cursor.top() + 40);
  ASSERT_LE(corner.y() + 200 + 8, shown.height());
  auto bestMatch = [&](const QImage& file) {
    int best = 0;
    for (int dy = -6; dy <= 6; ++dy)
      for (int dx = -6; dx <= 6; ++dx) {
        int same = 0;
        for (int y = 0; y < 200; ++y)
          for (int x = 0; x < 300; ++x) same += shown.pixel(corner.x() + x, corner.y() + y) == file.pixel(40 + x + dx, 40 + y + dy);
        best = std::max(best, same);
      }
    return best;
  };
  const int fromTwice = bestMatch(twice);
  EXPECT_GT(fromTwice, 300 * 200 * 98 / 100);
  EXPECT_GT(fromTwice, bestMatch(enlarged));
}

INSTANTIATE_TEST_SUITE_P(EnglishAndJapanese, HiDpiManual, testing::Values("index.html", "ja/index.html"));

// Fonts are hinted at the screen's resolution, so a text that fits at 1x may not at 2x.
TEST(HiDpiWindows, EveryTextFitsItsBox) {
  ForEachDialog([](QWidget& dialog, const QString& name) {
    EXPECT_EQ(TextsThatDoNotFit(dialog), QStringList{}) << name.toStdString();
  });
}

}  // namespace
