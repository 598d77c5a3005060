#pragma once
// "SONG SELECT" of Send SMF: encodes a Standard MIDI File, shows its size against the device's
// free memory and sends it into the chosen song slot.

#include <memory>
#include <string>

#include "AppFrontEnd.h"
#include "AppState.h"
#include "DeviceOperations.h"
#include "EntryListModel.h"

class CSmfSendDlg {
 public:
  // Lists the device's songs with song 1 selected and encodes the file at `path`.
  CSmfSendDlg(std::string path, CAppState& state, IDeviceOperations& device, IAppFrontEnd& frontEnd);

  void SelectSong(int index) { list_.SetCurSel(index); }
  // "File select...": another file replaces the first one's song.
  void FileSelect();
  // "LUMO Control".
  void LumoControl();
  // "Send >>". True when the song went out.
  bool SendSmfSong();

  const std::string& Path() const { return path_; }
  // The part of the path after its last separator.
  std::string FileName() const;
  int32_t SongSize() const { return songSize_; }
  int SelectedSong() const { return selectedSong_; }
  const CEntryListModel& List() const { return list_; }
  std::string SelectedName() const { return EntryName(state_.DeviceSongList.data(), selectedSong_); }
  int32_t FreeMemory() const { return ComputeFreeMemory(state_); }
  std::string FileSizeText() const;  // "File Size 1.0%"

 private:
  void Encode();

  std::string path_;
  CAppState& state_;
  IDeviceOperations& device_;
  IAppFrontEnd& frontEnd_;
  CEntryListModel list_;
  int selectedSong_ = 0;
  std::unique_ptr<IEncodedSong> song_;
  int32_t songSize_ = 0;
};
