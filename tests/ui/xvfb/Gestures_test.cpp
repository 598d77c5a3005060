// The desktop program on a real X server with a window manager, answered the way people answer
// it: keys typed on the keyboard (through the X server's test extension, to whichever window the
// window manager gave the focus), Alt+F4 and clicks on the close box of the window frame. Every
// gesture that means "no" or "away" must leave the device, the files and the stored ports as they
// were, and a question that destroys data must have its harmless answer under the keyboard focus.
//
// Each test case runs in a process of its own with an X server and openbox of its own.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BulkFileBytes.h"
#include "ChildProcess.h"
#include "ChoiceDialogs.h"
#include "DesktopApp.h"
#include "HelpWindow.h"
#include "Lumo8View.h"
#include "MainFrame.h"
#include "BulkItemSendWindow.h"
#include "EntryList.h"
#include "PortSetupWindow.h"
#include "SimulatorSandbox.h"
#include "TemplateDialog.h"
#include "XSession.h"

namespace {

const std::string kFixtures = std::string(LUMO_FIXTURES_DIR) + "/app/";
const std::string kPortName = "LUMO8 Sim";

// The X server and window manager of this process, and the application on them.
class XEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    session_ = std::make_unique<CXSession>();
    const std::string failed = session_->Start();
    ASSERT_EQ(failed, "");
    qputenv("DISPLAY", session_->Display().c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    static int argc = 1;
    static char name[] = "ui_gesture_tests";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override {
    application_.reset();
    session_.reset();
  }
  static std::string Display() { return qgetenv("DISPLAY").toStdString(); }

 private:
  std::unique_ptr<CXSession> session_;
  std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new XEnvironment);

void Xdotool(const std::vector<std::string>& args) {
  const CProcessResult done = RunProcess(LUMO_XDOTOOL, args, {{"DISPLAY", XEnvironment::Display()}}, 10000);
  ASSERT_EQ(done.exitCode, 0) << "xdotool: " << done.err;
}

// Keys go to the window the window manager activated, as they do for a user.
bool BecomesActive(QWidget* window) {
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000);
}

enum class Gesture { Escape, AltF4, CloseBox };
const Gesture kEveryWayOut[] = {Gesture::Escape, Gesture::AltF4, Gesture::CloseBox};

std::string Name(Gesture gesture) {
  switch (gesture) {
    case Gesture::Escape: return "Escape";
    case Gesture::AltF4: return "Alt+F4";
    case Gesture::CloseBox: return "the close box";
  }
  return "?";
}

void Perform(Gesture gesture, QWidget* window) {
  ASSERT_TRUE(BecomesActive(window)) << window->windowTitle().toStdString() << " never got the focus";
  switch (gesture) {
    case Gesture::Escape:
      Xdotool({"key", "Escape"});
      break;
    case Gesture::AltF4:  // openbox's own key for closing the active window
      Xdotool({"key", "alt+F4"});
      break;
    case Gesture::CloseBox: {
      // openbox puts the close button at the right end of the title bar, 10 pixels in from the
      // frame's corner.
      // The frame's size comes from the window manager a moment after the window is mapped.
      const bool framed = QTest::qWaitFor([window] { return window->geometry().top() - window->frameGeometry().top() > 10; }, 3000);
      ASSERT_TRUE(framed) << "no title bar around the window";
      const QRect frame = window->frameGeometry();
      const QPoint box = frame.topRight() + QPoint(-10, 10);
      Xdotool({"mousemove", std::to_string(box.x()), std::to_string(box.y()), "click", "1"});
      break;
    }
  }
}

// The pointer moved onto the widget's middle and its left button clicked there, on the X server.
void ClickWithTheMouse(QWidget* widget) {
  const QPoint middle = widget->mapToGlobal(widget->rect().center());
  Xdotool({"mousemove", std::to_string(middle.x()), std::to_string(middle.y()), "click", "1"});
}

std::string Describe(QWidget* w) {
  if (auto* box = qobject_cast<QMessageBox*>(w)) return "question: " + box->text().toStdString();
  if (qobject_cast<QFileDialog*>(w)) return "file chooser";
  if (qobject_cast<CKqHeaderDlg*>(w)) return "KQ header";
  if (qobject_cast<CSendChoiceDlg*>(w)) return "send choice";
  if (auto* t = qobject_cast<CTemplateDialog*>(w)) return "template " + std::to_string(t->TemplateId());
  return w->windowTitle().toStdString();
}

QPushButton* ButtonWithId(QWidget* dialog, int id) {
  for (auto* button : dialog->findChildren<QPushButton*>())
    if (button->property("controlId").toInt() == id || button->property("commandId").toInt() == id) return button;
  return nullptr;
}

