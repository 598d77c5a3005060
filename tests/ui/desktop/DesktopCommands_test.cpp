// The desktop program end to end: its real start-up, main window, dialogs and command roads in
// this process, talking through PortLink to a lumo8-sim process; the test answers each dialog as
// a user would, in order, and compares what the device and the files hold afterwards.

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "BitmapButton.h"
#include "BulkFileBytes.h"
#include "BulkFileLayout.h"
#include "ChildProcess.h"
#include "ChoiceDialogs.h"
#include "DataBlock.h"
#include "DesktopApp.h"
#include "EntryList.h"
#include "HelpWindow.h"
#include "Lumo8View.h"
#include "MainFrame.h"
#include "PortSetupWindow.h"
#include "MidiLight.h"
#include "TransferDialogs.h"
#include "SimulatorSandbox.h"
#include "SongLibrary.h"
#include "StopSignals.h"
#include "TemplateDialog.h"

namespace {

const std::string kBin = LUMO_BIN_DIR;
const std::string kFixtures = std::string(LUMO_FIXTURES_DIR) + "/app/";
const std::string kPortName = "LUMO8 Sim";

// What a modal window is, in words a test can compare.
std::string Describe(QWidget* w) {
  if (auto* box = qobject_cast<QMessageBox*>(w))
    return "message " + box->windowTitle().toStdString() + ": " + box->text().toStdString();
  if (qobject_cast<QFileDialog*>(w)) return "file chooser";
  if (auto* t = qobject_cast<CTemplateDialog*>(w)) {
    std::string text = "template " + std::to_string(t->TemplateId());
    if (!w->windowTitle().isEmpty()) text += " " + w->windowTitle().toStdString();
    return text;
  }
  return w->windowTitle().toStdString();
}

QPushButton* ButtonWithId(QWidget* dialog, int id) {
  for (auto* button : dialog->findChildren<QPushButton*>())
    if (button->property("controlId").toInt() == id || button->property("commandId").toInt() == id) return button;
  return nullptr;
}

// Answers the modal windows as they come up, one step each, and records what each one was.
class CScriptedUser {
 public:
  using Step = std::function<void(QWidget*)>;

  CScriptedUser() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  void Then(Step step) { steps_.push_back(std::move(step)); }
  const std::vector<std::string>& Seen() const { return seen_; }
  bool Done() const { return steps_.empty(); }

  static Step Click(int id) {
    return [id](QWidget* w) {
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        box->button(QMessageBox::Ok)->click();
      } else if (QPushButton* button = ButtonWithId(w, id)) {
        button->click();
      } else {
        ADD_FAILURE() << "no button " << id << " in " << Describe(w);
        w->close();
      }
    };
  }
  static Step Escape() {
    return [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); };
  }
  // Types the name into the chooser's name field, as a user would, and presses Save or Open.
  static Step ChooseFile(const std::string& path) {
    return [path](QWidget* w) {
      auto* chooser = static_cast<QFileDialog*>(w);
      const QFileInfo file(QString::fromStdString(path));
      chooser->setDirectory(file.absolutePath());
      auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_TRUE(name);
      name->setText(file.fileName());
      static_cast<QDialog*>(chooser)->accept();
    };
  }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->property("answered").toBool() || !modal->isVisible()) return;
    modal->setProperty("answered", true);
    seen_.push_back(Describe(modal));
    if (steps_.empty()) {
      ADD_FAILURE() << "unexpected window: " << seen_.back();
      QTimer::singleShot(0, modal, [modal] { QTest::keyClick(modal, Qt::Key_Escape); });
      return;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    // Later, from the dialog's own loop, so that windows it opens in turn are answered too.
    QPointer<QWidget> target(modal);
    QTimer::singleShot(0, modal, [target, step] {
      if (target) step(target);
    });
  }

  QTimer timer_;
  std::deque<Step> steps_;
  std::vector<std::string> seen_;
};

class DesktopCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sandbox.Create("lumo-gui"));
    sandbox.ExportEnvironment();
  }

  void StartSimulator(const std::string& memory = {}) {
    ASSERT_TRUE(sandbox.StartSimulatorSavingMemory(kPortName, memory));
  }
  std::vector<uint8_t> StopSimulatorAndReadMemory() { return sandbox.StopSimulatorAndReadMemory(); }
  void StorePort() {
    std::ofstream(Path("lumodesk.ini")) << "[MidiDevice]\nMidiInDevice=" << kPortName
                                        << "\nMidiOutDevice=" << kPortName << "\n";
  }
  std::string Path(const std::string& name) const { return sandbox.Path(name); }

  // Starts the program, runs one command from its picture button (or its menu entry when the
  // view has no button for it) while `user` answers, then ends the program. `stop`, when given, is
  // the stop request the program polls, as its main hands it the stop signals.
  void RunCommand(int commandId, CScriptedUser& user, IStopRequest* stop = nullptr) {
    CDesktopApp program;
    ASSERT_TRUE(program.StartUp());
    if (stop) program.SetStopRequest(*stop);
    CMainFrame* frame = program.MainFrame();
    ASSERT_TRUE(frame && frame->isVisible());
    bool clicked = false;
    for (CBitmapButton* button : frame->View()->Buttons())
      if (button->CommandId() == commandId) {
        QTest::mouseClick(button, Qt::LeftButton);
        clicked = true;
      }
    if (!clicked) frame->Action(commandId)->trigger();
    EXPECT_TRUE(user.Done()) << "the command ended before every answer was given";
    frame->Action(kCmdAppExit)->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(program.ShutDown(), 0);
  }

  CSimulatorSandbox sandbox;
};

TEST_F(DesktopCommands, SaveWritesAFileEqualToTheDeviceMemory) {
  StartSimulator(kFixtures + "song1004.blk");
  StorePort();
  CScriptedUser user;
  user.Then(CScriptedUser::ChooseFile(Path("backup")));  // the chooser adds .BLK
  user.Then(CScriptedUser::Click(1));                    // Start
  user.Then(CScriptedUser::Click(1));                    // OK
  RunCommand(kCmdSaveLumoData, user);
  EXPECT_EQ(user.Seen(), (std::vector<std::string>{"file chooser", "template 105", "template 102"}));
  const std::vector<uint8_t> saved = Bytes(Path("backup.BLK"));
  ASSERT_GT(saved.size(), kBulkRecordsOffset);
  EXPECT_EQ(saved, StopSimulatorAndReadMemory());
}

TEST_F(DesktopCommands, SendAllPutsTheBulkFileIntoAnEmptyDevice) {
  // The fixture itself holds records that are none of the device's blocks; as the device saves
  // it, it holds only its data blocks.
  StartSimulator(kFixtures + "song1004.blk");
  const std::vector<uint8_t> original = StopSimulatorAndReadMemory();
  ASSERT_FALSE(original.empty());
  std::ofstream(Path("saved.BLK"), std::ios::binary)
      .write(reinterpret_cast<const char*>(original.data()), static_cast<std::streamsize>(original.size()));
  StartSimulator();
  StorePort();
  CScriptedUser user;
  user.Then(CScriptedUser::ChooseFile(Path("saved.BLK")));
  user.Then(CScriptedUser::Click(1));  // OK on "ALL"
  user.Then(CScriptedUser::Click(1));  // Don't show
  user.Then(CScriptedUser::Click(1));  // Start
  user.Then(CScriptedUser::Click(1));  // OK
  RunCommand(kCmdSendLumoData, user);
  ASSERT_EQ(user.Seen().size(), 5u);
  EXPECT_EQ(user.Seen()[0], "file chooser");
  EXPECT_EQ(user.Seen()[3], "template 215");
  EXPECT_EQ(user.Seen()[4], "template 216");
  EXPECT_EQ(StopSimulatorAndReadMemory(), WithSentStyleNames(original));
}

