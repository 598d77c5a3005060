/*
 * Checks the port setup dialog and the about window by driving the real Qt widgets and reading
 * back their state. A fixed list of two ports and a fixed current choice feed the dialog logic;
 * one test inspects a window built directly on that logic, while the others go through the front
 * end, with the answer armed before the call that shows the dialog. Once the dialog has ended, the
 * results are read from the logic object and not from the widgets.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "AboutDlg.h"
#include "DialogDriver.h"
#include "PortSetupDlg.h"
#include "PortSetupWindow.h"
#include "QtFrontEnd.h"

namespace {

// Device 0 has a different name in each direction, so a mix-up of the IN and OUT lists shows up in
// the names; the other device is called the same both ways.
class CTwoPorts : public IPortList {
 public:
  int32_t InCount() const override { return 2; }
  int32_t OutCount() const override { return 2; }
  std::optional<std::string> InName(int32_t device) const override {
    return device == 0 ? "USB MIDI In" : "LUMO8 Sim";
  }
  std::optional<std::string> OutName(int32_t device) const override {
    return device == 0 ? "USB MIDI Out" : "LUMO8 Sim";
  }
};

// IN stands at index 1 and OUT at index 0, so swapped indexes cannot pass unnoticed.
CPortSelection Chosen() { return {"LUMO8 Sim", 1, "USB MIDI Out", 0}; }

TEST(PortSetupTest, OpensWithThePortsListedAndTheCurrentChoiceSelected) {
  CTwoPorts ports;
  CPortSetupDlg logic(Chosen(), ports);
  ui::CPortSetupDlg window(logic, nullptr);
  EXPECT_EQ(window.windowTitle(), "MIDI Port Setup");
  EXPECT_EQ(window.TemplateId(), 214);
  ASSERT_EQ(window.InList()->count(), 2);
  EXPECT_EQ(window.InList()->itemText(1), "LUMO8 Sim");
  EXPECT_EQ(window.InList()->currentIndex(), 1);
  EXPECT_EQ(window.OutList()->currentIndex(), 0);
  EXPECT_EQ(window.InList()->property("controlId").toInt(), 1000);
  EXPECT_EQ(window.OutList()->property("controlId").toInt(), 1001);
  QStringList statics;
  // Labels without text are skipped, so that only the captions are compared.
  for (auto* label : window.findChildren<QLabel*>())
    if (!label->text().isEmpty()) statics << label->text();
  EXPECT_EQ(statics, (QStringList{"MIDI IN Port", "MIDI OUT Port"}));
  EXPECT_EQ(ButtonTexts(&window), (QStringList{"OK", "Cancel"}));
  EXPECT_TRUE(qobject_cast<QPushButton*>(window.Control(1))->isDefault());
}

// Opens the dialog through the front end, lets `pick` change the lists, then answers.
struct Outcome {
  bool ok;
  CPortSelection results;
};
Outcome RunPortSetup(int answer, const std::function<void(ui::CPortSetupDlg&)>& pick) {
  CTwoPorts ports;
  CPortSetupDlg logic(Chosen(), ports);
  CQtFrontEnd frontEnd;
  // Armed first, because the call below returns only after the dialog has been answered. The cast
  // holds only while the next dialog to open is the port setup window.
  AnswerNextDialog(answer, nullptr, [&](QWidget* w) { pick(*static_cast<ui::CPortSetupDlg*>(w)); });
  const bool ok = frontEnd.ShowPortSetupDlg(logic);
  return {ok, logic.Results()};
}

TEST(PortSetupTest, OkWithoutChangesGivesBackTheSameChoice) {
  const Outcome outcome = RunPortSetup(1, [](ui::CPortSetupDlg&) {});
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.results.inIndex, 1);
  EXPECT_EQ(outcome.results.inName, "LUMO8 Sim");
  EXPECT_EQ(outcome.results.outIndex, 0);
  EXPECT_EQ(outcome.results.outName, "USB MIDI Out");
}

TEST(PortSetupTest, OkWithNoOutLineGivesNoOutPort) {
  const Outcome outcome = RunPortSetup(1, [](ui::CPortSetupDlg& w) {
    w.InList()->setCurrentIndex(0);
    // Index -1 clears a combo box's selection, which has to come back as index -1 with an empty
    // name.
    w.OutList()->setCurrentIndex(-1);
  });
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.results.inIndex, 0);
  EXPECT_EQ(outcome.results.inName, "USB MIDI In");
  EXPECT_EQ(outcome.results.outIndex, -1);
  EXPECT_EQ(outcome.results.outName, "");
}

TEST(PortSetupTest, CancelAndEscapeEndWithoutResultsEvenAfterPicking) {
  for (int answer : {2, 0}) {
    const Outcome outcome = RunPortSetup(answer, [](ui::CPortSetupDlg& w) { w.InList()->setCurrentIndex(0); });
    EXPECT_FALSE(outcome.ok) << answer;
  }
}

TEST(AboutTest, IsThePictureWithoutFrameAndAClickEndsIt) {
  CAboutDlg about;
  ASSERT_TRUE(about.IsReady());
  EXPECT_EQ(about.size(), QSize(342, 342));
  EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(about.PaletteMade());
  CDIBitmap picture;
  ASSERT_EQ(picture.LoadFromResource(109), 1);
  EXPECT_EQ(about.grab().toImage().pixelColor(171, 60), picture.Image().pixelColor(171, 60));

  // exec() blocks, so the click is scheduled beforehand and arrives inside its event loop. The
  // point (200, 300) lies within the 342 by 342 window, and the 0 expected from exec() is
  // QDialog's rejected result.
  QTimer::singleShot(10, &about, [&about] { QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(200, 300)); });
  EXPECT_EQ(about.exec(), 0);
  EXPECT_FALSE(about.isVisible());
}

}  // namespace
