#pragma once
// The tone generator's default effect parameters, as rows chosen by the effect type. Only
// settings that differ from these are sent in the voice data header.

#include <array>
#include <cstdint>

int ReverbDefaultsRow(uint8_t msb, uint8_t lsb);     // 0-11
int ChorusDefaultsRow(uint8_t msb, uint8_t lsb);     // 0-11
int VariationDefaultsRow(uint8_t msb, uint8_t lsb);  // 0-43

// Parameters 1-5 of a reverb or chorus row.
const std::array<uint8_t, 5>& ReverbDefaults(int row);
const std::array<uint8_t, 5>& ChorusDefaults(int row);

struct CVariationDefaults {
  std::array<uint16_t, 5> parameters;  // parameters 1-5
  uint16_t parameter10;
};
const CVariationDefaults& VariationDefaults(int row);
