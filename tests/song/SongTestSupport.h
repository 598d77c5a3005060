#pragma once
// Shared pieces of the song tests: events as readable text and songs made from inline streams.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "AddEventAt.h"
#include "PtrBlock.h"
#include "SmfEvent.h"
#include "SongData.h"
#include "TempFolder.h"

using Bytes = std::vector<uint8_t>;

// "time: B0 07 64"
inline std::string EventText(const CSmfEvent& event) {
  std::string text = std::to_string(event.GetTime()) + ":";
  const uint8_t* bytes = event.GetBytes();
  for (int32_t i = 0; i < event.GetLength(); ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02X", bytes[i]);
    text += hex;
  }
  return text;
}

inline std::vector<std::string> EventTexts(const CPtrBlock& list) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < list.GetCount(); ++i) texts.push_back(EventText(*static_cast<CSmfEvent*>(list.GetAt(i))));
  return texts;
}

// Owns the events of a list for the length of a test.
struct COwnedList {
  CPtrBlock list;
  ~COwnedList() { DeleteListEvents(list); }
};

// A song header at the tone generator's defaults: with it the voice data header sends only the
// resets and the settings every part always gets.
inline CSongHeader DefaultHeader() {
  CSongHeader h{};
  h[0x00] = 1200 >> 8;
  h[0x01] = 1200 & 0xFF;
  h[0x14] = 127;  // master volume
  h[0x17] = 64;   // transpose
  h[0x19] = 0x1C; // 4/4
  for (size_t p = 0; p < 16; ++p) {
    h[0x50 + p] = p == 9 ? 2 : 0;
    h[0x60 + p] = 100;
    h[0x70 + p] = 64;
    h[0x80 + p] = 127;
    h[0xA0 + p] = 40;
    h[0xC0 + p] = h[0xD0 + p] = h[0xE0 + p] = h[0xF0 + p] = h[0x100 + p] = 64;
  }
  h[0x120] = 127;
  h[0x121] = 127;
  for (size_t i = 0; i < 32; ++i) {
    const size_t slot = i % 16;
    static const uint8_t kLevel[16] = {79, 75, 116, 127, 102, 127, 93, 127, 110, 123, 91, 92, 96, 105, 107, 110};
    static const uint8_t kPan[16] = {64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 77, 77, 77, 34, 46, 46};
    static const uint8_t kReverb[16] = {127, 127, 32, 127, 32, 32, 127, 127, 127, 127, 32, 32, 32, 127, 127, 127};
    h[0x124 + i] = 64;
    h[0x144 + i] = kLevel[slot];
    h[0x164 + i] = kPan[slot];
    h[0x184 + i] = kReverb[slot];
    h[0x1A4 + i] = 127;
    h[0x1C4 + i] = h[0x1E4 + i] = h[0x204 + i] = 64;
  }
  const uint8_t effects[] = {1, 0, 18, 10, 8, 13, 49, 0x41, 0, 6, 54, 77, 106, 0, 0, 5, 0};
  std::copy(std::begin(effects), std::end(effects), h.begin() + 0x224);
  const uint16_t variation[] = {3333, 1667, 5000, 5000, 74, 32};
  for (size_t k = 0; k < 6; ++k) {
    h[0x236 + 2 * k] = static_cast<uint8_t>(variation[k] >> 8);
    h[0x237 + 2 * k] = static_cast<uint8_t>(variation[k] & 0xFF);
  }
  h[0x245] = 127;
  return h;
}
