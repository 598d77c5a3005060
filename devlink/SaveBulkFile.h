#pragma once

#include <cstdint>

// A save stops once the dump is four times as long as the device's memory could ever need.
inline constexpr int32_t kMostDumpRecords = 4000;
// A save asks for the dump this often before it gives up on one that keeps coming short.
inline constexpr int kDumpTries = 3;
