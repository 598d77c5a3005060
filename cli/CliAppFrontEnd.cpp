#include "CliAppFrontEnd.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "BulkFileLayout.h"
#include "PlatformFile.h"

namespace {

class CRecordCountingNotice : public CNotice {
 public:
  explicit CRecordCountingNotice(std::unique_ptr<CNotice> bar) : bar_(std::move(bar)) {}
  void SetRange(int32_t start, int32_t total) override { bar_->SetRange(start, Records(total)); }
  void SetPos(int32_t position) override { bar_->SetPos(Records(position)); }

 private:
  static int32_t Records(int32_t fileOffset) {
    const int32_t past = fileOffset - static_cast<int32_t>(kBulkRecordsOffset);
    const int32_t size = static_cast<int32_t>(kBulkRecordSize);
    return past <= 0 ? 0 : (past + size - 1) / size;
  }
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
  if (context_.options.yes) return true;
  if (isatty(STDIN_FILENO) == 1 && isatty(STDERR_FILENO) == 1) {
    std::fprintf(stderr, "%s Type \"yes\" to go on: ", question.c_str());
    std::fflush(stderr);
    std::string answer;
    if (std::getline(std::cin, answer) && answer == "yes") return true;
  }
  ShowMessage("Not confirmed; nothing was changed. Add --yes to confirm.");
  return false;
}

bool CCliAppFrontEnd::ShowReplaceWarningDlg(const CAppState&) {
  return Confirm("All data stored in LUMO8 will be replaced and erased after sending the LUMO bulk data.");
}

std::optional<std::string> CCliAppFrontEnd::ChooseFile(const CFileChooser& chooser) {
  auto found = files.find(chooser.purpose);
  if (found == files.end()) return std::nullopt;
  std::string path = found->second;
  if (chooser.save) {
    // A name without an extension gets the chooser's default one, as typing it in the chooser would.
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.find('.') == std::string::npos) path += std::string(".") + chooser.defaultExtension;
    if (chooser.promptOverwrite && FileExists(path) && !Confirm(path + " already exists. Replace it?"))
      return std::nullopt;
  }
  return path;
}
