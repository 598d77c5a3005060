// Writes a picture of the main window, of every dialog and of the help window, filled with a
// realistic device memory, into <build>/screenshots so that a person can look at them.
//
//   ui_screenshots FOLDER [--scale N] [--dark] [--manual]
//
// --scale 2 draws them as on a screen of device pixel ratio 2 and names them <name>@2x.png.
// --manual writes only the manual's pictures, under the names the manual uses (the
// redraw-manual-pictures target puts them into docs/manual at scale 1 and 2).

#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QDir>
#include <QStyleFactory>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "AboutDlg.h"
#include "BulkItemSendDlg.h"
#include "BulkItemSendWindow.h"
#include "BulkListDlg.h"
#include "BulkListWindow.h"
#include "ChoiceDialogs.h"
#include "ControlPanelDlg.h"
#include "ControlPanelWindow.h"
#include "ConvertSelectDlg.h"
#include "ConvertSelectWindow.h"
#include "EntryList.h"
#include "HelpWindow.h"
#include "LibraryService.h"
#include "LibraryWindow.h"
#include "MainFrame.h"
#include "MessageTexts.h"
#include "PianoRollPicture.h"
#include "PortSetupDlg.h"
#include "PortSetupWindow.h"
#include "QtFrontEnd.h"
#include "RecordingFrontEnd.h"
#include "SmfSendDlg.h"
#include "SmfSendWindow.h"
#include "SongPictureDlg.h"
#include "DemoMemory.h"
#include "TransferDialogs.h"

namespace {

// The port setup picture stores index 1 on both sides, so it shows "lumo8-sim" selected in each
// list.
class CDemoPorts : public IPortList {
 public:
  int32_t InCount() const override { return 2; }
  int32_t OutCount() const override { return 2; }
  std::optional<std::string> InName(int32_t d) const override { return d == 0 ? "USB MIDI Interface" : "lumo8-sim"; }
  std::optional<std::string> OutName(int32_t d) const override { return d == 0 ? "USB MIDI Interface" : "lumo8-sim"; }
};

// Nothing on either side, which makes the dialog show its text for missing ports. The stored
// choice used with it has index -1.
class CNoPorts : public IPortList {
 public:
  int32_t InCount() const override { return 0; }
  int32_t OutCount() const override { return 0; }
  std::optional<std::string> InName(int32_t) const override { return std::nullopt; }
  std::optional<std::string> OutName(int32_t) const override { return std::nullopt; }
};

// Every picture the program writes, by name; one that is not written fails the run, so a window
// left out by mistake shows.
const char* const kPictures[] = {
    "main-window", "about", "port-setup", "port-setup-no-ports", "receive-ready", "send-ready", "smf-send-ready",
    "send-ready-replacing", "bulk-saved", "send-complete", "smf-created", "smf-sent", "bulk-saved-file",
    "bulk-saved-retried", "connect-notice", "send-progress", "receive-progress", "convert-notice",
    "receive-progress-note", "send-progress-note", "control-panel-songs", "control-panel-user-styles", "send-choice",
    "replace-warning", "bulk-list", "bulk-list-opened", "song-send", "pattern-send", "convert-select", "kq-header",
    "smf-send", "help", "help-how-to-use", "help-ja", "help-ja-library", "library", "song-picture"};
// The manual's own: the library window and a demo song's piano roll.
const char* const kManualPictures[] = {"library-window", "song-preview"};

// Where the pictures go: the folder named on the command line, or "screenshots" under the current
// directory.
QString g_folder;
// Stands between the picture's name and ".png". It is empty for a light run at scale 1 and
// "-dark@2x" for a dark one at scale 2.
QString g_suffix;
// Names written so far, without folder or suffix, so the same lists serve each scale and theme.
// WroteAll takes names out again.
std::set<QString> g_written;
// Set by a failed save or a name used twice and not cleared again, so one such error makes the
// whole run end with 1.
bool g_failed = false;
bool g_dark = false;

// Takes the result of a save that has already been tried. A failed one is not entered in
// g_written, so WroteAll reports the name a second time as not written. For a repeated name
// insert() gives false; by then the second picture has replaced the first on disk.
void Written(const QString& name, const QString& path, bool saved) {
  if (!saved) {
    std::fprintf(stderr, "ui_screenshots: cannot write %s\n", qPrintable(path));
    g_failed = true;
  } else if (!g_written.insert(name).second) {
    std::fprintf(stderr, "ui_screenshots: %s is written twice\n", qPrintable(name));
    g_failed = true;
  }
}

// A dark desktop theme's colours, as the windows meet them there.
QPalette DarkPalette() {
  // setColor without a colour group sets active, inactive and disabled alike, so disabled text
  // gets the same colour as enabled text. Roles not named here keep their default colours.
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(45, 45, 48));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  dark.setColor(QPalette::Base, QColor(30, 30, 32));
  dark.setColor(QPalette::AlternateBase, QColor(50, 50, 54));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  dark.setColor(QPalette::Button, QColor(60, 60, 64));
  dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
  dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
  dark.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
  dark.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
  dark.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
  return dark;
}

