/*
 * Builds a CMainFrame in each test, feeds it synthetic clicks, keys, drags and menu triggers, and
 * checks what reaches its callbacks. Commands from buttons, labels, menu entries and Ctrl+Q arrive
 * as ids at the view's onCommand, while file paths arrive at the frame's onOpenFile and Ctrl+O at
 * onOpen. Callbacks are set before the events they record, so a recorded list shows order as well
 * as content. Looks are checked by grabbing a widget into an image and reading pixels. Key tests
 * show and activate the frame before pressing.
 */
#include "MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QSet>
#include <QUrl>
#include <QTest>

#include <gtest/gtest.h>

#include "BitmapButton.h"
#include "Lumo8View.h"
#include "MidiLight.h"

namespace {

// The lamp's colour at its centre, as the view paints it.
QColor LampColour(CLumo8View& view) {
  // grab() renders the view with its child widgets, so no visible window is needed. The lamp's
  // geometry is in view coordinates, which index the image directly as long as one logical pixel
  // is one image pixel.
  const QImage shot = view.grab().toImage();
  return shot.pixelColor(view.Light()->geometry().center());
}

TEST(MainFrameTest, TheMidiLightShowsWhetherTheChosenPortsAreThereAndNamesThem) {
  CMainFrame frame;
  frame.FitToPicture();
  CLumo8View& view = *frame.View();
  CMidiLight& light = *view.Light();
  // Over the lamp the main picture draws.
  EXPECT_TRUE(light.geometry().contains(QPoint(296, 20)));

  // The tip below shows that the first name is the input and the third the output; the numbers 1
  // and 0 do not appear in it.
  const CPortSelection chosen{"LUMO8", 1, "USB MIDI", 0};
  light.Show(chosen, {true, true, true, true});
  EXPECT_EQ(light.Shown(), CMidiLight::State::Present);
  EXPECT_EQ(light.toolTip(), "MIDI IN: LUMO8 (present)\nMIDI OUT: USB MIDI (present)");
  const QColor present = LampColour(view);
  EXPECT_GT(present.green(), present.red());

  // One flag differs from the case above, and one absent port is enough to turn the whole lamp to
  // Missing.
  light.Show(chosen, {true, true, true, false});
  EXPECT_EQ(light.Shown(), CMidiLight::State::Missing);
  EXPECT_EQ(light.toolTip(), "MIDI IN: LUMO8 (present)\nMIDI OUT: USB MIDI (not found)");
  const QColor missing = LampColour(view);
  EXPECT_GT(missing.red(), missing.green());

  // An empty selection has a state of its own, separate from Missing, and its tip names the menu
  // where ports are chosen.
  light.Show({}, {});
  EXPECT_EQ(light.Shown(), CMidiLight::State::NoneChosen);
  EXPECT_EQ(light.toolTip(),
            "MIDI IN: none chosen (Setup > Device Setup)\nMIDI OUT: none chosen (Setup > Device Setup)");
  const QColor none = LampColour(view);
  EXPECT_LT(none.lightness(), present.lightness());
}

TEST(MainFrameTest, EveryButtonHasATipAndItsWordsAreClickableAsItsPictureIs) {
  CMainFrame frame;
  frame.FitToPicture();
  std::vector<int> sent;
  frame.View()->onCommand = [&](int id) { sent.push_back(id); };
  const auto& buttons = frame.View()->Buttons();
  const auto& labels = frame.View()->Labels();
  std::vector<int> expected;
  // Buttons and labels are paired by index, so both lists have to keep the same order.
  for (size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_FALSE(buttons[i]->toolTip().isEmpty()) << i;
    EXPECT_EQ(buttons[i]->whatsThis(), buttons[i]->toolTip()) << i;
    EXPECT_EQ(labels[i]->toolTip(), buttons[i]->toolTip()) << i;
    // Beside its picture and inside the view.
    EXPECT_EQ(labels[i]->y(), buttons[i]->y());
    // QRect::right() is left plus width minus 1: a button 37 pixels wide at x 17 gives 53, so its
    // label can start at 54 at the earliest.
    EXPECT_GT(labels[i]->x(), buttons[i]->geometry().right());
    EXPECT_TRUE(frame.View()->rect().contains(labels[i]->geometry())) << i;
    // The click lands on the label, but the expected id is taken from the button, which ties the
    // two together.
    QTest::mouseClick(labels[i], Qt::LeftButton);
    expected.push_back(buttons[i]->CommandId());
  }
  EXPECT_EQ(sent, expected);
}

TEST(MainFrameTest, ADroppedBulkOrMidiFileIsOpenedAndOtherFilesAreNotTaken) {
  CMainFrame frame;
  QStringList opened;
  frame.onOpenFile = [&](const QString& path) { opened << path; };
  for (const char* name : {"/music/backup.BLK", "/music/song.mid", "/music/notes.txt"}) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(name)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &enter);
    const bool takes = QString(name).endsWith(".txt") == false;
    EXPECT_EQ(enter.isAccepted(), takes) << name;
    // The drop is sent for the refused file too, so the final comparison also covers notes.txt not
    // reaching onOpenFile.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &drop);
    // Runs queued work, so the path is recorded even if the frame opens the file after the drop
    // event has returned.
    QApplication::processEvents();
  }
  EXPECT_EQ(opened, (QStringList{"/music/backup.BLK", "/music/song.mid"}));
}

