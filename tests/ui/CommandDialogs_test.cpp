/*
 * Checks the dialog windows over a demo memory and a recording device: captions, geometry,
 * buttons, list contents and what each way out returns. Some tests put a window on a logic object
 * built from the fixture and click its buttons; others go through CQtFrontEnd, whose calls return
 * only when the dialog has ended. Because such a call blocks, AnswerNextDialog has to be armed
 * before it, and its timer then answers from inside the dialog's own event loop. Qt widgets and
 * fonts need a running QApplication.
 */
#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "BulkItemSendDlg.h"
#include "BulkItemSendWindow.h"
#include "BulkListDlg.h"
#include "BulkListWindow.h"
#include "ChoiceDialogs.h"
#include "ControlPanelDlg.h"
#include "ControlPanelWindow.h"
#include "ConvertSelectDlg.h"
#include "ConvertSelectWindow.h"
#include "DemoMemory.h"
#include "DialogDriver.h"
#include "SkinDrawing.h"
#include "DialogTexts.h"
#include "TextFits.h"
#include "EntryList.h"
#include "QtFrontEnd.h"
#include "SmfSendDlg.h"
#include "SmfSendWindow.h"

namespace {

// One expected push button. The QRect is only a carrier for four edges: its width() and height()
// hold right and bottom, so it is no geometry until ExpectButtons converts it.
struct Button {
  int id;
  const char* text;
  QRect ltrb;  // left, top, right, bottom as the layout gives them
  bool isDefault;
};

// Demands exactly the listed buttons: each is looked up by id and compared, then the total is
// matched, so an extra button fails too. When an id is missing the ASSERT leaves only this helper,
// and the calling test carries on.
void ExpectButtons(const CSkinnedDialog& dialog, std::initializer_list<Button> buttons) {
  for (const Button& b : buttons) {
    QPushButton* button = dialog.Button(b.id);
    ASSERT_TRUE(button) << b.id;
    EXPECT_EQ(button->text(), b.text) << b.id;
    // The layout's right and bottom are exclusive, while QRect's two-point constructor takes an
    // inclusive corner, hence the minus one. Exit at 213, 330, 310, 355 becomes the corners (213,
    // 330) and (309, 354), a button of 97 x 25.
    EXPECT_EQ(button->geometry(), QRect(QPoint(b.ltrb.x(), b.ltrb.y()), QPoint(b.ltrb.width() - 1, b.ltrb.height() - 1)))
        << b.id;
    EXPECT_EQ(button->isDefault(), b.isDefault) << b.id;
  }
  EXPECT_EQ(int(dialog.findChildren<QPushButton*>().size()), int(buttons.size()));
}

// Rect from left, top, right, bottom.
QRect Ltrb(int l, int t, int r, int b) { return QRect(l, t, r, b); }

// Declared first in a test so that it is destroyed last, after the window and the logic object
// built on its members.
struct Fixture {
  Fixture() { FillDemoMemory(state); }
  CAppState state;
  CRecordingDevice device;
  CQtFrontEnd frontEnd;
};

TEST(CommandDialogsTest, ControlPanelHasItsControlsAndRelabelsWithTheMode) {
  Fixture f;
  ::CControlPanelDlg logic(f.state, f.device, f.frontEnd);
  // The global class of this name is the logic and the ui one is the window over it, so the logic
  // has to exist first.
  ui::CControlPanelDlg window(logic, nullptr);
  ASSERT_TRUE(window.IsReady());
  EXPECT_EQ(window.windowTitle(), "LUMO8 Control");
  EXPECT_EQ(window.size(), QSize(328, 370));
  EXPECT_EQ(window.List()->geometry(), QRect(5, 88, 318, 204));
  EXPECT_EQ(window.List()->Id(), 1009);
  ExpectButtons(window, {{1, "Exit", Ltrb(213, 330, 310, 355), true},
                         {3, "SONG CLEAR", Ltrb(25, 300, 145, 325), false},
                         {1044, "ALL SONG CLEAR", Ltrb(155, 300, 310, 325), false},
                         {1043, "USER STYLE", Ltrb(200, 15, 320, 40), false}});
  // Sizes count tenths of a percent: BALLAD has size 125 in the demo memory and shows as 12.5%.
  EXPECT_EQ(window.List()->Line(0), "song01    BALLAD   12.5%");

  // The button names the mode it leads to, not the current one: USER STYLE while songs are listed,
  // SONG while styles are.
  window.Button(1043)->click();
  EXPECT_EQ(window.Button(1043)->text(), "SONG");
  EXPECT_EQ(window.Button(3)->text(), "USER STYLE CLEAR");
  EXPECT_EQ(window.Button(1044)->text(), "ALL USER STYLE CLEAR");
  EXPECT_EQ(window.List()->Count(), 64);
  EXPECT_EQ(window.List()->GetCurSel(), 0);
  // Demo styles fill every third slot, so index 3 holds the second one, SHUFFLE, with size 3 + 1 =
  // 4, shown as 0.4%.
  EXPECT_EQ(window.List()->Line(3), "ptrn04   SHUFFLE    0.4%");
  window.Button(1043)->click();
  EXPECT_EQ(window.Button(1043)->text(), "USER STYLE");
  EXPECT_EQ(window.List()->Count(), 20);
}

TEST(CommandDialogsTest, ControlPanelClearsTheEntryPickedInTheList) {
  Fixture f;
  ::CControlPanelDlg logic(f.state, f.device, f.frontEnd);
  ui::CControlPanelDlg window(logic, nullptr);
  const QRect slot = CEntryList::SlotRect(3);
  QTest::mouseClick(window.List(), Qt::LeftButton, {}, slot.center());
  QApplication::processEvents();
  EXPECT_EQ(logic.SelectedIndex(), 3);
  // The question names the song; Escape keeps it, Yes clears it.
  SeenDialog question;
  // Armed before the click, because the click does not return until the question is closed;
  // `question` is filled in the meantime.
  AnswerNextDialog(0, &question);
  window.Button(3)->click();
  EXPECT_EQ(question.text, "Clear song 4 (" + QString::fromStdString(logic.SelectedName()) + ") from the LUMO8?");
  EXPECT_EQ(question.buttons, (QStringList{"&Yes", "&No"}));
  EXPECT_TRUE(f.device.clearedSongs.empty());
  // Id 1 picks the button with the accept or yes role. The user reads "song 4", counted from one,
  // while the device is given index 3.
  AnswerNextDialog(1);
  window.Button(3)->click();
  EXPECT_EQ(f.device.clearedSongs, std::vector<int32_t>{3});

  // An empty song: the message, nothing sent.
  QTest::mouseClick(window.List(), Qt::LeftButton, {}, CEntryList::SlotRect(4).center());
  QApplication::processEvents();
  SeenDialog seen;
  // Index 4 is the demo entry with an empty name and size 0. The recorded list must still hold
  // just the earlier 3.
  AnswerNextDialog(1, &seen);
  window.Button(3)->click();
  EXPECT_EQ(seen.caption, "!?");
  EXPECT_EQ(seen.text, "No data to be cleared.");
  EXPECT_EQ(f.device.clearedSongs, std::vector<int32_t>{3});
}

// The free memory's text sits inside its display, whatever the figure; the display fills the
// bezel's inside, where the picture's own left edge made a seam.
TEST(CommandDialogsTest, TheFreeMemoryTextStaysInsideItsDisplay) {
  CreateSharedFont();
  const QFontMetrics metrics(SharedFont());
  for (int32_t free : {0, 631, 1000}) {
    const QString text = QString::fromStdString(FreeMemoryText(free));
    // The box the text takes up: from its fixed start point, as wide as its advance and one line
    // high, so all four edges are checked.
    const QRect drawn(ui::kFreeMemoryText, QSize(metrics.horizontalAdvance(text), metrics.height()));
    EXPECT_TRUE(ui::kFreeMemoryDisplay.contains(drawn)) << text.toStdString();
  }
}

// A selected index is kept when the other list has it and falls back to 0 when it does not. The
// control panel test counts 20 songs and 64 styles, so 5 survives the change to styles, while 25
// picked among the styles has no matching song.
TEST(CommandDialogsTest, BulkListViewerCarriesTheSelectionOverBetweenModes) {
  Fixture f;
  ::CBulkListDlg logic(f.state);
  ui::CBulkListDlg window(logic, nullptr);
  EXPECT_EQ(window.windowTitle(), "LUMO8 BULK ALL");
  EXPECT_EQ(window.size(), QSize(328, 290));
  EXPECT_EQ(window.List()->geometry(), QRect(5, 48, 318, 204));
  EXPECT_EQ(window.List()->Id(), 1011);
  ExpectButtons(window, {{1, "Return...", Ltrb(240, 258, 320, 283), true},
                         {1043, "USER STYLE", Ltrb(100, 258, 220, 283), false}});
  QTest::mouseClick(window.List(), Qt::LeftButton, {}, CEntryList::SlotRect(5).center());
  QApplication::processEvents();
  window.Button(1043)->click();
  EXPECT_EQ(window.Button(1043)->text(), "SONG");
  EXPECT_EQ(window.List()->GetCurSel(), 5);
  window.List()->SetCurSel(25);
  QApplication::processEvents();
  window.Button(1043)->click();
  EXPECT_EQ(window.List()->GetCurSel(), 0);
}

// One window class serves both kinds; the logic object handed to it decides the caption, the send
// button's text and whether there is a Preview button.
TEST(CommandDialogsTest, ItemSendDialogsHaveTheirCaptionsPicturesAndButtons) {
  Fixture f;
  CSongSendDlg songs("backup.BLK", f.state, f.device, f.frontEnd);
  ui::CBulkItemSendDlg songWindow(songs, nullptr);
  EXPECT_EQ(songWindow.windowTitle(), "LUMO BULK SONG");
  EXPECT_EQ(songWindow.size(), QSize(638, 305));
  EXPECT_EQ(songWindow.SourceList()->geometry(), QRect(0, 48, 318, 204));
  EXPECT_EQ(songWindow.DestinationList()->geometry(), QRect(320, 48, 318, 204));
  EXPECT_EQ(songWindow.SourceList()->Id(), 1009);
  EXPECT_EQ(songWindow.DestinationList()->Id(), 1003);
  ExpectButtons(songWindow, {{1, "Exit", Ltrb(400, 258, 480, 283), true},
                             {300, "Send ->", Ltrb(270, 258, 390, 283), false},
                             {301, "Preview", Ltrb(486, 258, 562, 283), false}});
  CPatternSendDlg patterns("backup.BLK", f.state, f.device, f.frontEnd);
  ui::CBulkItemSendDlg patternWindow(patterns, nullptr);
  EXPECT_EQ(patternWindow.windowTitle(), "LUMO BULK PATTERN");
  EXPECT_EQ(patternWindow.Button(300)->text(), "Send >>");
  EXPECT_EQ(patternWindow.Button(301), nullptr);  // styles have no piano roll
  EXPECT_EQ(patternWindow.SourceList()->Count(), 64);
}

TEST(CommandDialogsTest, ConvertSelectionRefusesAnEmptySongWithCaptionError) {
  Fixture f;
  ::CConvertSelectDlg logic(f.state, f.frontEnd);
  ui::CConvertSelectDlg window(logic, nullptr);
  EXPECT_EQ(window.windowTitle(), "SONG SELECT");
  ExpectButtons(window, {{2, "Convert...", Ltrb(100, 258, 220, 283), true},
                         {1, "Exit", Ltrb(240, 258, 320, 283), false}});
  window.List()->SetCurSel(4);  // song 5 is empty
  QApplication::processEvents();
  window.show();
  SeenDialog seen;
  AnswerNextDialog(1, &seen);
  window.Button(2)->click();
  EXPECT_EQ(seen.caption, "Error");
  EXPECT_EQ(seen.text, "No data to be converted.");
  // A refusal must leave the dialog open with no result set, so that another song can be chosen.
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.result(), 0);
}

