#pragma once
// The desktop program's answer to every point where a road talks to the user: message boxes
// owned by the main window, the wait cursor, the transfer questions and notices.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <utility>

#include "AppFrontEnd.h"
#include "MessageTexts.h"
#include "UserStopRequest.h"

class CTransferNoticeDlg;

// The caption a message box gets when its caller names none.
inline const char* const kDefaultCaption = kCaptionProgram;

class CQtFrontEnd : public IAppFrontEnd {
 public:
  // Owner of the message boxes and dialogs; none until the main window exists.
  void SetOwner(QWidget* owner) { owner_ = owner; }
  QWidget* Owner() const { return owner_; }

  void ShowMessage(std::string_view text, std::string_view caption = {}) override;
  void SetCursor(CursorKind cursor) override;
  bool AskReady(ReadyQuestion question) override;
  void ShowCompletion(CompletionNotice notice) override;
  void ShowCompletionOfFile(CompletionNotice notice, const std::string& path) override;
  // A note goes into the open progress notice, or into the next one of the same transfer; the
  // remarks go into the next completion notice. A message forgets a note still waiting.
  void ShowTransferNote(std::string_view note) override;
  void AddCompletionRemark(std::string_view remark) override;
  void SetProgressInBulkFileOffsets(bool on) override { progressInFileOffsets_ = on; }
  // A progress notice's Cancel asks `StopRequest()` to stop, as Ctrl+C does.
  std::unique_ptr<CNotice> ShowNotice(NoticeKind kind) override;
  // Lets the notices repaint during a transfer; of all user input only what goes to a progress
  // notice (its Cancel) is delivered.
  void KeepAlive() override;
  // What the device link polls: the program's stop signals or a notice's Cancel.
  CUserStopRequest& StopRequest() { return stop_; }

  bool ShowPortSetupDlg(CPortSetupDlg& dialog) override;
  void ShowControlPanelDlg(CControlPanelDlg& dialog) override;
  std::optional<SendChoice> ShowSendChoiceDlg() override;
  bool ShowReplaceWarningDlg(const CAppState& state) override;
  void ShowSongSendDlg(CSongSendDlg& dialog) override;
  void ShowPatternSendDlg(CPatternSendDlg& dialog) override;
  bool ShowConvertSelectDlg(CConvertSelectDlg& dialog) override;
  std::optional<KqHeaderChoice> ShowKqHeaderDlg() override;
  bool ShowClearQuestionDlg(const std::string& question) override;
  bool AskReadyToReplace(ReadyQuestion question, const std::string& replaced) override;
  bool ShowOpenedBulkFileDlg(const CAppState& state) override;
  void ShowSmfSendDlg(CSmfSendDlg& dialog) override;
  std::optional<std::string> ChooseFile(const CFileChooser& chooser) override;
  // A file opened from the desktop (command line, drop, File > Open) is the answer of the next
  // file chooser for that purpose, which then does not show.
  void AnswerNextChooser(FilePurpose purpose, const std::string& path) { chosen_ = {purpose, path}; }
  void ForgetChosenFile() { chosen_.reset(); }
  void RepaintMainWindow() override;

 private:
  // What a message, question or notice is shown over: the dialog the user is in (the send
  // windows are modal), else the main window. A notice under the modal window would not be seen.
  QWidget* DialogParent() const;

  QPointer<QWidget> owner_;
  QPointer<CTransferNoticeDlg> progressNotice_;
  QString pendingNote_;
  QString remark_;
  CUserStopRequest stop_;
  bool progressInFileOffsets_ = false;
  std::optional<std::pair<FilePurpose, std::string>> chosen_;
  QString lastFolder_;
  bool waiting_ = false;
};

// Text from the device link's byte strings; names from the device are Latin-1.
QString FromBytes(std::string_view text);

// "Bulk Files (*.blk)|*.BLK|" as a file dialog filter that matches the extension in any case.
QString FileDialogFilter(const char* filter);
