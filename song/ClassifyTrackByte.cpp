#include "ClassifyTrackByte.h"

#include <cstring>

CTrackByteClass ClassifyTrackByte(const uint8_t* bytes, size_t available) {
  const uint8_t b0 = bytes[0];
  if (b0 < 0x80) return {TrackByteKind::DataByte, 1};
  if (b0 < 0xA0) return {TrackByteKind::ShortDelta, 1};
  if (b0 < 0xC0) return {TrackByteKind::LongDelta, 2};
  if (b0 < 0xD0) return {TrackByteKind::Note, 3};
  if (b0 < 0xE0) return {TrackByteKind::Note, 4};
  if (b0 < 0xF0) return {TrackByteKind::Note, 5};
  switch (b0) {
    case 0xF0: return {TrackByteKind::TrackStart, 2};
    case 0xF2: return {TrackByteKind::EndOfTrack, 1};
    case 0xF3: return {TrackByteKind::Parameter, 6};
    case 0xF4: return {TrackByteKind::Ignored, 2};
    case 0xF5: return {TrackByteKind::Tempo, 3};
    case 0xF6: {
      const void* end = available > 1 ? std::memchr(bytes + 1, 0xF7, available - 1) : nullptr;
      if (!end) return {TrackByteKind::SystemExclusive, available + 1};
      return {TrackByteKind::SystemExclusive, 2 + static_cast<size_t>(static_cast<const uint8_t*>(end) - (bytes + 1))};
    }
    case 0xFA: return {TrackByteKind::KeyPressure, 3};
    case 0xFB: return {TrackByteKind::ControlChange, 3};
    case 0xFC: return {TrackByteKind::ProgramChange, 5};
    case 0xFD: return {TrackByteKind::ChannelPressure, 2};
    case 0xFE: return {TrackByteKind::PitchBend, 3};
    default: return {TrackByteKind::Ignored, 1};  // F1 F7 F8 F9 FF
  }
}
