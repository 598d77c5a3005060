#include "EmitTrackEvent.h"

#include <initializer_list>
#include <new>
#include <vector>

#include "AddEventAt.h"
#include "ReportError.h"
#include "SmfEvent.h"
#include "TempoAndMeterEvents.h"
#include "VarLen.h"

namespace {

// The entry's bytes that become MIDI data bytes; a damaged entry with bit 7 set in one of them
// would make the file unreadable from there on.
bool HasSevenBitData(const uint8_t* b, int32_t length) {
  auto clear = [b](std::initializer_list<int> indexes) {
    for (int i : indexes) {
      if (b[i] & 0x80) return false;
    }
    return true;
  };
  const uint8_t b0 = b[0];
  if (b0 >= 0xC0 && b0 < 0xD0) return clear({1, 2});
  if (b0 >= 0xD0 && b0 < 0xE0) return clear({2, 3});
  if (b0 >= 0xE0 && b0 < 0xF0) return clear({3, 4});
  switch (b0) {
    case 0xF3: return clear({2, 3, 4, 5});
    case 0xF6:
      for (int32_t i = 1; i < length - 1; ++i) {
        if (b[i] & 0x80) return false;
      }
      return true;
    case 0xFA:
    case 0xFB:
    case 0xFE: return clear({1, 2});
    case 0xFC: return clear({4}) && (b[1] == 0 || clear({2, 3}));
    case 0xFD: return clear({1});
    default: return true;
  }
}

int EmitNote(uint8_t key, uint8_t velocity, int32_t time, int32_t gate,
             CPtrBlock& events, CNoteOffList& noteOffs, int channel) {
  const uint8_t noteOn[] = {static_cast<uint8_t>(0x90 | channel), key, velocity};
  const uint8_t noteOff[] = {static_cast<uint8_t>(0x80 | channel), key, 0};
  if (!AddEventAt(noteOn, 3, time, events)) return 0;
  CSmfEvent* off = CSmfEvent::Make(0, time + gate, 0, noteOff, 3);
  if (off && noteOffs.Insert(off)) return 1;
  delete off;
  delete static_cast<CSmfEvent*>(events.RemoveAt(events.GetCount() - 1));
  return 0;
}

}  // namespace

int EmitTrackEvent(const uint8_t* b, int32_t length, int32_t time, CPtrBlock& events,
                   CNoteOffList& noteOffs, int channel) {
  const uint8_t b0 = b[0];
  const bool channelMessage = b0 < 0xF0 || b0 == 0xF3 || b0 >= 0xFA;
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
  if (b0 >= 0xC0 && b0 < 0xD0) {
    ok = EmitNote(b[1], b[2], time, b0 & 0x0F, events, noteOffs, channel);
  } else if (b0 >= 0xD0 && b0 < 0xE0) {
    ok = EmitNote(b[2], b[3], time, (b0 & 0x0F) * 128 + b[1], events, noteOffs, channel);
  } else if (b0 >= 0xE0 && b0 < 0xF0) {
    ok = EmitNote(b[3], b[4], time, (b0 & 0x0F) * 16384 + b[1] * 128 + b[2], events, noteOffs, channel);
  } else {
    switch (b0) {
      case 0xF3:
        if ((b[1] & 0x1F) == 0) {
          Make(0xB0 | n, 0x65, b[3], 3);
          Make(0xB0 | n, 0x64, b[2], 3);
        } else {
          Make(0xB0 | n, 0x63, b[3], 3);
          Make(0xB0 | n, 0x62, b[2], 3);
        }
        if (b[1] & 0x20) Make(0xB0 | n, 0x06, b[5], 3);
        if (b[1] & 0x40) Make(0xB0 | n, 0x26, b[4], 3);
        break;
      case 0xF5: {
        const auto tempo = TempoEventBytes(static_cast<uint32_t>(b[1] + b[2] * 128));
        ok = AddEventAt(tempo.data(), static_cast<int32_t>(tempo.size()), time, events);
        break;
      }
      case 0xF6: {
        // F6 body F7 becomes F0, the count of body + F7, body, F7.
        uint8_t count[kMaxVarLenBytes];
        const int countBytes = EncodeVarLen(static_cast<uint32_t>(length - 1), count);
        std::vector<uint8_t> sysex;
        try {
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
      case 0xFA: Make(0xA0 | n, b[1], b[2], 3); break;
      case 0xFB: Make(0xB0 | n, b[1], b[2], 3); break;
      case 0xFC:
        if (b[1] != 0) {
          Make(0xB0 | n, 0x00, b[2], 3);
          Make(0xB0 | n, 0x20, b[3], 3);
        }
        Make(0xC0 | n, b[4], 0, 2);
        break;
      case 0xFD: Make(0xD0 | n, b[1], 0, 2); break;
      case 0xFE: Make(0xE0 | n, b[1], b[2], 3); break;
      default: break;
    }
    for (int i = 0; ok && i < madeCount; ++i) ok = AddEventAt(made[i], madeLengths[i], time, events);
  }
  if (ok) return 1;
  while (events.GetCount() > firstNew) delete static_cast<CSmfEvent*>(events.RemoveAt(events.GetCount() - 1));
  ReportError(nullptr);
  return 0;
}
