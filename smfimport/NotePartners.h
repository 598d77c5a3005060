#pragma once
// Which note-off ends each note-on of an event list.

#include <cstdint>
#include <vector>

class CPtrBlock;
class CSmfEventList;

// For every index of `events`, the index of the event that ends the note started there, or -1
// (also for every event that starts no note). A note-on with a velocity takes the first later
// event of the same key that is a note-off or a velocity-0 note-on and that no earlier note has
// taken and whose paired mark is still 0; channels are not compared. Runs in linear time, so
// files full of notes that never end stay fast. Marks nothing; the caller does.
std::vector<int32_t> FindNotePartners(const CPtrBlock& events);
std::vector<int32_t> FindNotePartners(const CSmfEventList& events);
