#include "Console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "StopSignals.h"

void PrepareConsole() {}

std::vector<std::string> CommandLineArguments(int argc, char** argv) { return {argv, argv + argc}; }

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

bool ReadTypedLine(std::string& line, size_t longestKept) {
  const int stopFd = InstalledStopNotifyFd();
  line.clear();
  for (;;) {
    if (CStopSignals::Caught() != 0) return false;
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {stopFd, POLLIN, 0}};
    // poll is never restarted after a handler ran, SA_RESTART or not.
    const int ready = poll(fds, stopFd >= 0 ? 2 : 1, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (fds[1].revents != 0 || fds[0].revents == 0) continue;  // the loop's check decides
    // Byte by byte, so nothing behind the line is taken from the input.
    char byte = 0;
    const ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (byte == '\n') return true;
    if (line.size() < longestKept) line.push_back(byte);
  }
}
