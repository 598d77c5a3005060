#include "SongHeaderTemplate.h"

#include <cstring>
#include <initializer_list>

namespace {

// Writes the template field by field; each field states its offset, so a field left out or of
// the wrong size stops the build instead of shifting everything after it.
class CHeaderWriter {
 public:
  constexpr void Fill(int offset, int count, uint8_t value) {
    Expect(offset);
    for (int i = 0; i < count; ++i) bytes[cursor++] = value;
  }
  constexpr void Put(int offset, std::initializer_list<uint8_t> values, int times = 1) {
    Expect(offset);
    for (int t = 0; t < times; ++t)
      for (uint8_t value : values) bytes[cursor++] = value;
  }
  constexpr void Expect(int offset) {
    if (offset != cursor) throw "song header field out of place";
  }

  SongHeaderBytes bytes{};
  int cursor = 0;
};

constexpr SongHeaderBytes MakeInitialHeader() {
  CHeaderWriter w;
  w.Put(0x000, {0x04, 0xB0});  // tempo 120.0
  w.Fill(0x002, 6, 0x00);
  w.Put(0x008, {0xFE, 0xFE});
  w.Fill(0x00A, 8, 0x20);  // name: eight spaces
  w.Put(0x012, {0x00, 0x00});
  w.Put(0x014, {0x7F});  // master volume
  w.Put(0x015, {0x7E, 0x00});
  w.Put(0x017, {0x40});  // transpose: none
  w.Put(0x018, {0x7F});
  w.Put(0x019, {0x1C});  // 4/4
  w.Put(0x01A, {0xFF, 0x00, 0x00, 0x0C, 0x00, 0x40});
  w.Put(0x020, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7F, 0, 0, 0, 0, 0, 0});  // bank MSB: part 10 drums
  w.Fill(0x030, 16, 0x00);                                            // bank LSB
  w.Fill(0x040, 16, 0x00);                                            // program
  w.Put(0x050, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0});  // part mode: drum setup 1
  w.Fill(0x060, 16, 0x64);  // volume
  w.Fill(0x070, 16, 0x40);  // pan
  w.Fill(0x080, 16, 0x7F);  // dry level
  w.Fill(0x090, 16, 0x00);  // chorus send
  w.Fill(0x0A0, 16, 0x28);  // reverb send
  w.Fill(0x0B0, 16, 0x00);  // variation send
  w.Fill(0x0C0, 80, 0x40);  // cutoff, resonance, attack, decay, release
  w.Fill(0x110, 16, 0x42);  // pitch-bend range
  w.Put(0x120, {0x7F, 0x7F});  // drum setups: bank MSB
  w.Put(0x122, {0x00, 0x00});  // drum setups: program
  w.Fill(0x124, 32, 0x40);     // drum note pitch
  w.Put(0x144,
        {0x4F, 0x4B, 0x74, 0x7F, 0x66, 0x7F, 0x5D, 0x7F, 0x6E, 0x7B, 0x5B, 0x5C, 0x60, 0x69, 0x6B, 0x6E},
        2);  // drum note level
  w.Put(0x164,
        {0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x4D, 0x4D, 0x4D, 0x22, 0x2E, 0x2E},
        2);  // drum note pan
  w.Put(0x184,
        {0x7F, 0x7F, 0x20, 0x7F, 0x20, 0x20, 0x7F, 0x7F, 0x7F, 0x7F, 0x20, 0x20, 0x20, 0x7F, 0x7F, 0x7F},
        2);                   // drum note reverb send
  w.Fill(0x1A4, 32, 0x7F);  // drum note variation send
  w.Fill(0x1C4, 96, 0x40);  // drum note cutoff, resonance, decay
  w.Put(0x224, {0x01, 0x00});                          // reverb type
  w.Put(0x226, {0x12, 0x0A, 0x08, 0x0D, 0x31});        // reverb parameters
  w.Put(0x22B, {0x41, 0x00});                          // chorus type
  w.Put(0x22D, {0x06, 0x36, 0x4D, 0x6A, 0x00});        // chorus parameters
  w.Put(0x232, {0x00});                                // chorus block setting
  w.Put(0x233, {0x05, 0x00});                          // variation type
  w.Put(0x235, {0x00});
  w.Put(0x236, {0x0D, 0x05, 0x06, 0x83, 0x13, 0x88, 0x13, 0x88, 0x00, 0x4A});  // variation 1-5
  w.Put(0x240, {0x00, 0x20});  // variation parameter 10
  w.Put(0x242, {0x00, 0x00});  // variation block settings
  w.Put(0x244, {0x00});        // variation connection: insertion
  w.Put(0x245, {0x7F});        // variation part: off
  w.Fill(0x246, 16, 0x00);
  w.Fill(0x256, 32, 0x64);
  w.Fill(0x276, 24, 0x00);
  w.Expect(kHeaderTemplateSize);
  return w.bytes;
}

constexpr SongHeaderBytes kInitialHeader = MakeInitialHeader();

constexpr int kTempoOffset = 0x00;
constexpr int kNameOffset = 0x0A;
constexpr int kNameSize = 8;
constexpr int kTimeSignatureOffset = 0x19;

}  // namespace

CSongHeaderTemplate::CSongHeaderTemplate() : bytes_(kInitialHeader) {}

const SongHeaderBytes& CSongHeaderTemplate::InitialBytes() { return kInitialHeader; }

void CSongHeaderTemplate::SetHeaderName(const char* name) {
  std::memset(&bytes_[kNameOffset], 0, kNameSize);
  if (name == nullptr) return;
  for (int i = 0; i < kNameSize && name[i] != '\0'; ++i)
    bytes_[kNameOffset + i] = static_cast<uint8_t>(name[i]);
}

void CSongHeaderTemplate::SetHeaderTempo(int tempo) {
  bytes_[kTempoOffset] = static_cast<uint8_t>((tempo >> 8) & 0xFF);
  bytes_[kTempoOffset + 1] = static_cast<uint8_t>(tempo & 0xFF);
}

void CSongHeaderTemplate::SetHeaderTimeSignature(int numerator, int denominator) {
  int code = 4;  // quarters, also for denominators the device cannot show
  if (denominator == 8) code = 2;
  if (denominator == 16) code = 1;
  // numerator + 31 is numerator - 1 modulo 16 once masked to bits 3-6
  bytes_[kTimeSignatureOffset] = static_cast<uint8_t>((((numerator + 31) * 8) & 0x78) | code);
}

CMessageBuffer CSongHeaderTemplate::BuildSongHeader() const {
  return CMessageBuffer(bytes_.data(), kHeaderTemplateSize);
}

CSongHeaderTemplate& SongHeaderTemplate() {
  static CSongHeaderTemplate instance;
  return instance;
}
