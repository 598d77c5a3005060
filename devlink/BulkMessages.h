#pragma once
// The fixed messages of the bulk protocol, exactly as they travel. Data blocks are built in
// DataBlock.h, the clear messages in ClearMessages.h.

#include <array>
#include <cstdint>

#include "DeviceNumbers.h"

using CIdentityRequest = std::array<uint8_t, 6>;
inline constexpr CIdentityRequest kIdentityRequest = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
// What a LUMO8 answers; 0xFF marks the four version bytes, which may hold anything.
inline constexpr std::array<uint8_t, 15> kIdentityReplyPattern = {
    0xF0, 0x7E, 0x7F, 0x06, 0x02, kMakerId, 0x00, 0x41, 0x02, 0x55, 0xFF, 0xFF, 0xFF, 0xFF, 0xF7};

using CParameterMessage = std::array<uint8_t, 9>;
using CRequestMessage = std::array<uint8_t, 8>;

inline constexpr CParameterMessage kBulkModeOn = {0xF0, kMakerId, 0x10, kModelId, 0x00, 0x00, 0x00, 0x01, 0xF7};
inline constexpr CParameterMessage kBulkModeOff = {0xF0, kMakerId, 0x10, kModelId, 0x00, 0x00, 0x00, 0x00, 0xF7};
inline constexpr CRequestMessage kBulkModeQuery = {0xF0, kMakerId, 0x30, kModelId, 0x00, 0x00, 0x00, 0xF7};
inline constexpr CRequestMessage kSongListRequest = {0xF0, kMakerId, 0x20, kModelId, 0x05, 0x00, 0x00, 0xF7};
inline constexpr CRequestMessage kAllDataDumpRequest = {0xF0, kMakerId, 0x20, kModelId, 0x04, 0x00, 0x00, 0xF7};
// Sent once before a complete bulk file goes back to the device.
inline constexpr CParameterMessage kSendAllPreamble = {0xF0, kMakerId, 0x10, kModelId, 0x08, 0x02, 0x00, 0x00, 0xF7};

// The heads by which the two list replies are recognised.
inline constexpr std::array<uint8_t, 9> kSongListReplyHead = {0xF0, kMakerId, 0x00, kModelId, 0x02, 0x40, 0x05, 0x00, 0x00};
inline constexpr std::array<uint8_t, 8> kPatternListReplyHead = {0xF0, kMakerId, 0x00, kModelId, 0x04, 0x00, 0x05, 0x01};
// Where the list bytes start in both replies.
inline constexpr int32_t kListReplyDataOffset = 9;
inline constexpr int32_t kPatternListHalfBytes = 512;

// half: 0 for patterns 1-32, 1 for patterns 33-64.
CRequestMessage MakePatternListRequest(int half);
// song: device song number 0-19.
CRequestMessage MakeSongDumpRequest(int song);
