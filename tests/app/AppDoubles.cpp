/*
 * Replaces the user interface and the device with scripted versions for tests. Questions, dialogs
 * and device calls are answered from preset fields, and the calls leave text lines in `log_`, so a
 * test can compare both what happened and in what order. The device also keeps song and pattern
 * tables that clearing and sending change, so a list requested later reflects those earlier steps.
 * Logging of cursors, progress, blocks and waits depends on switches, which keeps long transfers
 * from flooding the log.
 */
#include "AppDoubles.h"

#include <sys/stat.h>

#include <cstring>

#include "PlatformFile.h"

// Builds a list entry in place: up to 8 name bytes padded with zeros, then the size as two 7-bit
// bytes, high part first. A size of 300 is stored as 2 and 44, since 2 * 128 + 44 = 300. The index
// is not checked, so the caller must keep it inside the table.
void SetEntry(uint8_t* table, int32_t index, const std::string& name, int32_t size) {
  uint8_t* entry = table + index * kListEntrySize;
  // Removes what a longer earlier name would leave behind; with an empty name and size 0 the whole
  // entry stays zero.
  std::memset(entry, 0, kListEntrySize);
  std::memcpy(entry, name.data(), name.size() < 8 ? name.size() : 8);
  entry[8] = static_cast<uint8_t>((size >> 7) & 0x7F);
  entry[9] = static_cast<uint8_t>(size & 0x7F);
}

namespace {

const char* ReadyName(ReadyQuestion q) {
  switch (q) {
    case ReadyQuestion::Receive: return "ready:receive";
    case ReadyQuestion::Send: return "ready:send";
    case ReadyQuestion::SmfSend: return "ready:smf";
  }
  return "";
}

const char* CompletionName(CompletionNotice n) {
  switch (n) {
    case CompletionNotice::BulkSaved: return "done:bulk saved";
    case CompletionNotice::SendComplete: return "done:send complete";
    case CompletionNotice::SmfCreated: return "done:smf created";
    case CompletionNotice::SmfSent: return "done:smf sent";
  }
  return "";
}

const char* PurposeName(FilePurpose p) {
  switch (p) {
    case FilePurpose::BulkFileToSave: return "file:save bulk";
    case FilePurpose::BulkFileToSend: return "file:open bulk";
    case FilePurpose::SmfToWrite: return "file:save smf";
    case FilePurpose::SmfToSend: return "file:open smf";
  }
  return "";
}

// A progress notice that writes to the log of the front end that made it, so that log must outlive
// it. Its closing is logged by the destructor, which places the line at the moment the owner lets
// go of the notice.
class CLoggedNotice : public CNotice {
 public:
  CLoggedNotice(Log& log, bool logProgress) : log_(log), logProgress_(logProgress) {}
  ~CLoggedNotice() override {
    if (logProgress_) log_.push_back("notice closed");
  }
  void SetRange(int32_t start, int32_t total) override {
    if (logProgress_) log_.push_back("range " + std::to_string(start) + "-" + std::to_string(total));
  }
  void SetPos(int32_t position) override {
    if (logProgress_) log_.push_back("pos " + std::to_string(position));
  }

 private:
  Log& log_;
  bool logProgress_;
};

}  // namespace

void CScriptedFrontEnd::ShowMessage(std::string_view text, std::string_view caption) {
  log_.push_back("message:" + std::string(text) + (caption.empty() ? "" : " [" + std::string(caption) + "]"));
}

void CScriptedFrontEnd::SetCursor(CursorKind cursor) {
  // Off by default cases aside, cursor changes appear only while `logCursors` is set, so other
  // expectations need not list them.
  if (logCursors) log_.push_back(cursor == CursorKind::Wait ? "cursor:wait" : "cursor:arrow");
}

bool CScriptedFrontEnd::AskReady(ReadyQuestion question) {
  log_.push_back(std::string(ReadyName(question)) + (ready ? " start" : " cancel"));
  return ready;
}

bool CScriptedFrontEnd::ConfirmReplace(std::string_view question) {
  log_.push_back("replace:" + std::string(question) + (replace ? " yes" : " no"));
  return replace;
}

void CScriptedFrontEnd::ShowCompletion(CompletionNotice notice) { log_.push_back(CompletionName(notice)); }

void CScriptedFrontEnd::ShowCompletionOfFile(CompletionNotice notice, const std::string& path) {
  log_.push_back(std::string(CompletionName(notice)) + " " + path);
}

std::unique_ptr<CNotice> CScriptedFrontEnd::ShowNotice(NoticeKind kind) {
  if (logProgress) {
    // Indexed by the value of `kind`, so the order must match the enumerators of NoticeKind.
    const char* names[] = {"notice:connect", "notice:sending", "notice:receiving", "notice:converting"};
    log_.push_back(names[static_cast<int>(kind)]);
  }
  // A notice is returned even when progress is not logged, so callers can use it without a check;
  // it then stays silent.
  return std::make_unique<CLoggedNotice>(log_, logProgress);
}

