/*
 * Shows the device's songs or user styles and clears one or all of them. Every action follows
 * `mode_`, which picks the table, the labels and the device call. A clear checks the table last
 * received, asks the user, sends the clear commands, and then requests the list again to learn
 * what the device now holds.
 */
#include "ControlPanelDlg.h"

#include "DialogTexts.h"

CControlPanelDlg::CControlPanelDlg(CAppState& state, IDeviceOperations& device, IAppFrontEnd& frontEnd)
    : state_(state), device_(device), frontEnd_(frontEnd) {
  // Clearing and naming use this index, not the list itself, so it has to follow each change of
  // selection.
  list_.onSelectionChange = [this] { selectedIndex_ = list_.GetCurSel(); };
  FillEntryList(list_, state_, 0, mode_);
}

std::string CControlPanelDlg::SelectedName() const { return EntryName(DeviceTable(state_, mode_), selectedIndex_); }

const char* CControlPanelDlg::ModeButtonLabel() const {
  return mode_ == EntryKind::Songs ? Tr(kButtonUserStyles) : Tr(kButtonSongs);
}
const char* CControlPanelDlg::ClearOneLabel() const {
  return mode_ == EntryKind::Songs ? Tr(kButtonSongClear) : Tr(kButtonUserStyleClear);
}
const char* CControlPanelDlg::ClearAllLabel() const {
  return mode_ == EntryKind::Songs ? Tr(kButtonAllSongClear) : Tr(kButtonAllUserStyleClear);
}

// Refreshes only the table of the current mode; the other one keeps its last received contents.
// Nonzero means the list arrived.
int CControlPanelDlg::RequestCurrentList() {
  return mode_ == EntryKind::Songs ? device_.RequestSongList(state_.DeviceSongList)
                                   : device_.RequestPatternList(state_.DevicePatternList);
}

void CControlPanelDlg::ClearOne() {
  // Judged by the last received list, without asking the device.
  if (EntrySize(DeviceTable(state_, mode_), selectedIndex_) == 0) {
    frontEnd_.ShowMessage(Tr(kNoDataToBeCleared), Tr(kCaptionQuery));
    return;
  }
  if (!frontEnd_.ShowClearQuestionDlg(ClearOneQuestion(mode_, selectedIndex_, SelectedName()))) return;
  frontEnd_.SetCursor(CursorKind::Wait);
  if (mode_ == EntryKind::Songs)
    device_.ClearSong(selectedIndex_);
  else
    device_.ClearUserStyle(selectedIndex_);
  // The clear calls return nothing, so the new list is the only sign of their effect. If it does
  // not arrive, the old entries stay on show.
  if (RequestCurrentList()) FillEntryList(list_, state_, selectedIndex_, mode_);
  frontEnd_.SetCursor(CursorKind::Arrow);
}

void CControlPanelDlg::ClearAll() {
  const int32_t count = EntryCount(mode_);
  // The sum is zero only when no slot of this kind lists any blocks, so one filled slot is enough
  // to go on.
  if (TableSizeSum(DeviceTable(state_, mode_), count) == 0) {
    frontEnd_.ShowMessage(Tr(kNoDataToBeCleared), Tr(kCaptionQuery));
    return;
  }
  if (!frontEnd_.ShowClearQuestionDlg(ClearAllQuestion(mode_))) return;
  frontEnd_.SetCursor(CursorKind::Wait);
  // Every slot, also the empty ones: the device is the judge of what it holds.
  for (int32_t i = 0; i < count; ++i) {
    if (mode_ == EntryKind::Songs)
      device_.ClearSong(i);
    else
      device_.ClearUserStyle(i);
  }
  if (RequestCurrentList()) FillEntryList(list_, state_, selectedIndex_, mode_);
  frontEnd_.SetCursor(CursorKind::Arrow);
}

void CControlPanelDlg::SwitchMode() {
  mode_ = mode_ == EntryKind::Songs ? EntryKind::Patterns : EntryKind::Songs;
  // Style index 63 would lie beyond the 20 songs, so each switch starts again at the first entry,
  // before the list is filled for the new mode.
  selectedIndex_ = 0;
  FillEntryList(list_, state_, 0, mode_);
}
