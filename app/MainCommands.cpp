#include "MainCommands.h"

#include "BulkItemSendDlg.h"
#include "ControlPanelDlg.h"
#include "ConvertSelectDlg.h"
#include "PortSetupDlg.h"
#include "SmfSendDlg.h"

void CMainCommands::OnDeviceSetup() {
  CPortSetupDlg dialog(state_.PortSelection, ports_, device_, frontEnd_);
  // The names reach the settings at program end, not here.
  if (frontEnd_.ShowPortSetupDlg(dialog)) state_.PortSelection = dialog.Results();
}

void CMainCommands::OnLumoControl() {
  if (!device_.ConnectDevice()) return;
  if (!device_.RequestSongList(state_.DeviceSongList)) return;
  if (!device_.RequestPatternList(state_.DevicePatternList)) return;
  {
    // The inner block ends the panel's life before bulk mode is left, so the panel never outlasts
    // the connection it works on.
    CControlPanelDlg panel(state_, device_, frontEnd_);
    frontEnd_.ShowControlPanelDlg(panel);
  }
  device_.LeaveBulkMode();
}

void CMainCommands::OnSaveLumoData() {
  if (!device_.ConnectDevice()) return;
  int saved = 0;
  std::optional<std::string> path = frontEnd_.ChooseFile(kSaveBulkFileChooser);
  if (path) {
    if (frontEnd_.AskReady(ReadyQuestion::Receive)) {
      frontEnd_.RepaintMainWindow();
      saved = device_.SaveBulkFile(*path);
    }
  }
  // A device that does not confirm leaving bulk mode may not have sent everything.
  if (device_.LeaveBulkMode() && saved == 1) {
    frontEnd_.ShowCompletionOfFile(CompletionNotice::BulkSaved, *path);
    if (onBulkFileSaved) onBulkFileSaved(*path);
  }
}

void CMainCommands::OnSendBulkItemFile(const std::string& path, EItemKind kind) {
  if (!device_.ConnectDevice()) return;
  if (device_.CheckBulkFile(path) && device_.ReadBulkFileLists(path)) {
    // Both lists: the free memory the size check uses counts songs and styles alike.
    if (!device_.RequestSongList(state_.DeviceSongList) || !device_.RequestPatternList(state_.DevicePatternList))
      return;
    if (kind == EItemKind::Song) {
      CSongSendDlg dialog(path, state_, device_, frontEnd_);
      frontEnd_.ShowSongSendDlg(dialog);
    } else {
      CPatternSendDlg dialog(path, state_, device_, frontEnd_);
      frontEnd_.ShowPatternSendDlg(dialog);
    }
  }
  device_.LeaveBulkMode();
}

void CMainCommands::OnSendLumoData() {
  if (!device_.ConnectDevice()) return;
  std::optional<std::string> path = frontEnd_.ChooseFile(kOpenBulkFileChooser);
  if (path && !SendLumoDataFile(*path)) return;
  device_.LeaveBulkMode();
}

void CMainCommands::OnOpenBulkFile(const std::string& path) {
  // Looking at a file needs no device: it is asked for only once the user chose to send.
  if (!device_.CheckBulkFile(path) || !device_.ReadBulkFileLists(path)) return;
  if (!frontEnd_.ShowOpenedBulkFileDlg(state_)) return;
  if (!device_.ConnectDevice()) return;
  if (!SendLumoDataFile(path)) return;
  device_.LeaveBulkMode();
}

bool CMainCommands::SendLumoDataFile(const std::string& path) {
  if (!device_.CheckBulkFile(path) || !device_.ReadBulkFileLists(path)) return true;
  std::optional<SendChoice> choice = frontEnd_.ShowSendChoiceDlg();
  if (!choice) return true;
  switch (*choice) {
    case SendChoice::AllData:
      // A file the send would refuse is refused before the user is asked to erase the device.
      if (device_.CheckBulkFileForSend(path) && frontEnd_.ShowReplaceWarningDlg(state_) &&
          frontEnd_.AskReady(ReadyQuestion::Send)) {
        frontEnd_.RepaintMainWindow();
        frontEnd_.SetProgressInBulkFileOffsets(true);
        const int sent = device_.SendBulkFile(path);
        frontEnd_.SetProgressInBulkFileOffsets(false);
        if (sent == 1) frontEnd_.ShowCompletion(CompletionNotice::SendComplete);
      }
      break;
    case SendChoice::OneSong: {
      // Both lists: the free memory the size check uses counts songs and styles alike, and a
      // song that does not fit would be stored only in part.
      if (!device_.RequestSongList(state_.DeviceSongList)) return false;
      if (!device_.RequestPatternList(state_.DevicePatternList)) return false;
      CSongSendDlg dialog(path, state_, device_, frontEnd_);
      frontEnd_.ShowSongSendDlg(dialog);
      break;
    }
    case SendChoice::OnePattern: {
      if (!device_.RequestSongList(state_.DeviceSongList)) return false;
      if (!device_.RequestPatternList(state_.DevicePatternList)) return false;
      CPatternSendDlg dialog(path, state_, device_, frontEnd_);
      frontEnd_.ShowPatternSendDlg(dialog);
      break;
    }
  }
  return true;
}

void CMainCommands::OnConvertToSmf() {
  if (!device_.ConnectDevice()) return;
  if (!device_.RequestSongList(state_.DeviceSongList)) return;
  CConvertSelectDlg select(state_, frontEnd_);
  // Cancelling the header question cancels the conversion, as every other way out of it does.
  std::optional<KqHeaderChoice> header;
  if (frontEnd_.ShowConvertSelectDlg(select) && (header = frontEnd_.ShowKqHeaderDlg())) {
    state_.AddKqHeader = *header == KqHeaderChoice::AddToSmf ? 1 : 0;
    std::optional<std::string> path = frontEnd_.ChooseFile(kSaveSmfChooser);
    if (path && frontEnd_.AskReady(ReadyQuestion::Receive)) {
      frontEnd_.RepaintMainWindow();
      if (device_.ReceiveAndConvertSong(*path, select.SelectedIndex()) == 1)
        frontEnd_.ShowCompletionOfFile(CompletionNotice::SmfCreated, *path);
    }
  }
  device_.LeaveBulkMode();
}

void CMainCommands::OnSendSmf() {
  if (!device_.ConnectDevice()) return;
  // The file is chosen first, so cancelling costs no list requests. Both lists are then fetched
  // before the dialog opens.
  if (std::optional<std::string> path = frontEnd_.ChooseFile(kOpenSmfChooser)) {
    if (!device_.RequestSongList(state_.DeviceSongList)) return;
    if (!device_.RequestPatternList(state_.DevicePatternList)) return;
    CSmfSendDlg dialog(*path, state_, device_, frontEnd_);
    frontEnd_.ShowSmfSendDlg(dialog);
  }
  device_.LeaveBulkMode();
}
