// lumodesk: the desktop program.

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <cstring>

#include "DesktopApp.h"
#include "LumoVersion.h"

namespace {

int signalPipe[2] = {-1, -1};

void OnTerminate(int) {
  const char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(signalPipe[0], &byte, 1);
}

// A session's logout (SIGTERM) or Ctrl+C ends the program as File > Exit does, so the bulk mode is
// switched off and the chosen ports are kept.
void EndOnTerminationSignals(QApplication& application) {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &application);
  QObject::connect(notifier, &QSocketNotifier::activated, &application, [] {
    char byte;
    [[maybe_unused]] ssize_t n = ::read(signalPipe[1], &byte, 1);
    QApplication::closeAllWindows();
    QApplication::quit();
  });
  struct sigaction action {};
  action.sa_handler = OnTerminate;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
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
  QApplication application(argc, argv);
  QApplication::setApplicationName("lumodesk");
  QApplication::setApplicationDisplayName("LUMO DATA DESK");
  QApplication::setDesktopFileName("lumodesk");
  // For scripts and tests that wait for the window: "ready" on stdout once it is shown.
  bool printReady = false;
  for (int i = 1; i < argc; ++i) printReady |= std::strcmp(argv[i], "--print-ready") == 0;

  CDesktopApp program;
  // Without the port library the program ends here, with no window and no message.
  if (!program.StartUp()) return program.ShutDown();
  EndOnTerminationSignals(application);
  QObject::connect(&application, &QApplication::lastWindowClosed, &application, &QApplication::quit);
  if (printReady) {
    std::printf("ready\n");
    std::fflush(stdout);
  }
  application.exec();
  return program.ShutDown();
}
