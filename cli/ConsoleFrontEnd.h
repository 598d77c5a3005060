#pragma once
// The command line's front end: messages on stderr as "lumodesk-cli: <message>", completion
// notices on stdout, progress bars only when stderr is a terminal.

#include <string>

#include "FrontEnd.h"

class CConsoleFrontEnd : public IFrontEnd {
 public:
  explicit CConsoleFrontEnd(const bool& quiet) : quiet_(quiet) {}

  void ShowMessage(std::string_view text, std::string_view caption = {}) override;
  void ShowMessageDetail(std::string_view detail) override;
  void SetCursor(CursorKind) override {}
  // The user asked for the transfer by running the command.
  bool AskReady(ReadyQuestion) override { return true; }
  void ShowCompletion(CompletionNotice notice) override;
  std::unique_ptr<CNotice> ShowNotice(NoticeKind kind) override;
  // Notes go to stderr as they come, on a line of their own; a remark follows the next
  // completion notice on its line. --quiet drops both, as it drops the notices.
  void ShowTransferNote(std::string_view note) override;
  void AddCompletionRemark(std::string_view remark) override;

 private:
  const bool& quiet_;
  std::string remark_;
};