// Answers the modal windows as they come up, one step each, and records what each one was. A
// window still open 5 s after its answer is a failure and is closed, so a gesture that does
// nothing fails the test instead of hanging it.
class CUser {
 public:
  using Step = std::function<void(QWidget*)>;

  CUser() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  void Then(Step step) { steps_.push_back(std::move(step)); }
  const std::vector<std::string>& Seen() const { return seen_; }
  bool Done() const { return steps_.empty(); }

  static Step Do(Gesture gesture) {
    return [gesture](QWidget* w) { Perform(gesture, w); };
  }
  static Step Click(int id) {
    return [id](QWidget* w) {
      QPushButton* button = ButtonWithId(w, id);
      ASSERT_TRUE(button) << "no button " << id << " in " << Describe(w);
      button->click();
    };
  }
  // The name typed into the chooser's name field, and Open.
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
    QPointer<QWidget> target(modal);
    QTimer::singleShot(5000, modal, [target, what = seen_.back()] {
      if (!target || !target->isVisible()) return;
      ADD_FAILURE() << what << " is still open after its answer";
      if (auto* dialog = qobject_cast<QDialog*>(target.data())) dialog->reject();
    });
    if (steps_.empty()) {
      ADD_FAILURE() << "unexpected window: " << seen_.back();
      return;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    // From the dialog's own loop, so that windows it opens in turn are answered too.
    QTimer::singleShot(0, modal, [target, step] {
      if (target) step(target);
    });
  }

  QTimer timer_;
  std::deque<Step> steps_;
  std::vector<std::string> seen_;
};

class Gestures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sandbox.Create("lumo-gestures"));
    sandbox.ExportEnvironment();
  }
  void StorePorts(const std::string& in, const std::string& out) {
    std::ofstream(sandbox.Path("lumodesk.ini")) << "[MidiDevice]\nMidiInDevice=" << in << "\nMidiOutDevice=" << out
                                                << "\n";
  }
  std::string Settings() const {
    std::ifstream in(sandbox.Path("lumodesk.ini"));
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The program up, its main window shown and given the focus by the window manager. Made here,
  // once the environment points at the sandbox, since it reads where its settings are then.
  void StartProgram() {
    program = std::make_unique<CDesktopApp>();
    ASSERT_TRUE(program->StartUp());
    ASSERT_TRUE(program->MainFrame()->isVisible());
    ASSERT_TRUE(BecomesActive(program->MainFrame()));
  }
  // A command as its menu entry starts it; back once its last dialog is closed.
  void Run(int commandId, const CUser& user) {
    program->MainFrame()->Action(commandId)->trigger();
    EXPECT_TRUE(user.Done()) << "the command ended before every answer was given";
    ASSERT_TRUE(BecomesActive(program->MainFrame()));
  }
  // The program's end as the keys or the window manager ask for it, the main window having the focus.
  void EndWith(const std::vector<std::string>& xdotoolArgs) {
    ASSERT_TRUE(BecomesActive(program->MainFrame()));
    Xdotool(xdotoolArgs);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !program->MainFrame()->isVisible(); }, 5000));
    EXPECT_EQ(program->ShutDown(), 0);
  }
  void Exit() {
    program->MainFrame()->Action(kCmdAppExit)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(program->ShutDown(), 0);
  }

  CSimulatorSandbox sandbox;
  std::unique_ptr<CDesktopApp> program;
};

// SONG SELECT and the KQ header question that follows its Convert...: Escape, Alt+F4 and the
// close box go back without converting, so no file chooser ever shows and nothing is written.
// The KQ question is drawn without a title bar, so it has no close box to click.
TEST_F(Gestures, NoWayOutOfSongSelectOrTheKqQuestionConvertsTheSong) {
  ASSERT_TRUE(sandbox.StartSimulatorSavingMemory(kPortName, kFixtures + "song1004.blk"));
  StorePorts(kPortName, kPortName);
  StartProgram();
  for (const Gesture gesture : kEveryWayOut) {
    SCOPED_TRACE(Name(gesture));
    CUser inSongSelect;
    inSongSelect.Then(CUser::Do(gesture));
    Run(kCmdConvertToSmf, inSongSelect);
    EXPECT_EQ(inSongSelect.Seen(), std::vector<std::string>{"SONG SELECT"});
  }
  for (const Gesture gesture : {Gesture::Escape, Gesture::AltF4}) {
    SCOPED_TRACE(Name(gesture));
    CUser inTheQuestion;
    inTheQuestion.Then(CUser::Click(2));  // Convert... on song 1, which holds data
    inTheQuestion.Then([gesture](QWidget* question) {
      EXPECT_EQ(question->frameGeometry(), question->geometry()) << "a frame with a close box after all";
      Perform(gesture, question);
    });
    Run(kCmdConvertToSmf, inTheQuestion);
    EXPECT_EQ(inTheQuestion.Seen(), (std::vector<std::string>{"SONG SELECT", "KQ header"}));
  }
  Exit();
  EXPECT_EQ(sandbox.FilesWritten(), std::vector<std::string>{"lumodesk.ini"});
}

