/*
 * Tells what kind of entry starts at a stream position and how many bytes it takes, from the first
 * byte alone except for System Exclusive, whose end has to be searched for. DecodeSequenceTrack
 * calls it once per entry and steps forward by the returned length. The length is what the entry
 * needs, not what the stream still has, so the caller compares the two before reading operands.
 */
#include "ClassifyTrackByte.h"

#include <cstring>

#include "SongOpcodes.h"

CTrackByteClass ClassifyTrackByte(const uint8_t* bytes, size_t available) {
  using namespace SongOp;
  const uint8_t b0 = bytes[0];
  if (b0 <= kDataBits) return {TrackByteKind::DataByte, 1};
  switch (OpcodeOf(b0)) {
    case kShortDelta: return {TrackByteKind::ShortDelta, 1};
    case kLongDelta: return {TrackByteKind::LongDelta, 2};
    case kShortGateNote: return {TrackByteKind::Note, 3};
    case kMediumGateNote: return {TrackByteKind::Note, 4};
    case kLongGateNote: return {TrackByteKind::Note, 5};
    case kTrackStart: return {TrackByteKind::TrackStart, 2};
    case kEndOfTrack: return {TrackByteKind::EndOfTrack, 1};
    case kParameter: return {TrackByteKind::Parameter, 6};
    case kIgnoredPair: return {TrackByteKind::Ignored, 2};
    case kTempo: return {TrackByteKind::Tempo, 3};
    // The length is F6, the body and F7: for F6 01 02 F7 the distance from the first body byte to
    // F7 is 2, so the length is 4. memchr gets only the remaining bytes.
    case kSysExStart: {
      const void* end = available > 1 ? std::memchr(bytes + 1, kSysExEnd, available - 1) : nullptr;
      if (!end) return {TrackByteKind::SystemExclusive, available + 1};
      return {TrackByteKind::SystemExclusive, 2 + static_cast<size_t>(static_cast<const uint8_t*>(end) - (bytes + 1))};
    }
    case kKeyPressure: return {TrackByteKind::KeyPressure, 3};
    case kControlChange: return {TrackByteKind::ControlChange, 3};
    case kProgramChange: return {TrackByteKind::ProgramChange, 5};
    case kChannelPressure: return {TrackByteKind::ChannelPressure, 2};
    case kPitchBend: return {TrackByteKind::PitchBend, 3};
    // One byte each, so an F7 without its F6 is stepped over alone.
    default: return {TrackByteKind::Ignored, 1};  // F1 F7 F8 F9 FF
  }
}
