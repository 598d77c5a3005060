#pragma once
// The simulator's cables on this system, and what wakes its loop for a stop.

#include <memory>
#include <string>

#include "SimHostPort.h"

// Makes SIGTERM and SIGINT (on Windows the console's control events) set the wake handle
// instead of ending the process; false with error when that cannot be set up.
bool InstallStopWake(SimWakeHandle& wake, std::string& error);
// The simulator's own cable called `name` in the simulator folder: a Unix-domain socket, on
// Windows a pair of named pipes. `listening` is the line to print once it listens.
std::unique_ptr<ISimHostPort> OpenSimulatorCable(const std::string& name, std::string& listening, std::string& error);
// Virtual ports on the system's MIDI service, where the system has them.
std::unique_ptr<ISimHostPort> OpenSystemPorts(const std::string& name, std::string& listening, std::string& error);
