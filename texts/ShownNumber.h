#pragma once
// Songs and user styles are numbered from 1 where people see them (command-line arguments, list
// lines, window captions) and from 0 in messages, files and the program's tables. Every edge that
// meets people converts here and nowhere else.

#include <cstdint>

constexpr int32_t ShownNumber(int32_t index) { return index + 1; }
constexpr int32_t IndexOfShownNumber(int32_t shown) { return shown - 1; }
