#include "CliContext.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "PlatformFile.h"
#include "TerminalText.h"

bool CCliContext::Confirmed(const std::string& question) {
  if (options.yes) return true;
  if (isatty(STDIN_FILENO) == 1 && isatty(STDERR_FILENO) == 1) {
    std::fprintf(stderr, "%s%s", question.c_str(), kQuestionTypeYes);
    std::fflush(stderr);
    std::string answer;
    if (std::getline(std::cin, answer) && answer == "yes") return true;
  }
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
  if (!IsReplaceableTarget(output)) {
    Fail(shown + kMessageIsNotARegularFile);
    return false;
  }
  if (FileExists(output) && !Confirmed(shown + kQuestionFileExists)) {
    Fail(kMessageNotConfirmed);
    return false;
  }
  return true;
}
