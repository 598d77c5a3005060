#pragma once
// The program's side of the user: every point where a command waits for an answer is one method,
// named after the dialog that asks. The Qt program shows the dialogs; the command line answers
// from its options; tests answer from a script.

#include <cstdint>
#include <optional>
#include <string>

#include "AppState.h"
#include "FrontEnd.h"
#include "MessageTexts.h"

class CPortSetupDlg;
class CControlPanelDlg;
class CSongSendDlg;
class CPatternSendDlg;
class CConvertSelectDlg;
class CSmfSendDlg;

// What a file chooser is asked for; `purpose` lets a front end without windows pick its answer.
enum class FilePurpose { BulkFileToSave, BulkFileToSend, SmfToWrite, SmfToSend };

struct CFileChooser {
  FilePurpose purpose;
  bool save;  // a save chooser, else an open chooser
  const char* filter;
  const char* initialName;
  const char* defaultExtension;
  bool hideReadOnly;
  bool promptOverwrite;
};

inline constexpr CFileChooser kSaveBulkFileChooser{FilePurpose::BulkFileToSave, true, kCaptionBulkFileFilter, "*.BLK",
                                                   "BLK", true, true};
inline constexpr CFileChooser kOpenBulkFileChooser{FilePurpose::BulkFileToSend, false, kCaptionBulkFileFilter, "*.BLK",
                                                   "BLK", false, false};
inline constexpr CFileChooser kSaveSmfChooser{FilePurpose::SmfToWrite, true, kCaptionSmfFilter, "*.MID", "MID", true,
                                              true};
inline constexpr CFileChooser kOpenSmfChooser{FilePurpose::SmfToSend, false, kCaptionSmfOpenFilter, "*.MID", "MID", true,
                                              false};

// The answers of the send-choice dialog (its radio buttons in order).
enum class SendChoice : int32_t { AllData = 0, OneSong = 1, OnePattern = 2 };

// The answers of the KQ header dialog.
enum class KqHeaderChoice : int32_t { AddToSmf = 0, DontAdd = 1 };

class IAppFrontEnd : public IFrontEnd {
 public:
  // True when it ended with OK; the dialog then holds the four results.
  virtual bool ShowPortSetupDlg(CPortSetupDlg& dialog) = 0;
  // Runs until "Exit"; the user may clear entries and switch modes meanwhile.
  virtual void ShowControlPanelDlg(CControlPanelDlg& dialog) = 0;
  // The chosen radio button when it ended with OK; nothing when it was cancelled.
  virtual std::optional<SendChoice> ShowSendChoiceDlg() = 0;
  // True for "Don't show" (go on sending), false for "Return". "Show list" may open a
  // CBulkListDlg over the state's file tables any number of times.
  virtual bool ShowReplaceWarningDlg(const CAppState& state) = 0;
  // Both run until "Exit"; the user may send several entries meanwhile.
  virtual void ShowSongSendDlg(CSongSendDlg& dialog) = 0;
  virtual void ShowPatternSendDlg(CPatternSendDlg& dialog) = 0;
  // True when it ended with "Convert..." (the dialog lets that happen only for a song with data),
  // false for "Exit", Escape and the close box.
  virtual bool ShowConvertSelectDlg(CConvertSelectDlg& dialog) = 0;
  // The choice OK stored; nothing when it was cancelled (Cancel, Escape, the close box).
  virtual std::optional<KqHeaderChoice> ShowKqHeaderDlg() = 0;
  // Before the control panel clears: the question names what goes. True for "Yes"; "No" is the
  // default and what every way of closing it means.
  virtual bool ShowClearQuestionDlg(const std::string& question) = 0;
  // The ready question of a send whose slot holds data: `replaced` names what the send replaces
  // ("Song 8 (5432Gone) on the LUMO8 will be replaced."). A front end without room for it asks
  // the plain question.
  virtual bool AskReadyToReplace(ReadyQuestion question, const std::string& replaced) {
    (void)replaced;
    return AskReady(question);
  }
  // A bulk file opened from the desktop: its songs and user styles (the state's file tables) in
  // the list viewer. True for "Send...", which goes on to send it; false for Close, Escape and the
  // close box. A front end without a viewer goes on to send.
  virtual bool ShowOpenedBulkFileDlg(const CAppState& state) {
    (void)state;
    return true;
  }
  // Runs until "Exit".
  virtual void ShowSmfSendDlg(CSmfSendDlg& dialog) = 0;
  // The chosen path, nothing when cancelled.
  virtual std::optional<std::string> ChooseFile(const CFileChooser& chooser) = 0;
  // The notice of a transfer that wrote a file, naming it. A front end with no room for it shows
  // the plain notice.
  virtual void ShowCompletionOfFile(CompletionNotice notice, const std::string& path) {
    (void)path;
    ShowCompletion(notice);
  }
  // While on, a send's progress counts offsets into a bulk file (the whole file's send), so a
  // front end that shows the time left counts the file's records instead.
  virtual void SetProgressInBulkFileOffsets(bool on) { (void)on; }
  // Before a transfer starts, so the main window is not left half drawn while the thread is busy.
  virtual void RepaintMainWindow() {}
};
