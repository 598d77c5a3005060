#pragma once
// The events of one MIDI channel, with counts per message kind and per controller.

#include <cstdint>

#include "SmfEventIndex.h"
#include "SmfTrack.h"

class CSmfChannelIndex : public CSmfEventIndex {
 public:
  static constexpr int kChannels = 16;
  static constexpr int kControllers = 128;

  void Destroy() override;
  void Clear() override;
  // Takes, in track order, the channel events of `channel` (of every channel when `allChannels`)
  // and, on tracks other than number 0, the System Exclusive events. 0 when memory runs out.
  int Build(int channel, const CSmfTrack* track, bool allChannels);
  // Builds every index in `byChannel` (entry c null: channel c is left alone) as Build(c, track,
  // false) would, in one pass over the track rather than one per channel.
  static int BuildEachChannel(CSmfChannelIndex* const (&byChannel)[kChannels], const CSmfTrack* track);

  // The n-th (0-based) event of `kind`; for kind 0xB0 with a value other than -1, only
  // controller `value` counts. Null when there are not that many.
  CSmfEvent* FindNth(int32_t n, int kind, int value) const;
  // The same, over the events made for track `trackNumber`.
  CSmfEvent* FindNthOnTrack(int trackNumber, int32_t n, int kind, int value) const;

  int16_t GetChannel() const { return channel_; }
  int32_t GetNoteOffCount() const { return kindCounts_[0]; }
  int32_t GetNoteOnCount() const { return kindCounts_[1]; }
  int32_t GetKeyPressureCount() const { return kindCounts_[2]; }
  int32_t GetControllerCount(int controller) const {
    return controller >= 0 && controller < kControllers ? controllerCounts_[controller] : 0;
  }
  int32_t GetProgramCount() const { return kindCounts_[4]; }
  int32_t GetChannelPressureCount() const { return kindCounts_[5]; }
  int32_t GetPitchBendCount() const { return kindCounts_[6]; }

 private:
  // `rest`: the events left in the track, this one included, which is all the list can come to.
  int Take(CSmfEvent* event, int32_t rest) {
    if (!events_.Append(event)) return 0;
    if (events_.GetCount() == 1) events_.Reserve(rest);
    return 1;
  }
  CSmfEvent* Find(int trackNumber, int32_t n, int kind, int value) const;
  void Count(const CSmfEvent& event) {
    const int kind = (event.GetStatus() >> 4) - 8;  // 0x80 … 0xE0 as 0 … 6
    ++kindCounts_[kind];
    if (kind == 3 && event.GetData1() < kControllers) ++controllerCounts_[event.GetData1()];
  }

  int16_t channel_ = 0;
  // Note-off, note-on, key pressure, controller (unused: see controllerCounts_), program,
  // channel pressure, pitch bend.
  int32_t kindCounts_[7] = {};
  int32_t controllerCounts_[kControllers] = {};
};
