#pragma once
// What the reader stepped over in a damaged file, and where. Files from the field carry small
// flaws (a clock byte recorded into a track, a velocity of 0xCC, an overlong number, a last track
// cut short); the reader keeps everything around them and notes each here, so an import can say
// what it left out. Counts are exact; only the first offsets of each kind are kept, so a file of
// nothing but flaws costs no more memory than a clean one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

enum class ESmfReadFlaw : uint8_t {
  StrayByte,    // a real-time byte (F8-FE) among the events or inside a channel message: skipped
  BadDataByte,  // a channel message with a damaged data value (0x80 or more): the message is skipped
  LongNumber,   // an event with a variable-length number of more than 4 bytes: the event is skipped
  CutShort,     // the file ends inside an event
  Unreadable,   // no readable events follow a flaw: the rest of its track chunk is skipped
  CutByStatus,  // a channel message whose data a status byte cut short: the message is skipped
  Resync,       // bytes that no reading makes into events, skipped up to the next readable events
  TrackMissing,  // a track chunk the header announces that the file does not hold
  // Flaws that cost nothing: what the file holds is all read.
  DamagedNoteOff,     // a note-off with a damaged velocity, kept with velocity 0: it still ends its note
  RunningAfterMeta,   // running status used again after a meta event, which the standard says cancels it
  RunningAfterSysEx,  // the same after a System Exclusive event
  HeaderLength,       // a header length field past the first track chunk, read as 6
};

class CSmfReadFlaws {
 public:
  static constexpr size_t kKinds = 12;

  // Whether the flaw leaves something of the file out of what was read.
  static constexpr bool LosesData(ESmfReadFlaw kind) { return kind < ESmfReadFlaw::DamagedNoteOff; }
  static constexpr size_t kOffsetsKept = 8;

  void Add(ESmfReadFlaw kind, uint64_t offset) {
    const auto k = static_cast<size_t>(kind);
    ++counts_[k];
    if (offsets_[k].size() < kOffsetsKept) offsets_[k].push_back(offset);
  }
  int64_t Count(ESmfReadFlaw kind) const { return counts_[static_cast<size_t>(kind)]; }
  // The file offsets of the first kOffsetsKept flaws of the kind, in file order.
  const std::vector<uint64_t>& Offsets(ESmfReadFlaw kind) const { return offsets_[static_cast<size_t>(kind)]; }
  bool Any() const {
    for (int64_t count : counts_)
      if (count) return true;
    return false;
  }
  bool AnyLoss() const {
    for (size_t k = 0; k < kKinds; ++k)
      if (counts_[k] && LosesData(static_cast<ESmfReadFlaw>(k))) return true;
    return false;
  }
  void Clear() {
    counts_.fill(0);
    for (auto& offsets : offsets_) offsets.clear();
  }

 private:
  std::array<int64_t, kKinds> counts_{};
  std::array<std::vector<uint64_t>, kKinds> offsets_{};
};
