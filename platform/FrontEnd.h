#pragma once
// The user-facing side of every layer: message boxes, cursors, transfer questions and notices.
// Core code talks to the user only through this; the Qt program, the command line and the tests
// each provide their own implementation.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

enum class CursorKind { Arrow, Wait };

// The "Ready for data transfer" questions.
enum class ReadyQuestion {
  Receive,  // CReceiveReadyDlg
  Send,     // CSendReadyDlg
  SmfSend,  // CSmfSendReadyDlg
};

// Modal notices shown when a transfer has ended well.
enum class CompletionNotice {
  BulkSaved,     // CBulkSavedDlg
  SendComplete,  // CSendCompleteDlg
  SmfCreated,    // CSmfCreatedDlg
  SmfSent,       // CSmfSentDlg
};

// Modeless notices shown while a transfer runs.
enum class NoticeKind {
  Connect,          // CConnectNoticeDlg
  SendProgress,     // CSendProgressDlg
  ReceiveProgress,  // CReceiveProgressDlg
  Convert,          // CConvertNoticeDlg
};

// A modeless notice; it closes when the object is destroyed. Only the progress kinds draw a bar.
class CNotice {
 public:
  virtual ~CNotice() = default;
  virtual void SetRange(int32_t start, int32_t total) = 0;
  virtual void SetPos(int32_t position) = 0;
};

class IFrontEnd {
 public:
  virtual ~IFrontEnd() = default;

  // A message box with one OK button. An empty caption means the platform's default caption.
  virtual void ShowMessage(std::string_view text, std::string_view caption = {}) = 0;
  // What lies behind the message just shown, for a front end with room for more than a message
  // box holds (the command line names the finding behind "An error found in the bulk file.").
  // The window shows the message alone.
  virtual void ShowMessageDetail(std::string_view) {}
  virtual void SetCursor(CursorKind cursor) = 0;
  // True when the user clicked "Start".
  virtual bool AskReady(ReadyQuestion question) = 0;
  // Before a step that replaces data the user may not have in mind (a slot of the device that
  // holds a song): true to go on. The window's dialogs show what is there beside their ready
  // question, so a window goes on; the command line asks on a terminal and wants --yes without.
  virtual bool ConfirmReplace(std::string_view /*question*/) { return true; }
  virtual void ShowCompletion(CompletionNotice notice) = 0;
  virtual std::unique_ptr<CNotice> ShowNotice(NoticeKind kind) = 0;
  // A word about the running transfer that is no failure: a dump asked for again, a song sent
  // again after a block was lost on the way. The command line prints it as it comes; a front end
  // with a notice open may show it there.
  virtual void ShowTransferNote(std::string_view) {}
  // A sentence for the next completion notice, on how the transfer got there ("The whole backup
  // came on try 2 of 3."); a front end that shows none forgets it.
  virtual void AddCompletionRemark(std::string_view) {}
  // Called from long waits so notices can repaint; must not deliver user input.
  virtual void KeepAlive() {}
};

// A failure about a file: the message as the window shows it, then, as its detail, the file and
// the system's reason ("PATH: No such file or directory"; the path alone without a reason).
void ShowFileMessage(IFrontEnd& frontEnd, std::string_view message, const std::string& path,
                     const std::string& reason);