// The clearing questions hold the keyboard focus on No, their default: Enter keeps the data, as
// do Escape, Alt+F4 and the close box. Afterwards the device holds all it held.
TEST_F(Gestures, TheClearingQuestionsHaveNoUnderTheFocusAndEveryOtherAnswerKeepsTheData) {
  // Songs and user styles 1 hold data there.
  const std::string demo = std::string(LUMO_BIN_DIR) + "/../share/lumodesk/demo.BLK";
  ASSERT_TRUE(sandbox.StartSimulatorSavingMemory(kPortName, demo));
  StorePorts(kPortName, kPortName);
  const std::vector<uint8_t> before = sandbox.StopSimulatorAndReadMemory();
  ASSERT_FALSE(ItemBlocks(before, kAddressSong, 0).empty());
  ASSERT_FALSE(ItemBlocks(before, kAddressPattern, 0).empty());
  ASSERT_TRUE(sandbox.StartSimulatorSavingMemory(kPortName, demo));
  StartProgram();

  std::vector<std::string> focused;
  const auto answer = [&focused](CUser::Step gesture) {
    return [&focused, gesture](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_TRUE(box) << Describe(w);
      ASSERT_TRUE(BecomesActive(box));
      auto* focus = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
      focused.push_back(focus ? focus->text().toStdString() : "no button");
      EXPECT_EQ(focus, box->defaultButton());
      gesture(box);
    };
  };
  const auto enter = [](QWidget*) { Xdotool({"key", "Return"}); };
  const std::vector<CUser::Step> answers = {enter, CUser::Do(Gesture::Escape), CUser::Do(Gesture::AltF4),
                                            CUser::Do(Gesture::CloseBox)};
  CUser user;
  user.Then([&answers](QWidget* panel) {  // each button opens its question, answered below in turn
    for (std::size_t i = 0; i < answers.size(); ++i) ButtonWithId(panel, 3)->click();  // SONG CLEAR on song 1
    ButtonWithId(panel, 1044)->click();                                                 // ALL SONG CLEAR
    ButtonWithId(panel, 1043)->click();                                                 // to the user styles
    ButtonWithId(panel, 3)->click();
    ButtonWithId(panel, 1044)->click();
    Perform(Gesture::Escape, panel);  // Escape is the panel's Exit
  });
  for (const CUser::Step& gesture : answers) user.Then(answer(gesture));
  user.Then(answer(enter));  // ALL SONG CLEAR
  user.Then(answer(enter));  // USER STYLE CLEAR
  user.Then(answer(enter));  // ALL USER STYLE CLEAR
  Run(kCmdLumoControl, user);
  ASSERT_EQ(user.Seen().size(), 8u);
  EXPECT_EQ(user.Seen()[0], "LUMO8 Control");
  EXPECT_EQ(user.Seen()[1].rfind("question: Clear song 1 ", 0), 0u) << user.Seen()[1];
  EXPECT_EQ(user.Seen()[5], "question: Clear all 20 songs from the LUMO8?");
  EXPECT_EQ(user.Seen()[6].rfind("question: Clear user style 1 ", 0), 0u) << user.Seen()[6];
  EXPECT_EQ(user.Seen()[7], "question: Clear all 64 user styles from the LUMO8?");
  EXPECT_EQ(focused, std::vector<std::string>(7, "&No"));
  Exit();
  EXPECT_EQ(sandbox.StopSimulatorAndReadMemory(), before);
}

// The ways out of a dialog drawn without a title bar (so without a close box) that has Cancel
// (id 2): Escape, Alt+F4, and Cancel clicked with the mouse.
std::vector<std::pair<std::string, CUser::Step>> WaysOutOfADialogWithCancel() {
  return {
      {"Escape", CUser::Do(Gesture::Escape)},
      {"Alt+F4", CUser::Do(Gesture::AltF4)},
      {"Cancel", [](QWidget* dialog) {
         ASSERT_TRUE(BecomesActive(dialog));
         EXPECT_EQ(dialog->frameGeometry(), dialog->geometry()) << "a frame with a close box after all";
         ClickWithTheMouse(ButtonWithId(dialog, 2));
       }},
  };
}

