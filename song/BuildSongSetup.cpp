/*
 * Makes the events that must stand before a song's own: tempo, time signature and name, and on
 * request the voice data set-up. With the set-up, the song has to begin later, so the start tick
 * is worked out from the last set-up message and handed back as shift for the caller to apply to
 * the song's lists. Events have one owner at a time, first the set-up list and then output, and
 * any failure empties both.
 */
#include "BuildSongSetup.h"

#include "AddEventAt.h"
#include "BuildVoiceHeader.h"
#include "SmfEvent.h"
#include "SongHeaderLayout.h"
#include "TempoAndMeterEvents.h"

namespace {

constexpr int32_t kQuarter = 480;
constexpr int32_t kBar = 1920;

bool StartsAtTickZero(const CPtrBlock& list) {
  const auto* first = static_cast<const CSmfEvent*>(list.GetAt(0));
  return first && first->GetTime() == 0;
}

int AddTempoEvent(const CSongHeader& header, int32_t time, CPtrBlock& list) {
  // The header holds the tempo high byte first: 04 B0 is 1200.
  const uint32_t tempo = static_cast<uint32_t>(header[SongHeader::kTempo] << 8 | header[SongHeader::kTempo + 1]);
  const auto bytes = TempoEventBytes(tempo);
  return AddEventAt(bytes.data(), static_cast<int32_t>(bytes.size()), time, list);
}

int AddMeterEvent(const CMeter& meter, int32_t time, CPtrBlock& list) {
  const auto bytes = MeterEventBytes(meter);
  return AddEventAt(bytes.data(), static_cast<int32_t>(bytes.size()), time, list);
}

int AddNameEvent(const CSongHeader& header, int32_t time, CPtrBlock& list) {
  uint8_t bytes[3 + SongHeader::kNameLength] = {0xFF, 0x03};
  uint8_t length = 0;
  // The name ends at its first zero byte or at full length; an empty one adds no event and still
  // succeeds.
  while (length < SongHeader::kNameLength && header[SongHeader::kName + length] != 0) {
    bytes[3 + length] = header[SongHeader::kName + length];
    ++length;
  }
  if (length == 0) return 1;
  bytes[2] = length;
  return AddEventAt(bytes, 3 + length, time, list);
}

// Moves every event of the set-up into `output`, with a partial measure's time signature before
// the first event at or after `barTime`. The set-up list is left empty either way.
int AppendSetUp(CPtrBlock& setUp, CPtrBlock& output, int32_t beats, int32_t barTime) {
  // With no beats left over the song starts on a bar line and needs no partial measure.
  bool partialPlaced = beats == 0;
  const CMeter partial{beats, 4};
  int ok = 1;
  int32_t moved = 0;
  for (; ok && moved < setUp.GetCount(); ++moved) {
    auto* event = static_cast<CSmfEvent*>(setUp.GetAt(moved));
    if (!partialPlaced && event->GetTime() >= barTime) {
      ok = AddMeterEvent(partial, barTime, output);
      partialPlaced = true;
    }
    if (ok) ok = output.Append(event);
    if (!ok) break;
  }
  if (ok && !partialPlaced) ok = AddMeterEvent(partial, barTime, output);
  // moved counts the events output has taken. After a failure the one at moved still belongs to
  // the set-up, so deletion starts there; Clear then keeps the caller from deleting the moved ones
  // again.
  for (int32_t i = moved; i < setUp.GetCount(); ++i) delete static_cast<CSmfEvent*>(setUp.GetAt(i));
  setUp.Clear();
  return ok;
}

}  // namespace

int BuildSongSetup(const CSongHeader& header, const CPtrBlock& tempoList, const CPtrBlock& meterList,
                   CPtrBlock& output, int addHeader, int32_t& shift, const CSongData& song) {
  DeleteListEvents(output);
  shift = 0;
  const CMeter songMeter = MeterFromCode(header[SongHeader::kTimeSignature]);
  int ok = 1;
  if (!addHeader) {
    // The song's own event at tick 0 takes precedence, so a header event is added only where it
    // has none.
    if (!StartsAtTickZero(tempoList)) ok = AddTempoEvent(header, 0, output);
    if (ok && !StartsAtTickZero(meterList)) ok = AddMeterEvent(songMeter, 0, output);
    ok = ok && AddNameEvent(header, 0, output);
  } else {
    ok = AddTempoEvent(header, 0, output) && AddMeterEvent(CMeter{4, 4}, 0, output) &&
         AddNameEvent(header, 0, output);
    CPtrBlock setUp;
    int32_t endTime = 0;
    int32_t start = kBar;
    if (ok) ok = BuildVoiceHeader(header, setUp, endTime, song);
    if (ok) {
      // The song starts on the first beat after the set-up, and never before the second bar.
      start = (endTime + kQuarter) / kQuarter * kQuarter;
      if (start < kBar) start = kBar;
      // A set-up ending at tick 2000 gives a start of 2400: one beat past the bar line at 1920,
      // where a 1/4 measure is placed. An end at 500 gives 960, raised to 1920, with no partial
      // measure.
      ok = AppendSetUp(setUp, output, (start % kBar) / kQuarter, start / kBar * kBar);
    }
    // Needed when BuildVoiceHeader fails, as its events are then still in the list.
    DeleteListEvents(setUp);
    setUp.Destroy();
    // The song's own meter at tick 0 moves to the start with the song.
    if (ok && !StartsAtTickZero(meterList)) ok = AddMeterEvent(songMeter, start, output);
    if (ok) shift = start;
  }
  if (ok) return 1;
  DeleteListEvents(output);
  shift = 0;
  return 0;
}