TEST(CommandDialogsTest, ConvertSelectionEndsWithConvertForASongWithData) {
  Fixture f;
  ::CConvertSelectDlg logic(f.state, f.frontEnd);
  // Only "Convert..." converts: Escape, Exit and the close box (Alt+F4) are ways out.
  const struct {
    int answer;  // 0: Escape, -1: the close box
    bool converts;
  } cases[] = {{2, true}, {0, false}, {1, false}, {-1, false}};
  for (const auto& c : cases) {
    // For -1 the inspect step closes the window itself, and the button search that follows has no
    // such id to click. Capturing c by reference works because the answer runs inside
    // ShowConvertSelectDlg, within the same turn of the loop.
    AnswerNextDialog(c.answer, nullptr, [&](QWidget* w) {
      if (c.answer == -1) w->close();
    });
    EXPECT_EQ(f.frontEnd.ShowConvertSelectDlg(logic), c.converts) << c.answer;
  }
}

TEST(CommandDialogsTest, KqHeaderStoresTheChoiceOnlyOnOkAndEveryOtherWayOutCancels) {
  CQtFrontEnd frontEnd;
  // Changes the radio choice before the answer, so that a cancelled dialog has a changed choice to
  // discard.
  auto pickDontAdd = [](QWidget* w) { static_cast<CKqHeaderDlg*>(w)->Group()->button(1)->setChecked(true); };
  SeenDialog seen;
  AnswerNextDialog(0, &seen, pickDontAdd);
  EXPECT_EQ(frontEnd.ShowKqHeaderDlg(), std::nullopt);
  EXPECT_EQ(seen.text, "Will convert to SMF.");
  EXPECT_EQ(seen.buttons, (QStringList{"OK", "Cancel"}));
  AnswerNextDialog(1, nullptr, pickDontAdd);
  EXPECT_EQ(frontEnd.ShowKqHeaderDlg(), KqHeaderChoice::DontAdd);
  // OK without touching the radios gives AddToSmf although DontAdd was accepted just before: each
  // call opens with the default, not with the last choice.
  AnswerNextDialog(1);
  EXPECT_EQ(frontEnd.ShowKqHeaderDlg(), KqHeaderChoice::AddToSmf);
  AnswerNextDialog(2, nullptr, pickDontAdd);
  EXPECT_EQ(frontEnd.ShowKqHeaderDlg(), std::nullopt);
  AnswerNextDialog(-1, nullptr, [](QWidget* w) { w->close(); });
  EXPECT_EQ(frontEnd.ShowKqHeaderDlg(), std::nullopt);
}

