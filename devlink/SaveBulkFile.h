#pragma once

#include <string>

#include "BulkFileLayout.h"
#include "FrontEnd.h"

// A save stops once the dump is four times as long as the device's memory could ever need.
inline constexpr int32_t kMostDumpRecords = 4000;

// Receives the song list, the pattern list (into the two device tables) and the all-data dump and
// stores them as a bulk file. The file appears only when the whole backup arrived; on any failure
// the user is told why and an existing file of that name is left as it was. 1 saved / 0 not.
int SaveBulkFile(IFrontEnd& owner, const std::string& fileName, CSongListArea& deviceSongList,
                 CPatternListArea& devicePatternList);