// The Send choice has a Cancel button now; it, Escape and Alt+F4 leave it without sending. The
// device stays empty.
TEST_F(Gestures, NoWayOutOfTheSendChoiceSendsTheFile) {
  ASSERT_TRUE(sandbox.StartSimulatorSavingMemory(kPortName));
  const std::vector<uint8_t> empty = sandbox.StopSimulatorAndReadMemory();
  ASSERT_FALSE(empty.empty());
  ASSERT_TRUE(sandbox.StartSimulatorSavingMemory(kPortName));
  StorePorts(kPortName, kPortName);
  const std::string file = std::filesystem::canonical(std::string(LUMO_BIN_DIR) + "/../share/lumodesk/demo.BLK");
  StartProgram();
  for (const auto& [name, wayOut] : WaysOutOfADialogWithCancel()) {
    SCOPED_TRACE(name);
    CUser user;
    user.Then(CUser::ChooseFile(file));
    user.Then(wayOut);
    Run(kCmdSendLumoData, user);
    EXPECT_EQ(user.Seen(), (std::vector<std::string>{"file chooser", "send choice"}));
  }
  Exit();
  EXPECT_EQ(sandbox.StopSimulatorAndReadMemory(), empty);
}

// The question before a save starts (Start or Cancel) left any other way than Start: no dump is
// asked for and no backup written.
TEST_F(Gestures, NoWayOutOfTheQuestionBeforeASaveWritesABackup) {
  ASSERT_TRUE(sandbox.StartSimulator(kPortName, {"--memory", kFixtures + "song1004.blk"}));
  StorePorts(kPortName, kPortName);
  StartProgram();
  for (const auto& [name, wayOut] : WaysOutOfADialogWithCancel()) {
    SCOPED_TRACE(name);
    CUser user;
    user.Then(CUser::ChooseFile(sandbox.Path("backup.BLK")));
    user.Then(wayOut);
    Run(kCmdSaveLumoData, user);
    EXPECT_EQ(user.Seen(), (std::vector<std::string>{"file chooser", "template 105"}));
  }
  Exit();
  EXPECT_EQ(sandbox.FilesWritten(), std::vector<std::string>{"lumodesk.ini"});
}

// One song of a file into a song of the device that holds one: the question before it starts
// names what the send replaces, and Escape, Alt+F4 and Cancel there leave the device's song as it
// was. Escape on the send window is its Exit.
TEST_F(Gestures, NoWayOutOfTheQuestionBeforeReplacingASongReplacesIt) {
  const std::string demo = std::filesystem::canonical(std::string(LUMO_BIN_DIR) + "/../share/lumodesk/demo.BLK");
  ASSERT_TRUE(sandbox.StartSimulatorSavingMemory(kPortName, demo));
  const std::vector<uint8_t> before = sandbox.StopSimulatorAndReadMemory();
  ASSERT_FALSE(ItemBlocks(before, kAddressSong, 0).empty());
  ASSERT_TRUE(sandbox.StartSimulatorSavingMemory(kPortName, demo));
  StorePorts(kPortName, kPortName);
  StartProgram();
  CUser user;
  user.Then(CUser::ChooseFile(demo));
  user.Then([](QWidget* choice) {  // One Song
    static_cast<CSendChoiceDlg*>(choice)->Group()->button(1)->setChecked(true);
    CUser::Click(1)(choice);
  });
  std::vector<std::string> questions;
  const auto waysOut = WaysOutOfADialogWithCancel();
  user.Then([&waysOut](QWidget* window) {  // song 2 of the file into song 1 of the device, each way out once
    auto* send = static_cast<ui::CBulkItemSendDlg*>(window);
    send->SourceList()->SetCurSel(1);
    send->DestinationList()->SetCurSel(0);
    QApplication::processEvents();
    for (std::size_t i = 0; i < waysOut.size(); ++i) ButtonWithId(send, 300)->click();
    Perform(Gesture::Escape, send);
  });
  for (const auto& [name, wayOut] : waysOut)
    user.Then([&questions, wayOut = wayOut](QWidget* question) {
      if (auto* text = qobject_cast<QLabel*>(static_cast<CTemplateDialog*>(question)->Control(113)))
        questions.push_back(text->text().toStdString());
      wayOut(question);
    });
  Run(kCmdSendLumoData, user);
  ASSERT_EQ(user.Seen().size(), 6u);
  EXPECT_EQ(user.Seen()[2], "LUMO BULK SONG");
  ASSERT_EQ(questions.size(), 3u);
  for (const std::string& question : questions) {
    EXPECT_NE(question.find("\n\nSong 1 ("), std::string::npos) << question;
    EXPECT_TRUE(question.ends_with(") on the LUMO8 will be replaced.")) << question;
  }
  Exit();
  EXPECT_EQ(sandbox.StopSimulatorAndReadMemory(), before);
}

