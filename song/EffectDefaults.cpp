/*
 * Finds default effect parameters in two steps: an effect type's MSB and LSB select a row number,
 * and the row number selects a row of a constant table. The row functions and the tables depend on
 * each other by position alone, so a row inserted in a table shifts every number after it. Row 0
 * is all zeros and serves unknown types and row numbers out of range.
 */
#include "EffectDefaults.h"

#include <cstddef>

namespace {

// Rows are numbered from 0 in the order ReverbDefaultsRow returns them. Rows 1 to 8 recur as
// variation rows 1 to 8, so a change here usually belongs in both tables.
constexpr std::array<std::array<uint8_t, 5>, 12> kReverbRows{{
    {0, 0, 0, 0, 0},
    {18, 10, 8, 13, 49},
    {25, 10, 28, 6, 46},
    {5, 10, 16, 4, 49},
    {12, 10, 5, 4, 38},
    {9, 10, 47, 5, 36},
    {19, 10, 16, 7, 54},
    {11, 10, 16, 7, 51},
    {25, 10, 6, 8, 49},
    {9, 5, 11, 0, 46},
    {48, 6, 19, 0, 44},
    {3, 6, 3, 0, 34},
}};

// Rows 1 to 11 hold the same five values as variation rows 20 to 30: chorus row 4 matches
// variation row 23.
constexpr std::array<std::array<uint8_t, 5>, 12> kChorusRows{{
    {0, 0, 0, 0, 0},
    {6, 54, 77, 106, 0},
    {8, 63, 64, 30, 0},
    {4, 44, 64, 110, 0},
    {9, 32, 69, 104, 0},
    {12, 32, 64, 0, 0},
    {28, 18, 90, 2, 0},
    {4, 63, 44, 2, 0},
    {8, 29, 64, 0, 0},
    {14, 14, 104, 2, 0},
    {32, 17, 26, 2, 0},
    {4, 109, 109, 2, 0},
}};

// Parameters are 16 bits wide here because values such as 5000 do not fit in a byte. The last
// number in each row is parameter 10, kept apart from the first five.
constexpr std::array<CVariationDefaults, 44> kVariationRows{{
    {{0, 0, 0, 0, 0}, 0},
    {{18, 10, 8, 13, 49}, 40},
    {{25, 10, 28, 6, 46}, 40},
    {{5, 10, 16, 4, 49}, 40},
    {{12, 10, 5, 4, 38}, 40},
    {{9, 10, 47, 5, 36}, 40},
    {{19, 10, 16, 7, 54}, 40},
    {{11, 10, 16, 7, 51}, 40},
    {{25, 10, 6, 8, 49}, 40},
    {{3333, 1667, 5000, 5000, 74}, 32},
    {{2500, 3750, 3752, 3750, 87}, 32},
    {{1700, 80, 1780, 80, 10}, 40},
    {{1700, 1750, 111, 1, 10}, 32},
    {{0, 19, 5, 16, 64}, 32},
    {{2, 7, 10, 16, 64}, 32},
    {{0, 15, 6, 2, 64}, 32},
    {{1, 19, 8, 3, 64}, 32},
    {{63, 97, 0, 48, 0}, 64},
    {{55, 105, 0, 50, 0}, 64},
    {{43, 110, 14, 53, 0}, 64},
    {{6, 54, 77, 106, 0}, 64},
    {{8, 63, 64, 30, 0}, 64},
    {{4, 44, 64, 110, 0}, 64},
    {{9, 32, 69, 104, 0}, 64},
    {{12, 32, 64, 0, 0}, 127},
    {{28, 18, 90, 2, 0}, 84},
    {{4, 63, 44, 2, 0}, 127},
    {{8, 29, 64, 0, 0}, 127},
    {{14, 14, 104, 2, 0}, 96},
    {{32, 17, 26, 2, 0}, 96},
    {{4, 109, 109, 2, 0}, 127},
    {{12, 25, 16, 0, 0}, 127},
    {{81, 35, 0, 0, 0}, 127},
    {{83, 56, 0, 0, 0}, 127},
    {{76, 80, 32, 5, 0}, 127},
    {{8, 111, 74, 104, 0}, 64},
    {{8, 111, 74, 108, 0}, 64},
    {{40, 20, 72, 53, 48}, 127},
    {{29, 24, 68, 45, 55}, 127},
    {{39, 1, 48, 55, 0}, 127},
    {{70, 34, 60, 10, 70}, 127},
    {{28, 70, 46, 70, 0}, 127},
    {{70, 56, 39, 25, 0}, 127},
    {{0, 0, 0, 0, 0}, 0},
}};

// A row for LSB 1, 2 and 8 when the type has such variants, else the base row.
int ByLsb(uint8_t lsb, int base, int lsb1, int lsb2, int lsb8) {
  // A variant row of 0 means the type has no such variant, which works because row 0 is never a
  // variant. For chorus type 0x43, LSB 2 has 0 here and falls through to base row 9, while LSB 8
  // gives row 11.
  if (lsb == 1 && lsb1) return lsb1;
  if (lsb == 2 && lsb2) return lsb2;
  if (lsb == 8 && lsb8) return lsb8;
  return base;
}

}  // namespace

