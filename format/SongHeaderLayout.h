#pragma once
// Where the song settings lie in the 654-byte song header (kSongHeaderSize). Per-part fields are
// 16 bytes, one per part 0-15; per-drum-note fields are 32 bytes, 16 note slots for each of the
// two drum setups. The kFixed fields are bytes the program never reads or changes; the song
// header template fills them with what the device expects.

#include <cstddef>
#include <cstdint>

#include "DeviceNumbers.h"

namespace SongHeader {

constexpr size_t kTempo = 0x00;  // big-endian, tenths of a beat per minute
constexpr size_t kFixed02 = 0x02;  // 6 bytes
constexpr size_t kFixed08 = 0x08;  // 2 bytes
constexpr size_t kName = 0x0A;   // 8 ASCII bytes, ended early by a 0
constexpr size_t kNameLength = 8;
constexpr size_t kFixed12 = 0x12;  // 2 bytes
constexpr size_t kMasterVolume = 0x14;
constexpr size_t kFixed15 = 0x15;  // 2 bytes
constexpr size_t kTranspose = 0x17;
constexpr size_t kFixed18 = 0x18;
constexpr size_t kTimeSignature = 0x19;  // meter code, as b1 of a meter change
constexpr size_t kFixed1A = 0x1A;        // 6 bytes

constexpr size_t kBankMsb = 0x20;
constexpr size_t kBankLsb = 0x30;
constexpr size_t kProgram = 0x40;
constexpr size_t kPartMode = 0x50;  // 0 normal, 2 drum setup 1, 3 drum setup 2
constexpr size_t kVolume = 0x60;
constexpr size_t kPan = 0x70;  // 0 = random
constexpr size_t kDryLevel = 0x80;
constexpr size_t kChorusSend = 0x90;
constexpr size_t kReverbSend = 0xA0;
constexpr size_t kVariationSend = 0xB0;
constexpr size_t kCutoff = 0xC0;
constexpr size_t kResonance = 0xD0;
constexpr size_t kAttack = 0xE0;
constexpr size_t kDecay = 0xF0;
constexpr size_t kRelease = 0x100;
constexpr size_t kPitchBendRange = 0x110;  // value + 64; below 64 means not set

constexpr size_t kDrumBankMsb = 0x120;  // one byte per drum setup
constexpr size_t kDrumProgram = 0x122;
constexpr size_t kDrumPitch = 0x124;
constexpr size_t kDrumLevel = 0x144;
constexpr size_t kDrumPan = 0x164;
constexpr size_t kDrumReverbSend = 0x184;
constexpr size_t kDrumVariationSend = 0x1A4;
constexpr size_t kDrumCutoff = 0x1C4;
constexpr size_t kDrumResonance = 0x1E4;
constexpr size_t kDrumDecay = 0x204;

constexpr size_t kReverbType = 0x224;  // MSB, LSB
constexpr size_t kReverbParameters = 0x226;  // 5 bytes
constexpr size_t kChorusType = 0x22B;
constexpr size_t kChorusParameters = 0x22D;  // 5 bytes
constexpr size_t kChorusBlockSetting = 0x232;
constexpr size_t kVariationType = 0x233;
constexpr size_t kFixed235 = 0x235;
constexpr size_t kVariationParameters = 0x236;   // 5 big-endian 16-bit values
constexpr size_t kVariationParameter10 = 0x240;  // big-endian 16-bit
constexpr size_t kVariationBlockSetting1 = 0x242;
constexpr size_t kVariationBlockSetting2 = 0x243;
constexpr size_t kVariationConnection = 0x244;  // 0 insertion, 1 system
constexpr size_t kVariationPart = 0x245;        // 127 = off
constexpr size_t kFixed246 = 0x246;             // 16 bytes
constexpr size_t kFixed256 = 0x256;             // 32 bytes
constexpr size_t kFixed276 = 0x276;             // 24 bytes, up to kSongHeaderSize

// Index of a per-drum-note field of setup s (0, 1) and note slot k (0-15).
constexpr size_t DrumSlot(size_t base, int setup, int slot) {
  return base + 16 * static_cast<size_t>(setup) + static_cast<size_t>(slot);
}

}  // namespace SongHeader
