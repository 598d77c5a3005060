#pragma once

#include <string>

#include "BulkFileLayout.h"
#include "FrontEnd.h"

// Loads a bulk file's two list areas (with the 16 bytes after each list). 0 after telling the
// owner why when the file cannot be read or is too short to hold any record.
int ReadBulkFileLists(IFrontEnd& owner, const std::string& fileName, CSongListArea& songList,
                      CPatternListArea& patternList);