bool CScriptedFrontEnd::ShowPortSetupDlg(CPortSetupDlg& dialog) {
  log_.push_back("dialog:port setup");
  // The handler plays the user and may work the dialog before giving its answer. Without a handler
  // the dialog counts as cancelled. The name is logged first, so anything the handler makes this
  // front end log comes after it.
  return portSetup && portSetup(dialog);
}

void CScriptedFrontEnd::ShowControlPanelDlg(CControlPanelDlg& dialog) {
  log_.push_back("dialog:control panel");
  if (controlPanel) controlPanel(dialog);
}

std::optional<SendChoice> CScriptedFrontEnd::ShowSendChoiceDlg() {
  log_.push_back("dialog:send choice");
  return sendChoice;
}

bool CScriptedFrontEnd::ShowReplaceWarningDlg(const CAppState&) {
  log_.push_back(replaceWarning ? "dialog:replace warning go on" : "dialog:replace warning return");
  return replaceWarning;
}

void CScriptedFrontEnd::ShowSongSendDlg(CSongSendDlg& dialog) {
  log_.push_back("dialog:song send");
  if (songSend) songSend(dialog);
}

void CScriptedFrontEnd::ShowPatternSendDlg(CPatternSendDlg& dialog) {
  log_.push_back("dialog:pattern send");
  if (patternSend) patternSend(dialog);
}

bool CScriptedFrontEnd::ShowConvertSelectDlg(CConvertSelectDlg& dialog) {
  // As with the port setup, a missing handler means cancel.
  log_.push_back("dialog:convert select");
  return convertSelect && convertSelect(dialog);
}

std::optional<KqHeaderChoice> CScriptedFrontEnd::ShowKqHeaderDlg() {
  log_.push_back(kqHeader ? "dialog:kq header" : "dialog:kq header cancel");
  return kqHeader;
}

bool CScriptedFrontEnd::ShowClearQuestionDlg(const std::string& question) {
  log_.push_back("question:" + question + (clearYes ? " yes" : " no"));
  return clearYes;
}

bool CScriptedFrontEnd::AskReadyToReplace(ReadyQuestion question, const std::string& replaced) {
  log_.push_back(std::string(ReadyName(question)) + " [" + replaced + "]" + (ready ? " start" : " cancel"));
  return ready;
}

void CScriptedFrontEnd::ShowSmfSendDlg(CSmfSendDlg& dialog) {
  log_.push_back("dialog:smf send");
  if (smfSend) smfSend(dialog);
}

std::optional<std::string> CScriptedFrontEnd::ChooseFile(const CFileChooser& chooser) {
  // The preset path is looked up by purpose; a purpose without an entry acts as a cancelled file
  // dialog.
  auto found = files.find(chooser.purpose);
  log_.push_back(std::string(PurposeName(chooser.purpose)) + (found == files.end() ? " cancel" : " " + found->second));
  if (found == files.end()) return std::nullopt;
  return found->second;
}

std::vector<std::vector<uint8_t>> CFakeEncodedSong::SongBlocks(int32_t song) const {
  std::vector<std::vector<uint8_t>> blocks;
  // Each block holds just the song number and its own index, enough to tell from the sent bytes
  // which song and block they came from.
  for (int32_t i = 0; i < blocks_; ++i) blocks.push_back({static_cast<uint8_t>(song), static_cast<uint8_t>(i)});
  return blocks;
}

// Logs the call, adding " fails" for a result of 0, and hands the result back, so a device method
// can log and return in one statement.
int CFakeDevice::Result(const std::string& call, int result) {
  log_.push_back(call + (result ? "" : " fails"));
  return result;
}

std::optional<CDetectedPorts> CFakeDevice::DetectPorts(const IPortList& ports) {
  log_.push_back("detect on " + std::to_string(ports.InCount()) + " in, " + std::to_string(ports.OutCount()) +
                 " out" + (detected ? "" : " finds none"));
  return detected;
}

int CFakeDevice::ConnectDevice() { return Result("connect", connect); }
int CFakeDevice::LeaveBulkMode() { return Result("disconnect", leave); }
void CFakeDevice::ExitBulkMode() { log_.push_back("exit bulk mode"); }

int CFakeDevice::RequestSongList(SongTable& list) {
  // Clearing first means that a failed request leaves zeros in the caller's table instead of an
  // older list.
  list.fill(0);
  if (songList) list = deviceSongs;
  return Result("song list", songList);
}

int CFakeDevice::RequestPatternList(PatternTable& list) {
  list.fill(0);
  if (patternList) list = devicePatterns;
  return Result("pattern list", patternList);
}

