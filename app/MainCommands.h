#pragma once
// The six commands of the main window, each a fixed road through the device link, the
// conversions and the dialogs. Where a road ends early after a successful connect it leaves the
// ports open on purpose: the next connect starts over with the same ports.

#include <functional>
#include <string>

#include "AppFrontEnd.h"
#include "AppState.h"
#include "DeviceOperations.h"
#include "PortList.h"

class CMainCommands {
 public:
  CMainCommands(CAppState& state, IDeviceOperations& device, IAppFrontEnd& frontEnd, const IPortList& ports)
      : state_(state), device_(device), frontEnd_(frontEnd), ports_(ports) {}

  void OnDeviceSetup();
  void OnLumoControl();
  void OnSaveLumoData();
  void OnSendLumoData();
  // A bulk file opened from the desktop (command line, drop, File > Open): shown in the list
  // viewer without a word to the device; its "Send..." goes on as Send LUMO Data with the file
  // chosen.
  void OnOpenBulkFile(const std::string& path);
  void OnConvertToSmf();
  void OnSendSmf();

  // Send LUMO Data of one song or pattern from a bulk file the program made (a library item as
  // number 1): no file chooser and no send choice, the rest of the road as in OnSendLumoData.
  void OnSendBulkItemFile(const std::string& path, EItemKind kind);

  // Called with the file's path after Save LUMO Data wrote a whole backup (the library adds it).
  std::function<void(const std::string&)> onBulkFileSaved;

 private:
  // Send LUMO Data from the file check on; false where the road ends without leaving bulk mode
  // (the device did not answer a list request).
  bool SendLumoDataFile(const std::string& path);

  CAppState& state_;
  IDeviceOperations& device_;
  IAppFrontEnd& frontEnd_;
  const IPortList& ports_;
};
