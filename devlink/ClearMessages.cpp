/*
 * Builds nine-byte SysEx messages; the two public functions differ only in the kind byte.
 */
#include "ClearMessages.h"

#include "DeviceNumbers.h"
namespace {

CMessageBuffer MakeClearMessage(uint8_t kind, int number) {
  // The mask keeps the number a seven-bit data byte, as SysEx requires.
  const uint8_t bytes[9] = {0xF0, kMakerId, 0x10, kModelId, 0x08, kind, 0x00,
                            static_cast<uint8_t>(number & 0x7F), 0xF7};
  return CMessageBuffer(bytes, sizeof bytes);
}

}  // namespace

CMessageBuffer MakeClearSongMessage(int song) { return MakeClearMessage(0x00, song); }

CMessageBuffer MakeClearUserStyleMessage(int pattern) { return MakeClearMessage(0x01, pattern); }
