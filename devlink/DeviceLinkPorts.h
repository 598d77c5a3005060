#pragma once
// The MIDI ports a device link opens: the device numbers of the chosen IN and OUT ports
// (kNoDevice, -1, when none). The program sets them from its port selection at start-up and
// whenever the user picks other ports.

#include <cstdint>

struct CDeviceLinkPorts {
  int32_t inDevice = -1;
  int32_t outDevice = -1;
};
