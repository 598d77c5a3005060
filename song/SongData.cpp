/*
 * Stores a song as a header and separate track streams. Received blocks are unpacked and go to the
 * header or a track according to their address byte, while AddTrackData appends bytes that are
 * already unpacked. Header blocks carry no position that is used here, so they must arrive in
 * order. Access by track number is range-checked before a stream is touched.
 */
#include "SongData.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "DataBlock.h"
#include "FrontEnd.h"
#include "MessageTexts.h"
#include "Pack7.h"

namespace {

constexpr size_t kTrackGrowthStep = 2048;
constexpr int kHeaderSlices = 6;  // five of 128 bytes and one of 14

void ShowNotEnoughMemory() { CurrentFrontEnd().ShowMessage(Tr(kMessageNotEnoughMemory)); }

}  // namespace

int TrackForAddressLow(uint8_t addressLow) {
  if (addressLow <= 0x13) return addressLow;
  // 0x19 - 9 = 0x10, track 16, and 0x1C - 9 = 0x13, track 19.
  if (addressLow >= 0x19 && addressLow <= 0x1C) return addressLow - 9;
  return -1;
}

void CSongData::AddBlock(const uint8_t* message, size_t length) {
  // The zeroed buffer lets a short message be unpacked at full length without reading past its
  // end.
  uint8_t block[kDataBlockChecksumOffset] = {};
  std::memcpy(block, message, std::min(length, sizeof block));
  songNumber_ = block[7];
  uint8_t data[kBlockDataSize];
  Unpack7(block + kDataBlockPackedOffset, data);

  const uint8_t addressLow = block[8];
  if (addressLow == kSongHeaderTrackCode) {
    const size_t offset = kBlockDataSize * static_cast<size_t>(headerSlice_);
    // The sixth slice starts at 5 * 128 = 640, where only 14 of the 654 header bytes remain, so
    // the rest of its data is cut off.
    std::memcpy(header_.data() + offset, data, std::min(kBlockDataSize, kSongHeaderSize - offset));
    // After the sixth slice the count returns to 0, and the next header block overwrites the
    // start.
    headerSlice_ = static_cast<int16_t>((headerSlice_ + 1) % kHeaderSlices);
    return;
  }
  const int track = TrackForAddressLow(addressLow);
  if (track < 0) return;
  std::vector<uint8_t>& stream = tracks_[static_cast<size_t>(track)];
  try {
    stream.insert(stream.end(), data, data + kBlockDataSize);
  } catch (const std::bad_alloc&) {
    ShowNotEnoughMemory();
  }
}

int CSongData::AddTrackData(int track, const uint8_t* bytes, int32_t count) {
  if (track < 0 || track >= kSongTrackCount || count < 0) return 0;
  std::vector<uint8_t>& stream = tracks_[static_cast<size_t>(track)];
  const size_t newLength = stream.size() + static_cast<size_t>(count);
  try {
    if (newLength > stream.capacity()) {
      // Rounds up to whole steps: 2000 bytes plus 100 more reserve 4096, so many small appends
      // rarely reallocate.
      stream.reserve((newLength + kTrackGrowthStep - 1) / kTrackGrowthStep * kTrackGrowthStep);
    }
    stream.insert(stream.end(), bytes, bytes + count);
  } catch (const std::bad_alloc&) {
    ShowNotEnoughMemory();
    return 0;
  }
  return 1;
}

const uint8_t* CSongData::TrackData(int track) const {
  if (track < 0 || track >= kSongTrackCount) return nullptr;
  const std::vector<uint8_t>& stream = tracks_[static_cast<size_t>(track)];
  return stream.empty() ? nullptr : stream.data();
}

int32_t CSongData::TrackLength(int track) const {
  if (track < 0 || track >= kSongTrackCount) return 0;
  return static_cast<int32_t>(tracks_[static_cast<size_t>(track)].size());
}

void CSongData::ClearTrack(int track) {
  if (track < 0 || track >= kSongTrackCount) return;
  // Swapping with an empty vector gives the memory back, whereas clear() would keep the capacity.
  std::vector<uint8_t>().swap(tracks_[static_cast<size_t>(track)]);
}

void CSongData::ClearTracks(int track) {
  if (track != -1) {
    ClearTrack(track);
    return;
  }
  for (int t = 0; t < kSongTrackCount; ++t) ClearTrack(t);
  // Song number, header and header slice are left as they are.
  tempo = 0;
  numerator = 0;
  denominator = 0;
  name[0] = 0;
}

void CSongData::SetTempo(int32_t value) {
  // Even 0 becomes 250, so a tempo set here cannot be returned to the unset state by passing 0.
  tempo = std::clamp(static_cast<int16_t>(value), int16_t{250}, int16_t{3000});
}

void CSongData::SetTimeSignature(int newNumerator, int newDenominator) {
  numerator = static_cast<int16_t>(newNumerator);
  denominator = static_cast<int16_t>(newDenominator);
}

void CSongData::SetName(std::string_view text) {
  constexpr size_t kNameSize = 8;
  for (size_t i = 0; i < kNameSize; ++i) {
    const auto byte = static_cast<uint8_t>(i < text.size() ? text[i] : ' ');
    // A 0 byte inside the text also becomes '#', so the name cannot end early.
    name[i] = byte < 0x20 || byte > 0x7F ? '#' : static_cast<char>(byte);
  }
  name[kNameSize] = 0;
}
