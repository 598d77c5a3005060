// lumodesk: the desktop program.

#include <QApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DemoDevice.h"
#include "DesktopApp.h"
#include "LumoVersion.h"
#include "MessageTexts.h"
#include "StopSignals.h"

namespace {

// A session's logout (SIGTERM), a closed terminal (SIGHUP) or Ctrl+C ends the program as
// File > Exit does, so the bulk mode is switched off and the chosen ports are kept. A transfer
// that is running sees the same request and stops at its next message, first.
void EndOnTerminationSignals(QApplication& application, CDesktopApp& program) {
  CStopSignals& stop = CStopSignals::Install();
  program.SetStopRequest(stop);
  if (stop.NotifyFd() < 0) return;
  auto* notifier = new QSocketNotifier(stop.NotifyFd(), QSocketNotifier::Read, &application);
  QObject::connect(notifier, &QSocketNotifier::activated, &application, [&stop] {
    stop.TakeNotifications();
    QApplication::closeAllWindows();
    QApplication::quit();
  });
}

constexpr const char* kUsage =
    "usage: lumodesk [--demo] [--print-ready] [Qt options such as -platform NAME] [FILE.BLK | FILE.MID]...\n"
    "\n"
    "The desktop data manager for the LUMO8: back up, restore and convert its songs and user\n"
    "styles over one MIDI IN and one MIDI OUT port.\n"
    "\n"
    "  FILE.BLK        a bulk file: the Send LUMO Data road with it chosen\n"
    "  FILE.MID        a MIDI file: the Send SMF road with it chosen\n"
    "  --demo          try the program without the device: a simulated LUMO8 with a demo memory\n"
    "                  for this run only (the stored ports and settings are left as they are)\n"
    "  --print-ready   print \"ready\" on stdout once the main window is shown\n"
    "  --help          show this text and exit\n"
    "  --version       print the version and exit\n"
    "\n"
    "Settings: $LUMODESK_SETTINGS, else ~/.config/lumodesk/lumodesk.ini. Help > Contents shows the\n"
    "manual. lumodesk-cli runs the same commands without a window.\n";

// --version and --help are answered before Qt starts, so they work without a display.
bool AnswersWithoutWindow(int argc, char** argv, int& exitCode) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("lumodesk %s\n", LUMO_VERSION);
      exitCode = 0;
      return true;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      exitCode = 0;
      return true;
    }
  }
  return false;
}

// Without a display Qt aborts with advice to reinstall it; say what is missing instead. A platform
// named on the command line or in QT_QPA_PLATFORM (offscreen, for scripts) needs none.
bool HasSomewhereToShowWindows(int argc, char** argv) {
#if defined(_WIN32) || defined(__APPLE__)
  (void)argc;
  (void)argv;
  return true;
#else
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return true;
  }
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return true;
  return false;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (int exitCode = 0; AnswersWithoutWindow(argc, argv, exitCode)) return exitCode;
  if (!HasSomewhereToShowWindows(argc, argv)) {
    std::fprintf(stderr, "lumodesk: %s\n", kMessageNoDisplay);
    return 1;
  }
  IgnoreFileSizeLimitSignal();
  QApplication application(argc, argv);
  QApplication::setApplicationName("lumodesk");
  QApplication::setApplicationDisplayName(kCaptionProgram);
  QApplication::setDesktopFileName("lumodesk");
  // For scripts and tests that wait for the window: "ready" on stdout once it is shown.
  bool printReady = false;
  bool demo = false;
  for (int i = 1; i < argc; ++i) {
    printReady |= std::strcmp(argv[i], "--print-ready") == 0;
    demo |= std::strcmp(argv[i], "--demo") == 0;
  }
  // Started before the program reads its settings and binds the port library: both are pointed at
  // it. Declared first, so it ends after the program has left the device's bulk mode.
  CDemoDevice demoDevice;
  if (demo) {
    if (const std::string failed = demoDevice.Start(QCoreApplication::applicationDirPath()); !failed.empty()) {
      std::fprintf(stderr, "lumodesk: %s\n", failed.c_str());
      return 1;
    }
  }

  CDesktopApp program;
  // Without the port library the program ends here, with no window and no message.
  if (!program.StartUp()) return program.ShutDown();
  EndOnTerminationSignals(application, program);
  QObject::connect(&application, &QApplication::lastWindowClosed, &application, &QApplication::quit);
  if (printReady) {
    std::printf("ready\n");
    std::fflush(stdout);
  }
  // Files named on the command line (the desktop's "Open with"), one road after the other, once
  // the window is up. Qt took its own options out of argv already.
  QStringList files;
  for (const QString& argument : QApplication::arguments().mid(1))
    if (!argument.startsWith('-')) files << argument;
  if (!files.isEmpty())
    QTimer::singleShot(0, &application, [&program, files] {
      for (const QString& file : files) program.OpenFile(file);
    });
  application.exec();
  return program.ShutDown();
}
