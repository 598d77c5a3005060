#pragma once
// The numbers people give songs and user styles on the command line: 1 to these.

#include "DeviceNumbers.h"
#include "ShownNumber.h"

constexpr int kFirstShownNumber = ShownNumber(0);
constexpr int kLastShownSong = ShownNumber(kSongCount - 1);
constexpr int kLastShownStyle = ShownNumber(kPatternCount - 1);
