#include "CliContext.h"

#include <cstdio>

#include "Console.h"
#include "MidiFileSign.h"
#include "PlatformFile.h"
#include "TerminalText.h"

namespace {

// One typed line; false at the end of the input or on a stop (see ReadTypedLine).
bool ReadAnswerLine(std::string& line) {
  constexpr size_t kLongestKept = 64;  // enough for "yes"; the rest of a long line is read and dropped
  return ReadTypedLine(line, kLongestKept);
}

}  // namespace

bool CCliContext::Confirmed(const std::string& question) {
  if (options.yes) return true;
  if (StandardInputIsTerminal() && StandardErrorIsTerminal()) {
    std::fprintf(stderr, "%s", Format(kQuestionTypeYes, {{"question", question}}).c_str());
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
  Fail(Format(kMessageIsAMidiFile, {{"file", PrintableText(bulkFile)}}));
  return false;
}

bool CCliContext::MayWriteOutput(const std::string& output, std::initializer_list<std::string> inputs) {
  const std::string shown = PrintableText(output);
  for (const std::string& input : inputs) {
    // By inode, so another name or a link to the input is caught too; --yes does not help here.
    if (SameFile(input, output)) {
      Fail(Format(kMessageIsTheInputFile, {{"file", shown}}));
      return false;
    }
  }
  CFileError error;
  if (!IsReplaceableTarget(output, &error)) {
    // A name the system cannot look up has its own reason; only a device, FIFO or folder is no regular file.
    if (error.Failed()) {
      ShowFileMessage(frontEnd, Tr(kMessageCannotOpenFile), output, error.reason);
      exitCode = kExitFailed;
    } else {
      Fail(Format(kMessageIsNotARegularFile, {{"file", shown}}));
    }
    return false;
  }
  if (FileExists(output) && !Confirmed(Format(kQuestionFileExists, {{"file", shown}}))) {
    Fail(Tr(kMessageNotConfirmed));
    return false;
  }
  return true;
}
