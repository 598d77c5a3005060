#include "CliContext.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "MidiFileSign.h"
#include "PlatformFile.h"
#include "StopSignals.h"
#include "TerminalText.h"

namespace {

// One line typed on standard input, without its line break. False at the end of the input, on a
// read error, or as soon as a stop signal is caught: the user must not have to press Enter after
// Ctrl-C. Reads byte by byte so nothing behind the line is taken from the input.
bool ReadAnswerLine(std::string& line) {
  constexpr size_t kLongestKept = 64;  // enough for "yes"; the rest of a long line is read and dropped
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
    char byte = 0;
    const ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (byte == '\n') return true;
    if (line.size() < kLongestKept) line.push_back(byte);
  }
}

}  // namespace

bool CCliContext::Confirmed(const std::string& question) {
  if (options.yes) return true;
  if (isatty(STDIN_FILENO) == 1 && isatty(STDERR_FILENO) == 1) {
    std::fprintf(stderr, "%s%s", question.c_str(), kQuestionTypeYes);
    std::fflush(stderr);
    std::string answer;
    if (ReadAnswerLine(answer)) return answer == "yes";
    // Stopped or the input ended: end the prompt's line, so what follows starts on its own.
    std::fputc('\n', stderr);
  }
  return false;
}

bool CCliContext::IsNoMidiFile(const std::string& bulkFile) {
  if (!BeginsAsMidiFile(bulkFile)) return true;
  Fail(PrintableText(bulkFile) + kMessageIsAMidiFile);
  return false;
}

bool CCliContext::MayWriteOutput(const std::string& output, std::initializer_list<std::string> inputs) {
  const std::string shown = PrintableText(output);
  for (const std::string& input : inputs) {
    // By inode, so another name or a link to the input is caught too; --yes does not help here.
    if (SameFile(input, output)) {
      Fail(shown + kMessageIsTheInputFile);
      return false;
    }
  }
  CFileError error;
  if (!IsReplaceableTarget(output, &error)) {
    // A name the system cannot look up has its own reason; only a device, FIFO or folder is no regular file.
    if (error.Failed()) {
      ShowFileMessage(frontEnd, kMessageCannotOpenFile, output, error.reason);
      exitCode = kExitFailed;
    } else {
      Fail(shown + kMessageIsNotARegularFile);
    }
    return false;
  }
  if (FileExists(output) && !Confirmed(shown + kQuestionFileExists)) {
    Fail(kMessageNotConfirmed);
    return false;
  }
  return true;
}
