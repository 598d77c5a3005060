#include "SmfSendDlg.h"

#include <cstdio>
#include <string>

#include "ControlPanelDlg.h"
#include "DeviceNumbers.h"
#include "DialogTexts.h"
#include "MessageTexts.h"
#include "ShownNumber.h"

CSmfSendDlg::CSmfSendDlg(std::string path, CAppState& state, IDeviceOperations& device, IAppFrontEnd& frontEnd)
    : path_(std::move(path)), state_(state), device_(device), frontEnd_(frontEnd) {
  // SelectSong changes only the list; this callback carries the choice over to selectedSong_. It
  // captures this, so the dialog must stay at its address.
  list_.onSelectionChange = [this] { selectedSong_ = list_.GetCurSel(); };
  FillEntryList(list_, state_, 0, EntryKind::Songs);
  frontEnd_.RepaintMainWindow();
  Encode();
}

void CSmfSendDlg::Encode() {
  std::unique_ptr<CNotice> notice = frontEnd_.ShowNotice(NoticeKind::Convert);
  song_ = device_.EncodeSmfFile(path_);
  // A failed encoding counts as 0 blocks, which SendSmfSong refuses before it touches song_.
  songSize_ = song_ ? song_->CountSongBlocks() : 0;
}

std::string CSmfSendDlg::FileName() const {
  size_t cut = path_.find_last_of("/\\");
  return cut == std::string::npos ? path_ : path_.substr(cut + 1);
}

std::string CSmfSendDlg::FileSizeText() const {
  char percent[24];
  std::snprintf(percent, sizeof percent, "%.1f", songSize_ * 0.1);
  return Format(kCaptionFileSize, {{"percent", std::string_view(percent)}});
}

void CSmfSendDlg::FileSelect() {
  std::optional<std::string> chosen = frontEnd_.ChooseFile(kOpenSmfChooser);
  // A cancelled choice keeps the old path and its encoded song.
  if (!chosen) return;
  path_ = *chosen;
  frontEnd_.RepaintMainWindow();
  Encode();
}

void CSmfSendDlg::LumoControl() {
  if (!device_.RequestSongList(state_.DeviceSongList)) return;
  {
    CControlPanelDlg panel(state_, device_, frontEnd_);
    frontEnd_.ShowControlPanelDlg(panel);
  }
  // The panel may have altered the songs. If this request fails, the list and the selection stay
  // as they were.
  if (device_.RequestSongList(state_.DeviceSongList)) {
    selectedSong_ = 0;
    FillEntryList(list_, state_, 0, EntryKind::Songs);
  }
}

bool CSmfSendDlg::SendSmfSong() {
  if (songSize_ == 0) {
    frontEnd_.ShowMessage(Tr(kNoDataToBeSent), Tr(kCaptionQuery));
    return false;
  }
  // The song now in the slot gives its memory back.
  const int32_t room = FreeMemory() + EntrySize(state_.DeviceSongList.data(), selectedSong_);
  if (songSize_ > room) {
    frontEnd_.ShowMessage(Tr(kFileSizeTooLarge), Tr(kCaptionQuery));
    // The MIDI file itself may be small: what does not fit is the song made of it.
    frontEnd_.ShowMessageDetail(Format(kMessageSongNeedsFree, {{"needed", songSize_},
                                                                {"memory", kDeviceMemoryBlocks},
                                                                {"free", room},
                                                                {"number", ShownNumber(selectedSong_)}}));
    return false;
  }
  const int32_t replacedSize = EntrySize(state_.DeviceSongList.data(), selectedSong_);
  const bool ready = replacedSize == 0 ? frontEnd_.AskReady(ReadyQuestion::SmfSend)
                                       : frontEnd_.AskReadyToReplace(
                                             ReadyQuestion::SmfSend,
                                             ReplacesNotice(EntryKind::Songs, selectedSong_, SelectedName()));
  if (!ready) return false;

  {
    std::unique_ptr<CNotice> progress = frontEnd_.ShowNotice(NoticeKind::SendProgress);
    frontEnd_.SetCursor(CursorKind::Wait);
    const int32_t total = song_->CountSongBlocks();
    progress->SetRange(0, total);
    progress->SetPos(0);
    int32_t counter = 1;
    // Unacknowledged: the 60 ms after each block is what keeps the device's buffer from overrunning.
    for (const std::vector<uint8_t>& block : song_->SongBlocks(selectedSong_)) {
      // Asked to stop: the send ends between two blocks and nothing is reported as sent. After
      // its first block the slot's old song is gone and the blocks there are only the start of
      // this one, which the device would play as a song: the slot is cleared and the user told.
      if (device_.StopSignal() != 0) {
        frontEnd_.SetCursor(CursorKind::Arrow);
        if (counter > 1) {
          progress.reset();
          device_.ClearSong(selectedSong_);
          frontEnd_.ShowMessage(Format(kMessageStoppedClearedSmf, {{"number", ShownNumber(selectedSong_)}}));
        }
        return false;
      }
      // A port that refused a block has lost the song: nothing after it can make it whole.
      if (!device_.SendSysEx(block)) {
        frontEnd_.SetCursor(CursorKind::Arrow);
        frontEnd_.ShowMessage(Tr(kMessageNoIdentityReply));
        return false;
      }
      device_.DelayMs(60);
      progress->SetPos(counter++);
    }
    progress->SetPos(total);
    device_.DelayMs(400);
    frontEnd_.SetCursor(CursorKind::Arrow);
  }
  frontEnd_.ShowCompletion(CompletionNotice::SmfSent);

  if (device_.RequestSongList(state_.DeviceSongList)) FillEntryList(list_, state_, selectedSong_, EntryKind::Songs);
  return true;
}
