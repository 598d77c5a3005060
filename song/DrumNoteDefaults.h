#pragma once
// Defaults of the 16 note slots of a drum setup; a slot's setting is sent only when it differs.

#include <array>
#include <cstdint>

constexpr int kDrumSlotCount = 16;
constexpr uint8_t kDrumKitBank = 127;
constexpr uint8_t kEffectSoundKitBank = 126;

// The notes the slots stand for: 29, 31, 33, 34, 35, 36, 37, 38, 39, 40, 42, 44, 46, 51, 53, 59.
extern const std::array<uint8_t, kDrumSlotCount> kDrumSlotNotes;

struct CDrumNoteDefaults {
  std::array<uint8_t, kDrumSlotCount> level;
  std::array<uint8_t, kDrumSlotCount> pan;
  std::array<uint8_t, kDrumSlotCount> reverbSend;
  // Pitch, variation send, cutoff, resonance and decay have one default for every slot and kit.
  static constexpr uint8_t kPitch = 64;
  static constexpr uint8_t kVariationSend = 127;
  static constexpr uint8_t kCutoff = 64;
  static constexpr uint8_t kResonance = 64;
  static constexpr uint8_t kDecay = 64;
};

// The defaults of the kit the setup's bank (127 drum kit, 126 effect-sound kit) and program
// select; a drum kit program without its own levels uses those of program 0.
CDrumNoteDefaults DrumNoteDefaults(uint8_t bank, uint8_t program);
