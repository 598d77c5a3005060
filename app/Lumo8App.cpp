#include "Lumo8App.h"

bool CLumo8App::StartUp(const IPortList& ports) {
  if (!library_.LoadPortLibrary()) return false;
  state_.PortSelection = CPortSelection{};
  // A settings file that exists but cannot be read is left alone at the end, like one never read.
  if (settings_.Load()) {
    ReadPortNames(settings_, state_.PortSelection);
    namesRead_ = true;
  }
  ResolvePortNames(state_.PortSelection, ports);
  return true;
}

int CLumo8App::ShutDown(IDeviceOperations& device) {
  device.ExitBulkMode();
  int written = 1;
  // A start-up that ended early never read the names, so it must not overwrite them.
  if (namesRead_) {
    WritePortNames(settings_, state_.PortSelection);
    written = settings_.Save();
  }
  library_.UnloadPortLibrary();
  return written;
}
