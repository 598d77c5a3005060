/*
 * Opens the library's modal port dialog inside a Qt application and checks what it shows and what
 * its buttons do to the input and output device numbers. The fixture tests load the library with
 * peers A, B and C, set device numbers and then make the dialog call, which blocks. A timer firing
 * inside that call records the dialog's contents and plays the user, and the expectations run on
 * the record after the call has returned. The last test does without the fixture, because it needs
 * a process that has no Qt application.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "PortLinkFixture.h"

namespace {

constexpr int32_t kInput = 1;
constexpr int32_t kOutput = 0;

// What the dialog showed when it opened.
struct Shown {
  QString caption, inputLabel, outputLabel, cancelText;
  QStringList inputs, outputs;
  // A combo box with nothing selected reports -1, so -2 in a failure means the dialog was never
  // read.
  int inputSelection = -2, outputSelection = -2;
};

class PortSelectDlg : public PortLinkFixture {
 protected:
  // LC_ALL outranks LC_MESSAGES, which outranks LANG, so both must go before LANG can decide the
  // language. The environment is set before the library loads.
  void LoadOnSystemLanguage(const char* lang) {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", lang, 1);
    LoadWithPeers({"A", "B", "C"});
  }

  // Shows the dialog through the library; act runs on it once it is open.
  int32_t ShowAndThen(const char* title, const char* inputLabel, const char* outputLabel,
                      const std::function<void(QWidget&)>& act) {
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr) return;
      // Stopped before act runs, so a later tick cannot read or click a second time.
      poll.stop();
      shown_ = Read(*dialog);
      act(*dialog);
    });
    poll.start();
    return library_.ctrlSelectDevice(title, inputLabel, outputLabel);
  }

  // Finds the widgets by object name, so these names must match the dialog's. Everything is copied
  // out, which leaves the tests independent of the dialog's lifetime.
  static Shown Read(QWidget& dialog) {
    Shown shown;
    shown.caption = dialog.windowTitle();
    shown.inputLabel = dialog.findChild<QLabel*>("inputLabel")->text();
    shown.outputLabel = dialog.findChild<QLabel*>("outputLabel")->text();
    shown.cancelText = dialog.findChild<QPushButton*>("cancelButton")->text();
    auto* inputs = dialog.findChild<QComboBox*>("inputList");
    auto* outputs = dialog.findChild<QComboBox*>("outputList");
    for (int i = 0; i < inputs->count(); ++i) shown.inputs << inputs->itemText(i);
    for (int i = 0; i < outputs->count(); ++i) shown.outputs << outputs->itemText(i);
    shown.inputSelection = inputs->currentIndex();
    shown.outputSelection = outputs->currentIndex();
    return shown;
  }

  static void Choose(QWidget& dialog, int input, int output) {
    dialog.findChild<QComboBox*>("inputList")->setCurrentIndex(input);
    dialog.findChild<QComboBox*>("outputList")->setCurrentIndex(output);
  }

  static void Click(QWidget& dialog, const char* button) { dialog.findChild<QPushButton*>(button)->click(); }

  // QApplication keeps references to argc and argv, so they must outlive it: declared before
  // application_, they are destroyed after it.
  int argc_ = 1;
  char name_[16] = "portlink_tests";
  char* argv_[2] = {name_, nullptr};
  QApplication application_{argc_, argv_};
  Shown shown_;
};

TEST_F(PortSelectDlg, ListsTheDevicesWithThePortsPreselectedAndOkSetsBothDeviceNumbers) {
  LoadOnSystemLanguage("en_GB.UTF-8");
  // Different numbers for input and output, before and after, so that swapped directions would
  // show.
  library_.comSetDeviceID(kInput, 2);
  library_.comSetDeviceID(kOutput, 1);
  int32_t result = ShowAndThen("", "", "", [](QWidget& dialog) {
    Choose(dialog, 0, 2);
    Click(dialog, "okButton");
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(shown_.caption, QString::fromUtf8("MIDIポート設定"));
  EXPECT_EQ(shown_.inputLabel, "MIDI IN Port");
  EXPECT_EQ(shown_.outputLabel, "MIDI OUT Port");
  EXPECT_EQ(shown_.cancelText, "Cancel");
  EXPECT_EQ(shown_.inputs, (QStringList{"A", "B", "C"}));
  EXPECT_EQ(shown_.outputs, (QStringList{"A", "B", "C"}));
  EXPECT_EQ(shown_.inputSelection, 2);
  EXPECT_EQ(shown_.outputSelection, 1);
  EXPECT_EQ(library_.comGetDeviceID(kInput), 0);
  EXPECT_EQ(library_.comGetDeviceID(kOutput), 2);
}

TEST_F(PortSelectDlg, OnAJapaneseSystemKeepsItsCancelButtonAndCancelChangesNothing) {
  LoadOnSystemLanguage("ja_JP.UTF-8");
  library_.comSetDeviceID(kInput, 1);
  int32_t result = ShowAndThen("Ports", "In", "Out", [](QWidget& dialog) {
    // Moves both lists away from the current 1 and 0; otherwise a Cancel that stored the selection
    // would go unnoticed.
    Choose(dialog, 2, 2);
    Click(dialog, "cancelButton");
  });
  // Cancel returns 1 just as OK does, so the result does not tell which button was pressed.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(shown_.cancelText, QString::fromUtf8("ｷｬﾝｾﾙ"));
  EXPECT_EQ(shown_.caption, "Ports");
  EXPECT_EQ(shown_.inputLabel, "In");
  EXPECT_EQ(shown_.outputLabel, "Out");
  EXPECT_EQ(library_.comGetDeviceID(kInput), 1);
  EXPECT_EQ(library_.comGetDeviceID(kOutput), 0);
}

TEST_F(PortSelectDlg, OkWithNothingSelectedSetsDeviceZero) {
  LoadOnSystemLanguage("C");
  library_.comSetDeviceID(kInput, 2);
  library_.comSetDeviceID(kOutput, 2);
  ShowAndThen(nullptr, nullptr, nullptr, [](QWidget& dialog) {
    // Index -1 clears a combo box. Both numbers start at 2, so the zeros below can only come from
    // OK.
    Choose(dialog, -1, -1);
    Click(dialog, "okButton");
  });
  EXPECT_EQ(shown_.caption, QString::fromUtf8("MIDIポート設定"));
  EXPECT_EQ(library_.comGetDeviceID(kInput), 0);
  EXPECT_EQ(library_.comGetDeviceID(kOutput), 0);
}

TEST(PortSelectDlgWithoutWindows, ShowsNothingAndReturnsOneWithoutAWindowSystem) {
  // No Qt application and no display: the library must not take the process down.
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  CTempSocketFolder sockets;
  CPortLinkLibrary library;
  ASSERT_TRUE(library.Load()) << library.error;
  EXPECT_EQ(library.ctrlSelectDevice("", "", ""), 1);
  EXPECT_EQ(library.comGetDeviceID(kInput), 0);
}

}  // namespace