// Cancel in the receive notice is Ctrl+C for the transfer alone: the save stops, no file is
// left behind, no completion is shown, and the program goes on.
TEST_F(DesktopCommands, CancelInTheProgressNoticeStopsASaveAndTheProgramGoesOn) {
  StartSimulator(kFixtures + "song1004.blk");
  StorePort();
  CScriptedUser user;
  user.Then(CScriptedUser::ChooseFile(Path("backup.BLK")));
  user.Then(CScriptedUser::Click(1));  // Start
  QString progressSeen;
  QTimer canceller;
  canceller.setInterval(20);
  QObject::connect(&canceller, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* notice = qobject_cast<CTransferNoticeDlg*>(w);
      if (!notice || !notice->isVisible() || !notice->Cancellable() || notice->Position() <= 0) continue;
      progressSeen = notice->ProgressText();
      QTest::mouseClick(notice->findChild<QPushButton*>(), Qt::LeftButton);
      canceller.stop();
    }
  });
  canceller.start();
  RunCommand(kCmdSaveLumoData, user);
  EXPECT_EQ(user.Seen(), (std::vector<std::string>{"file chooser", "template 105"}));
  EXPECT_TRUE(progressSeen.contains("%")) << progressSeen.toStdString();
  EXPECT_TRUE(progressSeen.contains("left")) << progressSeen.toStdString();
  EXPECT_FALSE(std::filesystem::exists(Path("backup.BLK")));
}

TEST_F(DesktopCommands, TheMidiLightFollowsTheChosenPortComingAndGoing) {
  StartSimulator();
  StorePort();
  CDesktopApp program;
  ASSERT_TRUE(program.StartUp());
  CMidiLight* light = program.MainFrame()->View()->Light();
  EXPECT_EQ(light->Shown(), CMidiLight::State::Present);
  EXPECT_NE(light->toolTip().indexOf(QString::fromStdString(kPortName) + " (present)"), -1);
  StopSimulatorAndReadMemory();
  program.CheckPorts();
  EXPECT_EQ(light->Shown(), CMidiLight::State::Missing);
  program.MainFrame()->Action(kCmdAppExit)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(program.ShutDown(), 0);
}

