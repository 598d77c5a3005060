/*
 * Turns messages, notices and progress into terminal output. Progress, messages and notes go to
 * standard error, while completion lines go to standard output, so a pipe receives only the
 * latter. Quiet mode drops completions, remarks, notes and bars, but messages and their details
 * are still printed. Remarks gather until the next completion prints them.
 */
#include "ConsoleFrontEnd.h"


#include <cstdio>
#include <string>

#include "Console.h"
#include "MessageTexts.h"
#include "TerminalText.h"
#include "TransferProgress.h"

namespace {

// A bar with the block count and the time the pacing still needs, redrawn in place; on a pipe
// it draws nothing.
class CConsoleProgress final : public CNotice {
 public:
  CConsoleProgress(const char* label, NoticeKind kind)
      : label_(label), kind_(kind), terminal_(StandardErrorIsTerminal()) {}
  // Ends the bar's line so later output starts on its own, but only if a bar was drawn.
  ~CConsoleProgress() override {
    if (terminal_ && drawn_) std::fputs("\n", stderr);
  }
  void SetRange(int32_t, int32_t total) override { total_ = total; }
  void SetPos(int32_t position) override {
    // Also covers a position that arrives before SetRange, when the total is still 0 and the
    // division below would fail.
    if (!terminal_ || total_ <= 0) return;
    const int width = 30;
    // Clamped for the bar alone, since a negative pad width would make printf pad on the other
    // side. The printed count keeps the real position.
    int32_t shown = position > total_ ? total_ : position;
    // Position 25 of 100 gives 30 * 25 / 100 = 7 marks and 23 blanks. The 64-bit product keeps
    // large byte positions from overflowing.
    int filled = static_cast<int>(static_cast<int64_t>(width) * shown / total_);
    const std::string left = TransferTimeLeft(kind_, position, total_);
    // The carriage return redraws over the old line, and the padded time field wipes what a longer
    // text left behind.
    std::fprintf(stderr, "\r%s [%.*s%*s] %d/%d  %-16s", label_, filled, "##############################",
                 width - filled, "", static_cast<int>(position), static_cast<int>(total_), left.c_str());
    std::fflush(stderr);
    drawn_ = true;
  }

 private:
  const char* label_;
  NoticeKind kind_;
  bool terminal_;
  bool drawn_ = false;
  int32_t total_ = 0;
};

class CSilentNotice final : public CNotice {
 public:
  void SetRange(int32_t, int32_t) override {}
  void SetPos(int32_t) override {}
};

}  // namespace

void CConsoleFrontEnd::ShowMessage(std::string_view text, std::string_view) {
  std::fprintf(stderr, "lumodesk-cli: %.*s\n", static_cast<int>(text.size()), text.data());
}

// A detail may quote names from the file, which may hold any byte.
void CConsoleFrontEnd::ShowMessageDetail(std::string_view detail) {
  std::fprintf(stderr, "lumodesk-cli: %s\n", PrintableText(std::string(detail)).c_str());
}

void CConsoleFrontEnd::ShowCompletion(CompletionNotice notice) {
  if (quiet_) return;
  const char* text = "";
  switch (notice) {
    case CompletionNotice::BulkSaved: text = Tr(kNoticeBulkFileCreated); break;
    case CompletionNotice::SendComplete: text = Tr(kNoticeTransmissionComplete); break;
    case CompletionNotice::SmfCreated: text = Tr(kNoticeSmfCreated); break;
    case CompletionNotice::SmfSent: text = Tr(kNoticeTransmissionComplete); break;
  }
  std::printf("%s%s%s\n", text, remark_.empty() ? "" : " ", remark_.c_str());
  // Cleared so a remark appears with one completion only.
  remark_.clear();
}

void CConsoleFrontEnd::ShowTransferNote(std::string_view note) {
  if (quiet_) return;
  // A progress bar may be drawn on the line: the note starts a line of its own.
  std::fprintf(stderr, "%slumodesk-cli: %.*s\n", StandardErrorIsTerminal() ? "\n" : "", static_cast<int>(note.size()),
               note.data());
}

void CConsoleFrontEnd::AddCompletionRemark(std::string_view remark) {
  if (quiet_) return;
  if (!remark_.empty()) remark_ += " ";
  remark_ += remark;
}

// Always returns an object, even when quiet, so callers can report progress without a null check.
std::unique_ptr<CNotice> CConsoleFrontEnd::ShowNotice(NoticeKind kind) {
  if (quiet_) return std::make_unique<CSilentNotice>();
  switch (kind) {
    case NoticeKind::SendProgress: return std::make_unique<CConsoleProgress>(Tr(kNoticeSending), kind);
    case NoticeKind::ReceiveProgress: return std::make_unique<CConsoleProgress>(Tr(kNoticeReceiving), kind);
    default: return std::make_unique<CSilentNotice>();
  }
}