// Device Setup left by Escape, Alt+F4 or its close box, after other ports were picked in its
// lists, keeps the stored ports; Ctrl+Q then ends the program, which writes them back unchanged.
TEST_F(Gestures, DeviceSetupLeftAnyWayKeepsTheStoredPortsAndCtrlQQuits) {
  ASSERT_TRUE(sandbox.StartSimulator(kPortName));
  StorePorts("USB MIDI Interface IN", "USB MIDI Interface OUT");
  StartProgram();
  for (const Gesture gesture : kEveryWayOut) {
    SCOPED_TRACE(Name(gesture));
    CUser user;
    user.Then([gesture](QWidget* w) {
      auto* setup = static_cast<ui::CPortSetupDlg*>(w);
      const int simulator = setup->InList()->findText(QString::fromStdString(kPortName));
      ASSERT_GE(simulator, 0);
      setup->InList()->setCurrentIndex(simulator);
      setup->OutList()->setCurrentIndex(setup->OutList()->findText(QString::fromStdString(kPortName)));
      Perform(gesture, setup);
    });
    Run(kCmdDeviceSetup, user);
    EXPECT_EQ(user.Seen(), std::vector<std::string>{"template 214"});
  }
  EndWith({"key", "ctrl+q"});
  const std::string ports = "[MidiDevice]\nMidiInDevice=USB MIDI Interface IN\nMidiOutDevice=USB MIDI Interface OUT\n";
  EXPECT_EQ(Settings().substr(0, ports.size()), ports) << Settings();
}

// Ctrl+O shows the chooser for a bulk or MIDI file; Escape there opens nothing. Alt+F4 on the main
// window ends the program as Exit does, the stored ports written back.
TEST_F(Gestures, CtrlOShowsTheChooserWhoseEscapeOpensNothingAndAltF4EndsTheProgram) {
  ASSERT_TRUE(sandbox.StartSimulator(kPortName));
  StorePorts(kPortName, kPortName);
  StartProgram();
  CUser user;
  user.Then(CUser::Do(Gesture::Escape));
  Xdotool({"key", "ctrl+o"});
  EXPECT_TRUE(QTest::qWaitFor([&user] { return user.Done() && !QApplication::activeModalWidget(); }, 5000));
  EXPECT_EQ(user.Seen(), std::vector<std::string>{"file chooser"});
  EXPECT_TRUE(program->RecentFiles().isEmpty());
  EndWith({"key", "alt+F4"});
  EXPECT_NE(Settings().find("MidiInDevice=" + kPortName + "\nMidiOutDevice=" + kPortName + "\n"), std::string::npos)
      << Settings();
}

// F1 shows the manual; in its window Ctrl+F puts the focus in the find field, Enter there finds the
// typed words, and Escape and Ctrl+W close the window, giving the focus back to the main window.
TEST_F(Gestures, TheHelpWindowFindsWithCtrlFAndClosesWithEscapeAndCtrlW) {
  StorePorts(kPortName, kPortName);
  StartProgram();
  for (const char* closeKey : {"Escape", "ctrl+w"}) {
    SCOPED_TRACE(closeKey);
    Xdotool({"key", "F1"});
    ASSERT_TRUE(QTest::qWaitFor([this] { return program->HelpWindow() && program->HelpWindow()->isVisible(); }, 5000));
    CHelpWindow* help = program->HelpWindow();
    ASSERT_TRUE(BecomesActive(help));
    Xdotool({"key", "ctrl+f"});
    EXPECT_TRUE(QTest::qWaitFor([help] { return QApplication::focusWidget() == help->FindField(); }, 5000));
    Xdotool({"type", "LUMO8"});
    Xdotool({"key", "Return"});
    EXPECT_TRUE(QTest::qWaitFor([help] { return help->Browser()->textCursor().selectedText() == "LUMO8"; }, 5000))
        << help->FindField()->text().toStdString();
    help->FindField()->clear();
    Xdotool({"key", closeKey});
    EXPECT_TRUE(QTest::qWaitFor([help] { return !help->isVisible(); }, 5000));
    EXPECT_TRUE(BecomesActive(program->MainFrame()));
  }
  Exit();
}

}  // namespace
