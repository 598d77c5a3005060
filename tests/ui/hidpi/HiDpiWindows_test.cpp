// The windows on a screen of device pixel ratio 2 (this program sets QT_SCALE_FACTOR=2): the
// same places and sizes in device-independent pixels as at 1x, the pictures from their 2x drawing,
// and the list, texts and notices painted at the screen's own resolution.

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include "BitmapButton.h"
#include "DIBitmap.h"
#include "EntryList.h"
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

// Fonts are hinted at the screen's resolution, so a text that fits at 1x may not at 2x.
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

TEST(HiDpiWindows, EveryTextFitsItsBox) {
  ForEachDialog([](QWidget& dialog, const QString& name) {
    EXPECT_EQ(TextsThatDoNotFit(dialog), QStringList{}) << name.toStdString();
  });
}

}  // namespace
