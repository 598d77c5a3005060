#pragma once
// Reads a Standard MIDI File and turns it into one device song.
//
// Device tracks: 0-15 from the sixteen channel lists (track 0 also takes the System Exclusive
// events of the first track chunk), 18 the tempo changes, 19 the time signatures after a 4/4 at
// tick 0; 16 and 17 stay empty. Events the device cannot hold are dropped without a word.

#include <cstdint>
#include <string>

class CSmfEventList;
class CSongData;
struct CSmfImportReport;

// Replaces the contents of `song` with the file at `path`. 0 when the file cannot be read (the
// song is then empty, so an older file's song is never mistaken for this one) or when memory runs
// out; a file that is not a MIDI file gives 1 and an empty song. `report`, when given, is filled
// with what was left out.
// A file larger than kMaxSmfFileBytes is refused before it is read, with a message.
int EncodeSmfFile(const std::string& path, CSongData& song, CSmfImportReport* report = nullptr);

// A song fills at most 1000 blocks of 128 bytes; a MIDI file a hundred times that size holds far
// more than any song can take, and reading it would only cost memory.
constexpr int64_t kMaxSmfFileBytes = int64_t{16} << 20;

// The collecting steps over the conductor list (System Exclusive and meta events of the first
// track chunk). Each clears `out` first; 0 when an append fails.
// Tempo changes; the last one at tick 0 becomes the song's tempo.
int CollectTempoEvents(const CSmfEventList& conductor, CSmfEventList& out, CSongData& song);
// Time signatures; one at tick 0 sets the song's, and a 4/4 at tick 0 is not listed.
int CollectTimeSignatureEvents(const CSmfEventList& conductor, CSmfEventList& out, CSongData& song);
int CollectSysExEvents(const CSmfEventList& conductor, CSmfEventList& out);
// The last sequence or track name becomes the song's name; without one it stays unset.
void TakeSongName(const CSmfEventList& conductor, CSongData& song);