TEST(CommandDialogsTest, SendChoiceGivesTheRadioButtonOnOkAndNothingOnEscape) {
  CQtFrontEnd frontEnd;
  // Built only to read its texts. It is never shown, so AnswerNextDialog cannot mistake it for the
  // active modal dialog.
  CSendChoiceDlg dialog(nullptr);
  QStringList radios;
  for (auto* radio : dialog.findChildren<QRadioButton*>()) radios << radio->text();
  EXPECT_EQ(radios, (QStringList{"ALL(All data in the LUMO bulk file)", "One Song", "One Pattern"}));
  EXPECT_EQ(qobject_cast<QLabel*>(dialog.Control(1052))->text(), "Will send the LUMO bulk data to LUMO8.");

  AnswerNextDialog(1);
  EXPECT_EQ(frontEnd.ShowSendChoiceDlg(), SendChoice::AllData);
  AnswerNextDialog(1, nullptr, [](QWidget* w) { static_cast<CSendChoiceDlg*>(w)->Group()->button(2)->setChecked(true); });
  EXPECT_EQ(frontEnd.ShowSendChoiceDlg(), SendChoice::OnePattern);
  AnswerNextDialog(0);
  EXPECT_EQ(frontEnd.ShowSendChoiceDlg(), std::nullopt);
  SeenDialog seen;
  AnswerNextDialog(2, &seen);
  EXPECT_EQ(frontEnd.ShowSendChoiceDlg(), std::nullopt);
  EXPECT_EQ(seen.buttons, (QStringList{"OK", "Cancel"}));
}