TEST_F(DesktopCommands, TheMainWindowOpensWhereItWasLeft) {
  StorePort();
  QPoint first;
  {
    CDesktopApp program;
    ASSERT_TRUE(program.StartUp());
    first = program.MainFrame()->pos() + QPoint(23, 17);
    program.MainFrame()->move(first);
    QApplication::processEvents();
    program.MainFrame()->Action(kCmdAppExit)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(program.ShutDown(), 0);
  }
  CDesktopApp again;
  ASSERT_TRUE(again.StartUp());
  EXPECT_EQ(again.MainFrame()->pos(), first);
  again.MainFrame()->Action(kCmdAppExit)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(again.ShutDown(), 0);
  // The ports stored beside it are kept.
  std::ifstream in(Path("lumodesk.ini"));
  const std::string settings((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(settings.find("MidiInDevice=" + kPortName), std::string::npos) << settings;
}

// A MIDI file opened from the desktop is the Send SMF road with it chosen: no chooser shows, and
// it joins Open Recent. A file of another kind is refused with a message.
TEST_F(DesktopCommands, AnOpenedMidiFileGoesOnTheSendSmfRoadAndJoinsOpenRecent) {
  StartSimulator();
  StorePort();
  CDesktopApp program;
  ASSERT_TRUE(program.StartUp());
  CScriptedUser user;
  user.Then([](QWidget* w) {  // song 4, Send >>, then Exit once it is sent
    w->findChild<CEntryList*>()->SetCurSel(3);
    QApplication::processEvents();
    CScriptedUser::Click(105)(w);
    CScriptedUser::Click(1)(w);
  });
  user.Then(CScriptedUser::Click(1));  // Start
  user.Then(CScriptedUser::Click(1));  // OK
  user.Then(CScriptedUser::Click(1));  // the message about the text file
  program.OpenFile(QString::fromStdString(kFixtures + "smf1002.mid"));
  std::ofstream(Path("notes.txt")) << "x";
  program.OpenFile(QString::fromStdString(Path("notes.txt")));
  EXPECT_TRUE(user.Done());
  EXPECT_EQ(user.Seen(), (std::vector<std::string>{
                            "SONG SELECT", "template 221", "template 218",
                            "message LUMO DATA DESK: " + Path("notes.txt") +
                                " is neither a bulk file (.BLK) nor a MIDI file (.MID)."}));
  const QStringList recent = program.RecentFiles();
  ASSERT_EQ(recent.size(), 1);
  EXPECT_TRUE(recent[0].endsWith("smf1002.mid"));
  ASSERT_EQ(program.MainFrame()->RecentMenu()->actions().size(), 1);
  EXPECT_EQ(program.MainFrame()->RecentMenu()->actions()[0]->text(), "smf1002.mid");
  program.MainFrame()->Action(kCmdAppExit)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(program.ShutDown(), 0);
  const auto expected = ItemBlocks(Bytes(kFixtures + "smf1002-song4.blk"), kAddressSong, 3);
  EXPECT_EQ(ItemBlocks(StopSimulatorAndReadMemory(), kAddressSong, 3), expected);
}

// A bulk file opened from the desktop shows its contents first and talks to no device until
// Send... is pressed; Send... then goes on as Send LUMO Data with the file chosen.
TEST_F(DesktopCommands, AnOpenedBulkFileShowsInTheListViewerAndSendsOnlyFromItsSendButton) {
  StartSimulator(kFixtures + "song1004.blk");
  const std::vector<uint8_t> original = StopSimulatorAndReadMemory();
  ASSERT_FALSE(original.empty());
  std::ofstream(Path("opened.BLK"), std::ios::binary)
      .write(reinterpret_cast<const char*>(original.data()), static_cast<std::streamsize>(original.size()));
  StartSimulator();
  StorePort();
  CDesktopApp program;
  ASSERT_TRUE(program.StartUp());
  CScriptedUser user;
  QStringList shownNames;
  user.Then([&shownNames](QWidget* w) {  // looks at the list, then Close
    auto* list = w->findChild<CEntryList*>();
    for (int i = 0; list && i < list->Count(); ++i) shownNames << list->Line(i);
    ASSERT_TRUE(ButtonWithId(w, 1044));
    EXPECT_EQ(ButtonWithId(w, 1044)->text(), "Send...");
    CScriptedUser::Click(1)(w);
  });
  user.Then(CScriptedUser::Click(1044));  // Send...
  user.Then(CScriptedUser::Click(1));     // OK on "ALL"
  user.Then(CScriptedUser::Click(1));     // Don't show
  user.Then(CScriptedUser::Click(1));     // Start
  user.Then(CScriptedUser::Click(1));     // OK
  program.OpenFile(QString::fromStdString(Path("opened.BLK")));
  ASSERT_EQ(user.Seen().size(), 1u);
  EXPECT_EQ(user.Seen()[0], "LUMO8 BULK ALL");
  // The file's songs, not the device's (which is empty).
  ASSERT_EQ(shownNames.size(), 20);
  EXPECT_FALSE(std::all_of(shownNames.begin(), shownNames.end(), [](const QString& line) { return line.endsWith(" 0.0%"); }))
      << shownNames.join('|').toStdString();
  program.OpenFile(QString::fromStdString(Path("opened.BLK")));
  EXPECT_TRUE(user.Done());
  ASSERT_EQ(user.Seen().size(), 6u);
  EXPECT_EQ(user.Seen()[1], "LUMO8 BULK ALL");
  EXPECT_EQ(user.Seen()[4], "template 215");
  EXPECT_EQ(user.Seen()[5], "template 216");
  EXPECT_TRUE(program.RecentFiles().value(0).endsWith("opened.BLK"));
  program.MainFrame()->Action(kCmdAppExit)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(program.ShutDown(), 0);
  EXPECT_EQ(StopSimulatorAndReadMemory(), WithSentStyleNames(original));
}

TEST_F(DesktopCommands, ConvertWritesTheSameFileAsTheOfflineConversion) {
  StartSimulator(kFixtures + "song1004.blk");
  StorePort();
  CScriptedUser user;
  user.Then(CScriptedUser::Click(2));  // Convert... on song 1, selected from the start
  user.Then([](QWidget* w) {           // "Don't add", then OK
    static_cast<CKqHeaderDlg*>(w)->Group()->button(1)->setChecked(true);
    CScriptedUser::Click(1)(w);
  });
  user.Then(CScriptedUser::ChooseFile(Path("device.mid")));
  user.Then(CScriptedUser::Click(1));  // Start
  user.Then(CScriptedUser::Click(1));  // OK
  RunCommand(kCmdConvertToSmf, user);
  ASSERT_EQ(user.Seen().size(), 5u);
  EXPECT_EQ(user.Seen()[0], "SONG SELECT");
  EXPECT_EQ(user.Seen()[4], "template 217");

  CProcessResult offline =
      RunProcess(kBin + "/lumodesk-cli", {"blk2smf", kFixtures + "song1004.blk", "1", Path("offline.mid")},
                 sandbox.ProgramEnvironment());
  ASSERT_EQ(offline.exitCode, 0) << offline.err;
  EXPECT_EQ(Bytes(Path("device.mid")), Bytes(Path("offline.mid")));
}

TEST_F(DesktopCommands, SendSmfLeavesTheBlocksOfTheOfflineConversionInTheChosenSong) {
  StartSimulator();
  StorePort();
  CScriptedUser user;
  user.Then(CScriptedUser::ChooseFile(kFixtures + "smf1002.mid"));
  user.Then([](QWidget* w) {  // song 4, Send >>, then Exit once it is sent
    w->findChild<CEntryList*>()->SetCurSel(3);
    QApplication::processEvents();
    CScriptedUser::Click(105)(w);
    CScriptedUser::Click(1)(w);
  });
  user.Then(CScriptedUser::Click(1));  // Start
  user.Then(CScriptedUser::Click(1));  // OK
  RunCommand(kCmdSendSmf, user);
  EXPECT_EQ(user.Seen(), (std::vector<std::string>{"file chooser", "SONG SELECT", "template 221", "template 218"}));
  const auto expected = ItemBlocks(Bytes(kFixtures + "smf1002-song4.blk"), kAddressSong, 3);
  ASSERT_EQ(expected.size(), 14u);
  EXPECT_EQ(ItemBlocks(StopSimulatorAndReadMemory(), kAddressSong, 3), expected);
}

TEST_F(DesktopCommands, TheControlPanelClearsTheChosenSongOnly) {
  StartSimulator(kFixtures + "song1004.blk");
  const std::vector<uint8_t> before = Bytes(kFixtures + "song1004.blk");
  ASSERT_FALSE(ItemBlocks(before, kAddressSong, 0).empty());
  StorePort();
  CScriptedUser user;
  user.Then([](QWidget* w) {  // song 1 is selected from the start: clear it, then Exit
    CScriptedUser::Click(3)(w);
    CScriptedUser::Click(1)(w);
  });
  user.Then([](QWidget* w) {  // the question before clearing: Yes
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text().left(13), "Clear song 1 ");
    for (QAbstractButton* button : box->buttons())
      if (box->buttonRole(button) == QMessageBox::YesRole) button->click();
  });
  RunCommand(kCmdLumoControl, user);
  ASSERT_EQ(user.Seen().size(), 2u);
  EXPECT_EQ(user.Seen()[0], "LUMO8 Control");
  const std::vector<uint8_t> after = StopSimulatorAndReadMemory();
  EXPECT_TRUE(ItemBlocks(after, kAddressSong, 0).empty());
  for (uint8_t style = 0; style < 64; ++style)
    EXPECT_EQ(ItemBlocks(after, kAddressPattern, style), ItemBlocks(before, kAddressPattern, style)) << int(style);
}

TEST_F(DesktopCommands, DeviceSetupIsStoredInTheSettingsAtProgramEnd) {
  StartSimulator();
  CScriptedUser user;
  user.Then([](QWidget* w) {
    auto* setup = static_cast<ui::CPortSetupDlg*>(w);
    setup->InList()->setCurrentIndex(setup->InList()->findText(QString::fromStdString(kPortName)));
    setup->OutList()->setCurrentIndex(setup->OutList()->findText(QString::fromStdString(kPortName)));
    CScriptedUser::Click(1)(w);
  });
  RunCommand(kCmdDeviceSetup, user);
  EXPECT_EQ(user.Seen(), std::vector<std::string>{"template 214 MIDI Port Setup"});
  std::ifstream in(Path("lumodesk.ini"));
  const std::string settings((std::istreambuf_iterator<char>(in)), {});
  // The window's place follows in a section of its own.
  const std::string ports = "[MidiDevice]\nMidiInDevice=" + kPortName + "\nMidiOutDevice=" + kPortName + "\n\n";
  EXPECT_EQ(settings.substr(0, ports.size()), ports);
  EXPECT_EQ(settings.substr(ports.size()).rfind("[Window]\n", 0), 0u) << settings;
}

TEST_F(DesktopCommands, WithoutAStoredPortACommandSaysTheDeviceCannotBeFound) {
  StartSimulator();
  CScriptedUser user;
  user.Then(CScriptedUser::Click(1));
  RunCommand(kCmdSaveLumoData, user);
  ASSERT_EQ(user.Seen().size(), 1u);
  EXPECT_NE(user.Seen()[0].find("Can't find the MIDI device."), std::string::npos) << user.Seen()[0];
}

// SIGTERM (a logout) while the window saves: the dump stops at once, the device leaves bulk mode,
// and the backup of that name from before stays as it was, with no temporary file beside it.
TEST_F(DesktopCommands, ASignalDuringASaveStopsItAndLeavesTheOldBackupAsItWas) {
  ASSERT_TRUE(sandbox.StartSimulator(kPortName, {"--memory", kFixtures + "song1004.blk", "--fault", "endless-dump"}));
  StorePort();
  std::ofstream(Path("backup.BLK")) << "old";
  CStopSignals& stop = CStopSignals::Install();
  CScriptedUser user;
  user.Then(CScriptedUser::ChooseFile(Path("backup.BLK")));
  user.Then([](QWidget* w) {  // the chooser's question: replace the file?
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_TRUE(box && box->button(QMessageBox::Yes));
    box->button(QMessageBox::Yes)->click();
  });
  user.Then([](QWidget* w) {
    // Well into the dump, which this device never ends by itself.
    QTimer::singleShot(1500, [] { raise(SIGTERM); });
    CScriptedUser::Click(1)(w);  // Start
  });
  RunCommand(kCmdSaveLumoData, user, &stop);
  EXPECT_EQ(stop.StopSignal(), SIGTERM);
  // No completion notice and no message: the user asked for the stop.
  ASSERT_EQ(user.Seen().size(), 3u);
  EXPECT_EQ(user.Seen()[0], "file chooser");
  EXPECT_EQ(user.Seen()[2], "template 105");
  EXPECT_EQ(Bytes(Path("backup.BLK")), (std::vector<uint8_t>{'o', 'l', 'd'}));
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(sandbox.Folder()))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"backup.BLK", "lumodesk-locks", "lumodesk.ini", "sockets"}));
  // Out of bulk mode, so the device answers the next program at once.
  CProcessResult status =
      RunProcess(kBin + "/lumodesk-cli", {"--port", kPortName, "status"}, sandbox.ProgramEnvironment());
  EXPECT_EQ(status.exitCode, 0) << status.err;
}

