#pragma once

#include <cstdint>

// A save stops once the dump is four times as long as the device's memory could ever need.
inline constexpr int32_t kMostDumpRecords = 4000;
