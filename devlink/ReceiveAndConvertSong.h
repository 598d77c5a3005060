#pragma once

#include <string>

#include "BulkFileLayout.h"
#include "FrontEnd.h"

// Fetches device song `song` (0-19) as a song dump and writes it as a Standard MIDI File at
// path, with the voice data header when addKqHeader is non-zero. The song's size in
// deviceSongList says how many blocks must come. The file appears only when the whole song
// arrived and was written; an existing file of that name is otherwise left as it was.
// 1 written / 0 not (the user has been told why, except for a failed write).
int ReceiveAndConvertSong(IFrontEnd& owner, const std::string& path, int song,
                          const CSongListArea& deviceSongList, int addKqHeader);