// The window is shown and pending events are handled first, so that layout and the first painting
// are done before the grab. It is only hidden afterwards, not destroyed, so a caller can change it
// and save it again under another name, as main does with the help window.
void Save(QWidget& widget, const QString& name) {
  widget.show();
  QApplication::processEvents();
  const QString path = g_folder + "/" + name + g_suffix + ".png";
  // grab() follows the device pixel ratio: a window 342 wide gives a picture of 684 pixels at
  // scale 2.
  Written(name, path, widget.grab().save(path));
  widget.hide();
}

// Fails for each listed picture that was not written, and for any written that is not listed.
template <size_t N>
bool WroteAll(const char* const (&pictures)[N]) {
  // Starts as false after an earlier error, so a complete set of names does not hide a failed or
  // doubled picture.
  bool all = !g_failed;
  for (const char* name : pictures) {
    // erase() returns how many names it removed, so 0 means the picture is missing. Removing the
    // found names leaves just the unlisted ones for the second loop. This uses up g_written, so
    // the check works once per run.
    if (g_written.erase(name) == 0) {
      std::fprintf(stderr, "ui_screenshots: %s was not written\n", name);
      all = false;
    }
  }
  for (const QString& name : g_written) {
    std::fprintf(stderr, "ui_screenshots: %s is not in the list of pictures\n", qPrintable(name));
    all = false;
  }
  return all;
}

// The library with the packaged MIDI files in it (when they are installed), the first chosen.
void SaveLibraryWindow(const QString& name) {
  // Declared first so that it is destroyed last: the folder with the database goes away after the
  // window and the library that use it.
  QTemporaryDir libraryFolder;
  CRecordingFrontEnd quiet;  // a file the encoder refuses is simply left out
  CLibraryService library(quiet, (libraryFolder.path() + "/library.sqlite").toStdString());
  library.Open();
  std::vector<std::string> midiFiles;
  // A missing folder gives an empty list, and the window is then drawn with an empty library. QDir
  // sorts by name unless told otherwise, so the same files are taken on each run, twelve at most.
  for (const QFileInfo& file : QDir("/usr/share/games/openttd/baseset/openmsx").entryInfoList({"*.mid"}, QDir::Files))
    if (midiFiles.size() < 12) midiFiles.push_back(file.absoluteFilePath().toStdString());
  std::vector<CLibraryFileAdded> added;
  library.AddFiles(midiFiles, added);
  CLibraryWindow libraryWindow(library, quiet, nullptr);
  libraryWindow.resize(760, 700);
  // Does nothing when the table is empty.
  libraryWindow.Table()->selectRow(0);
  Save(libraryWindow, name);
}

