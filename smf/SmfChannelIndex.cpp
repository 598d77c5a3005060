#include "SmfChannelIndex.h"

#include <algorithm>
#include <iterator>

void CSmfChannelIndex::Destroy() {
  Clear();
  CSmfEventIndex::Destroy();
}

void CSmfChannelIndex::Clear() {
  CSmfEventIndex::Clear();
  channel_ = 0;
  noteOffCount_ = noteOnCount_ = keyPressureCount_ = 0;
  programCount_ = channelPressureCount_ = pitchBendCount_ = 0;
  std::fill(std::begin(controllerCounts_), std::end(controllerCounts_), 0);
}

void CSmfChannelIndex::Count(const CSmfEvent& event) {
  switch (event.GetKind()) {
    case 0x80: ++noteOffCount_; break;
    case 0x90: ++noteOnCount_; break;
    case 0xA0: ++keyPressureCount_; break;
    case 0xB0:
      if (event.GetData1() < kControllers) ++controllerCounts_[event.GetData1()];
      break;
    case 0xC0: ++programCount_; break;
    case 0xD0: ++channelPressureCount_; break;
    case 0xE0: ++pitchBendCount_; break;
    default: break;
  }
}

int CSmfChannelIndex::Build(int channel, const CSmfTrack* track, bool allChannels) {
  Clear();
  channel_ = static_cast<int16_t>(channel);
  if (!track) return 1;
  const bool takesSysEx = track->GetNumber() != 0;
  const int32_t count = track->GetCount();
  for (int32_t i = 0; i < count; ++i) {
    CSmfEvent* event = track->GetAt(i);
    const uint8_t status = event->GetStatus();
    if (status < 0xF0) {
      if (!allChannels && event->GetChannel() != channel) continue;
      Count(*event);
    } else if (status != 0xF0 || !takesSysEx) {
      continue;
    }
    if (!events_.Append(event)) return 0;
  }
  return 1;
}

CSmfEvent* CSmfChannelIndex::Find(int trackNumber, int32_t n, int kind, int value) const {
  if (n < 0) return nullptr;
  const bool anyController = static_cast<uint8_t>(kind) != 0xB0 || value == -1;
  int32_t seen = 0;
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i) {
    CSmfEvent* event = GetAt(i);
    if (trackNumber >= 0 && event->GetTrack() != trackNumber) continue;
    if (event->GetKind() != static_cast<uint8_t>(kind)) continue;
    if (!anyController && event->GetData1() != value) continue;
    if (seen++ == n) return event;
  }
  return nullptr;
}

CSmfEvent* CSmfChannelIndex::FindNth(int32_t n, int kind, int value) const { return Find(-1, n, kind, value); }

CSmfEvent* CSmfChannelIndex::FindNthOnTrack(int trackNumber, int32_t n, int kind, int value) const {
  if (trackNumber < 0) return nullptr;
  return Find(trackNumber, n, kind, value);
}
