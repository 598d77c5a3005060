#include "SmfImportReport.h"

namespace {

void Add(std::vector<std::string>& lines, int32_t count, const char* one, const char* many) {
  if (count == 1) lines.push_back(std::string("1 ") + one);
  if (count > 1) lines.push_back(std::to_string(count) + " " + many);
}

// " at offset 23", " at offsets 23, 31", " at offsets 1, 2, ... 8 and 4 more".
std::string Offsets(const CSmfReadFlaws& flaws, ESmfReadFlaw kind) {
  const std::vector<uint64_t>& offsets = flaws.Offsets(kind);
  std::string text = offsets.size() == 1 ? " at offset " : " at offsets ";
  for (size_t i = 0; i < offsets.size(); ++i) text += (i ? ", " : "") + std::to_string(offsets[i]);
  const int64_t more = flaws.Count(kind) - static_cast<int64_t>(offsets.size());
  if (more > 0) text += " and " + std::to_string(more) + " more";
  return text;
}

void AddFlaw(std::vector<std::string>& lines, const CSmfReadFlaws& flaws, ESmfReadFlaw kind, const char* one,
             const char* many) {
  const int64_t count = flaws.Count(kind);
  if (count == 0) return;
  lines.push_back((count == 1 ? std::string("1 ") + one : std::to_string(count) + " " + many) + Offsets(flaws, kind));
}

}  // namespace

std::vector<std::string> CSmfImportReport::Lines() const {
  std::vector<std::string> lines;
  AddFlaw(lines, readFlaws, ESmfReadFlaw::StrayByte, "stray real-time byte skipped", "stray real-time bytes skipped");
  AddFlaw(lines, readFlaws, ESmfReadFlaw::BadDataByte, "channel message with a data byte of 0x80 or more skipped",
          "channel messages with a data byte of 0x80 or more skipped");
  AddFlaw(lines, readFlaws, ESmfReadFlaw::LongNumber, "event with a variable-length number of over 4 bytes skipped",
          "events with a variable-length number of over 4 bytes skipped");
  AddFlaw(lines, readFlaws, ESmfReadFlaw::Unreadable, "track skipped from an event that cannot be read",
          "tracks skipped from an event that cannot be read");
  AddFlaw(lines, readFlaws, ESmfReadFlaw::CutShort, "track cut short where the file ends",
          "tracks cut short where the file ends");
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
