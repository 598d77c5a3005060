#pragma once
// "LUMO BULK SONG" and "LUMO BULK PATTERN": copy one entry of a bulk file into a chosen slot of
// the device, as often as the user likes before "Exit".

#include <string>

#include "AppFrontEnd.h"
#include "AppState.h"
#include "DeviceOperations.h"
#include "EntryListModel.h"
#include "MessageTexts.h"
#include "SongNotes.h"

class CBulkItemSendDlg {
 public:
  void SelectSource(int index) { source_.SetCurSel(index); }
  void SelectDestination(int index) { destination_.SetCurSel(index); }
  // The send button; its ready question names the entry a send into an occupied slot replaces.
  // True when the entry went out and the device took it without a message.
  bool Send();
  // Free memory is what the size check uses; it is taken when the dialog paints.
  void Paint() { freeMemory_ = ComputeFreeMemory(state_); }
  // The chosen source song's notes, for its piano roll; false after the dialog's front end was told why.
  bool SourceSongNotes(CSongNotes& notes);

  EntryKind Kind() const { return kind_; }
  const std::string& Path() const { return path_; }
  int SourceIndex() const { return sourceIndex_; }
  int DestinationIndex() const { return destinationIndex_; }
  const CEntryListModel& SourceList() const { return source_; }
  const CEntryListModel& DestinationList() const { return destination_; }
  std::string SourceName() const { return EntryName(FileTable(state_, kind_), sourceIndex_); }
  std::string DestinationName() const { return EntryName(DeviceTable(state_, kind_), destinationIndex_); }
  int32_t FreeMemory() const { return freeMemory_; }
  const char* SendButtonLabel() const { return kind_ == EntryKind::Songs ? Tr(kButtonSendEntry) : Tr(kButtonSendOn); }

 protected:
  CBulkItemSendDlg(EntryKind kind, std::string path, CAppState& state, IDeviceOperations& device,
                   IAppFrontEnd& frontEnd);

 private:
  EntryKind kind_;
  std::string path_;
  CAppState& state_;
  IDeviceOperations& device_;
  IAppFrontEnd& frontEnd_;
  CEntryListModel source_;
  CEntryListModel destination_;
  int sourceIndex_ = 0;
  int destinationIndex_ = 0;
  int32_t freeMemory_ = 0;
};

class CSongSendDlg : public CBulkItemSendDlg {
 public:
  CSongSendDlg(std::string path, CAppState& state, IDeviceOperations& device, IAppFrontEnd& frontEnd)
      : CBulkItemSendDlg(EntryKind::Songs, std::move(path), state, device, frontEnd) {}
};

class CPatternSendDlg : public CBulkItemSendDlg {
 public:
  CPatternSendDlg(std::string path, CAppState& state, IDeviceOperations& device, IAppFrontEnd& frontEnd)
      : CBulkItemSendDlg(EntryKind::Patterns, std::move(path), state, device, frontEnd) {}
};
