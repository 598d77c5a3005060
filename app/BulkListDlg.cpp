/*
 * Shows the bulk file's songs and styles in one list, refilled from the shared state at each
 * switch of kind.
 */
#include "BulkListDlg.h"

CBulkListDlg::CBulkListDlg(const CAppState& state) : state_(state) {
  list_.onSelectionChange = [this] { selectedIndex_ = list_.GetCurSel(); };
  FillFileEntryList(list_, state_, 0, mode_);
}

void CBulkListDlg::SwitchMode() {
  if (mode_ == EItemKind::Song) {
    mode_ = EItemKind::Style;
  } else {
    mode_ = EItemKind::Song;
    // Style index 19 is also a song, but 20 to 63 are not and fall back to 0.
    if (selectedIndex_ >= kSongCount) selectedIndex_ = 0;
  }
  FillFileEntryList(list_, state_, selectedIndex_, mode_);
}
