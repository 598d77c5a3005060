/*
 * Keeps one process-wide port pair, replaced whole and returned by copy.
 */
#include "DeviceLinkPorts.h"

namespace {
CDeviceLinkPorts g_ports;
}

void SetDeviceLinkPorts(int32_t inDevice, int32_t outDevice) { g_ports = {inDevice, outDevice}; }

CDeviceLinkPorts DeviceLinkPorts() { return g_ports; }
