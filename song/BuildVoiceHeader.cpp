/*
 * Turns the settings stored in a song header into timed MIDI messages. Build sends two resets,
 * then the master and effect settings, then each used part with its drum notes. The Add methods
 * advance time_ and pass their bytes to Put, so the order of the calls is the order of the
 * messages. Once an append fails, ok_ stays 0 and Put makes no more events, although the walk
 * through the settings runs to its end.
 */
#include "BuildVoiceHeader.h"

#include "AddEventAt.h"
#include "DrumNoteDefaults.h"
#include "EffectDefaults.h"
#include "SongHeaderLayout.h"

namespace {

using namespace SongHeader;

// Header bytes go out as data bytes; in a damaged header they can have the top bit set, which
// would make them read as status bytes and break the file.
uint8_t DataByte(uint8_t byte) { return byte & 0x7F; }

// Sends the header's messages, each a few ticks after the one before.
class CVoiceHeaderWriter {
 public:
  CVoiceHeaderWriter(CSongHeader header, CPtrBlock& list) : h_(header), list_(list) {}

  int Build(const CSongData& song, int32_t& endTime) {
    // The byte after F0 is the length used in MIDI files: it counts what follows, including the
    // closing F7. A change to a message must change it too.
    static const uint8_t kGmSystemOn[] = {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    static const uint8_t kKqSystemOn[] = {0xF0, 0x08, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    Put(kGmSystemOn, sizeof kGmSystemOn, 0);
    Put(kKqSystemOn, sizeof kKqSystemOn, 480);
    // The first setting comes two ticks later, at 600, which leaves 120 ticks after the second
    // reset. With no settings to send, 598 itself is the end time.
    time_ = 598;
    AddMasterSettings();
    AddEffectSettings();
    for (int part = 0; part < kSequenceTrackCount; ++part) {
      if (song.TrackLength(part) != 0) AddPartSettings(part);
    }
    endTime = time_;
    return ok_;
  }

 private:
  uint8_t At(size_t offset) const { return h_[offset]; }
  uint16_t Word(size_t offset) const { return static_cast<uint16_t>(h_[offset] << 8 | h_[offset + 1]); }

  void Put(const uint8_t* bytes, int32_t length, int32_t time) {
    if (ok_) ok_ = AddEventAt(bytes, length, time, list_);
  }
  void Later(int32_t ticks) { time_ += ticks; }

  // hh, mm and ll are the three address bytes. Time advances before the message is added, so time_
  // is the tick of this message afterwards.
  void AddParameterChange(uint8_t hh, uint8_t mm, uint8_t ll, uint8_t value) {
    const uint8_t bytes[] = {0xF0, 0x08, 0x43, 0x10, 0x4C, hh, mm, ll, DataByte(value), 0xF7};
    Later(2);
    Put(bytes, sizeof bytes, time_);
  }
  void AddParameterChange(uint8_t hh, uint8_t mm, uint8_t ll, uint8_t value1, uint8_t value2) {
    const uint8_t bytes[] = {0xF0, 0x09, 0x43, 0x10, 0x4C, hh, mm, ll, DataByte(value1), DataByte(value2), 0xF7};
    Later(2);
    Put(bytes, sizeof bytes, time_);
  }
  // Splits the value into two 7-bit bytes, high first: 1000 goes out as 07 68. Bits above the
  // fourteenth are dropped.
  void AddParameterChange14(uint8_t hh, uint8_t mm, uint8_t ll, uint16_t value) {
    AddParameterChange(hh, mm, ll, static_cast<uint8_t>((value >> 7) & 0x7F), static_cast<uint8_t>(value & 0x7F));
  }
  void AddPartParameter(int part, uint8_t ll, uint8_t value) {
    AddParameterChange(0x08, static_cast<uint8_t>(part), ll, value);
  }
  void AddControlChange(int part, uint8_t controller, uint8_t value, int32_t ticks = 2) {
    // The part number becomes the channel in the low four bits of the status byte, so it must be
    // 0-15.
    const uint8_t bytes[] = {static_cast<uint8_t>(0xB0 | part), controller, DataByte(value)};
    Later(ticks);
    Put(bytes, sizeof bytes, time_);
  }
  void AddProgramChange(int part, uint8_t program) {
    const uint8_t bytes[] = {static_cast<uint8_t>(0xC0 | part), DataByte(program)};
    Later(2);
    Put(bytes, sizeof bytes, time_);
  }
  // The two number controllers must precede the value, since data entry acts on the number
  // selected last. That number stays selected afterwards, which is why callers keep track of
  // whether this was used.
  void AddDrumParameter(int part, uint8_t msb, uint8_t note, uint8_t value) {
    AddControlChange(part, 99, msb);
    AddControlChange(part, 98, note);
    AddControlChange(part, 6, value);
  }

  void AddMasterSettings() {
    if (At(kTranspose) != 64) AddParameterChange(0x00, 0x00, 0x06, At(kTranspose));
    if (At(kMasterVolume) != 127) {
      // The message carries a 14-bit volume, low byte first; the low byte is 0 and the header's
      // value is the high byte.
      const uint8_t bytes[] = {0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x01, 0x00, DataByte(At(kMasterVolume)), 0xF7};
      Later(2);
      Put(bytes, sizeof bytes, time_);
    }
  }

  void AddEffectSettings() {
    const uint8_t reverbMsb = At(kReverbType), reverbLsb = At(kReverbType + 1);
    if (reverbMsb != 1 || reverbLsb != 0) AddParameterChange(0x02, 0x01, 0x00, reverbMsb, reverbLsb);
    // The parameters are compared with the defaults of the chosen type, not with those after the
    // reset, so the type has to be sent before them. If just the third reverb parameter differs,
    // one message goes to 02 01 04.
    const auto& reverb = ReverbDefaults(ReverbDefaultsRow(reverbMsb, reverbLsb));
    for (uint8_t i = 0; i < 5; ++i) {
      if (At(kReverbParameters + i) != reverb[i]) AddParameterChange(0x02, 0x01, 0x02 + i, At(kReverbParameters + i));
    }

    const uint8_t chorusMsb = At(kChorusType), chorusLsb = At(kChorusType + 1);
    if (chorusMsb != 0x41 || chorusLsb != 0) AddParameterChange(0x02, 0x01, 0x20, chorusMsb, chorusLsb);
    const auto& chorus = ChorusDefaults(ChorusDefaultsRow(chorusMsb, chorusLsb));
    for (uint8_t i = 0; i < 5; ++i) {
      if (At(kChorusParameters + i) != chorus[i]) AddParameterChange(0x02, 0x01, 0x22 + i, At(kChorusParameters + i));
    }
    if (At(kChorusBlockSetting) != 0) AddParameterChange(0x02, 0x01, 0x2E, At(kChorusBlockSetting));

    const uint8_t variationMsb = At(kVariationType), variationLsb = At(kVariationType + 1);
    if (variationMsb != 5 || variationLsb != 0) AddParameterChange(0x02, 0x01, 0x40, variationMsb, variationLsb);
    const CVariationDefaults& variation = VariationDefaults(VariationDefaultsRow(variationMsb, variationLsb));
    for (uint8_t k = 0; k < 5; ++k) {
      // These parameters take two bytes each, both in the header and in the address: k = 3 is read
      // at offset 6 and sent to 48.
      const uint16_t value = Word(kVariationParameters + 2u * k);
      if (value != variation.parameters[k]) AddParameterChange14(0x02, 0x01, 0x42 + 2 * k, value);
    }
    if (Word(kVariationParameter10) != variation.parameter10) {
      AddParameterChange14(0x02, 0x01, 0x54, Word(kVariationParameter10));
    }
    if (At(kVariationBlockSetting1) != 0) AddParameterChange(0x02, 0x01, 0x58, At(kVariationBlockSetting1));
    if (At(kVariationBlockSetting2) != 0) AddParameterChange(0x02, 0x01, 0x59, At(kVariationBlockSetting2));
    if (At(kVariationConnection) != 0) AddParameterChange(0x02, 0x01, 0x5A, At(kVariationConnection));
    // The part is sent only with connection 0, while AddPartSettings sends the variation send
    // level only with connection 1.
    if (At(kVariationPart) != 127 && At(kVariationConnection) == 0) {
      AddParameterChange(0x02, 0x01, 0x5B, At(kVariationPart));
    }
  }

  void AddPartSettings(int p) {
    const size_t part = static_cast<size_t>(p);
    const uint8_t mode = At(kPartMode + part);
    // Part 9 is MIDI channel 10, the drum channel, so its usual mode is 2 where other parts have
    // 0.
    if (mode != (p == 9 ? 2 : 0)) {
      AddPartParameter(p, 0x07, mode);
      // With the two ticks of the next message, the bank select comes five ticks after the mode
      // change.
      Later(3);
    }
    uint8_t bankMsb = At(kBankMsb + part), bankLsb = At(kBankLsb + part), program = At(kProgram + part);
    // Drum parts ignore their own bank and program and take those of a shared drum set-up: mode 2
    // uses set-up 0 and mode 3 uses set-up 1.
    if (mode == 2 || mode == 3) {
      const size_t setup = mode == 2 ? 0 : 1;
      bankMsb = At(kDrumBankMsb + setup);
      bankLsb = 0;
      program = At(kDrumProgram + setup);
    }
    // Both bank halves go before the program change, because a bank select takes effect with the
    // next program change.
    AddControlChange(p, 0, bankMsb);
    AddControlChange(p, 32, bankLsb);
    AddProgramChange(p, program);
    AddControlChange(p, 7, At(kVolume + part), 5);
    if (At(kPan + part) == 0) {
      AddPartParameter(p, 0x0E, 0);  // random pan has no controller value
    } else {
      AddControlChange(p, 10, At(kPan + part));
    }
    AddControlChange(p, 11, 127);
    AddControlChange(p, 91, At(kReverbSend + part));
    AddControlChange(p, 93, At(kChorusSend + part));
    if (At(kVariationConnection) == 1) AddControlChange(p, 94, At(kVariationSend + part));
    if (At(kCutoff + part) != 64) AddControlChange(p, 74, At(kCutoff + part));
    if (At(kResonance + part) != 64) AddControlChange(p, 71, At(kResonance + part));
    if (At(kAttack + part) != 64) AddControlChange(p, 73, At(kAttack + part));

    // Parameter numbers left selected are closed with 127/127 at the end of the part, so later
    // data entry in the song cannot change them by accident.
    bool parameterNumberSent = false;
    if (At(kDecay + part) != 64) {
      AddControlChange(p, 99, 1);
      AddControlChange(p, 98, 0x64);
      AddControlChange(p, 6, At(kDecay + part));
      parameterNumberSent = true;
    }
    if (At(kRelease + part) != 64) AddControlChange(p, 72, At(kRelease + part));
    // The range is stored with an offset of 64, so 66 sends 2 semitones. Values below 64 send
    // nothing.
    if (At(kPitchBendRange + part) >= 64) {
      AddControlChange(p, 101, 0);
      AddControlChange(p, 100, 0);
      AddControlChange(p, 6, static_cast<uint8_t>(At(kPitchBendRange + part) - 64));
      parameterNumberSent = true;
    }
    if (At(kDryLevel + part) != 127) AddPartParameter(p, 0x11, At(kDryLevel + part));
    // The drum notes are compared with the defaults of the kit selected above, so they must come
    // after its program change.
    if (mode == 2 || mode == 3) {
      if (AddDrumSetup(p, mode == 2 ? 0 : 1)) parameterNumberSent = true;
    }
    if (parameterNumberSent) {
      AddControlChange(p, 101, 127);
      AddControlChange(p, 100, 127);
    }
  }

  // True when a drum parameter (controls 99, 98, 6) was sent.
  bool AddDrumSetup(int p, int setup) {
    const uint8_t bank = At(kDrumBankMsb + static_cast<size_t>(setup));
    // Defaults are looked up for these two kit banks; with another bank no drum note is sent.
    if (bank != kDrumKitBank && bank != kEffectSoundKitBank) return false;
    const CDrumNoteDefaults defaults = DrumNoteDefaults(bank, At(kDrumProgram + static_cast<size_t>(setup)));
    bool sent = false;
    for (int k = 0; k < kDrumSlotCount; ++k) {
      const size_t slot = static_cast<size_t>(k);
      const uint8_t note = kDrumSlotNotes[slot];
      const struct {
        size_t base;
        uint8_t standard;
        uint8_t msb;
      } settings[] = {
          {kDrumPitch, CDrumNoteDefaults::kPitch, 0x18},
          {kDrumLevel, defaults.level[slot], 0x1A},
          {kDrumPan, defaults.pan[slot], 0x1C},
          {kDrumReverbSend, defaults.reverbSend[slot], 0x1D},
          {kDrumVariationSend, CDrumNoteDefaults::kVariationSend, 0x1F},
          {kDrumCutoff, CDrumNoteDefaults::kCutoff, 0x14},
          {kDrumResonance, CDrumNoteDefaults::kResonance, 0x15},
      };
      // Each difference costs three control changes. A slot whose level alone differs sends 99 =
      // 1A, 98 = the note and 6 = the level.
      for (const auto& setting : settings) {
        const uint8_t value = At(DrumSlot(setting.base, setup, k));
        if (value != setting.standard) {
          AddDrumParameter(p, setting.msb, note, value);
          sent = true;
        }
      }
      // Decay goes out as parameter changes, the same value to two neighbouring addresses. These
      // select no controller number, so `sent` stays as it is.
      const uint8_t decay = At(DrumSlot(kDrumDecay, setup, k));
      if (decay != CDrumNoteDefaults::kDecay) {
        const uint8_t hh = static_cast<uint8_t>(0x30 + setup);
        AddParameterChange(hh, note, 0x0E, decay);
        AddParameterChange(hh, note, 0x0F, decay);
      }
    }
    return sent;
  }

  const CSongHeader h_;
  CPtrBlock& list_;
  int32_t time_ = 0;
  int ok_ = 1;
};

}  // namespace

int BuildVoiceHeader(const CSongHeader& header, CPtrBlock& list, int32_t& endTime, const CSongData& song) {
  CVoiceHeaderWriter writer(header, list);
  return writer.Build(song, endTime);
}
