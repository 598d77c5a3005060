/*
 * Turns stop signals into a byte on a pipe, whose read end the port's wait watches, and opens the
 * socket or system port behind the common interface.
 */
#include "SimHostCables.h"

#include <signal.h>
#include <unistd.h>

#include "SocketPort.h"
#include "SystemPort.h"

namespace {

int wakeWrite = -1;

// A signal handler may call only async-signal-safe functions; write is one of them.
void OnStopSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(wakeWrite, &byte, 1);
}

}  // namespace

bool InstallStopWake(SimWakeHandle& wake, std::string& error) {
  int fds[2];
  if (pipe(fds) != 0) {
    error = "cannot create a pipe";
    return false;
  }
  // Set before the handlers are installed, so that a signal arriving at once finds a valid
  // descriptor.
  wakeWrite = fds[1];
  wake = fds[0];
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  // Writing to a connection whose reader has gone then fails with an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);
  return true;
}

std::unique_ptr<ISimHostPort> OpenSimulatorCable(const std::string& name, std::string& listening, std::string& error) {
  auto socket = std::make_unique<CSocketPort>();
  if (!socket->Open(CSocketPort::SocketFolder(), name, error)) return nullptr;
  listening = "listening " + socket->Path();
  return socket;
}

std::unique_ptr<ISimHostPort> OpenSystemPorts(const std::string& name, std::string& listening, std::string& error) {
  auto system = std::make_unique<CSystemPort>();
  if (!system->Open(name, error)) return nullptr;
  listening = "listening MIDI IN Port \"" + system->InPortName() + "\", MIDI OUT Port \"" + system->OutPortName() + "\"";
  return system;
}
