/*
 * Changes only the prepared flag, after checks that leave the header untouched when they refuse.
 */
#include "MidiHeader.h"

#include "MidiResult.h"

int32_t MarkHeaderPrepared(MidiHeader* header) {
  if (header == nullptr || header->data == nullptr || header->bufferLength == 0) return kMidiInvalidParam;
  header->flags |= kMidiHeaderPrepared;
  return kMidiOk;
}

int32_t MarkHeaderUnprepared(MidiHeader* header) {
  if (header == nullptr) return kMidiInvalidParam;
  // A queued buffer is still in the device's hands, so it stays prepared.
  if (header->flags & kMidiHeaderInQueue) return kMidiStillPlaying;
  header->flags &= ~uint32_t{kMidiHeaderPrepared};
  return kMidiOk;
}