TEST(CommandDialogsTest, ReplaceWarningShowsTheListAsOftenAsAskedAndThenAnswers) {
  Fixture f;
  int listsShown = 0;
  // "Show list" twice (each time answering the viewer with Return...), then "Don't show".
  std::function<void(QWidget*)> step = [&](QWidget* warning) {
    EXPECT_EQ(qobject_cast<QLabel*>(static_cast<CTemplateDialog*>(warning)->Control(113))->text(),
              "All data stored in LUMO8 will be replaced and erased after sending the LUMO bulk data. Show list?");
    auto* showList = static_cast<CTemplateDialog*>(warning)->Control(104);
    for (int i = 0; i < 2; ++i) {
      // Each viewer needs its own answer, armed before the click: the click blocks until the
      // viewer closes, and this timer fires in the viewer's event loop. The warning's own timer is
      // already stopped by then, so it does not fire again.
      AnswerNextDialog(1, nullptr, [&](QWidget* viewer) {
        EXPECT_EQ(viewer->windowTitle(), "LUMO8 BULK ALL");
        ++listsShown;
      });
      static_cast<QPushButton*>(showList)->click();
    }
  };
  SeenDialog seen;
  // The driver runs step while the warning is up and only afterwards clicks id 1, "Don't show",
  // which counts as consent.
  AnswerNextDialog(1, &seen, step);
  EXPECT_TRUE(f.frontEnd.ShowReplaceWarningDlg(f.state));
  EXPECT_EQ(listsShown, 2);
  EXPECT_EQ(seen.buttons, (QStringList{"Don't show", "Show list", "Return"}));
  AnswerNextDialog(2);
  EXPECT_FALSE(f.frontEnd.ShowReplaceWarningDlg(f.state));
}

