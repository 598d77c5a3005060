#pragma once
// One run of a device command: the port library bound, the stored ports read (and overridden by
// --port/--in/--out for this run only), the commands' road ready to go. At the end the device's
// bulk mode is switched off without waiting and the library unbound; the settings are left
// alone, since only `setup` changes them.

#include "AppState.h"
#include "CliAppFrontEnd.h"
#include "CliContext.h"
#include "DeviceLink.h"
#include "Lumo8App.h"
#include "MainCommands.h"
#include "SettingsFile.h"
#include "SystemPortList.h"

class CDeviceSession {
 public:
  explicit CDeviceSession(CCliContext& context);
  ~CDeviceSession();
  CDeviceSession(const CDeviceSession&) = delete;
  CDeviceSession& operator=(const CDeviceSession&) = delete;

  // 1 when ready; 0 after a message. With holdPorts the chosen ports are locked for the whole
  // run, so no other program of ours starts on them in between; a port another one holds ends
  // the command before a byte is sent.
  int Open(bool holdPorts = true);
  // 0 when the road ended without any message and nobody asked to stop it, else 1.
  int ExitCode() const {
    return frontEnd.MessagesShown() == 0 && link.StopSignal() == 0 ? kExitOk : kExitFailed;
  }

  CCliContext& context;
  CAppState state;
  CCliAppFrontEnd frontEnd;
  CSystemPortList ports;
  CDeviceLink link;
  CSettingsFile settings;
  CMainCommands commands;

 private:
  bool open_ = false;
};

// --port/--in/--out over the stored names, resolved again against the ports.
void ApplyPortOptions(const CCliOptions& options, CPortSelection& selection, const IPortList& ports);
