#pragma once

#include <string>

#include "BulkFileLayout.h"
#include "FrontEnd.h"

// Replays every record of a bulk file to the device, after the send-all preamble: each record's
// message up to its F7. 1 when the file was read to its end; 0 (after telling owner) when it
// cannot be opened or verify finds anything in it, and then nothing is sent.
int SendBulkFile(IFrontEnd& owner, const std::string& fileName);
// SendBulkFile's check alone, for a road that asks its questions only of a file that may go:
// 1 when verify finds nothing in it; 0 after telling owner (the message and the first finding).
int CheckBulkFileForSend(IFrontEnd& owner, const std::string& fileName);

enum class BulkItemKind { Song = 0, Pattern = 1 };

// Sends the data blocks of song or pattern `index` of a bulk file as song or pattern `target` of
// the device (both 0-based). The progress range is the item's size in the file's own lists.
// Refused (0, nothing sent) when the file holds fewer of its blocks than that size or a damaged one.
int SendBulkItem(IFrontEnd& owner, const std::string& fileName, BulkItemKind kind, int index,
                 int target, const CSongListArea& fileSongList, const CPatternListArea& filePatternList);