// Song 1 of the demo memory `lumodesk --demo` starts with, as the library decodes it.
bool DemoSong(CSongNotes& notes) {
  // The demo memory is added to a library of its own in a temporary folder, which disappears on
  // return; only the decoded notes are handed out.
  QTemporaryDir folder;
  CRecordingFrontEnd quiet;
  CLibraryService library(quiet, (folder.path() + "/library.sqlite").toStdString());
  std::vector<CLibraryFileAdded> added;
  // The order matters: the library has to be open before files are added, and added[0] may be read
  // only once the list is known not to be empty.
  if (!library.Open() || !library.AddFiles({LUMO_DEMO_MEMORY}, added) || added.empty() || added[0].items.empty()) {
    std::fprintf(stderr, "ui_screenshots: cannot read the demo memory %s\n", LUMO_DEMO_MEMORY);
    return false;
  }
  std::vector<CLibraryItem> items;
  library.List({}, items);
  // Looked up by name, so the order in which the library lists its items does not matter.
  const auto first = std::find_if(items.begin(), items.end(), [](const CLibraryItem& item) { return item.name == "Daybreak"; });
  // The comparison with end() comes first because first->id may be read only when the song was
  // found.
  return first != items.end() && library.SongNotes(first->id, notes);
}

}  // namespace

