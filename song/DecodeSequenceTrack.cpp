/*
 * Turns the byte stream of a sequence track into timed events. The loop classifies the entry at
 * `position`, lets waits advance `time` and passes the rest to EmitTrackEvent, which puts
 * note-offs in a separate sorted list. Only after the loop are both lists merged into `output`,
 * because a note-off can fall later than entries still to be read.
 */
#include "DecodeSequenceTrack.h"

#include <algorithm>

#include "AddEventAt.h"
#include "ClassifyTrackByte.h"
#include "EmitTrackEvent.h"
#include "SongData.h"
#include "SongOpcodes.h"

int DecodeSequenceTrack(const uint8_t* stream, int32_t length, CPtrBlock& output, int channel) {
  DeleteListEvents(output);
  CPtrBlock events;
  CNoteOffList noteOffs;
  int64_t time = 0;
  size_t position = 0;
  const size_t end = length > 0 ? static_cast<size_t>(length) : 0;
  int ok = 1;
  while (ok && position < end) {
    const uint8_t* entry = stream + position;
    const CTrackByteClass entryClass = ClassifyTrackByte(entry, end - position);
    if (entryClass.kind == TrackByteKind::EndOfTrack) break;
    // An entry cut off by the end of the stream is not read.
    if (entryClass.length > end - position) break;
    switch (entryClass.kind) {
      case TrackByteKind::ShortDelta: time = std::min(time + (entry[0] & SongOp::kDeltaBits), kLatestTrackTime); break;
      case TrackByteKind::LongDelta:
        // A1 05 waits 1 * 128 + 5 = 133 ticks.
        time = std::min(time + (entry[0] & SongOp::kDeltaBits) * 128 + entry[1], kLatestTrackTime);
        break;
      // A stray data byte is stepped over alone, so decoding picks up again at the next entry.
      case TrackByteKind::DataByte:
      case TrackByteKind::TrackStart:
      case TrackByteKind::Ignored: break;
      default:
        ok = EmitTrackEvent(entry, static_cast<int32_t>(entryClass.length), static_cast<int32_t>(time), events,
                            noteOffs, channel);
        break;
    }
    position += entryClass.length;
  }
  if (ok && !noteOffs.MergeAfter(events, output)) ok = 0;
  // A failed merge moves nothing, so the events still belong to this function, while `noteOffs`
  // deletes its own.
  if (!ok) {
    DeleteListEvents(events);
    DeleteListEvents(output);
  }
  events.Destroy();
  return ok;
}
