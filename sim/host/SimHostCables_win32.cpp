/*
 * Turns console control events into a set event that ends the port's wait, and opens the
 * named-pipe cable behind the common interface.
 */
#include "SimHostCables.h"

#include <windows.h>

#include <atomic>

#include "PipeBackend.h"
#include "PipePort.h"

namespace {

// Atomic because the system runs the control handler on a thread of its own.
std::atomic<HANDLE> g_wake{nullptr};

BOOL WINAPI OnControlEvent(DWORD) {
  if (HANDLE wake = g_wake.load()) ::SetEvent(wake);
  // TRUE marks the event as handled, so the default handler does not end the process.
  return TRUE;
}

}  // namespace

bool InstallStopWake(SimWakeHandle& wake, std::string& error) {
  // Manual reset: once set it stays set, so a stop requested between two waits is not lost.
  HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!event) {
    error = "cannot create an event";
    return false;
  }
  g_wake = event;
  ::SetConsoleCtrlHandler(OnControlEvent, TRUE);
  wake = event;
  return true;
}

std::unique_ptr<ISimHostPort> OpenSimulatorCable(const std::string& name, std::string& listening, std::string& error) {
  auto pipe = std::make_unique<CPipePort>();
  if (!pipe->Open(MidiPipeFolder(), name, error)) return nullptr;
  listening = "listening " + pipe->Path();
  return pipe;
}

// WinMM has no virtual ports: a program cannot offer a port of its own to the others.
std::unique_ptr<ISimHostPort> OpenSystemPorts(const std::string&, std::string&, std::string& error) {
  error = "no system MIDI service with virtual ports on Windows: use the simulator's own port";
  return nullptr;
}
