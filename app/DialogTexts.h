#pragma once
// Dialog texts that carry a number; the fixed texts are in MessageTexts.h.

#include "MessageTexts.h"

#include <cstdint>
#include <string>

// "LUMO8 Free Memory 12.5%" from tenths of a percent.
std::string FreeMemoryText(int32_t freeMemory);
