#pragma once
// Names read from bulk files, from the device and from the command line may hold any byte, and a
// terminal acts on the control characters among them (moving the cursor, clearing the screen,
// setting its title): text printed from them keeps printable characters only. Letters beyond
// ASCII stay when they are whole UTF-8 (a translated sentence around a name is); a control
// character, C1 control or byte of no whole character becomes '?'.

#include <cstdint>
#include <string>

inline std::string PrintableText(std::string text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      shown += byte < 0x20 || byte == 0x7F ? '?' : static_cast<char>(byte);
      ++at;
      continue;
    }
    const size_t length = byte >= 0xF0 && byte <= 0xF4 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 && byte <= 0xDF ? 2 : 0;
    uint32_t point = length == 4 ? byte & 0x07u : length == 3 ? byte & 0x0Fu : byte & 0x1Fu;
    bool whole = length > 0 && at + length <= text.size();
    for (size_t i = 1; whole && i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      whole = (next & 0xC0) == 0x80;
      point = point << 6 | (next & 0x3Fu);
    }
    // Overlong forms, surrogates, points beyond Unicode and the C1 controls are no printable letter.
    whole = whole && !(length == 3 && point < 0x800) && !(length == 4 && (point < 0x10000 || point > 0x10FFFF)) &&
            !(point >= 0xD800 && point <= 0xDFFF) && point >= 0xA0;
    if (whole) {
      shown.append(text, at, length);
      at += length;
    } else {
      shown += '?';
      ++at;
    }
  }
  return shown;
}
