#pragma once

#include <cstddef>
#include <cstdint>

// The device's checksum: the negated sum of bytes[first..last] (inclusive), low 7 bits.
uint8_t BlockChecksum(const uint8_t* bytes, size_t first, size_t last);
