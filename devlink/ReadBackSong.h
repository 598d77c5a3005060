#pragma once
// Reading back what was sent: the device is asked for one song again (CLumo8Link::ReadBackSong)
// and its blocks are compared with the blocks that went out.

#include <string>
#include <vector>

#include "DiffBulkFiles.h"

// "verified" when the two lists are equal, otherwise where they part: "block 3 differs", or, when
// one list is the start of the other, "the device holds 5 blocks, 6 were sent".
std::string DescribeReadBack(const std::vector<CBlockBytes>& sent, const std::vector<CBlockBytes>& received);
