/*
 * Reads the default instrument's name afresh from the settings file on each call.
 */
#include "MapperInstrument.h"

#include "SettingsFile.h"

int GetMapperInstrument(std::string& text) {
  CSettingsFile settings;
  if (!settings.Load()) return 0;
  std::optional<std::string> instrument = settings.Get("MIDIMap", "CurrentInstrument");
  if (!instrument) return 0;
  text = *instrument;
  return 1;
}
