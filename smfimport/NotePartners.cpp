#include "NotePartners.h"

#include <array>

#include "PtrBlock.h"
#include "SmfEvent.h"
#include "SmfEventStore.h"

namespace {

constexpr int kKeys = 256;  // a key is a data byte, and odd files put any byte there
constexpr int32_t kNone = -1;

template <typename Event>
bool StartsNote(const Event& event) {
  return event.GetKind() == 0x90 && event.GetData2() != 0;
}

template <typename Event>
bool EndsNote(const Event& event) {
  return event.GetKind() == 0x80 || (event.GetKind() == 0x90 && event.GetData2() == 0);
}

// Each note-on taking the first free note-off after it, in list order, pairs the same events as
// handing each free note-off to the earliest note-on of its key still waiting before it: both
// keep the pairs in order and leave no note-off free between a waiting note-on and its partner.
// The second needs one pass and a queue per key.
template <typename EventAt>
std::vector<int32_t> FindPartners(int32_t count, EventAt&& eventAt) {
  std::vector<int32_t> partner(static_cast<size_t>(count), kNone);
  std::vector<int32_t> nextWaiting(static_cast<size_t>(count), kNone);
  std::array<int32_t, kKeys> first;
  std::array<int32_t, kKeys> last;
  first.fill(kNone);
  last.fill(kNone);
  for (int32_t i = 0; i < count; ++i) {
    const auto& event = eventAt(i);
    const int key = event.GetData1();
    if (StartsNote(event)) {
      if (last[key] == kNone) first[key] = i;
      else nextWaiting[last[key]] = i;
      last[key] = i;
    } else if (EndsNote(event) && event.GetPairedMark() == 0 && first[key] != kNone) {
      partner[first[key]] = i;
      first[key] = nextWaiting[first[key]];
      if (first[key] == kNone) last[key] = kNone;
    }
  }
  return partner;
}

}  // namespace

std::vector<int32_t> FindNotePartners(const CPtrBlock& events) {
  return FindPartners(events.GetCount(), [&](int32_t i) -> const CSmfEvent& {
    return *static_cast<const CSmfEvent*>(events.GetAt(i));
  });
}

namespace {

// A stored record asked only what the pairing asks, straight from the record: the data bytes of
// a System Exclusive event are never looked at, as it neither starts nor ends a note.
class CRecordNote {
 public:
  explicit CRecordNote(const CSmfStoredEvent& record) : record_(record) {}
  uint8_t GetKind() const { return record_.status < 0xF0 ? static_cast<uint8_t>(record_.status & 0xF0) : record_.status; }
  uint8_t GetData1() const { return record_.data[0]; }
  uint8_t GetData2() const { return record_.data[1]; }
  int16_t GetPairedMark() const { return record_.data[2]; }

 private:
  const CSmfStoredEvent& record_;
};

}  // namespace

std::vector<int32_t> FindNotePartners(const CSmfEventList& events) {
  const CSmfStoredEvent* records = events.Records();
  const uint32_t* numbers = events.Numbers();
  return FindPartners(events.GetCount(), [=](int32_t i) { return CRecordNote(records[numbers[i]]); });
}
