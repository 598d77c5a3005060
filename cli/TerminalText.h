#pragma once
// Names read from bulk files and from the device may hold any byte, and a terminal acts on the
// control characters among them (moving the cursor, clearing the screen, setting its title), so
// text printed from them keeps printable ASCII only.

#include <string>

inline std::string PrintableText(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
  }
  return text;
}
