#pragma once
// The program's device operations on the real device link and conversions: what the commands
// use outside of tests.

#include "AppState.h"
#include "DeviceOperations.h"
#include "FrontEnd.h"
#include "Lumo8App.h"
#include "Lumo8Link.h"
#include "PortLocks.h"
#include "StopRequest.h"

class CDeviceLink : public IDeviceOperations, public IPortLibrary {
 public:
  // Messages of the operations go to `owner`; the tables and ports are those of `state`.
  CDeviceLink(CAppState& state, IFrontEnd& owner) : state_(state), owner_(owner), link_(owner) {}

  // What long transfers poll to stop early (the program's stop signals); never stops until set.
  void SetStopRequest(IStopRequest& stop) { link_.SetStopRequest(stop); }
  // The link itself, for the port search of `detect`.
  CLumo8Link& Link() { return link_; }

  int LoadPortLibrary() override;
  void UnloadPortLibrary() override;

  // Locks the selected ports for as long as this link lives (or until ExitBulkMode), for a
  // program that is connected for its whole run. 0 after telling the user another program holds
  // one of them.
  int HoldPorts();

  // Where LoadPortLibrary looks for the port library, for the message when it is missing.
  static std::string PortLibraryPath();

  // Without a hold, the ports are locked from here to LeaveBulkMode.
  int ConnectDevice() override;
  int LeaveBulkMode() override;
  void ExitBulkMode() override;
  int RequestSongList(SongTable& list) override;
  int RequestPatternList(PatternTable& list) override;
  void ClearSong(int32_t song) override;
  void ClearUserStyle(int32_t pattern) override;
  int SaveBulkFile(const std::string& path) override;
  int CheckBulkFile(const std::string& path) override;
  int ReadBulkFileLists(const std::string& path) override;
  int SendBulkFile(const std::string& path) override;
  int CheckBulkFileForSend(const std::string& path) override;
  int SendBulkItem(const std::string& path, EItemKind kind, int32_t index, int32_t target) override;
  int ReceiveAndConvertSong(const std::string& path, int32_t song) override;
  int ReadBackSong(int32_t song, std::vector<std::vector<uint8_t>>& blocks) override;
  std::unique_ptr<IEncodedSong> EncodeSmfFile(const std::string& path) override;
  int SendSysEx(std::span<const uint8_t> message) override;
  void DelayMs(uint32_t ms) override;
  std::optional<CDetectedPorts> DetectPorts(const IPortList& ports) override;
  int StopSignal() const override { return link_.StopSignal(); }

 private:
  // The link opens the ports the selection names at the moment of the call.
  void UsePortSelection();

  // Locks the selected ports unless already held; 0 after telling the user why not.
  int LockPorts();

  CAppState& state_;
  IFrontEnd& owner_;
  CLumo8Link link_;
  CPortLocks locks_;
  bool heldForRun_ = false;
};
