#pragma once
// Doubles for driving the commands and dialogs: a front end that answers from a script and a
// device that answers from set results. Both write what happened into one shared log, so a test
// compares the whole road at once.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AppFrontEnd.h"
#include "AppState.h"
#include "DeviceOperations.h"
#include "PortList.h"

using Log = std::vector<std::string>;

void SetEntry(uint8_t* table, int32_t index, const std::string& name, int32_t size);

class CScriptedFrontEnd : public IAppFrontEnd {
 public:
  explicit CScriptedFrontEnd(Log& log) : log_(log) {}

  // The script; a missing answer cancels, as closing the dialog would.
  std::function<bool(CPortSetupDlg&)> portSetup;
  std::function<void(CControlPanelDlg&)> controlPanel;
  std::optional<SendChoice> sendChoice;
  bool replaceWarning = false;
  std::function<void(CSongSendDlg&)> songSend;
  std::function<void(CPatternSendDlg&)> patternSend;
  std::function<bool(CConvertSelectDlg&)> convertSelect;
  std::optional<KqHeaderChoice> kqHeader = KqHeaderChoice::AddToSmf;
  // The answer to the clear questions, which are logged with their text.
  bool clearYes = true;
  std::function<void(CSmfSendDlg&)> smfSend;
  std::map<FilePurpose, std::string> files;
  bool ready = true;
  bool replace = true;  // the answer to ConfirmReplace

  void ShowMessage(std::string_view text, std::string_view caption) override;
  void SetCursor(CursorKind cursor) override;
  bool AskReady(ReadyQuestion question) override;
  bool ConfirmReplace(std::string_view question) override;
  void ShowCompletion(CompletionNotice notice) override;
  void ShowCompletionOfFile(CompletionNotice notice, const std::string& path) override;
  std::unique_ptr<CNotice> ShowNotice(NoticeKind kind) override;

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
  void ShowSmfSendDlg(CSmfSendDlg& dialog) override;
  std::optional<std::string> ChooseFile(const CFileChooser& chooser) override;

  bool logCursors = false;
  bool logProgress = false;

 private:
  Log& log_;
};

class CFakeEncodedSong : public IEncodedSong {
 public:
  explicit CFakeEncodedSong(int32_t blocks) : blocks_(blocks) {}
  int32_t CountSongBlocks() const override { return blocks_; }
  // Block i for song s is {s, i}: enough to see what went out in which order.
  std::vector<std::vector<uint8_t>> SongBlocks(int32_t song) const override;

 private:
  int32_t blocks_;
};

class CFakeDevice : public IDeviceOperations {
 public:
  CFakeDevice(CAppState& state, Log& log) : state_(state), log_(log) {}

  int connect = 1, leave = 1, songList = 1, patternList = 1, save = 1, check = 1, readLists = 1, sendFile = 1,
      sendCheck = 1, sendItem = 1, convert = 1, readBack = 1;
  // What the next successful list requests deliver.
  SongTable deviceSongs{};
  PatternTable devicePatterns{};
  SongTable fileSongs{};
  PatternTable filePatterns{};
  // What a successful SaveBulkFile writes into its file (no file when empty).
  std::vector<uint8_t> savedBytes;
  // The permission bits of the folder SaveBulkFile was asked to save into, -1 when it had none.
  int savedFolderMode = -1;
  // What a successful ReadBackSong delivers.
  std::vector<std::vector<uint8_t>> readBackBlocks;
  // Blocks of each file EncodeSmfFile is asked for (0 when not listed).
  std::map<std::string, int32_t> smfBlocks;
  bool logBlocks = false;
  // SendSysEx refuses this message (from 0) and every one after it, as a port that went away (-1: never).
  int refuseFromMessage = -1;
  // StopSignal says SIGINT once this many messages were sent (-1: never).
  int stopAfterMessages = -1;

  int ConnectDevice() override;
  int LeaveBulkMode() override;
  void ExitBulkMode() override;
  int RequestSongList(SongTable& list) override;
  int RequestPatternList(PatternTable& list) override;
  void ClearSong(int32_t song) override;
  void ClearUserStyle(int32_t pattern) override;
  int SaveBulkFile(const std::string& path) override;
  int CheckBulkFile(const std::string& path) override;
  int ReadBulkFileLists(const std::string& path) override;
  int SendBulkFile(const std::string& path) override;
  int CheckBulkFileForSend(const std::string& path) override;
  int SendBulkItem(const std::string& path, EItemKind kind, int32_t index, int32_t target) override;
  int ReceiveAndConvertSong(const std::string& path, int32_t song) override;
  int ReadBackSong(int32_t song, std::vector<std::vector<uint8_t>>& blocks) override;
  std::unique_ptr<IEncodedSong> EncodeSmfFile(const std::string& path) override;
  int SendSysEx(std::span<const uint8_t> message) override;
  void DelayMs(uint32_t ms) override;
  std::optional<CDetectedPorts> DetectPorts(const IPortList& ports) override;
  // What DetectPorts finds (nothing: no LUMO8 answered).
  std::optional<CDetectedPorts> detected;
  int StopSignal() const override {
    return stopAfterMessages >= 0 && static_cast<int>(sent.size()) >= stopAfterMessages ? 2 : 0;
  }

  std::vector<std::vector<uint8_t>> sent;
  uint32_t delayedMs = 0;
  size_t refused = 0;

 private:
  int Result(const std::string& call, int result);
  CAppState& state_;
  Log& log_;
};

class CFakePortList : public IPortList {
 public:
  std::vector<std::optional<std::string>> ins, outs;
  int32_t InCount() const override { return static_cast<int32_t>(ins.size()); }
  int32_t OutCount() const override { return static_cast<int32_t>(outs.size()); }
  std::optional<std::string> InName(int32_t d) const override { return ins.at(d); }
  std::optional<std::string> OutName(int32_t d) const override { return outs.at(d); }
};
