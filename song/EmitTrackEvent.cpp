/*
 * Translates a single track entry into MIDI events. The entry is first tested for a usable channel
 * and for 7-bit data, and only then is anything created. Notes, tempo and System Exclusive add
 * their events directly, while the other messages are collected in `made` and added together after
 * the switch. A failure at any point removes what the entry had already added, so the caller finds
 * both lists as they were.
 */
#include "EmitTrackEvent.h"

#include <initializer_list>
#include <new>
#include <vector>

#include "AddEventAt.h"
#include "SmfEvent.h"
#include "SongOpcodes.h"
#include "TempoAndMeterEvents.h"
#include "VarLen.h"

using namespace SongOp;

namespace {

// The entry's bytes that become MIDI data bytes; a damaged entry with bit 7 set in one of them
// would make the file unreadable from there on.
bool HasSevenBitData(const uint8_t* b, int32_t length) {
  auto clear = [b](std::initializer_list<int> indexes) {
    for (int i : indexes) {
      if (b[i] > kDataBits) return false;
    }
    return true;
  };
  switch (OpcodeOf(b[0])) {
    // Gate bytes are left out here and in the longer note forms, because they only feed the
    // note-off time and are not written as MIDI data.
    case kShortGateNote: return clear({1, 2});
    case kMediumGateNote: return clear({2, 3});
    case kLongGateNote: return clear({3, 4});
    case kParameter: return clear({2, 3, 4, 5});
    case kSysExStart:
      // The bounds skip the opening F6 and the closing F7, which have bit 7 set by definition.
      for (int32_t i = 1; i < length - 1; ++i) {
        if (b[i] > kDataBits) return false;
      }
      return true;
    case kKeyPressure:
    case kControlChange:
    case kPitchBend: return clear({1, 2});
    // The program number is sent in every case, but the bank bytes only when the flag is not 0, so
    // stray values in unused bank bytes do not drop the entry.
    case kProgramChange: return clear({4}) && (b[1] == 0 || clear({2, 3}));
    case kChannelPressure: return clear({1});
    default: return true;
  }
}

// Adds the note-on now and files the matching note-off at `time + gate`. It works as a pair: if
// the note-off cannot be made or stored, the note-on is taken out again, so no note is left
// sounding without an end.
int EmitNote(uint8_t key, uint8_t velocity, int32_t time, int32_t gate,
             CPtrBlock& events, CNoteOffList& noteOffs, int channel) {
  const uint8_t noteOn[] = {static_cast<uint8_t>(0x90 | channel), key, velocity};
  const uint8_t noteOff[] = {static_cast<uint8_t>(0x80 | channel), key, 0};
  if (!AddEventAt(noteOn, 3, time, events)) return 0;
  CSmfEvent* off = CSmfEvent::Make(0, time + gate, 0, noteOff, 3);
  if (off && noteOffs.Insert(off)) return 1;
  // A refused Insert leaves the event with the caller, so it is deleted here; if Make gave null,
  // the delete does nothing.
  delete off;
  delete static_cast<CSmfEvent*>(events.RemoveAt(events.GetCount() - 1));
  return 0;
}

}  // namespace