void CFakeDevice::ClearSong(int32_t song) {
  log_.push_back("clear song " + std::to_string(song));
  // Changes the device's own table, so the next successful RequestSongList shows the song as
  // empty.
  SetEntry(deviceSongs.data(), song, "", 0);
}

void CFakeDevice::ClearUserStyle(int32_t pattern) {
  log_.push_back("clear style " + std::to_string(pattern));
  SetEntry(devicePatterns.data(), pattern, "", 0);
}

int CFakeDevice::SaveBulkFile(const std::string& path) {
  struct stat folder {};
  const std::string parent = path.substr(0, path.find_last_of('/'));
  // The folder's permission bits are taken at the moment of saving, before the file is written, so
  // a test can check them even if the folder is gone later. -1 means the folder could not be
  // examined.
  savedFolderMode = ::stat(parent.c_str(), &folder) == 0 ? static_cast<int>(folder.st_mode & 07777) : -1;
  // A real file is written only when the save is meant to succeed and there are bytes for it. If
  // that writing itself fails, 0 is returned without a log line, unlike a scripted failure.
  if (save && !savedBytes.empty()) {
    CPlatformFile file;
    if (!file.CreateForWriting(path) || !file.Write(savedBytes.data(), savedBytes.size()) || !file.Close()) return 0;
  }
  return Result("save " + path, save);
}
int CFakeDevice::CheckBulkFile(const std::string& path) { return Result("check " + path, check); }

int CFakeDevice::ReadBulkFileLists(const std::string& path) {
  // The application state receives the lists only on success; a scripted failure leaves its
  // earlier lists untouched.
  if (readLists) {
    state_.FileSongList = fileSongs;
    state_.FilePatternList = filePatterns;
  }
  return Result("read lists " + path, readLists);
}

int CFakeDevice::SendBulkFile(const std::string& path) { return Result("send file " + path, sendFile); }
int CFakeDevice::CheckBulkFileForSend(const std::string& path) { return Result("send check " + path, sendCheck); }

int CFakeDevice::SendBulkItem(const std::string& path, EItemKind kind, int32_t index, int32_t target) {
  const char* what = kind == EItemKind::Song ? "song " : "pattern ";
  int result = Result("send " + std::string(what) + std::to_string(index) + " of " + path + " to " + std::to_string(target),
                      sendItem);
  // A successful send copies the entry from the file's table to the target slot in the device's
  // table. Sending song 2 to slot 0, for example, makes entry 0 of the next device list equal
  // entry 2 of the file.
  if (result) {
    const uint8_t* source = (kind == EItemKind::Song ? fileSongs.data() : filePatterns.data()) + index * kListEntrySize;
    uint8_t* destination = (kind == EItemKind::Song ? deviceSongs.data() : devicePatterns.data()) + target * kListEntrySize;
    std::memcpy(destination, source, kListEntrySize);
  }
  return result;
}

int CFakeDevice::ReceiveAndConvertSong(const std::string& path, int32_t song) {
  return Result("convert song " + std::to_string(song) + " to " + path + (state_.AddKqHeader ? " with kq" : " without kq"),
                convert);
}

int CFakeDevice::ReadBackSong(int32_t song, std::vector<std::vector<uint8_t>>& blocks) {
  blocks.clear();
  // On failure the caller gets an empty list, as its old blocks were cleared above.
  if (readBack) blocks = readBackBlocks;
  return Result("read back song " + std::to_string(song), readBack);
}

std::unique_ptr<IEncodedSong> CFakeDevice::EncodeSmfFile(const std::string& path) {
  log_.push_back("encode " + path);
  auto found = smfBlocks.find(path);
  // A path without a preset count still yields an object, one with no blocks, and not a null
  // pointer.
  return std::make_unique<CFakeEncodedSong>(found == smfBlocks.end() ? 0 : found->second);
}

int CFakeDevice::SendSysEx(std::span<const uint8_t> message) {
  // Accepted and refused messages together give the index of this attempt. With
  // `refuseFromMessage` at 2, attempts 0 and 1 are stored and all later ones refused; a negative
  // value turns refusal off.
  if (refuseFromMessage >= 0 && static_cast<int>(sent.size() + refused) >= refuseFromMessage) {
    ++refused;
    if (logBlocks) log_.push_back("block refused");
    return 0;
  }
  sent.emplace_back(message.begin(), message.end());
  if (logBlocks) log_.push_back("block");
  return 1;
}

void CFakeDevice::DelayMs(uint32_t ms) {
  // Only adds up the requested time and does not sleep, so tests can check the pauses without
  // waiting for them.
  delayedMs += ms;
  if (logBlocks) log_.push_back("wait " + std::to_string(ms));
}
