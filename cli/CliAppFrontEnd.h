#pragma once
// The device commands' front end: each command sets the answers of the dialogs its road meets;
// messages, notices and progress go to the console front end.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "AppFrontEnd.h"
#include "CliContext.h"
#include "TerminalText.h"

class CCliAppFrontEnd : public IAppFrontEnd {
 public:
  explicit CCliAppFrontEnd(CCliContext& context) : context_(context) {}

  // The answers; a dialog without one is left the way its Cancel or Exit would leave it.
  std::function<bool(CPortSetupDlg&)> portSetup;
  std::function<void(CControlPanelDlg&)> controlPanel;
  std::optional<SendChoice> sendChoice;
  std::function<void(CSongSendDlg&)> songSend;
  std::function<void(CPatternSendDlg&)> patternSend;
  std::function<bool(CConvertSelectDlg&)> convertSelect;
  KqHeaderChoice kqHeader = KqHeaderChoice::DontAdd;
  std::function<void(CSmfSendDlg&)> smfSend;
  std::map<FilePurpose, std::string> files;
  // Sending a whole bulk file reports its progress in file bytes; the bar counts its records.
  bool progressInBulkRecords = false;

  void ShowMessage(std::string_view text, std::string_view caption = {}) override;
  void ShowMessageDetail(std::string_view detail) override { context_.frontEnd.ShowMessageDetail(detail); }
  void SetCursor(CursorKind cursor) override { context_.frontEnd.SetCursor(cursor); }
  bool AskReady(ReadyQuestion question) override { return context_.frontEnd.AskReady(question); }
  void ShowCompletion(CompletionNotice notice) override { context_.frontEnd.ShowCompletion(notice); }
  void ShowTransferNote(std::string_view note) override { context_.frontEnd.ShowTransferNote(note); }
  void AddCompletionRemark(std::string_view remark) override { context_.frontEnd.AddCompletionRemark(remark); }
  std::unique_ptr<CNotice> ShowNotice(NoticeKind kind) override;

  bool ShowPortSetupDlg(CPortSetupDlg& dialog) override { return portSetup && portSetup(dialog); }
  void ShowControlPanelDlg(CControlPanelDlg& dialog) override {
    if (controlPanel) controlPanel(dialog);
  }
  std::optional<SendChoice> ShowSendChoiceDlg() override { return sendChoice; }
  bool ShowReplaceWarningDlg(const CAppState& state) override;
  void ShowSongSendDlg(CSongSendDlg& dialog) override {
    if (songSend) songSend(dialog);
  }
  void ShowPatternSendDlg(CPatternSendDlg& dialog) override {
    if (patternSend) patternSend(dialog);
  }
  bool ShowConvertSelectDlg(CConvertSelectDlg& dialog) override { return convertSelect && convertSelect(dialog); }
  std::optional<KqHeaderChoice> ShowKqHeaderDlg() override { return kqHeader; }
  // The command named the slot (clear song N) or asked itself before the panel opened (clear all).
  bool ShowClearQuestionDlg(const std::string&) override { return true; }
  void ShowSmfSendDlg(CSmfSendDlg& dialog) override {
    if (smfSend) smfSend(dialog);
  }
  std::optional<std::string> ChooseFile(const CFileChooser& chooser) override;
  // Asked on a terminal; --yes without one.
  bool ConfirmReplace(std::string_view question) override { return Confirm(PrintableText(std::string(question))); }

  // --yes, or "yes" typed on a terminal after the question. Says what to do when refused.
  bool Confirm(const std::string& question);
  int MessagesShown() const { return messagesShown_; }

 private:
  CCliContext& context_;
  int messagesShown_ = 0;
};
