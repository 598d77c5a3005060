#pragma once
// What a file brings into the library: each song and user style with its blocks moved to slot 0.

#include <cstdint>
#include <span>
#include <vector>

#include "LibraryItem.h"

// Every song and style of a bulk file that holds blocks (list entry and blocks as the file has
// them), in list order. `source` gives the path and file time; the slot is filled in.
std::vector<CLibraryCandidate> BulkFileCandidates(std::span<const uint8_t> file, const CLibrarySource& source);

// One song from its blocks, in whichever slot they were addressed to; `listName` is used when the
// song's header carries no name.
CLibraryCandidate SongCandidate(CItemBlocks blocks, const CLibrarySource& source, const std::string& listName = {});