// The executable itself: it starts, stays up with its window, and on SIGTERM ends the way the
// File menu's Exit does, writing the port names back.
TEST_F(DesktopCommands, TheProgramRunsUntilTerminatedAndThenStoresThePorts) {
  StartSimulator();
  StorePort();
  std::ofstream(Path("lumodesk.ini"), std::ios::app) << "[Other]\nKept=1\n";
  Environment env = sandbox.ProgramEnvironment();
  env["QT_QPA_PLATFORM"] = "offscreen";
  CBackgroundProcess program;
  ASSERT_TRUE(program.Start(kBin + "/lumodesk", {"--print-ready"}, env, "ready"));
  EXPECT_EQ(program.Stop(), 0);
  std::ifstream in(Path("lumodesk.ini"));
  const std::string settings((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(settings.find("MidiInDevice=" + kPortName), std::string::npos) << settings;
  EXPECT_NE(settings.find("Kept=1"), std::string::npos) << settings;
}

// Stands in for the desktop's browser: keeps the addresses it was asked to open.
class CUrlCatcher : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;
 public slots:
  void Open(const QUrl& url) { opened << url; }
};

QAction* HelpEntry(CDesktopApp& program, const QString& text) {
  QMenu* help = program.MainFrame()->menuBar()->actions().last()->menu();
  if (!help) return nullptr;
  for (QAction* action : help->actions())
    if (action->text() == text) return action;
  return nullptr;
}

TEST_F(DesktopCommands, HelpShowsTheShippedManualInTheProgramsOwnWindow) {
  CUrlCatcher desktopBrowser;
  QDesktopServices::setUrlHandler("file", &desktopBrowser, "Open");
  CDesktopApp program;
  ASSERT_TRUE(program.StartUp());
  QAction* contents = HelpEntry(program, "&Contents");
  QAction* usingHelp = HelpEntry(program, "How to &Use Help");
  ASSERT_TRUE(contents && usingHelp);

  contents->trigger();
  CHelpWindow* help = program.HelpWindow();
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->isVisible());
  QTextBrowser* browser = help->Browser();
  EXPECT_TRUE(browser->source().path().endsWith("/share/lumodesk/manual/index.html")) << browser->source().path().toStdString();
  EXPECT_EQ(browser->source().fragment(), "");
  EXPECT_TRUE(browser->toPlainText().contains("Save LUMO Data"));
  EXPECT_EQ(browser->verticalScrollBar()->value(), 0);

  usingHelp->trigger();
  EXPECT_EQ(program.HelpWindow(), help) << "one help window";
  EXPECT_EQ(browser->source().fragment(), "using-this-manual");
  EXPECT_GT(browser->verticalScrollBar()->value(), 0) << "scrolled to the section";

  help->BackAction()->trigger();
  EXPECT_EQ(browser->source().fragment(), "");
  help->ForwardAction()->trigger();
  EXPECT_EQ(browser->source().fragment(), "using-this-manual");
  help->HomeAction()->trigger();
  EXPECT_EQ(browser->source().fragment(), "");

  QDesktopServices::unsetUrlHandler("file");
  EXPECT_TRUE(desktopBrowser.opened.isEmpty()) << "no desktop browser";
  EXPECT_FALSE(QApplication::activeModalWidget()) << "no message when the manual is there";
  EXPECT_EQ(program.ShutDown(), 0);
}