TEST(MainFrameTest, OpenRecentListsTheFilesByNameAndOpensTheChosenOne) {
  CMainFrame frame;
  QStringList opened;
  frame.onOpenFile = [&](const QString& path) { opened << path; };
  EXPECT_FALSE(frame.RecentMenu()->isEnabled());
  frame.SetRecentFiles({"/a/one.BLK", "/b/two.mid"});
  // Stops here on a wrong count, because the lines below index entry 1.
  ASSERT_EQ(frame.RecentMenu()->actions().size(), 2);
  EXPECT_EQ(frame.RecentMenu()->actions()[1]->text(), "two.mid");
  EXPECT_EQ(frame.RecentMenu()->actions()[1]->toolTip(), "/b/two.mid");
  // The entry's text is just the file name, so the full path has to be kept apart from it to reach
  // onOpenFile.
  frame.RecentMenu()->actions()[1]->trigger();
  EXPECT_EQ(opened, QStringList{"/b/two.mid"});
  int opens = 0;
  frame.onOpen = [&] { ++opens; };
  frame.show();
  frame.activateWindow();
  // Qt fires a window's shortcuts while that window is active, so a key sent before activation
  // could be lost.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(opens, 1);
}

TEST(MainFrameTest, CtrlQQuits) {
  CMainFrame frame;
  std::vector<int> sent;
  frame.View()->onCommand = [&](int id) { sent.push_back(id); };
  EXPECT_EQ(frame.Action(57665)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
  frame.show();
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  QTest::keyClick(&frame, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(sent, std::vector<int>{57665});
}

TEST(MainFrameTest, TheViewIsExactlyTheMainPictureAndTheFrameCannotBeResized) {
  CMainFrame frame;
  frame.FitToPicture();
  frame.show();
  QApplication::processEvents();
  EXPECT_EQ(frame.View()->size(), QSize(328, 290));
  EXPECT_EQ(frame.View()->ClientSize(), QSize(328, 290));
  // Equal minimum and maximum sizes leave the frame one possible size.
  EXPECT_EQ(frame.minimumSize(), frame.maximumSize());
  EXPECT_EQ(frame.windowTitle(), "LUMO DATA DESK");
  EXPECT_FALSE(frame.windowFlags() & Qt::WindowMaximizeButtonHint);
  // Comparing a point near the far corner shows up a picture that is scaled or shifted, which a
  // point near the origin might hide.
  EXPECT_EQ(frame.View()->grab().toImage().pixelColor(300, 280), frame.View()->Picture().Image().pixelColor(300, 280));
}

TEST(MainFrameTest, FiveButtonsSitAtTheirPlacesWithTheirPicturesAndSendTheirIds) {
  CMainFrame frame;
  std::vector<int> sent;
  frame.View()->onCommand = [&](int id) { sent.push_back(id); };
  const struct {
    int id;
    QPoint at;
    // Picture numbers, as LoadFromResource takes them; two buttons may share a pair, as 32775 and
    // 32777 do.
    int up, pressed;
  } expected[] = {
      {32774, {17, 68}, 130, 131}, {32775, {17, 123}, 132, 133}, {32776, {176, 68}, 134, 135},
      {32777, {176, 123}, 132, 133}, {32778, {17, 203}, 128, 129},
  };
  const auto& buttons = frame.View()->Buttons();
  // Must hold before the loop, which uses the same index for both lists.
  ASSERT_EQ(buttons.size(), std::size(expected));
  for (size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->CommandId(), expected[i].id);
    EXPECT_EQ(buttons[i]->geometry(), QRect(expected[i].at, QSize(37, 37))) << expected[i].id;
    EXPECT_EQ(buttons[i]->UpPicture(), expected[i].up);
    EXPECT_EQ(buttons[i]->PressedPicture(), expected[i].pressed);
    QTest::mouseClick(buttons[i], Qt::LeftButton);
  }
  EXPECT_EQ(sent, (std::vector<int>{32774, 32775, 32776, 32777, 32778}));
}

TEST(MainFrameTest, APressedButtonShowsItsPressedPicture) {
  CMainFrame frame;
  CBitmapButton* save = frame.View()->Buttons()[0];
  const QImage up = save->grab().toImage();
  // Holds the button in its pressed look without a click, so the grab below catches it.
  save->setDown(true);
  const QImage down = save->grab().toImage();
  CDIBitmap pressed;
  ASSERT_EQ(pressed.LoadFromResource(131), 1);
  EXPECT_NE(up, down);
  // In a button 37 pixels wide, x 18 is the middle column.
  EXPECT_EQ(down.pixelColor(18, 5), pressed.Image().pixelColor(18, 5));
}

QStringList MenuTexts(QMenu* menu) {
  QStringList texts;
  // Separators become "-", so the expected lists check the grouping of the entries too.
  for (QAction* action : menu->actions()) texts << (action->isSeparator() ? QString("-") : action->text());
  return texts;
}

TEST(MainFrameTest, TheMenuHasTheCommandsInOrderAndSendsTheirIds) {
  CMainFrame frame;
  std::vector<int> sent;
  frame.View()->onCommand = [&](int id) { sent.push_back(id); };
  QList<QAction*> menus = frame.menuBar()->actions();
  QStringList titles;
  for (QAction* m : menus) titles << m->text();
  EXPECT_EQ(titles, (QStringList{"&File", "&Convert", "&Setup", "&Help"}));
  EXPECT_EQ(MenuTexts(menus[0]->menu()), (QStringList{"&Open...", "Open &Recent", "-", "E&xit"}));
  EXPECT_EQ(MenuTexts(menus[1]->menu()), (QStringList{"&Save LUMO Data", "Se&nd LUMO Data", "-", "Con&vert to SMF",
                                                      "Send S&MF", "-", "LUMO &Control", "-", "&Library...",
                                                      "Add Saved &Backups to Library"}));
  EXPECT_EQ(MenuTexts(menus[2]->menu()), QStringList{"&Device Setup"});
  // Every entry of a menu can be reached by its own letter.
  for (QAction* menu : menus) {
    // The set starts afresh for each menu, so a letter may recur in another one. In Convert,
    // "Con&vert to SMF" adds v and "Send S&MF" adds m; a second entry with either letter would
    // fail, whatever its case.
    QSet<QChar> letters;
    for (QAction* action : menu->menu()->actions()) {
      if (action->isSeparator()) continue;
      const int amp = action->text().indexOf('&');
      ASSERT_GE(amp, 0) << action->text().toStdString();
      EXPECT_FALSE(letters.contains(action->text()[amp + 1].toLower())) << action->text().toStdString();
      letters.insert(action->text()[amp + 1].toLower());
    }
  }
  EXPECT_EQ(MenuTexts(menus[3]->menu()),
            (QStringList{"&Contents", "How to &Use Help", "-", "&About Lumo Data Desk"}));
  // Triggers each action through its id, not its place in a menu; 32774 to 32778 are the ids the
  // five buttons send as well.
  for (int id : {32773, 32774, 32775, 32776, 32777, 32778, 32779, 32780, 57664, 57665}) {
    ASSERT_TRUE(frame.Action(id)) << id;
    frame.Action(id)->trigger();
  }
  EXPECT_EQ(sent, (std::vector<int>{32773, 32774, 32775, 32776, 32777, 32778, 32779, 32780, 57664, 57665}));
}

TEST(MainFrameTest, NewAndSaveKeysChangeNoFileAndRunNoCommand) {
  // An empty folder becomes the current one, so a file written under a relative name would show up
  // in the listing below.
  QTemporaryDir folder;
  const QString previous = QDir::currentPath();
  QDir::setCurrent(folder.path());
  CMainFrame frame;
  std::vector<int> sent;
  frame.View()->onCommand = [&](int id) { sent.push_back(id); };
  frame.show();
  frame.activateWindow();
  QApplication::processEvents();
  // Ctrl+O is File > Open, tested on its own.
  for (Qt::Key key : {Qt::Key_N, Qt::Key_S}) QTest::keyClick(&frame, key, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_TRUE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(QApplication::activeModalWidget());
  // Put back before the temporary folder is deleted at the end of the scope, since the current
  // folder is shared by the whole process.
  QDir::setCurrent(previous);
}

}  // namespace
