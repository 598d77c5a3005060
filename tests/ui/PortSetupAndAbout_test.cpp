/*
 * Runs the MIDI port dialog and the about box as real Qt widgets and checks what they show and
 * what they give back. Port names come from small fake port lists, so no MIDI interface is needed.
 * Some tests build the logic object first and then a window over it, and read the window's lists
 * and buttons through their control numbers. Others go through RunPortSetup, which opens the
 * dialog by the front end's blocking call and so has to arrange the answer beforehand. The about
 * box is compared pixel by pixel with the picture it is drawn from.
 */
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "AboutDlg.h"
#include "DeviceOperations.h"
#include "DialogDriver.h"
#include "PortSetupDlg.h"
#include "PortSetupWindow.h"
#include "MessageTexts.h"
#include "QtFrontEnd.h"
#include "TemplateDialog.h"

namespace {

// Two ports on each side. Only index 0 is told apart, so any other index also answers "LUMO8 Sim".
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

// The two sides differ on purpose, in at 1 and out at 0, so a test notices if the dialog mixes up
// its lists.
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
  // Empty and hidden labels are left out, so a label the dialog keeps hidden does not count as one
  // of its texts. The comparison below also fixes the order of the two that remain.
  QStringList statics;
  for (auto* label : window.findChildren<QLabel*>())
    if (!label->text().isEmpty() && !label->isHidden()) statics << label->text();
  EXPECT_EQ(statics, (QStringList{"MIDI IN Port", "MIDI OUT Port"}));
  EXPECT_EQ(ButtonTexts(&window), (QStringList{"OK", "Cancel"}));
  EXPECT_TRUE(qobject_cast<QPushButton*>(window.Control(1))->isDefault());
}

// Opens the dialog through the front end, lets `pick` change the lists, then answers.
struct Outcome {
  bool ok;
  CPortSelection results;
};
// The answer must be arranged before ShowPortSetupDlg, which returns only when the dialog has
// ended. The cast is unchecked, so the next dialog to open has to be the port dialog. The results
// are read from the logic whether or not the answer was OK.
Outcome RunPortSetup(int answer, const std::function<void(ui::CPortSetupDlg&)>& pick) {
  CTwoPorts ports;
  CPortSetupDlg logic(Chosen(), ports);
  CQtFrontEnd frontEnd;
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

// Nothing chosen on a side (the stored port is gone, or no port is listed) keeps what was stored.
TEST(PortSetupTest, OkWithNoOutLineKeepsTheStoredOutPort) {
  // The in side moves from 1 to 0 and must follow the pick. On the out side -1 clears the combo
  // box, so the stored index 0 and its name have to come back.
  const Outcome outcome = RunPortSetup(1, [](ui::CPortSetupDlg& w) {
    w.InList()->setCurrentIndex(0);
    w.OutList()->setCurrentIndex(-1);
  });
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.results.inIndex, 0);
  EXPECT_EQ(outcome.results.inName, "USB MIDI In");
  EXPECT_EQ(outcome.results.outIndex, 0);
  EXPECT_EQ(outcome.results.outName, "USB MIDI Out");
}

// The names can be changed after the dialog is built, which plays the part of plugging in an
// interface. Both directions share one list, and at() throws for an index outside it.
class CPluggablePorts : public IPortList {
 public:
  std::vector<std::string> names;
  int32_t InCount() const override { return int32_t(names.size()); }
  int32_t OutCount() const override { return int32_t(names.size()); }
  std::optional<std::string> InName(int32_t d) const override { return names.at(d); }
  std::optional<std::string> OutName(int32_t d) const override { return names.at(d); }
};

