#pragma once
// "SONG SELECT" before Convert to SMF: which device song to convert.

#include <string>

#include "AppState.h"
#include "EntryListModel.h"
#include "FrontEnd.h"

class CConvertSelectDlg {
 public:
  // Opens with song 1 selected.
  CConvertSelectDlg(const CAppState& state, IFrontEnd& frontEnd);

  void SelectEntry(int index) { list_.SetCurSel(index); }
  // "Convert...": true when the dialog may end with a conversion, which it may only for a song
  // that holds data; otherwise it says so and stays open. Exit, Escape and the close box end it
  // without one.
  bool Convert();

  int SelectedIndex() const { return selectedIndex_; }
  const CEntryListModel& List() const { return list_; }
  std::string SelectedName() const { return EntryName(state_.DeviceSongList.data(), selectedIndex_); }

 private:
  const CAppState& state_;
  IFrontEnd& frontEnd_;
  CEntryListModel list_;
  int selectedIndex_ = 0;
};