// The program's language picks the manual: Japanese shows the Japanese pages, at the same sections.
TEST_F(DesktopCommands, HelpShowsTheJapaneseManualWhenTheLanguageIsJapanese) {
  const QByteArray saved = qgetenv("LC_ALL");
  const bool wasSet = qEnvironmentVariableIsSet("LC_ALL");
  qputenv("LC_ALL", "ja_JP.UTF-8");
  CDesktopApp program;
  ASSERT_TRUE(program.StartUp());
  QAction* usingHelp = HelpEntry(program, "How to &Use Help");
  ASSERT_TRUE(usingHelp);
  usingHelp->trigger();
  if (wasSet)
    qputenv("LC_ALL", saved);
  else
    qunsetenv("LC_ALL");
  ASSERT_TRUE(program.HelpWindow());
  QTextBrowser* browser = program.HelpWindow()->Browser();
  EXPECT_TRUE(browser->source().path().endsWith("/share/lumodesk/manual/ja/index.html")) << browser->source().path().toStdString();
  EXPECT_EQ(browser->source().fragment(), "using-this-manual");
  EXPECT_TRUE(browser->toPlainText().contains("このマニュアルの使い方"));
  EXPECT_GT(browser->verticalScrollBar()->value(), 0) << "scrolled to the section";
  EXPECT_FALSE(QApplication::activeModalWidget()) << "no message when the manual is there";
  EXPECT_EQ(program.ShutDown(), 0);
}

