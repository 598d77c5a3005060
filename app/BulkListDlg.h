#pragma once
// "LUMO8 BULK ALL": the songs and user styles of the bulk file about to be sent, to look at only.

#include <string>

#include "AppState.h"
#include "EntryListModel.h"
#include "MessageTexts.h"

class CBulkListDlg {
 public:
  explicit CBulkListDlg(const CAppState& state);

  void SelectEntry(int index) { list_.SetCurSel(index); }
  // The selection carries over between the kinds where the other kind has that entry.
  void SwitchMode();

  EntryKind Mode() const { return mode_; }
  int SelectedIndex() const { return selectedIndex_; }
  const CEntryListModel& List() const { return list_; }
  std::string SelectedName() const { return EntryName(FileTable(state_, mode_), selectedIndex_); }
  const char* ModeButtonLabel() const { return mode_ == EntryKind::Songs ? Tr(kButtonUserStyles) : Tr(kButtonSongs); }

 private:
  const CAppState& state_;
  CEntryListModel list_;
  int selectedIndex_ = 0;
  EntryKind mode_ = EntryKind::Songs;
};
