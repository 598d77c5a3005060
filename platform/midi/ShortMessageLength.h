#pragma once
// How long a channel or system message is, from its status byte. Inline: the file reader and the
// byte-stream parsers ask it for every message they cut.

#include <cstdint>

// Bytes of the whole message, the status included: 2 for program change and channel pressure
// (C0-DF), 3 for the other channel messages and song position (F2), 2 for time code and song
// select (F1, F3), 1 for every other system status. F0 and F7 count as the status alone: a
// System Exclusive message is delimited by its caller. 0 for a data byte, which starts no message.
constexpr uint8_t ShortMessageLength(uint8_t status) {
  if (status < 0x80) return 0;
  if (status < 0xF0) return (status & 0xE0) == 0xC0 ? 2 : 3;
  switch (status) {
    case 0xF1:
    case 0xF3: return 2;
    case 0xF2: return 3;
    default: return 1;
  }
}
