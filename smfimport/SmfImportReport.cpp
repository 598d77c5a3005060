#include "SmfImportReport.h"

namespace {

void Add(std::vector<std::string>& lines, int32_t count, const char* one, const char* many) {
  if (count == 1) lines.push_back(std::string("1 ") + one);
  if (count > 1) lines.push_back(std::to_string(count) + " " + many);
}

}  // namespace

std::vector<std::string> CSmfImportReport::Lines() const {
  std::vector<std::string> lines;
  Add(lines, noteOnsWithoutNoteOff, "note-on without a note-off", "note-ons without a note-off");
  Add(lines, eventsNotStored, "event of a kind the device does not store",
      "events of kinds the device does not store");
  Add(lines, firstTrackChannelEvents, "channel event of the first track", "channel events of the first track");
  Add(lines, tracksBeyondSeventeenth, "track beyond the seventeenth", "tracks beyond the seventeenth");
  Add(lines, eventsOfTracksBeyondSeventeenth, "event of tracks beyond the seventeenth",
      "events of tracks beyond the seventeenth");
  Add(lines, tempoValuesClamped, "tempo value clamped", "tempo values clamped");
  Add(lines, timeSignaturesDropped, "time signature dropped", "time signatures dropped");
  if (nameCut) lines.push_back("the name \"" + fullName + "\" cut to 8 characters");
  return lines;
}
