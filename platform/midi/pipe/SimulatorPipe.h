#pragma once
// Windows only: the named pipes of a simulator called `name` in a simulator folder, shared by the
// simulator (which makes them) and the port backend (which connects). A pipe carries one
// direction, so a port that only sends never has the device's output pile up unread.

#include <windows.h>

#include <string>

enum class SimulatorPipeDirection {
  kToDevice,    // the device's MIDI IN: the programs write, the simulator reads
  kFromDevice,  // the device's MIDI OUT: the simulator writes, the programs read
};

// The file in the folder that names a running simulator.
std::string SimulatorMarkerPath(const std::string& folder, const std::string& name);
// \\.\pipe\lumodesk-midi-<folder hash>-<name>-in|out: unique per folder, as the socket's path is.
std::wstring SimulatorPipeName(const std::string& folder, const std::string& name, SimulatorPipeDirection direction);
// The folder spelled one way (absolute, links resolved), whatever way it was given.
std::string CanonicalSimulatorFolder(const std::string& folder);
// 1 when the process at the other end of a connected pipe runs as this user: anyone may make a
// pipe of any name first, and our bytes must not go to someone else's.
bool PipePeerIsOurUser(HANDLE pipe, bool peerIsServer);