// Only DetectPorts gives a useful answer: port 1 on both sides, whatever list it gets. A test must
// therefore have two names in place before it clicks Detect.
class CNoDevice : public IDeviceOperations {
 public:
  int ConnectDevice() override { return 0; }
  int LeaveBulkMode() override { return 0; }
  void ExitBulkMode() override {}
  int RequestSongList(SongTable&) override { return 0; }
  int RequestPatternList(PatternTable&) override { return 0; }
  void ClearSong(int32_t) override {}
  void ClearUserStyle(int32_t) override {}
  int SaveBulkFile(const std::string&) override { return 0; }
  int CheckBulkFile(const std::string&) override { return 0; }
  int ReadBulkFileLists(const std::string&) override { return 0; }
  int SendBulkFile(const std::string&) override { return 0; }
  int CheckBulkFileForSend(const std::string&) override { return 0; }
  int SendBulkItem(const std::string&, EItemKind, int32_t, int32_t) override { return 0; }
  int ReceiveAndConvertSong(const std::string&, int32_t) override { return 0; }
  int ReadBackSong(int32_t, std::vector<std::vector<uint8_t>>&) override { return 0; }
  std::unique_ptr<IEncodedSong> EncodeSmfFile(const std::string&) override { return nullptr; }
  int SendSysEx(std::span<const uint8_t>) override { return 0; }
  void DelayMs(uint32_t) override {}
  std::optional<CDetectedPorts> DetectPorts(const IPortList&) override { return CDetectedPorts{1, 1}; }
};

TEST(PortSetupTest, WithoutPortsItSaysWhyAndRefreshAndDetectFindThemWhenPluggedIn) {
  CPluggablePorts ports;
  CNoDevice device;
  CQtFrontEnd frontEnd;
  // With a device and a front end the dialog also has Refresh and Detect; the two-argument logic
  // in the first test shows OK and Cancel alone. Index -1 means the stored names have no port at
  // present.
  CPortSetupDlg logic({"LUMO8", -1, "LUMO8", -1}, ports, device, frontEnd);
  ui::CPortSetupDlg window(logic, nullptr);
  EXPECT_EQ(ButtonTexts(&window), (QStringList{"&Refresh", "&Detect", "OK", "Cancel"}));
  auto* why = qobject_cast<QLabel*>(window.Control(ui::CPortSetupDlg::kNoPortsId));
  ASSERT_TRUE(why);
  EXPECT_EQ(why->text(), "No MIDI ports found. Connect the interface and press Refresh.");
  EXPECT_FALSE(why->isHidden());

  ports.names = {"USB MIDI", "LUMO8"};
  qobject_cast<QPushButton*>(window.Control(ui::CPortSetupDlg::kRefreshId))->click();
  EXPECT_TRUE(why->isHidden());
  EXPECT_EQ(window.InList()->count(), 2);
  // The stored names are there again.
  EXPECT_EQ(window.InList()->currentIndex(), 1);

  // Both sides leave index 1 first, in the window and in the logic. Otherwise the stored names,
  // already back at 1, would let the checks below pass without any detection.
  window.InList()->setCurrentIndex(0);
  window.OutList()->setCurrentIndex(0);
  logic.SelectIn(0);
  logic.SelectOut(0);
  qobject_cast<QPushButton*>(window.Control(ui::CPortSetupDlg::kDetectId))->click();
  EXPECT_EQ(window.InList()->currentIndex(), 1);
  EXPECT_EQ(window.OutList()->currentIndex(), 1);
}

TEST(PortSetupTest, CancelAndEscapeEndWithoutResultsEvenAfterPicking) {
  // The in list is moved from 1 to 0 before the dialog ends, so both ways out are tried with a
  // changed choice. The streamed answer tells which of them failed.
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
  // The licence is drawn over the picture, inside the box, between its texts.
  const QImage shown = about.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Both images get the same format because QImage compares unequal when the formats differ.
  const QImage bare = picture.Image().convertToFormat(QImage::Format_RGB32);
  const QRect licence = CAboutDlg::LicenceRect();
  // The top 290 of the 342 rows must be the untouched picture, so whatever the box draws itself
  // has to stay below them.
  EXPECT_EQ(shown.copy(0, 0, 342, 290), bare.copy(0, 0, 342, 290));
  EXPECT_NE(shown.copy(licence), bare.copy(licence));
  EXPECT_TRUE(QRect(QPoint(0, 0), about.size()).contains(licence));
  QFont font = DialogFont();
  font.setPixelSize(10);
  EXPECT_LE(QFontMetrics(font).horizontalAdvance(kNoticeLicence), licence.width());

  // The click has to be scheduled before exec(), which blocks in its own event loop and lets the
  // timer fire there. With the box as context object, the click is dropped if the box is already
  // gone.
  QTimer::singleShot(10, &about, [&about] { QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(200, 300)); });
  EXPECT_EQ(about.exec(), 0);
  EXPECT_FALSE(about.isVisible());
}

}  // namespace
