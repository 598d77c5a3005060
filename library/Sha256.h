#pragma once
// SHA-256, for the library's content hashes; small enough to keep here rather than pull in a
// cryptography library for it.

#include <array>
#include <cstddef>
#include <cstdint>

std::array<uint8_t, 32> Sha256(const uint8_t* bytes, size_t size);
