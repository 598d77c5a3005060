#pragma once
// Reading back what was sent: the device is asked for one song again and its blocks are compared
// with the blocks that went out.

#include <string>
#include <vector>

#include "DiffBulkFiles.h"
#include "FrontEnd.h"

// Connects, asks the device for song 0-19 and collects the data blocks of its dump (158 bytes
// each, in the order they came), then leaves bulk mode. 1 when the dump ended; 0 after telling
// owner why.
int ReadBackSong(IFrontEnd& owner, int song, std::vector<CBlockBytes>& blocks);

// "verified" when the two lists are equal, otherwise where they part: "block 3 differs", or, when
// one list is the start of the other, "the device holds 5 blocks, 6 were sent".
std::string DescribeReadBack(const std::vector<CBlockBytes>& sent, const std::vector<CBlockBytes>& received);