// Ends with 0 when the expected pictures were written, 1 when the demo song or a picture failed,
// and 2 for a scale out of range. Arguments and environment come first, then the application, then
// the pictures, and the tally of names last.
int main(int argc, char** argv) {
  // Qt reads this when the application object is created. Offscreen lets the program run without a
  // display; a value already set by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  g_folder = QDir::currentPath() + "/screenshots";
  int scale = 1;
  bool manual = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
      // atoi gives 0 for text that is not a number, so that ends at the range check below.
      scale = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--dark") == 0) {
      g_dark = true;
    } else if (std::strcmp(argv[i], "--manual") == 0) {
      manual = true;
    } else {
      // Whatever is not a known option is the folder; if several are given, the last one counts.
      g_folder = QString::fromLocal8Bit(argv[i]);
    }
  }
  if (scale < 1 || scale > 4) {
    std::fprintf(stderr, "ui_screenshots: --scale takes 1 to 4\n");
    return 2;
  }
  // The scale must be known before the application starts; Qt then draws as on such a screen.
  if (scale != 1) {
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    g_suffix = QString("@%1x").arg(scale);
  }
  QApplication app(argc, argv);
  // Fusion draws its controls itself and follows the palette, so the pictures depend less on the
  // desktop and the dark colours take effect; native styles may ignore parts of a palette.
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  if (g_dark) {
    QApplication::setPalette(DarkPalette());
    g_suffix = "-dark" + g_suffix;
  }
  QDir().mkpath(g_folder);
  // Loaded before the two kinds of run part, because both draw it: as "song-preview" for the
  // manual and as "song-picture" in the full set.
  CSongNotes demoSong;
  if (!DemoSong(demoSong)) return 1;

  // This branch returns before the other windows are built, so it is checked against its own short
  // list. With kPictures it would report nearly every name as missing.
  if (manual) {
    SaveLibraryWindow("library-window");
    const QString path = g_folder + "/song-preview" + g_suffix + ".png";
    // Painted straight into an image, without a window, so Qt's screen scale does not reach it and
    // the scale is passed by hand. The layout is the same at every scale; only the painting
    // changes.
    const QImage preview = PaintPianoRoll(LayoutPianoRoll(demoSong, kPianoRollWidth, kPianoRollHeight), scale);
    Written("song-preview", path, preview.save(path));
    const bool all = WroteAll(kManualPictures);
    std::printf("ui_screenshots: the manual's pictures at scale %d in %s\n", scale, qPrintable(g_folder));
    return all ? 0 : 1;
  }

  // Filled before the dialogs are built, because the state is handed to the control panel, the
  // lists and the send dialogs further down. It is declared ahead of them and so outlives them.
  CAppState state;
  FillDemoMemory(state);
  CRecordingDevice device;
  CQtFrontEnd frontEnd;
  CDemoPorts ports;

  CMainFrame frame;
  frame.FitToPicture();
  Save(frame, "main-window");

  CAboutDlg about;
  Save(about, "about");

  ::CPortSetupDlg portLogic(CPortSelection{"lumo8-sim", 1, "lumo8-sim", 1}, ports, device, frontEnd);
  ui::CPortSetupDlg portSetup(portLogic, nullptr);
  Save(portSetup, "port-setup");
  CNoPorts noPorts;
  ::CPortSetupDlg noPortsLogic(CPortSelection{"lumo8-sim", -1, "lumo8-sim", -1}, noPorts, device, frontEnd);
  ui::CPortSetupDlg portSetupEmpty(noPortsLogic, nullptr);
  Save(portSetupEmpty, "port-setup-no-ports");

  const struct {
    ReadyQuestion q;
    const char* name;
  } questions[] = {{ReadyQuestion::Receive, "receive-ready"}, {ReadyQuestion::Send, "send-ready"},
                   {ReadyQuestion::SmfSend, "smf-send-ready"}};
  // Each dialog lives for one round of the loop, so it is gone before the next one is shown.
  for (const auto& q : questions) {
    CReadyQuestionDlg dialog(q.q, nullptr);
    Save(dialog, q.name);
  }
  CReadyQuestionDlg replacing(ReadyQuestion::Send, nullptr, "Song 8 (5432Gone) on the LUMO8 will be replaced.");
  Save(replacing, "send-ready-replacing");
  const struct {
    CompletionNotice n;
    const char* name;
  } notices[] = {{CompletionNotice::BulkSaved, "bulk-saved"},
                 {CompletionNotice::SendComplete, "send-complete"},
                 {CompletionNotice::SmfCreated, "smf-created"},
                 {CompletionNotice::SmfSent, "smf-sent"}};
  for (const auto& n : notices) {
    CCompletionNoticeDlg dialog(n.n, nullptr);
    Save(dialog, n.name);
  }
  CCompletionNoticeDlg savedAs(CompletionNotice::BulkSaved, nullptr, "/home/owner/Music/LUMO8 backups/2026-12-30.BLK");
  Save(savedAs, "bulk-saved-file");
  CCompletionNoticeDlg retried(CompletionNotice::BulkSaved, nullptr, "/home/owner/Music/LUMO8 backups/2026-12-30.BLK",
                               "The whole backup came on try 2 of 3.");
  Save(retried, "bulk-saved-retried");
  const struct {
    NoticeKind k;
    const char* name;
  } running[] = {{NoticeKind::Connect, "connect-notice"},
                 {NoticeKind::SendProgress, "send-progress"},
                 {NoticeKind::ReceiveProgress, "receive-progress"},
                 {NoticeKind::Convert, "convert-notice"}};
  for (const auto& r : running) {
    CTransferNoticeDlg dialog(r.k, nullptr);
    // The range is set first so that 62 lies inside it, which draws the bar at 62 percent.
    dialog.SetRange(0, 100);
    dialog.SetPos(62);
    Save(dialog, r.name);
  }
  {
    CTransferNoticeDlg retrying(NoticeKind::ReceiveProgress, nullptr);
    retrying.SetRange(0, 100);
    retrying.SetPos(12);
    retrying.ShowNote("A block of the backup was lost or damaged on the way; asking the LUMO8 for its data again "
                      "(try 2 of 3).");
    Save(retrying, "receive-progress-note");
  }
  {
    // A whole-file send that the device's lists showed short: its bar is full, the note says why
    // it goes on.
    CTransferNoticeDlg resending(NoticeKind::SendProgress, nullptr);
    resending.SetRange(0, 100);
    resending.SetPos(100);
    resending.ShowNote("Song 5 of the LUMO8 holds 80 of its 81 blocks; sending it again.");
    Save(resending, "send-progress-note");
  }

  ::CControlPanelDlg panelLogic(state, device, frontEnd);
  ui::CControlPanelDlg panel(panelLogic, nullptr);
  QApplication::processEvents();
  Save(panel, "control-panel-songs");
  // Both panels stand on the same logic, so the songs picture has to be saved before the switch.
  // The user styles get a new window, built when the logic is already in the other mode.
  panelLogic.SwitchMode();
  ui::CControlPanelDlg panelStyles(panelLogic, nullptr);
  Save(panelStyles, "control-panel-user-styles");

  CSendChoiceDlg choice(nullptr);
  Save(choice, "send-choice");
  CReplaceWarningDlg warning(state, nullptr);
  Save(warning, "replace-warning");
  ::CBulkListDlg listLogic(state);
  // Chosen before the windows are built, so both of them, which share this logic, open with the
  // same entry selected.
  listLogic.SelectEntry(3);
  ui::CBulkListDlg list(listLogic, nullptr);
  Save(list, "bulk-list");
  // The last argument asks for the form of the list used for an opened file.
  ui::CBulkListDlg opened(listLogic, nullptr, true);
  Save(opened, "bulk-list-opened");

  CSongSendDlg songLogic("/home/owner/backup.BLK", state, device, frontEnd);
  // Source and destination are set before the window exists, so it opens with them. The pattern
  // dialog below makes no such choice and shows its initial one.
  songLogic.SelectSource(7);
  songLogic.SelectDestination(4);
  ui::CBulkItemSendDlg songSend(songLogic, nullptr);
  Save(songSend, "song-send");
  CPatternSendDlg patternLogic("/home/owner/backup.BLK", state, device, frontEnd);
  ui::CBulkItemSendDlg patternSend(patternLogic, nullptr);
  Save(patternSend, "pattern-send");

  ::CConvertSelectDlg convertLogic(state, frontEnd);
  ui::CConvertSelectDlg convert(convertLogic, nullptr);
  Save(convert, "convert-select");
  CKqHeaderDlg kq(nullptr);
  Save(kq, "kq-header");

  ::CSmfSendDlg smfLogic("/home/owner/midi/groove.mid", state, device, frontEnd);
  ui::CSmfSendDlg smf(smfLogic, nullptr);
  Save(smf, "smf-send");

  // One window serves the four help pictures, each page being loaded before its save. The manual
  // is read from the source folder compiled into the program, so that folder has to be there at
  // run time.
  CHelpWindow help;
  help.ShowPage(QUrl::fromLocalFile(LUMO_SOURCE_DIR "/docs/manual/index.html"));
  Save(help, "help");
  // The second argument names a place within the page, so the same page gives a second picture.
  help.ShowPage(QUrl::fromLocalFile(LUMO_SOURCE_DIR "/docs/manual/index.html"), "using-this-manual");
  Save(help, "help-how-to-use");
  // The Japanese manual, its pictures taken from the English folder.
  help.ShowPage(QUrl::fromLocalFile(LUMO_SOURCE_DIR "/docs/manual/ja/index.html"));
  Save(help, "help-ja");
  help.ShowPage(QUrl::fromLocalFile(LUMO_SOURCE_DIR "/docs/manual/ja/index.html"), "library");
  Save(help, "help-ja-library");

  SaveLibraryWindow("library");
  // The number 1 is filled into the caption because demoSong is song 1 of the demo memory.
  CSongPictureDlg songPicture(demoSong, QString::fromStdString(Format(kCaptionSong, {{"number", 1}})), nullptr);
  Save(songPicture, "song-picture");

  // Must be counted before WroteAll, which removes the listed names; after a complete run the size
  // would be 0.
  const size_t written = g_written.size();
  const bool all = WroteAll(kPictures);
  std::printf("ui_screenshots: %zu pictures at scale %d in %s\n", written, scale, qPrintable(g_folder));
  return all ? 0 : 1;
}
