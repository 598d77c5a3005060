// lumodesk: the desktop program.

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <cstring>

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
    "usage: lumodesk [--print-ready] [Qt options such as -platform NAME]\n"
    "\n"
    "The desktop data manager for the LUMO8: back up, restore and convert its songs and user\n"
    "styles over one MIDI IN and one MIDI OUT port.\n"
    "\n"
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

}  // namespace

int main(int argc, char** argv) {
  if (int exitCode = 0; AnswersWithoutWindow(argc, argv, exitCode)) return exitCode;
  IgnoreFileSizeLimitSignal();
  QApplication application(argc, argv);
  QApplication::setApplicationName("lumodesk");
  QApplication::setApplicationDisplayName(kCaptionProgram);
  QApplication::setDesktopFileName("lumodesk");
  // For scripts and tests that wait for the window: "ready" on stdout once it is shown.
  bool printReady = false;
  for (int i = 1; i < argc; ++i) printReady |= std::strcmp(argv[i], "--print-ready") == 0;

  CDesktopApp program;
  // Without the port library the program ends here, with no window and no message.
  if (!program.StartUp()) return program.ShutDown();
  EndOnTerminationSignals(application, program);
  QObject::connect(&application, &QApplication::lastWindowClosed, &application, &QApplication::quit);
  if (printReady) {
    std::printf("ready\n");
    std::fflush(stdout);
  }
  application.exec();
  return program.ShutDown();
}
