#include "NotePartners.h"

#include <array>

#include "PtrBlock.h"
#include "SmfEvent.h"

namespace {

constexpr int kKeys = 256;  // a key is a data byte, and odd files put any byte there

bool StartsNote(const CSmfEvent& event) { return event.GetKind() == 0x90 && event.GetData2() != 0; }

bool EndsNote(const CSmfEvent& event) {
  return event.GetKind() == 0x80 || (event.GetKind() == 0x90 && event.GetData2() == 0);
}

}  // namespace

std::vector<int32_t> FindNotePartners(const CPtrBlock& events) {
  const int32_t count = events.GetCount();
  std::vector<const CSmfEvent*> list(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) list[i] = static_cast<const CSmfEvent*>(events.GetAt(i));

  // The free note-offs of each key in list order, laid out key after key.
  std::array<int32_t, kKeys + 1> start{};
  for (const CSmfEvent* event : list)
    if (EndsNote(*event) && event->GetPairedMark() == 0) ++start[event->GetData1() + 1];
  for (int key = 0; key < kKeys; ++key) start[key + 1] += start[key];
  std::vector<int32_t> offs(static_cast<size_t>(start[kKeys]));
  std::array<int32_t, kKeys> fill{};
  for (int key = 0; key < kKeys; ++key) fill[key] = start[key];
  for (int32_t i = 0; i < count; ++i)
    if (EndsNote(*list[i]) && list[i]->GetPairedMark() == 0) offs[fill[list[i]->GetData1()]++] = i;

  // Note-ons come in list order, so a free note-off before the current note-on can never be
  // taken by a later one either: each key's cursor only moves forward.
  std::array<int32_t, kKeys> next = {};
  for (int key = 0; key < kKeys; ++key) next[key] = start[key];
  std::vector<int32_t> partner(static_cast<size_t>(count), -1);
  for (int32_t i = 0; i < count; ++i) {
    if (!StartsNote(*list[i])) continue;
    const int key = list[i]->GetData1();
    int32_t& cursor = next[key];
    while (cursor < start[key + 1] && offs[cursor] < i) ++cursor;
    if (cursor < start[key + 1]) partner[i] = offs[cursor++];
  }
  return partner;
}