TEST(CommandDialogsTest, SmfSendDialogHasItsControlsAndShowsTheFileAndFreeMemory) {
  Fixture f;
  ::CSmfSendDlg logic("/music/groove.mid", f.state, f.device, f.frontEnd);
  ui::CSmfSendDlg window(logic, nullptr);
  EXPECT_EQ(window.windowTitle(), "SONG SELECT");
  EXPECT_EQ(window.size(), QSize(328, 400));
  EXPECT_EQ(window.List()->geometry(), QRect(4, 155, 318, 204));
  ExpectButtons(window, {{105, "Send >>", Ltrb(104, 83, 224, 108), true},
                         {107, "LUMO Control", Ltrb(6, 370, 161, 395), false},
                         {1, "Exit", Ltrb(221, 370, 321, 395), false},
                         {1008, "File select...", Ltrb(204, 9, 324, 34), false}});
  // The demo song reports 57 blocks whatever the path, shown in tenths of a percent.
  EXPECT_EQ(logic.FileSizeText(), "File Size 5.7%");
  // The texts are painted: the plate area differs from the bare picture.
  const QImage shot = window.grab().toImage();
  CDIBitmap background;
  ASSERT_EQ(background.LoadFromResource(157), 1);
  // More than 200 of the 100 x 30 pixels must differ from the bare picture. That shows something
  // is painted there, not what it says.
  int differing = 0;
  for (int y = 45; y < 75; ++y)
    for (int x = 50; x < 150; ++x) differing += shot.pixelColor(x, y) != background.Image().pixelColor(x, y);
  EXPECT_GT(differing, 200);
}

// No text is cut off at the edge of its box: labels, radio buttons, buttons and group titles.
TEST(CommandDialogsTest, EveryTextFitsItsBox) {
  // The check itself sees a text cut off, as the send choice's first radio button was.
  QWidget narrow;
  // Text width depends on the font, so the sample uses the dialogs' own, which its children
  // inherit.
  narrow.setFont(DialogFont());
  auto* label = new QLabel("Ready for data transfer.", &narrow);
  label->setGeometry(0, 0, 40, 13);
  auto* radio = new QRadioButton(kButtonSendAllData, &narrow);
  radio->setGeometry(DluRect(33, 57, 121, 10));
  // Both samples must be reported, or the empty lists expected below would prove nothing.
  EXPECT_EQ(TextsThatDoNotFit(narrow).size(), 2);

  ForEachDialog([](QWidget& dialog, const QString& name) {
    EXPECT_EQ(TextsThatDoNotFit(dialog), QStringList{}) << name.toStdString();
  });
}

}  // namespace
