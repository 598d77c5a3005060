#pragma once
// "LUMO8 Control": the device's songs or user styles, clearing one or all of the shown kind.

#include <string>

#include "AppFrontEnd.h"
#include "AppState.h"
#include "DeviceOperations.h"
#include "EntryListModel.h"

class CControlPanelDlg {
 public:
  // Opens in song mode with song 1 selected. The device must be connected.
  CControlPanelDlg(CAppState& state, IDeviceOperations& device, IAppFrontEnd& frontEnd);

  void SelectEntry(int index) { list_.SetCurSel(index); }
  // Both ask first, naming what goes; "No" clears nothing.
  void ClearOne();   // "SONG CLEAR" / "USER STYLE CLEAR"
  void ClearAll();   // "ALL SONG CLEAR" / "ALL USER STYLE CLEAR"
  void SwitchMode(); // "USER STYLE" / "SONG"

  EItemKind Mode() const { return mode_; }
  int SelectedIndex() const { return selectedIndex_; }
  const CEntryListModel& List() const { return list_; }
  std::string SelectedName() const;
  int32_t FreeMemory() const { return ComputeFreeMemory(state_); }
  // Labels of the mode, clear-one and clear-all buttons for the current mode.
  const char* ModeButtonLabel() const;
  const char* ClearOneLabel() const;
  const char* ClearAllLabel() const;

 private:
  int RequestCurrentList();

  CAppState& state_;
  IDeviceOperations& device_;
  IAppFrontEnd& frontEnd_;
  CEntryListModel list_;
  int selectedIndex_ = 0;
  EItemKind mode_ = EItemKind::Song;
};
