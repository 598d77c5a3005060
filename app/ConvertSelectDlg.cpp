/*
 * Lets the user pick a device song and allows the conversion only if the last received list gives
 * it a size.
 */
#include "ConvertSelectDlg.h"

#include "DialogTexts.h"

CConvertSelectDlg::CConvertSelectDlg(const CAppState& state, IFrontEnd& frontEnd) : state_(state), frontEnd_(frontEnd) {
  list_.onSelectionChange = [this] { selectedIndex_ = list_.GetCurSel(); };
  FillEntryList(list_, state_, 0, EntryKind::Songs);
}

bool CConvertSelectDlg::Convert() {
  // The dialog ends only on true; on false the user can pick another song.
  if (EntrySize(state_.DeviceSongList.data(), selectedIndex_) != 0) return true;
  frontEnd_.ShowMessage(Tr(kNoDataToBeConverted), Tr(kCaptionError));
  return false;
}
