#pragma once
// The default instrument: entry "CurrentInstrument" of section "MIDIMap" in the settings file.

#include <string>

// 1 with the name in text; 0 when the settings hold none (text unchanged).
int GetMapperInstrument(std::string& text);
