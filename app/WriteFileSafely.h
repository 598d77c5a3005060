#pragma once
// Writes a whole file beside its target and renames it over the target, so a failure never
// damages an existing file and leaves nothing behind.

#include <cstdint>
#include <string>
#include <vector>

// Null when the file was written, else what to tell the user.
const char* WriteFileSafely(const std::string& path, const std::vector<uint8_t>& bytes);
