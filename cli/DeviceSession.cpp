#include "DeviceSession.h"

#include "MessageTexts.h"
#include "StopSignals.h"

CDeviceSession::CDeviceSession(CCliContext& cliContext)
    : context(cliContext), frontEnd(cliContext), link(state, frontEnd), commands(state, link, frontEnd, ports) {
  // Messages of the conversions (such as running out of memory) count as failures too.
  SetCurrentFrontEnd(&frontEnd);
}

CDeviceSession::~CDeviceSession() {
  if (open_) {
    link.ExitBulkMode();
    link.UnloadPortLibrary();
  }
  SetCurrentFrontEnd(&context.frontEnd);
}

int CDeviceSession::Open(bool holdPorts) {
  CLumo8App app(state, link, settings);
  if (!app.StartUp(ports)) {
    frontEnd.ShowMessage(Format(kMessageCannotLoadPortLibrary, {{"file", CDeviceLink::PortLibraryPath()}}));
    return 0;
  }
  open_ = true;
  ApplyPortOptions(context.options, state.PortSelection, ports);
  // Ctrl+C, SIGTERM and SIGHUP from here on end a transfer cleanly instead of the process.
  link.SetStopRequest(CStopSignals::Install());
  if (holdPorts && !link.HoldPorts()) return 0;
  return 1;
}

void ApplyPortOptions(const CCliOptions& options, CPortSelection& selection, const IPortList& ports) {
  if (!options.port.empty()) selection.inName = selection.outName = options.port;
  if (!options.in.empty()) selection.inName = options.in;
  if (!options.out.empty()) selection.outName = options.out;
  ResolvePortNames(selection, ports);
}
