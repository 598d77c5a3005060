#pragma once
// The device carries 8-bit data in 7-bit bytes: 128 data bytes travel as 147 packed bytes, the
// bits read most significant first and cut into groups of seven.

#include <cstddef>
#include <cstdint>

#include "DeviceNumbers.h"

void Pack7(const uint8_t* data128, uint8_t* packed147);
// The exact inverse of Pack7; the low 5 bits of the last packed byte carry nothing.
void Unpack7(const uint8_t* packed147, uint8_t* data128);