int EmitTrackEvent(const uint8_t* b, int32_t length, int32_t time, CPtrBlock& events,
                   CNoteOffList& noteOffs, int channel) {
  const uint8_t b0 = b[0];
  // Notes, parameters and FA-FE are the track's channel messages.
  const bool channelMessage = b0 < kTrackStart || b0 == kParameter || b0 >= kKeyPressure;
  // Dropping an entry counts as success, since 0 would make the caller abandon the whole track.
  if (channelMessage && (channel < 0 || channel > 15)) return 1;
  if (!HasSevenBitData(b, length)) return 1;

  const int32_t firstNew = events.GetCount();
  const uint8_t n = static_cast<uint8_t>(channel);
  // Up to four events an entry makes at one time, in the order they stand.
  uint8_t made[4][3];
  int32_t madeLengths[4];
  int madeCount = 0;
  auto Make = [&](uint8_t status, uint8_t data1, uint8_t data2, int32_t bytes) {
    made[madeCount][0] = status;
    made[madeCount][1] = data1;
    made[madeCount][2] = data2;
    madeLengths[madeCount++] = bytes;
  };

  int ok = 1;
  const int32_t gateHigh = b0 & kGateBits;
  switch (OpcodeOf(b0)) {
    case kShortGateNote: ok = EmitNote(b[1], b[2], time, gateHigh, events, noteOffs, channel); break;
    case kMediumGateNote:
      // D2 10 3C 64 has a gate of 2 * 128 + 16 = 272 ticks, for key 3C at velocity 64 hex.
      ok = EmitNote(b[2], b[3], time, gateHigh * 128 + b[1], events, noteOffs, channel);
      break;
    case kLongGateNote:
      ok = EmitNote(b[3], b[4], time, gateHigh * 16384 + b[1] * 128 + b[2], events, noteOffs, channel);
      break;
    case kParameter:
      if ((b[1] & kParameterKindBits) == 0) {
        // The entry stores the low byte of the number first, but the high byte is sent first. Both
        // must precede the value, because data entry acts on the parameter selected last.
        Make(0xB0 | n, 0x65, b[3], 3);
        Make(0xB0 | n, 0x64, b[2], 3);
      } else {
        Make(0xB0 | n, 0x63, b[3], 3);
        Make(0xB0 | n, 0x62, b[2], 3);
      }
      if (b[1] & kParameterHasValueMsb) Make(0xB0 | n, 0x06, b[5], 3);
      if (b[1] & kParameterHasValueLsb) Make(0xB0 | n, 0x26, b[4], 3);
      break;
    case kTempo: {
      // F5 30 09 gives 48 + 9 * 128 = 1200, which is 120.0 beats per minute.
      const auto tempo = TempoEventBytes(static_cast<uint32_t>(b[1] + b[2] * 128));
      ok = AddEventAt(tempo.data(), static_cast<int32_t>(tempo.size()), time, events);
      break;
    }
    case kSysExStart: {
      // F6 body F7 becomes F0, the count of body + F7, body, F7.
      uint8_t count[kMaxVarLenBytes];
      // F6 43 10 F7 has length 4, so the count is 3 and the result is F0 03 43 10 F7.
      const int countBytes = EncodeVarLen(static_cast<uint32_t>(length - 1), count);
      std::vector<uint8_t> sysex;
      try {
        // This is the exact final size, so the insertions below need no further memory and cannot
        // throw.
        sysex.reserve(static_cast<size_t>(length + countBytes));
      } catch (const std::bad_alloc&) {
        ok = 0;
        break;
      }
      sysex.push_back(0xF0);
      sysex.insert(sysex.end(), count, count + countBytes);
      sysex.insert(sysex.end(), b + 1, b + length);
      ok = AddEventAt(sysex.data(), static_cast<int32_t>(sysex.size()), time, events);
      break;
    }
    case kKeyPressure: Make(0xA0 | n, b[1], b[2], 3); break;
    case kControlChange: Make(0xB0 | n, b[1], b[2], 3); break;
    case kProgramChange:
      if (b[1] != 0) {
        // Bank select has to come before the program change, which is what puts the new bank into
        // effect.
        Make(0xB0 | n, 0x00, b[2], 3);
        Make(0xB0 | n, 0x20, b[3], 3);
      }
      Make(0xC0 | n, b[4], 0, 2);
      break;
    case kChannelPressure: Make(0xD0 | n, b[1], 0, 2); break;
    case kPitchBend: Make(0xE0 | n, b[1], b[2], 3); break;
    default: break;
  }
  for (int i = 0; ok && i < madeCount; ++i) ok = AddEventAt(made[i], madeLengths[i], time, events);
  if (ok) return 1;
  while (events.GetCount() > firstNew) delete static_cast<CSmfEvent*>(events.RemoveAt(events.GetCount() - 1));
  return 0;
}
