#pragma once
// The command line of lumo8-sim.

#include <cstdint>
#include <string>
#include <vector>

#include "Lumo8Device.h"

struct CSimHostOptions {
  std::string name = "LUMO8 Simulator";
  std::string memoryFile;      // bulk file to start from
  std::string saveMemoryFile;  // bulk file written at the end
  std::string statsFile;       // JSON written at the end
  sim::CLumo8Options device;
  bool systemPort = false;   // virtual ports on JACK or the ALSA sequencer instead of a socket
  long long parentPid = 0;   // ends when this process ends (0: runs until stopped)
  bool help = false;
  bool version = false;
};

// False with a message when the arguments make no sense.
bool ParseSimHostOptions(const std::vector<std::string>& args, CSimHostOptions& options, std::string& error);
const char* SimHostUsage();
