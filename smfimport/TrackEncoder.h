#pragma once
// Turns one list of MIDI file events into one track stream of the device's song data.

#include <cstdint>
#include <vector>

class CPtrBlock;
class CSmfEventList;
class CSongData;
struct CSmfImportReport;

// Encodes `events` (CSmfEvent pointers in time order) and appends them to track stream `track`
// (0-19). An empty list writes nothing. Note-offs given to a note get paired mark 1. 1/0.
// `report`, when given, counts what the track could not hold.
int EncodeTrack(const CPtrBlock& events, CSongData& song, int track, CSmfImportReport* report = nullptr);
// The same for events of a store, whose losses the report places in the file.
int EncodeTrack(const CSmfEventList& events, CSongData& song, int track, CSmfImportReport* report = nullptr);

// Appends the wait codes that lead from tick `position` to tick `time` to track stream `track`.
int WriteWait(CSongData& song, int track, int32_t position, int32_t time);

// The wait codes from `position` to `time`, appended to `stream`: 81-9F for 1-31 ticks,
// A0 20-BF 7F for 32-4095, longer waits as pieces of 4095 and the rest. Nothing when time is not
// later than position.
void AppendWaitCodes(std::vector<uint8_t>& stream, int32_t position, int32_t time);
