#include "SongHeaderTemplate.h"

#include <cstring>
#include <initializer_list>

#include "SongHeaderLayout.h"

namespace {

// Writes the template field by field; each field states its offset, so a field left out or of
// the wrong size stops the build instead of shifting everything after it.
class CHeaderWriter {
 public:
  constexpr void Fill(size_t offset, int count, uint8_t value) {
    Expect(offset);
    for (int i = 0; i < count; ++i) bytes[cursor++] = value;
  }
  constexpr void Put(size_t offset, std::initializer_list<uint8_t> values, int times = 1) {
    Expect(offset);
    for (int t = 0; t < times; ++t)
      for (uint8_t value : values) bytes[cursor++] = value;
  }
  constexpr void Expect(size_t offset) {
    if (offset != cursor) throw "song header field out of place";
  }

  SongHeaderBytes bytes{};
  size_t cursor = 0;
};

constexpr SongHeaderBytes MakeInitialHeader() {
  using namespace SongHeader;
  CHeaderWriter w;
  w.Put(kTempo, {0x04, 0xB0});  // tempo 120.0
  w.Fill(kFixed02, 6, 0x00);
  w.Put(kFixed08, {0xFE, 0xFE});
  w.Fill(kName, kNameLength, 0x20);  // name: eight spaces
  w.Put(kFixed12, {0x00, 0x00});
  w.Put(kMasterVolume, {0x7F});
  w.Put(kFixed15, {0x7E, 0x00});
  w.Put(kTranspose, {0x40});  // transpose: none
  w.Put(kFixed18, {0x7F});
  w.Put(kTimeSignature, {0x1C});  // 4/4
  w.Put(kFixed1A, {0xFF, 0x00, 0x00, 0x0C, 0x00, 0x40});
  w.Put(kBankMsb, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7F, 0, 0, 0, 0, 0, 0});  // bank MSB: part 10 drums
  w.Fill(kBankLsb, 16, 0x00);
  w.Fill(kProgram, 16, 0x00);
  w.Put(kPartMode, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0});  // part mode: drum setup 1
  w.Fill(kVolume, 16, 0x64);
  w.Fill(kPan, 16, 0x40);
  w.Fill(kDryLevel, 16, 0x7F);
  w.Fill(kChorusSend, 16, 0x00);
  w.Fill(kReverbSend, 16, 0x28);
  w.Fill(kVariationSend, 16, 0x00);
  w.Fill(kCutoff, 80, 0x40);  // cutoff, resonance, attack, decay, release
  w.Fill(kPitchBendRange, 16, 0x42);
  w.Put(kDrumBankMsb, {0x7F, 0x7F});  // drum setups: bank MSB
  w.Put(kDrumProgram, {0x00, 0x00});
  w.Fill(kDrumPitch, 32, 0x40);
  w.Put(kDrumLevel,
        {0x4F, 0x4B, 0x74, 0x7F, 0x66, 0x7F, 0x5D, 0x7F, 0x6E, 0x7B, 0x5B, 0x5C, 0x60, 0x69, 0x6B, 0x6E},
        2);  // drum note level
  w.Put(kDrumPan,
        {0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x4D, 0x4D, 0x4D, 0x22, 0x2E, 0x2E},
        2);  // drum note pan
  w.Put(kDrumReverbSend,
        {0x7F, 0x7F, 0x20, 0x7F, 0x20, 0x20, 0x7F, 0x7F, 0x7F, 0x7F, 0x20, 0x20, 0x20, 0x7F, 0x7F, 0x7F},
        2);                   // drum note reverb send
  w.Fill(kDrumVariationSend, 32, 0x7F);
  w.Fill(kDrumCutoff, 96, 0x40);  // drum note cutoff, resonance, decay
  w.Put(kReverbType, {0x01, 0x00});
  w.Put(kReverbParameters, {0x12, 0x0A, 0x08, 0x0D, 0x31});
  w.Put(kChorusType, {0x41, 0x00});
  w.Put(kChorusParameters, {0x06, 0x36, 0x4D, 0x6A, 0x00});
  w.Put(kChorusBlockSetting, {0x00});
  w.Put(kVariationType, {0x05, 0x00});
  w.Put(kFixed235, {0x00});
  w.Put(kVariationParameters, {0x0D, 0x05, 0x06, 0x83, 0x13, 0x88, 0x13, 0x88, 0x00, 0x4A});  // variation 1-5
  w.Put(kVariationParameter10, {0x00, 0x20});
  w.Put(kVariationBlockSetting1, {0x00, 0x00});
  w.Put(kVariationConnection, {0x00});  // variation connection: insertion
  w.Put(kVariationPart, {0x7F});  // variation part: off
  w.Fill(kFixed246, 16, 0x00);
  w.Fill(kFixed256, 32, 0x64);
  w.Fill(kFixed276, 24, 0x00);
  w.Expect(kSongHeaderSize);
  return w.bytes;
}

constexpr SongHeaderBytes kInitialHeader = MakeInitialHeader();

}  // namespace

CSongHeaderTemplate::CSongHeaderTemplate() : bytes_(kInitialHeader) {}

const SongHeaderBytes& CSongHeaderTemplate::InitialBytes() { return kInitialHeader; }

void CSongHeaderTemplate::SetHeaderName(const char* name) {
  std::memset(&bytes_[SongHeader::kName], 0, SongHeader::kNameLength);
  if (name == nullptr) return;
  for (size_t i = 0; i < SongHeader::kNameLength && name[i] != '\0'; ++i)
    bytes_[SongHeader::kName + i] = static_cast<uint8_t>(name[i]);
}

void CSongHeaderTemplate::SetHeaderTempo(int tempo) {
  bytes_[SongHeader::kTempo] = static_cast<uint8_t>((tempo >> 8) & 0xFF);
  bytes_[SongHeader::kTempo + 1] = static_cast<uint8_t>(tempo & 0xFF);
}

void CSongHeaderTemplate::SetHeaderTimeSignature(int numerator, int denominator) {
  int code = 4;  // quarters, also for denominators the device cannot show
  if (denominator == 8) code = 2;
  if (denominator == 16) code = 1;
  // numerator + 31 is numerator - 1 modulo 16 once masked to bits 3-6
  bytes_[SongHeader::kTimeSignature] = static_cast<uint8_t>((((numerator + 31) * 8) & 0x78) | code);
}

CMessageBuffer CSongHeaderTemplate::BuildSongHeader() const {
  return CMessageBuffer(bytes_.data(), kHeaderTemplateSize);
}
