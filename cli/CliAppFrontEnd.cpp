/*
 * Stands in for the user at the program's dialogs: paths come from the files map a command filled
 * beforehand, and yes/no questions go through the context's Confirmed. Messages are counted on
 * their way to the console. A missing answer, a refused question or an unusable target comes back
 * as false or an empty optional, just as a cancelled dialog would.
 */
#include "CliAppFrontEnd.h"

#include "PlatformFile.h"
#include "StopSignals.h"
#include "TerminalText.h"
#include "TransferProgress.h"

namespace {

// Converts both the total and the position from file bytes to records, so the bar's ratio stays in
// one unit. It owns the wrapped bar, which must not be null.
class CRecordCountingNotice : public CNotice {
 public:
  explicit CRecordCountingNotice(std::unique_ptr<CNotice> bar) : bar_(std::move(bar)) {}
  void SetRange(int32_t start, int32_t total) override { bar_->SetRange(start, BulkRecordsUpTo(total)); }
  void SetPos(int32_t position) override { bar_->SetPos(BulkRecordsUpTo(position)); }

 private:
  std::unique_ptr<CNotice> bar_;
};

}  // namespace

void CCliAppFrontEnd::ShowMessage(std::string_view text, std::string_view caption) {
  ++messagesShown_;
  context_.frontEnd.ShowMessage(text, caption);
}

std::unique_ptr<CNotice> CCliAppFrontEnd::ShowNotice(NoticeKind kind) {
  std::unique_ptr<CNotice> notice = context_.frontEnd.ShowNotice(kind);
  if (progressInBulkRecords && kind == NoticeKind::SendProgress)
    return std::make_unique<CRecordCountingNotice>(std::move(notice));
  return notice;
}

bool CCliAppFrontEnd::Confirm(const std::string& question) {
  if (context_.Confirmed(question)) return true;
  // Stopped at the question: the command ends as the signal says, with no advice to add --yes.
  if (CStopSignals::Caught() == 0) ShowMessage(Tr(kMessageNotConfirmed));
  return false;
}

bool CCliAppFrontEnd::ShowReplaceWarningDlg(const CAppState&) {
  return Confirm(Tr(kQuestionReplaceAllData));
}

std::optional<std::string> CCliAppFrontEnd::ChooseFile(const CFileChooser& chooser) {
  auto found = files.find(chooser.purpose);
  if (found == files.end()) return std::nullopt;
  std::string path = found->second;
  if (chooser.save) {
    // A name without an extension gets the chooser's default one, as typing it in the chooser would.
    size_t slash = path.find_last_of('/');
    // Only the part after the last slash is searched for a dot: "songs.v1/take" with default
    // extension "mid" becomes "songs.v1/take.mid". The checks below then test the name that will
    // really be written.
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.find('.') == std::string::npos) path += std::string(".") + chooser.defaultExtension;
    CFileError error;
    if (!IsReplaceableTarget(path, &error)) {
      if (error.Failed())
        ShowFileMessage(*this, Tr(kMessageCannotOpenFile), path, error.reason);
      else
        ShowMessage(Format(kMessageIsNotARegularFile, {{"file", PrintableText(path)}}));
      return std::nullopt;
    }
    if (chooser.promptOverwrite && FileExists(path) && !Confirm(Format(kQuestionFileExists, {{"file", PrintableText(path)}})))
      return std::nullopt;
  }
  return path;
}