TEST_F(DesktopCommands, SaveAddsTheBackupToTheLibraryUnlessTurnedOff) {
  StartSimulator(kFixtures + "song1004.blk");
  StorePort();
  auto save = [&](const std::string& name) {
    CScriptedUser user;
    user.Then(CScriptedUser::ChooseFile(Path(name)));
    user.Then(CScriptedUser::Click(1));  // Start
    user.Then(CScriptedUser::Click(1));  // OK
    RunCommand(kCmdSaveLumoData, user);
  };
  auto items = [&] {
    CSongLibrary library;
    std::string error;
    std::vector<CLibraryItem> listed;
    EXPECT_TRUE(library.Open(Path("library.sqlite"), error)) << error;
    EXPECT_TRUE(library.List({}, listed, error)) << error;
    return listed;
  };
  save("first.BLK");
  std::vector<CLibraryItem> listed = items();
  ASSERT_EQ(listed.size(), 5u);
  EXPECT_EQ(listed[0].newestSource.path, Path("first.BLK"));

  std::ofstream(Path("lumodesk.ini"), std::ios::app) << "[Library]\nAddSavedBackups=0\n";
  save("second.BLK");
  listed = items();
  ASSERT_EQ(listed.size(), 5u);
  for (const CLibraryItem& item : listed) EXPECT_EQ(item.sourceCount, 1) << item.id;
}

}  // namespace

#include "DesktopCommands_test.moc"
