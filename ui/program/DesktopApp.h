#pragma once
// The desktop program from start to end: binds the port library, shows the splash, builds the
// main window, runs the six commands from its menu and buttons, and at the end switches the
// device's bulk mode off, stores the chosen ports and lets the library go.

#include <QStringList>

#include <memory>

#include "AppState.h"
#include "DeviceLink.h"
#include "Lumo8App.h"
#include "MainCommands.h"
#include "QtFrontEnd.h"
#include "SettingsFile.h"
#include "SystemPortList.h"

class CHelpWindow;
class QTimer;
class CMainFrame;

class CDesktopApp {
 public:
  CDesktopApp();
  ~CDesktopApp();

  // False when the port library cannot be bound: the program then ends without any window.
  bool StartUp();
  // Exit code of the program.
  int ShutDown();
  // The program's stop signals: a running transfer stops at its next message when one comes, as
  // it does when its notice's Cancel is pressed.
  void SetStopRequest(IStopRequest& stop) { frontEnd_.StopRequest().SetSignals(stop); }

  CMainFrame* MainFrame() const { return frame_.get(); }
  // The manual's window once Help has been asked for, else null.
  CHelpWindow* HelpWindow() const { return help_.get(); }
  void OnCommand(int id);
  // A bulk file shows in the list viewer, whose Send... goes on the Send LUMO Data road with it
  // chosen; a MIDI file goes on the Send SMF road as if chosen in its file chooser; both join
  // Open Recent. Anything else is refused with a message.
  void OpenFile(const QString& path);
  // File > Open...: a chooser for either kind.
  void ChooseFileToOpen();
  QStringList RecentFiles();
  static constexpr int kRecentFiles = 8;

 // The MIDI light: are the chosen ports listed now? Every few seconds, never during a command.
  void CheckPorts();
  static constexpr int kPortCheckMs = 3000;

 private:
  void RunCommand(int id);
  void ShowHelp(const QString& anchor);
  void OnLibrary();
  // The setting Convert > Add Saved Backups to Library keeps (on unless turned off).
  bool AddsSavedBackups();
  // Where the main window was at the end, so it opens there again; and the help window beside it.
  void RestoreWindowPosition();
  void StoreWindowPosition();
  void PlaceHelpBesideMainWindow();
  static constexpr const char* kWindowSection = "Window";
  static constexpr const char* kRecentSection = "RecentFiles";
  void RememberRecentFile(const QString& path);
  static constexpr const char* kLibrarySection = "Library";
  static constexpr const char* kAddsSavedBackups = "AddSavedBackups";

  CAppState state_;
  CQtFrontEnd frontEnd_;
  CDeviceLink link_;
  CSystemPortList ports_;
  CSettingsFile settings_;
  CLumo8App app_;
  CMainCommands commands_;
  std::unique_ptr<CMainFrame> frame_;
  std::unique_ptr<CHelpWindow> help_;
  bool started_ = false;
  bool inCommand_ = false;
  QTimer* portCheck_ = nullptr;
};