int ReverbDefaultsRow(uint8_t msb, uint8_t lsb) {
  switch (msb) {
    // LSB 1 gives row 2; every other LSB gives row 1.
    case 1: return ByLsb(lsb, 1, 2, 0, 0);
    case 2: return ByLsb(lsb, 3, 4, 5, 0);
    case 3: return ByLsb(lsb, 6, 7, 0, 0);
    case 4: return 8;
    case 16: return 9;
    case 17: return 10;
    case 19: return 11;
    default: return 0;
  }
}

int ChorusDefaultsRow(uint8_t msb, uint8_t lsb) {
  switch (msb) {
    // The same MSB values, 65 to 67 in decimal, select the matching chorus rows in
    // VariationDefaultsRow.
    case 0x41: return ByLsb(lsb, 1, 2, 3, 4);
    case 0x42: return ByLsb(lsb, 5, 6, 7, 8);
    case 0x43: return ByLsb(lsb, 9, 10, 0, 11);
    default: return 0;
  }
}

int VariationDefaultsRow(uint8_t msb, uint8_t lsb) {
  switch (msb) {
    case 0: return 0;
    case 1: return ByLsb(lsb, 1, 2, 0, 0);
    case 2: return ByLsb(lsb, 3, 4, 5, 0);
    case 3: return ByLsb(lsb, 6, 7, 0, 0);
    case 4: return 8;
    case 5: return 9;
    case 6: return 10;
    case 7: return 11;
    case 8: return 12;
    case 9: return ByLsb(lsb, 13, 14, 0, 0);
    case 10: return 15;
    case 11: return 16;
    case 20: return ByLsb(lsb, 17, 18, 19, 0);
    // Row 43 is all zeros like row 0 but has its own number, so callers that compare row numbers
    // see two different rows.
    case 64: return 43;
    case 65: return ByLsb(lsb, 20, 21, 22, 23);
    case 66: return ByLsb(lsb, 24, 25, 26, 27);
    case 67: return ByLsb(lsb, 28, 29, 0, 30);
    case 68: return 31;
    case 69: return 32;
    case 70: return 33;
    case 71: return 34;
    case 72: return ByLsb(lsb, 35, 0, 0, 36);
    case 73: return 37;
    case 74: return 38;
    case 75: return 39;
    case 76: return 40;
    case 77: return 41;
    case 78: return 42;
    // Types from 79 up share row 43; the gaps below, such as 12 to 19 and 21 to 63, get row 0.
    default: return msb >= 79 ? 43 : 0;
  }
}

const std::array<uint8_t, 5>& ReverbDefaults(int row) {
  // The reference points into a constant table and stays valid for the whole program.
  return kReverbRows[static_cast<size_t>(row >= 0 && row < 12 ? row : 0)];
}

const std::array<uint8_t, 5>& ChorusDefaults(int row) {
  return kChorusRows[static_cast<size_t>(row >= 0 && row < 12 ? row : 0)];
}

const CVariationDefaults& VariationDefaults(int row) {
  return kVariationRows[static_cast<size_t>(row >= 0 && row < 44 ? row : 0)];
}
