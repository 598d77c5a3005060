#pragma once
// Start-up and shut-down of the program as far as no window is involved: binding the port
// library, the stored port names and switching the device's bulk mode off at the end.

#include "AppState.h"
#include "DeviceOperations.h"
#include "PortList.h"
#include "SettingsFile.h"

class IPortLibrary {
 public:
  virtual ~IPortLibrary() = default;
  virtual int LoadPortLibrary() = 0;
  virtual void UnloadPortLibrary() = 0;
};

class CLumo8App {
 public:
  CLumo8App(CAppState& state, IPortLibrary& library, CSettingsFile& settings)
      : state_(state), library_(library), settings_(settings) {}

  // False when the port library cannot be bound: the program ends without a word.
  bool StartUp(const IPortList& ports);
  // Returns 1 when the settings were written (or nothing needed writing), 0 when writing failed.
  int ShutDown(IDeviceOperations& device);

 private:
  CAppState& state_;
  IPortLibrary& library_;
  CSettingsFile& settings_;
  bool namesRead_ = false;
};
