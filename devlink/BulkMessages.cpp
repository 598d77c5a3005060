/*
 * Builds the requests that carry a number, masked to 7 bits as SysEx data bytes must be.
 */
#include "BulkMessages.h"

CRequestMessage MakePatternListRequest(int half) {
  return {0xF0, kMakerId, 0x20, kModelId, 0x05, 0x01, static_cast<uint8_t>(half & 0x7F), 0xF7};
}

CRequestMessage MakeSongDumpRequest(int song) {
  return {0xF0, kMakerId, 0x20, kModelId, 0x01, static_cast<uint8_t>(song & 0x7F), 0x00, 0xF7};
}
