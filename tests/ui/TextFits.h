/*
 * Measures the texts of a window against their widgets, and builds the program's dialogs so that a
 * test can measure each one. TextsThatDoNotFit returns one readable line for each text that is too
 * large, so an empty list means that what it measured fits. ForEachDialog builds the dialogs over
 * demo data, several with very long texts, and passes each to a callback. The two do not call each
 * other; a test joins them by measuring inside its callback. The dialogs are locals of
 * ForEachDialog, so a callback must not keep a reference to one.
 */
#pragma once
// Which texts of a window do not fit the box they are shown in: a label cut off at its edge, a
// radio button whose text runs past its width, a button label wider than the button. The windows
// tests check every dialog with it at scale 1, the high-resolution tests at scale 2.

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>

#include <functional>
#include <memory>
#include <vector>

#include "BulkListDlg.h"
#include "BulkListWindow.h"
#include "BulkItemSendDlg.h"
#include "BulkItemSendWindow.h"
#include "ChoiceDialogs.h"
#include "ControlPanelDlg.h"
#include "ControlPanelWindow.h"
#include "ConvertSelectDlg.h"
#include "ConvertSelectWindow.h"
#include "DemoMemory.h"
#include "PortSetupDlg.h"
#include "PortSetupWindow.h"
#include "QtFrontEnd.h"
#include "SmfSendDlg.h"
#include "SmfSendWindow.h"
#include "TransferDialogs.h"

// A single ampersand marks the shortcut letter and is not drawn, while a double one is drawn as
// one. The doubles are parked as \x01 while the singles are removed: "A && &B" becomes "A \x01
// &B", then "A \x01 B", then "A & B". Removing first would lose the real ampersand too.
inline QString WithoutMnemonic(QString text) {
  text.replace("&&", "\x01");
  text.remove('&');
  text.replace("\x01", "&");
  return text;
}

inline QStringList TextsThatDoNotFit(const QWidget& window) {
  QStringList wide;
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    // isHidden() is true only for a label that was itself hidden, so this also works on a window
    // that has not been shown yet. Testing isVisible() there would skip every label.
    if (label->text().isEmpty() || label->isHidden()) continue;
    const QRect box = label->contentsRect();
    // With the wrap flag a long text grows in height within the box's width; without it the text
    // stays on its own lines and grows in width. That is why both directions are compared below.
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    // The height of 100000 leaves room for as many lines as the text needs, so the result is its
    // full height and not one limited by the label.
    const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, box.width(), 100000), flags, label->text());
    if (needed.width() > box.width() || needed.height() > box.height())
      wide << QString("label \"%1\": needs %2x%3, has %4x%5")
                  .arg(label->text())
                  .arg(needed.width())
                  .arg(needed.height())
                  .arg(box.width())
                  .arg(box.height());
  }
  for (const QRadioButton* radio : window.findChildren<QRadioButton*>()) {
    // The size hint already includes the round mark and the gap beside it, so nothing is added as
    // for buttons.
    if (radio->sizeHint().width() > radio->width())
      wide << QString("radio \"%1\": needs %2, has %3").arg(radio->text()).arg(radio->sizeHint().width()).arg(radio->width());
  }
  for (const QPushButton* button : window.findChildren<QPushButton*>()) {
    if (button->text().isEmpty()) continue;
    // The frame and its focus rectangle take a few pixels on either side.
    const int needed = button->fontMetrics().horizontalAdvance(WithoutMnemonic(button->text())) + 8;
    // A text 70 pixels wide needs 78, so a button of 78 passes and one of 77 is reported.
    if (needed > button->width())
      wide << QString("button \"%1\": needs %2, has %3").arg(button->text()).arg(needed).arg(button->width());
  }
  for (const QGroupBox* group : window.findChildren<QGroupBox*>()) {
    // Allows 16 pixels beyond the title itself: a title of 100 needs a box at least 116 wide.
    const int needed = group->fontMetrics().horizontalAdvance(group->title()) + 16;
    if (needed > group->width())
      wide << QString("group \"%1\": needs %2, has %3").arg(group->title()).arg(needed).arg(group->width());
  }
  return wide;
}

// Gives the port dialog nothing to list, so its text about missing ports gets measured as well.
class CNoPortsList : public IPortList {
 public:
  int32_t InCount() const override { return 0; }
  int32_t OutCount() const override { return 0; }
  std::optional<std::string> InName(int32_t) const override { return std::nullopt; }
  std::optional<std::string> OutName(int32_t) const override { return std::nullopt; }
};

// One port with a longer name on each side. The index is ignored, so it must stay below the count
// of 1 to mean anything.
class CLongPortNames : public IPortList {
 public:
  int32_t InCount() const override { return 1; }
  int32_t OutCount() const override { return 1; }
  std::optional<std::string> InName(int32_t) const override { return "USB MIDI Interface"; }
  std::optional<std::string> OutName(int32_t) const override { return "USB MIDI Interface"; }
};

// Every dialog of the program with the texts it shows, handed to `check` with a name.
inline void ForEachDialog(const std::function<void(QWidget&, const QString&)>& check) {
  // The state, device and front end are declared first because the logic objects below are built
  // on them; locals are destroyed in reverse order, so these outlive the dialogs.
  CAppState state;
  FillDemoMemory(state);
  CRecordingDevice device;
  CQtFrontEnd frontEnd;

  CNoPortsList none;
  CLongPortNames ports;
  ::CPortSetupDlg emptyLogic({}, none, device, frontEnd);
  ui::CPortSetupDlg empty(emptyLogic, nullptr);
  check(empty, "port setup without ports");
  ::CPortSetupDlg portLogic({"USB MIDI Interface", 0, "USB MIDI Interface", 0}, ports, device, frontEnd);
  ui::CPortSetupDlg portSetup(portLogic, nullptr);
  check(portSetup, "port setup");

  // Each question is checked bare and with the extra line about what will be replaced, since that
  // line needs room of its own. The number in the name is the enumerator's value, which tells a
  // failing case apart.
  for (ReadyQuestion q : {ReadyQuestion::Receive, ReadyQuestion::Send, ReadyQuestion::SmfSend}) {
    CReadyQuestionDlg plain(q, nullptr);
    check(plain, QString("ready question %1").arg(int(q)));
    CReadyQuestionDlg replacing(q, nullptr, "User style 64 (SWING 8) on the LUMO8 will be replaced.");
    check(replacing, QString("ready question %1 replacing").arg(int(q)));
  }
  for (CompletionNotice n : {CompletionNotice::BulkSaved, CompletionNotice::SendComplete, CompletionNotice::SmfCreated,
                             CompletionNotice::SmfSent}) {
    CCompletionNoticeDlg plain(n, nullptr);
    check(plain, QString("completion %1").arg(int(n)));
    // The file name alone is 64 characters without a space, 60 times x and ".BLK", which gives
    // word wrapping hardly any place to break the path.
    CCompletionNoticeDlg named(n, nullptr, "/home/owner/Music/LUMO8 backups/" + QString(60, 'x') + ".BLK");
    check(named, QString("completion %1 with a file").arg(int(n)));
    CCompletionNoticeDlg remarked(n, nullptr, "/home/owner/x.BLK",
                                  "Song 12 was sent again: a block had been lost on the way. User style 64 was sent "
                                  "again: a block had been lost on the way.");
    check(remarked, QString("completion %1 with a remark").arg(int(n)));
  }
  for (NoticeKind k : {NoticeKind::Connect, NoticeKind::SendProgress, NoticeKind::ReceiveProgress, NoticeKind::Convert}) {
    CTransferNoticeDlg notice(k, nullptr);
    notice.SetRange(0, 1000);
    notice.SetPos(1);  // the longest time left
    check(notice, QString("notice %1").arg(int(k)));
    // The note is added to a dialog that has already been checked, so the second check sees
    // whether the same window still holds its texts after they grow.
    notice.ShowNote("User style 64 of the LUMO8 holds 3 blocks, not the 2 it was sent; sending it again.");
    check(notice, QString("notice %1 with a note").arg(int(k)));
  }
  CSendChoiceDlg choice(nullptr);
  check(choice, "send choice");
  CReplaceWarningDlg warning(state, nullptr);
  check(warning, "replace warning");
  CKqHeaderDlg kq(nullptr);
  check(kq, "kq header");
  ::CBulkListDlg listLogic(state);
  ui::CBulkListDlg list(listLogic, nullptr);
  check(list, "bulk list");
  ui::CBulkListDlg opened(listLogic, nullptr, true);
  check(opened, "bulk list of an opened file");

  ::CControlPanelDlg panelLogic(state, device, frontEnd);
  ui::CControlPanelDlg panel(panelLogic, nullptr);
  check(panel, "control panel songs");
  // The songs panel is checked before the switch because both panels share this logic. The second
  // panel is built afterwards and so starts with the user styles.
  panelLogic.SwitchMode();
  ui::CControlPanelDlg panelStyles(panelLogic, nullptr);
  check(panelStyles, "control panel user styles");
  // The send dialogs get their file path, the filled state, the device and the front end, and are
  // measured as they open, with no choice made beforehand.
  CSongSendDlg songLogic("/home/owner/backup.BLK", state, device, frontEnd);
  ui::CBulkItemSendDlg songSend(songLogic, nullptr);
  check(songSend, "song send");
  CPatternSendDlg patternLogic("/home/owner/backup.BLK", state, device, frontEnd);
  ui::CBulkItemSendDlg patternSend(patternLogic, nullptr);
  check(patternSend, "pattern send");
  ::CConvertSelectDlg convertLogic(state, frontEnd);
  ui::CConvertSelectDlg convert(convertLogic, nullptr);
  check(convert, "convert select");
  ::CSmfSendDlg smfLogic("/home/owner/midi/groove.mid", state, device, frontEnd);
  ui::CSmfSendDlg smf(smfLogic, nullptr);
  check(smf, "smf send");
}
